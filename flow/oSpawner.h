// Spawners: invisible emitters that put objects into the game on the shared
// game clock, following a timetable (an intro, waves of objects a fixed time
// apart, an outro). Each object gets the start point, heading and start time
// it would have had on time, so an overdue wave lands where it should. A
// creator configures the fields below right after creation and may replace
// any of the five hooks.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/helper_fn.h"
#include "engine/instance.h"
#include "engine/random.h"

class oObject;
class oSpawner;

// What a spawner asks of an enemy: of its owner, and of an enemy it emits.
class SpawnerOwner {
 public:
  virtual ~SpawnerOwner() = default;
  // The owner is told when one of its spawners goes.
  virtual void RemoveSpawner(oSpawner* spawner) = 0;
  // The collision body, null when there is none.
  virtual oObject* Body() const = 0;
  virtual void SetInitTimestamp(double t) = 0;
  // True when the hammers aimed at it differ from its health (worth a log line).
  virtual bool BoundHammersDifferFromHealth() const = 0;
  // Where the body stood at `t` on the owner's clock, from its latest moves;
  // none when it has not moved yet.
  virtual std::optional<std::array<double, 2>> PlaceAt(double) const { return std::nullopt; }
};

class oSpawner : public eng::Instance {
  ENG_OBJECT(oSpawner, eng::Instance)
 public:
  void OnCreate() override;
  void OnDestroy() override;
  void OnEarlyUpdate() override;
  void OnDraw() override;

  // --- Setters.
  void SetSpawnObject(const eng::TypeInfo* object) { _object_index = object; }
  void SetRangeX(double lo, double hi);
  void SetFixedX(double x) { SetRangeX(x, x); }
  void SetRangeY(double lo, double hi);
  void SetFixedY(double y) { SetRangeY(y, y); }
  void SetRangeAngle(double lo, double hi);
  void SetFixedAngle(double a) { SetRangeAngle(a, a); }
  void SetRangeDistance(double lo, double hi);
  void SetFixedDistance(double d) { SetRangeDistance(d, d); }
  // Appends it unless already listed.
  void AddObjectPattern(const eng::TypeInfo* pattern);
  // Stores it, replacing an earlier value of the key; keys outside 0..60 are ignored.
  void AddObjectPatternConfig(int key, double value);

  // --- Getters: each call draws anew.
  double GetX();
  double GetY();
  // In 256ths of a turn, given back in whole degrees.
  double GetAngle();
  double GetDistance();

  // The heading, then the listed patterns in order, then the stored
  // configuration by ascending key, for a timed object; the init time for any.
  void InitWithPatternsAndTimestamp(eng::Instance* object, double time);
  // Time of the last spawn plus the outro; also stored in `end_timestamp`.
  double CalculateEndTime();

  // The stream the draws take: a spawner that every device runs draws
  // per device; one that makes networked objects runs on the host alone
  // and takes the game's stream.
  virtual eng::Random& Rng();

  // --- Hooks: replaced by creators; each is called with the spawner.
  std::function<void(oSpawner&, double t)> RandomizeOrigin;
  std::function<void(oSpawner&, double t)> ApplyOffsets;
  std::function<eng::Instance*(oSpawner&, double t)> SpawnObstacle;
  std::function<void(oSpawner&, eng::Instance* object, double t)> BeforePatternInit;
  std::function<void(oSpawner&, eng::Instance* object, double t)> OnObstacleSpawned;
  // The defaults, for replacements that build on them.
  static void DefaultRandomizeOrigin(oSpawner& s, double t);
  static void DefaultApplyOffsets(oSpawner& s, double t);
  static eng::Instance* DefaultSpawnObstacle(oSpawner& s, double t);

  // --- Timetable (game ms).
  double init_timestamp = 0;
  double _intro_time = 1500;
  std::optional<double> _num_to_spawn = 48;
  double _num_per_wave = 1;
  double _obs_interval = 50;
  std::optional<double> _interval = 1500;
  double _outro_time = 100;
  std::optional<double> end_timestamp;

  // --- What and where.
  const eng::TypeInfo* _object_index = nullptr;  // oObstacle unless set
  bool spawn_networked_obs = false;
  // The owner enemy moves the spawner to itself whenever its body moves.
  bool snap_to_owner = true;
  std::optional<double> _x_min, _x_max;  // none: the start point's x
  std::optional<double> _y_min, _y_max;
  std::optional<double> _a_min = 0, _a_max = 360;  // none: init_a
  double init_a = 0;
  std::optional<double> _d_min = 50, _d_max = 200;  // none: 0
  double ox = 0, oy = 0, oa = 0, od = 0;            // this spawn's origin, heading, distance
  std::vector<const eng::TypeInfo*> _obj_patterns;
  std::map<int, double> _obj_pattern_configs;
  // A formation handed to every gust emitted (the small wind's boss spawner):
  // changing these on the spawner changes each later gust.
  int follower_count = 0;
  std::vector<double> follower_pos;
  std::vector<double> follower_xscale;

  // --- Owner and clock.
  eng::InstanceId _owner_id = KVL_NONE;
  // Copied from the owner's body when it registers the spawner.
  bool time_skipping = false;
  double time_skipped = 0;
  double time_skip_start = 0;
  double time_skip_end = 0;

  // --- Progress.
  std::optional<double> spawn_timestamp;
  double spawned_number = 0;
  double spawned_waves = 0;  // 1 during the first wave
  double spawned_index_in_wave = 0;
  int spawn_stage = -1;  // -1 before the start, 0 early in the intro, 1 emitting, 2 outro

  // --- Alert icons (sprite numbers, KVL_NONE for none) and their offset.
  int _spawned_icon_1 = 173;
  int _spawned_icon_2 = 69;
  double alert_x_offset = 0, alert_y_offset = 0;
  int _obj_spawned_sfx = KVL_NONE;  // SFX_* played at each spawn

 protected:
  // One wave of objects at the scheduled times; false when the spawner went.
  bool EmitWave();
  // The owner while it exists (null for none or gone).
  SpawnerOwner* Owner() const;
};
