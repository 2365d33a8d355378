// The session controller, as far as the characters, spawn points, sticks and
// pickups need it so far: the own slot and character, the team states, the
// room flags of a game, the boosters' values at their base, the room start of
// room Game (stick regions, spawn points, the own avatar, the scoreboard) and
// the start of a game once the team is in. Lobby protocol, fades, pause, game
// over and the game-event messages come with the rest of the controller.
#pragma once

#include <vector>

#include "core/helper_fn.h"
#include "engine/instance.h"

inline constexpr int TEAM_STATE_LOBBY = 0;
inline constexpr int TEAM_STATE_GAME = 1;
inline constexpr int TEAM_STATE_BUSY = 2;
inline constexpr int TEAM_STATE_GONE = 3;

// No fade is running.
inline constexpr int FADE_NONE = KVL_NONE;
inline constexpr int FADE_WAIT_FOR_HOST = -3;

// The spawn points stand on an arc of this radius around this centre, player
// p at 195 + 50 p degrees.
inline constexpr double SPAWN_ARC_X = 450;
inline constexpr double SPAWN_ARC_Y = 200;
inline constexpr double SPAWN_ARC_RADIUS = 100;

class Game_Ctrl : public eng::Instance {
  ENG_OBJECT(Game_Ctrl, eng::Instance)
 public:
  void OnCreate() override;
  void OnRoomStart() override;
  void OnRoomEnd() override;
  void OnEarlyUpdate() override;

  // The first slot whose state differs from `state` decides: gone is ready,
  // anything else is not; no differing slot is ready.
  bool IsTeamReady(int state = TEAM_STATE_LOBBY) const;
  int GetTeamSize() const;
  // The boosters the player of that slot took into the game: [id, level, ...].
  void SetPlayerItems(int slot, std::vector<double> items);
  // The level of the player's booster, -1 when the player has none.
  int GetPlayerItemLevel(int slot, int item) const;
  // A booster's value for the player in that slot: its base value without
  // one (0 for an item that has no values).
  double GetPlayerItemLevelValue(int slot, int item) const;
  // Mode 0: the move stick spans the whole width and the second stick the
  // right half; any other mode swaps the two.
  void ResetVirtualStickRegions(int mode);
  // The four spawn points on the arc around the field's centre.
  void PlaceSpawnPoints();

  int my_index = 0;
  int my_sprite = -1;  // the character of id 1 at creation
  int my_char_id = 1;
  std::vector<int> team_states{TEAM_STATE_LOBBY};
  bool in_game = false;
  bool is_game_started = false;
  bool is_game_over = false;
  int fade_to_room = FADE_NONE;
  std::vector<std::vector<double>> team_items{{}};
  // For the whole run, not saved: normal waves since the last special
  // pickup, and games in a row without a boss key.
  int waves_no_item = 0;
  int games_no_boss = 0;
};

// The controller, or null.
Game_Ctrl* game_ctrl();
