/*
 * Runs a network in memory between worlds that share one Core: its clock, link settings,
 * connections and the flights under way. Sending works out a delivery time and stores a flight;
 * the receiving device's BeginFrame takes the flights that are due, changes its sockets and posts
 * the results to its world. The clock moves only through Advance, so it must move before the
 * worlds run, as Step does. Delays and losses are drawn from one seeded generator, which makes the
 * order of calls part of the outcome.
 */
#include "engine/backend/net/sim_network.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "engine/random.h"
#include "engine/world.h"

namespace eng {

namespace {

// kClosed: closed during this frame; free again at the next poll, so that a
// result posted for the old socket never reaches a new one with its number.
enum SlotKind {
  // The kinds are single bits so that Get can take several in one mask; kFree is 0 and so matches
  // no mask.
  kFree = 0,
  kListener = 1,
  kConnecting = 2,
  kConnection = 4,
  kUdp = 8,
  kDead = 16,
  kClosed = 32
};
// kSyn travels to the accepting side, kSynAck and kRefuse back to the connecting one, kData and
// kFin either way. A kDatagram belongs to no connection.
enum FlightKind { kSyn, kSynAck, kRefuse, kData, kFin, kDatagram };

// Built by position in braces, so the order of the fields matters. For connection flights
// FlyOnConn overwrites from, side and conn, which is why callers pass -1, 0, 0 there.
struct Flight {
  FlightKind kind;
  int from = -1;
  int side = 0;  // connections: the end it travels to
  std::uint64_t conn = 0;
  std::uint16_t port = 0;      // destination port
  std::uint16_t src_port = 0;  // datagrams: the sender's port
  std::vector<std::uint8_t> bytes;
};

// One record serves both ends. It lives until neither side has a socket number left, so an end
// that was lost keeps it until its owner calls Close.
struct Conn {
  int dev[2] = {-1, -1};  // 0: the connecting side, 1: the accepting side
  SocketId sock[2] = {kNoSocket, kNoSocket};
  std::uint16_t port[2] = {0, 0};
  double last_at[2] = {0, 0};  // latest delivery time towards each side, for order
  bool broken = false;
};

// Order-free key: stalls and cuts hold in both directions, so 3,1 and 1,3 both give 1,3.
std::pair<int, int> Pair(int a, int b) {
  return {std::min(a, b), std::max(a, b)};
}

Value Result(int type, SocketId id) {
  return Value::NewMap({{"type", type}, {"id", id}});
}

}  // namespace

class SimSockets;

struct SimNetwork::Core {
  explicit Core(std::uint64_t seed) : rng(seed) {}

  // An entry stays when its sockets go, because flights, links and connections name devices by
  // index. The pointer is not owned and is null while nobody is at the address.
  struct Device {
    std::string address;
    SimSockets* sockets = nullptr;
    SimTraffic traffic;
  };

  Random rng;
  double now = 0;
  // Breaks ties between flights due at the same time, so they arrive in the order they were sent.
  std::uint64_t seq = 0;
  // Starts at 1 because 0 in a slot means that it has no connection.
  std::uint64_t next_conn = 1;
  SimLink default_link;
  std::map<std::pair<int, int>, SimLink> links;
  std::map<std::pair<int, int>, double> stall_until;
  std::set<std::pair<int, int>> cuts;
  std::vector<Device> devices;
  std::map<std::uint64_t, Conn> conns;
  // By destination device, delivery time and send order.
  std::map<std::tuple<int, double, std::uint64_t>, Flight> flights;

