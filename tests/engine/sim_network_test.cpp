/*
 * Runs devices on a simulated network and checks when, in what order and whether their packets and
 * connection events arrive. Time moves only through Step, which takes the worlds and the length of
 * a frame, so delays can be checked to the millisecond without waiting. Each device has a probe
 * that records the results it is given, with their arrival times. Most tests start from a
 * connected pair whose probes were cleared, and look only at what follows.
 */
#include "engine/backend/net/sim_network.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net_probe.h"

namespace {

using eng::SimLink;
using eng::SimNetwork;
using nettest::Arrival;
using nettest::Bytes;
using nettest::Device;

constexpr double kMs = 0.001;
constexpr const char* kHost = "127.0.0.2";
constexpr const char* kClient = "127.0.0.3";

// A host and a client on one network, which the caller owns and must keep alive longer than the
// pair.
struct Pair {
  explicit Pair(SimNetwork& n) : net(n), host(n.Join(kHost)), client(n.Join(kClient)) {}
  void Run(double ms) {
    // One step per millisecond, so an arrival is seen at most about 1 ms late; hence the 1.01 in
    // the comparisons. Both worlds advance together and their clocks stay level.
    for (int i = 0; i < static_cast<int>(ms); ++i) net.Step({&host.world, &client.world}, kMs);
  }
  // Listener on the host, connection from the client, both sides settled.
  void Connect(std::uint16_t port = 52020) {
    // The listener has to be there first, or the connection would be refused.
    listener = host.net().TcpListen(port, 32);
    sock = client.net().TcpConnect(kHost, port);
    Run(100);
    ASSERT_EQ(client.probe->Of(eng::kNetTypeConnectResult).size(), 1u);
    ASSERT_TRUE(client.probe->Of(eng::kNetTypeConnectResult)[0].data.Get("succeeded").AsBool());
    // The accept event is reported under the listener's number. The number of the new connection,
    // which the host needs for sending, is only in the event's data.
    peer = static_cast<eng::SocketId>(
        host.probe->Of(eng::kNetTypeConnect).at(0).data.Get("socket").AsInt());
    // Later checks count events from zero, but the clocks aren't set back: they stand at about 100
    // ms after this.
    host.probe->got.clear();
    client.probe->got.clear();
  }
  SimNetwork& net;
  Device host, client;
  eng::SocketId listener = eng::kNoSocket, sock = eng::kNoSocket, peer = eng::kNoSocket;
};

TEST(SimNetwork, ConnectAcceptAndDataFollowTheLatency) {
  SimNetwork net;
  net.SetDefaultLink({10, 0, 0});
  Pair p(net);
  p.listener = p.host.net().TcpListen(52020, 32);
  p.sock = p.client.net().TcpConnect(kHost, 52020);
  p.Run(30);
  auto accepts = p.host.probe->Of(eng::kNetTypeConnect);
  auto results = p.client.probe->Of(eng::kNetTypeConnectResult);
  ASSERT_EQ(accepts.size(), 1u);
  ASSERT_EQ(results.size(), 1u);
  // The request takes 10 ms to reach the host, and the answer another 10 ms back, so the client
  // learns of it at 20.
  EXPECT_NEAR(accepts[0].ms, 10, 1.01);
  EXPECT_NEAR(results[0].ms, 20, 1.01);
  EXPECT_EQ(accepts[0].id(), p.listener);
  EXPECT_EQ(accepts[0].data.Get("ip").AsText(), kClient);
  EXPECT_TRUE(results[0].data.Get("succeeded").AsBool());

  const double sent = p.client.world.clock().LocalMs();
  ASSERT_TRUE(p.client.net().Send(p.sock, Bytes("hello"), 5));
  p.Run(30);
  auto data = p.host.probe->Of(eng::kNetTypeData);
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].text(), "hello");
  EXPECT_EQ(data[0].data.Get("size").AsInt(), 5);
  EXPECT_NEAR(data[0].ms - sent, 10, 1.01);
}

