// Tweens: timed objects that drive a target. From its start time on, a tween
// computes its own position, scales and angle with its patterns every early
// update, applies them to its target and tells its listener; every value comes
// from the game clock and the configuration, so every device runs the same
// course. The children apply one value instead: an enemy look, one call on an
// enemy's body, or an image frame.
#pragma once

#include <string>

#include "objects/oObject.h"

class oTween : public oObject {
  ENG_OBJECT(oTween, oObject)
 public:
  void OnCreate() override;
  void OnDestroy() override;
  void OnEarlyUpdate() override;
  void OnDraw() override;

  // "oTween#" + debug_name + "(" + instance number.
  std::string GetDebugName() const override;
  // Takes the target's position (also as start point), angle and scales.
  void SnapToTarget();
  // Applies the tween to the target; nothing when it is none or gone.
  virtual void DoTweenUpdate(eng::Instance* target);

  void EntityInit(EntityState& st) override;
  void EntitySnapshot(EntityState& st) override;
  void EntityApply(const EntityState& st, double timestamp) override;

  eng::InstanceId _tween_target = KVL_NONE;
  eng::InstanceId _tween_listener = KVL_NONE;
  bool _start_snap = false;
  bool _start_snap_done = false;
  std::string debug_name;
};

// The look of an enemy (ENEMY_STATE_*) for 100 ms.
class oTween_State : public oTween {
  ENG_OBJECT(oTween_State, oTween)
 public:
  void OnCreate() override;
  void DoTweenUpdate(eng::Instance* target) override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;
  void SetNextState(double start, int state);
};

// One call on an enemy's body, made once.
class oTween_MainObjFn : public oTween {
  ENG_OBJECT(oTween_MainObjFn, oTween)
 public:
  void OnCreate() override;
  void DoTweenUpdate(eng::Instance* target) override;
  bool _is_call = false;
};

// An image frame handed to the target (the frame tween).
class oTween_Img_Idx : public oTween {
  ENG_OBJECT(oTween_Img_Idx, oTween)
 public:
  void DoTweenUpdate(eng::Instance* target) override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;
};

// A tween that moves its target from (x0, y0) to (x1, y1) from `start` (game
// ms) in 800 + 500 ms per whole 30 px; null when the points are under 2 px apart.
oTween* get_tween_goto(double x0, double y0, double x1, double y1, double start);
