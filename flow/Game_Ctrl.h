// The session controller: one instance from the first room on, living across
// rooms. It owns the co-op team (which devices play together, in which slot,
// with which character and state), starts and stops this device's network
// roles and speaks the lobby protocol (Game_Ctrl.cpp); it moves the team
// between rooms with its fades, starts a game on every device, pauses it and
// ends it (Game_Ctrl_game.cpp); and it keeps the boosters, reacts to ads,
// reads a scanned join code and handles the game-event messages between the
// devices (Game_Ctrl_events.cpp).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/helper_fn.h"
#include "engine/instance.h"
#include "engine/value.h"
#include "flow/ServerVO.h"

inline constexpr int TEAM_STATE_LOBBY = 0;
inline constexpr int TEAM_STATE_GAME = 1;
inline constexpr int TEAM_STATE_BUSY = 2;
inline constexpr int TEAM_STATE_GONE = 3;

inline constexpr int TEAM_SOCKET_SELF = -1;
inline constexpr int TEAM_SOCKET_GONE = KVL_NONE;
inline constexpr int TEAM_SPRITE_NONE = 0;
inline constexpr std::size_t TEAM_SLOTS_MAX = 4;

inline constexpr int HOST_STATUS_IDLE = 0;
inline constexpr int HOST_STATUS_CONNECTING = 1;
inline constexpr int HOST_STATUS_JOIN_SENT = 3;
inline constexpr int HOST_STATUS_LEFT = 5;
inline constexpr int TEAMING_NONE = 0;
inline constexpr int TEAMING_JOINED = 1;

// No fade is running.
inline constexpr int FADE_NONE = KVL_NONE;
inline constexpr int FADE_WAIT_FOR_HOST = -3;
inline constexpr double FADE_TIME_MS = 750;

// The spawn points stand on an arc of this radius around this centre, player
// p at 195 + 50 p degrees.
inline constexpr double SPAWN_ARC_X = 450;
inline constexpr double SPAWN_ARC_Y = 200;
inline constexpr double SPAWN_ARC_RADIUS = 100;

// Boosters: ids 0-4, levels 1-3, at most five taken into a game.
inline constexpr int ITEM_ID_MAX = 4;
inline constexpr int ITEM_LEVEL_MAX = 3;
inline constexpr int ITEMS_PER_PLAYER = 5;
inline constexpr int ITEM_PAIR_EMPTY = 255;

class Game_Ctrl : public eng::Instance {
  ENG_OBJECT(Game_Ctrl, eng::Instance)
 public:
  void OnCreate() override;
  void OnCleanUp() override;
  void OnRoomStart() override;
  void OnRoomEnd() override;
  void OnEarlyUpdate() override;
  void OnUpdate() override;
  void OnPreDraw() override;
  void OnPostDraw() override;
  void OnDrawGui() override;
  void OnAsync(eng::AsyncKind kind, const eng::Value& data) override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;

  // --- Team and lobby protocol.
  void JoinServer(const std::string& ip);
  void LeaveServer();
  void ClearTeam();
  // Drops the slots of players who left during a game; true when any went.
  bool UpdateTeam();
  void OnClientLeft(int socket);
  void BroadcastLobbyUpdate();
  void RefreshUI();
  void RefreshDiscovererState();
  // The first slot whose state differs from `state` decides: gone is ready,
  // anything else is not; no differing slot is ready.
  bool IsTeamReady(int state = TEAM_STATE_LOBBY) const;
  int GetTeamSize() const;
  static std::string GetStateString(int state);
  void SetLocalPlayerState(bool busy);
  int GetLocalPlayerState() const;
  void ChangeCharacter(int sprite);
  // The host's join window: admits the player of `socket` (or refuses when
  // it has gone, is in already, or the team is full); a decline refuses.
  void AnswerJoinRequest(int socket, int sprite, bool accept);
  // The join window's request waits this long for its answer on the joining
  // device before it gives up.
  static constexpr double JOIN_ANSWER_LIMIT_MS = 10000;
  // Coop_wait's back: the leave request, then a host again at the next room start.
  void CancelJoin();
  // A fade toward Game runs or the networked change to it is under way.
  bool GameComing() const;
  // Every join request waiting on this host is refused (a game is coming,
  // or the listener stops).
  void RefuseJoinRequests();
  // The team slot of a socket, or none.
  std::optional<std::size_t> SlotOfSocket(int socket) const;
  // The discovery data: [slots, four character ids].
  std::vector<double> DiscoveryData() const;

