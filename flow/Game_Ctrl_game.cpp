// The session controller's rooms: fades, room start and end, the start of a
// game on every device, the in-game display and time-out, game over, pause
// and leaving a game.
#include <algorithm>
#include <cmath>

#include "core/audio_fn.h"
#include "core/init.h"
#include "core/kvl_gamedata.h"
#include "core/kvle_events.h"
#include "core/rooms.h"
#include "core/twerp.h"
#include "engine/graphics.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "flow/game_ctrl_calls.h"
#include "flow/game_fn.h"
#include "flow/networked_create.h"
#include "flow/oScoreboard.h"
#include "net/knet_entity.h"
#include "net/knet_link.h"
#include "net/knet_time.h"
#include "net/oKVL_GameClient.h"
#include "net/oKVL_GameServer.h"
#include "net/oKVL_NetManager.h"
#include "net/oKVL_PeerDiscoverer.h"
#include "objects/oCam.h"
#include "objects/oPlayerNetworked.h"
#include "objects/oPlayerSpawnPoint.h"
#include "objects/oVirtualStick.h"
#include "objects/psp_fn.h"
#include "services/analytics_fn.h"
#include "services/character_fn.h"
#include "services/kvl_achievements.h"
#include "services/kvl_analytics.h"
#include "services/oKVL_Ads.h"
#include "services/oMissionManager.h"
#include "services/progress_record.h"
#include "ui/UI_Ctrl.h"
#include "ui/ui_calls.h"
#include "ui/ui_openers_fn.h"
#include "ui/ui_screen_fn.h"
#include "ui/ui_window_fn.h"

namespace {

constexpr const char* kPauseWindow = "UI_GamePause";

// OnRoomStart and HandleAdLoad share this test, so a banner that finishes loading late is held to
// the same rooms as one shown on entry.
bool NoBanner(int room) {
  return room == Game || room == Init || room == Kavel || room == Privacy || room == Cover;
}

// Null while no scoreboard exists; on a client that lasts until the host's copy has arrived, so
// the result needs a test before use.
oScoreboard* scoreboard(eng::World& w) {
  return w.Last<oScoreboard>();
}

// Does nothing when the progress record is not a map, so callers need no check of their own.
void SetRecordNumber(const char* field, double value) {
  eng::Value record = progress_record();
  if (record.IsMap()) record.Set(field, value);
}

}  // namespace

// --- Fades.

void Game_Ctrl::FadeTo(int target) {
  // Asking for the room already shown turns a running fade round and brightens the screen again.
  if (world().room() == target) {
    FadeIn();
    return;
  }
  // A repeated request must not restart the clock, or asking again and again would keep the fade
  // from ever reaching its end.
  if (fade_to_room == target) return;
  // No join window may show before the game: the waiting requests are refused.
  if (target == Game) RefuseJoinRequests();
  fade_to_room = target;
  // A fade may begin while another runs, so it sets out from the present darkness. fade_value can
  // be as low as -0.3, hence the clamp.
  fade_from = std::clamp(fade_value, 0.0, 1.0);
  fade_target = 1;
  fade_progress = 0;
  fade_start = world().clock().LocalMs();
}

// Aiming at the present room keeps StepFade from taking a new picture, and the run ends in
// FadeClear instead of a room change.
void Game_Ctrl::FadeIn() {
  fade_to_room = world().room();
  fade_from = std::clamp(fade_value, 0.0, 1.0);
  fade_target = 0;
  fade_progress = 0;
  fade_start = world().clock().LocalMs();
}

void Game_Ctrl::FadeClear() {
  fade_to_room = FADE_NONE;
  fade_value = 0;
  fade_from = KVL_NONE;
  fade_target = KVL_NONE;
  fade_progress = 1;
  // Backdated by a whole fade_time, so the elapsed share agrees with the progress of 1 set above.
  fade_start = world().clock().LocalMs() - fade_time;
}

void Game_Ctrl::OnPostDraw() {
  // Only a fade begun by FadeTo or FadeIn has a direction to run in.
  if (fade_to_room == FADE_NONE || (fade_target != 0 && fade_target != 1)) return;
  StepFade();
}

