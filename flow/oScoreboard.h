// The scoreboard, as far as the characters and pickups need it so far: the
// game clock it derives from, the start and end of the game, boss mode, and
// the object identifiers. Scores, coins, the play timer, waves and their
// replicated state come with the scoreboard itself; until then the operations
// that would change them do nothing.
#pragma once

#include <cmath>

#include "net/oknet_game.h"

class oScoreboard : public oknet_game {
  ENG_OBJECT(oScoreboard, oknet_game)
 public:
  // Offers its operations to the objects through their seams.
  void OnCreate() override;
  void OnCleanUp() override;

  bool IsWaveStarted() const { return _game_start > 0; }
  bool IsInBossMode() const { return _boss_timestamp != 0; }
  bool IsGameEnded() const { return _game_end > _game_start; }
  // On or off at game time `ts` (now when not given); true when it changed.
  bool ToggleBossMode(bool on, bool success = true);
  // The next identifier, 1..65535 and round again (0 means none).
  double NewObjectId();
  void AddCoin(double coins) {}
  void AddTime(double seconds, double ts) {}
  void ClearWave(double player, double time) {}

  // --- Least stand-ins until the scoreboard's score, coins, timer and waves
  // land: they change nothing.
  void InitWave() {}
  void ChangeTheme(int) {}
  void EnqueueProgress(double, double, double, double) {}
  bool TryAddScoreRecord(double, double, double) { return true; }
  // Whole seconds left: the full time until the start gate is hit.
  int GetTimeRemaining() const {
    double left = _time_total;
    if (_time_start != 0 && _game_start > 0) left -= (GetGameTime() - _game_start) / 1000;
    return left > 0 ? static_cast<int>(std::ceil(left)) : 0;
  }
  double _time_total = 30;
  double _score_earned = 0;
  double _coins_collected = 0;
  double _score_timestamp = 0;
  int _boss_spawned = 0;

  double _game_start = 0;
  double _game_end = 0;
  double _boss_timestamp = 0;
  double _boss_endtime = 0;
  int _game_players = 1;
  double _obj_id_next = 1;
};
