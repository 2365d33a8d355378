/*
 * Paints a fixed sample address, centred on a nine-slice frame that the sprite-draw user event
 * draws.
 */
#include "ui/Display_Block_ip.h"

#include "ui/ui_element_fn.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(Display_Block_ip);

void Display_Block_ip::OnCreate() {
  sprite_index = -1;
  oUI::OnCreate();
  ui_set_box(*this, 320, 48);
  display_only = true;
  anchor = 4;
  slice_spr = ui_sprite("s_card_bg");
  _color = eng::MakeColor(0, 78, 144);
  _text = DISPLAY_BLOCK_IP_EXAMPLE;
  ui_text_centred(*this);
  ui_relayout(*this);
}

void Display_Block_ip::OnUserEvent(int number) {
  // The frame goes first so that the own sprite lies on top of it.
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  draw_9slice(slice_spr, x, y, x + width, y + height, image_blend, image_alpha);
  DrawOwnSprite();
}
