// The game events between devices with the host's sender checks, the
// boosters, the ads, and the join code.
#include <gtest/gtest.h>

#include "core/audio_fn.h"
#include "flow/game_ctrl_calls.h"
#include "flow/join_code.h"
#include "flow/oScoreboard.h"
#include "hostiles/oHammer.h"
#include "net/knet_codecs.h"
#include "services/item_fn.h"
#include "services/oKVL_Ads.h"
#include "support/lobby_net.h"
#include "ui/ui_screen_fn.h"

namespace {

// Runs several simulated devices, each with its own world, and checks what a message, a hook or a
// scanned code leaves behind. A game event goes from one device to the host, which may refuse it,
// trim its values or pass it on; a third device records what reaches it, so refusal shows as
// silence there. The ad tests replace the controller's platform hooks with counters and flags
// before they trigger anything. The join code is checked twice, first as parsed text and then as a
// scan result arriving in a room.
constexpr double kFar = 4000000000;  // a game time long after the host's

// A team of three in a game, and a fourth device linked to the host but
// never admitted.
struct InGame {
  // Devices 1 and 2 take slots 1 and 2 because each is accepted before the next asks. Device 3
  // only opens a link and sends no join request, so it has a connection but no slot. All this has
  // to precede the start, since the tests send events into a running game.
  InGame() : n(4) {
    for (int i = 1; i <= 2; ++i) {
      n.AskToJoin(i);
      n.Answer(true);
    }
    n.On(n.dev(3), [] { knet_start_client("127.0.0.2"); });
    n.StartFromHost();
  }
  // Device 2 is the observer, so the sender must be another device. Its record is cleared first,
  // which keeps Relayed to the results of this one send. The 300 ms cover both hops, sender to
  // host and host to device 2.
  void Send(int from, int code, const std::vector<double>& v) {
    n.dev(2).heard->heard.clear();
    n.On(n.dev(from), [&] { knet_client_emit(KNET_EVENT, code, v); });
    n.Run(300);
  }
  std::vector<HeardEvent> Relayed(int code) { return n.dev(2).heard->Events(code); }
  LobbyNet n;
};

// Each row pairs a sender with a payload that names a player slot, and the host compares the two.
// The slot's place differs by event: third for a dash or a hammer hit, second for a death, last
// for a rescue (the rescuer, not the rescued) and first for boosters.
TEST(GameEvents, TheHostRelaysOnlyWhatASenderMaySay) {
  InGame g;
  // Without a running game on the observer, the rows expecting no relay would prove nothing.
  ASSERT_TRUE(g.n.dev(2).gc().is_game_started);
  const double pos = to_unsigned_x(300);
  // The gate's hammer: a hit travels on only when the host counted it.
  const oHammer* gate_hammer = g.n.host().world().First<oHammer>();
  ASSERT_NE(gate_hammer, nullptr);
  // The id is taken from the host's own world, as the host looks the hammer up there; 7777 below
  // stands for an id it cannot find.
  const double hammer = gate_hammer->_obj_id;
  struct Case {
    const char* what;
    int from;
    int code;
    std::vector<double> values;
    bool relayed;
  };
  const Case cases[] = {
      {"own dash", 1, KNET_EVENT_PLAYER_DASH, {100, 300, 1}, true},
      {"someone else's dash", 1, KNET_EVENT_PLAYER_DASH, {100, 300, 2}, false},
      {"a dash from outside the team", 3, KNET_EVENT_PLAYER_DASH, {100, 300, 0}, false},
      {"own hammer hit", 1, KNET_EVENT_HAMMER_HIT, {100, hammer, 1, 1}, true},
      {"someone else's hammer hit", 1, KNET_EVENT_HAMMER_HIT, {100, hammer, 0, 1}, false},
      {"a hit on a hammer the host does not have", 1, KNET_EVENT_HAMMER_HIT, {100, 7777, 1, 1},
       false},
      {"own death", 1, KNET_EVENT_PLAYER_DEATH, {100, 1, 30, pos, pos, 0}, true},
      {"someone else's death", 1, KNET_EVENT_PLAYER_DEATH, {100, 2, 30, pos, pos, 0}, false},
      {"a rescue by the sender", 1, KNET_EVENT_PLAYER_RESCUE, {100, 2, 5, pos, pos, 1}, true},
      {"a rescue by another", 1, KNET_EVENT_PLAYER_RESCUE, {100, 1, 5, pos, pos, 2}, false},
      {"own boosters", 1, KNET_EVENT_PLAYER_ITEMS, {1, 65535, 65535, 65535, 65535, 65535}, true},
      {"another's boosters",
       1,
       KNET_EVENT_PLAYER_ITEMS,
       {2, 65535, 65535, 65535, 65535, 65535},
       false},
      {"a theme, which only the host sends", 1, KNET_EVENT_THEME, {1}, false},
      {"a coin, which never travels on", 1, KNET_EVENT_COIN, {100, 5, 252}, false},
  };
  // All rows share one game and run in order, so a later row meets the state that earlier ones
  // left, such as the death of player 1 before the rescues.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g.Send(c.from, c.code, c.values);
    EXPECT_EQ(!g.Relayed(c.code).empty(), c.relayed);
  }
}

