/*
 * Stickers load their collected flag by ref at room start, and the sprite draw event picks the
 * look from it. The word stickers also use the flag to gate a timer that spawns short-lived
 * sparkle emitters at random intervals.
 */
#include "widgets/oCoverSticker.h"

#include <cmath>

#include "engine/world.h"
#include "services/cover_fn.h"
#include "widgets/oPartEmitter.h"
#include "widgets/particles_fn.h"

ENG_REGISTER(oCoverSticker);
ENG_REGISTER(oCoverSticker2);
ENG_REGISTER(oCoverStickWord);

void oCoverSticker::OnRoomStart() {
  oUI::OnRoomStart();
  is_collected = GetCoverData(ref);
}

void oCoverSticker::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) {
    oUI::OnUserEvent(number);
    return;
  }
  if (sprite_index < 0) return;
  eng::Graphics& g = world().graphics();
  const double px = std::round(x + spr_offset_x), py = std::round(y + spr_offset_y);
  // A separate uncollected image replaces the sprite and its veil altogether.
  if (!is_collected && uncollected_sprite_index >= 0) {
    g.DrawSprite(uncollected_sprite_index, image_index, px, py, image_xscale, image_yscale, 0,
                 image_blend, image_alpha);
    return;
  }
  g.DrawSprite(sprite_index, image_index, px, py, image_xscale, image_yscale, 0, image_blend,
               image_alpha);
  // At the default strength of 0.7, a sticker at alpha 0.5 gets a veil of 0.35.
  if (!is_collected) {
    // The veil fades in and out with the sticker.
    g.DrawSpriteFlat(sprite_index, image_index, px, py, image_xscale, image_yscale, 0, eng::kWhite,
                     uncollected_white_alpha * image_alpha);
  }
}

// Changes the key and picture only; is_collected follows at the next OnRoomStart.
void oCoverSticker2::SetCharRef(int key) {
  ref = key;
  sprite_index = CoverDataToCharSprite(key);
}

void oCoverStickWord::OnCreate() {
  oCoverSticker::OnCreate();
  // The first wait is 0 to 2 seconds and later ones 1 to 5, so the letters do not sparkle in step.
  anim_time = world().cosmetic_random().Range(0, 2);
}

void oCoverStickWord::OnEarlyUpdate() {
  if (!is_collected) return;
  anim_ts += world().delta_time_us() / 1e6;
  if (anim_ts <= anim_time) return;
  eng::Random& rng = world().cosmetic_random();
  anim_ts = 0;
  anim_time = rng.Range(1, 5);
  // Not tied to the sticker: each ends by itself.
  auto* e = world().Create<oPartEmitter>(x, y, depth);
  e->_part_sys = particles_fn().ui_ps;
  e->_pts = {PT_SPARKLE};
  e->_part_total = 1;
  e->_pe_w = e->_pe_h = 80;
  e->frame_interval = static_cast<int>(rng.IntRange(10, 80));
  e->frame_max = static_cast<int>(rng.IntRange(60, 100));
}
