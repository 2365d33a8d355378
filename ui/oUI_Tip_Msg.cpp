/*
 * Lays a message over a band and ends its own life: time counts only while it is active, then it
 * switches itself off, and entering the hidden state destroys it. It is created hidden, which does
 * not count as entering that state, so it waits until it is switched on.
 */
#include "ui/oUI_Tip_Msg.h"

#include <algorithm>

#include "core/init.h"
#include "engine/world.h"

ENG_REGISTER(oUI_Tip_Msg);

void oUI_Tip_Msg::OnCreate() {
  oUI::OnCreate();
  _d_scale = ruq_globals().display_scale > 0 ? ruq_globals().display_scale : 1;
  _dw = world().graphics().display_width();
  display_only = true;
  is_activate_independent = true;
  inactive_offset_type = 0;
  _color = eng::kWhite;
  _halign = UI_ALIGN_CENTER;
  _valign = UI_ALIGN_MIDDLE;
  active_time_len = 1;
  activate_alpha_ease = EASE_OUT_CUBIC;
  deactive_time_len = 0.5;
  deactivate_alpha_ease = EASE_OUT_SINE;
  anchor = 4;
  // The base laid the widget out before the anchor and offset type were changed.
  Layout();
}

void oUI_Tip_Msg::OnUpdate() {
  oUI::OnUpdate();
  if (!alive() || state != UI_STATE_ACTIVE) return;
  _display_timer += world().delta_time_us() / 1e6;
  if (_display_timer >= _display_time) {
    _display_timer = 0;
    ui_element_toggle_active(*this, false);
  }
}

void oUI_Tip_Msg::OnPreDraw() {
  _bg_alpha = std::min(image_alpha, _bg_max_alpha);
}

void oUI_Tip_Msg::OnUserEvent(int number) {
  if (number == UI_USER_DRAW_TEXT) {
    eng::Graphics& g = world().graphics();
    g.SetColor(_bg_color);
    g.SetAlpha(_bg_alpha);
    // Drawn before the base adds the text, in display pixels: y 207 at scale 2 covers 354 to 474.
    g.DrawRect(0, (y - 30) * _d_scale, _dw, (y + 30) * _d_scale);
    g.SetColor(eng::kWhite);
    g.SetAlpha(1);
  }
  oUI::OnUserEvent(number);
}

void oUI_Tip_Msg::OnUIStateChanged(int new_state) {
  if (new_state == UI_STATE_HIDDEN) world().Destroy(this);
}
