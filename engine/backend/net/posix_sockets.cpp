#include "engine/backend/net/posix_sockets.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/backend/net/frame_reader.h"
#include "engine/world.h"

namespace eng {

namespace {

// kClosed: closed during this frame; the number is free again at the next
// poll, so that a result posted for the old socket never reaches a new one.
enum Kind { kListener = 1, kConnecting = 2, kConnection = 4, kUdp = 8, kDead = 16, kClosed = 32 };

// A peer that never reads must not make us hold unbounded memory: past this
// the link counts as lost.
constexpr std::size_t kMaxQueued = 8u << 20;
// Bytes already sent are dropped from the queue's front once they make up at
// least this much and half of it: a peer that always lags a little would
// otherwise make the queue grow for ever.
constexpr std::size_t kCompactAt = 64u << 10;
// Bounds the work one frame may spend on one socket.
constexpr int kMaxReadsPerFrame = 64;
// A closed connection keeps sending what it still holds, and waits for the
// peer's end, for at most this long.
constexpr double kLingerMs = 2000;
constexpr int kMaxDatagramsPerFrame = 256;

bool ToSockaddr(const std::string& ip, std::uint16_t port, sockaddr_in& out) {
  std::memset(&out, 0, sizeof out);
  out.sin_family = AF_INET;
  out.sin_port = htons(port);
  return inet_pton(AF_INET, ip.c_str(), &out.sin_addr) == 1;
}

std::string IpText(const sockaddr_in& a) {
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
  return text;
}

void SetInt(int fd, int level, int name, int v) {
  setsockopt(fd, level, name, &v, sizeof v);
}

int NewSocket(int type) {
  return socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

int BoundUdp(const std::string& ip, std::uint16_t port) {
  sockaddr_in a;
  if (!ToSockaddr(ip, port, a)) return -1;
  int fd = NewSocket(SOCK_DGRAM);
  if (fd < 0) return -1;
  // Several copies on one machine share the port.
  SetInt(fd, SOL_SOCKET, SO_REUSEADDR, 1);
  SetInt(fd, SOL_SOCKET, SO_BROADCAST, 1);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

Value DataResult(SocketId id, const std::string& ip, std::uint16_t port, const std::uint8_t* p,
                 std::size_t n) {
  return Value::NewMap({{"type", kNetTypeData},
                        {"id", id},
                        {"ip", ip},
                        {"port", static_cast<int>(port)},
                        {"buffer", std::make_shared<Buffer>(Buffer::FromBytes(p, n))},
                        {"size", static_cast<double>(n)}});
}

}  // namespace

struct PosixSockets::Entry {
  int kind = kDead;
  int fd = -1;
  int fd2 = -1;  // UDP in loopback mode: the socket on the own address
  SocketId listener = kNoSocket;
  int max_clients = 0;
  double deadline = NAN;      // connect: set on the first poll when unknown
  double linger_until = NAN;  // closed: when it is given up; set when unknown
  bool shut = false;          // closed: our end of the stream is ended
  bool failed = false;        // connect failed before it could start in the background
  bool lost = false;          // a disconnect result is due
  std::string ip;
  std::uint16_t port = 0;
  std::vector<std::uint8_t> out;
  std::size_t out_off = 0;
  FrameReader in;
};

PosixSockets::PosixSockets(std::string address, bool lan)
    : address_(std::move(address)), lan_(lan), address_ok_(lan || IsLoopbackAddress(address_)) {
  if (!address_ok_) Refused("use of the address", address_);
}

PosixSockets::~PosixSockets() {
  for (auto& e : slots_) {
    if (!e) continue;
    CloseFd(e->fd);
    CloseFd(e->fd2);
  }
  for (auto& e : closing_) CloseFd(e->fd);
}

bool PosixSockets::IsLoopbackAddress(std::string_view ip) {
  in_addr a;
  std::string text(ip);
  if (inet_pton(AF_INET, text.c_str(), &a) != 1) return false;
  return (ntohl(a.s_addr) >> 24) == 127;
}

bool PosixSockets::MayReach(const std::string& ip) const {
  return address_ok_ && (lan_ || IsLoopbackAddress(ip));
}

void PosixSockets::Refused(const std::string& what, const std::string& ip) {
  refusals_.push_back("sockets: refused " + what + " " + ip + ": outside loopback without --lan");
}

SocketId PosixSockets::Allocate(std::unique_ptr<Entry> e, SocketId limit) {
  for (std::size_t i = 0; i < slots_.size() && static_cast<SocketId>(i) <= limit; ++i) {
    if (!slots_[i]) {
      slots_[i] = std::move(e);
      return static_cast<SocketId>(i);
    }
  }
  if (static_cast<SocketId>(slots_.size()) > limit) return -1;
  slots_.push_back(std::move(e));
  return static_cast<SocketId>(slots_.size() - 1);
}

PosixSockets::Entry* PosixSockets::Get(SocketId s, int kinds) const {
  if (s < 0 || static_cast<std::size_t>(s) >= slots_.size() || !slots_[s]) return nullptr;
  Entry* e = slots_[s].get();
  return (e->kind & kinds) ? e : nullptr;
}

SocketId PosixSockets::TcpListen(std::uint16_t port, int max_clients) {
  if (!address_ok_) return -1;
  sockaddr_in a;
  if (!ToSockaddr(lan_ ? "0.0.0.0" : address_, port, a)) return -1;
  int fd = NewSocket(SOCK_STREAM);
  if (fd < 0) return -1;
  SetInt(fd, SOL_SOCKET, SO_REUSEADDR, 1);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 64) != 0) {
    close(fd);
    return -1;
  }
  auto e = std::make_unique<Entry>();
  e->kind = kListener;
  e->fd = fd;
  e->max_clients = max_clients;
  e->port = port;
  SocketId id = Allocate(std::move(e), INT_MAX);
  if (id < 0) close(fd);
  return id;
}

SocketId PosixSockets::TcpConnect(const std::string& ip, std::uint16_t port) {
  sockaddr_in to;
  if (!ToSockaddr(ip, port, to)) return -1;
  if (!MayReach(ip)) {
    Refused("a connection to", ip);
    return -1;
  }
  int fd = NewSocket(SOCK_STREAM);
  if (fd < 0) return -1;
  if (!lan_) {
    // The host must see this copy's own address, not 127.0.0.1.
    sockaddr_in from;
    ToSockaddr(address_, 0, from);
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
      close(fd);
      return -1;
    }
  }
  SetInt(fd, IPPROTO_TCP, TCP_NODELAY, 1);
  auto e = std::make_unique<Entry>();
  e->kind = kConnecting;
  e->fd = fd;
  e->ip = ip;
  e->port = port;
  if (World* w = World::CurrentOrNull()) e->deadline = w->clock().LocalMs() + connect_timeout_ms_;
  int r = connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
  // A refusal seen at once is still an outcome that arrives as a result.
  if (r != 0 && errno != EINPROGRESS) e->failed = true;
  SocketId id = Allocate(std::move(e), INT_MAX);
  if (id < 0) close(fd);
  return id;
}

