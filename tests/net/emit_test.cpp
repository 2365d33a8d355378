// Who a host emit reaches: one peer, every peer, all but one, and channels.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "link_harness.h"
#include "net/knet_link.h"
#include "net/oKVL_NetManager.h"

namespace {

using linktest::Net;

// Stands for every peer in the table; it lies well clear of the values AllBut gives for three
// clients, -1 to -3.
constexpr int kAll = -100;     // KNET_ALL_PEERS
constexpr int kUnlisted = 99;  // a socket that is no peer
// The shift by one keeps client 0 apart from the plain index 0: AllBut(0) is -1 and AllBut(1) is
// -2. Applying -1 - target gives the index back.
int AllBut(int client) {
  return -1 - client;
}

TEST(KnetEmit, RecipientsByTargetAndChannel) {
  struct Case {
    const char* name;
    std::optional<int> channel;
    int target;  // a client index, AllBut(i), kAll or kUnlisted
    std::vector<int> reached;
  };
  // The order matters: the row after the room channel rows chooses no channel and must reach
  // everyone again, which shows that the choice did not outlast its emit.
  const Case cases[] = {
      {"one peer", {}, 1, {1}},
      {"every peer", {}, kAll, {0, 1, 2}},
      {"all but one", {}, AllBut(1), {0, 2}},
      {"an unlisted socket", {}, kUnlisted, {}},
      {"room channel", KNET_CHANNEL_ROOM, kAll, {1, 2}},
      {"room channel but one", KNET_CHANNEL_ROOM, AllBut(2), {1}},
      {"the channel holds for one call only", {}, kAll, {0, 1, 2}},
      {"a channel that does not exist", 17, kAll, {}},
      {"the empty channel 254", 254, kAll, {}},
      {"a chosen channel does not limit a unicast", KNET_CHANNEL_ROOM, 0, {0}},
  };
  Net n(3);
  n.JoinAll();
  // Clients 1 and 2 enter the host's room.
  for (int i : {1, 2})
    n.On(n.client(i), [] { knet_client_emit(KNET_EVENT, KNET_EVENT_ROOM_ENTERED); });
  n.Run(300);
  // Members are listed by socket number, not by client index; client 0 never entered and is
  // absent.
  ASSERT_EQ(*n.server()->Channel(KNET_CHANNEL_ROOM), (std::vector<int>{n.peer(1), n.peer(2)}));

  // Each row sends its own number as the theme. The recorders keep what earlier rows sent, and the
  // number tells those events apart.
  int mark = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++mark;
    n.On(*n.host, [&] {
      if (c.channel) {
        // The chosen channel is returned even when no such channel exists, as with 17; it is the
        // emit that then reaches nobody.
        EXPECT_EQ(knet_server_emit_channel(*c.channel), *c.channel);
      }
      // Turns the table's client index into a socket number, known only once the clients have
      // joined. A negated socket means all but that one, which cannot express socket 0; the relay
      // test below covers that case.
      int socket = c.target;
      if (c.target == kAll)
        socket = KNET_ALL_PEERS;
      else if (c.target == kUnlisted)
        socket = kUnlisted;
      else if (c.target < 0)
        socket = -n.peer(-1 - c.target);
      else
        socket = n.peer(c.target);
      knet_server_emit(socket, KNET_EVENT, KNET_EVENT_THEME, {static_cast<double>(mark)});
      // The emit has put the channel back to all, also after a unicast or an unlisted target.
      EXPECT_EQ(knet_server_emit_channel(), KNET_CHANNEL_ALL);
    });
    n.Run(300);
    std::vector<int> reached;
    for (int i = 0; i < 3; ++i) {
      for (const auto& h : n.client(i).recorder->Of(KNET_EVENT, KNET_EVENT_THEME)) {
        // A client that got the event twice would be listed twice and fail the comparison.
        if (h.values == std::vector<double>{static_cast<double>(mark)}) reached.push_back(i);
      }
    }
    EXPECT_EQ(reached, c.reached);
  }
}

TEST(KnetEmit, ARelayLeavesOutItsSenderPeerZeroIncluded) {
  struct Case {
    const char* name;
    std::optional<int> channel;
    int sender;
    std::vector<int> reached;
  };
  const Case cases[] = {
      {"from peer 0", {}, 0, {1, 2}},
      {"from peer 1", {}, 1, {0, 2}},
      {"from peer 2", {}, 2, {0, 1}},
      {"from peer 0 on the room channel", KNET_CHANNEL_ROOM, 0, {2}},
      {"from peer 2 on the room channel", KNET_CHANNEL_ROOM, 2, {0}},
      {"from no socket", {}, -4, {0, 1, 2}},
  };
  linktest::LoneDevice d;
  oKVL_GameServer* server = knet_start_server();
  for (int peer : {0, 1, 2}) d.PostAccept(peer);
  d.Deliver();
  // The sockets are exactly 0, 1 and 2, so peer 0 is a real recipient here.
  ASSERT_EQ(server->peers(), (std::vector<int>{0, 1, 2}));
  knet_server_subscribe(0, KNET_CHANNEL_ROOM);
  knet_server_subscribe(2, KNET_CHANNEL_ROOM);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.channel) knet_server_emit_channel(*c.channel);
    // A sender of -4 is no socket, so nobody is left out.
    knet_server_emit(knet_all_peers_but(c.sender), KNET_EVENT, KNET_EVENT_THEME, {1});
    std::vector<int> reached;
    for (int peer : server->peers()) {
      KnetQueue* q = server->QueueOf(peer);
      if (!q->empty()) reached.push_back(peer);
      // Nothing is sent from these queues in the loop, so they are emptied by hand; otherwise a
      // peer reached in one row would count in the next.
      q->Clear();
    }
    EXPECT_EQ(reached, c.reached);
  }
  // Every peer is still reached as before.
  knet_server_emit(KNET_ALL_PEERS, KNET_EVENT, KNET_EVENT_THEME, {1});
  for (int peer : server->peers()) {
    SCOPED_TRACE(peer);
    // Past the header come one byte each for the message id, the event code and the theme: one
    // message and no second copy.
    EXPECT_EQ(server->QueueOf(peer)->tell(), KNET_HEADER_SIZE + 3);
  }
}

