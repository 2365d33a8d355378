// The six kinds of the normal waves: the small cloud, wind and fireball and
// their medium forms. Each is an enemy with health 1 whose kind fixes its
// body (look, eyes, burst colours), threat level, cover key and the bullet
// spawner its actions ask for. The fireball kinds wear a fireball body and
// shoot nothing.
#pragma once

#include <string_view>
#include <vector>

#include "hostiles/oWarnedCircle.h"
#include "objects/oEnemy.h"

// How a kind's base spawner shoots: one row of the members table.
struct BaseSpawnerMembers {
  double count, per_wave, interval, intro, outro;
  double speed;  // 0: the bullet's own
  double accel;  // along the shot's direction
  int color;     // colour pair `color` or `color` + 1, drawn at every spawn
  int sprite;    // bullet sprite (art number)
  double image_angle;
  bool mirrored;
  double alert_x, alert_y;
  // Offset of the shot from the spawner and its direction, by its index in
  // the wave.
  void (*shot)(int idx, double& dx, double& dy, double& dir);
};

// What the six kinds share; no object type of its own, so each kind stays a
// direct child of oEnemy.
class RegularEnemy : public oEnemy {
 public:
  // The kind's bullet spawner from game time t, not yet owned; none for a
  // kind without shots.
  oSpawner* CreateBaseSpawner(double t) override;

 protected:
  // The own sprite, threat level, cover key, the body's eyes and bursts, and
  // the body's sprite setting.
  void SetUpKind(std::string_view sprite, double threat, int cover, EyeOffsets eyes,
                 std::vector<int> bursts);
  // Replaces the default body with a fireball body ringed by `rings` rings.
  void WearFireBallBody(double warn, int rings, double od, double dist, double speed,
                        int ball_sprite);
  // The base spawner emitting `bullet`; none for a kind without members.
  oSpawner* MakeBaseSpawner(double t, const eng::TypeInfo& bullet);
  virtual const BaseSpawnerMembers* Members() const { return nullptr; }
};

class oCloud_s : public RegularEnemy {
  ENG_OBJECT(oCloud_s, RegularEnemy)
 public:
  void OnCreate() override;

  // Given by the cloud boss's "cloud_s3": how far above its place its
  // warning line starts.
  double _y_offset = 0;

 protected:
  const BaseSpawnerMembers* Members() const override;
};

class oCloud_m : public RegularEnemy {
  ENG_OBJECT(oCloud_m, RegularEnemy)
 public:
  void OnCreate() override;
  // "test" gives the test spawner; every other type the base one.
  oSpawner* CreateSpawner(double t, std::string_view type = {}) override;
  // The base spawner emitting oRect3.
  oSpawner* CreateTestSpawner(double t);

 protected:
  const BaseSpawnerMembers* Members() const override;
};

class oWind_s : public RegularEnemy {
  ENG_OBJECT(oWind_s, RegularEnemy)
 public:
  void OnCreate() override;
  // Gusts for the patterns the wind boss gives: three, 300 ms apart, thrown
  // along the spawner's fixed angle from 25 px left of the wind.
  oSpawner* CreateBossSpawner(double t);

 protected:
  const BaseSpawnerMembers* Members() const override;
};

class oWind_m : public RegularEnemy {
  ENG_OBJECT(oWind_m, RegularEnemy)
 public:
  void OnCreate() override;

 protected:
  const BaseSpawnerMembers* Members() const override;
};

class oFireBall_s : public RegularEnemy {
  ENG_OBJECT(oFireBall_s, RegularEnemy)
 public:
  void OnCreate() override;
};

class oFireBall_m : public RegularEnemy {
  ENG_OBJECT(oFireBall_m, RegularEnemy)
 public:
  void OnCreate() override;
};