bool PosixSockets::Send(SocketId s, const Buffer& data, std::size_t size) {
  Entry* e = Get(s, kConnection);
  if (!e || e->lost || size > data.size() || size > kMaxPacket) return false;
  if (e->out.size() - e->out_off + 4 + size > kMaxQueued) {
    Lose(*e);
    return false;
  }
  AppendFrame(e->out, data.data(), size);
  Flush(*e);
  // A link that failed on this very send did not take the packet.
  return e->kind == kConnection;
}

SocketId PosixSockets::UdpOpen(std::uint16_t port) {
  if (!address_ok_) return -1;
  auto e = std::make_unique<Entry>();
  e->kind = kUdp;
  e->port = port;
  if (lan_) {
    e->fd = BoundUdp("0.0.0.0", port);
    if (e->fd < 0) return -1;
  } else {
    e->fd = BoundUdp("127.255.255.255", port);
    e->fd2 = BoundUdp(address_, port);
    if (e->fd < 0 || e->fd2 < 0) {
      CloseFd(e->fd);
      CloseFd(e->fd2);
      return -1;
    }
  }
  Entry* raw = e.get();
  SocketId id = Allocate(std::move(e), INT_MAX);
  if (id < 0) {
    CloseFd(raw->fd);
    CloseFd(raw->fd2);
  }
  return id;
}

bool PosixSockets::SendTo(SocketId s, const std::string& ip, std::uint16_t port, const Buffer& data,
                          std::size_t size) {
  Entry* e = Get(s, kUdp);
  if (!e || size > data.size() || size > kMaxDatagram) return false;
  sockaddr_in to;
  if (!ToSockaddr(ip, port, to)) return false;
  if (!MayReach(ip)) {
    Refused("a datagram to", ip);
    return false;
  }
  const int fd = e->fd2 >= 0 ? e->fd2 : e->fd;
  ssize_t n =
      sendto(fd, data.data(), size, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to), sizeof to);
  return n == static_cast<ssize_t>(size);
}

