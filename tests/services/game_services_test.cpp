/*
 * Drives the game-services managers with scripted clients and posted async results, and checks the
 * calls that go out, the events that come back and the log. The system decides which manager
 * kvl_gs_init returns, and the kvl_cloud_, kvl_ach_ and kvl_lb_ functions then work through it.
 * Outgoing calls are kept as text in the client's list; results are posted as maps with an id,
 * type or status, and an oGSEventRecorder notes what they raise as "login N" or "cloud N". The
 * client has to be set before kvl_gs_init, because the Play Games manager signs in silently as it
 * starts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scripted_clients.h"
#include "services/kvl_achievements.h"
#include "services/kvl_gs_fn.h"
#include "services/oKVL_AppleGameCenterManager.h"
#include "services/oKVL_DummyGSManager.h"
#include "services/oKVL_GooglePlayGameServicesManager.h"
#include "services_world.h"

namespace {

using Strings = std::vector<std::string>;

// An Android device with a scripted Play Games client and its manager.
struct PlayGamesWorld : ServicesWorld {
  // The order matters: the client is set before the manager exists so that its first sign-in has
  // somewhere to go, and the call list is cleared last so that tests do not see that sign-in among
  // their own calls.
  PlayGamesWorld() : ServicesWorld(eng::OsType::kAndroid) {
    GameServicesClientsOf(world).play_games = client;
    gs = world.Find<oKVL_GameServicesManager>(kvl_gs_init());
    recorder = world.Create<oGSEventRecorder>();
    client->calls.clear();
  }
  void SignInResult(const eng::Value& player, const eng::Value& name = {}) {
    eng::Value r = Map({{"id", KVL_GS_SIGN_IN_RESULT_ID}});
    // An undefined argument leaves its key out altogether, so a missing player id can be told from
    // one of the wrong kind.
    if (!player.IsUndefined()) r.Set("playerid", player);
    if (!name.IsUndefined()) r.Set("name", name);
    Post(eng::AsyncKind::kSocial, r);
  }
  std::shared_ptr<ScriptedPlayGames> client = std::make_shared<ScriptedPlayGames>();
  oKVL_GameServicesManager* gs = nullptr;
  oGSEventRecorder* recorder = nullptr;
};

TEST(GameServices, TheSystemPicksTheManager) {
  struct Case {
    eng::OsType os;
    const char* manager;
  };
  // A system without a manager of its own gets the base type, whose methods are harmless defaults.
  const Case cases[] = {
      {eng::OsType::kAndroid, "oKVL_GooglePlayGameServicesManager"},
      {eng::OsType::kIos, "oKVL_AppleGameCenterManager"},
      {eng::OsType::kTvos, "oKVL_AppleGameCenterManager"},
      {eng::OsType::kWindows, "oKVL_DummyGSManager"},
      {eng::OsType::kMacos, "oKVL_DummyGSManager"},
      {eng::OsType::kLinux, "oKVL_DummyGSManager"},
      {eng::OsType::kOther, "oKVL_GameServicesManager"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manager);
    ServicesWorld w(c.os);
    EXPECT_EQ(kvl_gs_manager_type(c.os).name, c.manager);
    auto* gs = w.world.Find(kvl_gs_init());
    ASSERT_NE(gs, nullptr);
    EXPECT_EQ(gs->type().name, c.manager);
    EXPECT_TRUE(gs->persistent);
    // Counting by the base type shows that a single manager exists, whichever derived type was
    // chosen.
    EXPECT_EQ(w.world.Count(oKVL_GameServicesManager::StaticType()), 1);
  }
}

TEST(GameServices, StartingSignsInSilently) {
  ServicesWorld w(eng::OsType::kAndroid);
  auto client = std::make_shared<ScriptedPlayGames>();
  GameServicesClientsOf(w.world).play_games = client;
  auto* gs = w.world.Find<oKVL_GameServicesManager>(kvl_gs_init());
  // The silent sign-in is there before any call to Login, so it comes from the manager's own
  // start.
  EXPECT_EQ(client->calls, Strings{"sign in silently"});
  gs->Login(true);
  gs->Logout();
  EXPECT_EQ(client->calls, (Strings{"sign in silently", "sign in interactively", "sign out"}));
}

TEST(GameServices, SignInResultsRaiseTheirEventAndFetchOnSuccess) {
  struct Case {
    const char* what;
    eng::Value player, name;
    bool cloud;
    Strings events;
    int fetches;
    const char* line;  // a log line expected, or null
  };
  // Login 0 is success, 1 cancelled and 2 failed. The player id is text, so "-1" means cancelled
  // while the number -1 is refused and raises nothing. The anonymous check comes first: "-1" with
  // the name "Anonymous" is still a success. Each success fetches the cloud copy, anonymous ones
  // too, unless the client has no cloud.
  const Case cases[] = {
      {"a player", "g1234", "Ann", true, {"login 0"}, 1, nullptr},
      {"anonymous id", "-4", "x", true, {"login 0"}, 1, "Login ::: signed in anonymously"},
      {"anonymous name",
       "g9",
       "Anonymous",
       true,
       {"login 0"},
       1,
       "Login ::: signed in anonymously"},
      {"anonymous comes before cancel", "-1", "Anonymous", true, {"login 0"}, 1, nullptr},
      {"cancelled", "-1", "Ann", true, {"login 1"}, 0, nullptr},
      {"failed", "-2", {}, true, {"login 2"}, 0, nullptr},
      {"a player without cloud", "g1234", "Ann", false, {"login 0"}, 0, nullptr},
      {"no player id", {}, "Ann", true, {}, 0, "FATAL ::: no playerid in async_load"},
      {"a number for an id", -1, "Ann", true, {}, 0, "FATAL ::: wrong kind of playerid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayGamesWorld w;
    w.client->cloud_enabled = c.cloud;
    w.SignInResult(c.player, c.name);
    EXPECT_EQ(w.recorder->events, c.events);
    EXPECT_EQ(w.client->Count("fetch"), c.fetches);
    // Null means that no line is asked for, not that none may appear: the "-1" row with the name
    // "Anonymous" leaves the log unchecked.
    if (c.line) {
      EXPECT_TRUE(w.world.log().Contains(c.line));
    }
  }
}

TEST(GameServices, EverySignInFetchesAgain) {
  PlayGamesWorld w;
  w.SignInResult("g1");
  w.SignInResult("g1");
  // Id 1003 is not the sign-in result id, so even with a player id it starts no fetch and the
  // count stays at 2.
  w.world.PostAsync(eng::AsyncKind::kSocial, Map({{"id", 1003}, {"playerid", "g1"}}));
  w.world.RunFrame();
  EXPECT_EQ(w.client->Count("fetch"), 2);
}

TEST(GameServices, ThePhoneCapDropsWritesWithinFiveSeconds) {
  struct Case {
    const char* what;
    bool signed_in;
    double second_after_ms;
    bool first_written, second_written;
  };
  // More than 5000 ms must have passed since the last write, so exactly 5000 is still too early.
  // The first write has nothing before it and goes out at once.
  const Case cases[] = {
      {"3 s later", true, 3000, true, false},
      {"5.1 s later", true, 5100, true, true},
      {"exactly 5000 ms later", true, 5000, true, false},
      {"signed out", false, 6000, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayGamesWorld w;
    w.client->signed_in = c.signed_in;
    EXPECT_EQ(w.gs->SaveToCloud("{\"a\":1}", "d1"), c.first_written);
    w.clock->AdvanceMs(c.second_after_ms);
    EXPECT_EQ(w.gs->SaveToCloud("{\"a\":2}", "d2"), c.second_written);
    Strings writes;
    if (c.first_written) writes.push_back("write {\"a\":1} | d1");
    if (c.second_written) writes.push_back("write {\"a\":2} | d2");
    EXPECT_EQ(w.client->calls, writes);
    // The same line is logged for every refused write, including the signed-out row, where the cap
    // is not the reason.
    EXPECT_EQ(w.world.log().Contains("SaveToCloud ::: skipped due to frequency cap"),
              !c.first_written || !c.second_written);
  }
}

TEST(GameServices, ADroppedWriteIsNotCountedAsTheLastOne) {
  PlayGamesWorld w;
  ASSERT_TRUE(w.gs->SaveToCloud("a", "d"));
  w.clock->AdvanceMs(4000);
  EXPECT_FALSE(w.gs->SaveToCloud("b", "d"));
  // If the dropped attempt had restarted the clock, only 1001 ms would have passed here and this
  // write would be refused too.
  w.clock->AdvanceMs(1001);  // 5001 ms after the write that went out
  EXPECT_TRUE(w.gs->SaveToCloud("c", "d"));
}

TEST(GameServices, TheDescriptionCarriesThePlayTime) {
  struct Case {
    double played, progress;
    const char* description;
  };
  // Values of zero or less are left out, and with both gone the description stays plain text
  // instead of JSON. The others are rounded to whole numbers, halves upwards: 90.4 gives 90,
  // 1234.5 gives 1235 and 2.5 gives 3.
  const Case cases[] = {
      {-1, -1, "AutoSave"},
      {0, -1, "AutoSave"},
      {0, 0, "AutoSave"},
      {90.6, -1, "{\"description\":\"AutoSave\",\"playedTime\":91}"},
      {90.4, -1, "{\"description\":\"AutoSave\",\"playedTime\":90}"},
      {0, 2.5, "{\"description\":\"AutoSave\",\"progressValue\":3}"},
      {1234.5, 7, "{\"description\":\"AutoSave\",\"playedTime\":1235,\"progressValue\":7}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    PlayGamesWorld w;
    kvl_cloud_string_save("{}", "AutoSave", c.played, c.progress);
    EXPECT_EQ(w.client->calls, Strings{std::string("write {} | ") + c.description});
  }
}

TEST(GameServices, CloudResultsOfPlayGames) {
  struct Case {
    const char* what;
    eng::Value result;
    Strings events;
    const char* data_string;  // in the event, or null when absent
    const char* desc_string;
    eng::Value cached;
  };
  // Status 0 is a finished fetch (cloud 8) and 3 a finished commit (cloud 7); other numbers and a
  // status given as text raise nothing. Only a resultString that is text is cached and passed on.
  // With anything else the fetch still raises its event, but without data, and the cache stays at
  // none.
  const Case cases[] = {
      {"fetched",
       Map({{"status", 0}, {"resultString", "{\"x\":1}"}, {"description", "d"}}),
       {"cloud 8"},
       "{\"x\":1}",
       "d",
       "{\"x\":1}"},
      {"fetched, nothing there", Map({{"status", 0}}), {"cloud 8"}, nullptr, nullptr, -4},
      {"fetched, data of another kind",
       Map({{"status", 0}, {"resultString", 12}}),
       {"cloud 8"},
       nullptr,
       nullptr,
       -4},
      {"committed", Map({{"status", 3}}), {"cloud 7"}, nullptr, nullptr, -4},
      {"another status", Map({{"status", 1}, {"resultString", "x"}}), {}, nullptr, nullptr, -4},
      {"a status that is text",
       Map({{"status", "0"}, {"resultString", "x"}}),
       {},
       nullptr,
       nullptr,
       -4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayGamesWorld w;
    w.Post(eng::AsyncKind::kCloud, c.result);
    EXPECT_EQ(w.recorder->events, c.events);
    EXPECT_EQ(w.gs->GetCachedCloudSaveString(), c.cached);
    // Without an event there are no parameters to look at, and index 0 would be out of range.
    if (c.events.empty()) continue;
    const eng::Value& p = w.recorder->cloud_params[0];
    EXPECT_EQ(p.Has("data_string"), c.data_string != nullptr);
    EXPECT_EQ(p.Has("desc_string"), c.desc_string != nullptr);
    // A missing key reads as empty text here, so the Has checks above are what separates absent
    // from empty.
    EXPECT_EQ(p.Get("data_string").AsText(), c.data_string ? c.data_string : "");
    EXPECT_EQ(p.Get("desc_string").AsText(), c.desc_string ? c.desc_string : "");
  }
}

TEST(GameServices, SyncNoticesOfPlayGames) {
  PlayGamesWorld w;
  // With consent and cloud support a player starts out of sync and has to wait for a first notice.
  EXPECT_FALSE(w.gs->IsCloudSaveInSync());
  EXPECT_FALSE(kvl_cloud_is_sync());
  w.Post(eng::AsyncKind::kSocial, Map({{"type", "cloud_sync_complete"}}));
  EXPECT_TRUE(kvl_cloud_is_sync());
  // Nothing has been fetched yet, so the notice carries no data. After the fetch below, the same
  // notice carries the cached "{}".
  EXPECT_FALSE(w.recorder->cloud_params[0].Has("data_string"));
  w.Post(eng::AsyncKind::kCloud, Map({{"status", 0}, {"resultString", "{}"}}));
  w.Post(eng::AsyncKind::kSocial, Map({{"type", "cloud_sync_complete"}}));
  EXPECT_EQ(w.recorder->cloud_params.back().Get("data_string").AsText(), "{}");
  w.Post(eng::AsyncKind::kSocial, Map({{"type", "cloud_sync_conflict"}}));
  w.Post(eng::AsyncKind::kSocial, Map({{"type", "cloud_sync_failure"}}));
  // A conflict or a failure raises its event but leaves the sync state alone; only the invalidated
  // notice takes it back.
  EXPECT_TRUE(kvl_cloud_is_sync());
  w.Post(eng::AsyncKind::kSocial, Map({{"type", "cloud_sync_invalidated"}}));
  EXPECT_FALSE(kvl_cloud_is_sync());
  w.Post(eng::AsyncKind::kSocial, Map({{"type", "cloud_sync_other"}}));
  EXPECT_EQ(w.recorder->events,
            (Strings{"cloud 3", "cloud 8", "cloud 3", "cloud 4", "cloud 5", "cloud 6"}));
  // Without consent or cloud support nobody waits for a copy.
  w.client->login_consent = false;
  EXPECT_TRUE(kvl_cloud_is_sync());
  // Consent is given back first, so that the next check depends on cloud support alone.
  w.client->login_consent = true;
  w.client->cloud_enabled = false;
  EXPECT_TRUE(kvl_cloud_is_sync());
}

TEST(GameServices, AchievementsAndBoardsReachPlayGames) {
  PlayGamesWorld w;
  w.gs->PostAchievement("ach_a", 50);
  w.gs->IncrementAchievement("ach_b", 2);
  w.gs->PostLeaderboardScore("lb_1", 1234);
  w.gs->ShowAchievements();
  w.gs->ShowLeaderboards();
  EXPECT_EQ(w.client->calls, (Strings{"percent ach_a 50", "increment ach_b 2", "score lb_1 1234",
                                      "show achievements", "show leaderboards"}));
}

TEST(GameServices, TheProgressReportsReachTheManager) {
  PlayGamesWorld w;
  // The links are installed before the first report, as the kvl_ach_ and kvl_lb_ calls below have
  // to find their way to the manager.
  InstallGameServicesLinks();
  // Steps go out as a percentage of what the achievement needs: 50 steps arrive as 50, while the
  // single step of the next one arrives as 100.
  kvl_ach_set_step(ACH_SCORE_100, 50);
  kvl_ach_set_step(ACH_COOP_GAME, 1);
  kvl_lb_post_score(LB_PLAYERS_2, 870);
  kvl_ach_show();
  kvl_lb_show();
  EXPECT_EQ(w.client->calls,
            (Strings{"percent ach_score_100 50", "percent ach_coop_game 100",
                     "score lb_players_2 870", "show achievements", "show leaderboards"}));
}

TEST(GameServices, TheIntakeLogsResultsWithoutTheirKeysOnEveryManager) {
  struct Case {
    const char* what;
    eng::AsyncKind kind;
    eng::Value data;
    Strings lines;  // every FATAL line, in order
  };
  // A value of the wrong kind is logged and then treated as missing, which is why those rows
  // expect two lines. One usable key is enough: a text id or a type alone passes without a
  // complaint. Networking is ignored before its data is looked at, so even no data logs nothing.
  const Case cases[] = {
      {"social without data", eng::AsyncKind::kSocial, {}, {"FATAL ::: no async_load"}},
      {"social without id or type",
       eng::AsyncKind::kSocial,
       Map({{"name", "x"}}),
       {"FATAL ::: no id, nor type in async_load"}},
      {"an id that is no id",
       eng::AsyncKind::kSocial,
       Map({{"id", true}}),
       {"FATAL ::: wrong kind of id in async_load", "FATAL ::: no id, nor type in async_load"}},
      {"a type that is no text",
       eng::AsyncKind::kSocial,
       Map({{"type", 3}}),
       {"FATAL ::: wrong kind of type in async_load", "FATAL ::: no id, nor type in async_load"}},
      {"a text id",
       eng::AsyncKind::kSocial,
       Map({{"id", "\"kvl_att\""}, {"type", "auth_result"}}),
       {}},
      {"a scan", eng::AsyncKind::kSocial, Map({{"type", "kvl_qr_scan"}, {"result", "x"}}), {}},
      {"cloud without data", eng::AsyncKind::kCloud, {}, {"FATAL ::: no async_load"}},
      {"cloud without status",
       eng::AsyncKind::kCloud,
       Map({{"resultString", "x"}}),
       {"FATAL ::: no status in async_load"}},
      {"a status that is text",
       eng::AsyncKind::kCloud,
       Map({{"status", "3"}}),
       {"FATAL ::: wrong kind of status in async_load", "FATAL ::: no status in async_load"}},
      {"networking is not ours", eng::AsyncKind::kNetworking, {}, {}},
  };
  // These four systems give the four manager types, so every row is checked against each of them.
  for (eng::OsType os :
       {eng::OsType::kAndroid, eng::OsType::kIos, eng::OsType::kLinux, eng::OsType::kOther}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      ServicesWorld w(os);
      GameServicesClientsOf(w.world).play_games = std::make_shared<ScriptedPlayGames>();
      auto* gs = w.world.Find<oKVL_GameServicesManager>(kvl_gs_init());
      SCOPED_TRACE(gs->type().name);
      auto* rec = w.world.Create<oGSEventRecorder>();
      // The frame has to run before the recorder and the log are cleared; otherwise the desktop
      // manager's own fetch would show up as an event of the posted result.
      w.world.RunFrame();  // the desktop's own fetch
      rec->events.clear();
      w.world.log().Clear();
      w.Post(c.kind, c.data);
      Strings fatal;
      for (const auto& line : w.world.log().lines()) {
        // rfind from position 0 matches only at the start of the line, so a "FATAL" further along
        // does not count.
        if (line.rfind("FATAL", 0) == 0) fatal.push_back(line);
      }
      EXPECT_EQ(fatal, c.lines);
      EXPECT_TRUE(rec->events.empty());
    }
  }
}

TEST(GameServices, GameCenterSignsInAndNothingMore) {
  ServicesWorld w(eng::OsType::kIos);
  auto client = std::make_shared<ScriptedGameCenter>();
  GameServicesClientsOf(w.world).game_center = client;
  auto* gs = w.world.Find<oKVL_GameServicesManager>(kvl_gs_init());
  auto* rec = w.world.Create<oGSEventRecorder>();
  // Cloud saving is not supported here, so there is no copy to wait for and the sync state reads
  // as done.
  EXPECT_TRUE(kvl_cloud_is_sync());
  EXPECT_FALSE(kvl_cloud_sync());
  EXPECT_TRUE(gs->HasLoginConsent());
  EXPECT_FALSE(gs->IsLoggedIn());
  EXPECT_FALSE(gs->IsCloudSaveSupported());
  // Every result with the sign-in id is a success; it fetches nothing.
  for (const char* player : {"-1", "-2", "p"}) {
    w.Post(eng::AsyncKind::kSocial, Map({{"id", 1002}, {"playerid", player}}));
  }
  w.Post(eng::AsyncKind::kSocial, Map({{"id", 9817}, {"type", "init_complete"}}));
  w.Post(eng::AsyncKind::kSocial, Map({{"type", "cloud_sync_invalidated"}}));
  w.Post(eng::AsyncKind::kCloud, Map({{"status", 0}, {"resultString", "{}"}}));
  EXPECT_EQ(rec->events, (Strings{"login 0", "login 0", "login 0"}));
  // Its capped write never finds a player.
  for (int i = 0; i < 3; ++i) {
    // Each try comes 6000 ms after the one before, beyond the cap, so the refusals are due to the
    // missing player. They log the frequency cap line all the same.
    w.clock->AdvanceMs(6000);
    EXPECT_FALSE(gs->SaveToCloud("{}", "AutoSave"));
  }
  kvl_cloud_string_save("{}", "AutoSave", 10);
  EXPECT_TRUE(client->calls.empty());
  EXPECT_TRUE(w.world.log().Contains("SaveToCloud ::: skipped due to frequency cap"));
  EXPECT_TRUE(kvl_cloud_is_sync());
}

TEST(GameServices, TheBaseManagerIsSafeDefaults) {
  ServicesWorld w(eng::OsType::kOther);
  // Before any manager exists nothing waits and nothing is written.
  EXPECT_TRUE(kvl_cloud_is_sync());
  EXPECT_FALSE(kvl_cloud_sync());
  kvl_cloud_string_save("{}", "AutoSave", 5);
  kvl_cloud_erase();
  auto* gs = w.world.Find<oKVL_GameServicesManager>(kvl_gs_init());
  auto* rec = w.world.Create<oGSEventRecorder>();
  EXPECT_TRUE(gs->HasLoginConsent());
  EXPECT_FALSE(gs->IsLoggedIn());
  EXPECT_FALSE(gs->IsCloudSaveSupported());
  EXPECT_TRUE(gs->IsCloudSaveInSync());
  EXPECT_FALSE(gs->SaveToCloud("{}", "AutoSave"));
  EXPECT_EQ(gs->GetCachedCloudSaveString(), eng::Value(-4));
  EXPECT_TRUE(kvl_cloud_is_sync());
  EXPECT_FALSE(kvl_cloud_sync());
  w.Post(eng::AsyncKind::kSocial, Map({{"id", 1002}, {"playerid", "p"}}));
  // One more frame leaves room for a delayed event, so the empty list covers those as well.
  w.world.RunFrame();
  EXPECT_TRUE(rec->events.empty());
}

TEST(GameServices, PlayGamesWithoutAClientHasNoPlayer) {
  ServicesWorld w(eng::OsType::kAndroid);
  auto* gs = w.world.Find<oKVL_GameServicesManager>(kvl_gs_init());
  // Without a client consent reads as false, and that is why kvl_cloud_is_sync below is true:
  // nobody waits for a copy that cannot come.
  EXPECT_FALSE(gs->HasLoginConsent());
  EXPECT_FALSE(gs->IsLoggedIn());
  EXPECT_FALSE(gs->SaveToCloud("{}", "AutoSave"));
  EXPECT_FALSE(kvl_cloud_sync());
  EXPECT_TRUE(kvl_cloud_is_sync());
  // Nothing is compared here; the call only has to return when there is no client to pass it to.
  gs->PostAchievement("a", 100);
}

TEST(GameServices, CloudSyncFetchesOnlyForASignedInPlayerWithCloud) {
  struct Case {
    bool signed_in, cloud, fetched;
  };
  // Each refused row switches off just one of the two conditions, so each is shown to block the
  // fetch by itself.
  const Case cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.signed_in << c.cloud);
    PlayGamesWorld w;
    w.client->signed_in = c.signed_in;
    w.client->cloud_enabled = c.cloud;
    EXPECT_EQ(kvl_cloud_sync(), c.fetched);
    // The return value and the client's call list must agree, so a true without a real fetch would
    // be noticed.
    EXPECT_EQ(w.client->Count("fetch"), c.fetched ? 1 : 0);
  }
}

}  // namespace
