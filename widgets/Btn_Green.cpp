/*
 * Draws the green button and pays out the item window. The get button's click passes the item on
 * as the i_idx cookie, calls PayOnce and goes to the lobby. PayOnce takes the item and count from
 * the itemget cookies, which must be set by then, and marks the button as paid, so the click and
 * the close button can both call it without paying twice.
 */
#include "widgets/Btn_Green.h"

#include <cmath>

#include "core/audio_fn.h"
#include "core/kvl_gamedata.h"
#include "core/rooms.h"
#include "engine/world.h"
#include "services/item_fn.h"
#include "ui/ui_element_fn.h"
#include "ui/ui_screen_fn.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(Btn_Green);
ENG_REGISTER(Btn_Green_Item_Get);

void Btn_Green::OnCreate() {
  sprite_index = -1;
  oUI::OnCreate();
  ui_set_box(*this, 190, 60);
  slice_spr = ui_sprite("s_btn_green");
  anchor = 4;
  ui_sound = SFX_CONFIRM;
  ui_text_centred(*this);
  ui_relayout(*this);
}

void Btn_Green::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  // Both ends count from the floored x, so the strip keeps its width: x 10.6 and width 190 give 10
  // to 200.
  draw_3slice(slice_spr, std::floor(x), std::floor(y), std::floor(x) + width, image_blend,
              image_alpha);
  ui_draw_centred(*this, icon_spr, 0, x + width / 2 + icon_spr_offset_x,
                  y + height / 2 + icon_spr_offset_y);
  DrawOwnSprite();
}

void Btn_Green_Item_Get::OnCreate() {
  Btn_Green::OnCreate();
  icon_spr = ui_sprite("s_icon_confirm");
  icon_spr_offset_x = 16;
  item_icon_spr = ui_sprite("s_icon_item_default");
  ClickHandler = [](oUI& self) {
    auto& b = static_cast<Btn_Green_Item_Get&>(self);
    const eng::Value item = get_ui_cookie("itemget_idx");
    if (item.IsNumber()) set_ui_cookie("i_idx", item);
    b.PayOnce();
    ui_room_goto(Lobby);
  };
}

bool Btn_Green_Item_Get::PayOnce() {
  if (paid) return false;
  const eng::Value item_v = get_ui_cookie("itemget_idx");
  const eng::Value num_v = get_ui_cookie("itemget_num");
  const double item = item_v.IsNumber() ? item_v.AsNumber() : -1;
  // Only whole numbers from 0 to 4 pass; a missing cookie arrives as -1 and 2.5 fails the floor
  // test. Refusing leaves `paid` unset, so a later call with a valid cookie can still pay.
  if (item < 0 || item > 4 || item != std::floor(item)) {
    world().log().Write(">>> Btn_Green_Item_Get: no valid item, nothing paid");
    return false;
  }
  const int id = static_cast<int>(item);
  double count = num_v.IsNumber() ? num_v.AsNumber() : 0;
  // A missing, negative or non-finite count becomes 0; the item is still selected and the window
  // counts as paid.
  if (!std::isfinite(count) || count < 0) count = 0;
  paid = true;
  if (!get_item_is_unlimited_num(id)) set_item_num(id, get_item_num(id) + count);
  set_item_is_selected(id, true);
  if (ui_saved_record().IsMap()) kvl_gamedata_save();
  return true;
}

void Btn_Green_Item_Get::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return Btn_Green::OnUserEvent(number);
  Btn_Green::OnUserEvent(number);
  const eng::SpriteDef* s = world().graphics().sprite(item_icon_spr);
  // The button itself is already drawn, so a missing item icon leaves out only that icon.
  if (item_icon_spr < 0 || !s) return;
  // Its box ends 8 px left of the middle and sits on the middle line's
  // half-height below, whatever the icon's own origin.
  const double left = x + width / 2 - (s->width + 8);
  const double bottom = y + height / 2 + s->height / 2.0;
  // Turns the box into a centre point: in a button 190 wide at x 0, an icon 32 wide has its left
  // at 55 and its centre at 71, and ends at 87.
  ui_draw_centred(*this, item_icon_spr, 0, left + s->width / 2.0, bottom - s->height / 2.0);
}