std::string PosixSockets::BroadcastAddress() const {
  return lan_ ? "255.255.255.255" : "127.255.255.255";
}

std::vector<std::string> PosixSockets::OwnAddresses() const {
  if (!lan_) return {address_};
  std::vector<std::string> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    out.push_back(IpText(*reinterpret_cast<sockaddr_in*>(i->ifa_addr)));
  }
  freeifaddrs(list);
  return out;
}

void PosixSockets::Close(SocketId s) {
  Entry* e = Get(s, kListener | kConnecting | kConnection | kUdp | kDead);
  if (!e) return;
  if (e->kind == kListener) {
    // Its connections live on, but no longer count against a new listener.
    for (auto& c : slots_) {
      if (c && c->listener == s) c->listener = kNoSocket;
    }
  }
  if (e->kind == kConnection && e->fd >= 0) {
    // What was handed to Send before the close still reaches the peer: the
    // connection lives on without its number until it is through.
    std::unique_ptr<Entry> closing = std::move(slots_[s]);
    World* w = World::CurrentOrNull();
    if (!Linger(*closing, w ? w->clock().LocalMs() : NAN)) closing_.push_back(std::move(closing));
  } else {
    CloseFd(e->fd);
    CloseFd(e->fd2);
  }
  slots_[s] = std::make_unique<Entry>();
  slots_[s]->kind = kClosed;
}

bool PosixSockets::Linger(Entry& e, double now) {
  if (std::isnan(e.linger_until) && !std::isnan(now)) e.linger_until = now + kLingerMs;
  const bool overdue = now >= e.linger_until;
  Flush(e);
  if (e.fd < 0) return true;  // the link failed: nothing more can go
  if (e.out_off < e.out.size()) {
    if (overdue) CloseFd(e.fd);
    return overdue;
  }
  // The end of our stream follows the bytes the kernel holds.
  if (!e.shut) shutdown(e.fd, SHUT_WR);
  e.shut = true;
  // A close with unread bytes would reset the connection, and a reset drops
  // what has not arrived yet: what the peer still sends is read and let go
  // until its own end.
  std::uint8_t chunk[4096];
  for (int reads = 0; reads < kMaxReadsPerFrame; ++reads) {
    const ssize_t n = recv(e.fd, chunk, sizeof chunk, 0);
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    CloseFd(e.fd);  // the peer's end, or a failure
    return true;
  }
  if (overdue) CloseFd(e.fd);
  return overdue;
}

void PosixSockets::Lose(Entry& e) {
  CloseFd(e.fd);
  e.kind = kDead;
  e.lost = true;
  e.out.clear();
  e.out_off = 0;
  e.in.Clear();
}

void PosixSockets::Flush(Entry& e) {
  while (e.out_off < e.out.size()) {
    ssize_t n = send(e.fd, e.out.data() + e.out_off, e.out.size() - e.out_off, MSG_NOSIGNAL);
    if (n > 0) {
      e.out_off += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (e.out_off >= kCompactAt && e.out_off * 2 >= e.out.size()) {
        e.out.erase(e.out.begin(), e.out.begin() + static_cast<std::ptrdiff_t>(e.out_off));
        e.out_off = 0;
      }
      return;
    } else {
      Lose(e);
      return;
    }
  }
  e.out.clear();
  e.out_off = 0;
}

void PosixSockets::BeginFrame(World& world) {
  for (const std::string& line : refusals_) world.log().Write(line);
  refusals_.clear();
  for (auto& e : slots_) {
    if (e && e->kind == kClosed) e.reset();
  }
  const double now = world.clock().LocalMs();
  std::erase_if(closing_, [&](const std::unique_ptr<Entry>& e) { return Linger(*e, now); });
  // Sockets opened by handlers of this frame's results wait for the next poll.
  const std::size_t n = slots_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry* e = slots_[i].get();
    if (!e) continue;
    const SocketId id = static_cast<SocketId>(i);
    switch (e->kind) {
      case kListener:
        PollListener(world, id, *e);
        break;
      case kConnecting:
        PollConnecting(world, id, *e, now);
        break;
      case kConnection:
        PollConnection(world, id, *e);
        break;
      case kUdp:
        PollUdp(world, id, e->fd);
        if (e->fd2 >= 0) PollUdp(world, id, e->fd2);
        break;
      default:
        break;
    }
    if (e->lost) {
      e->lost = false;
      world.PostAsync(AsyncKind::kNetworking, Value::NewMap({{"type", kNetTypeDisconnect},
                                                             {"id", id},
                                                             {"socket", id},
                                                             {"ip", e->ip},
                                                             {"port", static_cast<int>(e->port)}}));
    }
  }
}

