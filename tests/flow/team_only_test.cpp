// Only the team is in the game. A peer that is connected and past the
// handshake but was never let in gets nothing of the room or the game, and
// what it sends is ignored; a member's avatar speaks only for that member's
// slot, and its puppet goes when the member leaves the team or the link.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "net/knet_entity.h"
#include "net/knet_link.h"
#include "net/knet_time.h"
#include "net/oKVL_NetManager.h"
#include "objects/oPlayerNetworked.h"
#include "support/lobby_net.h"

namespace {

// The host (device 0) with `members` joiners let in, in that order, and
// `outsiders` devices after them that connect to the host but never ask to
// join; then the host starts the game.
struct Team {
  Team(int members, int outsiders) : n(1 + members + outsiders) {
    for (int i = 1; i <= members; ++i) {
      n.AskToJoin(i);
      n.Answer(true);
    }
    for (int i = members + 1; i < 1 + members + outsiders; ++i) {
      n.On(n.dev(i), [&] {
        knet_stop_server();
        knet_start_client(n.host().address);
      });
    }
    n.Run(400);
    n.StartFromHost();
  }

  // The host's socket of a peer device.
  int SocketOf(int device) {
    LobbyNet::Device& d = n.dev(device);
    return n.On(d, [&] { return knet_init()->entity_owner_number - 1; });
  }
  int OutsiderSocket() {
    return n.On(n.host(), [&] {
      for (int p : knet_server()->peers()) {
        if (!n.host().gc().SlotOfSocket(p)) return p;
      }
      return -1;
    });
  }
  // An avatar's update as a peer written from the wire tables sends it.
  void SendAvatar(int device, std::uint32_t origin, double slot) {
    LobbyNet::Device& d = n.dev(device);
    n.On(d, [&] {
      knet_client_emit(
          KNET_ENTITY, KNET_ENTITY_UPDATE,
          {static_cast<double>(origin), static_cast<double>(origin), KNET_AVATAR_ENTITY, 550, 300,
           static_cast<double>(d.gc().my_sprite), slot, knet_current_time()},
          KnetTags{KNET_U32, KNET_U32, KNET_U16, KNET_U16, KNET_U16, KNET_U16, KNET_U8, KNET_U32});
    });
  }
  bool HostHas(std::uint32_t origin) {
    return n.On(n.host(), [&] { return knet_init()->LocalInstance(origin) != nullptr; });
  }
  int PuppetsOf(LobbyNet::Device& d, int slot) {
    return n.On(d, [&] {
      int found = 0;
      for (oPlayerNetworked* p : d.world().All<oPlayerNetworked>())
        found += p->player_index == slot;
      return found;
    });
  }

