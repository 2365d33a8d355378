// Every player index has a spawn point. When its player is knocked out it
// moves to the place of the knock-out and counts down to the respawn or,
// during a boss fight, drifts across the field until a teammate's avatar
// touches it. Only the local player's point makes an avatar; the others see
// the player come back as a puppet.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/helper_fn.h"
#include "engine/graphics.h"
#include "engine/instance.h"

class oPlayerSpawnPoint : public eng::Instance {
  ENG_OBJECT(oPlayerSpawnPoint, eng::Instance)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;
  void OnDraw() override;

  // A player is on this point's index and, with a controller, in the game.
  bool HasPlayer() const;
  bool IsRespawning() const { return _respawn_timestamp != KVL_NONE; }
  bool IsDrifting() const { return drift_mode; }
  // For this point's player only (index 0 or more): the respawn at (x, y)
  // after `tenths` tenths of a second from game time `time`, or a drift.
  bool TryRespawn(double index, double time, double tenths, double px, double py,
                  bool drift = true);
  // Makes the local avatar here and links it; refused while the linked one
  // still exists.
  void SpawnPlayer();
  void DumpStates() const;

  int player_index = -1;
  eng::InstanceId player = KVL_NONE;  // the avatar or puppet now standing for the player
  std::optional<bool> player_is_local;
  double _respawn_timestamp = KVL_NONE;
  double _respawn_time = 3000;
  bool drift_mode = false;
  double drift_speed = 50;  // px per second, leftwards
  double drift_radius = 100;
  double drift_save_radius = 30;
  double savior_index = KVL_NONE;
  std::string _respawn_countdown_txt;
  std::array<const char*, 2> _respawn_number_font{"number_hud_outline", "number_hud"};
  std::array<eng::Color, 2> _respawn_number_color{eng::MakeColor(255, 153, 0), eng::kWhite};
  eng::Color indicator_color = eng::MakeColor(255, 0, 255);
  int frame_elapsed = 0;
  double debug_radius = 0;

 private:
  void Drift(double now);
  void CountDown(double now);
  void DrawIndicator(double px, double py, double r);
};

// The spawn point of that player index, or null.
oPlayerSpawnPoint* find_spawn_point(int player_index);
