/*
 * Builds the blue buttons on oUI. Each OnCreate runs its base first and then replaces defaults, so
 * a size has to be set before the offsets and touch areas worked out from it. UI_USER_DRAW_SPRITE
 * is answered with the 9-slice, an icon where the kind has one, and DrawOwnSprite; other events go
 * on to the base. Clicks go through ClickHandler, which gets the button as an oUI and casts it
 * back when it needs fields of the derived class.
 */
#include "widgets/Btn_Blue.h"

#include <cmath>

#include "core/kvl_gamedata.h"
#include "core/l10n.h"
#include "engine/value.h"
#include "engine/world.h"
#include "ui/ui_element_fn.h"
#include "ui/ui_screen_fn.h"
#include "widgets/text_fit.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(Btn_Blue_48x48);
ENG_REGISTER(Btn_Back);
ENG_REGISTER(Btn_Back_Delegated);
ENG_REGISTER(Btn_Back_Home);
ENG_REGISTER(Btn_home);
ENG_REGISTER(Btn_Blue_200x48);
ENG_REGISTER(Btn_Blue_128x48);
ENG_REGISTER(Btn_Blue_setting);
ENG_REGISTER(Btn_Blue_200x80);
ENG_REGISTER(Btn_Lang);

namespace {

constexpr eng::Color kNavy = eng::MakeColor(0, 78, 144);

void DrawSlice(oUI& u, int slice) {
  draw_9slice(slice, u.x, u.y, u.x + u.width, u.y + u.height, u.image_blend, u.image_alpha);
}

// Buttons without a sprite of their own keep the box their kind gives.
void Box(oUI& u, double w, double h) {
  // Reads sprite_index as the instance was given it, so callers run this before they reset the
  // field to -1. After the reset the test would pass for a button with a sprite too.
  if (u.sprite_index < 0) ui_set_box(u, w, h);
}

}  // namespace

void Btn_Blue_48x48::OnCreate() {
  sprite_index = -1;
  oUI::OnCreate();
  ui_set_box(*this, 48, 48);
  slice_spr = ui_sprite("s_btn_blue");
  icon_spr = ui_sprite("s_icon_back");
  anchor = 0;
  touch_area_x_offset = touch_area_y_offset = -8;
  // Needs the box set above: 48 + 8 gives a touch area of 56 each way.
  touch_area_w = width + 8;
  touch_area_h = height + 8;
  ui_relayout(*this);
}

void Btn_Blue_48x48::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  DrawSlice(*this, slice_spr);
  ui_draw_centred(*this, icon_spr, 0, x + width / 2 + icon_spr_offset_x,
                  y + height / 2 + icon_spr_offset_y);
  DrawOwnSprite();
}

void Btn_Back::OnCreate() {
  Btn_Blue_48x48::OnCreate();
  icon_spr = ui_sprite("s_icon_back");
  touch_area_x_offset = touch_area_y_offset = -16;
  touch_area_w = width + 8;
  touch_area_h = height + 8;
  ClickHandler = [](oUI&) { ui_go_back(); };
}

void Btn_Back_Delegated::OnCreate() {
  Btn_Back::OnCreate();
  // Drops the ui_go_back handler the base has just set. A room's own handler has to be assigned
  // after OnCreate, or this line clears it.
  ClickHandler = nullptr;
}

void Btn_Back_Home::OnCreate() {
  Btn_Blue_48x48::OnCreate();
  icon_spr = ui_sprite("s_icon_home");
}

void Btn_home::OnCreate() {
  Btn_Blue_48x48::OnCreate();
  icon_spr = ui_sprite("s_icon_home");
  anchor = 4;
  inactive_offset_type = 0;
  // The base laid the button out with anchor 0, so the new anchor needs another pass.
  ui_relayout(*this);
}

void Btn_Blue_200x48::OnCreate() {
  sprite_index = -1;
  oUI::OnCreate();
  ui_set_box(*this, 200, 48);
  slice_spr = ui_sprite("s_btn_blue");
  icon_spr = ui_sprite("s_icon_confirm");
  anchor = 4;
  _color = eng::kWhite;
  ui_text_left(*this, 12);
  ui_relayout(*this);
}

void Btn_Blue_200x48::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  DrawSlice(*this, slice_spr);
  // The icon's centre keeps 22 px from the right edge, at 178 for a box 200 wide starting at 0.
  ui_draw_centred(*this, icon_spr, 0, x + width - 22, y + height / 2);
  DrawOwnSprite();
}

void Btn_Blue_128x48::OnCreate() {
  oUI::OnCreate();
  Box(*this, 128, 48);
  sprite_index = -1;
  slice_spr = ui_sprite("s_btn_blue");
  icon_spr = ui_sprite("s_icon_music");
  anchor = 4;
  _color = eng::kWhite;
  ui_text_centred(*this);
  ClickHandler = [](oUI& self) {
    auto& b = static_cast<Btn_Blue_128x48&>(self);
    // Any mode other than 0 goes back to 0, so a click leaves only 0 or 1, the two icon frames a
    // toggle uses.
    if (b.is_toggle) b.mode = b.mode == 0 ? 1 : 0;
  };
  ui_relayout(*this);
}