// An event with an odd time or position is corrected by the host and still relayed, unlike one
// with the wrong sender.
TEST(GameEvents, APeersTimesAndPositionsAreHeldToTheHostsRange) {
  InGame g;
  g.Send(1, KNET_EVENT_PLAYER_DASH, {kFar, 300, 1});
  const auto dash = g.Relayed(KNET_EVENT_PLAYER_DASH);
  ASSERT_EQ(dash.size(), 1u);
  // The host's clock is read after the relay, so a time cut down to the host's present can be at
  // most this value.
  const double host_now = g.n.On(g.n.host(), [] { return knet_game_time(0); });
  EXPECT_LE(dash[0].values[0], host_now);
  g.Send(1, KNET_EVENT_PLAYER_DEATH, {100, 1, 30, 65535, 65535, 0});
  const auto death = g.Relayed(KNET_EVENT_PLAYER_DEATH);
  ASSERT_EQ(death.size(), 1u);
  // Both coordinates were sent as 65535 and come out at the far edges, 1000 across and 620 down,
  // in the same unsigned form that travels on the wire.
  EXPECT_EQ(death[0].values[3], to_unsigned_x(1000));
  EXPECT_EQ(death[0].values[4], to_unsigned_y(620));
}

TEST(GameEvents, BoostersArriveAsTheirPairsAndOnlyValidOnesAreKept) {
  InGame g;
  // Slot 1's three boosters, then a pair naming no booster and an end.
  const double pairs[] = {static_cast<double>(kvp_join(0, 2)), static_cast<double>(kvp_join(3, 1)),
                          static_cast<double>(kvp_join(9, 1)), static_cast<double>(kvp_join(4, 3)),
                          static_cast<double>(kvp_join(255, 255))};
  g.Send(1, KNET_EVENT_PLAYER_ITEMS, {1, pairs[0], pairs[1], pairs[2], pairs[3], pairs[4]});
  // Pairs are flattened to id, level, id, level. The pair (9, 1) is dropped without ending the
  // list, so (4, 3) behind it is still kept, while (255, 255) adds nothing.
  const std::vector<double> kept{0, 2, 3, 1, 4, 3};
  EXPECT_EQ(g.n.host().gc().team_items.at(1), kept);
  EXPECT_EQ(g.n.dev(2).gc().team_items.at(1), kept);
  EXPECT_EQ(g.n.host().gc().GetPlayerItemLevel(1, 3), 1);
  // A booster the player did not bring reads as -1, which keeps it apart from any level that was
  // brought.
  EXPECT_EQ(g.n.host().gc().GetPlayerItemLevel(1, 1), -1);
}

