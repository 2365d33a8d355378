// Fireball bodies: warned bodies ringed by fireballs. Each ring holds two
// fireballs that spread from the body's centre in 500 ms and then circle it
// for as long as it lives. The regular body makes its rings 1000 ms after it
// activates; the boss variant when a boss script calls for them.
#pragma once

#include <optional>
#include <vector>

#include "hostiles/oWarnedCircle.h"

// What both fireball bodies share; no object type of its own, so both stay
// direct children of oWarnedCircle.
class WarnedFireBallBody : public oWarnedCircle {
 public:
  void OnCreate() override;
  void OnDestroy() override;
  // Once every early update has run, the orbits turn about where the body is
  // in this frame, and place their fireballs again from there.
  void OnUpdate() override;

  // One fireball at angle `a` (degrees) on ring `k` of step `g` px, from game
  // time `t`, and its spread and orbit tweens.
  void CreateFireball(double a, int k, double g, double t, bool clockwise);
  // The missing rings, as two fireballs at 0 and 180 degrees each, spreading
  // from game time `start` (the current one when none is given).
  void SpawnFollowers(std::optional<double> start = std::nullopt);
  void OnTweenUpdated(const TweenUpdate& update) override;
  void OnTweenEnded(eng::InstanceId tween) override;

  int follower_count = 1;  // rings
  std::optional<std::vector<eng::InstanceId>> followers;
  int ball_sprite_index = 29;
  double ball_orbit_a_speed = 30;  // degrees per second
  double ball_od = 35;             // radius of ring 0
  double ball_dist = 35;           // from one ring to the next
  // The fireballs' running tweens: tag 0 spreads, tag 1 orbits.
  struct RingTween {
    eng::InstanceId tween;
    int state;
    int ring;
  };
  std::optional<std::vector<RingTween>> _action_tweens;

 protected:
  // The boss variant gives each fireball the body's clock.
  virtual bool CopiesClock() const { return false; }
};

class oWarnedFireBall : public WarnedFireBallBody {
  ENG_OBJECT(oWarnedFireBall, WarnedFireBallBody)
 public:
  void OnLateUpdate() override;

  bool _is_created_fire_ball = false;
};

class oWarnedFireBall_Boss : public WarnedFireBallBody {
  ENG_OBJECT(oWarnedFireBall_Boss, WarnedFireBallBody)
 public:
  void OnCreate() override;
  // [0] makes the rings; anything else does nothing.
  void DoMainObjFn(const eng::Value& v) override;

 protected:
  bool CopiesClock() const override { return true; }
};
