/*
 * Plays one pass of an explosion animation with a sound and a particle emitter, then destroys
 * itself. Creation keeps the emitter's id, and clean-up uses it to remove the emitter along with
 * the effect.
 */
#include "widgets/oWaveClearExplosionVFX.h"

#include "core/art_effects.h"
#include "core/audio_fn.h"
#include "engine/world.h"
#include "widgets/oPartEmitter.h"
#include "widgets/particles_fn.h"

ENG_REGISTER(oWaveClearExplosionVFX);

void oWaveClearExplosionVFX::OnCreate() {
  sprite_index = art::kWaveClearExplosion;
  image_index = 0;
  depth = -100;
  auto* e = world().Create<oPartEmitter>(x, y, depth);  // on its default system
  e->_pts = {PT_WAVE_CLEAR};
  e->frame_interval = 5;
  e->frame_max = 5;
  e->_part_total = 20;
  e->_pe_w = e->_pe_h = 60;
  part_obj = e->id();
  try_play_sfx(SFX_WAVE_CLEAR);
}

void oWaveClearExplosionVFX::OnEarlyUpdate() {
  // The end is tested before the pass advances, and the return keeps a destroyed effect from
  // advancing again.
  if (sprite_index >= 0 && _pass.Ended(*this, 1)) {
    world().Destroy(this);
    return;
  }
  _pass.Advance(*this);
}

void oWaveClearExplosionVFX::OnDraw() {
  world().graphics().DrawSprite(sprite_index, _pass.DrawnFrame(*this), x, y, image_xscale,
                                image_yscale, image_angle, image_blend, image_alpha);
}

void oWaveClearExplosionVFX::OnCleanUp() {
  world().Destroy(part_obj);
}
