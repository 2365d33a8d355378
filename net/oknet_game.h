// The game clock: the timeline of one game on network time, paused spans left
// out. The scoreboard derives from it; timed objects read it through
// knet_game_time.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/instance.h"
#include "engine/types.h"

// Events of the oknet_game namespace, raised by the scoreboard when its play
// timer freezes and unfreezes around boss mode.
inline constexpr int EV_TIMER_FROZEN = 2;
inline constexpr int EV_TIMER_UNFROZEN = 3;

class oknet_game : public eng::Instance {
  ENG_OBJECT(oknet_game, eng::Instance)

 public:
  void OnCreate() override;

  bool IsGameStarted() const { return _time_start > 0; }
  bool IsGameRunning() const { return !_time_paused; }
  // Runs (true) or pauses (false) the timeline; true when the state changed.
  // A timeline never started refuses every toggle unless forced; any second
  // argument forces, whatever its value (game start and game over pass one).
  bool ToggleTimeline(bool enabled);
  bool ToggleTimeline(bool enabled, bool force);
  // Game time in ms: 0 before the start, frozen while paused.
  double GetGameTime() const;

  double _time_start = 0;  // network time of the last start or resume; 0 = never
  double _time_now = 0;    // running time up to the last pause
  bool _time_paused = true;

 private:
  bool Toggle(bool enabled, bool forced);
};

// Game time of the game clock (the last one made); none when there is no game
// clock. The forms with a default give the default instead. A frame of many
// timed objects asks many times, so the clock found is kept for the frame
// (and looked for again once a clock is made or the kept one is gone).
std::optional<double> knet_game_time(eng::World& world);
std::optional<double> knet_game_time();
double knet_game_time(eng::World& world, double default_value);
double knet_game_time(double default_value);

// Where knet_game_time keeps the clock it found, one per world. A caller
// that asks very often holds on to its world's and passes it, which spares
// finding it each time.
struct GameClockCache {
  std::uint64_t frame = ~0ull;
  eng::InstanceId clock = eng::kNoInstance;  // none is kept too
};
GameClockCache& knet_game_clock_cache(eng::World& world);
double knet_game_time(eng::World& world, GameClockCache& cache, double default_value);