void Game_Ctrl::StepFade() {
  eng::World& w = world();
  const double now = w.clock().LocalMs();
  fade_progress = std::clamp((now - fade_start) / fade_time, 0.0, 1.0);
  const bool to_dark = fade_target == 1;
  const double e =
      twerp(to_dark ? EASE_OUT_CUBIC : EASE_IN_CUBIC, fade_from, fade_target, fade_progress);
  // Stretches an eased 0 to 1 over -0.3 to 1: e = 0.5 gives 0.35. Below about 0.23 the value is
  // negative, which OnDrawGui clamps to an alpha of 0.
  fade_value = 1.3 * e - 0.3;
  // The picture is taken while the old room still stands and only if none is held. A failed
  // screenshot is stored as -1, so the next frame tries again.
  if (w.room() != fade_to_room && fade_screen < 0) {
    if (oCam* cam = w.First<oCam>()) {
      const int spr = cam->GetScreenshot();
      fade_screen = spr >= 0 ? spr : -1;
    }
  }
  if (fade_progress < 1) return;
  // A finished fade in clears the state. A finished fade to dark keeps its full darkness and comes
  // to ReachFadeEnd every frame until a room starts or another fade begins.
  if (!to_dark) {
    FadeClear();
    DropFadePicture();
    return;
  }
  ReachFadeEnd();
}

void Game_Ctrl::ReachFadeEnd() {
  // FADE_WAIT_FOR_HOST names no room to go to: the screen stays dark until FadeTo or FadeIn sets
  // another target.
  if (fade_to_room == FADE_WAIT_FOR_HOST || fade_room_asked_ == fade_to_room) return;
  eng::World& w = world();
  // One room change per fade: the networked one takes frames to arrive.
  fade_room_asked_ = fade_to_room;
  if (knet_is_host() || knet_is_client()) {
    knet_room_goto(fade_to_room);
  } else if (UI_Ctrl* ui = w.First<UI_Ctrl>()) {
    ui->RoomGoto(fade_to_room);
  } else {
    w.RoomGoto(fade_to_room);
  }
}

void Game_Ctrl::DropFadePicture() {
  // Deleting and resetting belong together: a number left behind would still be drawn by
  // OnDrawGui, and StepFade would take no new picture.
  if (fade_screen >= 0) world().graphics().DeleteSprite(fade_screen);
  fade_screen = -1;
}

void Game_Ctrl::OnDrawGui() {
  if (fade_to_room == FADE_NONE) return;
  eng::Graphics& g = world().graphics();
  const double alpha = std::clamp(fade_value, 0.0, 1.0);
  if (fade_screen >= 0) {
    // No fade shader in this build: the picture tinted light grey.
    const double s = world().Get<RuqGlobals>().display_scale;
    // Drawing at 1 / s undoes the display scale: with a scale of 2 the picture is drawn at half
    // its own size.
    g.DrawSprite(fade_screen, 0, 0, 0, 1 / s, 1 / s, 0, eng::MakeColor(192, 192, 192), alpha);
    return;
  }
  g.SetColor(eng::kBlack);
  g.SetAlpha(alpha);
  g.DrawRect(0, 0, PLAY_FIELD_WIDTH, PLAY_FIELD_HEIGHT);
  g.SetAlpha(1);
}

// --- Rooms.