  // Finds only a device that has sockets now; FindAny also takes an empty one and adds an unknown
  // address, so links and cuts can be set before Join.
  int Find(const std::string& address) const {
    for (std::size_t i = 0; i < devices.size(); ++i) {
      if (devices[i].address == address && devices[i].sockets) return static_cast<int>(i);
    }
    return -1;
  }
  int FindAny(const std::string& address) {
    for (std::size_t i = 0; i < devices.size(); ++i) {
      if (devices[i].address == address) return static_cast<int>(i);
    }
    devices.push_back({address, nullptr, {}});
    return static_cast<int>(devices.size() - 1);
  }
  // Looked up by direction, unlike stalls and cuts: the way back can have other settings.
  const SimLink& Link(int from, int to) const {
    auto it = links.find({from, to});
    return it == links.end() ? default_link : it->second;
  }
  double Delay(int from, int to) {
    const SimLink& l = Link(from, to);
    double d = l.latency_ms;
    if (l.jitter_ms > 0) d += rng.Range(-l.jitter_ms, l.jitter_ms);
    // Jitter may outweigh the latency: 5 ms with a draw of -12 would be -7, and a flight must not
    // arrive before it was sent.
    return std::max(0.0, d);
  }
  bool Lost(int from, int to) {
    const SimLink& l = Link(from, to);
    return l.loss > 0 && rng.Next01() < l.loss;
  }
  // How much later a segment comes for having been lost on the way.
  double Retransmission(int from, int to) {
    const SimLink& l = Link(from, to);
    if (l.retransmit_ms <= 0 || from < 0 || to < 0) return 0;
    return Lost(from, to) ? l.retransmit_ms : 0;
  }
  bool Held(int a, int b) const {
    auto it = stall_until.find(Pair(a, b));
    return (it != stall_until.end() && it->second > now) || cuts.count(Pair(a, b)) > 0;
  }
  bool Cut(int a, int b) const { return cuts.count(Pair(a, b)) > 0; }
  void Fly(int to, double at, Flight f) {
    flights.emplace(std::make_tuple(to, at, seq++), std::move(f));
  }
  // Sends on a connection towards `side`, after everything sent before.
  void FlyOnConn(std::uint64_t id, Conn& c, int side, Flight f) {
    const int from = c.dev[1 - side];
    const int to = c.dev[side];
    double at = now + Delay(from, to);
    // A segment never overtakes an earlier one: with one due at 150, the next, sent at 100 with a
    // delay of 20, is raised from 120 to 150 and follows by seq. A late retransmission therefore
    // holds back everything behind it too.
    at = std::max(at + Retransmission(from, to), c.last_at[side]);
    c.last_at[side] = at;
    f.from = from;
    f.side = side;
    f.conn = id;
    Fly(to, at, std::move(f));
  }
};

class SimSockets final : public Sockets {
 public:
  // Takes over the device even if older sockets still hold it; the destructor of those then sees
  // that it was replaced and leaves the new ones registered.
  SimSockets(std::shared_ptr<SimNetwork::Core> core, int dev) : core_(std::move(core)), dev_(dev) {
    core_->devices[dev_].sockets = this;
    DropFlights();
  }
  ~SimSockets() override {
    // Closing comes first so that peers are sent a kFin. Those flights are filed under the peer's
    // device and survive the DropFlights below.
    for (std::size_t i = 0; i < slots_.size(); ++i) Close(static_cast<SocketId>(i));
    if (core_->devices[dev_].sockets != this) return;  // replaced at the same address
    core_->devices[dev_].sockets = nullptr;
    DropFlights();
  }

  // Whatever was still on its way to this address is lost with the device there.
  void DropFlights() {
    auto& flights = core_->flights;
    // Flights sort by device first, so the range from this device's lowest key to the next
    // device's lowest key is exactly what is bound for here.
    flights.erase(flights.lower_bound(std::make_tuple(dev_, -1e300, std::uint64_t{0})),
                  flights.lower_bound(std::make_tuple(dev_ + 1, -1e300, std::uint64_t{0})));
  }

  SocketId TcpListen(std::uint16_t port, int max_clients) override {
    for (auto& s : slots_) {
      // Only listeners of this device are compared: another device, or a UDP socket here, may use
      // the same port number.
      if (s.kind == kListener && s.port == port) return -1;
    }
    Slot s;
    s.kind = kListener;
    s.port = port;
    s.max_clients = max_clients;
    return Allocate(s, INT_MAX);
  }

  SocketId TcpConnect(const std::string& ip, std::uint16_t port) override {
    const std::uint64_t id = core_->next_conn++;
    Conn c;
    c.dev[0] = dev_;
    // The target is fixed now. A device that joins the address after this call does not receive
    // the attempt, even before the deadline.
    c.dev[1] = core_->Find(ip);
    c.port[0] = next_port_++;
    c.port[1] = port;
    Slot s;
    s.kind = kConnecting;
    s.conn = id;
    s.ip = ip;
    s.peer_port = port;
    s.deadline = core_->now + timeout_ms_;
    const SocketId sock = Allocate(s, INT_MAX);
    c.sock[0] = sock;
    auto& stored = core_->conns[id] = c;
    // Nobody at that address: the attempt simply times out.
    if (stored.dev[1] >= 0) core_->FlyOnConn(id, stored, 1, Flight{kSyn, -1, 0, 0, port, 0, {}});
    return sock;
  }

