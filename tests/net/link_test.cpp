// Host and client links on the simulated network, and lone links whose
// socket results the test posts by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link_harness.h"
#include "net/knet_link.h"
#include "net/knet_time.h"
#include "net/oKVL_NetManager.h"

namespace {

using linktest::Device;
using linktest::Heard;
using linktest::Net;

TEST(KnetLink, HandshakeConnectsBothEnds) {
  Net n(1);
  n.JoinAll();
  oKVL_GameClient* c = n.link(0);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->connected());
  ASSERT_EQ(n.server()->peers().size(), 1u);
  const int peer = n.peer(0);
  // A peer has a last-heard time as soon as something arrived from it, and having shaken hands is
  // tracked apart from that, so both are checked.
  EXPECT_TRUE(n.server()->LastHeard(peer).has_value());
  EXPECT_TRUE(n.server()->HasShakenHands(peer));
  auto at_host = n.host->recorder->Of(KNET_STATUS, KNET_STATUS_CONNECTED);
  ASSERT_EQ(at_host.size(), 1u);
  EXPECT_EQ(at_host[0].socket, peer);
  EXPECT_EQ(n.client(0).recorder->Of(KNET_STATUS, KNET_STATUS_CONNECTED).size(), 1u);
}

TEST(KnetLink, TimeRequestsStartAtTheHandshakeAndGoEveryHalfSecond) {
  Net n(1);
  n.JoinAll();
  // Ten requests half a second apart span 9 * 500 = 4500 ms. A run of 6000 ms covers the whole
  // series and leaves room for an eleventh to show up, which the count below would catch.
  n.Run(6000);
  auto requests = n.host->recorder->Of(KNET_OPERATION, KNET_OP_TIME_SYNC);
  ASSERT_EQ(requests.size(), 10u);
  const double connected_at = n.client(0).recorder->Of(KNET_STATUS, KNET_STATUS_CONNECTED)[0].at_ms;
  // Sent in the early update of the frame after the answer arrived, flushed
  // at once, one millisecond on the wire.
  EXPECT_LE(requests[0].at_ms - connected_at, 2 * linktest::kFrame * 1000 + 1);
  // Arrival times are compared with their neighbours, so a constant delay on the way cancels out
  // and what is left is the sender's own interval.
  for (std::size_t i = 1; i < requests.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(requests[i].at_ms - requests[i - 1].at_ms, 500, 1e-6);
  }
  EXPECT_EQ(n.link(0)->time_sync().game_time_sync_num, 10);
  EXPECT_EQ(n.client(0).recorder->Of(KNET_OP_RESULT, KNET_OP_RESULT_TIME_SYNC).size(), 10u);
}

TEST(KnetLink, TimeRequestsGoInTheFrameThatCompletesHalfASecond) {
  // Half a second is fps / 2 frames, for example 60 / 2 = 30.
  struct Case {
    int fps;
    int frames_apart;  // half a second of frames
  };
  const Case cases[] = {{64, 32}, {60, 30}, {50, 25}, {30, 15}, {120, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fps);
    linktest::LoneDevice d;
    oKVL_GameClient* link = knet_start_client(linktest::kHostAddr);
    // Connected, and answered, at the start of frame 1.
    d.PostConnectResult(true);
    d.PostData(linktest::ScriptedSockets::kToHost,
               linktest::Packet({KNET_STATUS, KNET_STATUS_CONNECTED}));
    std::vector<int> sent_at;
    // At 60 fps the fourth request is due in frame 1 + 3 * 30 = 91. The bound of ten seconds of
    // frames makes a link that stops sending fail the size check below instead of looping for
    // ever.
    for (int frame = 1; sent_at.size() < 4 && frame < 10 * c.fps; ++frame) {
      // The link's own counter is read on both sides of the frame, which ties each request to the
      // frame that sent it.
      const int before = link->time_sync().game_time_sync_num;
      d.PostData(linktest::ScriptedSockets::kToHost,
                 std::make_shared<eng::Buffer>(1));  // the host pings
      d.world.RunFrame(1.0 / c.fps);
      if (link->time_sync().game_time_sync_num != before) sent_at.push_back(frame);
    }
    ASSERT_EQ(sent_at.size(), 4u);
    // The host's answer was posted before the loop, so frame 1 handles it and must also send the
    // first request.
    EXPECT_EQ(sent_at[0], 1);
    for (std::size_t i = 1; i < sent_at.size(); ++i) {
      // Exact equality is the point here. 1/64 s is exact in binary but 1/60 s is not, so a sum of
      // 30 such steps can land a hair under 500 ms. An interval that compared without allowing for
      // this would slip to 31 frames.
      EXPECT_EQ(sent_at[i] - sent_at[i - 1], c.frames_apart);
    }
  }
}

