// Hammers: the players' pickup aimed at one target. Its touch is claimed like
// any pickup's; the collecting device queues the hit and tells the others,
// and every device drops its copy.
#pragma once

#include "core/helper_fn.h"
#include "objects/collector.h"
#include "objects/oObject.h"

class oHammer : public oObject, public Claimable {
  ENG_OBJECT(oHammer, oObject)
 public:
  void OnCreate() override;
  // A hammer neither expires nor leaves the field: it waits to be collected.
  void OnLateUpdate() override;

  void SetTargetId(double obj_id) { SetPatternConfig(CFG_TARGET_ID, obj_id); }
  double GetTargetId() const { return GetPatternConfig(CFG_TARGET_ID, KVL_NONE); }

  double destroy_timestamp = KVL_NONE;
  double vfx_anim_time_min = 300;
  double vfx_anim_time = 500;  // also the delay of the hit
};

// The themed hammers of the three bosses.
class oHammer_Kiss : public oHammer {
  ENG_OBJECT(oHammer_Kiss, oHammer)
 public:
  void OnCreate() override;
};
class oHammer_Icecream : public oHammer {
  ENG_OBJECT(oHammer_Icecream, oHammer)
 public:
  void OnCreate() override;
};
class oHammer_lollipop : public oHammer {
  ENG_OBJECT(oHammer_lollipop, oHammer)
 public:
  void OnCreate() override;
};

// The letter hammer of the wave after a beaten boss.
class oHammer_BossOutro : public oHammer {
  ENG_OBJECT(oHammer_BossOutro, oHammer)
 public:
  void OnCreate() override;
};
