/*
 * Sets up simple widgets on the oUI base. OnCreate fixes a widget's box, sprites and text
 * placement, and the types that paint themselves answer the draw event in OnUserEvent and hand
 * other events to the base. Btn_icon_center also works out its picture's offsets in OnUpdate for
 * the later draw, and Btn_cover_96x96 reuses that with its own box and raise.
 */
#include "widgets/Btn_panels.h"

#include <cmath>

#include "engine/world.h"
#include "ui/ui_calls.h"
#include "ui/ui_element_fn.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(Btn_pause);
ENG_REGISTER(Btn_icon_center);
ENG_REGISTER(Btn_cover_96x96);
ENG_REGISTER(Btn_Block);
ENG_REGISTER(Tip_200x48);

void Btn_pause::OnCreate() {
  // A sprite chosen beforehand is kept.
  if (sprite_index < 0) sprite_index = ui_sprite("s_btn_pause");
  oUI::OnCreate();
  anchor = 1;
  touch_area_x_offset = -60;
  touch_area_y_offset = -5;
  touch_area_w = 40;
  touch_area_h = 20;
  ClickHandler = [](oUI& self) {
    // The callback may be unset; the tap then does nothing.
    if (const auto& pause = self.world().Get<UiCalls>().PauseGame) pause(true);
  };
  ui_relayout(*this);
}

void Btn_icon_center::OnCreate() {
  oUI::OnCreate();
  ui_relayout(*this);
}

void Btn_icon_center::OnUpdate() {
  oUI::OnUpdate();
  // The sprite is the sole trigger: a new box size or raise leaves the old offsets until
  // main_sprite changes.
  if (main_sprite == last_main_sprite) return;
  last_main_sprite = main_sprite;
  const eng::SpriteDef* s = world().graphics().sprite(main_sprite);
  // Where its origin goes so that the picture's middle is the box's.
  main_sprite_x_offset = s ? width / 2 - s->width / 2.0 + s->xorigin : 0;
  // In a 96 high box, a 60 high sprite with its origin at 30 and a raise of 13 gives 48 - 30 + 30
  // - 13 = 35.
  main_sprite_y_offset = s ? height / 2 - s->height / 2.0 + s->yorigin - main_sprite_raise : 0;
}

void Btn_icon_center::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  DrawOwnSprite();
  // A picture swapped since the last update waits for it, rather than being drawn with the old
  // one's offsets.
  if (main_sprite < 0 || main_sprite != last_main_sprite) return;
  world().graphics().DrawSprite(main_sprite, 0, std::round(x + main_sprite_x_offset),
                                std::round(y + main_sprite_y_offset), 1, 1, 0, image_blend,
                                image_alpha);
}

void Btn_cover_96x96::OnCreate() {
  Btn_icon_center::OnCreate();
  ui_set_box(*this, 96, 96);
  main_sprite_raise = 13;
  _font_size = 0;
  _halign = UI_ALIGN_CENTER;
  _valign = UI_ALIGN_MIDDLE;
  _text_offset_x = 48;
  _text_offset_y = 73;
  _text_width = width - 20;
}

void Btn_Block::OnCreate() {
  // The scale given to the block is really its size, so it is read before being reset: 2 by 1
  // becomes a box of 600 x 280 at scale 1.
  const double sx = image_xscale, sy = image_yscale;
  sprite_index = -1;
  oUI::OnCreate();
  ui_set_box(*this, std::round(300 * sx), std::round(280 * sy));
  image_xscale = image_yscale = 1;
  slice_spr_bg = ui_sprite("s_card_bg");
  slice_spr_line = ui_sprite("s_card_line");
  display_only = true;
  anchor = 4;
  layer_depth_offset = 1;
  _text_width = width - 40;
  _textbox_halign_center = _textbox_valign_center = true;
  ui_relayout(*this);
}

void Btn_Block::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  draw_9slice(slice_spr_bg, x, y, x + width, y + height, eng::kWhite, image_alpha);
  draw_9slice(slice_spr_line, x, y, x + width, y + height, slice_spr_line_color, image_alpha);
  // OnCreate makes the block display-only, so a tag shows once display_only has been cleared.
  if (!display_only && tag_spr >= 0) {
    world().graphics().DrawSprite(tag_spr, 0, x + 10, y + 6, 1, 1, 0, image_blend, image_alpha);
  }
  // Comes last so that it lies over the panel.
  DrawOwnSprite();
}

void Tip_200x48::OnCreate() {
  sprite_index = -1;
  oUI::OnCreate();
  ui_set_box(*this, 200, 48);
  slice_spr = ui_sprite("s_tip_bg");
  pointer_spr = ui_sprite("s_tip_pointer");
  anchor = 4;
  _color = eng::kBlack;
  _font_size = 0;
  ui_text_left(*this, 12);
  // 200 * 0.9 leaves 180 for a line.
  _text_width = width * 0.9;
  ui_relayout(*this);
}

void Tip_200x48::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  draw_9slice(slice_spr, x, y, x + width, y + height, image_blend, image_alpha);
  // Drawn after the bubble, so the pointer overlaps its lower edge.
  ui_draw_centred(*this, pointer_spr, 0, x + width / 2, y + height - 2);
  DrawOwnSprite();
}
