// A host that many clients come to and go from, on the simulated network:
// whatever they did, its tables end as they began and its memory stays put.
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "core/rooms.h"
#include "net/knet_protocol.h"
#include "net/oKVL_NetManager.h"
#include "support/lobby_net.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

// Bytes the process holds on the heap now.
std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

// What the host keeps of the devices around it.
struct HostTables {
  std::vector<int> team_sockets, team_sprites, team_states;
  std::size_t team_items = 0;
  int my_index = 0;
  std::size_t discovered = 0, candidates = 0;
  std::size_t peers = 0;
  std::size_t room_members = 0;  // an emptied channel may stay or go
  std::size_t local_entities = 0, remote_entities = 0, owned_entities = 0;
  std::size_t join_queue = 0;
  bool join_shown = false;

  static HostTables Of(LobbyNet::Device& d) {
    eng::World::Scope s(d.world());
    HostTables t;
    Game_Ctrl& gc = d.gc();
    t.team_sockets = gc.team_sockets;
    t.team_sprites = gc.team_sprites;
    t.team_states = gc.team_states;
    t.team_items = gc.team_items.size();
    t.my_index = gc.my_index;
    const auto* disc = d.world().First<oKVL_PeerDiscoverer>();
    t.discovered = disc ? disc->peer_id_list.size() : 0;
    t.candidates = gc.server_candidates.size();
    if (const oKVL_GameServer* server = knet_server()) {
      t.peers = server->peers().size();
      if (const std::vector<int>* room = server->Channel(KNET_CHANNEL_ROOM)) {
        t.room_members = room->size();
      }
    }
    if (const auto* nm = d.world().First<oKVL_NetManager>()) {
      t.local_entities = nm->local_entity_map.size();
      t.remote_entities = nm->remote_entity_map.size();
      t.owned_entities = nm->owned_entity_list.size();
    }
    t.join_queue = d.ui()._join_queue.size();
    t.join_shown = d.ui()._join_shown.has_value();
    return t;
  }
  bool operator==(const HostTables&) const = default;
};

template <class T>
void Release(std::vector<T>& v) {
  std::vector<T>().swap(v);
}

// The heap, less what the test keeps: each device's log (its recent lines,
// 4096 at most), what it drew and the messages the test has heard.
std::size_t HeapOfTheDevices(LobbyNet& n) {
  for (auto& d : n.devices) {
    d->world().log().Clear();
    Release(d->heard->heard);
    RecordingGraphics& g = *d->play->gfx;
    Release(g.pieces);
    Release(g.surfaces_drawn);
    Release(g.targets_seen);
    Release(g.texts);
    Release(g.shapes);
  }
  return HeapInUse();
}

// The instances of a device, by name.
std::string Instances(LobbyNet::Device& d) {
  std::string names;
  d.world().ForEach(eng::Instance::StaticType(),
                    [&](eng::Instance* i) { names += i->type().name + std::string(" "); });
  return names;
}

std::ostream& operator<<(std::ostream& o, const HostTables& t) {
  auto list = [&](const std::vector<int>& v) {
    o << "[";
    for (int x : v) o << x << " ";
    o << "] ";
  };
  list(t.team_sockets);
  list(t.team_sprites);
  list(t.team_states);
  return o << "items " << t.team_items << " index " << t.my_index << " discovered " << t.discovered
           << " candidates " << t.candidates << " peers " << t.peers << " room members "
           << t.room_members << " entities " << t.local_entities << "/" << t.remote_entities << "/"
           << t.owned_entities << " joins " << t.join_queue << "/" << t.join_shown;
}

// Frames until done() holds, for at most `ms` of network time.
template <class F>
bool RunUntil(LobbyNet& n, F done, double ms) {
  for (double waited = 0; !done() && waited < ms; waited += 1000 * LobbyNet::kFrame) {
    n.Run(1000 * LobbyNet::kFrame);
  }
  return done();
}

// One client joins through the real protocol and leaves as a player does.
void JoinAndLeave(LobbyNet& n) {
  LobbyNet::Device& host = n.host();
  LobbyNet::Device& client = n.dev(1);
  n.On(client, [&] { client.gc().JoinServer(host.address); });
  ASSERT_TRUE(RunUntil(
      n, [&] { return host.ui()._join_shown.has_value(); }, 5000));
  n.On(host, [&] { host.ui().AnswerJoinRequest(true); });
  ASSERT_TRUE(RunUntil(
      n,
      [&] {
        return client.gc().teaming_status == TEAMING_JOINED && client.world().room() == Lobby &&
               host.gc().team_sockets.size() == 2;
      },
      5000));
  n.On(client, [&] { client.gc().LeaveGame(); });
  ASSERT_TRUE(RunUntil(
      n,
      [&] {
        return host.gc().team_sockets.size() == 1 && n.On(client, [] { return knet_is_host(); }) &&
               n.On(host, [] { return knet_server()->peers().empty(); });
      },
      5000));
}