void Btn_Blue_128x48::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  DrawSlice(*this, slice_spr);
  ui_draw_centred(*this, icon_spr, mode, x + width / 2, y + height / 2 + _icon_offset_y);
  DrawOwnSprite();
}

void Btn_Blue_setting::OnCreate() {
  Btn_Blue_128x48::OnCreate();
  // A box of 128 x 48 is taken for the base's default and becomes the square card; any other size
  // came from the instance's sprite and is kept.
  if (width == 128 && height == 48) ui_set_box(*this, 96, 96);
  _font_size = 0;
  text_key = "music";
  // The label's top sits 8 px below the middle, centred across.
  _halign = UI_ALIGN_CENTER;
  _valign = UI_ALIGN_TOP;
  // Worked out after the box is final: a 96 x 96 card puts the label at 48 across and 56 down.
  _text_offset_x = width / 2;
  _text_offset_y = height / 2 + 8;
}

void Btn_Blue_setting::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return Btn_Blue_128x48::OnUserEvent(number);
  DrawSlice(*this, slice_spr);
  ui_draw_centred(*this, icon_spr, mode, x + width / 2, y + height / 2 - 8);
  DrawOwnSprite();
}

void Btn_Blue_setting::AfterRefreshText() {
  // Some languages' labels ("Emeği Geçenler") are wider than the card.
  constexpr double kSideGap = 6;
  // Both side gaps come off the width, so a card 96 wide leaves the label 84.
  fit_text_to_width(*this, width - 2 * kSideGap, fitting_);
}

void Btn_Blue_200x80::OnCreate() {
  // The instance's horizontal scale says how wide the button should be. It is saved here and reset
  // to 1 below, so that the stretch goes into the box alone: a scale of 1.5 gives a box 300 wide.
  const double sx = image_xscale;
  sprite_index = -1;
  oUI::OnCreate();
  image_xscale = 1;
  slice_spr = ui_sprite("s_btn_blue");
  icon_spr = ui_sprite("s_icon_auto_join");
  anchor = 4;
  text_key = "coop_auto";
  _color = eng::kWhite;
  _halign = UI_ALIGN_CENTER;
  _valign = UI_ALIGN_TOP;
  _text_offset_y = 38;
  // Keeps the bare label in _text_org before adding the count, so "Join" with 3 found reads "Join
  // : 3". OnDraw builds on the bare label; starting from the composed one would add a second
  // count.
  renderFn = [](oUI& self) {
    auto& b = static_cast<Btn_Blue_200x80&>(self);
    b._text_org = self._text.value_or("");
    if (!b.shows_found_no) return b._text_org;
    return b._text_org + " : " + std::to_string(b._player_found_no);
  };
  set_width_scale(sx);
}

void Btn_Blue_200x80::set_width_scale(double sx) {
  // Rounded to whole pixels: a factor of 1.333 gives 266.6 and so 267.
  ui_set_box(*this, std::round(200 * sx), 80);
  // In the middle, under the icon: a label centred further right ran out of
  // the button's right end.
  _text_offset_x = width / 2;
  ui_relayout(*this);
}

void Btn_Blue_200x80::OnDraw() {
  // A new count shows at once; the measures stay those of the last refresh.
  if (_text && shows_found_no) _text = _text_org + " : " + std::to_string(_player_found_no);
  // Comes after the text is replaced, or a new count would show one draw late.
  oUI::OnDraw();
}

void Btn_Blue_200x80::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  DrawSlice(*this, slice_spr);
  ui_draw_centred(*this, icon_spr, 0, x + width / 2, y + 24);
  DrawOwnSprite();
}

void Btn_Lang::OnCreate() {
  oUI::OnCreate();
  Box(*this, 160, 48);
  sprite_index = -1;
  _lang = 0;
  slice_spr = ui_sprite("s_btn_blue");
  anchor = 4;
  _color = eng::kWhite;
  ui_text_centred(*this);
  ClickHandler = [](oUI& self) {
    l10n_set_curr_lang_idx(self._lang);
    eng::Value record = ui_saved_record();
    // The language changes even without a saved record; only with one is the choice also stored
    // and saved.
    if (record.IsMap()) {
      record.Set("lang_idx", self._lang);
      kvl_gamedata_save();
    }
  };
  ui_relayout(*this);
}

void Btn_Lang::OnUpdate() {
  oUI::OnUpdate();
  // Compared on each update, so the button that was current before loses its highlight without
  // being told.
  const bool current = _lang == l10n_get_curr_lang_idx();
  slice_spr = ui_sprite(current ? "s_btn_blue_selected" : "s_btn_blue");
  _color = current ? kNavy : eng::kWhite;
}

void Btn_Lang::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  DrawSlice(*this, slice_spr);
  DrawOwnSprite();
}