void PosixSockets::PollListener(World& world, SocketId id, Entry& e) {
  for (;;) {
    sockaddr_in from;
    socklen_t len = sizeof from;
    int fd = accept4(e.fd, reinterpret_cast<sockaddr*>(&from), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    const std::string ip = IpText(from);
    int held = 0;
    for (auto& s : slots_) {
      if (s && s->kind == kConnection && s->listener == id) ++held;
    }
    if (held >= e.max_clients || (!lan_ && !IsLoopbackAddress(ip))) {
      close(fd);
      continue;
    }
    SetInt(fd, IPPROTO_TCP, TCP_NODELAY, 1);
    auto c = std::make_unique<Entry>();
    c->kind = kConnection;
    c->fd = fd;
    c->listener = id;
    c->ip = ip;
    c->port = ntohs(from.sin_port);
    SocketId s = Allocate(std::move(c), kMaxPeerSocket);
    if (s < 0) {
      close(fd);
      continue;
    }
    world.PostAsync(AsyncKind::kNetworking,
                    Value::NewMap({{"type", kNetTypeConnect},
                                   {"id", id},
                                   {"socket", s},
                                   {"ip", ip},
                                   {"port", static_cast<int>(ntohs(from.sin_port))}}));
  }
}

void PosixSockets::PollConnecting(World& world, SocketId id, Entry& e, double now) {
  if (std::isnan(e.deadline)) e.deadline = now + connect_timeout_ms_;
  bool done = e.failed;
  bool ok = false;
  if (!done) {
    pollfd p{e.fd, POLLOUT, 0};
    if (poll(&p, 1, 0) > 0 && (p.revents & (POLLOUT | POLLERR | POLLHUP))) {
      int err = 0;
      socklen_t len = sizeof err;
      getsockopt(e.fd, SOL_SOCKET, SO_ERROR, &err, &len);
      done = true;
      ok = err == 0;
    } else if (now >= e.deadline) {
      done = true;
    }
  }
  if (!done) return;
  if (ok) {
    e.kind = kConnection;
  } else {
    CloseFd(e.fd);
    e.kind = kDead;
  }
  world.PostAsync(AsyncKind::kNetworking, Value::NewMap({{"type", kNetTypeConnectResult},
                                                         {"id", id},
                                                         {"socket", id},
                                                         {"ip", e.ip},
                                                         {"port", static_cast<int>(e.port)},
                                                         {"succeeded", ok}}));
}

void PosixSockets::PollConnection(World& world, SocketId id, Entry& e) {
  Flush(e);
  std::uint8_t chunk[16384];
  for (int reads = 0; e.kind == kConnection && reads < kMaxReadsPerFrame; ++reads) {
    ssize_t n = recv(e.fd, chunk, sizeof chunk, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    if (n <= 0) {
      Lose(e);  // closed by the peer, or failed
      break;
    }
    e.in.Feed(chunk, static_cast<std::size_t>(n));
    const bool whole = e.in.Drain([&](const std::uint8_t* p, std::size_t len) {
      world.PostAsync(AsyncKind::kNetworking, DataResult(id, e.ip, e.port, p, len));
    });
    if (!whole) Lose(e);
  }
}

void PosixSockets::PollUdp(World& world, SocketId id, int fd) {
  scratch_.resize(65536);
  std::uint8_t* datagram = scratch_.data();
  for (int k = 0; k < kMaxDatagramsPerFrame; ++k) {
    sockaddr_in from;
    socklen_t len = sizeof from;
    ssize_t n =
        recvfrom(fd, datagram, scratch_.size(), 0, reinterpret_cast<sockaddr*>(&from), &len);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return;
    const std::string ip = IpText(from);
    if (!lan_ && !IsLoopbackAddress(ip)) continue;
    world.PostAsync(AsyncKind::kNetworking, DataResult(id, ip, ntohs(from.sin_port), datagram,
                                                       static_cast<std::size_t>(n)));
  }
}

}  // namespace eng