TEST(KnetLink, TimeSyncGivesTheHostClock) {
  Net n(1, {5, 0, 0});
  // The host has been running for a while before the client starts.
  static_cast<eng::ManualClock&>(n.host->world.clock()).AdvanceMs(12345);
  n.JoinAll();
  n.Run(6000);
  std::int64_t client_time = 0;
  // The time is read inside the client's world, where knet_current_time answers for the client,
  // and is then held against the host's own clock.
  n.On(n.client(0), [&] { client_time = knet_current_time(); });
  // The answer leaves in the frame that stamps it: both ways take the same
  // frames, so what is left is rounding.
  const double error = static_cast<double>(client_time) - n.host->world.clock().LocalMs();
  // The host's clock was moved 12345 ms ahead by itself, so a client that returned its local time
  // unchanged would be out by seconds. Staying within 1 ms needs the offset learned from the time
  // answers.
  EXPECT_NEAR(error, 0, 1.0);
}

TEST(KnetLink, ATimeAnswerLeavesInTheFrameThatStampsIt) {
  constexpr double kLatencyMs = 5;
  Net n(1, {kLatencyMs, 0, 0});
  n.JoinAll();
  n.Run(6000);
  auto requests = n.host->recorder->Of(KNET_OPERATION, KNET_OP_TIME_SYNC);
  auto answers = n.client(0).recorder->Of(KNET_OP_RESULT, KNET_OP_RESULT_TIME_SYNC);
  // Requests and answers are paired by index below, so both lists must be complete first.
  ASSERT_EQ(requests.size(), 10u);
  ASSERT_EQ(answers.size(), 10u);
  for (std::size_t i = 0; i < answers.size(); ++i) {
    SCOPED_TRACE(i);
    // Handled at the start of one frame, delivered at the start of the next
    // one on the client: not held back for the host's 100 ms send cadence.
    EXPECT_NEAR(answers[i].values[0], requests[i].at_ms, 0.5);  // whole ms
    // The two times come from two devices' clocks. They can be subtracted because this test,
    // unlike the one before, moves neither clock on its own.
    EXPECT_LE(answers[i].at_ms - requests[i].at_ms, linktest::kFrame * 1000 + 1e-6);
  }
}

// Arrival times of one-byte pings at a device, from its probe of raw data.
class oPingProbe : public eng::Instance {
  ENG_OBJECT(oPingProbe, eng::Instance)
 public:
  // Sorts the raw data events of its world by size and notes when each was handled. It sees
  // one-byte arrivals that the link swallows without raising a message, which the recorder cannot
  // show.
  void OnAsync(eng::AsyncKind kind, const eng::Value& data) override {
    if (kind != eng::AsyncKind::kNetworking || data.Get("type").AsInt() != eng::kNetTypeData)
      return;
    // The size alone decides: one byte counts as a ping whatever its value, and longer data as a
    // packet.
    if (data.Get("size").AsInt() == 1)
      pings.push_back(world().clock().LocalMs());
    else
      packets.push_back(world().clock().LocalMs());
  }
  // Local clock times in ms, in order of arrival.
  std::vector<double> pings, packets;
};
ENG_REGISTER(oPingProbe);

TEST(KnetLink, IdleLinksPingAboutEvery400ms) {
  Net n(1);
  n.JoinAll();
  n.Run(6000);  // the time-sync series is over
  // The probes are created after the time-sync series, so their packet lists start empty and must
  // stay so while the link is idle.
  auto* at_client = n.client(0).world.Create<oPingProbe>();
  auto* at_host = n.host->world.Create<oPingProbe>();
  n.Run(4000);
  for (auto* probe : {at_client, at_host}) {
    SCOPED_TRACE(probe == at_client ? "host to client" : "client to host");
    EXPECT_TRUE(probe->packets.empty());
    // With gaps below 450 ms, a window of 4000 ms holds at least 8 arrivals, since 8 * 450 = 3600.
    ASSERT_GE(probe->pings.size(), 8u);
    for (std::size_t i = 1; i < probe->pings.size(); ++i) {
      const double gap = probe->pings[i] - probe->pings[i - 1];
      EXPECT_GT(gap, 333);
      EXPECT_LT(gap, 450);
    }
  }
}

