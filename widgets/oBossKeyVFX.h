// Collect effects of the boss key: the box opens where the key was taken, with
// sparks rising out of it, for one pass of the box-opening animation. The large
// version plays in the interface (nothing in the game makes it).
#pragma once

#include "core/helper_fn.h"
#include "engine/instance.h"
#include "widgets/animation_pass.h"

class oBossKeyVFX : public eng::Instance {
  ENG_OBJECT(oBossKeyVFX, eng::Instance)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;
  void OnDraw() override;
  void OnCleanUp() override;

  int spr_idx_item = -1;
  int spr_idx_box = -1;
  eng::InstanceId part_obj = eng::kNoInstance;
  AnimationPass _pass;
};

class oBossKeyVFX_L : public eng::Instance {
  ENG_OBJECT(oBossKeyVFX_L, eng::Instance)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;
  void OnDraw() override;

  AnimationPass _pass;
};
