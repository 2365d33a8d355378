/*
 * Draws a centred row of dots and moves a lit group of up to three along it; the update advances
 * the step and the draw event asks dot_lit about each dot.
 */
#include "widgets/oLoading_display.h"

#include <algorithm>

#include "engine/world.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(oLoading_display);

void oLoading_display::OnCreate() {
  if (sprite_index < 0) sprite_index = ui_sprite("s_loading_dot");
  oUI::OnCreate();
  anchor = 4;
  display_only = true;
  inactive_offset_type = 0;
  ui_relayout(*this);
}

void oLoading_display::OnUpdate() {
  oUI::OnUpdate();
  _timer += world().delta_time_us() / 1e6;
  if (_timer > load_ani_time) {
    loading_idx = loading_idx >= 7 ? 0 : loading_idx + 1;
    _timer = 0;
  }
}

bool oLoading_display::dot_lit(int k) const {
  // Step 4 lights dots 2 to 4, while step 7 covers 5 to 7, so five dots are all dark before the
  // wave restarts.
  return k >= std::max(loading_idx - 2, 0) && k <= loading_idx;
}

void oLoading_display::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  eng::Graphics& g = world().graphics();
  const double w = g.SpriteWidth(sprite_index);
  // Half the row's width to the left: five dots 10 wide with gaps of 6 take 74, so the row starts
  // at x - 37.
  double dx = x - (dot_num * w + (dot_num - 1) * dot_sep) / 2;
  for (int k = 0; k < dot_num; ++k) {
    g.DrawSprite(sprite_index, dot_lit(k) ? 0 : 1, dx, y, 1, 1, 0, image_blend, image_alpha);
    dx += w + dot_sep;
  }
}
