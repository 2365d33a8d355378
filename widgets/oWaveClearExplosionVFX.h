// Collect effect of the wave-clear item: an explosion where it was taken, two
// bursts of 20 particles, for one pass of its animation.
#pragma once

#include "core/helper_fn.h"
#include "engine/instance.h"
#include "widgets/animation_pass.h"

class oWaveClearExplosionVFX : public eng::Instance {
  ENG_OBJECT(oWaveClearExplosionVFX, eng::Instance)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;
  void OnDraw() override;
  void OnCleanUp() override;

  eng::InstanceId part_obj = eng::kNoInstance;
  AnimationPass _pass;
};
