// What a tween asks of the instances it drives and tells: timed objects and
// enemies implement it next to their Instance base. A peer is handed the
// tween's values, never the tween, so it needs nothing of the tween types.
#pragma once

#include "core/helper_fn.h"

inline constexpr double TWEEN_ARG_NONE = 65535;

// Enemy looks: what a body's SetEnemyObjState takes and look tweens carry.
inline constexpr int ENEMY_STATE_NORMAL = 0;
inline constexpr int ENEMY_STATE_HIT = 1;
inline constexpr int ENEMY_STATE_ATTACK = 2;

// What a running tween tells its listener on each of its active frames, after
// it has applied itself to its target.
struct TweenUpdate {
  eng::InstanceId tween = KVL_NONE;
  // None when the target is gone.
  eng::InstanceId target = KVL_NONE;
  // The tween's position, where a plain tween has just put the target.
  double x = 0, y = 0;
  double tween_arg = TWEEN_ARG_NONE;
};

class TweenPeer {
 public:
  virtual ~TweenPeer() = default;
  // Every active frame of a tween whose listener this is.
  virtual void OnTweenUpdated(const TweenUpdate& update) {}
  // Once, when such a tween is destroyed.
  virtual void OnTweenEnded(eng::InstanceId tween) {}
  // The look tween's value (enemies).
  virtual void SetEnemyObjState(int state) {}
  // The call tween's value, made by the target's body (enemies).
  virtual void CallMainObjFn(double arg) {}
  // The frame tween's value for a listener that is no timed object (enemies
  // set it on themselves and their body).
  virtual void TakeTweenImgIdx(double img_idx) {}

  // A 16-bit value a tween hands to its target; 65535 means none.
  double _tween_arg = TWEEN_ARG_NONE;
};

// The tween's callback for the listener's type: the tween's handler for
// namespace `ns` runs with `sender` (the listener) as its sender. Nothing when
// the tween is gone.
void tween_run_callback(const TweenUpdate& update, const eng::TypeInfo& ns, eng::Instance& sender);
