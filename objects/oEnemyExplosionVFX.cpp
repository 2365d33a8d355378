/*
 * Runs the base emitter's creation first, so the burst's own values stand, then plays its sound.
 */
#include "objects/oEnemyExplosionVFX.h"

#include "core/audio_fn.h"

ENG_REGISTER(oEnemyExplosionVFX);

void oEnemyExplosionVFX::OnCreate() {
  oPartEmitter::OnCreate();
  _pts = {PT_BURST_LIME};
  frame_interval = 5;
  frame_max = 5;
  _part_total = 20;
  _pe_w = 60;
  _pe_h = 60;
  try_play_sfx(SFX_EXPLOSION);
}
