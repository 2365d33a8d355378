/*
 * Keeps a text and an icon centred as one group: creation hangs the text to the left of the icon,
 * and each text refresh raises a resize event that places the pair again from the measured text
 * width.
 */
#include "widgets/Btn_question.h"

#include "engine/world.h"
#include "ui/ui_element_fn.h"
#include "ui/ui_screen_fn.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(Btn_question);

void Btn_question::OnCreate() {
  if (sprite_index < 0) sprite_index = ui_sprite("s_icon_question");
  oUI::OnCreate();
  anchor = 1;
  ui_set_box(*this, width, 24);
  // The icon's box starts at the position.
  if (const eng::SpriteDef* s = world().graphics().sprite(sprite_index)) {
    spr_offset_x = s->xorigin;
    spr_offset_y = s->yorigin;
  }
  text_key = "q_title";
  _color = eng::MakeColor(0, 78, 144);
  _halign = UI_ALIGN_RIGHT;
  _valign = UI_ALIGN_MIDDLE;
  _text_offset_x = -sep;
  _text_offset_y = height / 2;
  ClickHandler = [](oUI&) { ui_layer_toggle_active("Win_wifi"); };
  ui_relayout(*this);
}

void Btn_question::AfterRefreshText() {
  world().RunUserEvent(this, UI_USER_RESIZE);
}

void Btn_question::OnUserEvent(int number) {
  if (number != UI_USER_RESIZE) return oUI::OnUserEvent(number);
  const double t = _text_w_curr_in_appsurface;
  const double w = t + sep + width;
  // The group's left edge plus the group less the icon gives the icon's x: on a canvas 1000 wide,
  // text 95, gap 5 and icon 40 make 140, starting at 430, with the icon at 530.
  xstart = (DESIGN_WIDTH - w) / 2 + w - width;
  last_xstart = xstart;
  touch_area_x_offset = -(w - width) - 5;
  touch_area_y_offset = -10;
  touch_area_w = width + 5;
  touch_area_h = height + 10;
  ui_relayout(*this);
}