void Game_Ctrl::OnRoomStart() {
  eng::World& w = world();
  const int room = w.room();
  // Arriving in the room the fade aimed at turns it into a fade in. The old room's picture goes at
  // once, so the new room brightens from black.
  if (fade_to_room == room && fade_to_room != FADE_NONE) {
    FadeIn();
    DropFadePicture();
  }
  fade_room_asked_ = FADE_NONE;
  // Must be read before in_game is overwritten; the lobby branch below uses it to tell a return
  // from a game from any other room change.
  was_in_game_ = in_game;
  in_game = room == Game;
  is_game_started = false;
  is_game_over = false;
  game_displays_off_ = false;
  const eng::RoomDef* def = w.room_def();
  const std::string name = def ? def->name : std::to_string(room);
  w.log().Write("Room start: " + name);
  if (room != Init && room != Overlays) kvl_analytics_screenview(name);
  RefreshDiscovererState();
  GameCtrlCalls& calls = w.Get<GameCtrlCalls>();
  if (in_game) {
    RefuseJoinRequests();
    // my_index may lie outside the team, so the slot is written only if it exists.
    // StartWhenTeamReady waits for this state.
    if (my_index >= 0 && my_index < static_cast<int>(team_states.size())) {
      team_states[static_cast<std::size_t>(my_index)] = TEAM_STATE_GAME;
    }
    ui_layer_toggle_active("UI_Page");
    ResetVirtualStickRegions(w.Get<RuqGlobals>().vs_mode);
    PlaceSpawnPoints();
    psp_spawn_player(my_index);
    // The host and a device playing alone keep the game's clock; a client's
    // arrives by replication.
    if (!knet_is_client()) {
      auto* sb =
          static_cast<oScoreboard*>(CreateNetworked(x, y, "Instances", oScoreboard::StaticType()));
      if (sb) {
        sb->_time_start = 0;
        sb->_time_total = 30;
        sb->InitWave();
      }
    }
  } else {
    if (was_in_game_) {
      if (my_index >= 0 && my_index < static_cast<int>(team_states.size())) {
        team_states[static_cast<std::size_t>(my_index)] = TEAM_STATE_LOBBY;
      }
      // A game played alone stopped listening in StartGameAction, so discovery and listening start
      // again here. A session that is still up is left as it is.
      if (!knet_is_host() && !knet_is_client()) {
        StartDiscoveryAndListener();
        knet_stop_client();
      }
      SendOwnState(TEAM_STATE_LOBBY);
    }
    if (room == Coop_join) {
      StartDiscoveryAndListener();
      knet_stop_client();
    }
    // The second half of LeaveGame: the goodbye went out before the room change, and only here is
    // the connection given up. Clearing the flag makes it happen once.
    if (_graceful_leave) {
      _graceful_leave = false;
      StopListening();
      LeaveServer();
    }
  }
  // A banner that loads later shows only outside the rooms that keep it hidden.
  if (NoBanner(room)) {
    kvle_removeEventListener(oKVL_AdManager::StaticType(), this);
    if (calls.hide_banner) calls.hide_banner();
  } else {
    kvle_addEventListener(oKVL_AdManager::StaticType(), this);
    if (calls.show_banner) calls.show_banner();
  }
}

void Game_Ctrl::HandleAdLoad(const eng::Value& params) {
  if (params.Get("id").AsInt() != EV_ADLOAD_BANNER_LOADED || NoBanner(world().room())) return;
  GameCtrlCalls& calls = world().Get<GameCtrlCalls>();
  if (calls.show_banner) calls.show_banner();
}

void Game_Ctrl::OnRoomEnd() {
  if (world().room() == Game) {
    if (knet_is_host()) {
      knet_server_unsubscribe(KNET_ALL_PEERS, KNET_CHANNEL_ROOM);
    } else if (knet_is_client()) {
      knet_client_emit(KNET_EVENT, KNET_EVENT_ROOM_LEFT);
      if (oKVL_GameClient* c = knet_client()) c->ClearRoomGate();
    }
  }
  is_game_started = false;
  is_game_over = false;
}

void Game_Ctrl::PlaceSpawnPoints() {
  psp_place_on_arc(SPAWN_ARC_X, SPAWN_ARC_Y, SPAWN_ARC_RADIUS, 195, 50);
}

// In mode 0 the move stick tracks the whole width and the attack stick the right half; in any
// other mode they swap. The loops only set fractions of the width, so the update call has to come
// after them.
void Game_Ctrl::ResetVirtualStickRegions(int mode) {
  auto set = [](oVirtualStick* stick, double left, double width, eng::Color debug) {
    stick->tx_percentage = left;
    stick->tw_percentage = width;
    stick->debug_color = debug;
  };
  world().ForEach<oVS_Move>([&](oVS_Move* s) {
    if (mode == 0) {
      set(s, 0, 1, s->debug_color);
    } else {
      set(s, 0.5, 0.5, eng::MakeColor(255, 0, 0));
    }
  });
  world().ForEach<oVS_Attack>([&](oVS_Attack* s) {
    if (mode == 0) {
      set(s, 0.5, 0.5, eng::MakeColor(255, 0, 0));
    } else {
      set(s, 0, 1, eng::kBlack);
    }
  });
  update_vs_stick_tracking_area();
}

// --- Starting a game.

