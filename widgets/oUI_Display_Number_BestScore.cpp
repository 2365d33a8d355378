/*
 * Shows the saved best for the current team size and a blinking label beside the running score.
 * set_game_player_num picks the icon frame, reads the record and passes the best to its own plate
 * and to each label. A best of 0 hides the plate and destroys the labels. Otherwise a label waits
 * invisible until the NewRecordShow hook activates it, and from then on follows the score's width
 * at each update.
 */
#include "widgets/oUI_Display_Number_BestScore.h"

#include <algorithm>
#include <cmath>

#include "core/RUQ_GameData.h"
#include "engine/world.h"
#include "flow/hud_calls.h"
#include "ui/ui_element_fn.h"
#include "widgets/oUI_Display_Number_Score.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(oUI_Display_Number_BestScore);
ENG_REGISTER(oUI_Display_Text_NewRecord);

void oUI_Display_Number_BestScore::OnCreate() {
  if (sprite_index < 0) sprite_index = ui_sprite("s_number_plate");
  oUI::OnCreate();
  display_only = true;
  anchor = 0;
  inactive_offset_type = 1;
  is_activate_independent = true;
  const int icons = ui_sprite("s_icon_players");
  // All four sizes share one sprite here; gp_frame tells them apart.
  gps_sprs = {icons, icons, icons, icons};
  gp_icon = gps_sprs[0];
  _number_font = {"number_best"};
  _number_color = {eng::kWhite};
  _number_offset_x = 4;
  _number_offset_y = 3;
  ui_relayout(*this);
}

// Fractions are cut off before the clamp: 2.9 gives 2, 0.5 gives 1 and 7 gives 4, while NaN and
// infinity give 1.
void oUI_Display_Number_BestScore::set_game_player_num(double n) {
  // The count comes from the team lists; anything odd still picks a slot.
  _game_players = std::isfinite(n) ? std::clamp(static_cast<int>(n), 1, 4) : 1;
  gp_icon = gps_sprs[_game_players - 1];
  gp_frame = _game_players - 1;
  const eng::Value record = ui_saved_record();
  const eng::Value& list = record.IsMap() ? record.Get("hiscore") : eng::Value();
  const eng::Value& entry = list.IsArray() ? list.At(_game_players - 1) : eng::Value();
  // A missing or malformed record counts as 0, the same as no best at all.
  const double best = entry.IsNumber() && std::isfinite(entry.AsNumber()) ? entry.AsNumber() : 0;
  set_hiscore(best);
  world().ForEach<oUI_Display_Text_NewRecord>(
      [&](oUI_Display_Text_NewRecord* label) { label->set_hiscore(best); });
}

void oUI_Display_Number_BestScore::set_hiscore(double v) {
  _hiscroe = v;
  visible = v != 0;
  _number_text = eng::NumberToString(v);
  eng::Graphics& g = world().graphics();
  // TextWidth measures in the font set last, so the plate's own font is set first.
  g.SetFont(_number_font.front());
  // Four pixels on either side, the left four being _number_offset_x.
  width = g.TextWidth(*_number_text) + 2 * 4;
}

void oUI_Display_Number_BestScore::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  eng::Graphics& g = world().graphics();
  if (const eng::SpriteDef* icon = g.sprite(gp_icon)) {
    // The icon ends 4 px left of the plate and is centred on its height: with x 100 and an icon 20
    // wide, its left edge is at 76. Adding the origin makes the drawn edge land there.
    g.DrawSprite(gp_icon, gp_frame, x - 4 - icon->width + icon->xorigin,
                 y + height / 2 - icon->height / 2.0 + icon->yorigin, 1, 1, 0, image_blend,
                 image_alpha);
  }
  draw_3slice(sprite_index, x, y, x + width, image_blend, image_alpha);
  draw_number_text();
}

namespace {
// The label stands on a plate of its own, a HUD badge that reads over
// whatever the field shows under it.
constexpr double kPlatePadX = 7, kPlatePadY = 3;
}  // namespace

void oUI_Display_Text_NewRecord::OnCreate() {
  sprite_index = -1;
  oUI::OnCreate();
  plate_spr = ui_sprite("s_record_plate");
  display_only = true;
  anchor = 0;
  inactive_offset_type = 0;
  is_activate_independent = true;
  text_key = "game_best";
  _font_size = 1;
  _halign = UI_ALIGN_LEFT;
  _valign = UI_ALIGN_TOP;
  _text_offset_x = kPlatePadX;
  _text_offset_y = kPlatePadY;
  visible = false;
  eng::World& w = world();
  // The hook keeps the id and looks the label up on each call, so a call after the label's removal
  // does nothing.
  const eng::InstanceId me = id();
  w.Get<HudCalls>().NewRecordShow = [&w, me] {
    if (auto* l = w.Find<oUI_Display_Text_NewRecord>(me)) l->active_element();
  };
  ui_relayout(*this);
}

void oUI_Display_Text_NewRecord::OnCleanUp() {
  bool other = false;
  world().ForEach<oUI_Display_Text_NewRecord>(
      [&](oUI_Display_Text_NewRecord* l) { other = other || (l != this && l->alive()); });
  if (!other) world().Get<HudCalls>().NewRecordShow = nullptr;
}

void oUI_Display_Text_NewRecord::AfterRefreshText() {
  // A text of 60 by 12 gives a plate of 74 by 18; the text offsets set in OnCreate equal the
  // padding, which centres the text on it.
  width = _text_w_curr_in_appsurface + 2 * kPlatePadX;
  height = _text_h_curr_in_appsurface + 2 * kPlatePadY;
}

void oUI_Display_Text_NewRecord::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  draw_9slice(plate_spr, x, y, x + width, y + height, image_blend, image_alpha);
}

void oUI_Display_Text_NewRecord::set_hiscore(double v) {
  if (v == 0) world().Destroy(this);
}

void oUI_Display_Text_NewRecord::active_element() {
  // Both are needed: OnUpdate returns early while the label is invisible or its state is hidden.
  visible = true;
  ui_element_toggle_active(*this, true);
}

void oUI_Display_Text_NewRecord::OnUpdate() {
  oUI::OnUpdate();
  // The blink clock stands still until the label shows, so its first blink starts from the
  // beginning.
  if (!visible || state == UI_STATE_HIDDEN) return;
  // Just right of the score's number, however wide it grows: measured in the
  // widest of its stacked fonts (the outline is wider than the fill).
  world().ForEach<oUI_Display_Number_Score>([&](oUI_Display_Number_Score* s) {
    const std::string text = s->_number_text.value_or("");
    // Fonts are switched and measured only when the score's text has changed.
    if (text != measured_score_) {
      eng::Graphics& g = world().graphics();
      // Measuring changes the shared font, so the one in use is kept and set back after the loop.
      const std::string font = g.font();
      measured_score_width_ = 0;
      for (const std::string& f : s->_number_font) {
        if (g.SetFont(f)) measured_score_width_ = std::max(measured_score_width_, g.TextWidth(text));
      }
      g.SetFont(font);
      measured_score_ = text;
    }
    // A score at x 10 with offset 29 and a width of 40 puts the label at 87.
    x = s->x + s->_number_offset_x + measured_score_width_ + 8;
  });
  _fade_time_elased += world().delta_time_us() / 1e6;
  _fade_postion = std::min(_fade_time_elased / _fade_time, 1.0);
  if (_fade_postion >= 1) _fade_time_elased = 0;
  // Each cycle of _fade_time starts with 30% invisible and shows the label at full alpha for the
  // rest, with no ramp between.
  image_alpha = _fade_postion <= 0.3 ? 0 : max_image_alpha;
}