  bool Send(SocketId sock, const Buffer& data, std::size_t size) override {
    Slot* s = Get(sock, kConnection);
    if (!s || size > data.size() || size > kMaxPacket) return false;
    auto it = core_->conns.find(s->conn);
    if (it == core_->conns.end() || it->second.broken) return false;
    Conn& c = it->second;
    // Gives the far end. Both ends can be on one device, so the socket number has to match as
    // well: with sockets 0 and 3 on the same device, sending from 3 gives side 0.
    const int side = c.dev[0] == dev_ && c.sock[0] == sock ? 1 : 0;
    core_->FlyOnConn(s->conn, c, side,
                     Flight{kData, -1, 0, 0, 0, 0, {data.data(), data.data() + size}});
    auto& t = core_->devices[dev_].traffic;
    ++t.tcp_packets;
    // The 4 bytes stand for the length that real sockets put before each packet, so 10 bytes count
    // as 14.
    t.tcp_bytes += size + 4;
    return true;
  }

  SocketId UdpOpen(std::uint16_t port) override {
    for (auto& s : slots_) {
      if (s.kind == kUdp && s.port == port) return -1;
    }
    Slot s;
    s.kind = kUdp;
    s.port = port;
    return Allocate(s, INT_MAX);
  }

  bool SendTo(SocketId sock, const std::string& ip, std::uint16_t port, const Buffer& data,
              std::size_t size) override {
    Slot* s = Get(sock, kUdp);
    if (!s || size > data.size() || size > kMaxDatagram) return false;
    std::vector<int> to;
    // A broadcast goes to each device that has sockets, the sender included, and each copy draws
    // its own loss and delay.
    if (ip == SimNetwork::kBroadcast) {
      for (std::size_t i = 0; i < core_->devices.size(); ++i) {
        if (core_->devices[i].sockets) to.push_back(static_cast<int>(i));
      }
    } else if (int d = core_->Find(ip); d >= 0) {
      to.push_back(d);
    }
    for (int d : to) {
      if (core_->Lost(dev_, d) || core_->Cut(dev_, d)) continue;
      core_->Fly(d, core_->now + core_->Delay(dev_, d),
                 Flight{kDatagram, dev_, 0, 0, port, s->port, {data.data(), data.data() + size}});
    }
    // Counted once per call, whether the datagram is lost, finds nobody or goes to many; the
    // sender is told true in all these cases.
    auto& t = core_->devices[dev_].traffic;
    ++t.udp_datagrams;
    t.udp_bytes += size;
    return true;
  }

  std::string BroadcastAddress() const override { return SimNetwork::kBroadcast; }
  std::vector<std::string> OwnAddresses() const override { return {core_->devices[dev_].address}; }

  void Close(SocketId sock) override {
    Slot* s = Get(sock, kListener | kConnecting | kConnection | kUdp | kDead);
    if (!s) return;
    if (s->kind == kListener) {
      for (auto& c : slots_) {
        // The number can later go to a new listener, and these connections must not count towards
        // its max_clients.
        if (c.listener == sock) c.listener = kNoSocket;
      }
    }
    if (s->conn) {
      auto it = core_->conns.find(s->conn);
      if (it != core_->conns.end()) {
        Conn& c = it->second;
        const int me = c.dev[0] == dev_ && c.sock[0] == sock ? 0 : 1;
        // A socket that is already kDead sends no kFin: its attempt has failed or its link is
        // gone.
        if (!c.broken && (s->kind & (kConnection | kConnecting)) && c.dev[1 - me] >= 0) {
          core_->FlyOnConn(s->conn, c, 1 - me, Flight{kFin, -1, 0, 0, 0, 0, {}});
        }
        c.sock[me] = kNoSocket;
        // Closing an attempt that was not yet accepted erases the record at once, as the other
        // side has no socket. Its kSyn and the kFin just sent then find no connection and are
        // dropped.
        if (c.sock[1 - me] == kNoSocket) core_->conns.erase(it);
      }
    }
    *s = Slot{};
    s->kind = kClosed;
  }