void Game_Ctrl::StartGameAction() {
  eng::World& w = world();
  knet_set_discoverer(false);
  auto refuse = [&] {
    // The lobby keeps advertising while it cannot start.
    RefreshDiscovererState();
    open_tip_msg("err_ready");
    try_play_sfx(SFX_CLICK);
  };
  if (knet_is_client()) {
    // A client cannot start the game itself: it asks the host and waits in the dark. The two fade
    // tests keep a second press from asking twice.
    if (!IsTeamReady()) {
      refuse();
    } else if (!IsFadingTo(Game) && !IsFadingTo(FADE_WAIT_FOR_HOST)) {
      if (UI_Ctrl* ui = w.First<UI_Ctrl>())
        ui->ui_freeze_timer = std::max(ui->ui_freeze_timer, 0.5);
      knet_client_emit(KNET_OPERATION, KNET_OP_START_GAME, {2});
      FadeTo(FADE_WAIT_FOR_HOST);
      try_play_sfx(SFX_GAME_START);
    }
    return;
  }
  // With more than one socket in the team everybody must be ready; a lone player skips that check.
  if (team_sockets.size() > 1 && !IsTeamReady()) {
    refuse();
    return;
  }
  // Alone the game is played offline.
  const bool alone = team_sockets.size() <= 1;
  if (alone) StopListening();
  // Read before FadeTo changes the answer. Only the press that begins the fade consumes items, so
  // pressing again during it uses up nothing more.
  const bool starting = !IsFadingTo(Game);
  if (starting) {
    ConsumePlayerItems();
    FadeTo(Game);
  }
  // Alone every press sounds; a host's only the one that starts.
  if (alone || starting) try_play_sfx(SFX_GAME_START);
}

void Game_Ctrl::OnStartRequest(int socket) {
  // A request counts only from a socket with a slot, while slot 0, the host's own, is not in a
  // game and the team is ready. Acceptance sends no direct answer; a refusal does, so the asker
  // need not wait in the dark.
  if (SlotOfSocket(socket) && team_states[0] != TEAM_STATE_GAME && IsTeamReady()) {
    knet_set_discoverer(false);
    if (!IsFadingTo(Game)) {
      ConsumePlayerItems();
      FadeTo(Game);
    }
    return;
  }
  knet_server_emit(socket, KNET_OP_RESULT, KNET_OP_RESULT_START_GAME, {0, 0});
}

void Game_Ctrl::OnStartRefused() {
  if (UI_Ctrl* ui = world().First<UI_Ctrl>()) ui->ui_freeze_timer = 0;
  // Waiting for a host that said no would stay dark for ever: back to the lobby.
  if (IsFadingTo(FADE_WAIT_FOR_HOST)) FadeIn();
}

void Game_Ctrl::OnHostRoomLoaded() {
  // Only a player the host took into its team follows it into a game.
  if (teaming_status != TEAMING_JOINED) return;
  // With the host's slot marked, IsTeamReady(TEAM_STATE_GAME) can come true on this device too.
  if (!team_states.empty()) team_states[0] = TEAM_STATE_GAME;
  if (!IsFadingTo(Game)) {
    ConsumePlayerItems();
    FadeTo(Game);
  }
}

void Game_Ctrl::OnEarlyUpdate() {
  // Tried again on every early update until it succeeds, because the scoreboard and the other
  // players' states may arrive after the room has started.
  if (is_game_started) return;
  StartWhenTeamReady();
}

void Game_Ctrl::StartWhenTeamReady() {
  eng::World& w = world();
  oScoreboard* sb = scoreboard(w);
  if (!sb || !IsTeamReady(TEAM_STATE_GAME)) return;
  // Set before the counts below, so that they are raised once per game; OnRoomStart and OnRoomEnd
  // clear it.
  is_game_started = true;
  w.log().Write("GAME START: :: team is ready");
  const int n = GetTeamSize();
  if (n > 1) kvl_ach_inc_step(8, 1);
  sb->_game_players = n;
  // A client's copy may have scored before its own start.
  sb->RecordBestScore();
  sb->ToggleTimeline(true, true);
  GameCtrlCalls& calls = w.Get<GameCtrlCalls>();
  if (calls.set_game_player_num) calls.set_game_player_num(n);
  // Read before the counter is raised: a first game played alone finds 0, opens the instructions
  // and then stores 1. A team of two gets them closed even on its first game.
  const bool first = progress_number("games_entered", 0) == 0;
  if (calls.toggle_instructions) calls.toggle_instructions(n == 1 && first ? 1 : 0, true);
  SetRecordNumber("games_entered", progress_number("games_entered", 0) + 1);
}

