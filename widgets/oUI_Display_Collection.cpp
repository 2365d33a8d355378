/*
 * Shows five letters from saved flags and lights one at a time through a timed effect.
 * SetColletionEnabled starts the effect and its sparkle; the draw event measures its progress,
 * sets the flag at the end and picks the sprites. _effect_timestamp doubles as the running mark,
 * KVL_NONE meaning idle.
 */
#include "widgets/oUI_Display_Collection.h"

#include <algorithm>
#include <string>

#include "engine/world.h"
#include "services/cover_fn.h"
#include "widgets/oPartEmitter.h"
#include "widgets/particles_fn.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(oUI_Display_Collection);

namespace {

constexpr char kWord[5] = {'R', 'U', 'Q', '4', '2'};

}  // namespace

void oUI_Display_Collection::OnCreate() {
  oUI::OnCreate();
  display_only = true;
  anchor = 1;
  inactive_offset_type = 1;
  is_activate_independent = true;
  for (int i = 0; i < 5; ++i) {
    const std::string on = std::string("s_letter_") + kWord[i];
    // Index 0 is the grey letter and 1 the lit one, matching the values of _collect_data.
    _list_img_idx[i] = {ui_sprite((on + "_off").c_str()), ui_sprite(on.c_str())};
    _collect_data[i] = GetCoverData(9 + i) != 0 ? 1 : 0;
  }
  _effect_spr = ui_sprite("s_letter_collect");
  _effect_image_number = std::max(1, world().graphics().SpriteFrames(_effect_spr));
  ui_relayout(*this);
}

void oUI_Display_Collection::SetColletionEnabled(int i) {
  if (effect_running() || i < 0 || i > 4) return;
  _effect_timestamp = world().clock().LocalMs();
  _effect_idx = i;
  auto* e = static_cast<oPartEmitter*>(
      world().Create(oPartEmitter::StaticType(), x + _list_offsets[i], y, depth));
  e->_part_sys = particles_fn().ui_ps;
  e->_pts = {PT_SPARKLE};
  e->_part_total = 1;
  e->frame_interval = 5;
  e->frame_max = 40;
  e->_pe_w = e->_pe_h = 80;
}

void oUI_Display_Collection::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  eng::Graphics& g = world().graphics();
  double t = 0;
  if (effect_running()) {
    // The effect moves on only while the row is drawn.
    t = std::clamp((world().clock().LocalMs() - _effect_timestamp) / _effect_time, 0.0, 1.0);
    if (t >= 1) {
      // The letter stays grey under the effect and turns lit in the very draw that ends it.
      _collect_data[_effect_idx] = 1;
      _effect_timestamp = KVL_NONE;
    }
  }
  for (int i = 0; i < 5; ++i) {
    g.DrawSprite(_list_img_idx[i][_collect_data[i] ? 1 : 0], 0, x + _list_offsets[i], y, 1, 1, 0,
                 image_blend, image_alpha);
  }
  // Asked again because the effect may have ended above. With 10 frames, t 0.55 gives 5.5, and t
  // 0.95 is held at 9, the last frame.
  if (effect_running()) {
    g.DrawSprite(_effect_spr, std::min(t * _effect_image_number, _effect_image_number - 1.0),
                 x + _list_offsets[_effect_idx], y, 1, 1, 0, image_blend, image_alpha);
  }
}
