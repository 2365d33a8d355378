// What enemies, hazards, characters and pickups ask of the scoreboard. The
// scoreboard fills these per world while it exists (world.Get<ScoreboardCalls>())
// and empties them when it goes; while one is unset the call does what is said
// beside it, so the objects run without a scoreboard.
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

  // A hammer collected at game time `ts` by `player`: every device schedules
  // its target's hit pause; the host also queues the hit. Unset: nothing.
  std::function<void(double hammer_id, double hits, double ts, double player)>
      EnqueueProgress;
  // A client's copy of a hammer has come: a hit heard before it counts now.
  // Unset: nothing.
  std::function<void(double hammer_id)> HammerArrived;

  // --- Read by bosses and hammers.
  // `_boss_wave_success`: undefined outside a finished boss wave, then true
  // (beaten) or false (failed). Unset: undefined.
  std::function<eng::Value()> BossWaveSuccess;
  // The game's focal object (the start gate). Unset: none.
  std::function<eng::InstanceId()> WaveFocalInst;
  // The cover key (9 to 13) of the letter the current boss gives, KVL_NONE
  // for none. Unset: none.
  std::function<double()> GetBossLetter;

  // --- Read by characters, spawn points and pickups.
  // Whether the game has ended (`_game_end` above `_game_start`). Set exactly
  // while a scoreboard exists, so it also tells that one does.
  std::function<bool()> GameEnded;
  // The game clock runs. Unset: counts as running.
  std::function<bool()> IsGameRunning;
  // The first wave has started. Unset: false.
  std::function<bool()> IsWaveStarted;
  // Unset: false.
  std::function<bool()> IsInBossMode;
  // A boss-mode change by this device; true when the mode changed. Unset: nothing.
  std::function<bool(bool on, bool success)> ToggleBossMode;
  // Coins for the players' shared purse. Unset: nothing.
  std::function<void(double coins)> AddCoin;
  // Seconds added to the play time, taken at game time `ts`. Unset: nothing.
  std::function<void(double seconds, double ts)> AddTime;
  // Ends the running wave at once for `player`. Unset: nothing.
  std::function<void(double player, double time)> ClearWave;
};

// Whether a scoreboard exists and its game has not ended.
inline bool scoreboard_game_on(const ScoreboardCalls& calls) {
  return calls.GameEnded && !calls.GameEnded();
}