  LobbyNet n;
};

std::uint32_t OriginOf(int socket, int index) {
  return static_cast<std::uint32_t>(socket + 1) * KNET_OWNER_SPAN +
         static_cast<std::uint32_t>(index);
}

TEST(TeamOnly, APeerOutsideTheTeamGetsNothingOfTheGameAndIsNotHeard) {
  Team t(2, 1);
  LobbyNet& n = t.n;
  LobbyNet::Device& outsider = n.dev(3);
  for (int i : {0, 1, 2}) ASSERT_EQ(n.dev(i).world().room(), Game);
  ASSERT_TRUE(n.On(outsider, [] { return knet_client()->connected(); }));
  const int outsider_socket = t.OutsiderSocket();
  ASSERT_GE(outsider_socket, 0);

  // The game's own messages: dashes of the host's player and of a member
  // (relayed), a pause and its end; the boosters and the room messages came
  // with the start.
  for (int i : {0, 1}) {
    n.On(n.dev(i), [&] { n.dev(i).world().First<oPlayer>()->ui_attack = true; });
  }
  n.Run(300);
  n.On(n.host(), [&] { n.host().gc().PauseGame(true); });
  n.Run(300);
  n.On(n.host(), [&] { n.host().gc().PauseGame(false); });
  n.Run(300);
  // The outsider speaks as a member would: it has entered the room, and its
  // avatar takes the free slot, then a member's.
  n.On(outsider, [] { knet_client_emit(KNET_EVENT, KNET_EVENT_ROOM_ENTERED); });
  t.SendAvatar(3, OriginOf(outsider_socket, 1), 3);
  t.SendAvatar(3, OriginOf(outsider_socket, 2), 1);
  n.Run(600);

  const oHeardEvents& member = *n.dev(2).heard;
  EXPECT_EQ(member.Events(KNET_EVENT_PLAYER_DASH).size(), 2u);  // the host's, the member's relayed
  EXPECT_EQ(member.Events(KNET_EVENT_PAUSE_GAME).size(), 2u);
  EXPECT_EQ(member.Events(KNET_EVENT_ROOM_LOADED).size(), 1u);
  EXPECT_FALSE(member.Events(KNET_EVENT_PLAYER_ITEMS).empty());
  for (const HeardEvent& h : outsider.heard->heard) {
    SCOPED_TRACE("type " + std::to_string(h.id) + " code " + std::to_string(h.code));
    EXPECT_NE(h.id, KNET_EVENT);
    EXPECT_NE(h.id, KNET_ENTITY);
  }
  EXPECT_EQ(outsider.world().Count(oScoreboard::StaticType()), 0);
  n.On(n.host(), [&] {
    const std::vector<int>* room = knet_server()->Channel(KNET_CHANNEL_ROOM);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(std::ranges::count(*room, outsider_socket), 0);
  });
  EXPECT_FALSE(t.HostHas(OriginOf(outsider_socket, 1)));
  EXPECT_FALSE(t.HostHas(OriginOf(outsider_socket, 2)));
  EXPECT_EQ(t.PuppetsOf(n.host(), 3), 0);
  EXPECT_EQ(t.PuppetsOf(n.host(), 1), 1);

  // Even told that the host's game has loaded, it does not follow.
  n.On(outsider, [&] {
    knet_dispatch_event(knet_client()->socket(), KNET_EVENT, KNET_EVENT_ROOM_LOADED,
                        eng::Value::NewArray(), oKVL_GameClient::StaticType(), eng::Value());
  });
  n.Run(1500);
  EXPECT_NE(outsider.world().room(), Game);
  EXPECT_FALSE(outsider.gc().IsFadingTo(Game));
}

TEST(TeamOnly, AnAvatarSpeaksOnlyForItsSendersSlotAndGoesWithItsSender) {
  Team t(2, 0);
  LobbyNet& n = t.n;
  const int a = t.SocketOf(1);  // slot 1
  ASSERT_EQ(t.PuppetsOf(n.host(), 1), 1);
  ASSERT_EQ(t.PuppetsOf(n.host(), 2), 1);
  ASSERT_EQ(t.PuppetsOf(n.dev(1), 2), 1);
  struct Case {
    const char* name;
    double slot;
    bool taken;
  };
  // Its own slot last: the first updates must fail for their slot alone.
  const Case cases[] = {{"the host's slot", 0, false},
                        {"another member's slot", 2, false},
                        {"a free slot", 3, false},
                        {"its own slot", 1, true}};
  int index = 900;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint32_t origin = OriginOf(a, ++index);
    t.SendAvatar(1, origin, c.slot);
    n.Run(300);
    EXPECT_EQ(t.HostHas(origin), c.taken);
    n.On(n.dev(1), [&] {
      knet_client_emit(KNET_ENTITY, KNET_ENTITY_DESTROY,
                       {static_cast<double>(origin), static_cast<double>(origin)});
    });
    n.Run(300);
  }
  EXPECT_EQ(t.PuppetsOf(n.host(), 0), 0);
  EXPECT_EQ(t.PuppetsOf(n.host(), 1), 1);
  EXPECT_EQ(t.PuppetsOf(n.host(), 2), 1);

  // The member in slot 2 loses its link: its puppet goes on every device.
  n.net.Disconnect(n.dev(2).address, n.host().address);
  n.Run(600);
  EXPECT_EQ(t.PuppetsOf(n.host(), 2), 0);
  EXPECT_EQ(t.PuppetsOf(n.dev(1), 2), 0);

  // The member in slot 1 leaves the team but keeps its link, and its avatar
  // goes on sending: no puppet of it comes back.
  n.On(n.dev(1), [] { knet_client_emit(KNET_OPERATION, KNET_OP_LEAVE); });
  n.Run(1000);
  EXPECT_TRUE(n.On(n.host(), [&] { return knet_is_listed_peer(a); }));
  EXPECT_EQ(t.PuppetsOf(n.host(), 1), 0);
  n.On(n.host(), [&] {
    const std::vector<int>* room = knet_server()->Channel(KNET_CHANNEL_ROOM);
    EXPECT_TRUE(!room || std::ranges::count(*room, a) == 0);
  });
}

}  // namespace
