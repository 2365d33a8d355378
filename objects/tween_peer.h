// What a tween asks of the instances it drives and tells: timed objects and
// enemies implement it next to their Instance base.
#pragma once

namespace eng {
class Instance;
}
class oTween;

inline constexpr double TWEEN_ARG_NONE = 65535;

// Enemy looks: what a body's SetEnemyObjState takes and look tweens carry.
inline constexpr int ENEMY_STATE_NORMAL = 0;
inline constexpr int ENEMY_STATE_HIT = 1;
inline constexpr int ENEMY_STATE_ATTACK = 2;

class TweenPeer {
 public:
  virtual ~TweenPeer() = default;
  // Every active frame of a tween whose listener this is.
  virtual void OnTweenUpdated(oTween* tween, eng::Instance* target) {}
  // Once, when such a tween is destroyed.
  virtual void OnTweenEnded(oTween* tween) {}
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
