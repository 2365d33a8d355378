/*
 * Draws an on/off card with a title, a status line and a switch, and reshapes it into the in-game
 * checkbox. `_v` is the state behind both: it picks the entry of each two-element array, 0 for off
 * and 1 for on. On the card the click handler flips `_v` and then runs AfterToggle; on the
 * checkbox toggle does both. After a text refresh the card shrinks its title to the room it has,
 * while the checkbox widens its box to the label.
 */
#include "widgets/Btn_Setting_Toggle.h"

#include <algorithm>

#include "core/init.h"
#include "core/l10n.h"
#include "engine/world.h"
#include "ui/ui_element_fn.h"
#include "ui/ui_hud_fn.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(Btn_Setting_Toggle);
ENG_REGISTER(Btn_Setting_Toggle_Intruction);

namespace {

double DisplayScale() {
  const double d = ruq_globals().display_scale;
  // A scale of zero or less counts as 1, or the status text would collapse onto the screen's
  // corner.
  return d > 0 ? d : 1;
}

// Between the title and the switch; the smallest the title is drawn.
constexpr double kTitleGap = 6, kTitleFitMin = 0.6;

}  // namespace

void Btn_Setting_Toggle::OnCreate() {
  if (sprite_index < 0) sprite_index = ui_sprite("s_setting_card");
  oUI::OnCreate();
  anchor = 4;
  text_key = "ad_setting_title_01";
  _font_size = 2;
  _color = eng::MakeColor(0, 78, 144);
  _text_offset_x = 20;
  _text_offset_y = 16;
  for (int k = 0; k < 2; ++k) {
    const eng::Value t = l10n_get_string(0, _status_text_key[k]);
    // A key without text leaves its entry empty, and that status line is then not drawn.
    if (t.IsText()) _status_text[k] = t.AsText();
  }
  const FontChoice f = get_font(1, _lang);
  _status_text_font = f.font;
  _status_text_scale = f.scale > 0 ? f.scale : 1;
  _status_icon = {ui_sprite("s_setting_status"), ui_sprite("s_setting_status")};
  _toggle_btn_spr = {ui_sprite("s_setting_switch"), ui_sprite("s_setting_switch")};
  pressed_offset_y_max = 0;
  ClickHandler = [](oUI& self) {
    auto& t = static_cast<Btn_Setting_Toggle&>(self);
    t.toggle();
    if (t.AfterToggle) t.AfterToggle(t);
  };
  ui_relayout(*this);
}

void Btn_Setting_Toggle::toggle(std::optional<int> v) {
  // toggle(5) stores 1, toggle(0) stores 0, and toggle() turns 1 into 0 and 0 into 1.
  _v = v ? (*v != 0 ? 1 : 0) : (_v == 0 ? 1 : 0);
}

void Btn_Setting_Toggle::OnUserEvent(int number) {
  eng::Graphics& g = world().graphics();
  // `_v` is public and may hold any number, so it is brought to 0 or 1 before it indexes the
  // arrays.
  const int v = _v != 0 ? 1 : 0;
  if (number == UI_USER_DRAW_SPRITE) {
    // Never greyed: the card keeps its colours while disabled. The status
    // icon stands by its corner under the title, left of the status text.
    const eng::SpriteDef* icon = g.sprite(_status_icon[v]);
    // Adding the origin puts the icon's top left corner at 20, 46 within the card, whatever its
    // origin.
    const double ix = icon ? icon->xorigin : 0, iy = icon ? icon->yorigin : 0;
    g.DrawSprite(_status_icon[v], _status_icon_frame[v], x + 20 + ix, y + 46 + iy, 1, 1, 0,
                 eng::kWhite, image_alpha);
    g.DrawSprite(_toggle_btn_spr[v], _toggle_btn_frame[v], x + width - 20, y + 20, 1, 1, 0,
                 eng::kWhite, image_alpha);
    draw_number_text();
    return;
  }
  // The base goes first with the title; the status line follows in the same text event.
  oUI::OnUserEvent(number);
  if (number == UI_USER_DRAW_TEXT && _status_text[v]) {
    const double ds = DisplayScale();
    g.SetFont(_status_text_font);
    g.SetHAlign(eng::HAlign::kLeft);
    g.SetVAlign(eng::VAlign::kMiddle);
    g.SetColor(_status_text_color[v]);
    g.SetAlpha(image_alpha);
    // Text positions are multiplied by the display scale: a card at x 100 with a scale of 2 puts
    // the text at 300.
    g.DrawText((x + 50) * ds, (y + 60) * ds, *_status_text[v], _status_text_scale,
               _status_text_scale);
    // Puts alignment, colour and opacity back, so that later drawing does not inherit the status
    // line's.
    g.SetVAlign(eng::VAlign::kTop);
    g.SetColor(eng::kWhite);
    g.SetAlpha(1);
  }
}

