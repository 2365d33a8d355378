// Starting, pausing and ending a game across devices, and the fades.
#include <gtest/gtest.h>

#include <memory>

#include "core/audio_fn.h"
#include "engine/backend/headless/headless_audio.h"
#include "flow/oScoreboard.h"
#include "services/kvl_achievements.h"
#include "services/progress_record.h"
#include "support/lobby_net.h"
#include "ui/oUI_Tip_Msg.h"

namespace {

// Presses start, pause or runs out the clock on one device, lets simulated time pass, and then
// reads every device involved. The host has the last word: a client asks and waits, and it ends
// its game when the host's end arrives, not when its own clock is empty. Tests write straight into
// one device's copy of the team states or the scoreboard to make the copies disagree, since such a
// write is not sent to the others. The record of heard messages grows through a whole test, so a
// check that something was not heard has to come before the step that sends it.
bool HeardOp(LobbyNet::Device& d, int code) {
  for (const HeardEvent& h : d.heard->heard) {
    if (h.id == KNET_OPERATION && h.code == code) return true;
  }
  return false;
}

TEST(GameStart, FromTheHostOrAClientEveryClockStarts) {
  // Slot 0 is the host, which starts directly, and slot 1 is a client, whose press has to go
  // through the host first.
  for (int asker : {0, 1}) {
    SCOPED_TRACE(asker);
    LobbyNet n(3);
    n.FormTeam();
    n.On(n.dev(asker), [&] { n.dev(asker).gc().StartGameAction(); });
    // Three seconds cover the request, the fade, the room change and the wait until the whole team
    // has reported ready.
    n.Run(3000);
    for (auto& d : n.devices) {
      SCOPED_TRACE(d->address);
      EXPECT_EQ(d->world().room(), Game);
      EXPECT_TRUE(d->gc().is_game_started);
      EXPECT_TRUE(d->world().log().Contains("GAME START: :: team is ready"));
      oScoreboard* sb = d->world().Last<oScoreboard>();
      ASSERT_NE(sb, nullptr);
      EXPECT_TRUE(sb->IsGameRunning());
      EXPECT_EQ(sb->_game_players, 3);
    }
  }
}

TEST(GameStart, ARefusedClientFadesBackIntoItsLobby) {
  LobbyNet n(2);
  n.FormTeam();
  // The host is busy, but the client has not heard yet.
  n.host().gc().team_states[0] = TEAM_STATE_BUSY;
  n.On(n.dev(1), [&] { n.dev(1).gc().StartGameAction(); });
  // The client starts to darken at once, before any answer, with a special target in place of a
  // room. A refusal therefore has to undo a fade already under way.
  EXPECT_EQ(n.dev(1).gc().fade_to_room, FADE_WAIT_FOR_HOST);
  n.Run(2000);
  Game_Ctrl& client = n.dev(1).gc();
  EXPECT_EQ(n.dev(1).world().room(), Lobby);
  EXPECT_EQ(client.fade_to_room, FADE_NONE);
  // Zero or less means fully clear, as a fade may begin or rest below zero.
  EXPECT_LE(client.fade_value, 0);
  // The freeze timer has to be back at zero too, or the lobby would be visible again but still
  // frozen.
  EXPECT_EQ(n.dev(1).ui().ui_freeze_timer, 0);
  EXPECT_EQ(n.host().world().room(), Lobby);
}

TEST(GameStart, AHostTeamThatIsNotReadyKeepsAdvertising) {
  LobbyNet n(2);
  n.FormTeam();
  n.host().gc().team_states[1] = TEAM_STATE_BUSY;
  n.On(n.host(), [&] { n.host().gc().StartGameAction(); });
  // The refusal has to come before the host stops advertising, or a failed start would leave it
  // hidden from new players.
  EXPECT_TRUE(n.host().world().First<oKVL_PeerDiscoverer>()->discoverable);
  EXPECT_EQ(n.host().gc().fade_to_room, FADE_NONE);
}

// The sound is chosen on the pressing device at the moment of the press, from its own copy of the
// team states, so no network time passes before the checks.
TEST(GameStart, APressSoundsTheStartOrAClickWhenTheTeamIsNotReady) {
  struct Case {
    const char* name;
    int devices;
    int asker;
    bool ready;
    int presses;
    int sound;      // playing right after the presses
    int not_sound;  // silent
  };
  const Case cases[] = {
      {"alone", 1, 0, true, 1, SFX_GAME_START, SFX_CLICK},
      {"host, team ready", 2, 0, true, 1, SFX_GAME_START, SFX_CLICK},
      {"host, a player busy", 2, 0, false, 1, SFX_CLICK, SFX_GAME_START},
      {"client, team ready", 2, 1, true, 1, SFX_GAME_START, SFX_CLICK},
      {"client, the host busy", 2, 1, false, 1, SFX_CLICK, SFX_GAME_START},
      // Waiting for the host is no refusal.
      {"client, pressed again while it waits", 2, 1, true, 2, SFX_GAME_START, SFX_CLICK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LobbyNet n(c.devices);
    n.FormTeam();
    LobbyNet::Device& d = n.dev(c.asker);
    eng::HeadlessAudio* audio = nullptr;
    // The backend is swapped after the team has formed, so sounds from joining cannot count. The
    // world takes ownership, hence the plain pointer kept for the checks, and audio_init has to
    // follow the swap to work on the new backend.
    n.On(d, [&] {
      auto a = std::make_unique<eng::HeadlessAudio>();
      audio = a.get();
      d.world().set_audio(std::move(a));
      audio_init();
    });
    // The busy mark goes on the other player's slot: slot 1 when the host presses, slot 0 when the
    // client does.
    if (!c.ready) d.gc().team_states[c.asker == 0 ? 1 : 0] = TEAM_STATE_BUSY;
    // Nothing runs between presses, so the second one is sure to come while the first still waits
    // for the host.
    for (int k = 0; k < c.presses; ++k) n.On(d, [&] { d.gc().StartGameAction(); });
    EXPECT_TRUE(audio->IsClipPlaying(sfx_entry(c.sound)->clip));
    EXPECT_FALSE(audio->IsClipPlaying(sfx_entry(c.not_sound)->clip));
    // A press that is accepted leaves a fade pending, which for a client may still be the wait for
    // the host.
    EXPECT_EQ(d.gc().fade_to_room != FADE_NONE, c.ready);
    // The tip "err_ready" comes with a refusal only.
    EXPECT_EQ(d.world().First<oUI_Tip_Msg>() != nullptr, !c.ready);
  }
}

TEST(Pause, AClientPausingAPausedHostChangesNothingThere) {
  LobbyNet n(2);
  n.FormTeam();
  n.StartFromHost();
  n.On(n.host(), [&] { n.host().gc().PauseGame(true); });
  n.Run(200);
  oScoreboard* client_sb = n.dev(1).world().Last<oScoreboard>();
  ASSERT_NE(client_sb, nullptr);
  EXPECT_FALSE(client_sb->IsGameRunning());
  EXPECT_TRUE(n.dev(1).ui().OverlayIsActive("UI_GamePause"));
  n.On(n.dev(1), [&] { n.dev(1).gc().PauseGame(true); });
  n.Run(200);
  // The client already knows the game is paused, so its own pause is not sent. This has to be
  // checked before the resume below, which arrives under the same operation code.
  EXPECT_FALSE(HeardOp(n.host(), KNET_OP_PAUSE_GAME));
  // A resume from the client travels through the host to everybody.
  n.On(n.dev(1), [&] { n.dev(1).gc().PauseGame(false); });
  n.Run(200);
  EXPECT_TRUE(HeardOp(n.host(), KNET_OP_PAUSE_GAME));
  EXPECT_TRUE(n.host().world().Last<oScoreboard>()->IsGameRunning());
  EXPECT_TRUE(client_sb->IsGameRunning());
  EXPECT_FALSE(n.dev(1).ui().OverlayIsActive("UI_GamePause"));
}

// A client whose clock reads zero stays in the game until the host's message comes, so the two
// can't end on different results.
TEST(GameOver, TheClientEndsOnlyOnceTheHostsEndArrives) {
  LobbyNet n(2);
  n.FormTeam();
  n.StartFromHost();
  oScoreboard* host_sb = n.host().world().Last<oScoreboard>();
  oScoreboard* client_sb = n.dev(1).world().Last<oScoreboard>();
  ASSERT_TRUE(host_sb && client_sb);
  const double now = n.On(n.host(), [] { return knet_game_time(0); });
  for (oScoreboard* sb : {host_sb, client_sb}) {
    // Both copies get the same start and a length of one second, so they run out together without
    // playing a full game.
    sb->_game_start = now;
    sb->_time_total = 1;
  }
  // Both copies run out while what the host sends is held.
  n.net.Stall(n.host().address, n.dev(1).address, 1500);
  // After 1300 ms the one-second game is over on the host, but the 1500 ms hold still keeps that
  // news from the client.
  n.Run(1300);
  EXPECT_EQ(client_sb->GetTimeRemaining(), 0);
  EXPECT_TRUE(n.host().gc().IsGameOver());
  EXPECT_GT(host_sb->_game_end, host_sb->_game_start);
  EXPECT_FALSE(n.dev(1).gc().IsGameOver());
  // This brings the total to 2100 ms, well past the hold, so the end has been delivered.
  n.Run(800);
  EXPECT_TRUE(n.dev(1).gc().IsGameOver());
  EXPECT_TRUE(n.dev(1).ui().OverlayIsActive("UI_GameOverLayer"));
}

// The host's end is the game's: a client whose copy still shows time (a
// clock it took came too late on the host) ends with it all the same.
TEST(GameOver, AClientWithTimeLeftEndsAtTheHostsEnd) {
  LobbyNet n(2);
  n.FormTeam();
  n.StartFromHost();
  oScoreboard* host_sb = n.host().world().Last<oScoreboard>();
  oScoreboard* client_sb = n.dev(1).world().Last<oScoreboard>();
  ASSERT_TRUE(host_sb && client_sb);
  const double now = n.On(n.host(), [] { return knet_game_time(0); });
  for (oScoreboard* sb : {host_sb, client_sb}) sb->_game_start = now;
  host_sb->_time_total = 1;
  // With 6 seconds against the host's 1, the client still has about 4 left when it is checked
  // after 2000 ms.
  client_sb->_time_total = 6;
  n.Run(1200);
  ASSERT_TRUE(n.host().gc().IsGameOver());
  n.Run(800);
  // Time left proves that the end came from the host and not from the client's own clock.
  EXPECT_GT(client_sb->GetTimeRemaining(), 0);
  EXPECT_TRUE(n.dev(1).gc().IsGameOver());
  EXPECT_TRUE(n.dev(1).ui().OverlayIsActive("UI_GameOverLayer"));
}

TEST(GameOver, ScoreAchievementsAreReachedInTurn) {
  PlayWorld w;
  // The links are installed before the data controller is created, so they are in place when it
  // starts.
  InstallDataCtrlLinks(w.world);
  w.world.Create<Data_Ctrl>();
  w.Run(2);
  ASSERT_NE(w.scoreboard(), nullptr);
  w.scoreboard()->_score_earned = 150;
  w.gc->GameOver();
  // A score of 150 fills the first achievement, which stops at 100. The second then takes the full
  // 150, not the remaining 50, and the third stays at 0 because its turn has not come.
  EXPECT_EQ(kvl_ach_get_step(0), 100);
  EXPECT_EQ(kvl_ach_get_step(1), 150);
  EXPECT_EQ(kvl_ach_get_step(2), 0);
  EXPECT_EQ(progress_number("games_played"), 1);
  EXPECT_EQ(w.gc->games_no_boss, 1);
}

TEST(Fades, StartFromTheCurrentDarknessAndFadeInForTheCurrentRoom) {
  PlayWorld w(PlayWorld::Setup{}.StartIn(Lobby));
  Game_Ctrl& gc = *w.gc;
  gc.fade_value = 1;
  gc.FadeIn();
  // 22 frames of 16.7 ms make about 367 ms, so the fade is caught between dark and clear.
  w.Run(22, 1000.0 / 60);  // about half of the 750 ms
  const double halfway = gc.fade_value;
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 1);
  gc.FadeTo(Cover);
  // The new fade takes over the present darkness; starting from 0 or 1 instead would make the
  // screen jump.
  EXPECT_EQ(gc.fade_from, std::clamp(halfway, 0.0, 1.0));
  EXPECT_EQ(gc.fade_target, 1);
  // The target is the room already shown, so there is nothing to leave and the fade runs towards
  // clear, 0, instead of dark, 1.
  gc.FadeTo(Lobby);
  EXPECT_EQ(gc.fade_to_room, Lobby);
  EXPECT_EQ(gc.fade_target, 0);
  // A fade from clear to dark starts below zero and ends changing the room.
  gc.FadeClear();
  gc.FadeTo(Cover);
  w.Run(1);
  EXPECT_LT(gc.fade_value, 0);
  // The room changes only at the end of the fade, so it needs these further frames.
  w.Run(60);
  EXPECT_EQ(w.world.room(), Cover);
}

}  // namespace