// --- The in-game display and the time-out.

void Game_Ctrl::OnPreDraw() {
  eng::World& w = world();
  if (!is_game_started || w.room() != Game) return;
  oScoreboard* sb = scoreboard(w);
  if (!sb) return;
  ShowGameDisplays();
  // The host and a device playing alone end the game by their own clock; a client at zero waits
  // until the scoreboard says the game has ended.
  const bool may_end = !knet_is_client() || sb->IsGameEnded();
  // The host's end is the game's: a client whose own copy still shows time
  // (a clock it took that came too late on the host, a freeze a message
  // late) ends with it once its clock has reached that end.
  const bool host_ended = knet_is_client() && sb->IsGameEnded() && sb->GetGameTime() >= sb->_game_end;
  // With 2 seconds left and no end from the host the game runs on. At 0 the host passes, but a
  // client passes only once IsGameEnded holds. is_game_over lets the ending below run a single
  // time.
  if ((sb->GetTimeRemaining() > 0 && !host_ended) || !may_end || is_game_over) return;
  GameOver();
  sb->ToggleTimeline(false, true);
  GameCtrlCalls& calls = w.Get<GameCtrlCalls>();
  if (calls.show_score) calls.show_score(sb->_score_earned);
  show_gameover_overlay();
  if (calls.time_display_off) calls.time_display_off();
  // Without this, ShowGameDisplays would go on setting the timer in the next frame.
  game_displays_off_ = true;
}

void Game_Ctrl::ShowGameDisplays() {
  if (game_displays_off_) return;
  // Used without a null test, because OnPreDraw has found the scoreboard just before calling.
  oScoreboard* sb = scoreboard(world());
  GameCtrlCalls& calls = world().Get<GameCtrlCalls>();
  if (calls.show_score) calls.show_score(sb->_score_earned);
  // The cast drops the fraction: 12.9 seconds show as 12, and the whole last second shows as 0.
  if (calls.show_time) calls.show_time(static_cast<int>(sb->GetTimeRemaining()));
}

void Game_Ctrl::GameOver() {
  eng::World& w = world();
  is_game_over = true;
  oScoreboard* sb = scoreboard(w);
  if (!sb) return;
  if (!knet_is_client()) {
    // Keeps the end later than the start: with a start of 500 and a clock of 500 the end becomes
    // 501. A client leaves this value to the host.
    sb->_game_end = std::max(knet_game_time(w, 0), sb->_game_start + 1);
  }
  const int players = sb->_game_players;
  const double score = sb->_score_earned;
  const double coins = sb->_coins_collected;
  // Counts games in a row without a boss: 2 becomes 3 after one more, and a game with a boss sets
  // it back to 0.
  games_no_boss = sb->_boss_spawned > 0 ? 0 : games_no_boss + 1;
  ga_earn_coins(coins, std::to_string(players) + "P game");
  ga_post_score(score, players);
  // A chain: achievement 1 is tried only if 0 answered true, and 2 only if both did.
  if (kvl_ach_set_step(0, score) && kvl_ach_set_step(1, score)) kvl_ach_set_step(2, score);
  kvl_ach_inc_step(is_nonanimal(my_char_id) ? 5 : 6, 1);
  kvl_ach_inc_step(3, coins);
  const double played = progress_number("games_played", 0) + 1;
  SetRecordNumber("games_played", played);
  // The test uses the raised count: a stored 2 gives 3, and the mission queue starts unless a
  // mission is already there.
  if (played >= 3) {
    oMissionManager* mm = w.First<oMissionManager>();
    if (mm && !mm->HasMission()) mm->StartMissionQueue();
  }
  // Comes after the counters, so that the raised values are in what is saved.
  if (progress_record().IsMap()) kvl_gamedata_save();
  if (const auto& refresh = w.Get<UiCalls>().refresh_messages) refresh();
}

// --- Pause.

