/*
 * Runs the timer's reactions to a changing number and draws its box, clock, digits and pause icon.
 * OnEarlyUpdate compares the number with the last one seen and starts pulses by storing
 * timestamps; OnUpdate turns those into colours and scales; the draw event uses them. DoPunch
 * works the same way and also swaps in an animated clock, which OnUpdate swaps back.
 */
#include "widgets/oUI_Display_Number_Time.h"

#include <algorithm>

#include "core/audio_fn.h"
#include "core/helper_fn.h"
#include "engine/world.h"
#include "widgets/hud_punch.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(oUI_Display_Number_Time);

void oUI_Display_Number_Time::OnCreate() {
  sprite_index = world().graphics().FindSprite("s_icon_clock");
  oUI::OnCreate();
  anchor = 1;
  inactive_offset_type = 1;
  deactive_time_len = 0;
  is_activate_independent = true;
  spr_offset_x = -50;  // the clock icon stands left of the number
  spr_offset_y = 14;
  _number_text = "0";
  // Our outline faces are drawn under the fill of the same size.
  _number_font = {"number_hud_outline", "number_hud"};
  _number_color = {eng::kBlack, eng::kWhite};
  _number_halign = UI_ALIGN_CENTER;
  _number_offset_x = 2;
  _number_offset_y = 4;
  pause_spr = ui_sprite("s_icon_pause_s");
  // The box: 60 px either side, from 2 px above to 32 px below.
  touch_area_x_offset = -ui_width;
  touch_area_y_offset = -2;
  touch_area_w = ui_width;
  touch_area_h = 32;
  ui_relayout(*this);
}

void oUI_Display_Number_Time::OnEarlyUpdate() {
  // The reactions below run once per change and not on every step the number stays the same.
  if (_time_number == _last_time_number) return;
  // A rise (a collected clock) is looked at the same way as a drop.
  if (_time_number <= 15) DoNuberBlinkAnim();
  // Going from 10 to 9 blinks, sounds and pulses; 12 only blinks, and so does 0, which has no
  // countdown sound.
  if (_time_number >= 1 && _time_number <= 9) {
    try_play_sfx(SFX_COUNTDOWN);
    DoCounterAnim();
  }
  _last_time_number = _time_number;
}

void oUI_Display_Number_Time::DoPunch() {
  punch_timestamp = world().clock().LocalMs();
  sprite_index = world().graphics().FindSprite("s_icon_clock_effect");
  // The effect starts from its first frame even if an earlier one is still playing.
  image_index = 0;
  try_play_sfx(SFX_TIME_BONUS);
}

void oUI_Display_Number_Time::DoCounterAnim() {
  counter_timestamp = world().clock().LocalMs();
}

void oUI_Display_Number_Time::DoNuberBlinkAnim() {
  _number_coloramim_timestamp = world().clock().LocalMs();
}

void oUI_Display_Number_Time::OnUpdate() {
  oUI::OnUpdate();
  eng::Graphics& g = world().graphics();
  if (sprite_index == g.FindSprite("s_icon_clock_effect")) {
    // True once the animation has run through, and then the plain clock returns.
    if (eng::AdvanceAnimation(*g.sprite(sprite_index), image_index, 6, world().game_speed())) {
      sprite_index = g.FindSprite("s_icon_clock");
      image_index = 0;
    }
  }
  const double now = world().clock().LocalMs();
  // The timer scales its clock icon with the number.
  const double s = hud_punch_scale(punch_timestamp, now);
  _number_xscale = _number_yscale = image_xscale = image_yscale = s;
  // Both pulses keep their last values once over.
  if (_number_coloramim_timestamp != KVL_NONE) {
    const double t = (now - _number_coloramim_timestamp) / _number_coloramim_time;
    const double v = 100 * hud_timer_pulse(std::min(t, 1.0));
    // At v 0 the outline is black and the fill white, as OnCreate sets them; at v 100 the fill is
    // full red and the outline a pale tint.
    _number_color = {make_color_hsv_percent(300, 10, v), make_color_hsv_percent(0, v, 100)};
  }
  if (counter_timestamp != KVL_NONE) {
    const double t = (now - counter_timestamp) / counter_time;
    // The big counter rests at twice the size, and the pulse adds to that.
    counter_scale = 2 + hud_timer_pulse(std::min(t, 1.0));
  }
}

void oUI_Display_Number_Time::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  eng::Graphics& g = world().graphics();
  g.SetColor(eng::kBlack);
  // Multiplied by image_alpha so that the box fades along with the rest of the element.
  g.SetAlpha(0.86 * image_alpha);
  g.DrawRect(x - ui_width, y - 2, x + ui_width, y + 30);
  g.SetColor(eng::kWhite);
  g.SetAlpha(0.5 * image_alpha);
  g.DrawLine(x - ui_width + 1, y + 30, x + ui_width - 1, y + 30);
  g.SetAlpha(1);
  if (sprite_index >= 0) {
    g.DrawSprite(sprite_index, image_index, x + spr_offset_x, y + spr_offset_y, image_xscale,
                 image_yscale, 0, image_blend, image_alpha);
  }
  // At 0 the box stays but carries no digits; from 1 to 9 they are drawn twice, small and big.
  if (_time_number > 0) {
    draw_number_text();
    if (_time_number <= 9) {
      // The big counter under the box, at its own scale and colours.
      const std::array<eng::Color, 2> colors{_number_color[0], _number_color.back()};
      const double sx = _number_xscale, sy = _number_yscale, oy = _number_offset_y;
      // draw_number_text takes its look from the members, so the counter's values are lent to them
      // for one call. They must all go back afterwards, or the offset would grow by 80 with each
      // draw.
      _number_color[0] = counter_color[0];
      _number_color.back() = counter_color[1];
      _number_xscale = _number_yscale = counter_scale;
      _number_offset_y = oy + 80;
      draw_number_text();
      _number_color[0] = colors[0];
      _number_color.back() = colors[1];
      _number_xscale = sx;
      _number_yscale = sy;
      _number_offset_y = oy;
    }
  }
  // Stands 50 px right of the middle, opposite the clock icon's offset of -50.
  ui_draw_centred(*this, pause_spr, 0, x + 50, y + 7 + 8);
}