TEST(SimNetwork, JitterKeepsTcpOrderAndIsTheSameForOneSeed) {
  // Builds a fresh network for each call, so that the seed is the only thing that differs between
  // two runs.
  auto run = [](std::uint64_t seed) {
    SimNetwork net(seed);
    net.SetDefaultLink({5, 4, 0});
    Pair p(net);
    p.Connect();
    for (int i = 0; i < 50; ++i) {
      std::string s = std::to_string(i);
      EXPECT_TRUE(p.client.net().Send(p.sock, Bytes(s), s.size()));
      // Packets leave 1 ms apart while their delays can differ by more than that, so without
      // ordering a later one could overtake an earlier one.
      p.Run(1);
    }
    p.Run(50);
    std::vector<double> times;
    auto data = p.host.probe->Of(eng::kNetTypeData);
    EXPECT_EQ(data.size(), 50u);
    for (std::size_t i = 0; i < data.size(); ++i) {
      EXPECT_EQ(data[i].text(), std::to_string(i));
      times.push_back(data[i].ms);
    }
    return times;
  };
  // Exact equality is meant: one seed must repeat each arrival time to the last bit, or failures
  // couldn't be replayed.
  EXPECT_EQ(run(7), run(7));
  EXPECT_NE(run(7), run(8));
}

TEST(SimNetwork, LostTcpSegmentsComeAgainLateWithWhatFollowsThemBehind) {
  struct Case {
    const char* name;
    SimLink link;
    double first_ms;  // when "a" arrives after it was sent
  };
  // The link's values are delay, jitter, loss and the time until a lost segment is sent again. A
  // loss of 1 hits each segment, so the second case gives 10 + 200 = 210 ms.
  const Case cases[] = {
      {"loss without retransmission leaves TCP alone", {10, 0, 1}, 10},
      {"every segment lost once", {10, 0, 1, 200}, 210},
      {"nothing lost", {10, 0, 0, 200}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimNetwork net;
    Pair p(net);
    p.Connect();
    // Changed only after connecting, so the handshake isn't subject to the loss.
    net.SetDefaultLink(c.link);
    const double sent = p.client.world.clock().LocalMs();
    p.client.net().Send(p.sock, Bytes("a"), 1);
    p.client.net().Send(p.sock, Bytes("b"), 1);
    p.Run(500);
    auto data = p.host.probe->Of(eng::kNetTypeData);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].text(), "a");
    EXPECT_EQ(data[1].text(), "b");
    EXPECT_NEAR(data[0].ms - sent, c.first_ms, 1.01);
    EXPECT_GE(data[1].ms, data[0].ms);
  }
}

TEST(SimNetwork, AsymmetricLinks) {
  SimNetwork net;
  // A link holds for one direction only. It is set by address and may be set before either device
  // has joined.
  net.SetLink(kClient, kHost, {4, 0, 0});
  net.SetLink(kHost, kClient, {12, 0, 0});
  Pair p(net);
  p.Connect();
  const double t0 = p.host.world.clock().LocalMs();
  p.client.net().Send(p.sock, Bytes("up"), 2);
  // The host answers on the accepted connection, not on its listener.
  p.host.net().Send(p.peer, Bytes("down"), 4);
  p.Run(20);
  EXPECT_NEAR(p.host.probe->Of(eng::kNetTypeData).at(0).ms - t0, 4, 1.01);
  EXPECT_NEAR(p.client.probe->Of(eng::kNetTypeData).at(0).ms - t0, 12, 1.01);
}

TEST(SimNetwork, ConnectFailures) {
  struct Case {
    const char* name;
    const char* target;
    bool listen;
    bool partition;
    double fail_by_ms;  // the failure arrives by then (and not long before)
  };
  const Case cases[] = {
      {"refused", kHost, false, false, 2},
      {"nobody at the address", "127.0.0.9", false, false, 2000},
      {"partitioned", kHost, true, true, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimNetwork net;
    Pair p(net);
    if (c.listen) p.host.net().TcpListen(52020, 32);
    if (c.partition) net.Partition(kHost, kClient, true);
    eng::SocketId s = p.client.net().TcpConnect(c.target, 52020);
    // Even a connection that is bound to fail gets a valid number at first; the failure comes
    // later as an event, as it does for a caller that must not block.
    ASSERT_GE(s, 0);
    // Runs past the 2000 ms deadline, so a second result for the same attempt would be counted
    // too.
    p.Run(2100);
    auto results = p.client.probe->Of(eng::kNetTypeConnectResult);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].data.Get("succeeded").AsBool());
    EXPECT_LE(results[0].ms, c.fail_by_ms + 1);
    // A refusal comes back at once, while silence is only noticed at the deadline: between 1995
    // and 2001 ms. Failing much earlier would be as wrong as failing late.
    EXPECT_GE(results[0].ms, c.fail_by_ms - 5);
    EXPECT_TRUE(p.host.probe->Of(eng::kNetTypeConnect).empty());
    EXPECT_FALSE(p.client.net().Send(s, Bytes("x"), 1));
  }
}

