// The pieces every boss action is built from: homing moves, path legs, arcs,
// endless circles, holds, look changes, spawners with their field overrides
// and the end hooks. Each piece is made at the enemy's position and joins the
// enemy's action at once; the ones that return a time return what AddTween or
// AddSpawner gave back (the action end so far), which a caller may ignore.
// Nothing here draws a random number, so every device builds the same action.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/types.h"
#include "engine/value.h"

namespace eng {
class World;
}

class oEnemy;
class oSpawner;
class oTween;

namespace boss {

struct Pt {
  double x = 0, y = 0;
};

// The point at `r` from `c` along `deg` (counter-clockwise, y down).
Pt Along(Pt c, double r, double deg);
// Direction from a to b in degrees 0..360; 0 when they coincide.
double DirectionTo(Pt a, Pt b);
// The centre of the circle of radius r through p where the turn starts at a0.
Pt OrbitCentre(Pt p, double r, double a0);

// A world may walk its own points in place of a path asset's (a practice
// room, or a test of a phase's timing against its number of points).
struct PathOverrides {
  std::vector<std::pair<std::string, std::vector<Pt>>> paths;
  void Set(std::string name, std::vector<Pt> pts);
};
// The points of a path in order (the world's own, else the asset's), each
// moved by `offset`; empty for an unknown name.
std::vector<Pt> PathPoints(eng::World& w, std::string_view name, Pt offset = {});
// Where the enemy stood at `t` on its clock (an action's start), which the
// frame that builds the action may have passed: its place now when it has
// not moved.
Pt PlaceOf(const oEnemy& e, double t);

// Homing move from the enemy's position to p from t; the new t (t itself when
// the enemy stands within 2 px of p).
double Home(oEnemy& e, Pt p, double t);

// A movement tween at the enemy's position, not yet added.
oTween* MakeTween(oEnemy& e, const eng::TypeInfo& mover, double start, bool start_snap,
                  double lifetime);
// A straight leg from a to b, not yet added.
oTween* MakeLeg(oEnemy& e, Pt a, Pt b, double start, double time, int ease);
double Leg(oEnemy& e, Pt a, Pt b, double start, double time, int ease);
// Legs of `pts` from point i to i + 1 at base + i * slot, each `time` long;
// the action end after the last.
double WalkSlotted(oEnemy& e, const std::vector<Pt>& pts, double base, double slot, double time,
                   int ease);
// Legs one after another from t, each followed by `gap` still ms; the t after
// the last leg's gap.
double WalkChained(oEnemy& e, const std::vector<Pt>& pts, double t, double time, int ease,
                   double gap = 0);

struct Arc {
  Pt centre;
  double radius = 0;
  double from = 0, to = 0;
  bool clockwise = false;
  double time = 0;
  int ease = 1;
};
oTween* MakeArc(oEnemy& e, const Arc& arc, double start);
double AddArc(oEnemy& e, const Arc& arc, double start);
// A circle without end from angle a0 at `speed` deg/s; never ends by time.
double Circle(oEnemy& e, Pt centre, double radius, double a0, double speed, bool clockwise,
              double start, bool start_snap);
// A still hold at the enemy's place for `time` ms.
double Hold(oEnemy& e, double start, double time);

// The look `state` from t (a 100 ms look tween).
double Look(oEnemy& e, double t, int state);

// One field override of a spawner: the common timetable fields by their
// names, "x"/"y" for its position and start point, "_a" for its fixed angle,
// and the boss spawners' own fields (skipped on a spawner without them, and
// "_block_color1" always takes the spawner's second recolour).
using Override = std::pair<std::string_view, eng::Value>;
void Apply(oSpawner& s, std::initializer_list<Override> overrides);
// The enemy's spawner of `type` made for t, overridden and added; the action
// end (unchanged when the kind has no spawner).
double Spawn(oEnemy& e, double t, std::string_view type, std::initializer_list<Override> overrides);
// Points and lists as named-field values.
eng::Value Point(double x, double y);
eng::Value Points(std::initializer_list<Pt> pts);
eng::Value Numbers(std::initializer_list<double> values);

// End hooks.
// Every enemy of the named type in the world goes (nothing when the type is unknown).
void DestroyAll(eng::World& w, std::string_view type);
// Every fire minion not yet departing ends its entry and departs, from the
// moment the boss's entry ended.
void ReleaseMinions(oEnemy& boss);

}  // namespace boss
