// Real sockets, on loopback addresses only.
#include "engine/backend/net/posix_sockets.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "net_probe.h"

namespace {

using eng::PosixSockets;
using nettest::Bytes;
using nettest::Device;

// Ports of our own, so that other test programs on the machine do not mix in.
std::uint16_t TestPort(int k) {
  // Each process gets a block of four ports, so k must stay within 0..3. Process 12345 gets 20000
  // + 2345 * 4 = 29380 to 29383; the highest possible port is 59999, which still fits 16 bits.
  return static_cast<std::uint16_t>(20000 + (getpid() % 10000) * 4 + k);
}

// Runs frames (with a little real time between them) until done() or ~3 s.
bool RunUntil(std::initializer_list<Device*> devices, const std::function<bool()>& done) {
  // 600 rounds of 5 ms make the 3 seconds. The condition is tested after the frames, so at least
  // one frame runs even when it already holds. World time advances about 16.7 ms a round, faster
  // than real time.
  for (int i = 0; i < 600; ++i) {
    for (Device* d : devices) d->world.RunFrame(1.0 / 60.0);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

// A plain TCP socket from 127.0.0.4, to put arbitrary bytes on the wire;
// a receive buffer size above 0 makes it a slow taker.
int RawConnect(std::uint16_t port, int rcvbuf = 0) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  // Set before connecting, because the receive buffer influences the window agreed in the TCP
  // handshake.
  if (rcvbuf > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof rcvbuf);
  sockaddr_in from{}, to{};
  // The source port stays 0, so the system picks a free one and only the address is fixed.
  from.sin_family = to.sin_family = AF_INET;
  inet_pton(AF_INET, "127.0.0.4", &from.sin_addr);
  inet_pton(AF_INET, "127.0.0.2", &to.sin_addr);
  to.sin_port = htons(port);
  if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
      connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

TEST(PosixSockets, TcpPacketsArriveWholeAndInOrder) {
  Device host(std::make_unique<PosixSockets>("127.0.0.2"));
  Device client(std::make_unique<PosixSockets>("127.0.0.3"));
  const std::uint16_t port = TestPort(0);
  eng::SocketId l = host.net().TcpListen(port, 32);
  ASSERT_GE(l, 0);
  eng::SocketId s = client.net().TcpConnect("127.0.0.2", port);
  ASSERT_GE(s, 0);
  // The connecting side and the listening side each get their own event, possibly in different
  // frames, so both are awaited before either is read.
  ASSERT_TRUE(RunUntil({&host, &client}, [&] {
    return !client.probe->Of(eng::kNetTypeConnectResult).empty() &&
           !host.probe->Of(eng::kNetTypeConnect).empty();
  }));
  EXPECT_TRUE(client.probe->Of(eng::kNetTypeConnectResult)[0].data.Get("succeeded").AsBool());
  auto accept = host.probe->Of(eng::kNetTypeConnect)[0];
  // A connect event is addressed to the listening socket; the number of the new link travels in
  // its "socket" entry, and later data events carry that number as their id.
  EXPECT_EQ(accept.id(), l);
  EXPECT_EQ(accept.data.Get("ip").AsText(), "127.0.0.3");  // the copy's own address
  const eng::SocketId peer = static_cast<eng::SocketId>(accept.data.Get("socket").AsInt());

  // A ping, a burst of small packets and one of the largest size, all sent in
  // one frame, come out as separate whole packets.
  const std::string big(eng::kMaxPacket, 'z');
  std::vector<std::string> sent = {std::string(1, '\xff')};
  for (int i = 0; i < 40; ++i) sent.push_back("packet " + std::to_string(i));
  sent.push_back(big);
  // No frame runs between these sends. TCP is a byte stream and may join or split them at will, so
  // the receiver has to recover the packet borders itself.
  for (const std::string& p : sent) ASSERT_TRUE(client.net().Send(s, Bytes(p), p.size()));
  ASSERT_TRUE(host.net().Send(peer, Bytes("back"), 4));
  ASSERT_TRUE(RunUntil({&host, &client}, [&] {
    return host.probe->Of(eng::kNetTypeData).size() >= sent.size() &&
           !client.probe->Of(eng::kNetTypeData).empty();
  }));
  auto got = host.probe->Of(eng::kNetTypeData);
  ASSERT_EQ(got.size(), sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(got[i].id(), peer);
    EXPECT_EQ(got[i].data.Get("size").AsInt(), static_cast<std::int64_t>(sent[i].size()));
    // Comparing inside EXPECT_TRUE keeps the largest packet out of the failure output; the index
    // identifies it instead.
    EXPECT_TRUE(got[i].text() == sent[i]) << i;
  }
  EXPECT_EQ(client.probe->Of(eng::kNetTypeData)[0].text(), "back");
  // One byte above the limit is refused as a whole rather than cut down to fit.
  EXPECT_FALSE(client.net().Send(s, Bytes(big + "!"), big.size() + 1));

  // Closing one end is a disconnect at the other.
  client.net().Close(s);
  ASSERT_TRUE(
      RunUntil({&host, &client}, [&] { return !host.probe->Of(eng::kNetTypeDisconnect).empty(); }));
  EXPECT_EQ(host.probe->Of(eng::kNetTypeDisconnect)[0].data.Get("socket").AsInt(), peer);
  EXPECT_FALSE(host.net().Send(peer, Bytes("x"), 1));
}

TEST(PosixSockets, FramesSplitOrTooLong) {
  struct Case {
    const char* name;
    std::vector<std::string> writes;  // raw bytes, written one by one with frames between
    std::vector<std::string> packets;
    // Whether the host must report a disconnect; when false, the link must still be up at the end.
    bool lost;
    bool close_after = false;  // the peer closes once it has written
  };
  // On the wire a packet is a four-byte length, lowest byte first, followed by the body. The
  // explicit size is needed because the header contains NUL bytes.
  const std::string len5("\x05\x00\x00\x00", 4);
  // 1 + 1 * 65536, one more than the largest length allowed.
  const std::string too_long("\x01\x00\x01\x00", 4);  // 65537
  // Whole packets ahead of the trouble still count: "hello" is delivered before the oversized
  // header or the early close ends the link, while the unfinished "he" is never handed over.
  const Case cases[] = {
      {"split header and body",
       {len5.substr(0, 2), len5.substr(2) + "he", "llo"},
       {"hello"},
       false},
      {"two frames in one write", {len5 + "hello" + len5 + "world"}, {"hello", "world"}, false},
      {"empty frame", {std::string(4, '\0')}, {""}, false},
      {"frame above 64 KiB", {len5 + "hello" + too_long + "xx"}, {"hello"}, true},
      {"peer closes mid-frame", {len5 + "hello" + len5 + "he"}, {"hello"}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Device host(std::make_unique<PosixSockets>("127.0.0.2"));
    const std::uint16_t port = TestPort(1);
    ASSERT_GE(host.net().TcpListen(port, 32), 0);
    int fd = RawConnect(port);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(RunUntil({&host}, [&] { return !host.probe->Of(eng::kNetTypeConnect).empty(); }));
    for (const std::string& w : c.writes) {
      ASSERT_EQ(write(fd, w.data(), w.size()), static_cast<ssize_t>(w.size()));
      // The condition is true at once, so this is exactly one frame. Together with the pause it
      // keeps the writes apart, so the host meets a partial frame and has to remember it until the
      // next piece comes.
      RunUntil({&host}, [] { return true; });
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (c.close_after) {
      close(fd);
      // Marks the descriptor as closed, so the end of the case does not close it a second time.
      fd = -1;
    }
    // The result is not asserted, because the checks below say more precisely what failed to
    // arrive.
    RunUntil({&host}, [&] {
      return host.probe->Of(eng::kNetTypeData).size() >= c.packets.size() &&
             (!c.lost || !host.probe->Of(eng::kNetTypeDisconnect).empty());
    });
    auto got = host.probe->Of(eng::kNetTypeData);
    ASSERT_EQ(got.size(), c.packets.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].text(), c.packets[i]);
    // A lost link must be reported once, not again on later polls.
    EXPECT_EQ(host.probe->Of(eng::kNetTypeDisconnect).size(), c.lost ? 1u : 0u);
    if (fd >= 0) close(fd);
  }
}

TEST(PosixSockets, PeerThatNeverReadsEndsTheLinkInsteadOfTruncating) {
  Device host(std::make_unique<PosixSockets>("127.0.0.2"));
  const std::uint16_t port = TestPort(1);
  ASSERT_GE(host.net().TcpListen(port, 32), 0);
  int fd = RawConnect(port);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(RunUntil({&host}, [&] { return !host.probe->Of(eng::kNetTypeConnect).empty(); }));
  const auto peer = static_cast<eng::SocketId>(
      host.probe->Of(eng::kNetTypeConnect)[0].data.Get("socket").AsInt());
  eng::Buffer packet(eng::kMaxPacket);
  // Nobody reads and no frame runs, so the data can only pile up. The 10000 merely bounds the
  // loop; the refusal has to come earlier.
  int sent = 0;
  while (sent < 10000 && host.net().Send(peer, packet, packet.size())) ++sent;
  EXPECT_LT(sent, 10000);
  // Even a single byte is refused now. If small packets could still slip in after a dropped one,
  // the peer would see a gap in the stream without knowing it.
  EXPECT_FALSE(host.net().Send(peer, packet, 1));
  ASSERT_TRUE(RunUntil({&host}, [&] { return !host.probe->Of(eng::kNetTypeDisconnect).empty(); }));
  EXPECT_EQ(host.probe->Of(eng::kNetTypeDisconnect)[0].id(), peer);
  close(fd);
}

TEST(PosixSockets, SlowReaderGetsEveryQueuedPacketWholeAndInOrder) {
  Device host(std::make_unique<PosixSockets>("127.0.0.2"));
  const std::uint16_t port = TestPort(1);
  ASSERT_GE(host.net().TcpListen(port, 32), 0);
  // The small receive buffer makes the peer's side fill early, pushing the backlog onto the host.
  int fd = RawConnect(port, 4096);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(RunUntil({&host}, [&] { return !host.probe->Of(eng::kNetTypeConnect).empty(); }));
  const auto peer = static_cast<eng::SocketId>(
      host.probe->Of(eng::kNetTypeConnect)[0].data.Get("socket").AsInt());
  // Far more than the kernel takes at once, so most of it waits in our queue
  // and leaves in pieces over many frames.
  auto packet = [](int i) { return std::string(900 + i % 200, static_cast<char>('a' + i % 26)); };
  // Sizes run from 900 to 1099 and the letters repeat every 26 packets, so a lost or swapped
  // packet shows in the bytes. In total about 6 MB goes out before the peer reads any of it.
  const int count = 6000;
  std::string expected;
  for (int i = 0; i < count; ++i) {
    const std::string p = packet(i);
    ASSERT_TRUE(host.net().Send(peer, Bytes(p), p.size())) << i;
    const auto n = static_cast<std::uint32_t>(p.size());
    // Rebuilds the length header by hand: 900 is 0x0384 and becomes 84 03 00 00. The upper two
    // bytes are 0 because no packet here reaches 65536 bytes.
    expected += std::string{static_cast<char>(n), static_cast<char>(n >> 8), '\0', '\0'} + p;
  }
  std::string got;
  RunUntil({&host}, [&] {
    char chunk[8192];
    // At most 8 * 8192 bytes, or 64 KiB, leave per frame, so the whole stream needs at least 92 of
    // the 600 rounds.
    for (int k = 0; k < 8; ++k) {  // a little per frame
      // Must not block: the host runs on this same thread, and a waiting recv would stop the very
      // frames that send the data.
      const ssize_t n = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
      if (n <= 0) break;
      got.append(chunk, static_cast<std::size_t>(n));
    }
    return got.size() >= expected.size();
  });
  EXPECT_EQ(got.size(), expected.size());
  EXPECT_TRUE(got == expected);
  // Being slow is no reason to drop the peer, as long as it keeps reading.
  EXPECT_TRUE(host.probe->Of(eng::kNetTypeDisconnect).empty());
  close(fd);
}

TEST(PosixSockets, PacketsSentBeforeACloseReachThePeerBeforeItsEnd) {
  struct Case {
    const char* name;
    int packets;      // of 1000 bytes, sent in one go just before the close
    int rcvbuf;       // the peer's receive buffer; 0 for the default
    bool peer_wrote;  // the peer sent bytes the host never read
  };
  // Each case threatens the last bytes differently. Closing a TCP socket that still holds unread
  // input can send a reset, which may cost the peer data already on its way; and 3000 packets
  // leave a backlog that has to outlive the call to Close.
  const Case cases[] = {
      {"one packet", 1, 0, false},
      {"bytes from the peer still unread", 1, 0, true},
      {"more than the kernel takes at once", 3000, 4096, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Device host(std::make_unique<PosixSockets>("127.0.0.2"));
    const std::uint16_t port = TestPort(1);
    ASSERT_GE(host.net().TcpListen(port, 32), 0);
    int fd = RawConnect(port, c.rcvbuf);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(RunUntil({&host}, [&] { return !host.probe->Of(eng::kNetTypeConnect).empty(); }));
    const auto peer = static_cast<eng::SocketId>(
        host.probe->Of(eng::kNetTypeConnect)[0].data.Get("socket").AsInt());
    if (c.peer_wrote) {
      const std::string hello("\x05\x00\x00\x00hello", 9);
      ASSERT_EQ(write(fd, hello.data(), hello.size()), 9);
      // Gives the bytes time to reach the host's kernel. No frame runs before the close, so they
      // are still unread at that moment.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string expected;
    for (int i = 0; i < c.packets; ++i) {
      const std::string p(1000, static_cast<char>('a' + i % 26));
      ASSERT_TRUE(host.net().Send(peer, Bytes(p), p.size())) << i;
      // 1000 is 0x03e8, hence e8 03 in the header.
      expected += std::string("\xe8\x03\x00\x00", 4) + p;
    }
    // Comes straight after the sends with no frame between, so whatever still waits in the queue
    // has to go out during the frames that follow.
    host.net().Close(peer);
    std::string got;
    bool ended = false;
    int error = 0;
    RunUntil({&host}, [&] {
      char chunk[8192];
      for (int k = 0; k < 8; ++k) {  // a little per frame
        const ssize_t n = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
        if (n > 0) {
          got.append(chunk, static_cast<std::size_t>(n));
          continue;
        }
        // A recv of 0 means the peer finished its stream in order. A reset appears as an error
        // instead, and the would-block codes only mean that nothing has arrived yet.
        if (n == 0) ended = true;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) error = errno;
        break;
      }
      return ended || error != 0;
    });
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
    EXPECT_TRUE(ended) << "an orderly end, not a reset (errno " << error << ")";
    close(fd);
  }
}

TEST(PosixSockets, SendOnALinkThePeerResetIsNotReportedAsSent) {
  Device host(std::make_unique<PosixSockets>("127.0.0.2"));
  const std::uint16_t port = TestPort(1);
  ASSERT_GE(host.net().TcpListen(port, 32), 0);
  int fd = RawConnect(port);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(RunUntil({&host}, [&] { return !host.probe->Of(eng::kNetTypeConnect).empty(); }));
  const auto peer = static_cast<eng::SocketId>(
      host.probe->Of(eng::kNetTypeConnect)[0].data.Get("socket").AsInt());
  // The peer goes away with a reset, before the host polls again.
  linger hard{1, 0};
  // Lingering switched on with a time of 0 makes close send a reset instead of the normal end of
  // stream.
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  close(fd);
  // Lets the reset reach the host's kernel while no frame runs, so Send is the first call that can
  // notice it.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(host.net().Send(peer, Bytes("late"), 4));
  ASSERT_TRUE(RunUntil({&host}, [&] { return !host.probe->Of(eng::kNetTypeDisconnect).empty(); }));
  // The failed send and the next poll can both discover the loss, yet it must be reported just
  // once.
  EXPECT_EQ(host.probe->Of(eng::kNetTypeDisconnect).size(), 1u);
  EXPECT_EQ(host.probe->Of(eng::kNetTypeDisconnect)[0].id(), peer);
}

TEST(PosixSockets, ConnectFailsWithinTheTimeOut) {
  Device client(std::make_unique<PosixSockets>("127.0.0.3"));
  eng::SocketId s = client.net().TcpConnect("127.0.0.2", TestPort(2));  // nobody listens
  // The attempt still gets a valid number; its failure arrives later as an event carrying that
  // number.
  ASSERT_GE(s, 0);
  ASSERT_TRUE(
      RunUntil({&client}, [&] { return !client.probe->Of(eng::kNetTypeConnectResult).empty(); }));
  auto r = client.probe->Of(eng::kNetTypeConnectResult)[0];
  EXPECT_EQ(r.id(), s);
  EXPECT_FALSE(r.data.Get("succeeded").AsBool());
  // The limit of 2000 ms plus one frame, since results are only delivered while a frame runs.
  EXPECT_LE(r.ms, 2000 + 17);
  EXPECT_FALSE(client.net().Send(s, Bytes("x"), 1));
  // A failed attempt keeps its number until it is closed. After the close and one more frame, the
  // same number is expected to be handed out again.
  client.net().Close(s);
  client.world.RunFrame();
  EXPECT_EQ(client.net().TcpConnect("127.0.0.2", TestPort(2)), s);  // the number is free again
}

TEST(PosixSockets, ResultsOfAClosedSocketNeverReachANewOneWithItsNumber) {
  Device host(std::make_unique<PosixSockets>("127.0.0.2"));
  Device client(std::make_unique<PosixSockets>("127.0.0.3"));
  const std::uint16_t port = TestPort(0);
  ASSERT_GE(host.net().TcpListen(port, 32), 0);
  const eng::SocketId s = client.net().TcpConnect("127.0.0.2", port);
  ASSERT_TRUE(RunUntil({&host, &client}, [&] {
    return !client.probe->Of(eng::kNetTypeConnectResult).empty() &&
           !host.probe->Of(eng::kNetTypeConnect).empty();
  }));
  const auto peer = static_cast<eng::SocketId>(
      host.probe->Of(eng::kNetTypeConnect)[0].data.Get("socket").AsInt());
  // The host's last packet and its close reach the client in one poll.
  ASSERT_TRUE(host.net().Send(peer, Bytes("bye"), 3));
  host.net().Close(peer);
  // Puts both the packet and the end of the stream into the client's kernel before its next poll,
  // so one poll can yield both results.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // On that packet the client drops the link and opens a socket at once.
  eng::SocketId fresh = eng::kNoSocket;
  std::vector<nettest::Arrival> to_fresh;
  // Runs while results are being delivered, when the disconnect of s may already be waiting behind
  // this packet. If the new socket took the number of s at once, that leftover would look like its
  // own event.
  client.probe->on_result = [&](const nettest::Arrival& a) {
    if (fresh == eng::kNoSocket && a.type() == eng::kNetTypeData && a.id() == s) {
      client.net().Close(s);
      fresh = client.net().UdpOpen(TestPort(3));
    } else if (fresh != eng::kNoSocket && a.id() == fresh) {
      to_fresh.push_back(a);
    }
  };
  ASSERT_TRUE(RunUntil({&client}, [&] { return fresh != eng::kNoSocket; }));
  // The counter inside the lambda makes this six frames, enough for a stray result to turn up
  // before the list is checked.
  RunUntil({&client}, [n = 0]() mutable { return ++n > 5; });
  EXPECT_GE(fresh, 0);
  EXPECT_NE(fresh, s);
  EXPECT_TRUE(to_fresh.empty());
  EXPECT_EQ(client.net().TcpConnect("127.0.0.2", port), s);  // free again by now
}

TEST(PosixSockets, ConnectNobodyAnswersTimesOutOnTheWorldClock) {
  // A listener that never accepts, its queue filled: further attempts get no answer.
  const std::uint16_t port = TestPort(2);
  int l = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(l, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  inet_pton(AF_INET, "127.0.0.2", &a.sin_addr);
  ASSERT_EQ(bind(l, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  // Even with a backlog of 0 the system may queue a connection, so several fillers are used to
  // take up the room.
  ASSERT_EQ(listen(l, 0), 0);
  std::vector<int> fillers;
  for (int i = 0; i < 3; ++i) {
    // Non-blocking, because a connect that finds the queue full would otherwise hang the test.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fillers.push_back(fd);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Device client(std::make_unique<PosixSockets>("127.0.0.3"));
  client.net().SetConnectTimeout(500);
  eng::SocketId s = client.net().TcpConnect("127.0.0.2", port);
  ASSERT_GE(s, 0);
  ASSERT_TRUE(
      RunUntil({&client}, [&] { return !client.probe->Of(eng::kNetTypeConnectResult).empty(); }));
  auto r = client.probe->Of(eng::kNetTypeConnectResult)[0];
  EXPECT_FALSE(r.data.Get("succeeded").AsBool());
  // The time-out follows world time, which the loop moves 16.7 ms per round, so 500 ms pass in
  // about 30 rounds and far less real time. The result may come up to two frames late but never
  // early.
  EXPECT_GE(r.ms, 500);
  EXPECT_LE(r.ms, 500 + 2 * 17);
  for (int fd : fillers) close(fd);
  close(l);
}

TEST(PosixSockets, BroadcastOnLoopbackReachesEveryCopyAndDirectOnlyOne) {
  Device a(std::make_unique<PosixSockets>("127.0.0.2"));
  Device b(std::make_unique<PosixSockets>("127.0.0.3"));
  const std::uint16_t port = TestPort(3);
  // Both copies use one port number and are told apart by their loopback addresses alone.
  eng::SocketId ua = a.net().UdpOpen(port);
  eng::SocketId ub = b.net().UdpOpen(port);
  ASSERT_GE(ua, 0);
  ASSERT_GE(ub, 0);
  EXPECT_EQ(a.net().BroadcastAddress(), "127.255.255.255");
  EXPECT_EQ(a.net().OwnAddresses(), std::vector<std::string>{"127.0.0.2"});
  ASSERT_TRUE(a.net().SendTo(ua, "127.255.255.255", port, Bytes("everyone"), 8));
  ASSERT_TRUE(RunUntil({&a, &b}, [&] {
    return !a.probe->Of(eng::kNetTypeData).empty() && !b.probe->Of(eng::kNetTypeData).empty();
  }));
  // The sender is in this list too: a broadcast comes back to the copy that sent it, marked with
  // its own address.
  for (Device* d : {&a, &b}) {
    auto got = d->probe->Of(eng::kNetTypeData);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text(), "everyone");
    EXPECT_EQ(got[0].data.Get("ip").AsText(), "127.0.0.2");
  }
  // Emptied so that the counts below cover the direct packet alone.
  a.probe->got.clear();
  b.probe->got.clear();
  ASSERT_TRUE(a.net().SendTo(ua, "127.0.0.3", port, Bytes("you"), 3));
  ASSERT_TRUE(RunUntil({&a, &b}, [&] { return !b.probe->Of(eng::kNetTypeData).empty(); }));
  // Six further frames, so that a second delivery or a copy to the sender would show before the
  // checks.
  RunUntil({&a, &b}, [n = 0]() mutable { return ++n > 5; });
  EXPECT_EQ(b.probe->Of(eng::kNetTypeData).size(), 1u);
  EXPECT_EQ(b.probe->Of(eng::kNetTypeData)[0].text(), "you");
  EXPECT_TRUE(a.probe->got.empty());
}

TEST(PosixSockets, NothingLeavesLoopbackWithoutLan) {
  struct Case {
    const char* ip;
    bool loopback;
  };
  // The whole 127.x.x.x block is loopback, not just 127.0.0.1. Only complete dotted addresses
  // qualify, so the name "localhost" and the three-part "127.0.0" do not.
  const Case cases[] = {{"127.0.0.1", true},  {"127.255.255.255", true}, {"127.1.2.3", true},
                        {"128.0.0.1", false}, {"0.0.0.0", false},        {"255.255.255.255", false},
                        {"localhost", false}, {"127.0.0", false},        {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ip);
    EXPECT_EQ(PosixSockets::IsLoopbackAddress(c.ip), c.loopback);
  }
  // "0.0.0.0" stays on this machine even if it were sent to.
  Device d(std::make_unique<PosixSockets>("127.0.0.2"));
  eng::SocketId u = d.net().UdpOpen(TestPort(3));
  ASSERT_GE(u, 0);
  EXPECT_FALSE(d.net().SendTo(u, "0.0.0.0", TestPort(3), Bytes("x"), 1));
  // A forbidden target is refused on the spot with a negative number, unlike an unanswered one,
  // which gets a socket and a later failure event.
  EXPECT_LT(d.net().TcpConnect("0.0.0.0", TestPort(2)), 0);
  d.world.RunFrame();
  EXPECT_TRUE(d.world.log().Contains("outside loopback"));
  // A copy given an address outside loopback opens nothing at all.
  PosixSockets wrong("192.0.2.2");
  // The constructor's address decides here, so calls that name only a port fail as well.
  EXPECT_LT(wrong.UdpOpen(TestPort(3)), 0);
  EXPECT_LT(wrong.TcpListen(TestPort(0), 4), 0);
}

}  // namespace