void Btn_Setting_Toggle::AfterRefreshText() {
  // The refresh requested below comes back into this method; the flag stops that inner call from
  // fitting again.
  if (fitting_ || !_text) return;
  // Left of the switch, which is centred 20 px inside the right edge.
  const eng::SpriteDef* sw = world().graphics().sprite(_toggle_btn_spr[0]);
  const double room = width - _text_offset_x - 20 - (sw ? sw->width / 2.0 : 0) - kTitleGap;
  // The measured width already contains the current fit, so it is divided out: 150 measured at
  // 0.75 is 200 at full size. Comparing the shrunk width instead would make a fitted title look
  // short enough to grow back.
  const double natural = _text_w_curr_in_appsurface / (text_fit_scale > 0 ? text_fit_scale : 1);
  // A title of 200 with room for 160 gets 0.8. With room for 100 the ratio of 0.5 is raised to the
  // minimum of 0.6.
  const double fit = natural > room && natural > 0 ? std::max(kTitleFitMin, room / natural) : 1;
  if (fit == text_fit_scale) return;
  fitting_ = true;
  text_fit_scale = fit;
  world().RunUserEvent(this, UI_USER_REFRESH_TEXT);
  fitting_ = false;
}

void Btn_Setting_Toggle_Intruction::OnCreate() {
  sprite_index = -1;
  Btn_Setting_Toggle::OnCreate();
  // The base found no sprite and filled in the card's, so it is cleared a second time.
  sprite_index = -1;
  // The width is provisional; AfterRefreshText sets it from the label.
  ui_set_box(*this, width, 32);
  _v = 0;
  anchor = 6;
  text_key = "instruction";
  _font_size = 1;
  _color = eng::kWhite;
  ui_text_left(*this, 45);
  _toggle_btn_spr = {ui_sprite("s_checkbox"), ui_sprite("s_checkbox")};
  slice_spr_bg = ui_sprite("s_ui_bg_dark");
  pressed_offset_y_max = 0;
  layer_depth_offset = 0;
  is_activate_independent = true;
  inactive_offset_type = 0;
  // Without status texts the base has no status line to draw.
  _status_text = {};
  AfterToggle = [](Btn_Setting_Toggle& self) { toggle_instruction_content(self._v == 1); };
  // Replaces the base's handler, which runs AfterToggle after toggle; here toggle already runs it,
  // and the content would be switched twice per click.
  ClickHandler = [](oUI& self) { static_cast<Btn_Setting_Toggle_Intruction&>(self).toggle(); };
  ui_relayout(*this);
}

void Btn_Setting_Toggle_Intruction::toggle(std::optional<int> v) {
  Btn_Setting_Toggle::toggle(v);
  if (AfterToggle) AfterToggle(*this);
}

void Btn_Setting_Toggle_Intruction::AfterRefreshText() {
  // Leaves 45 px before the label for the box and 10 px after it, so a label of 100 makes the
  // checkbox 155 wide. The touch area follows, so the label can be clicked too.
  width = touch_area_w = _text_w_curr_in_appsurface + 55;
  touch_area_h = height;
  ui_text_left(*this, 45);
}

void Btn_Setting_Toggle_Intruction::OnUserEvent(int number) {
  // Goes straight to oUI, past the card's own text drawing.
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  draw_9slice(slice_spr_bg, x, y, x + width, y + height, eng::kBlack, 0.8);
  // Fixed opacities: the box and its label stay readable while it fades.
  image_alpha = 1;
  world().graphics().DrawSprite(_toggle_btn_spr[_v != 0 ? 1 : 0], _v != 0 ? 1 : 0,
                                x + _toggle_btn_x_offset, y + _toggle_btn_y_offset, 1, 1, 0,
                                eng::kWhite, 1);
  draw_number_text();
}
