// The wave director's rules that every device reads: the difficulty curve and
// the timings it gives entries, legs and bullet warnings, the entry point
// beyond the nearest edge, and the circle test on path assets.
#pragma once

#include <array>
#include <functional>

#include "engine/instance.h"

// --- The wave index w. The scoreboard registers a reader of its `_wave_index`
// when it is made; without one, or once that instance is gone, w is 0.
void SetWaveIndexSource(eng::InstanceId scoreboard,
                        std::function<double(const eng::Instance&)> read);
double CurrentWaveIndex();

// --- Difficulty and timings (ms). d = clamp(w / steps, 0, 1).
double GetDifficulty01(double steps = 10);
// Entry time of an enemy placed by the director: 3000 at wave 0, 2000 from wave 10.
double GetSlideInTime();
// One path leg or half orbit: 4000 at wave 0, 2000 from wave 10, falling with d².
double GetLoopPathTime();
// Warning before a leg's first shot: 2000 at wave 0, 1200 from wave 10.
double GetBulletWarnTime();

// The point 30 px beyond the field edge nearest to (x, y); the left edge wins
// a tie with the top, the top with the right, the right with the bottom.
std::array<double, 2> GetSlideInPosition(double x, double y);

// --- Circle paths: a path whose name ends in "c" and that has exactly two
// nodes. Paths are given by number; an unknown one is no circle.
bool is_a_circle(double path);
// The node with the smaller x; (0, 0) for an unknown path.
std::array<double, 2> get_circle_center_xy(double path);
// The path's length; 50 when that is not positive or the path is unknown.
double get_circle_radius(double path);
