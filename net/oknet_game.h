// The game clock: the timeline of one game on network time, paused spans left
// out. The scoreboard derives from it; timed objects read it through
// knet_game_time.
#pragma once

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