bool Game_Ctrl::ClockPaused() const {
  // Having no scoreboard counts as paused, so OnPauseRequest then ignores a wish to pause.
  oScoreboard* sb = world().Last<oScoreboard>();
  return !sb || !sb->IsGameRunning();
}

bool Game_Ctrl::ToggleClock(bool run) {
  oScoreboard* sb = scoreboard(world());
  // PauseGame and OnHostPause go on only when this is true; a missing scoreboard gives false.
  return sb && sb->ToggleTimeline(run);
}

void Game_Ctrl::OpenPauseWindow() {
  // The window opens through a toggle, so one that is already open must be left alone. Game over
  // blocks opening, but ClosePauseWindow can still close it.
  if (world().room() != Game || is_game_over || ui_overlay_is_active(kPauseWindow)) return;
  ui_layer_toggle_active(kPauseWindow);
  if (const auto& t = world().Get<GameCtrlCalls>().toggle_instructions) t(0, false);
}

void Game_Ctrl::ClosePauseWindow() {
  if (world().room() != Game || !ui_overlay_is_active(kPauseWindow)) return;
  ui_go_back();
  if (const auto& t = world().Get<GameCtrlCalls>().toggle_instructions) t(0, true);
}

void Game_Ctrl::PauseGame(bool paused) {
  // The local clock decides first: if it refuses, neither a message nor a window follows. A host
  // tells its team, while a client asks the host, where OnPauseRequest leads back into this
  // method.
  if (ToggleClock(!paused)) {
    const double flag = paused ? 1 : 0;
    if (knet_is_host()) {
      knet_server_emit_team(KNET_ALL_PEERS, KNET_EVENT, KNET_EVENT_PAUSE_GAME, {flag});
    } else if (knet_is_client()) {
      knet_client_emit(KNET_OPERATION, KNET_OP_PAUSE_GAME, {flag});
    }
    if (paused) {
      OpenPauseWindow();
    } else {
      ClosePauseWindow();
    }
  }
  ResetVirtualStickRegions(world().Get<RuqGlobals>().vs_mode);
}

void Game_Ctrl::OnPauseRequest(int socket, bool paused) {
  eng::World& w = world();
  if (w.room() != Game || !is_game_started || is_game_over) {
    w.log().Write("SERVER :: got pause_game op when game's not running");
    return;
  }
  if (!SlotOfSocket(socket)) return;
  // Only a real change passes: a wish to pause a paused game or to resume a running one does
  // nothing.
  if (!ClockPaused() && paused) {
    PauseGame(true);
  } else if (ClockPaused() && !paused) {
    PauseGame(false);
  }
}

void Game_Ctrl::OnHostPause(bool paused) {
  // Unlike PauseGame this sends nothing, so the host's word is not echoed back to it.
  if (!ToggleClock(!paused)) return;
  if (paused) {
    OpenPauseWindow();
  } else {
    ClosePauseWindow();
  }
}

// --- Leaving.

void Game_Ctrl::LeaveGame() {
  ClearTeam();
  if (knet_is_host()) {
    knet_server_emit(KNET_ALL_PEERS, KNET_STATUS, KNET_STATUS_DISCONNECTED);
  } else if (knet_is_client()) {
    knet_client_emit(KNET_OPERATION, KNET_OP_LEAVE);
  }
  _graceful_leave = true;
  // The goodbye has to go out now, while the connection still stands; the next room start outside
  // the game takes it down.
  knet_flush();
  ui_room_goto(Cover, true);
}

void Game_Ctrl::RemoveLeftPlayer(int slot) {
  eng::World& w = world();
  if (oPlayerSpawnPoint* p = find_spawn_point(slot)) {
    if (eng::Instance* who = w.Find(p->player)) knet_entity_destroy(*who);
    p->player = KVL_NONE;
  }
  for (oPlayerNetworked* pn : w.All<oPlayerNetworked>()) {
    if (pn->player_index == slot) knet_entity_destroy(*pn);
  }
  oScoreboard* sb = scoreboard(w);
  // Judged after the leaver's spawn point is cleared, so only those who remain count. If one of
  // two players is drifting and the other leaves, nobody can rescue him and boss mode ends.
  if (sb && sb->IsInBossMode() && is_psp_all_drifting()) sb->ToggleBossMode(false, false);
}
