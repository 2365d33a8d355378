// A game frame with every display on (the booster row with five icons in
// effect) and four lobby cards (two of them shining), headless, against a
// frame of the same device that draws the same sprites and texts directly.
//
// BM_HudCardsFrame: the two frames alternate; "widgets_us" and "direct_us"
// are their wall times, "ratio" widgets / direct (the aim is at most 1.3);
// "allocs_per_frame" counts the widget frame's heap allocations after the
// first frames, "direct_allocs_per_frame" the direct one's.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bench/alloc_count.h"
#include "core/RUQ_GameData.h"
#include "core/init.h"
#include "core/kvl_gamedata.h"
#include "core/l10n.h"
#include "engine/backend/headless/headless_graphics.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "objects/oCam.h"
#include "services/msg_fn.h"
#include "ui/UI_Ctrl.h"
#include "ui/ui_element_fn.h"
#include "widgets/Btn_Setting_Toggle.h"
#include "widgets/Btn_cover_96x96_with_loader.h"
#include "widgets/Btn_gameover.h"
#include "widgets/msg_layouts.h"
#include "widgets/oGold_display.h"
#include "widgets/oUI_Display_Collection.h"
#include "widgets/oUI_Display_Item.h"
#include "widgets/oUI_Display_Number_BestScore.h"
#include "widgets/oUI_Display_Number_Score.h"
#include "widgets/oUI_Display_Number_Time.h"