  void SetConnectTimeout(int ms) override { timeout_ms_ = ms; }

  void BeginFrame(World& world) override {
    const double now = core_->now;
    for (Slot& s : slots_) {
      if (s.kind == kClosed) s.kind = kFree;
    }
    auto& flights = core_->flights;
    auto it = flights.lower_bound(std::make_tuple(dev_, -1e300, std::uint64_t{0}));
    while (it != flights.end() && std::get<0>(it->first) == dev_ && std::get<1>(it->first) <= now) {
      if (core_->Held(it->second.from, dev_)) {
        // A cut loses datagrams that were already under way, while a mere stall delays them.
        // Connection flights wait in both cases and keep their order, and flights from other
        // devices pass them.
        if (it->second.kind == kDatagram && core_->Cut(it->second.from, dev_)) {
          it = flights.erase(it);
        } else {
          ++it;
        }
        continue;
      }
      Flight f = std::move(it->second);
      // Taken out before Deliver, which may add flights to this same map; adding to a map leaves
      // the iterator valid.
      it = flights.erase(it);
      Deliver(f);
    }
    // After the arrivals, as a poll of real sockets sees a connection made
    // before it looks at the clock.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      Slot& s = slots_[i];
      if (s.kind == kConnecting && now >= s.deadline) Fail(static_cast<SocketId>(i));
    }
    // Results gather in pending_ because Disconnect can produce them between frames, when no world
    // is at hand. Those go out ahead of this frame's arrivals.
    for (Value& v : pending_) world.PostAsync(AsyncKind::kNetworking, std::move(v));
    pending_.clear();
  }

  // The network cut the connection: this end learns it at its next frame.
  void Broken(std::uint64_t id, const Conn& c) {
    // Both sides are tried because a device can be connected to itself. The conn check skips a
    // number that has since gone to another connection.
    for (int side = 0; side < 2; ++side) {
      if (c.dev[side] != dev_) continue;
      Slot* s = Get(c.sock[side], kConnecting | kConnection);
      if (!s || s->conn != id) continue;
      if (s->kind == kConnecting) {
        Fail(c.sock[side]);
      } else {
        Lost(c.sock[side]);
      }
    }
  }

 private:
  struct Slot {
    int kind = kFree;
    std::uint16_t port = 0;
    int max_clients = 0;
    SocketId listener = kNoSocket;
    std::uint64_t conn = 0;
    double deadline = 0;
    std::string ip;
    std::uint16_t peer_port = 0;
  };

  // Gives the lowest free number up to and including limit, or -1: with 0 and 2 in use the next is
  // 1. Growing slots_ may move its elements, so no Slot pointer or reference may be used across
  // this call.
  SocketId Allocate(const Slot& s, SocketId limit) {
    for (std::size_t i = 0; i < slots_.size() && static_cast<SocketId>(i) <= limit; ++i) {
      if (slots_[i].kind == kFree) {
        slots_[i] = s;
        return static_cast<SocketId>(i);
      }
    }
    if (static_cast<SocketId>(slots_.size()) > limit) return -1;
    slots_.push_back(s);
    return static_cast<SocketId>(slots_.size() - 1);
  }

  Slot* Get(SocketId sock, int kinds) {
    if (sock < 0 || static_cast<std::size_t>(sock) >= slots_.size()) return nullptr;
    Slot& s = slots_[sock];
    return (s.kind & kinds) ? &s : nullptr;
  }

  void Fail(SocketId sock) {
    Slot& s = slots_[sock];
    // The slot stays kDead, and its number taken, until Close. A kSynAck that still arrives finds
    // no connecting socket, and Deliver answers it with a kFin.
    s.kind = kDead;
    Value v = Result(kNetTypeConnectResult, sock);
    v.Set("socket", sock);
    v.Set("ip", s.ip);
    v.Set("port", static_cast<int>(s.peer_port));
    v.Set("succeeded", false);
    pending_.push_back(std::move(v));
  }

  void Lost(SocketId sock) {
    Slot& s = slots_[sock];
    s.kind = kDead;
    Value v = Result(kNetTypeDisconnect, sock);
    v.Set("socket", sock);
    v.Set("ip", s.ip);
    v.Set("port", static_cast<int>(s.peer_port));
    pending_.push_back(std::move(v));
  }