// Consuming does two things at once: it sends the host's choice to the team and takes one of each
// chosen booster from the host's stock.
TEST(Boosters, TheHostAnnouncesWhatItTakesAndSpendsTheCounts) {
  LobbyNet n(2);
  n.FormTeam();
  // The item functions take no device argument, so they have to run inside On to work on the
  // host's items and not on another device's.
  n.On(n.host(), [] {
    for (int id : {0, 2, 4}) {
      set_item_is_selected(id, true);
      // Booster 2 starts with its last piece and the others with five, so the end counts show both
      // a stock reaching 0 and one going from 5 to 4.
      set_item_num(id, id == 2 ? 1 : 5);
    }
  });
  n.On(n.host(), [&] { n.host().gc().ConsumePlayerItems(); });
  n.Run(300);
  const auto got = n.dev(1).heard->Events(KNET_EVENT_PLAYER_ITEMS);
  ASSERT_EQ(got.size(), 1u);
  const double empty = static_cast<double>(kvp_join(255, 255));
  EXPECT_EQ(got[0].values[0], 0);
  // The message has a fixed length: the slot, then five pairs. Three boosters fill places 1 to 3,
  // and places 4 and 5 carry the empty pair.
  EXPECT_NE(got[0].values[3], empty);
  EXPECT_EQ(got[0].values[4], empty);
  EXPECT_EQ(got[0].values[5], empty);
  // Three boosters at two numbers each make six; the empty pairs are not stored.
  EXPECT_EQ(n.dev(1).gc().team_items.at(0).size(), 6u);
  EXPECT_EQ(n.On(n.host(), [] { return get_item_num(2); }), 0);
  EXPECT_EQ(n.On(n.host(), [] { return get_item_num(0); }), 4);
}

// A missing cookie counts as enabled. Turning ads off also disables the banner, whatever the
// banner's own cookie says, but turning off the banner leaves the ads running.
TEST(Ads, TheCookiesDecideWhetherAdsAndTheBannerStart) {
  struct Case {
    std::optional<bool> ad_enabled, banner_enabled;
    bool ads_started;
    bool banner_disabled;
  };
  const Case cases[] = {
      {std::nullopt, false, true, true},
      {false, std::nullopt, false, true},
      {std::nullopt, std::nullopt, true, false},
  };
  for (const Case& c : cases) {
    PlayWorld w(PlayWorld::Setup{}.StartIn(Lobby));
    // Both flags start false, so a banner that is never touched and one that is explicitly enabled
    // look the same here.
    bool started = false, disabled = false;
    GameCtrlCalls& calls = w.world.Get<GameCtrlCalls>();
    calls.ads_init = [&](bool) { started = true; };
    calls.set_banner_enabled = [&](bool on) { disabled = !on; };
    // The cookie is written only when the row has a value; otherwise it stays absent, which is a
    // different case from false.
    if (c.ad_enabled) set_ui_cookie("ad_enabled", eng::Value(*c.ad_enabled));
    if (c.banner_enabled) set_ui_cookie("banner_enabled", eng::Value(*c.banner_enabled));
    w.gc->InitAds();
    EXPECT_EQ(started, c.ads_started);
    EXPECT_EQ(disabled, c.banner_disabled);
  }
}