namespace {

// Builds two complete headless devices and times one frame of each in turn. The first is filled
// with real widgets; the second holds a single instance that replays fixed lists of sprites and
// texts onto two UI surfaces. Both get the same base setup and warm-up before timing starts. The
// timed loop then reads a clock and a global allocation counter around each frame, and the totals
// become per-frame averages and a ratio once the loop ends.
struct Drawn {
  int sprite;
  double x, y;
};
struct Text {
  std::string font, text;
  double x, y;
};

// The same pictures without widgets.
class oHudDirect : public eng::Instance {
  ENG_OBJECT(oHudDirect, eng::Instance)
 public:
  // Sprites and numbers go to surface 0, the remaining texts to surface 1. Each surface is
  // confirmed just before its handle is used. ResetTarget runs only after a successful SetTarget,
  // so the two calls stay paired even when a surface can't become the target.
  void OnDraw() override {
    eng::Graphics& g = world().graphics();
    confirm_ui_surface0();
    if (g.SetTarget(ui_surface()[0])) {
      for (const Drawn& d : sprites) g.DrawSprite(d.sprite, 0, d.x, d.y);
      for (const Text& t : numbers) {
        g.SetFont(t.font);
        g.DrawText(t.x, t.y, t.text);
      }
      g.ResetTarget();
    }
    confirm_ui_surface1();
    if (g.SetTarget(ui_surface()[1])) {
      for (const Text& t : texts) {
        g.SetFont(t.font);
        g.DrawText(t.x, t.y, t.text);
      }
      g.ResetTarget();
    }
  }
  std::vector<Drawn> sprites;
  std::vector<Text> numbers, texts;
};
ENG_REGISTER(oHudDirect);

// The record is a flat array in which each key is followed directly by its value, six elements in
// all. A new field must be added as a key and value pair, or everything after it shifts out of
// step.
eng::Value Card(int layout, int sprite) {
  eng::Value r = eng::Value::NewArray();
  for (eng::Value v : {eng::Value(MSG_KEY_LAYOUT), eng::Value(layout), eng::Value(MSG_KEY_SPRITE),
                       eng::Value(sprite), eng::Value(MSG_KEY_TEXT), eng::Value("game_best")})
    r.Push(v);
  return r;
}

// Creates a T and switches it on with zero delay and zero activation time. These fields are set
// before the toggle so that they are in place when activation starts. The cast holds because the
// world is asked for T's own type.
template <class T>
T* Show(eng::World& w, double x, double y) {
  auto* u = static_cast<T*>(w.Create(T::StaticType(), x, y));
  u->is_activate_independent = true;
  u->active_time_len = 0;
  u->time_delay = 0;
  ui_element_toggle_active(*u, true);
  return u;
}

// The world is declared before the scope, so it is constructed first and destroyed last, and the
// scope never refers to a dead world. The constructor body already runs inside that scope.
struct Device {
  explicit Device(bool widgets) : scope(world) {
    auto g = eng::MakeHeadlessGraphics(DESKTOP_DISPLAY_WIDTH, DESKTOP_DISPLAY_HEIGHT, nullptr);
    ok = g != nullptr;
    // Without a renderer the device stays empty, with ok false; the caller has to check ok before
    // running frames.
    if (!ok) return;
    world.set_graphics(std::move(g));
    init_globals();
    kvl_gamedata_init(RUQ_GameData, "DefaultSave.dat", "bench-key");
    world.Create<oCam>();
    world.Create<UI_Ctrl>();
    // Everything up to the branch below is common to both devices, so its cost is part of both
    // frame times.
    for (int k = 0; k < 3; ++k) world.RunFrame();
    eng::Graphics& gr = world.graphics();
    const int gift = gr.FindSprite("s_msg_gift_box");
    const int layouts[4] = {MSG_LAYOUT_FREE_CARD, MSG_LAYOUT_FREE_GOLD, MSG_LAYOUT_LINK,
                            MSG_LAYOUT_AD_ITEM};
    if (widgets) {
      auto* gc = world.Create<Game_Ctrl>();
      // The values 0 to 4, each followed by a 1, cover the same five indices that DoEffect is
      // called with further down.
      gc->SetPlayerItems(0, {0, 1, 1, 1, 2, 1, 3, 1, 4, 1});
      Show<oUI_Display_Number_Score>(world, 10, 10)->_number_text = "1280";
      Show<oUI_Display_Number_BestScore>(world, 10, 44)->set_hiscore(950);
      Show<oUI_Display_Text_NewRecord>(world, 10, 10)->active_element();
      Show<oGold_display>(world, 540, 10);
      auto* timer = Show<oUI_Display_Number_Time>(world, 276, 8);
      timer->_time_number = 9;
      timer->_number_text = "9";
      Show<oUI_Display_Collection>(world, 276, 200);
      Show<Btn_Setting_Toggle_Intruction>(world, 10, 320)->toggle(1);
      auto* list = Show<oUI_Display_Item_List>(world, 276, 380);
      for (int i = 0; i < 5; ++i) list->DoEffect(i);
      for (int k = 0; k < 4; ++k) {
        Show<Btn_cover_96x96_with_loader>(world, 20 + 110 * k, 240)
            ->bind_record(Card(layouts[k], gift));
      }
      for (int k = 0; k < 5; ++k) world.RunFrame();
      // Keep the five icons in their effect for the whole run.
      world.ForEach<oUI_Display_Item>([](oUI_Display_Item* i) { i->_effect_time = 1e15; });
    } else {
      auto* d = world.Create<oHudDirect>();
      // Names become sprite indices here, once, so the direct device's timed frames do no sprite
      // lookup by name.
      auto spr = [&](const char* n, double x, double y) {
        d->sprites.push_back({gr.FindSprite(n), x, y});
      };
      spr("s_icon_score", 22, 22);
      spr("s_number_plate", 10, 44);
      spr("s_icon_gold_s", 540, 10);
      spr("s_icon_clock", 226, 22);
      spr("s_icon_pause_s", 326, 22);
      for (int i = 0; i < 5; ++i) spr("s_letter_R_off", 190 + 44 * i, 200);
      spr("s_checkbox", 20, 328);
      for (int i = 0; i < 5; ++i) spr("s_icon_item_1_l_r", 160 + 60 * i, 380);
      // These corners match the widget cards: k = 2 puts the background and line at x 240, with
      // the gift box 48 to the right at 288 and 35 lower.
      for (int k = 0; k < 4; ++k) {
        spr("s_card_bg", 20 + 110 * k, 240);
        spr("s_card_line", 20 + 110 * k, 240);
        spr("s_msg_gift_box", 68 + 110 * k, 275);
      }
      // List order is draw order, so all outline entries come first and the plain digits land on
      // top of them.
      for (const char* n : {"number_hud_outline", "number_hud"}) {
        d->numbers.push_back({n, "1280", 39, 12});
        d->numbers.push_back({n, "1500", 538, 12});
        d->numbers.push_back({n, "9", 278, 12});
        d->numbers.push_back({n, "9", 278, 92});
      }
      d->numbers.push_back({"number_best", "950", 14, 47});
      // The font name is fetched once for all six texts. They share one position, which changes
      // the picture but not the number of texts drawn.
      const std::string font = get_font(1).font;
      for (const char* t :
           {"New record!", "Show tips", "New record!", "New record!", "New record!", "New record!"})
        d->texts.push_back({font, t, 120, 20});
    }
    // Warm-up keeps first-frame work out of the counters. The widget device has run 3 + 5 + 30 =
    // 38 frames by the end, the direct one 33.
    for (int k = 0; k < 30; ++k) world.RunFrame();
  }
  eng::World world;
  eng::World::Scope scope;
  bool ok = false;
};

void BM_HudCardsFrame(benchmark::State& state) {
  // Both devices live for the whole run. As locals they are destroyed in reverse order, so the
  // scope opened last closes first.
  Device widgets(true), direct(false);
  if (!widgets.ok || !direct.ok) {
    state.SkipWithError("no headless renderer");
    return;
  }
  using clock = std::chrono::steady_clock;
  double t_widgets = 0, t_direct = 0;
  long a_widgets = 0, a_direct = 0;
  for (auto _ : state) {
    const long a0 = g_allocs.load();
    const auto a = clock::now();
    widgets.world.RunFrame();
    // This reading ends the widget frame and starts the direct one, so the direct time also
    // includes the counter read in between, which is tiny beside a frame.
    const auto b = clock::now();
    const long a1 = g_allocs.load();
    direct.world.RunFrame();
    const auto c = clock::now();
    a_widgets += a1 - a0;
    a_direct += g_allocs.load() - a1;
    t_widgets += std::chrono::duration<double>(b - a).count();
    t_direct += std::chrono::duration<double>(c - b).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["widgets_us"] = 1e6 * t_widgets / n;
  state.counters["direct_us"] = 1e6 * t_direct / n;
  // A ratio of totals, not a mean of per-frame ratios, so a long frame weighs in by its length. It
  // reports 0 if no direct time was measured.
  state.counters["ratio"] = t_direct > 0 ? t_widgets / t_direct : 0;
  // Dividing by a double keeps fractions: 3 allocations over 1000 frames show as 0.003, not 0.
  state.counters["allocs_per_frame"] = a_widgets / n;
  state.counters["direct_allocs_per_frame"] = a_direct / n;
}

// This unit applies to the benchmark's own time column, which covers both frames together.
BENCHMARK(BM_HudCardsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