TEST(KnetLink, SilenceDropsBothEndsAfter2000ms) {
  Net n(1);
  n.JoinAll();
  n.Run(6000);
  const int peer = n.peer(0);
  // The stall outlasts the rest of the test, so no late data can revive either end. Both
  // directions have to be cut, because each end is expected to time out by itself.
  n.net.Stall(linktest::kHostAddr, n.client(0).address, 60000);
  n.Run(3000);
  auto lost_host = n.host->recorder->Of(KNET_STATUS, KNET_STATUS_DISCONNECTED);
  auto lost_client = n.client(0).recorder->Of(KNET_STATUS, KNET_STATUS_DISCONNECTED);
  // The run goes on for several hundred ms after the drop, so a count of one also shows that the
  // loss is reported once and not again in later frames.
  ASSERT_EQ(lost_host.size(), 1u);
  ASSERT_EQ(lost_client.size(), 1u);
  EXPECT_EQ(lost_host[0].socket, peer);
  EXPECT_TRUE(n.server()->peers().empty());
  EXPECT_FALSE(n.link(0)->connected());
  EXPECT_EQ(n.link(0)->socket(), KVL_NONE);
  // Dropped 2000 ms after the last arrival, which is at most one ping (~400 ms) back.
  const double stalled_at = 6000 + 200;
  for (double at : {lost_host[0].at_ms, lost_client[0].at_ms}) {
    // The window is 7750 to 8220 ms. The early side allows for a last ping that arrived up to 450
    // ms before the stall, the late side for the frame in which the time-out is noticed.
    EXPECT_GE(at, stalled_at + 2000 - 450);
    EXPECT_LE(at, stalled_at + 2000 + 20);
  }
}