TEST(SimNetwork, AnswerThatArrivedByTheDeadlineFrameCounts) {
  // Frames of 10 ms; the answer arrives at 1995 ms and is first seen by the
  // frame at 2000 ms, the deadline: as over real sockets, the connection is made.
  SimNetwork net;
  // There and back is 2 * 997.5 = 1995 ms, between two frames of 10 ms. The frame at 2000 must
  // look at what arrived before it looks at the deadline.
  net.SetDefaultLink({997.5, 0, 0});
  Pair p(net);
  p.host.net().TcpListen(52020, 32);
  const eng::SocketId s = p.client.net().TcpConnect(kHost, 52020);
  for (int i = 0; i < 210; ++i) net.Step({&p.host.world, &p.client.world}, 0.01);
  auto results = p.client.probe->Of(eng::kNetTypeConnectResult);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].id(), s);
  EXPECT_TRUE(results[0].data.Get("succeeded").AsBool());
  EXPECT_NEAR(results[0].ms, 2000, 0.5);
  // The host had accepted, so giving up on the client's side would have reached it as a
  // disconnect.
  EXPECT_TRUE(p.host.probe->Of(eng::kNetTypeDisconnect).empty());
}

TEST(SimNetwork, PartitionLosesDatagramsAndHoldsTcp) {
  SimNetwork net;
  Pair p(net);
  p.Connect();
  eng::SocketId uh = p.host.net().UdpOpen(58085);
  eng::SocketId uc = p.client.net().UdpOpen(58085);
  net.Partition(kHost, kClient, true);
  p.client.net().Send(p.sock, Bytes("held"), 4);
  p.client.net().SendTo(uc, kHost, 58085, Bytes("lost"), 4);
  p.Run(500);
  EXPECT_TRUE(p.host.probe->got.empty());
  // Healing the partition releases what TCP held back; the datagram was dropped when it was sent
  // and doesn't come again.
  net.Partition(kHost, kClient, false);
  p.host.net().SendTo(uh, kClient, 58085, Bytes("after"), 5);
  p.Run(10);
  auto data = p.host.probe->Of(eng::kNetTypeData);
  ASSERT_EQ(data.size(), 1u);
  EXPECT_EQ(data[0].text(), "held");
  ASSERT_EQ(p.client.probe->Of(eng::kNetTypeData).size(), 1u);
  EXPECT_EQ(p.client.probe->Of(eng::kNetTypeData)[0].text(), "after");
}

TEST(SimNetwork, StallDeliversEverythingInOrderAfterwards) {
  SimNetwork net;
  Pair p(net);
  p.Connect();
  // "a" is sent at the start of the stall and "b" 100 ms into it. After 250 ms neither is there;
  // after 350 both are, in the order sent.
  net.Stall(kHost, kClient, 300);
  p.client.net().Send(p.sock, Bytes("a"), 1);
  p.Run(100);
  p.client.net().Send(p.sock, Bytes("b"), 1);
  p.Run(150);
  EXPECT_TRUE(p.host.probe->got.empty());
  p.Run(100);
  auto data = p.host.probe->Of(eng::kNetTypeData);
  ASSERT_EQ(data.size(), 2u);
  EXPECT_EQ(data[0].text(), "a");
  EXPECT_EQ(data[1].text(), "b");
  EXPECT_GE(data[0].ms, 300 + 100);  // connect took 100 ms of the run
}

