/*
 * Sets up a text button with a pill background of its own: OnUserEvent paints the pill and then
 * the button's sprite, and a click opens the address read from the world's PrivacySettings at that
 * moment.
 */
#include "widgets/Btn_privacy.h"

#include <cmath>

#include "engine/platform.h"
#include "engine/world.h"
#include "ui/ui_element_fn.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(Btn_privacy);

void Btn_privacy::OnCreate() {
  sprite_index = -1;
  oUI::OnCreate();
  ui_set_box(*this, 192, 24);
  anchor = 7;
  slice_spr = ui_sprite("s_tag_pill");
  text_key = "pp_btn";
  _font_size = 0;
  ui_text_centred(*this);
  // Shown again, it fades in where it stands.
  inactive_offset_type = 0;
  time_delay = 0.3;
  ClickHandler = [](oUI& self) {
    eng::World& w = self.world();
    w.platform().OpenUrl(w.Get<PrivacySettings>().privacy_policy_url);
  };
  ui_relayout(*this);
}

void Btn_privacy::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  // The width is added to the floored left edge, so the pill keeps its width at fractional
  // positions.
  draw_3slice(slice_spr, std::floor(x), std::floor(y), std::floor(x) + width, image_blend,
              image_alpha);
  DrawOwnSprite();
}