TEST(Ads, TheBannerShowsByRoomAlsoWhenItLoadsLater) {
  struct Case {
    int room;
    bool shown;
  };
  const Case cases[] = {{Lobby, true}, {Setting, true}, {Game, false}, {Cover, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    PlayWorld w(PlayWorld::Setup{}.StartIn(c.room));
    int shows = 0, hides = 0;
    GameCtrlCalls& calls = w.world.Get<GameCtrlCalls>();
    calls.show_banner = [&] { ++shows; };
    calls.hide_banner = [&] { ++hides; };
    // The room is started again because the hooks were not yet in place when the world first
    // entered it.
    w.world.StartRoom(c.room);
    w.Run(1);
    EXPECT_EQ(shows, c.shown ? 1 : 0);
    EXPECT_EQ(hides, c.shown ? 0 : 1);
    kvle_dispatchEvent(EV_ADLOAD_BANNER_LOADED, {}, oKVL_AdManager::StaticType());
    // The load event shows the banner a second time in rooms that have one, giving 2, and must not
    // bring it up in the others, which stay at 0.
    EXPECT_EQ(shows, c.shown ? 2 : 0);
  }
}

TEST(Ads, AnInterstitialMakesThePlayerBusyAndMutedThenBack) {
  LobbyNet n(2);
  n.FormTeam();
  // The event is raised on device 1 alone; the 300 ms let its new state travel to the host.
  auto show = [&](int ev) {
    n.On(n.dev(1), [&] { kvle_dispatchEvent(ev, {}, oKVL_Ads::StaticType()); });
    n.Run(300);
  };
  show(EV_ADSHOW_INTERSTITIAL_OPENED);
  EXPECT_EQ(n.dev(1).gc().GetLocalPlayerState(), TEAM_STATE_BUSY);
  EXPECT_TRUE(n.dev(1).world().Get<AudioState>().mute_audio);
  // The host's copy matters as well, because it is the one that decides whether the team is ready
  // to start.
  EXPECT_EQ(n.host().gc().team_states[1], TEAM_STATE_BUSY);
  show(EV_ADSHOW_INTERSTITIAL_CLOSED);
  EXPECT_EQ(n.dev(1).gc().GetLocalPlayerState(), TEAM_STATE_LOBBY);
  EXPECT_FALSE(n.dev(1).world().Get<AudioState>().mute_audio);
  EXPECT_EQ(n.host().gc().team_states[1], TEAM_STATE_LOBBY);
}

TEST(JoinCode, OnlyAPlainAddressAndWholeNumbersAreRead) {
  using Sprites = std::optional<std::vector<int>>;
  struct Case {
    const char* text;
    bool lan;
    std::optional<std::string> address;
    Sprites sprites;
  };
  const Case cases[] = {
      {"kvl-ruq://127.0.0.2/team=235,240", false, "127.0.0.2", std::vector<int>{235, 240}},
      {"other://127.0.0.2/team=235", false, std::nullopt, std::nullopt},
      {"kvl-ruq://127.0.0.2", false, std::nullopt, std::nullopt},
      {"kvl-ruq://localhost/team=235", false, std::nullopt, std::vector<int>{235}},
      {"kvl-ruq://127.0.0.2:52020/team=235", false, std::nullopt, std::vector<int>{235}},
      {"kvl-ruq://127.0.0.02/team=235", false, std::nullopt, std::vector<int>{235}},
      {"kvl-ruq://127.0.0.256/team=235", false, std::nullopt, std::vector<int>{235}},
      {"kvl-ruq:// 127.0.0.2/team=235", false, std::nullopt, std::vector<int>{235}},
      {"kvl-ruq://192.168.1.4/team=235", false, std::nullopt, std::vector<int>{235}},
      {"kvl-ruq://192.168.1.4/team=235", true, "192.168.1.4", std::vector<int>{235}},
      {"kvl-ruq://127.0.0.2/team=235,x", false, "127.0.0.2", std::nullopt},
      {"kvl-ruq://127.0.0.2/team=235,-1", false, "127.0.0.2", std::nullopt},
      {"kvl-ruq://127.0.0.2/team=1,2,3,4,5", false, "127.0.0.2", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const JoinCode code = parse_join_code(c.text, c.lan);
    EXPECT_EQ(code.address, c.address);
    EXPECT_EQ(code.sprites, c.sprites);
  }
}

TEST(JoinCode, AScannedCodeJoinsThatHostAndARefusedOneNothing) {
  struct Case {
    const char* text;
    int room;
    bool joins;
  };
  // The first two rows carry the same text, so only the room decides between them: a scan result
  // is acted on in the scanning room and ignored in the lobby.
  const Case cases[] = {
      {"kvl-ruq://127.0.0.2/team=235,240", Coop_qrcode, true},
      {"kvl-ruq://127.0.0.2/team=235,240", Lobby, false},
      {"kvl-ruq://example.org/team=235", Coop_qrcode, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PlayWorld w(PlayWorld::Setup{}.StartIn(c.room));
    eng::Value r = eng::Value::NewMap();
    r.Set("type", "kvl_qr_scan");
    r.Set("result", c.text);
    // The result is posted as an asynchronous event, so frames have to run before the controller
    // can have handled it.
    w.world.PostAsync(eng::AsyncKind::kSocial, r);
    w.Run(2);
    EXPECT_EQ(w.gc->host_ip == "127.0.0.2", c.joins);
    EXPECT_EQ(w.gc->host_status == HOST_STATUS_CONNECTING, c.joins);
    if (c.joins) {
      EXPECT_EQ(w.gc->server_team_sprites, (std::vector<int>{235, 240}));
    }
    // A refused address must not turn up in the log either.
    EXPECT_FALSE(w.world.log().Contains("example.org"));
  }
}

}  // namespace
