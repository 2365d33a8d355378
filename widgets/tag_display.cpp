/*
 * Draws a label on a stretched pill whose width follows its text and whose colour follows its key
 * or level. A text refresh sets the colour, then the width and centring; the draw event paints the
 * pill, the icon over it and last the widget's own sprite.
 */
#include "widgets/tag_display.h"

#include <cmath>

#include "core/init.h"
#include "engine/world.h"
#include "ui/ui_element_fn.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(tag_display);

namespace {

constexpr eng::Color kYellow = eng::MakeColor(255, 221, 0);
constexpr eng::Color kBlue = eng::MakeColor(0, 187, 255);

}  // namespace

void tag_display::OnCreate() {
  if (sprite_index < 0) sprite_index = ui_sprite("s_tag_pill");
  oUI::OnCreate();
  // The pill leaves sprite_index after the base's creation, so it is drawn stretched and not a
  // second time as the widget's own sprite.
  slice_spr = sprite_index;
  sprite_index = -1;
  display_only = true;
  anchor = 4;
  _textbox_halign_center = _textbox_valign_center = true;
  _font_size = 0;
  _color = eng::kWhite;
  text_key = "repeat";
  ui_relayout(*this);
}

void tag_display::AfterRefreshText() {
  // Every key change refreshes the text, so the colour follows the key here
  // whichever set_text_key the caller reached.
  _bg_color = text_key && *text_key == "new" ? kYellow : kBlue;
  if (_text_w_curr_in_appsurface == _last_text_width) return;
  _last_text_width = _text_w_curr_in_appsurface;
  width = touch_area_w = _text_w_curr_in_appsurface + 30;
  ui_offset_x = -width / 2;
  ui_relayout(*this);
  // A text 90 wide gives a pill of 120. At display scale 2, with the text measuring 180, the
  // offset is (240 - 180) / 2 = 30.
  const double ds = ruq_globals().display_scale > 0 ? ruq_globals().display_scale : 1;
  _textbox_display_offset_x = (width * ds - _text_w_curr) / 2;
}

void tag_display::set_text_key(std::optional<std::string> key) {
  // Tested first, because the key is moved away on the next line.
  const bool is_new = key && *key == "new";
  oUI::set_text_key(std::move(key));
  _bg_color = is_new ? kYellow : kBlue;
}

void tag_display::set_lvl(int level) {
  // This colour lasts until the next text refresh, which sets it from the key again.
  _bg_color = level >= 3 ? kYellow : level == 2 ? eng::MakeColor(77, 173, 200) : kBlue;
}

void tag_display::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  draw_3slice(slice_spr, std::floor(x), y, x + width, _bg_color, image_alpha);
  ui_draw_centred(*this, icon_spr, 0, x + width / 2 + icon_spr_offset_x,
                  y + height / 2 + icon_spr_offset_y);
  DrawOwnSprite();
}