TEST(SimNetwork, DisconnectsReachBothEnds) {
  struct Case {
    const char* name;
    int how;  // 0: cut by the network, 1: the client closes, 2: the client's device ends
    bool sent_first = false;  // the client sends a packet just before
  };
  const Case cases[] = {
      {"cut", 0}, {"closed", 1}, {"device gone", 2}, {"closed just after a send", 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimNetwork net;
    net.SetDefaultLink({5, 4, 0});
    Pair p(net);
    p.Connect();
    // With jitter of 4 the packet could be given a longer delay than the close behind it. The end
    // of the connection must still wait for the packet.
    if (c.sent_first) {
      ASSERT_TRUE(p.client.net().Send(p.sock, Bytes("bye"), 3));
    }
    if (c.how == 0) net.Disconnect(kHost, kClient);
    if (c.how == 1) p.client.net().Close(p.sock);
    if (c.how == 2) p.client.world.set_sockets(nullptr);
    p.Run(20);
    auto lost = p.host.probe->Of(eng::kNetTypeDisconnect);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].id(), p.peer);
    EXPECT_EQ(lost[0].data.Get("socket").AsInt(), p.peer);
    if (c.sent_first) {
      // The packet, then the end.
      ASSERT_EQ(p.host.probe->got.size(), 2u);
      EXPECT_EQ(p.host.probe->got[0].text(), "bye");
      EXPECT_EQ(p.host.probe->got[1].type(), eng::kNetTypeDisconnect);
    }
    // Only a cut from outside is news to the client. It gets no event for its own close, and
    // without sockets it has nothing that could report one.
    EXPECT_EQ(p.client.probe->Of(eng::kNetTypeDisconnect).size(), c.how == 0 ? 1u : 0u);
    EXPECT_FALSE(p.host.net().Send(p.peer, Bytes("x"), 1));
  }
}

TEST(SimNetwork, ListenerLimitAndSocketNumbers) {
  SimNetwork net;
  Device host(net.Join(kHost));
  std::vector<std::unique_ptr<Device>> owned;
  for (int i = 0; i < 3; ++i) {
    owned.push_back(std::make_unique<Device>(net.Join("127.0.0." + std::to_string(10 + i))));
  }
  // The limit of 2 counts accepted connections. Numbers are given from the lowest free one: the
  // listener takes 0 and its connections 1 and 2.
  eng::SocketId l = host.net().TcpListen(52020, 2);
  EXPECT_EQ(l, 0);
  EXPECT_LT(host.net().TcpListen(52020, 2), 0);  // the port is taken
  for (auto& d : owned) d->net().TcpConnect(kHost, 52020);
  for (int i = 0; i < 20; ++i) {
    net.Step({&host.world, &owned[0]->world, &owned[1]->world, &owned[2]->world}, kMs);
  }
  auto accepts = host.probe->Of(eng::kNetTypeConnect);
  ASSERT_EQ(accepts.size(), 2u);
  EXPECT_EQ(accepts[0].data.Get("socket").AsInt(), 1);
  EXPECT_EQ(accepts[1].data.Get("socket").AsInt(), 2);
  // The third is let in by the network and shut at once.
  EXPECT_EQ(owned[2]->probe->Of(eng::kNetTypeDisconnect).size(), 1u);
  // Numbers are reused after a close.
  host.net().Close(1);
  EXPECT_NE(host.net().UdpOpen(40001), 1);  // not before the next poll
  net.Step({&host.world}, kMs);
  // After the step the closed number is free and, as the lowest, is given out first.
  EXPECT_EQ(host.net().UdpOpen(58085), 1);
  // Connections of a closed listener do not count against the next one.
  host.net().Close(l);
  net.Step({&host.world}, kMs);
  // Connection 2 of the old listener is still open. If it counted here, the new limit of 1 would
  // already be reached and the next client shut out.
  EXPECT_EQ(host.net().TcpListen(52020, 1), 0);
  owned[0]->net().TcpConnect(kHost, 52020);
  for (int i = 0; i < 20; ++i) net.Step({&host.world, &owned[0]->world}, kMs);
  // The probe was never cleared, so this is the two accepts from before plus the new one.
  EXPECT_EQ(host.probe->Of(eng::kNetTypeConnect).size(), 3u);
}

