// The heart boss and its minions. The boss's spawners put minions out at its
// centre; each takes a slot around the boss, orbits it in scripted legs and
// flies away when released. Minions are never networked: every device makes
// its own from the boss's spawners at the same game times.
#pragma once

#include <optional>
#include <string_view>

#include "hostiles/oBoss.h"

class oTween;

class oFireBall_XL : public BossEnemy {
  ENG_OBJECT(oFireBall_XL, BossEnemy)
 public:
  void OnCreate() override;
  // Every minion on the device goes first, without effect.
  void OnDestroy() override;

  // "f01" ... "f09" by exact text; anything else "base".
  oSpawner_Boss* CreateSpawner(double t, std::string_view type = {}) override;
  oSpawner_Boss* CreateBaseSpawner(double t) override;
  oSpawner_Boss* CreateFireBall01Spawner(double t);
  oSpawner_Boss* CreateFireBall02Spawner(double t);
  oSpawner_Boss* CreateFireBall03Spawner(double t);
  oSpawner_Boss* CreateFireBall04Spawner(double t);
  oSpawner_Boss* CreateFireBall05Spawner(double t);
  oSpawner_Boss* CreateFireBall06Spawner(double t);
  oSpawner_Boss* CreateFireBall07Spawner(double t);
  oSpawner_Boss* CreateFireBall08Spawner(double t);
  oSpawner_Boss* CreateFireBall09Spawner(double t);
  // Forwarded to the body (a plain warned body does nothing with it).
  void DoMainObjFn(const eng::Value& args);
};

class oFireBall_XL_Follows : public oEnemy {
  ENG_OBJECT(oFireBall_XL_Follows, oEnemy)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;
  void OnUpdate() override;
  // The body takes position and both scales; then the calling tween is
  // re-aimed at the boss's current position and the minion's slot.
  void OnTweenUpdated(const TweenUpdate& update) override;
  // A follow tween that ends takes its last step about where the boss
  // stands at the tween's end, not where the boss stood a frame before.
  void BeforeTweenFinishes(oTween& tween, double end) override;

  // "base" only: two shots thrown straight away from the boss.
  oSpawner_Boss* CreateSpawner(double t, std::string_view type = {}) override;
  oSpawner_Boss* CreateBaseSpawner(double t) override;

  // Ends the running entry and starts its fly-out, from the game time given
  // (the boss's hand-over) or else the minion's current time; a minion
  // already flying out is left alone.
  void Release(std::optional<double> at = std::nullopt);
  // The same from the game time given, in this frame's update: once the boss
  // and this minion stand where the frame's time puts them.
  void ReleaseInUpdate(double at);
  bool IsDeparting() const;
  // The boss while it exists, else null.
  oEnemy* Boss() const;
  // The slot: `_od` + `_dist` x `_idx` from the boss along `_dir`.
  double SlotRadius() const { return _od + _dist * _idx; }
  // The tween's circle centred on the boss at (bx, by), its move from there
  // to the slot.
  void AimAtBoss(oTween& tween, double bx, double by) const;

  eng::InstanceId _follow_id = KVL_NONE;
  double _od = 100;
  double _dist = 80;
  double _idx = 0;
  double _dir = 0;
  double _dir2 = 0;
  double _orbit_time = 1000;
  bool _clockwise = true;
  double _orbit_a_speed = 30;
  std::optional<bool> _do_scale;
  ColorTriple b_color{};

 private:
  // Aims the begun tweens at where the boss stands now and places the minion again.
  void FollowBoss();
  bool release_pending_ = false;
  std::optional<double> release_at_;
};

// Releases every minion on the device (the fire phases' end hooks): at once,
// or from the boss's hand-over time in this frame's update.
void release_all_minions(eng::World& world, std::optional<double> at = std::nullopt);
// Every minion on the device gets act margins of mx x my.
void set_minion_margins(eng::World& world, double mx, double my);

// The fly-out's type name.
inline constexpr std::string_view kMinionFlyOut = "oBossMove_F_Follow_Tween_out";
