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

enum ParticleTypeIndex : int {
  PT_GOLD_COIN = 0,
  PT_GOLD_COIN_SPARK = 1,
  PT_CONFETTI = 2,     // + 0 to 6
  PT_PLAYER_TAIL = 9,  // + player index 0 to 3 (13 is a fifth tail that nothing emits)
  PT_DASH_BURST = 14,
  PT_DASH_TAIL = 15,
  PT_DASH_BUTTON_BURST = 16,
  PT_COLLECT_RISE = 17,
  PT_COLLECT_STAR = 18,
  PT_BURST_WHITE = 19,
  PT_BURST_LIME = 20,
  PT_BURST_GREY = 21,
  PT_BURST_PINK = 22,
  PT_BURST_LIGHT_PINK = 23,
  PT_BURST_PURPLE = 24,
  PT_BURST_BLUE = 25,
  PT_BURST_YELLOW = 26,
  PT_ITEM_SPARK_RIGHT = 27,
  PT_ITEM_SPARK_LEFT = 28,
  PT_ITEM_SPARK_STAR = 29,
  PT_RISING_STAR_GREEN = 30,
  PT_RISING_STAR_ORANGE = 31,
  PT_RISING_STAR_VIOLET = 32,
  PT_ITEM_USE_STAR = 33,  // + booster id 0 to 4
  PT_WAVE_CLEAR = 38,
  PT_KISS_TRAIL = 39,
  PT_KISS_HIT = 40,
  PT_KISS_HIT_ALT = 41,
  PT_ICECREAM_TRAIL = 42,
  PT_ICECREAM_HIT = 43,
  PT_ICECREAM_HIT_ALT = 44,
  PT_LOLLIPOP_HIT_C = 45,
  PT_CLOUD_BOSS_DEFEAT = 46,
  PT_WIND_BOSS_DEFEAT = 47,
  PT_BOSS_FAIL = 48,
  PT_BOSS_OUTRO_SPARKLE = 49,
  PT_SPARKLE = 50,
  PT_LOLLIPOP_TRAIL_A = 51,
  PT_LOLLIPOP_TRAIL_B = 52,
  PT_LOLLIPOP_HIT_A = 53,
  PT_LOLLIPOP_HIT_B = 54,
  PT_FIREBALL_BOSS_DEFEAT_A = 55,
  PT_FIREBALL_BOSS_DEFEAT_B = 56,
  PT_CELEBRATION_PINK = 57,
  PT_CELEBRATION_YELLOW = 58,
  PT_CELEBRATION_BLUE = 59,
  PT_CELEBRATION_POP = 60,
  PT_CELEBRATION2_PINK = 61,
  PT_CELEBRATION2_NAVY = 62,
  PT_CELEBRATION2_POP = 63,
};
inline constexpr int PT_COUNT = 64;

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

// Builds `pts`, once per device (a second call keeps the table). The start-up
// runs it right after the globals, before the first room.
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
