// The wave's hammer emitter (the host's scoreboard keeps one per wave): a
// spawner that places its hammers away from every character, and that can
// stand on demand, emitting one hammer at a time when asked.
#pragma once

#include <functional>
#include <optional>

#include "flow/oSpawner.h"

class oSpawner_Hammer : public oSpawner {
  ENG_OBJECT(oSpawner_Hammer, oSpawner)
 public:
  void OnCreate() override;
  // Hammers are made on the host alone: the game's stream.
  eng::Random& Rng() override;

  // A point of the origin rectangle.
  static void RandRangeXY(oSpawner& s);
  // A point on the rectangle's left or right line (one half), else on its
  // top or bottom line.
  static void RandBorderXY(oSpawner& s);
  // Places with `placement`, then again while a character overlaps the 100 px
  // circle around the point, at most `retries` more times; the last point
  // stays even when it is not safe.
  static void GetSafeXY(oSpawner& s, const std::function<void(oSpawner&)>& placement, int retries);

  // On: the spawner never ends and emits nothing by itself; off: its own
  // timetable comes back. A call that changes nothing does nothing.
  void SetOnDemand(bool on);
  // One hammer at `time` (its init time), at (x, y), or at a safe border
  // point when either is none. A later demand before the spawn replaces this
  // one. `object` is emitted when it is a hammer, else the plain hammer.
  // Nothing unless on demand.
  void EnqueueDemand(double time, std::optional<double> x, std::optional<double> y,
                     const eng::TypeInfo* object);

  bool on_demand = false;
  double on_demand_x = 0, on_demand_y = 0;
  bool on_borders = true;
  // The own timetable while on demand.
  double _it = 0;
  std::optional<double> _num;
  std::optional<double> _int;
  double _ot = 0;
};
