// What enemies and hazards ask of the scoreboard. The scoreboard fills these
// per world when it exists (world.Get<ScoreboardCalls>()); while one is unset
// the call does what is said beside it, so enemies run without a scoreboard.
#pragma once

#include <functional>

#include "engine/value.h"

struct ScoreboardCalls {
  // Adds to the game's score (negative takes away). Unset: nothing.
  std::function<void(double amount)> AddScore;
  // A wave ends at an instance (an enemy at 0 health): destroys it and pays
  // out. Unset: only destroys it.
  std::function<void(eng::InstanceId inst, double player)> DoWaveEndEffects;
  // `EnqueueDemand` of the scoreboard's `_wave_hammer_spawner`: a hammer at
  // game time `time`, at (x, y) or a border point when either is undefined,
  // of the type named by `object` (undefined: the plain hammer). Unset: nothing.
  std::function<void(double time, const eng::Value& x, const eng::Value& y,
                     const eng::Value& object)>
      EnqueueHammerDemand;
};
