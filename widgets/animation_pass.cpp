/*
 * Advances an instance's frame index until it passes the last frame, then freezes it; Ended and
 * DrawnFrame read that index and the passed flag.
 */
#include "widgets/animation_pass.h"

#include <algorithm>

#include "engine/world.h"

namespace {
int Frames(const eng::Instance& inst) {
  return inst.world().graphics().SpriteFrames(inst.sprite_index);
}
}  // namespace

void AnimationPass::Advance(eng::Instance& inst) {
  const eng::SpriteDef* s = inst.world().graphics().sprite(inst.sprite_index);
  if (!s || passed) return;
  inst.image_index += eng::AnimationStep(*s, inst.image_speed, inst.world().game_speed());
  if (inst.image_index >= std::max(1, s->frames)) passed = true;
}

bool AnimationPass::Ended(const eng::Instance& inst, double before_end) const {
  return passed || inst.image_index > Frames(inst) - before_end;
}

// With 8 frames an index of 8.4 draws frame 7; a sprite without frames gives 0.
double AnimationPass::DrawnFrame(const eng::Instance& inst) const {
  return std::min(inst.image_index, std::max(0.0, Frames(inst) - 1.0));
}
