// A world with a running game clock on a manual clock, for tests of timed
// objects: game time starts at 0 and moves only when the test moves it.
#pragma once

#include <memory>

#include "engine/world.h"
#include "net/knet_time.h"
#include "net/oknet_game.h"

struct GameWorld {
  explicit GameWorld(bool with_game_clock = true) : world(Options(&clock)), scope(world) {
    clock->AdvanceMs(1000);  // a timeline started at local time 0 counts as never started
    if (with_game_clock) {
      game = world.Create<oknet_game>();
      game->ToggleTimeline(true, true);
    }
  }
  double GameTime() const { return knet_game_time(0); }
  // Moves the game time to `ms` without running a frame.
  void SetGameTime(double ms) { clock->AdvanceMs(ms - GameTime()); }
  // Runs frames of `ms` each until the game time reaches `until`.
  void RunUntil(double until, double ms = 20) {
    while (GameTime() + ms <= until) world.RunFrame(ms / 1000.0);
  }

  eng::ManualClock* clock = nullptr;
  eng::World world;
  eng::World::Scope scope;
  oknet_game* game = nullptr;

 private:
  static eng::WorldOptions Options(eng::ManualClock** out) {
    eng::WorldOptions o;
    auto c = std::make_unique<eng::ManualClock>();
    *out = c.get();
    o.clock = std::move(c);
    return o;
  }
};