TEST(KnetEmit, RoomLeftAndPeerLossEmptyTheRoomChannel) {
  Net n(2);
  n.JoinAll();
  for (int i : {0, 1})
    n.On(n.client(i), [] { knet_client_emit(KNET_EVENT, KNET_EVENT_ROOM_ENTERED); });
  n.Run(300);
  n.On(n.client(0), [] { knet_client_emit(KNET_EVENT, KNET_EVENT_ROOM_LEFT); });
  n.Run(300);
  EXPECT_EQ(*n.server()->Channel(KNET_CHANNEL_ROOM), (std::vector<int>{n.peer(1)}));
  n.On(n.client(1), [] { knet_stop_client(); });
  n.Run(300);
  // Losing the last member removes the channel itself, so the lookup gives null. That differs from
  // a new server, whose room channel exists with an empty list.
  EXPECT_EQ(n.server()->Channel(KNET_CHANNEL_ROOM), nullptr);
  EXPECT_NE(n.server()->Channel(KNET_CHANNEL_SPARE), nullptr);
}

TEST(KnetEmit, OnlyAPeerThatHasShakenHandsEntersTheRoom) {
  struct Case {
    const char* name;
    std::vector<int> messages;  // in one packet
    bool in_room;
  };
  // Messages in a packet are handled in order, and a room entry that comes too early is not made
  // good by a handshake after it.
  const Case cases[] = {
      {"room entry on a bare connection", {2, 255}, false},
      {"room entry before the handshake", {2, 255, 1, 255}, false},
      {"handshake, then room entry", {1, 255, 2, 255}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new device for each row, so that no handshake or membership carries over.
    linktest::LoneDevice d;
    oKVL_GameServer* server = knet_start_server();
    d.PostAccept(3);
    d.PostData(3, linktest::Packet(c.messages));
    d.Deliver();
    const std::vector<int>* room = server->Channel(KNET_CHANNEL_ROOM);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(*room, c.in_room ? std::vector<int>{3} : std::vector<int>{});
  }
}

TEST(KnetEmit, ARelayRequestCarriesTheEventsOwnParameters) {
  eng::World w;
  eng::World::Scope s(w);
  oKVL_GameClient* c = knet_start_client("127.0.0.2");  // no socket: it only queues
  // Code, target, then the coin event's time, object id and collector.
  knet_client_emit(KNET_OPERATION, KNET_OP_RAISE_EVENT, {KNET_EVENT_COIN, 2, 0x01020304, 513, 9});
  std::vector<int> bytes;
  for (std::size_t i = KNET_HEADER_SIZE; i < c->queue().tell(); ++i)
    bytes.push_back(c->queue().buffer().PeekU8(i));
  // 3 and 253 are the message id and the operation, 100 the coin event and 2 the target. The time
  // goes low byte first as 4, 3, 2, 1; 513 is 2 * 256 + 1, hence 1, 2; the collector takes one
  // byte.
  EXPECT_EQ(bytes, (std::vector<int>{3, 253, 100, 2, 4, 3, 2, 1, 1, 2, 9}));
}

TEST(KnetEmit, WithoutALinkNothingIsWritten) {
  eng::World w;
  eng::World::Scope s(w);
  // With no server there is no channel to choose, and the call returns 0.
  EXPECT_EQ(knet_server_emit_channel(KNET_CHANNEL_ROOM), 0);
  knet_server_emit(KNET_ALL_PEERS, KNET_EVENT, KNET_EVENT_THEME, {1});
  knet_client_emit(KNET_EVENT, KNET_EVENT_THEME, {1});
  EXPECT_NE(w.First<oKVL_NetManager>(), nullptr);  // emits make the manager
  oKVL_GameClient* c = knet_start_client("127.0.0.2");
  EXPECT_EQ(knet_server_emit_channel(), 0);
  knet_client_emit(KNET_EVENT, KNET_EVENT_THEME, {1});
  // One message's worth: the emit made before the client existed was dropped, not kept for later.
  EXPECT_EQ(c->queue().tell(), KNET_HEADER_SIZE + 3);
}

TEST(KnetEmit, RoomEventsOfTheHostReachEveryPeer) {
  Net n(2);
  n.JoinAll();
  n.On(*n.host, [] { knet_room_goto(Game); });
  n.Run(300);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    std::vector<int> codes;
    for (const auto& h : n.client(i).recorder->heard) {
      // The recorder also holds messages with other ids; the filter leaves the room events, whose
      // order is then checked.
      if (h.id == KNET_EVENT) codes.push_back(h.code);
    }
    EXPECT_EQ(codes, (std::vector<int>{KNET_EVENT_ROOM_LOADING, KNET_EVENT_ROOM_LOADED}));
  }
  EXPECT_EQ(n.host->world.room(), Game);
}

}  // namespace