TEST(KnetLink, TimeOutsCountFromTheLastArrival) {
  struct Case {
    const char* name;
    bool busy;
    double silent_ms;
    bool lost;
  };
  // The limit itself already counts as lost: 1999 ms is kept and 2000 ms is not. A busy mark
  // stretches the limit, so 46990 ms is still kept and 47000 ms is lost, with the same rule at
  // both ends.
  const Case cases[] = {
      {"just short of the limit", false, 1999, false},
      {"exactly the limit", false, 2000, true},
      {"busy, well past 2000", true, 46990, false},
      {"busy, 47 s", true, 47000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Host end: a listed peer heard at a known time.
    {
      linktest::LoneDevice d;
      oKVL_GameServer* server = d.HostWithPeer(7);
      // The mark takes effect because this peer has already been heard. For one that has not, see
      // PeersThatNeverSpokeAreNotTimedOutOrMarkedBusy.
      if (c.busy) knet_server_busy_peer(KNET_ALL_PEERS);
      // The clock jumps in one step with no frame in between, so the outcome depends on the time
      // since the last arrival and not on how many frames saw the silence.
      d.clock().AdvanceMs(c.silent_ms);
      d.Deliver();
      EXPECT_EQ(d.recorder->Of(KNET_STATUS, KNET_STATUS_DISCONNECTED).size(), c.lost ? 1u : 0u);
      EXPECT_EQ(server->IsListedPeer(7), !c.lost);
    }
    // Client end: a connected link heard at a known time.
    {
      linktest::LoneDevice d;
      oKVL_GameClient* client = d.ConnectedClient();
      // The client marks its host busy by a call of its own; the stretched limit is the same as on
      // the host's side.
      if (c.busy) knet_client_busy_host();
      d.clock().AdvanceMs(c.silent_ms);
      d.Deliver();
      EXPECT_EQ(d.recorder->Of(KNET_STATUS, KNET_STATUS_DISCONNECTED).size(), c.lost ? 1u : 0u);
      EXPECT_EQ(client->connected(), !c.lost);
    }
  }
}

TEST(KnetLink, PeersThatNeverSpokeAreNotTimedOutOrMarkedBusy) {
  linktest::LoneDevice d;
  oKVL_GameServer* server = knet_start_server();
  // The connection is accepted but no data is posted for it, so the peer is listed without a
  // last-heard time.
  d.PostAccept(4);
  d.Deliver();
  // Marking all peers busy must skip this one. Giving it a last-heard time here would start the
  // silence count for a peer that has not spoken.
  knet_server_busy_peer(KNET_ALL_PEERS);
  EXPECT_FALSE(server->LastHeard(4).has_value());
  // 9000 ms is far past the 2000 ms silence limit but short of the 10 s allowed for a handshake,
  // so a drop here could only come from the wrong rule.
  d.clock().AdvanceMs(9000);
  d.Deliver();
  EXPECT_TRUE(server->IsListedPeer(4));
  EXPECT_TRUE(d.sockets->sent.empty());  // not even a ping
}

TEST(KnetLink, SilentConnectionIsClosedAfter10s) {
  struct Case {
    const char* name;
    bool pings;  // sends pings but never the handshake
  };
  for (const Case& c : {Case{"sends nothing", false}, Case{"only pings", true}}) {
    SCOPED_TRACE(c.name);
    Net n(1);
    Device& raw = n.client(0);
    auto* probe = raw.world.Create<oPingProbe>();
    // The socket is opened directly, without a client link, so nothing on this device sends the
    // handshake.
    int sock = raw.world.sockets().TcpConnect(linktest::kHostAddr, KNET_GAME_PORT);
    eng::Buffer ping(1);
    ping.PokeU8(0, KNET_PING_BYTE);
    // The loop makes 99 passes of 100 ms, which is 9900 ms. The peer must still be listed then,
    // and be gone after the 300 ms that follow, so the limit is bracketed between 9.9 and 10.2 s.
    for (int t = 0; t < 9900; t += 100) {
      n.Run(100);
      // The pings keep arriving, which would satisfy the silence limit. The connection is closed
      // all the same, so the wait for the handshake is not extended by them.
      if (c.pings) raw.world.sockets().Send(sock, ping, 1);
    }
    ASSERT_EQ(n.server()->peers().size(), 1u);
    n.Run(300);
    EXPECT_TRUE(n.server()->peers().empty());
    EXPECT_TRUE(probe->pings.empty() && probe->packets.empty());  // sent nothing
    EXPECT_EQ(n.host->recorder->Of(KNET_STATUS, KNET_STATUS_DISCONNECTED).size(), 1u);
  }
}

TEST(KnetLink, UnansweredHandshakeSendsNothingMore) {
  Net n(1);
  n.On(*n.host, [] { knet_stop_server(); });
  Device& host = *n.host;
  auto* probe = host.world.Create<oPingProbe>();
  // With the link stopped, a bare listener takes over the port. The connection succeeds, but no
  // host link is there to answer the handshake.
  host.world.sockets().TcpListen(KNET_GAME_PORT, 32);
  n.On(n.client(0), [] { knet_start_client(linktest::kHostAddr); });
  n.Run(5000);
  EXPECT_EQ(probe->packets.size(), 1u);  // the handshake, alone
  EXPECT_TRUE(probe->pings.empty());
  // An open socket and connected() are separate states: the connection stands while the handshake
  // is still waiting.
  EXPECT_GE(n.link(0)->socket(), 0);
  EXPECT_FALSE(n.link(0)->connected());
  EXPECT_TRUE(n.client(0).recorder->Of(KNET_STATUS, KNET_STATUS_DISCONNECTED).empty());
  // Given up, as a silent host is, once the handshake has waited 10 s.
  n.Run(5100);
  // 5000 + 5100 = 10100 ms have passed, just over the limit.
  EXPECT_EQ(n.client(0).recorder->Of(KNET_STATUS, KNET_STATUS_DISCONNECTED).size(), 1u);
  EXPECT_EQ(n.link(0)->socket(), KVL_NONE);
  // Giving up sends nothing either: the count is still the one handshake.
  EXPECT_EQ(probe->packets.size(), 1u);
}

TEST(KnetLink, AHandshakeUnansweredFor10sIsLost) {
  struct Case {
    const char* name;
    double waited_ms;
    bool answered;
    bool lost;
  };
  const Case cases[] = {
      {"just short of 10 s", 9999, false, false},
      {"10 s", 10000, false, true},
      {"answered, and the host keeps pinging", 10000, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    linktest::LoneDevice d;
    oKVL_GameClient* link = knet_start_client(linktest::kHostAddr);
    d.PostConnectResult(true);
    // The wait counts from here, when the link handles the connect result, so the clock is not
    // moved before this.
    d.Deliver();
    if (c.answered) {
      d.PostData(linktest::ScriptedSockets::kToHost,
                 linktest::Packet({KNET_STATUS, KNET_STATUS_CONNECTED}));
      d.Deliver();
    }
    // Steps of at most 500 ms, each with a ping in the answered case, keep that link well inside
    // the 2000 ms silence limit. The last step is cut to make the total exact: 9999 is 19 * 500 +
    // 499.
    for (double t = 0; t < c.waited_ms;) {
      const double step = std::min(500.0, c.waited_ms - t);
      d.clock().AdvanceMs(step);
      t += step;
      if (c.answered)
        d.PostData(linktest::ScriptedSockets::kToHost, std::make_shared<eng::Buffer>(1));
      d.Deliver();
    }
    EXPECT_EQ(d.recorder->Of(KNET_STATUS, KNET_STATUS_DISCONNECTED).size(), c.lost ? 1u : 0u);
    // connected() is false for an unanswered link whether it still waits or has given up, so the
    // socket is what tells the two apart.
    EXPECT_EQ(link->socket() >= 0, !c.lost);
  }
}

TEST(KnetLink, RefusedConnectionIsLost) {
  Net n(1);
  n.On(*n.host, [] { knet_stop_server(); });
  n.On(n.client(0), [] { knet_start_client(linktest::kHostAddr); });
  n.Run(2500);
  // The loss is reported as a disconnect although the link was not connected before, so code that
  // waits for a join can rely on this one status.
  EXPECT_EQ(n.client(0).recorder->Of(KNET_STATUS, KNET_STATUS_DISCONNECTED).size(), 1u);
  EXPECT_EQ(n.link(0)->socket(), KVL_NONE);
}

TEST(KnetLink, AFullListenerMakesRoomOnlyByClosingAConnectionWithoutItsHandshake) {
  struct Case {
    const char* name;
    bool shaken;  // the 32 holders said 1/255
    bool newcomer_in;
  };
  const Case cases[] = {
      {"32 silent: the one waiting longest goes", false, true},
      {"32 that shook hands: the newcomer is turned away", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Client 0 merely lends its sockets for 32 raw connections; client 1 is the newcomer with a
    // real link.
    Net n(2);
    Device& holders = n.client(0);
    std::vector<int> socks;
    for (int i = 0; i < 32; ++i) {
      socks.push_back(holders.world.sockets().TcpConnect(linktest::kHostAddr, KNET_GAME_PORT));
      // A short run after each connect spaces the arrivals out, which gives the peers distinct
      // waiting times and makes the front of the list the oldest.
      n.Run(10);
    }
    n.Run(50);
    if (c.shaken) {
      const eng::BufferRef hello = linktest::Packet({KNET_STATUS, KNET_STATUS_CONNECTED});
      // The handshake is sent by hand on each raw socket. After it, no connection is left that the
      // host may close to make room.
      for (int s : socks) holders.world.sockets().Send(s, *hello, hello->size());
      n.Run(50);
    }
    ASSERT_EQ(n.server()->peers().size(), 32u);
    // A copy, since the list itself may change when the newcomer arrives.
    const std::vector<int> before = n.server()->peers();
    n.On(n.client(1), [] { knet_start_client(linktest::kHostAddr); });
    // The whole case takes 570 ms, or 620 ms with the handshakes, so neither the 10 s wait nor the
    // 2000 ms silence limit can be what frees a place.
    n.Run(200);
    // The count stays at 32 either way: one out and one in, or no change. The checks below tell
    // which it was.
    EXPECT_EQ(n.server()->peers().size(), 32u);
    EXPECT_EQ(n.link(1)->connected(), c.newcomer_in);
    EXPECT_EQ(n.server()->IsListedPeer(before.front()), !c.newcomer_in);
    for (std::size_t i = 1; i < before.size(); ++i) {
      EXPECT_TRUE(n.server()->IsListedPeer(before[i])) << i;
    }
    EXPECT_EQ(n.host->recorder->Of(KNET_STATUS, KNET_STATUS_DISCONNECTED).size(),
              c.newcomer_in ? 1u : 0u);
    EXPECT_EQ(n.client(1).recorder->Of(KNET_STATUS, KNET_STATUS_DISCONNECTED).size(),
              c.newcomer_in ? 0u : 1u);
  }
}

TEST(KnetLink, StoppingTheHostEndsEveryPeer) {
  Net n(2);
  n.JoinAll();
  n.On(*n.host, [] { knet_stop_server(); });
  // 100 ms is far below the silence limit, so the clients must learn of the end from the closed
  // connections and not from a time-out.
  n.Run(100);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(n.client(i).recorder->Of(KNET_STATUS, KNET_STATUS_DISCONNECTED).size(), 1u);
    EXPECT_EQ(n.link(i)->socket(), KVL_NONE);
  }
}

// Emitting only queues a message for a later send pass. Each way of dropping a peer therefore has
// to send the queue itself before it closes the socket, or the last answer would be lost.
TEST(KnetLink, WhatIsQueuedForAPeerLeavesBeforeItsConnectionCloses) {
  struct Case {
    const char* name;
    // The peer is passed in because the lambdas capture nothing, which is what lets them convert
    // to a plain function pointer.
    void (*drop)(int peer);
  };
  const Case cases[] = {
      {"the host link stops", [](int) { knet_stop_server(); }},
      {"the listener restarts on a port", [](int) { knet_start_server(52021); }},
      {"the peer is removed", [](int peer) { knet_server_remove_peer(peer); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Net n(1);
    n.JoinAll();
    const int peer = n.peer(0);
    // Emitted in the same frame as the drop, long before any send pass.
    n.On(*n.host, [&] {
      knet_server_emit(peer, KNET_OP_RESULT, KNET_OP_RESULT_JOIN, {0, 0});
      c.drop(peer);
    });
    n.Run(100);
    // The recorder keeps what it hears in order of arrival, so positions in this list can be
    // compared as times.
    const auto& heard = n.client(0).recorder->heard;
    auto answer = std::find_if(heard.begin(), heard.end(), [](const Heard& h) {
      return h.id == KNET_OP_RESULT && h.code == KNET_OP_RESULT_JOIN;
    });
    auto lost = std::find_if(heard.begin(), heard.end(), [](const Heard& h) {
      return h.id == KNET_STATUS && h.code == KNET_STATUS_DISCONNECTED;
    });
    ASSERT_NE(answer, heard.end()) << "the message left";
    ASSERT_NE(lost, heard.end()) << "the connection closed";
    EXPECT_LT(answer - heard.begin(), lost - heard.begin()) << "first the message, then the close";
  }
}

TEST(KnetLink, RestartOnAPortDropsPeers) {
  Net n(1);
  n.JoinAll();
  n.On(*n.host, [] { knet_start_server(52021); });
  // Checked before any further Run: the restart drops the old peers and opens the new port within
  // the call.
  EXPECT_TRUE(n.server()->peers().empty());
  EXPECT_TRUE(n.server()->IsListening());
  n.Run(100);
  EXPECT_EQ(n.link(0)->socket(), KVL_NONE);
  // The new port takes a new client.
  n.On(n.client(0), [] { knet_start_client(linktest::kHostAddr, 52021); });
  n.Run(200);
  EXPECT_TRUE(n.link(0)->connected());
}

TEST(KnetLink, ListenRetriesEveryFrameUntilThePortIsFree) {
  eng::SimNetwork net;
  Device d(net, linktest::kHostAddr);
  // A plain listener of the same device occupies the port, so the link's own attempt to listen
  // must fail.
  const int blocker = d.world.sockets().TcpListen(KNET_GAME_PORT, 1);
  oKVL_GameServer* server = nullptr;
  d.world.RunFrame(linktest::kFrame);
  {
    eng::World::Scope s(d.world);
    server = knet_start_server();
  }
  // A failed listen still yields a server object. It stays alive without a listener and tries
  // again by itself.
  EXPECT_FALSE(server->IsListening());
  d.world.RunFrame(linktest::kFrame);
  EXPECT_FALSE(server->IsListening());
  d.world.sockets().Close(blocker);
  // One frame is enough once the port is free; knet_start_server is not called again.
  d.world.RunFrame(linktest::kFrame);
  EXPECT_TRUE(server->IsListening());
}

TEST(KnetLink, PeerSocketsAbove254AreRefused) {
  linktest::LoneDevice d;
  oKVL_GameServer* server = knet_start_server();
  // 254 and 255 sit on either side of the limit, and 300 would not even fit in a byte.
  for (int sock : {254, 255, 300}) d.PostAccept(sock);
  d.Deliver();
  EXPECT_EQ(server->peers(), (std::vector<int>{254}));
}

TEST(KnetLink, DataFromUnlistedSocketsIsIgnored) {
  eng::World w;
  eng::World::Scope s(w);
  auto* rec = w.Create<linktest::oLinkRecorder>();
  knet_start_server();
  auto b = std::make_shared<eng::Buffer>();
  // Six header bytes and then a type and a code make 8, the size posted below. The message is a
  // valid handshake, so a link that accepted the data would raise it.
  b->WriteU32(0);
  b->WriteU16(0);
  b->WriteU8(KNET_STATUS);
  b->WriteU8(KNET_STATUS_CONNECTED);
  // No connection was accepted, so 9 is as unknown to the server as -1.
  for (int sock : {-1, 9}) {
    w.PostAsync(
        eng::AsyncKind::kNetworking,
        eng::Value::NewMap(
            {{"type", eng::kNetTypeData}, {"id", sock}, {"buffer", eng::Value(b)}, {"size", 8}}));
  }
  w.RunFrame(0);
  EXPECT_TRUE(rec->heard.empty());
}

TEST(KnetLink, FailedSendsAreNotCounted) {
  linktest::LoneDevice d;
  // Set before the peer is added, so no send can succeed at any point and leave behind a last-sent
  // time.
  d.sockets->refuse_sends = true;
  oKVL_GameServer* server = d.HostWithPeer(2);
  knet_server_emit(2, KNET_EVENT, KNET_EVENT_THEME, {1});
  EXPECT_FALSE(knet_send_next(2, server->QueueOf(2)));
  EXPECT_EQ(server->QueueOf(2)->tell(), KNET_HEADER_SIZE);  // the packet is gone all the same
  // One frame of 200 ms is longer than the host's 100 ms send cadence, so the link's own pass gets
  // its turn as well and must not count a failed send either.
  d.world.RunFrame(0.2);
  EXPECT_FALSE(server->LastSent(2).has_value());
  EXPECT_FALSE(knet_send_next(2, server->QueueOf(2)));  // header only
  // A negative socket and a null queue are turned down by the return value alone, so callers may
  // pass on a failed lookup.
  EXPECT_FALSE(knet_send_next(-1, server->QueueOf(2)));
  EXPECT_FALSE(knet_send_next(2, nullptr));
}

TEST(KnetLink, MessagesArriveInOrderSharingTheirPacketTime) {
  Net n(1);
  n.JoinAll();
  n.Run(6000);
  const int peer = n.peer(0);
  // All three are emitted in one go, so they wait in the same queue and share a packet.
  n.On(*n.host, [&] {
    knet_server_emit(peer, KNET_EVENT, KNET_EVENT_THEME, {1});
    knet_server_emit(peer, KNET_EVENT, KNET_EVENT_PAUSE_GAME, {true});
    knet_server_emit(peer, KNET_EVENT, KNET_EVENT_COIN, {7, 8, eng::kNone});
  });
  n.Run(200);
  const auto& heard = n.client(0).recorder->heard;
  std::vector<Heard> events;
  for (const Heard& h : heard) {
    if (h.id == KNET_EVENT) events.push_back(h);
  }
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].code, KNET_EVENT_THEME);
  EXPECT_EQ(events[1].code, KNET_EVENT_PAUSE_GAME);
  EXPECT_EQ(events[1].values, (std::vector<double>{1}));
  // The third field of this event is one byte wide, so eng::kNone arrives as 252, which is -4 cut
  // to 8 bits. The receiver gets the number and not the sentinel.
  EXPECT_EQ(events[2].values, (std::vector<double>{7, 8, 252}));
  // The time stands in the packet's header, not in the messages, so the first and the last carry
  // the same one.
  EXPECT_EQ(events[0].timestamp, events[2].timestamp);
}

TEST(KnetLink, AQueuePastOnePacketLeavesAsSeveral) {
  struct Case {
    const char* name;
    bool from_host;
    int messages;  // 2/88, three bytes each
    std::size_t packets;
  };
  // At three bytes a message, 20000 make 60000 bytes and fit, 22000 make 66000 and do not, and
  // 50000 make 150000, which takes three packets.
  const Case cases[] = {
      {"within one packet", true, 20000, 1},
      {"just past one packet", true, 22000, 2},
      {"three packets", true, 50000, 3},
      {"from a client", false, 22000, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Net n(1);
    n.JoinAll();
    n.Run(6000);  // the time-sync series is over: nothing else is sent
    Device& to = c.from_host ? n.client(0) : *n.host;
    auto* probe = to.world.Create<oPingProbe>();
    // Leaves just this test's messages in the recorder; the probe, created now, starts counting
    // from here too.
    to.recorder->heard.clear();
    const int peer = n.peer(0);
    n.On(c.from_host ? *n.host : n.client(0), [&] {
      for (int i = 0; i < c.messages; ++i) {
        // Wrapping at 256 keeps the value inside its one-byte field, so it comes back unchanged
        // and shows the order.
        const KnetValues v{static_cast<double>(i % 256)};
        if (c.from_host)
          knet_server_emit(peer, KNET_EVENT, KNET_EVENT_THEME, v);
        else
          knet_client_emit(KNET_EVENT, KNET_EVENT_THEME, v);
      }
    });
    n.Run(200);
    const auto themes = to.recorder->Of(KNET_EVENT, KNET_EVENT_THEME);
    ASSERT_EQ(themes.size(), static_cast<std::size_t>(c.messages));
    for (int i = 0; i < c.messages; ++i) {
      // FAIL leaves the test at the first mismatch, where a check per message could report
      // thousands.
      if (themes[i].values[0] != i % 256) FAIL() << "out of order at " << i;
    }
    EXPECT_EQ(probe->packets.size(), c.packets);
  }
}

TEST(KnetLink, EntityQueueFollowsWhatWasEmittedBeforeThePass) {
  Net n(2);
  n.JoinAll();
  // This event is what puts client 1 in the room in the host's eyes. Client 0 is connected but
  // does not send it, so it serves as the counterexample.
  n.On(n.client(1), [] { knet_client_emit(KNET_EVENT, KNET_EVENT_ROOM_ENTERED); });
  n.Run(300);
  const int peer = n.peer(1);
  n.On(*n.host, [&] {
    knet_server_emit(peer, KNET_EVENT, KNET_EVENT_THEME, {1});
    // Entity messages go into one queue shared by the whole host, not into a peer's own. The send
    // pass appends it behind what each peer in the room already has waiting.
    knet_init()->entity_buffer.Write(KNET_ENTITY, KNET_ENTITY_DESTROY, {5, 6});
  });
  n.Run(300);
  // Keeps events and entity messages and drops the rest, so status and time-sync traffic cannot
  // disturb the comparison.
  auto order = [](const linktest::Device& d) {
    std::vector<int> ids;
    for (const Heard& h : d.recorder->heard) {
      if (h.id == KNET_EVENT || h.id == KNET_ENTITY) ids.push_back(h.id);
    }
    return ids;
  };
  EXPECT_EQ(order(n.client(1)), (std::vector<int>{KNET_EVENT, KNET_ENTITY}));
  EXPECT_TRUE(order(n.client(0)).empty());  // not in the room
  // The shared queue is emptied after the pass, or its messages would go out again. It has no
  // header of its own, so empty means 0 here and not KNET_HEADER_SIZE.
  EXPECT_EQ(n.host->world.First<oKVL_NetManager>()->entity_buffer.tell(), 0u);
}

TEST(KnetLink, ATimeRequestIsAnsweredWithTheClockWhenHandled) {
  struct Case {
    double clock_ms;
    std::uint32_t answer;  // the host's network time, whole ms
  };
  // The answer is rounded to the nearest ms, not cut off: 4321.7 gives 4322 and 4321.2 gives 4321.
  for (const Case& c : {Case{4321, 4321}, Case{4321.7, 4322}, Case{4321.2, 4321}}) {
    SCOPED_TRACE(c.clock_ms);
    linktest::LoneDevice d;
    oKVL_GameServer* server = d.HostWithPeer(3);
    // Setting up the peer may already have moved the clock, so it is advanced by the difference
    // and then reads exactly clock_ms.
    d.clock().AdvanceMs(c.clock_ms - d.clock().LocalMs());
    auto b = linktest::Packet({KNET_OPERATION, KNET_OP_TIME_SYNC});
    d.world.RunAs(server, [&] { server->Receive(3, b, b->size()); });
    // The clock moves on while the answer waits in the queue. The stamp must stay that of the
    // handling, not 80 ms later.
    d.clock().AdvanceMs(80);
    eng::Buffer& q = server->QueueOf(3)->buffer();
    // Six bytes follow the header: type, code and a u32 time.
    ASSERT_EQ(q.tell(), KNET_HEADER_SIZE + 6);
    // Reading moves the position that the queue also writes at, so nothing may be queued after
    // this point.
    q.Seek(KNET_HEADER_SIZE);
    EXPECT_EQ(q.ReadU8(), KNET_OP_RESULT);
    EXPECT_EQ(q.ReadU8(), KNET_OP_RESULT_TIME_SYNC);
    EXPECT_EQ(q.ReadU32(), c.answer);
  }
}

TEST(KnetLink, AnEntityUpdateWhoseStatesAreUnknownEndsItsPacket) {
  linktest::LoneDevice d;
  oKVL_GameServer* server = d.HostWithPeer(3);
  auto& rec = d.recorder;
  rec->heard.clear();
  auto b = linktest::Packet({});
  // Moves past the header, so that the writes below append to the packet instead of overwriting
  // it.
  b->Seek(b->size());
  knet_write_message(*b, KNET_ENTITY, KNET_ENTITY_UPDATE, {1, 2, 3}, {});
  b->WriteU8(9);  // a state value of some type this device cannot measure
  knet_write_message(*b, KNET_EVENT, KNET_EVENT_THEME, {1}, {});
  d.clock().AdvanceMs(50);
  const double sent_at = d.clock().LocalMs();
  d.PostData(3, b);
  d.Deliver();
  // The states carry no length, so the place where the next message starts cannot be known. The
  // update is raised with its own three values, and the theme event behind it is given up.
  ASSERT_EQ(rec->heard.size(), 1u);
  EXPECT_EQ(rec->heard[0].id, KNET_ENTITY);
  EXPECT_EQ(rec->heard[0].values, (std::vector<double>{1, 2, 3}));
  // The arrival still counts as a sign of life although part of the packet could not be read.
  EXPECT_EQ(server->LastHeard(3), sent_at);
}

}  // namespace