  // The accepting side hands the connection back without keeping it.
  void Reject(std::uint64_t id, Conn& c, bool handshake) {
    core_->FlyOnConn(id, c, 0, Flight{handshake ? kSynAck : kRefuse, -1, 0, 0, 0, 0, {}});
    if (handshake) core_->FlyOnConn(id, c, 0, Flight{kFin, -1, 0, 0, 0, 0, {}});
    c.broken = handshake;
  }

  void Deliver(Flight& f) {
    if (f.kind == kDatagram) {
      for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].kind != kUdp || slots_[i].port != f.port) continue;
        const std::string& from = core_->devices[f.from].address;
        const std::size_t n = f.bytes.size();
        pending_.push_back(Value::NewMap(
            {{"type", kNetTypeData},
             {"id", static_cast<SocketId>(i)},
             {"ip", from},
             {"port", static_cast<int>(f.src_port)},
             {"buffer", std::make_shared<Buffer>(Buffer::FromBytes(f.bytes.data(), n))},
             {"size", static_cast<double>(n)}}));
        return;
      }
      return;
    }
    auto it = core_->conns.find(f.conn);
    if (it == core_->conns.end()) return;
    const std::uint64_t id = it->first;
    Conn& c = it->second;
    // These two kinds must still pass, because Reject sends both on a connection it marks broken.
    // After Disconnect they do no harm, as neither end has a live socket for them.
    if (c.broken && f.kind != kFin && f.kind != kSynAck) return;
    const int me = f.side;
    switch (f.kind) {
      case kSyn: {
        SocketId listener = kNoSocket;
        int held = 0;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
          if (slots_[i].kind == kListener && slots_[i].port == f.port)
            listener = static_cast<SocketId>(i);
        }
        if (listener == kNoSocket) return Reject(id, c, false);
        for (auto& s : slots_) {
          // Only live connections count, so a lost one frees its place before it is closed. With
          // max_clients 2, the third connection at a time is rejected.
          if (s.kind == kConnection && s.listener == listener) ++held;
        }
        if (held >= slots_[listener].max_clients) return Reject(id, c, true);
        Slot s;
        s.kind = kConnection;
        s.listener = listener;
        s.conn = id;
        s.ip = core_->devices[c.dev[0]].address;
        s.peer_port = c.port[0];
        // Accepted sockets have a lower ceiling than those opened by the device itself; when no
        // number is left the peer is treated as if the listener were full.
        const SocketId sock = Allocate(s, kMaxPeerSocket);
        if (sock < 0) return Reject(id, c, true);
        c.sock[1] = sock;
        pending_.push_back(Value::NewMap({{"type", kNetTypeConnect},
                                          {"id", listener},
                                          {"socket", sock},
                                          {"ip", s.ip},
                                          {"port", static_cast<int>(s.peer_port)}}));
        // Sent before the new socket can be used, so FlyOnConn's ordering brings it ahead of any
        // data. Data that reached a socket still connecting would be dropped.
        core_->FlyOnConn(id, c, 0, Flight{kSynAck, -1, 0, 0, 0, 0, {}});
        return;
      }
      case kSynAck: {
        Slot* s = Get(c.sock[0], kConnecting);
        if (s && s->conn == id) {
          s->kind = kConnection;
          Value v = Result(kNetTypeConnectResult, c.sock[0]);
          v.Set("socket", c.sock[0]);
          v.Set("ip", s->ip);
          v.Set("port", static_cast<int>(s->peer_port));
          v.Set("succeeded", true);
          pending_.push_back(std::move(v));
        } else if (!c.broken) {
          // Given up on already: the other end must learn it is gone.
          core_->FlyOnConn(id, c, 1, Flight{kFin, -1, 0, 0, 0, 0, {}});
          // Stops anything the accepting end sends from now on; the kFin just sent still passes.
          c.broken = true;
        }
        return;
      }
      case kRefuse: {
        Slot* s = Get(c.sock[0], kConnecting);
        if (s && s->conn == id) Fail(c.sock[0]);
        return;
      }
      case kData: {
        Slot* s = Get(c.sock[me], kConnection);
        // Data for an end that has closed, or whose number now serves another connection, is
        // dropped silently.
        if (!s || s->conn != id) return;
        const std::size_t n = f.bytes.size();
        pending_.push_back(Value::NewMap(
            {{"type", kNetTypeData},
             {"id", c.sock[me]},
             {"ip", s->ip},
             {"port", static_cast<int>(s->peer_port)},
             {"buffer", std::make_shared<Buffer>(Buffer::FromBytes(f.bytes.data(), n))},
             {"size", static_cast<double>(n)}}));
        return;
      }
      case kFin: {
        Slot* s = Get(c.sock[me], kConnection | kConnecting);
        if (!s || s->conn != id) return;
        if (s->kind == kConnecting) {
          Fail(c.sock[me]);
        } else {
          Lost(c.sock[me]);
        }
        return;
      }
      case kDatagram:
        return;
    }
  }

  std::shared_ptr<SimNetwork::Core> core_;
  int dev_;
  int timeout_ms_ = kDefaultConnectTimeoutMs;
  std::uint16_t next_port_ = 40000;
  std::vector<Slot> slots_;
  std::vector<Value> pending_;
};

