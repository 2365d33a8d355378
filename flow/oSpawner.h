// Spawners: invisible emitters that put objects into the game on the shared
// game clock, following a timetable (an intro, waves of objects a fixed time
// apart, an outro). So far this holds what an enemy's action relies on: the
// owner, following the owner, the pause state, the timetable with its end,
// and telling the owner when the spawner goes. The emitting comes later.
#pragma once

#include <optional>

#include "core/helper_fn.h"
#include "engine/instance.h"

class oSpawner;

// What a spawner tells its owner (an enemy) when it goes.
class SpawnerOwner {
 public:
  virtual ~SpawnerOwner() = default;
  virtual void RemoveSpawner(oSpawner* spawner) = 0;
};

class oSpawner : public eng::Instance {
  ENG_OBJECT(oSpawner, eng::Instance)
 public:
  void OnCreate() override;
  void OnDestroy() override;

  // Time of the last spawn plus the outro; also stored in `end_timestamp`.
  double CalculateEndTime();

  double init_timestamp = 0;  // start of the timetable (game ms)
  double _intro_time = 1500;
  std::optional<double> _num_to_spawn = 48;
  double _num_per_wave = 1;
  double _obs_interval = 50;
  std::optional<double> _interval = 1500;
  double _outro_time = 100;
  std::optional<double> end_timestamp;
  // The owner enemy moves the spawner to itself whenever its body moves.
  bool snap_to_owner = true;
  eng::InstanceId _owner_id = KVL_NONE;
  // Copied from the owner's body when it registers the spawner.
  bool time_skipping = false;
  double time_skipped = 0;
  double time_skip_start = 0;
  double time_skip_end = 0;
};
