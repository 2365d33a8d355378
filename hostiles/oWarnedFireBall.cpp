#include "hostiles/oWarnedFireBall.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/art.h"
#include "core/twerp.h"
#include "engine/world.h"
#include "net/knet_codecs.h"
#include "net/oknet_game.h"
#include "objects/oEnemy.h"
#include "objects/oMovePatterns.h"
#include "objects/oTween.h"

ENG_REGISTER(oWarnedFireBall);
ENG_REGISTER(oWarnedFireBall_Boss);

void WarnedFireBallBody::OnCreate() {
  oWarnedCircle::OnCreate();
  vfx_pts = std::vector<int>{PT_BURST_PINK, PT_BURST_GREY, PT_BURST_LIGHT_PINK};
  followers.emplace();
  ball_sprite_index = art::kFireball;
  _action_tweens.emplace();
}

void WarnedFireBallBody::OnDestroy() {
  // Destroying a tween calls back into the tween list: walk copies.
  if (followers) {
    const std::vector<eng::InstanceId> balls = *followers;
    for (eng::InstanceId ball : balls) world().Destroy(ball);
  }
  if (_action_tweens) {
    const std::vector<RingTween> tweens = *_action_tweens;
    for (const RingTween& t : tweens) world().Destroy(t.tween);
  }
  followers.reset();
  _action_tweens.reset();
  oWarnedCircle::OnDestroy();
}

void WarnedFireBallBody::CreateFireball(double a, int k, double g, double t, bool clockwise) {
  if (!followers || !_action_tweens) return;
  eng::World& w = world();
  auto* ball = w.Create<oObstacle>(x, y, depth + 1);
  ball->sprite_index = ball_sprite_index;
  ball->SetPatternConfig(CFG_COLOR, k % 2 == 0 ? 9 : 8);
  followers->push_back(ball->id());
  if (CopiesClock()) CopyTimeState(this, ball);
  // The ring's own time, not that of the frame that made it.
  ball->SetInitTimestamp(t);

  const double r = ball_od + g * k;
  const double rad = a * std::numbers::pi / 180.0;
  // From where the body stood at the ring's time, which the frame that makes
  // the ring may have passed.
  double fx = x, fy = y;
  for (const oEnemy* e : w.All<oEnemy>()) {
    if (e->Body() != this) continue;
    if (const auto at = e->PlaceAt(t)) fx = (*at)[0], fy = (*at)[1];
    break;
  }
  auto* spread = w.Create<oTween>(fx, fy, depth);
  spread->InitPattern(&oMoveToTarget::StaticType());
  spread->init_timestamp = t;
  spread->BatchSetPatternConfigs({CFG_LIFETIME, 500, CFG_FROM_X, to_unsigned_x(fx), CFG_FROM_Y,
                                  to_unsigned_y(fy), CFG_TO_X, to_unsigned_x(fx + r * std::cos(rad)),
                                  CFG_TO_Y, to_unsigned_y(fy - r * std::sin(rad)), CFG_MOVE_TIME,
                                  500, CFG_MOVE_EASE, EASE_OUT_CIRC});
  spread->_tween_target = ball->id();
  spread->_tween_listener = id();
  _action_tweens->push_back({spread->id(), 0, k});

  auto* orbit = w.Create<oTween>(x, y, depth);
  orbit->InitPattern(&oMoveAround::StaticType());
  orbit->init_timestamp = t + 500;
  orbit->BatchSetPatternConfigs({CFG_LIFETIME, CFG_FOREVER, CFG_ORBIT_SPEED, ball_orbit_a_speed,
                                 CFG_RADIUS, r, CFG_ANGLE_FROM, a, CFG_CENTER_X, to_unsigned_x(x),
                                 CFG_CENTER_Y, to_unsigned_y(y), CFG_CLOCKWISE,
                                 clockwise ? 1.0 : 0.0});
  orbit->_tween_target = ball->id();
  orbit->_tween_listener = id();
  _action_tweens->push_back({orbit->id(), 1, k});
}

void WarnedFireBallBody::SpawnFollowers(std::optional<double> start) {
  if (!followers) return;
  const double t = start ? *start : knet_game_time(0);
  // Counts fireballs made, not rings: a later call adds nothing once the list
  // holds follower_count of them.
  for (int i = static_cast<int>(followers->size()); i < follower_count; ++i) {
    CreateFireball(0, i, ball_dist, t, true);
    CreateFireball(180, i, ball_dist, t, true);
  }
}

void WarnedFireBallBody::OnUpdate() {
  oWarnedCircle::OnUpdate();
  if (_destroyed || !_action_tweens) return;
  // An orbit's first frame would otherwise turn about where the body stood
  // when the ring was made, and every later one about where it stood a frame
  // before, whichever those frames were on this device.
  std::vector<eng::InstanceId> orbits;
  for (const RingTween& t : *_action_tweens) {
    if (t.state == 1) orbits.push_back(t.tween);
  }
  for (eng::InstanceId id : orbits) {
    auto* tween = world().Find<oTween>(id);
    if (!tween || tween->_destroyed || tween->GetCurrTimestamp() < tween->init_timestamp) continue;
    tween->SetPatternConfig(CFG_CENTER_X, to_unsigned_x(x));
    tween->SetPatternConfig(CFG_CENTER_Y, to_unsigned_y(y));
    world().RunAs(tween, [&] { tween->OnEarlyUpdate(); });
    if (_destroyed || !_action_tweens) return;
  }
}

void WarnedFireBallBody::OnTweenUpdated(const TweenUpdate& update) {
  if (!_action_tweens) return;
  // Orbits turn about the body wherever it moves.
  for (const RingTween& t : *_action_tweens) {
    if (t.tween != update.tween || t.state != 1) continue;
    if (auto* tween = world().Find<oTween>(update.tween)) {
      tween->SetPatternConfig(CFG_CENTER_X, to_unsigned_x(x));
      tween->SetPatternConfig(CFG_CENTER_Y, to_unsigned_y(y));
    }
    return;
  }
}

void WarnedFireBallBody::OnTweenEnded(eng::InstanceId tween) {
  if (!_action_tweens) return;
  std::erase_if(*_action_tweens, [&](const RingTween& t) { return t.tween == tween; });
}

void oWarnedFireBall::OnLateUpdate() {
  oWarnedCircle::OnLateUpdate();
  if (_destroyed || !_active || _is_created_fire_ball) return;
  const double due = init_timestamp + GetPatternConfig(CFG_WARN_TIME, 1000) + 1000;
  if (GetCurrTimestamp() >= due) {
    // From the moment they were due, in game time, not from this frame's:
    // so every device, at any frame rate, turns them alike.
    SpawnFollowers(due + time_skipped);
    _is_created_fire_ball = true;
  }
}

void oWarnedFireBall_Boss::OnCreate() {
  WarnedFireBallBody::OnCreate();
  ball_sprite_index = art::kFireMinion;
}

void oWarnedFireBall_Boss::DoMainObjFn(const eng::Value& v) {
  if (v.IsArray() && v.Size() > 0 && v.At(0).IsNumeric() && v.At(0).AsNumber() == 0) {
    SpawnFollowers();
  }
}
