// The particle script: the table of the 64 particle types `pts`, the three
// systems every effect runs in, and the interface's two one-shot bursts.
//
// Everybody names a type by its index in the table (PT_*) and a system by its
// handle. The table is built by the start-up script, before the first room;
// the systems by the UI controller's creation, and they live across rooms
// until the game ends. Positions in `ui_ps` are coordinates of UI surface 2
// (the camera's view), those in the two game systems room coordinates.
#pragma once

#include <vector>

#include "core/helper_fn.h"
#include "widgets/particle_types.h"

// Depths of the three systems.
inline constexpr double APP_PS0_DEPTH = 410;
inline constexpr double APP_PS1_DEPTH = 390;
inline constexpr double UI_PS_DEPTH = -1;

// The script's globals, per device.
struct ParticlesFn {
  std::vector<int> pts;  // type handles by PT_* index; empty until built
  int app_ps0 = KVL_NONE;
  int app_ps1 = KVL_NONE;
  int ui_ps = KVL_NONE;  // alone marks whether the three systems exist
};
ParticlesFn& particles_fn();

// The handle of table entry `index`, or none for an index outside 0-63 (or a
// table not built yet): a slip in a type list emits nothing.
int pt_handle(int index);

// Builds `pts`, once per device (a second call keeps the table); a step of the
// start-up script (init_globals).
void particles_fn_build_table();

// Makes the three systems unless `ui_ps` exists; `ui_ps` is left to its owner
// to draw (the UI controller, into UI surface 2).
void kvl_particles_init();
// Destroys the three systems with their emitters; every handle goes back to none.
void kvl_particles_destroy();

// 15 confetti of each of the seven colours, raining in from above the view.
void kvlp_confetti_burst();
// `count` coins flying out of the view's centre.
void kvlp_gold_burst(int count = 50);

// The size of the current view (the camera's; the interface's without one).
double particles_view_width();
double particles_view_height();