  // --- Rooms, fades, start, pause and game over.
  void FadeTo(int target);
  void FadeIn();
  void FadeClear();
  bool IsFadingTo(int target) const { return fade_to_room == target; }
  // The lobby's start action.
  void StartGameAction();
  void PauseGame(bool paused);
  bool IsGameOver() const { return is_game_over; }
  void GameOver();
  void LeaveGame();
  // Mode 0: the move stick spans the whole width and the second stick the
  // right half; any other mode swaps the two.
  void ResetVirtualStickRegions(int mode);
  // The four spawn points on the arc around the field's centre.
  void PlaceSpawnPoints();

  // --- Boosters, ads, join code and game events.
  // The boosters the player of that slot took into the game: [id, level, ...].
  void SetPlayerItems(int slot, std::vector<double> items);
  bool HasPlayerItem(int slot, int item) const;
  // The level of the player's booster, -1 when the player has none.
  int GetPlayerItemLevel(int slot, int item) const;
  // A booster's value for the player in that slot: its base value without
  // one (0 for an item that has no values).
  double GetPlayerItemLevelValue(int slot, int item) const;
  void ConsumePlayerItems();
  void InitAds();
  void InitAnalytics();
  // A scanned text (the camera's "kvl_qr_scan" result).
  void OnScannedCode(const std::string& text);

  // Team (slot 0 is the host's own player on the host).
  std::vector<int> team_sockets{TEAM_SOCKET_SELF};
  std::vector<int> team_sprites;
  std::vector<int> team_states{TEAM_STATE_LOBBY};
  int my_index = 0;
  int my_sprite = -1;  // the character of id 1 at creation
  int my_char_id = 1;
  std::string _my_ip;
  std::string host_ip;
  int host_status = HOST_STATUS_IDLE;
  int teaming_status = TEAMING_NONE;
  std::vector<ServerVO> server_candidates;
  std::optional<std::vector<int>> server_team_sprites;
  bool _graceful_leave = false;
  // A join code may name an address outside 127.0.0.0/8 (the desktop's --lan).
  bool lan_addresses = false;
  // For the whole run, not saved: normal waves since the last special
  // pickup, and games in a row without a boss key.
  int waves_no_item = 0;
  int games_no_boss = 0;

  // Rooms and fades.
  bool in_game = false;
  bool is_game_started = false;
  bool is_game_over = false;
  int fade_to_room = FADE_NONE;
  double fade_value = 0;
  double fade_from = KVL_NONE;
  double fade_target = KVL_NONE;
  double fade_progress = 0;
  double fade_start = 0;
  double fade_time = FADE_TIME_MS;
  int fade_screen = -1;      // a picture of the old room's last frame; -1: none
  bool fade_shader = false;  // this build draws no fade shader

  // Boosters.
  std::vector<std::vector<double>> team_items{{}};

 private:
  void HandleDiscovery(const eng::Value& params);
  void HandleServer(const eng::Value& params);
  void HandleClient(const eng::Value& params);
  void HandleRoomChange(const eng::Value& params);
  void HandleAd(const eng::Value& params);
  void HandleAdLoad(const eng::Value& params);
  // The game events (codes 88 to 100) from either link; true when handled.
  bool HandleGameEvent(bool on_host, int socket, int code, const std::vector<double>& v);
  void ApplyPlayerItems(const std::vector<double>& v);
  void ApplyLobbyUpdate(const std::vector<double>& v);
  // The avatar and puppets of a player who left during a game go.
  void RemoveLeftPlayer(int slot);
  void OnStartRequest(int socket);
  void OnStartRefused();
  void OnHostRoomLoaded();
  void OnPauseRequest(int socket, bool paused);
  void OnHostPause(bool paused);
  void StartDiscoveryAndListener();
  // The listener stops: the requests it holds are refused first, so that
  // their askers hear a refusal, not a lost host.
  void StopListening();
  void GiveUpUnansweredJoin();
  void SendOwnState(int code);
  void StepFade();
  void ReachFadeEnd();
  void StartWhenTeamReady();
  void ShowGameDisplays();
  bool ClockPaused() const;
  bool ToggleClock(bool run);
  void OpenPauseWindow();
  void ClosePauseWindow();
  void DropFadePicture();
  int fade_room_asked_ = FADE_NONE;  // the room this fade already asked for
  double join_sent_ms_ = 0;          // local clock when the join request went
  bool was_in_game_ = false;
  bool game_displays_off_ = false;
};

// The controller, or null.
Game_Ctrl* game_ctrl();
