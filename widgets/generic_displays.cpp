/*
 * Each OnCreate here runs its base's OnCreate and then overwrites fields, so a derived display's
 * values win. Where the anchor or box changes, ui_relayout follows to place the element by the new
 * values.
 */
#include "widgets/generic_displays.h"

#include "core/twerp.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "ui/ui_screen_fn.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(oImg_Center);
ENG_REGISTER(oImg_Wifi);
ENG_REGISTER(oImg_start);
ENG_REGISTER(oDotdotdot);
ENG_REGISTER(oUI_Text);
ENG_REGISTER(oUI_Text_Banner_RMText);

void oImg_Center::OnCreate() {
  oUI::OnCreate();
  anchor = 4;
  display_only = true;
  inactive_offset_type = 0;
  ui_relayout(*this);
}

void oImg_Wifi::OnCreate() {
  oImg_Center::OnCreate();
  width = 190;
  height = 60;
  time_delay = 0.3;
  active_time_len = 0.3;
  ui_relayout(*this);
}

void oImg_start::OnCreate() {
  // Fills in only a missing sprite; oDotdotdot sets its own before calling this.
  if (sprite_index < 0) sprite_index = ui_sprite("s_img_start");
  oImg_Center::OnCreate();
  image_speed = start_image_speed;
}

void oImg_start::OnUpdate() {
  oImg_Center::OnUpdate();
  if (const eng::SpriteDef* s = world().graphics().sprite(sprite_index)) {
    eng::AdvanceAnimation(*s, image_index, image_speed, world().game_speed());
  }
}

void oDotdotdot::OnCreate() {
  sprite_index = ui_sprite("s_dotdotdot");
  oImg_start::OnCreate();
  time_delay = 0.1;
  activate_ease = EASE_IN_SINE;
  image_index = 3;
}

void oUI_Text::OnCreate() {
  oUI::OnCreate();
  anchor = 4;
  display_only = true;
  inactive_offset_type = 0;
  _halign = UI_ALIGN_CENTER;
  _valign = UI_ALIGN_TOP;
  _font_size = 1;
  ui_relayout(*this);
}

bool oUI_Text_Banner_RMText::RemoveWithoutBanner() {
  // Both fallbacks are true, so without a stored cookie the text stays.
  const eng::Value on = get_ui_cookie("banner_enabled", eng::Value(true));
  if (on.AsBool(true)) return false;
  world().Destroy(this);
  return true;
}

void oUI_Text_Banner_RMText::OnCreate() {
  oUI_Text::OnCreate();
  RemoveWithoutBanner();
}

void oUI_Text_Banner_RMText::OnRoomStart() {
  // The base goes first because RemoveWithoutBanner may destroy this instance; nothing should
  // touch it afterwards.
  oUI_Text::OnRoomStart();
  RemoveWithoutBanner();
}
