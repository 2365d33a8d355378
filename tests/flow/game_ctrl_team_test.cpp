// The team and the lobby protocol between devices on the simulated network.
#include <gtest/gtest.h>

#include "net/knet_tables.h"
#include "support/lobby_net.h"

namespace {

// The team arrays hold sprite indexes while the tests are written in character ids, so expected
// values pass through this lookup.
int CharacterSprite(int id) {
  return knet_player_spr_index(id);
}

TEST(Team, AnAcceptedJoinGivesBothSidesTheTeam) {
  LobbyNet n(2);
  n.AskToJoin(1);
  EXPECT_EQ(n.dev(1).gc().host_status, HOST_STATUS_JOIN_SENT);
  // The joiner waits in Coop_wait until the host answers; the answer brings it back to the lobby.
  EXPECT_EQ(n.dev(1).world().room(), Coop_wait);
  ASSERT_TRUE(n.host().ui()._join_shown);
  EXPECT_EQ(n.host().ui()._join_shown->sprite, CharacterSprite(1));
  n.Answer(true);
  Game_Ctrl& host = n.host().gc();
  Game_Ctrl& client = n.dev(1).gc();
  EXPECT_EQ(host.team_sockets.size(), 2u);
  EXPECT_EQ(client.teaming_status, TEAMING_JOINED);
  EXPECT_EQ(client.my_index, 1);
  EXPECT_EQ(client.team_sprites, host.team_sprites);
  EXPECT_EQ(n.dev(1).world().room(), Lobby);
  EXPECT_EQ(n.host().world().room(), Lobby);
  // The data is the team count and then four character ids, with zero for an empty slot: two
  // devices still on character 1 give 2, 1, 1, 0, 0.
  n.On(n.host(), [&] { EXPECT_EQ(host.DiscoveryData(), (std::vector<double>{2, 1, 1, 0, 0})); });
}

TEST(Team, RefusedJoinsLeaveTheJoinerAHostAgain) {
  struct Case {
    const char* what;
    // This also sets the size of the network: joined_before + 2 devices are the host, those
    // accepted and the one refused. For 3 that makes five devices, and device 4 asks for the slot
    // that does not exist.
    int joined_before;  // devices accepted before the last one asks
    bool host_in_game;
    bool accept;
  };
  const Case cases[] = {
      {"declined in the window", 0, false, false},
      {"asked while the host plays", 1, true, true},
      {"a fifth slot", 3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LobbyNet n(c.joined_before + 2);
    for (int i = 1; i <= c.joined_before; ++i) {
      n.AskToJoin(i);
      n.Answer(true);
    }
    if (c.joined_before == 3) {
      // Three joined: the host stops advertising.
      EXPECT_FALSE(n.host().world().First<oKVL_PeerDiscoverer>()->discoverable);
    }
    // The game has to start before the last device asks. The host then refuses without a window,
    // so no Answer call follows, and the log line checked at the end tells this refusal from the
    // other two.
    if (c.host_in_game) n.StartFromHost();
    const int last = c.joined_before + 1;
    n.AskToJoin(last);
    if (!c.host_in_game) n.Answer(c.accept);
    Game_Ctrl& joiner = n.dev(last).gc();
    EXPECT_EQ(joiner.host_status, HOST_STATUS_LEFT);
    EXPECT_EQ(joiner.teaming_status, TEAMING_NONE);
    // knet_is_host takes no device, so its result depends on the device that On makes current.
    n.On(n.dev(last), [] { EXPECT_TRUE(knet_is_host()); });
    EXPECT_TRUE(n.dev(last).world().log().Contains("coop_title_join_failed"));
    // The host's own entry counts too: with three accepted the list holds 4, and the refusal
    // leaves it so.
    EXPECT_EQ(n.host().gc().team_sockets.size(), static_cast<std::size_t>(c.joined_before + 1));
    EXPECT_EQ(n.host().world().log().Contains("In game: auto reject"), c.host_in_game);
  }
}

// Device 1 gives up slot 1, so the devices in slots 2 and 3 move to 1 and 2. The leaver is left
// with a team of itself.
TEST(Team, ALeaveInTheLobbyMovesTheLaterSlotsUp) {
  LobbyNet n(4);
  n.FormTeam();
  ASSERT_EQ(n.dev(2).gc().my_index, 2);
  n.On(n.dev(1), [&] { n.dev(1).gc().LeaveGame(); });
  n.Run(400);
  EXPECT_EQ(n.host().gc().team_sockets.size(), 3u);
  EXPECT_EQ(n.dev(2).gc().my_index, 1);
  EXPECT_EQ(n.dev(3).gc().my_index, 2);
  EXPECT_EQ(n.dev(1).gc().team_sprites.size(), 1u);
}

// Slot numbers must hold still while a game runs: the lost device is marked gone in place and
// device 2 keeps index 2. UpdateTeam, called on each device for its own arrays, closes the gap
// later.
TEST(Team, ALeaveInAGameKeepsTheSlotGoneUntilTheLobby) {
  LobbyNet n(3);
  n.FormTeam();
  n.StartFromHost();
  ASSERT_EQ(n.dev(2).world().room(), Game);
  n.net.Disconnect(n.dev(1).address, n.host().address);
  n.Run(400);
  Game_Ctrl& host = n.host().gc();
  EXPECT_EQ(host.team_states[1], TEAM_STATE_GONE);
  EXPECT_EQ(host.team_sockets[1], TEAM_SOCKET_GONE);
  EXPECT_EQ(host.GetTeamSize(), 2);
  Game_Ctrl& last = n.dev(2).gc();
  EXPECT_EQ(last.team_states[1], TEAM_STATE_GONE);
  EXPECT_EQ(last.my_index, 2);
  // Back in the lobby the screen's refresh tidies the team.
  EXPECT_TRUE(n.On(n.dev(2), [&] { return last.UpdateTeam(); }));
  EXPECT_EQ(last.my_index, 1);
  EXPECT_TRUE(n.On(n.host(), [&] { return host.UpdateTeam(); }));
  EXPECT_EQ(host.team_sockets.size(), 2u);
}

TEST(Team, ALostHostMakesTheClientAHostWithAMessage) {
  LobbyNet n(2);
  n.FormTeam();
  n.net.Disconnect(n.dev(1).address, n.host().address);
  n.Run(400);
  Game_Ctrl& client = n.dev(1).gc();
  EXPECT_EQ(client.host_status, HOST_STATUS_LEFT);
  EXPECT_EQ(client.team_sprites.size(), 1u);
  n.On(n.dev(1), [] { EXPECT_TRUE(knet_is_host()); });
  EXPECT_TRUE(n.dev(1).world().log().Contains("coop_title_server_lost"));
}

// The first slot that differs from the asked state decides: gone means ready, anything else means
// not ready, and no difference means ready. In the first case slot 1 is gone, so the lobby state
// in slot 2 is not looked at; the second case swaps the two and gives false.
TEST(Team, TeamReadinessIsDecidedByTheFirstDifferingSlot) {
  PlayWorld w(PlayWorld::Setup{}.StartIn(Lobby));
  struct Case {
    std::vector<int> states;
    int state;
    bool ready;
  };
  const Case cases[] = {
      {{TEAM_STATE_GAME, TEAM_STATE_GONE, TEAM_STATE_LOBBY}, TEAM_STATE_GAME, true},
      {{TEAM_STATE_GAME, TEAM_STATE_LOBBY, TEAM_STATE_GONE}, TEAM_STATE_GAME, false},
      {{TEAM_STATE_LOBBY, TEAM_STATE_LOBBY}, TEAM_STATE_LOBBY, true},
      {{TEAM_STATE_LOBBY, TEAM_STATE_BUSY}, TEAM_STATE_LOBBY, false},
  };
  for (const Case& c : cases) {
    w.gc->team_states = c.states;
    EXPECT_EQ(w.gc->IsTeamReady(c.state), c.ready);
  }
  EXPECT_EQ(Game_Ctrl::GetStateString(TEAM_STATE_BUSY), "BUSY");
  EXPECT_EQ(Game_Ctrl::GetStateString(7), "UNKNOWN");
}

TEST(Team, ACharacterChangeTravelsOnlyInATeam) {
  LobbyNet n(2);
  const int sprite = CharacterSprite(2);
  n.On(n.dev(1), [&] { n.dev(1).gc().ChangeCharacter(sprite); });
  n.Run(200);
  // Before a team exists the change stays on the device: the host hears no such message, yet
  // my_char_id is already 2.
  EXPECT_TRUE(n.host().heard->heard.empty() ||
              std::none_of(n.host().heard->heard.begin(), n.host().heard->heard.end(),
                           [](const HeardEvent& h) { return h.code == KNET_OP_CHANGE_CHARACTER; }));
  EXPECT_EQ(n.dev(1).gc().my_char_id, 2);
  n.FormTeam();
  // The join carries the picture chosen beforehand, so no separate change message is needed for
  // it.
  EXPECT_EQ(n.host().gc().team_sprites[1], sprite);
  const int third = CharacterSprite(3);
  n.On(n.dev(1), [&] { n.dev(1).gc().ChangeCharacter(third); });
  n.Run(400);
  EXPECT_EQ(n.host().gc().team_sprites[1], third);
  // Back from the host as a character id, turned into the picture again.
  EXPECT_EQ(n.dev(1).gc().team_sprites[1], third);
}

// Candidates are matched by address: the second advert has the same ip and another id, so it
// updates the player count of the first entry, which keeps its id.
TEST(Team, AnAdvertFromAKnownAddressWithANewIdKeepsOneCandidate) {
  PlayWorld w(PlayWorld::Setup{}.StartIn(Lobby));
  // Ids are 36 characters, so the team summary starts at byte 37.
  auto advert = [&](std::string uuid, int ids) {
    uuid.resize(oKVL_PeerDiscoverer::kIdLength, '0');
    eng::BufferRef b = std::make_shared<eng::Buffer>(oKVL_PeerDiscoverer::kAdvertSize);
    b->Seek(0);
    b->WriteString(uuid);
    b->Seek(oKVL_PeerDiscoverer::kSummaryOffset);
    b->WriteU8(static_cast<std::uint8_t>(ids));
    // Four ids are written whatever the count byte claims. With 200 all four are 1, and the reader
    // has to stop at 4 instead of reading on past the summary.
    for (int i = 0; i < 4; ++i) b->WriteU16(i < ids ? 1 : 0);
    eng::Value p = eng::Value::NewMap();
    p.Set("uuid", uuid);
    p.Set("ip", "127.0.0.9");
    p.Set("message", b);
    kvle_dispatchEvent(EV_DISCOVERY_PEER, p, oKVL_PeerDiscoverer::StaticType());
  };
  advert("AAAA", 1);
  advert("BBBB", 2);
  ASSERT_EQ(w.gc->server_candidates.size(), 1u);
  EXPECT_EQ(w.gc->server_candidates[0].uuid.substr(0, 4), "AAAA");
  EXPECT_EQ(w.gc->server_candidates[0].player_count, 2);
  // A count beyond four names no more ids than the advert holds.
  advert("CCCC", 200);
  EXPECT_EQ(w.gc->server_candidates[0].player_count, 4);
}

}  // namespace

namespace {

// The character in the merged record must reach three places together: the own picture, slot 0 of
// the team and the character id.
TEST(Team, TheSavedRecordsMergeBringsTheSavedCharacterBack) {
  PlayWorld w(PlayWorld::Setup{}.StartIn(Lobby));
  ASSERT_EQ(w.gc->my_sprite, CharacterSprite(1));
  eng::Value record = eng::Value::NewMap();
  record.Set("char_id", 5);
  eng::Value p = eng::Value::NewMap();
  p.Set("record", record);
  kvle_dispatchEvent(EV_RECORD_MERGED, p, Data_Ctrl::StaticType());
  EXPECT_EQ(w.gc->my_sprite, CharacterSprite(5));
  EXPECT_EQ(w.gc->team_sprites[0], CharacterSprite(5));
  EXPECT_EQ(w.gc->my_char_id, 5);
}

}  // namespace

namespace {

TEST(Team, AJoinerThatGoesTakesItsRequestAndTheWindowWithIt) {
  LobbyNet n(2);
  n.AskToJoin(1);
  ASSERT_TRUE(n.host().ui().OverlayIsActive("May_I_Join_U"));
  // The request is still unanswered here, so the host has to drop the request and close the window
  // itself; the joiner was not yet in team_sockets, which stays at 1.
  n.net.Disconnect(n.dev(1).address, n.host().address);
  n.Run(400);
  EXPECT_FALSE(n.host().ui()._join_shown);
  EXPECT_FALSE(n.host().ui().OverlayIsActive("May_I_Join_U"));
  EXPECT_EQ(n.host().gc().team_sockets.size(), 1u);
}

}  // namespace
