// A screen's worth of widgets: 150 shown widgets, each with a sprite and a
// text, in a headless frame (update, draw into the interface surfaces, the
// camera's composition), against a frame of the same device that draws the
// same sprites and texts into the same surfaces directly.
//
// BM_WidgetFrame: the two frames alternate; "widgets_us" and "direct_us" are
// their wall times, "ratio" widgets / direct (the aim is at most 1.3).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/init.h"
#include "core/l10n.h"
#include "engine/backend/headless/headless_graphics.h"
#include "engine/world.h"
#include "objects/oCam.h"
#include "ui/UI_Ctrl.h"
#include "ui/oUI.h"
#include "ui/ui_element_fn.h"

namespace {

constexpr int kWidgets = 150;
const char* const kSprites[] = {"s_icon_gold_s", "s_icon_clock", "s_icon_item_1", "s_icon_item_2_m",
                                "s_icon_item_3_s"};

struct Placed {
  double x, y;
  int sprite;
  std::string text;
};

std::vector<Placed> Layout(eng::Graphics& g) {
  std::vector<Placed> out;
  for (int k = 0; k < kWidgets; ++k) {
    out.push_back({20.0 + 48 * (k % 15), 20.0 + 38 * (k / 15),
                   g.FindSprite(kSprites[k % std::size(kSprites)]), "Item " + std::to_string(k)});
  }
  return out;
}

// The same pictures without widgets: the sprites into surface 0, the texts
// into surface 1 at display coordinates, each frame.
class oDirectDrawer : public eng::Instance {
  ENG_OBJECT(oDirectDrawer, eng::Instance)
 public:
  void OnDraw() override {
    eng::Graphics& g = world().graphics();
    const double ds = ruq_globals().display_scale;
    confirm_ui_surface0();
    if (g.SetTarget(ui_surface()[0])) {
      for (const Placed& p : placed) {
        g.DrawSprite(p.sprite, 0, std::round(p.x), std::round(p.y), 1, 1, 0, eng::kWhite, 1);
      }
      g.ResetTarget();
    }
    confirm_ui_surface1();
    if (g.SetTarget(ui_surface()[1])) {
      g.SetFont(font);
      g.SetColor(eng::kBlack);
      for (const Placed& p : placed) g.DrawText(p.x * ds, (p.y + 14) * ds, p.text);
      g.SetColor(eng::kWhite);
      g.ResetTarget();
    }
  }
  std::vector<Placed> placed;
  std::string font;
};
ENG_REGISTER(oDirectDrawer);

struct Device {
  explicit Device(bool widgets) : scope(world) {
    auto g = eng::MakeHeadlessGraphics(DESKTOP_DISPLAY_WIDTH, DESKTOP_DISPLAY_HEIGHT, nullptr);
    ok = g != nullptr;
    if (!ok) return;
    world.set_graphics(std::move(g));
    init_globals();
    world.Create<oCam>();
    world.Create<UI_Ctrl>();
    for (int k = 0; k < 3; ++k) world.RunFrame();  // the camera's sizes
    const std::vector<Placed> placed = Layout(world.graphics());
    if (widgets) {
      for (const Placed& p : placed) {
        oUI* w = world.Create<oUI>(p.x, p.y);
        w->sprite_index = p.sprite;
        w->active_time_len = 0;
        w->_text_offset_y = 14;
        w->set_text(p.text);
        ui_element_toggle_active(*w, true);
      }
    } else {
      auto* d = world.Create<oDirectDrawer>();
      d->placed = placed;
      d->font = get_font(1).font;
    }
    for (int k = 0; k < 30; ++k) world.RunFrame();  // shown, textures made
  }
  eng::World world;
  eng::World::Scope scope;
  bool ok = false;
};

void BM_WidgetFrame(benchmark::State& state) {
  Device widgets(true), direct(false);
  if (!widgets.ok || !direct.ok) {
    state.SkipWithError("no headless renderer");
    return;
  }
  using clock = std::chrono::steady_clock;
  double t_widgets = 0, t_direct = 0;
  for (auto _ : state) {
    const auto a = clock::now();
    widgets.world.RunFrame();
    const auto b = clock::now();
    direct.world.RunFrame();
    const auto c = clock::now();
    t_widgets += std::chrono::duration<double>(b - a).count();
    t_direct += std::chrono::duration<double>(c - b).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["widgets_us"] = 1e6 * t_widgets / n;
  state.counters["direct_us"] = 1e6 * t_direct / n;
  state.counters["ratio"] = t_direct > 0 ? t_widgets / t_direct : 0;
}

BENCHMARK(BM_WidgetFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
