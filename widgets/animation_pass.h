// One pass of an effect's sprite animation at the sprite's own speed. The end
// tests of the collect effects count the frame index; an index that moves past
// the last frame in one step (a fast sprite) also counts as the end, so no
// speed lets an effect wrap round and live on.
#pragma once

#include "engine/instance.h"

struct AnimationPass {
  bool passed = false;  // the index has moved past the last frame

  // One game frame of the instance's animation; past the end the index stays
  // there instead of wrapping.
  void Advance(eng::Instance& inst);
  // The index lies beyond (frame count - before_end), or the pass is over.
  bool Ended(const eng::Instance& inst, double before_end) const;
  // The frame to draw: the index, held on the last frame once passed.
  double DrawnFrame(const eng::Instance& inst) const;
};
