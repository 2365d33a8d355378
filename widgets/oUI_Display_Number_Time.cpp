#include "widgets/oUI_Display_Number_Time.h"

#include "core/audio_fn.h"
#include "engine/world.h"
#include "widgets/hud_punch.h"

ENG_REGISTER(oUI_Display_Number_Time);

void oUI_Display_Number_Time::OnCreate() {
  sprite_index = world().graphics().FindSprite("s_icon_clock");
  oUI::OnCreate();
  anchor = 1;
  inactive_offset_type = 1;
  deactive_time_len = 0;
  is_activate_independent = true;
  spr_offset_x = -50;  // the clock icon stands left of the number
}

void oUI_Display_Number_Time::DoPunch() {
  punch_timestamp = world().clock().LocalMs();
  sprite_index = world().graphics().FindSprite("s_icon_clock_effect");
  image_index = 0;
  try_play_sfx(SFX_TIME_BONUS);
}

void oUI_Display_Number_Time::OnUpdate() {
  oUI::OnUpdate();
  eng::Graphics& g = world().graphics();
  if (sprite_index == g.FindSprite("s_icon_clock_effect")) {
    if (eng::AdvanceAnimation(*g.sprite(sprite_index), image_index, 6, world().game_speed())) {
      sprite_index = g.FindSprite("s_icon_clock");
      image_index = 0;
    }
  }
  // The timer scales its clock icon with the number.
  const double s = hud_punch_scale(punch_timestamp, world().clock().LocalMs());
  _number_xscale = _number_yscale = image_xscale = image_yscale = s;
}
