/*
 * Runs game worlds on a simulated network and checks how a discoverer advertises itself, learns
 * its own address, and keeps or drops the peers it hears. A Device joins the network at an address
 * and has a listener that records its world's discovery events; Lan steps its devices together,
 * frame by frame. The tests compare those records with the discoverer's parallel id and address
 * lists and with the network's datagram counts. The knet calls act on the world in scope, so a
 * World::Scope must be open around them. The last two tests do without a network, using a stub
 * socket layer and recorded lock callbacks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/kvle_events.h"
#include "engine/backend/net/sim_network.h"
#include "net/knet_locks.h"
#include "net/oKVL_PeerDiscoverer.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Heard {
  double ms;
  int event;
  std::string uuid, ip;
  std::size_t message_pos;  // read position of "message" when it came
};

class oDiscListener : public eng::Instance {
  ENG_OBJECT(oDiscListener, eng::Instance)
 public:
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance*, const eng::Value& p) override {
    // Type objects are compared by address, so events from other namespaces are dropped here.
    if (&ns != &oKVL_PeerDiscoverer::StaticType()) return;
    auto m = p.Get("message").AsBuffer();
    // The read position is copied out now because the record does not keep the buffer; an event
    // without a message is recorded with position 0.
    heard.push_back({world().clock().LocalMs(), static_cast<int>(p.Get("id").AsInt()),
                     p.Get("uuid").AsText(), p.Get("ip").AsText(), m ? m->tell() : 0});
  }
  // An empty ip matches every address. The result is a copy, so it stays valid when heard is
  // cleared or grows.
  std::vector<Heard> Of(int event, const std::string& ip = "") const {
    std::vector<Heard> out;
    for (auto& h : heard) {
      if (h.event == event && (ip.empty() || h.ip == ip)) out.push_back(h);
    }
    return out;
  }
  std::vector<Heard> heard;
};

ENG_REGISTER(oDiscListener);

struct Device {
  Device(eng::SimNetwork& net, const std::string& address, std::uint64_t seed) : address(address) {
    eng::WorldOptions o;
    o.seed = seed;
    world = std::make_unique<eng::World>(std::move(o));
    world->set_sockets(net.Join(address));
    // The scope makes this world the current one while the listener is created and registered; it
    // ends with the constructor, so later knet calls must open their own.
    eng::World::Scope s(*world);
    listener = world->Create<oDiscListener>();
    kvle_addEventListener(oKVL_PeerDiscoverer::StaticType(), listener);
  }
  // An interval of 0 means listening without advertising, and an empty id leaves the discoverer to
  // make its own. Starting again while a discoverer exists returns that same object.
  oKVL_PeerDiscoverer* Start(double interval = 2, const std::string& id = "") {
    eng::World::Scope s(*world);
    return disc = knet_start_discoverer(interval, id);
  }
  std::string address;
  std::unique_ptr<eng::World> world;
  oDiscListener* listener = nullptr;
  oKVL_PeerDiscoverer* disc = nullptr;
};

struct Lan {
  explicit Lan(int n) {
    for (int i = 0; i < n; ++i) {
      // Device i gets the address 127.0.0.(2 + i) and the seed 11 + i, so Lan(3) holds .2, .3 and
      // .4.
      devices.push_back(std::make_unique<Device>(net, "127.0.0." + std::to_string(2 + i), 11 + i));
    }
  }
  void Run(double seconds) {
    std::vector<eng::World*> worlds;
    for (auto& d : devices) worlds.push_back(d->world.get());
    // Adding 0.5 rounds to the nearest frame, so that a quotient just under a whole number does
    // not lose one: 2.5 s gives 150 frames, and Run(kFrame) gives exactly one.
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) net.Step(worlds, kFrame);
  }
  Device& operator[](int i) { return *devices[i]; }
  // Declared before the devices, so it is destroyed after them: their worlds hold sockets that
  // came from this network.
  eng::SimNetwork net;
  std::vector<std::unique_ptr<Device>> devices;
};

TEST(Discovery, DeviceIdsHaveTheVersionFourForm) {
  eng::World w;
  eng::World::Scope s(w);
  const std::string id = uuid_generate();
  ASSERT_EQ(id.size(), 36u);
  for (std::size_t i = 0; i < id.size(); ++i) {
    SCOPED_TRACE(i);
    // The dashes split the 36 characters into groups of 8, 4, 4, 4 and 12.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      EXPECT_EQ(id[i], '-');
    } else {
      EXPECT_NE(std::string("0123456789ABCDEF").find(id[i]), std::string::npos);
    }
  }
  EXPECT_EQ(id[14], '4');
  // The first digit of the fourth group carries the variant: its top two bits are 10, which leaves
  // 8, 9, A or B.
  EXPECT_NE(std::string("89AB").find(id[19]), std::string::npos);
  EXPECT_NE(uuid_generate(), id);
  EXPECT_EQ(dec_to_hex(0), "0");
  EXPECT_EQ(dec_to_hex(10), "A");
  EXPECT_EQ(dec_to_hex(15), "F");
  // The manual clock starts at 2026-01-01 00:00 UTC: 3653 days after 2016-01-01.
  EXPECT_EQ(seconds_since_2016(), 3653.0 * 86400 - 1);
}

TEST(Discovery, AdvertLayoutAndTeamSummary) {
  Lan lan(1);
  oKVL_PeerDiscoverer* d = lan[0].Start();
  eng::World::Scope s(*lan[0].world);
  EXPECT_EQ(knet_get_disc_msg_size(), 9);
  // Format 1 takes one byte and format 3 takes two, so the summary is 1 + 4 * 2 = 9 bytes.
  EXPECT_EQ(knet_get_disc_msg_format(), (std::vector<int>{1, 3, 3, 3, 3}));
  ASSERT_TRUE(d->discovery_buffer);
  const eng::Buffer& a = *d->discovery_buffer;
  // 36 id characters, a zero byte that ends them, and the 9 bytes of the summary, which therefore
  // starts at 37.
  ASSERT_EQ(a.size(), 46u);
  for (std::size_t i = 0; i < 36; ++i)
    EXPECT_EQ(a.PeekU8(i), static_cast<std::uint8_t>(d->device_uuid[i]));
  EXPECT_EQ(a.PeekU8(36), 0);
  EXPECT_EQ(a.PeekU8(37), 1);  // one player until the team is set
  knet_set_disc_msg(d->device_data_buffer, {3, 0x1234, -4, 65537});
  // Two-byte fields go low byte first and keep their low 16 bits: -4 is 0xFFFC, giving 252 and
  // 255, and 65537 is 0x10001, giving 1 and 0. The fifth field was not given and is written as 0.
  const std::uint8_t expect[9] = {3, 0x34, 0x12, 252, 255, 1, 0, 0, 0};
  for (std::size_t i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a.PeekU8(37 + i), expect[i]);
    // The summary is held twice, in its own buffer and inside the advert; setting it must change
    // both.
    EXPECT_EQ(d->device_data_buffer->PeekU8(i), expect[i]);
  }
  // A configuration keeps the summary in the advert.
  knet_set_discoverer(false);
  knet_set_discoverer(true);
  EXPECT_EQ(d->discovery_buffer->PeekU8(37), 3);
  knet_set_disc_msg(nullptr, {4});  // nothing to write to
  EXPECT_EQ(d->discovery_buffer->PeekU8(37), 3);
}

TEST(Discovery, OwnAdvertTeachesTheAddressAndIsNeverAPeer) {
  Lan lan(1);
  oKVL_PeerDiscoverer* d = lan[0].Start();
  lan.Run(5);
  auto self = lan[0].listener->Of(EV_DISCOVERY_SELF);
  ASSERT_EQ(self.size(), 3u);  // adverts at 0, 2 and 4 s
  EXPECT_EQ(self[0].ip, "127.0.0.2");
  EXPECT_EQ(self[0].uuid, d->device_uuid);
  // The id and its zero byte have been read by then, so a listener can go straight on with the
  // summary.
  EXPECT_EQ(self[0].message_pos, 37u);
  EXPECT_EQ(d->device_ip, "127.0.0.2");
  EXPECT_TRUE(d->peer_id_list.empty());
  EXPECT_TRUE(lan[0].listener->Of(EV_DISCOVERY_PEER).empty());
  int lines = 0;
  // Three adverts came back, but the address is logged just once, when it is learned.
  for (auto& l : lan[0].world->log().lines()) lines += l == "My IP is ::: 127.0.0.2";
  EXPECT_EQ(lines, 1);
}

TEST(Discovery, DevicesFindEachOtherAndKnownOnesHearEachAdvertTwice) {
  Lan lan(3);
  for (int i = 0; i < 3; ++i) lan[i].Start();
  lan.Run(2.5);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    oKVL_PeerDiscoverer* d = lan[i].disc;
    ASSERT_EQ(d->peer_id_list.size(), 2u);
    for (int j = 0; j < 3; ++j) {
      if (j == i) continue;
      // The id and address lists are parallel: the index found in one is used in the other.
      auto it = std::find(d->peer_ip_list.begin(), d->peer_ip_list.end(), lan[j].address);
      ASSERT_NE(it, d->peer_ip_list.end());
      EXPECT_EQ(d->peer_id_list[it - d->peer_ip_list.begin()], lan[j].disc->device_uuid);
    }
  }
  // From now on every advert comes by broadcast and directly.
  lan[0].listener->heard.clear();
  // This covers 2.5 to 4.5 s and so a single advert per device, the one at 4 s. Two events from
  // one address are therefore its broadcast and its direct copy.
  lan.Run(2);
  EXPECT_EQ(lan[0].listener->Of(EV_DISCOVERY_PEER, "127.0.0.3").size(), 2u);
  EXPECT_EQ(lan[0].listener->Of(EV_DISCOVERY_PEER, "127.0.0.4").size(), 2u);
}

TEST(Discovery, AdvertsFollowSummedFramesAndTheCounterWraps) {
  Lan lan(1);
  lan[0].Start();
  std::vector<int> advert_frames;
  std::vector<int> counters;
  std::uint64_t sent = 0;
  // 21 seconds hold the eleven adverts from 0 to 20 s, enough to see the counter pass 9, return to
  // 0 and go on to 1.
  for (int f = 0; f < 60 * 21; ++f) {
    lan.Run(kFrame);
    const std::uint64_t now = lan.net.traffic("127.0.0.2").udp_datagrams;
    // The traffic count is cumulative, so a change within a one-frame step marks the frame in
    // which an advert went out.
    if (now != sent) {
      advert_frames.push_back(f);
      eng::World::Scope s(*lan[0].world);
      counters.push_back(knet_get_broadcast_counter());
    }
    sent = now;
  }
  ASSERT_GE(advert_frames.size(), 3u);
  EXPECT_EQ(advert_frames[0], 0);  // at once
  EXPECT_EQ(advert_frames[1], 120);
  EXPECT_EQ(advert_frames[2], 240);
  EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));
  eng::World::Scope s(*lan[0].world);
  EXPECT_EQ(knet_get_broadcast_interval(), 2);
}

TEST(Discovery, SilentDeviceIsLostBetweenSixAndSevenSeconds) {
  Lan lan(2);
  lan[0].Start();
  lan[1].Start();
  lan.Run(3);
  {
    eng::World::Scope s(*lan[1].world);
    // This stops the adverts but leaves the socket open, so device 1 goes silent without going
    // deaf.
    knet_set_discoverer(false);
  }
  const double last = lan[0].listener->Of(EV_DISCOVERY_PEER).back().ms;
  // Device 1 was last heard at about 2 s and must be lost before 9 s; running on to 12 s would
  // also show a second loss event.
  lan.Run(9);
  auto lost = lan[0].listener->Of(EV_DISCOVERY_LOST);
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_EQ(lost[0].ip, "127.0.0.3");
  EXPECT_EQ(lost[0].uuid, lan[1].disc->device_uuid);
  EXPECT_GE(lost[0].ms - last, 6000);
  EXPECT_LT(lost[0].ms - last, 7000);
  EXPECT_TRUE(lan[0].disc->peer_id_list.empty());
  // Still listening, it keeps hearing the other one.
  EXPECT_EQ(lan[1].disc->peer_id_list.size(), 1u);
}

TEST(Discovery, DeviceBackWithNewIdKeepsItsPlace) {
  Lan lan(2);
  lan[0].Start();
  lan[1].Start();
  lan.Run(1);
  const std::string old_id = lan[1].disc->device_uuid;
  {
    eng::World::Scope s(*lan[1].world);
    // Until Start sets it again, disc still points to the destroyed instance, so nothing may read
    // it in between.
    lan[1].world->Destroy(lan[1].disc);
  }
  // The device is away from 1 s to 4 s. Its last advert came at about 0 s, so its entry is still
  // inside the six seconds when it returns.
  lan.Run(3);
  lan[1].Start();
  ASSERT_NE(lan[1].disc->device_uuid, old_id);
  lan.Run(10);
  EXPECT_TRUE(lan[0].listener->Of(EV_DISCOVERY_LOST).empty());
  ASSERT_EQ(lan[0].disc->peer_id_list.size(), 1u);
  // The entry is matched by address, so the new id replaces the old one in place instead of adding
  // a second peer.
  EXPECT_EQ(lan[0].disc->peer_id_list[0], lan[1].disc->device_uuid);
  EXPECT_EQ(lan[0].listener->Of(EV_DISCOVERY_PEER).back().uuid, lan[1].disc->device_uuid);
}

TEST(Discovery, OnlyDatagramsOfTheAdvertSizeCount) {
  struct Case {
    const char* name;
    std::size_t size;
    const char* from;
    bool own_id;
    bool peer;
  };
  // The sizes on either side of 46 show that the length must match exactly. An advert with our own
  // id from another address is neither a peer nor a way to learn our address.
  const Case cases[] = {
      {"45 bytes", 45, "127.0.0.3", false, false},
      {"46 bytes", 46, "127.0.0.3", false, true},
      {"47 bytes", 47, "127.0.0.3", false, false},
      {"our id from elsewhere", 46, "127.0.0.3", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    eng::SimNetwork net;
    Device a(net, "127.0.0.2", 1);
    oKVL_PeerDiscoverer* d = a.Start(0);  // listening only: no own adverts to mix in
    auto other = net.Join(c.from);
    eng::SocketId u = other->UdpOpen(58085);
    eng::Buffer b(c.size, eng::Buffer::Kind::kFixed);
    b.WriteString(c.own_id ? d->device_uuid : std::string("0F6A3C2E-0000-4000-8000-00000000ABCD"));
    b.Seek(0);
    ASSERT_TRUE(other->SendTo(u, "127.0.0.2", 58085, b, c.size));
    for (int i = 0; i < 5; ++i) net.Step({a.world.get()}, kFrame);
    EXPECT_EQ(d->peer_id_list.size(), c.peer ? 1u : 0u);
    EXPECT_EQ(a.listener->Of(EV_DISCOVERY_PEER).size(), c.peer ? 1u : 0u);
    EXPECT_TRUE(a.listener->Of(EV_DISCOVERY_SELF).empty());
    EXPECT_EQ(d->device_ip, "");
  }
}

// Anyone can send adverts; the table and the directed adverts stay bounded.
TEST(Discovery, TableKeepsAtMost32DevicesAndAdvertisesOnlyToThem) {
  eng::SimNetwork net;
  Device a(net, "127.0.0.2", 1);
  oKVL_PeerDiscoverer* d = a.Start();
  std::vector<std::unique_ptr<eng::Sockets>> senders;
  auto advert = [&](int n, const std::string& id) {
    const std::string from = "127.0.1." + std::to_string(n);
    while (senders.size() <= static_cast<std::size_t>(n)) senders.push_back(nullptr);
    // A sender joins once and is then reused, so later adverts with the same n come from the same
    // address, whatever id they carry.
    if (!senders[n]) {
      senders[n] = net.Join(from);
      senders[n]->UdpOpen(58085);
    }
    eng::Buffer b(46, eng::Buffer::Kind::kFixed);
    b.WriteString(id);
    // Each sender opens a single socket, named here as 0. A failed ASSERT leaves just this lambda,
    // not the test.
    ASSERT_TRUE(senders[n]->SendTo(0, "127.0.0.2", 58085, b, 46));
  };
  // Adding 10 keeps the number at two digits, so that the id has its full 36 characters for every
  // n used here.
  auto id_of = [](int n) { return "0F6A3C2E-0000-4000-8000-0000000000" + std::to_string(10 + n); };
  auto run = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) net.Step({a.world.get()});
  };
  run(0.1);
  for (int n = 0; n < 40; ++n) advert(n, id_of(n));
  run(0.1);
  ASSERT_EQ(d->peer_id_list.size(), 32u);
  EXPECT_EQ(a.listener->Of(EV_DISCOVERY_PEER).size(), 32u);
  for (std::size_t i = 0; i < 32; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d->peer_id_list[i], id_of(static_cast<int>(i)));
    EXPECT_EQ(d->peer_ip_list[i], "127.0.1." + std::to_string(i));
  }
  // The tick at 2 s: one broadcast and one advert to each kept device.
  const std::uint64_t before = net.traffic("127.0.0.2").udp_datagrams;
  run(2);
  // One broadcast and 32 directed adverts; the eight devices that found the table full get none.
  EXPECT_EQ(net.traffic("127.0.0.2").udp_datagrams - before, 33u);
  // While full, known devices are still heard, and one back at its address
  // with a new id takes its own place.
  a.listener->heard.clear();
  advert(5, id_of(5));
  advert(7, id_of(77));
  advert(38, id_of(38));
  run(0.1);
  // Devices 5 and 7 are heard. Device 38 has neither a known address nor a free place, so it
  // raises no event.
  ASSERT_EQ(a.listener->Of(EV_DISCOVERY_PEER).size(), 2u);
  EXPECT_EQ(d->peer_id_list[7], id_of(77));
  EXPECT_EQ(d->peer_id_list.size(), 32u);
  // Once they fall silent and are lost, a new device is kept again.
  run(7.5);
  // The last adverts came at about 2.2 s, so by 9.8 s even devices 5 and 7 are past the
  // seven-second limit.
  EXPECT_EQ(a.listener->Of(EV_DISCOVERY_LOST).size(), 32u);
  EXPECT_TRUE(d->peer_id_list.empty());
  advert(39, id_of(39));
  run(0.1);
  ASSERT_EQ(d->peer_id_list.size(), 1u);
  EXPECT_EQ(d->peer_id_list[0], id_of(39));
}

TEST(Discovery, StartStopAndListenOnly) {
  Lan lan(2);
  oKVL_PeerDiscoverer* a = lan[0].Start(0);
  lan[1].Start();
  EXPECT_FALSE(a->discoverable);
  lan.Run(3);
  EXPECT_EQ(lan.net.traffic("127.0.0.2").udp_datagrams, 0u);
  EXPECT_EQ(a->peer_id_list.size(), 1u);
  EXPECT_TRUE(lan[1].disc->peer_id_list.empty());  // nobody advertised to it
  {
    eng::World::Scope s(*lan[0].world);
    EXPECT_EQ(knet_get_broadcast_interval(), 0);
    EXPECT_EQ(knet_stop_discoverer(), a);
  }
  EXPECT_LT(a->discovery_socket, 0);
  EXPECT_FALSE(a->discovery_buffer);
  // Eight seconds is longer than the limit for a silent peer, so the entry remains because a
  // stopped discoverer does not check for losses.
  lan.Run(8);
  EXPECT_EQ(a->peer_id_list.size(), 1u);  // the table survives a stop
  EXPECT_TRUE(lan[0].listener->Of(EV_DISCOVERY_LOST).empty());
  // Started again, the stale entry goes at the first check.
  lan[1].world->set_sockets(nullptr);
  // Device 1 has no sockets now and cannot refresh its entry, so the old time of last hearing
  // decides.
  EXPECT_EQ(lan[0].Start(), a);
  lan.Run(1.1);
  EXPECT_EQ(lan[0].listener->Of(EV_DISCOVERY_LOST).size(), 1u);
  // A given id is the one advertised.
  lan[0].Start(2, "MY-OWN-ID");
  lan.Run(0.1);
  // The running discoverer was not due to advertise until 2 s after its start; hearing the new id
  // within 0.1 s shows that starting again advertises at once.
  EXPECT_EQ(lan[0].listener->Of(EV_DISCOVERY_SELF).back().uuid, "MY-OWN-ID");
}

}  // namespace

namespace {

// A socket layer that opens the port but refuses every datagram.
class RefusingSockets : public eng::Sockets {
 public:
  // 0 is a valid socket; a closed one is negative.
  eng::SocketId UdpOpen(std::uint16_t) override { return 0; }
  void Close(eng::SocketId) override { ++closes; }
  int closes = 0;
  bool SendTo(eng::SocketId, const std::string&, std::uint16_t, const eng::Buffer&,
              std::size_t) override {
    ++tries;
    return false;
  }
  int tries = 0;
};

TEST(Discovery, AdvertThatCannotGoOutIsNotCounted) {
  eng::World w;
  auto s = std::make_unique<RefusingSockets>();
  // Taken before the move, since the world owns the socket layer from then on; the pointer is good
  // while the world keeps it.
  RefusingSockets* raw = s.get();
  w.set_sockets(std::move(s));
  eng::World::Scope scope(w);
  knet_start_discoverer();
  for (int i = 0; i < 60 * 5; ++i) w.RunFrame(kFrame);
  // Five seconds hold the ticks at 0, 2 and 4 s. A refused advert waits for the next tick instead
  // of being tried again each frame.
  EXPECT_EQ(raw->tries, 3);
  EXPECT_EQ(knet_get_broadcast_counter(), 0);
  // Destroyed, it closes its socket once and is no longer found.
  w.Destroy(w.First<oKVL_PeerDiscoverer>());
  EXPECT_EQ(raw->closes, 1);
  EXPECT_EQ(knet_stop_discoverer(), nullptr);
  EXPECT_NE(knet_start_discoverer(), nullptr);
}

}  // namespace

namespace {

// A phone hears broadcasts only while the locks are held: taken when the
// discoverer starts listening, given back when it stops, each exactly once
// so that counted locks come back to zero.
TEST(Discovery, TheLocksAreHeldWhileItListens) {
  eng::World w;
  eng::World::Scope scope(w);
  std::vector<std::string> calls;
  KnetLocks& locks = w.Get<KnetLocks>();
  locks.acquire_wifi = [&] { calls.push_back("wifi+"); };
  locks.release_wifi = [&] { calls.push_back("wifi-"); };
  locks.acquire_multicast = [&] { calls.push_back("multicast+"); };
  locks.release_multicast = [&] { calls.push_back("multicast-"); };
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> calls;
  };
  const std::vector<std::string> take{"wifi+", "multicast+"}, give{"wifi-", "multicast-"};
  // The rows share one world and run in order, each starting from the state the one before left,
  // so they cannot be reordered. An empty list means that the step must not touch the locks.
  const Step steps[] = {
      {"started", [] { knet_start_discoverer(); }, take},
      {"started again", [] { knet_start_discoverer(); }, {}},
      {"advertising off", [] { knet_set_discoverer(false); }, {}},
      {"stopped", [] { knet_stop_discoverer(); }, give},
      {"stopped again", [] { knet_stop_discoverer(); }, {}},
      {"listening only", [] { knet_start_discoverer(0); }, take},
      {"destroyed", [&] { w.Destroy(w.First<oKVL_PeerDiscoverer>()); }, give},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // Cleared before each step, so that a row is compared with its own calls alone.
    calls.clear();
    s.act();
    EXPECT_EQ(calls, s.calls);
  }
}

}  // namespace
