/*
 * Keeps a target score and a shown score that trails it. SetNumber moves only the target; DoPunch
 * moves the shown number and rewrites the text, so a score set without a punch stays unseen. Both
 * are reached through HudCalls, by instance id, and the update step turns the last punch time into
 * a scale.
 */
#include "widgets/oUI_Display_Number_Score.h"

#include "engine/world.h"
#include "flow/hud_calls.h"
#include "widgets/hud_punch.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(oUI_Display_Number_Score);

void oUI_Display_Number_Score::OnCreate() {
  if (sprite_index < 0) sprite_index = ui_sprite("s_icon_score");
  oUI::OnCreate();
  display_only = true;
  anchor = 0;
  inactive_offset_type = 0;
  is_activate_independent = true;
  _number_text = "0";
  // Our outline faces are drawn under the fill of the same size.
  _number_font = {"number_hud_outline", "number_hud"};
  _number_color = {eng::kBlack, eng::kWhite};
  _number_offset_x = 29;
  _number_offset_y = 2;
  // The icon's box starts at the position, the number after it.
  if (const eng::SpriteDef* s = world().graphics().sprite(sprite_index)) {
    spr_offset_x = s->xorigin;
    spr_offset_y = s->yorigin;
  }
  ui_relayout(*this);
  eng::World& w = world();
  const eng::InstanceId me = id();
  HudCalls& calls = w.Get<HudCalls>();
  calls.ScoreSetNumber = [&w, me](double n) {
    if (auto* s = w.Find<oUI_Display_Number_Score>(me)) s->SetNumber(n);
  };
  calls.ScoreDoPunch = [&w, me] {
    if (auto* s = w.Find<oUI_Display_Number_Score>(me)) s->DoPunch();
  };
}

void oUI_Display_Number_Score::OnCleanUp() {
  // A newer score display keeps its own registration.
  HudCalls& calls = world().Get<HudCalls>();
  bool newer = false;
  world().ForEach<oUI_Display_Number_Score>(
      [&](oUI_Display_Number_Score* s) { newer = newer || (s != this && s->alive()); });
  if (newer) return;
  calls.ScoreSetNumber = nullptr;
  calls.ScoreDoPunch = nullptr;
}

void oUI_Display_Number_Score::SetNumber(double n) {
  if (n == _number_now) return;
  const double now = world().clock().LocalMs();
  // After 600 ms without a change the shown value jumps to the previous target, giving up steps
  // still owed. Quicker changes leave it where it is, so the punches go on counting.
  if (now - _number_timestamp >= _number_delay_max) _number_old = _number_now;
  _number_timestamp = now;
  _number_now = n;
}

void oUI_Display_Number_Score::DoPunch() {
  punch_timestamp = world().clock().LocalMs();
  // From 0 toward 12 three punches show 5, 10 and 12. When the target is equal or lower, the punch
  // scales the number but leaves the text alone.
  if (_number_old <= _number_now - 5) {
    _number_old += 5;
    _number_text = eng::NumberToString(_number_old);
  } else if (_number_old < _number_now) {
    _number_old = _number_now;
    _number_text = eng::NumberToString(_number_old);
  }
}

void oUI_Display_Number_Score::OnUpdate() {
  oUI::OnUpdate();
  _number_xscale = _number_yscale = hud_punch_scale(punch_timestamp, world().clock().LocalMs());
}
