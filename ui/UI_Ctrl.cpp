#include "ui/UI_Ctrl.h"

#include <algorithm>

#include "core/audio_fn.h"
#include "engine/world.h"
#include "ui/oUI.h"
#include "ui/ui_element_fn.h"
#include "widgets/particles_fn.h"

ENG_REGISTER(UI_Ctrl);

void UI_Ctrl::OnCreate() {
  persistent = true;
  kvl_particles_init();
}

void UI_Ctrl::OnEarlyUpdate() {
  if (ui_freeze_timer > 0) {
    clicked_element = eng::kNoInstance;
    ui_freeze_timer = std::max(0.0, ui_freeze_timer - world().delta_time_us() / 1e6);
    return;
  }
  clicked_element = eng::kNoInstance;
  if (all_ui_disabled) return;
  const eng::Input& in = world().input();
  for (int t = 0; t < touch_count; ++t) {
    if (!in.TouchPressed(t)) continue;
    const eng::GuiPoint p = in.TouchGui(t);
    if (oUI* hit = find_touched_ui(p.x, p.y)) {
      clicked_element = hit->id();
      break;
    }
  }
}

oUI* UI_Ctrl::find_touched_ui(double x, double y) {
  oUI* last = nullptr;
  world().ForEach<oUI>([&](oUI* w) {
    if (!w->visible || w->display_only || w->state != UI_STATE_ACTIVE) return;
    if (!w->TouchAreaHolds(x, y)) return;
    w->pressed_offset_y = w->pressed_offset_y_max;
    w->_pressed_timer = 0;
    trigger_touched_ui(w);
    last = w;
  });
  return last;
}

void trigger_touched_ui(eng::Instance* widget) {
  if (!widget || !widget->Is<oUI>()) return;
  auto* w = static_cast<oUI*>(widget);
  widget->world().RunAs(w, [&] { w->ClickHandler(); });
  try_play_sfx(w->ui_sound >= 0 ? w->ui_sound : SFX_CLICK);
}

void UI_Ctrl::OnDraw() {
  const int sys = particles_fn().ui_ps;
  eng::Particles& ps = world().particles();
  if (!ps.SystemExists(sys)) return;
  confirm_ui_surface2();
  eng::Graphics& g = world().graphics();
  if (ui_surface().size() > 2 && g.SetTarget(ui_surface()[2])) {
    ps.Draw(sys, g);
    g.ResetTarget();
  }
}

void UI_Ctrl::OnGameEnd() {
  kvl_particles_destroy();
}