// Sockets share ownership of the Core, so they may outlive the SimNetwork that made them.
SimNetwork::SimNetwork(std::uint64_t seed) : core_(std::make_shared<Core>(seed)) {}
SimNetwork::~SimNetwork() = default;

// Joining an address again reuses its device, with its links, cuts and traffic counts, but flights
// still bound for it are dropped.
std::unique_ptr<Sockets> SimNetwork::Join(const std::string& address) {
  const int dev = core_->FindAny(address);
  return std::make_unique<SimSockets>(core_, dev);
}

double SimNetwork::now_ms() const {
  return core_->now;
}
void SimNetwork::Advance(double seconds) {
  core_->now += seconds * 1000.0;
}

void SimNetwork::Step(std::initializer_list<World*> worlds, double seconds) {
  Step(std::vector<World*>(worlds), seconds);
}

void SimNetwork::Step(const std::vector<World*>& worlds, double seconds) {
  // Time moves once, then the worlds run in list order. Over a link without delay, what the first
  // world sends reaches the second in this step, while an answer waits for the next.
  Advance(seconds);
  for (World* w : worlds) w->RunFrame(seconds);
}

void SimNetwork::SetDefaultLink(const SimLink& link) {
  core_->default_link = link;
}

void SimNetwork::SetLink(const std::string& from, const std::string& to, const SimLink& link) {
  // Sets one direction only, and only for what is sent later: flights under way keep their
  // delivery time.
  core_->links[{core_->FindAny(from), core_->FindAny(to)}] = link;
}

void SimNetwork::Stall(const std::string& a, const std::string& b, double ms) {
  // Replaces an earlier stall, even a longer one. At 1000 with ms 300, deliveries resume once the
  // clock reads 1300; connect deadlines keep running meanwhile.
  core_->stall_until[Pair(core_->FindAny(a), core_->FindAny(b))] = core_->now + ms;
}

// A cut leaves connections open: their segments wait until it is lifted, and datagrams are lost.
// To end connections, use Disconnect.
void SimNetwork::Partition(const std::string& a, const std::string& b, bool cut) {
  const auto key = Pair(core_->FindAny(a), core_->FindAny(b));
  if (cut) {
    core_->cuts.insert(key);
  } else {
    core_->cuts.erase(key);
  }
}

void SimNetwork::Disconnect(const std::string& a, const std::string& b) {
  const auto key = Pair(core_->FindAny(a), core_->FindAny(b));
  for (auto& [id, c] : core_->conns) {
    if (c.broken || c.dev[1] < 0 || Pair(c.dev[0], c.dev[1]) != key) continue;
    // Set before the ends are told, so data still in flight is dropped. Broken only changes slots
    // and queues results; it must not erase from conns while this loop walks it.
    c.broken = true;
    if (SimSockets* s = core_->devices[c.dev[0]].sockets) s->Broken(id, c);
    // For a device connected to itself the first call has already handled both sides.
    if (c.dev[1] != c.dev[0]) {
      if (SimSockets* s = core_->devices[c.dev[1]].sockets) s->Broken(id, c);
    }
  }
}

// Returns a copy, and unlike FindAny does not add an unknown address.
SimTraffic SimNetwork::traffic(const std::string& address) const {
  for (auto& d : core_->devices) {
    if (d.address == address) return d.traffic;
  }
  return {};
}

}  // namespace eng