// One poll can hold several results for a socket, and the handler of the first may close it. If
// the number were free at once, a socket opened in that handler would receive the rest.
TEST(SimNetwork, ResultsOfAClosedSocketNeverReachANewOneWithItsNumber) {
  SimNetwork net;
  Pair p(net);
  p.Connect();
  // The host's last packet and its close arrive in one poll.
  ASSERT_TRUE(p.host.net().Send(p.peer, Bytes("bye"), 3));
  p.host.net().Close(p.peer);
  // On that packet the client drops the link and opens a socket at once.
  eng::SocketId fresh = eng::kNoSocket;
  std::vector<Arrival> to_fresh;
  // Called while results are being delivered, which is the moment the test needs; checking after
  // the step would be too late to close in between.
  p.client.probe->on_result = [&](const Arrival& a) {
    if (fresh == eng::kNoSocket && a.type() == eng::kNetTypeData && a.id() == p.sock) {
      p.client.net().Close(p.sock);
      fresh = p.client.net().TcpListen(52020, 32);
    } else if (fresh != eng::kNoSocket && a.id() == fresh) {
      to_fresh.push_back(a);
    }
  };
  p.Run(10);
  ASSERT_GE(fresh, 0);
  EXPECT_NE(fresh, p.sock);
  // The disconnect behind the packet is still delivered under the old number.
  EXPECT_EQ(p.client.probe->Of(eng::kNetTypeDisconnect).size(), 1u);
  EXPECT_TRUE(to_fresh.empty());
  EXPECT_EQ(p.client.net().UdpOpen(58085), p.sock);  // free again by now
}

TEST(SimNetwork, DeviceRejoiningItsAddressTakesItOver) {
  SimNetwork net;
  Device a(net.Join(kHost)), b(net.Join(kClient));
  eng::SocketId ub = b.net().UdpOpen(58085);
  a.net().UdpOpen(58085);
  b.net().SendTo(ub, kHost, 58085, Bytes("stale"), 5);
  // The new end replaces the old one at the same address, and its ports are free again, so the
  // open below succeeds on the port used before.
  a.world.set_sockets(net.Join(kHost));  // a restart: what was on its way to it is gone
  eng::SocketId ua = a.net().UdpOpen(58085);
  b.net().SendTo(ub, kHost, 58085, Bytes("hi"), 2);
  for (int i = 0; i < 5; ++i) net.Step({&a.world, &b.world}, kMs);
  auto got = a.probe->Of(eng::kNetTypeData);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].id(), ua);
  EXPECT_EQ(got[0].text(), "hi");
}

TEST(SimNetwork, BroadcastReachesEveryDeviceWithThePortIncludingTheSender) {
  SimNetwork net;
  Device a(net.Join("127.0.0.2")), b(net.Join("127.0.0.3")), c(net.Join("127.0.0.4"));
  eng::SocketId ua = a.net().UdpOpen(58085);
  b.net().UdpOpen(58085);
  c.net().UdpOpen(40000);  // another port hears nothing
  EXPECT_EQ(a.net().BroadcastAddress(), "127.255.255.255");
  EXPECT_EQ(a.net().OwnAddresses(), std::vector<std::string>{"127.0.0.2"});
  ASSERT_TRUE(a.net().SendTo(ua, a.net().BroadcastAddress(), 58085, Bytes("advert"), 6));
  for (int i = 0; i < 5; ++i) net.Step({&a.world, &b.world, &c.world}, kMs);
  for (Device* d : {&a, &b}) {
    auto data = d->probe->Of(eng::kNetTypeData);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].text(), "advert");
    EXPECT_EQ(data[0].data.Get("ip").AsText(), "127.0.0.2");
    EXPECT_EQ(data[0].data.Get("port").AsInt(), 58085);
  }
  EXPECT_TRUE(c.probe->got.empty());
  // Traffic is counted by what a device sends, not by what arrives: two devices heard the
  // datagram, but it counts once, with its 6 bytes.
  EXPECT_EQ(net.traffic("127.0.0.2").udp_datagrams, 1u);
  EXPECT_EQ(net.traffic("127.0.0.2").udp_bytes, 6u);
}

TEST(SimNetwork, SendsThatCannotBeHandedOverAreRefused) {
  SimNetwork net;
  Pair p(net);
  p.Connect();
  // One byte over the limit, so the same buffer serves for both sides of it: refused at full size,
  // taken at exactly kMaxPacket.
  eng::Buffer big(eng::kMaxPacket + 1);
  EXPECT_FALSE(p.client.net().Send(p.sock, big, big.size()));
  EXPECT_TRUE(p.client.net().Send(p.sock, big, eng::kMaxPacket));
  EXPECT_FALSE(p.client.net().Send(p.sock, Bytes("ab"), 3));  // more than the buffer holds
  EXPECT_FALSE(p.client.net().Send(p.listener + 7, Bytes("ab"), 2));
  // A listener only accepts; data has to go through an accepted connection.
  EXPECT_FALSE(p.host.net().Send(p.listener, Bytes("ab"), 2));
}

}  // namespace