// A device written from the protocol alone: it advertises itself, connects,
// says hello and asks to join; then it vanishes without a word, fallen
// silent or gone from the network.
struct RawPeer {
  std::string address;
  std::unique_ptr<eng::World> world = std::make_unique<eng::World>();
  eng::SocketId game = eng::kNoSocket;

  RawPeer(LobbyNet& n, std::string addr) : address(std::move(addr)) {
    world->set_sockets(n.net.Join(address));
  }
  eng::Sockets& sockets() { return world->sockets(); }
  void Advertise(const std::string& host, int index) {
    eng::Buffer advert(oKVL_PeerDiscoverer::kAdvertSize, eng::Buffer::Kind::kFixed);
    std::string id = "00000000-0000-4000-8000-0000000000" + std::to_string(10 + index % 90);
    advert.WriteString(id);
    advert.WriteU8(1);
    advert.WriteU16(1);
    const eng::SocketId udp = sockets().UdpOpen(oKVL_PeerDiscoverer::kPort);
    EXPECT_TRUE(sockets().SendTo(udp, host, oKVL_PeerDiscoverer::kPort, advert, advert.size()));
  }
  void Connect(const std::string& host) { game = sockets().TcpConnect(host, KNET_GAME_PORT); }
  void AskToJoin() {
    eng::Buffer packet;
    packet.WriteU32(0);
    packet.WriteU16(0);
    packet.WriteU8(KNET_STATUS);
    packet.WriteU8(KNET_STATUS_CONNECTED);
    packet.WriteU8(KNET_OPERATION);
    packet.WriteU8(KNET_OP_JOIN);
    packet.WriteU8(1);
    packet.WriteU16(static_cast<std::uint16_t>(knet_player_spr_index(2)));
    for (int i = 0; i < 3; ++i) packet.WriteU16(0);
    EXPECT_TRUE(sockets().Send(game, packet, packet.size()));
  }
};

// The lobby is where devices come and go. Memory is read after a few rounds,
// once what the first joins make (the net manager, queues, the window's
// texts) is there to stay.
TEST(Churn, AHostThatClientsComeToAndGoFromEndsAsItBegan) {
  LobbyNet n(2);
  // Devices made alike draw alike ids; a real one has its own.
  n.On(n.dev(1), [] { knet_start_discoverer(2, "C11E0000-0000-4000-8000-000000000001"); });
  n.Run(2500);  // the host has heard the client's advert
  const HostTables before = HostTables::Of(n.host());
  ASSERT_EQ(before.team_sockets.size(), 1u);
  ASSERT_EQ(before.discovered, 1u);  // the client, advertising in its lobby
  for (int i = 0; i < 5; ++i) {
    JoinAndLeave(n);
    ASSERT_FALSE(testing::Test::HasFatalFailure()) << "warming up, round " << i;
  }
  const std::size_t heap = HeapOfTheDevices(n);
  const std::string instances = Instances(n.host());

  for (int i = 0; i < 300; ++i) {
    JoinAndLeave(n);
    ASSERT_FALSE(testing::Test::HasFatalFailure()) << "round " << i;
  }
  // Time for the lobby to settle, as for the adverts to come round again.
  n.Run(3000);
  EXPECT_EQ(HostTables::Of(n.host()), before);

  // Fifty devices in waves of ten: they ask to join at once, then each falls
  // silent or leaves the network. The host drops a link after 2 s of silence,
  // 47 s while its own player is busy with the join window, and an advert
  // after 6 s.
  for (int wave = 0; wave < 5; ++wave) {
    std::vector<std::unique_ptr<RawPeer>> peers;
    for (int i = 0; i < 10; ++i) {
      const int index = wave * 10 + i;
      auto p = std::make_unique<RawPeer>(n, "127.0.0." + std::to_string(20 + index));
      p->Advertise(n.host().address, index);
      p->Connect(n.host().address);
      peers.push_back(std::move(p));
    }
    std::vector<eng::World*> worlds = n.worlds();
    for (auto& p : peers) worlds.push_back(p->world.get());
    for (int f = 0; f < 6; ++f) n.net.Step(worlds, LobbyNet::kFrame);
    for (auto& p : peers) p->AskToJoin();
    for (int f = 0; f < 30; ++f) n.net.Step(worlds, LobbyNet::kFrame);
    EXPECT_TRUE(n.host().ui()._join_shown.has_value()) << "wave " << wave;
    for (std::size_t i = 0; i < peers.size(); ++i) {
      if (i % 2) {
        n.net.Partition(peers[i]->address, n.host().address, true);
      } else {
        peers[i].reset();
      }
    }
    n.target_ms = n.net.now_ms();
    n.Run(48000);
    for (auto& p : peers) {
      if (p) n.net.Partition(p->address, n.host().address, false);
    }
    peers.clear();
    EXPECT_EQ(HostTables::Of(n.host()), before) << "wave " << wave;
  }
  n.Run(3000);
  EXPECT_EQ(HostTables::Of(n.host()), before);
  EXPECT_EQ(Instances(n.host()), instances);
  EXPECT_LT(HeapOfTheDevices(n), heap + (1u << 20));
}

}  // namespace
