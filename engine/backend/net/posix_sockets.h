// Real sockets: non-blocking, polled once per frame in BeginFrame.
//
// TCP packets travel framed as a u32 little-endian length followed by the
// packet; a frame longer than kMaxPacket ends the link.
//
// Addresses. Each copy of the game has one address. In loopback mode (the
// default) that is 127.0.0.N: listeners and connections are bound to it,
// broadcasts go to 127.255.255.255, and nothing is ever sent outside
// 127.0.0.0/8. Linux delivers a loopback broadcast only to sockets bound to
// the wildcard or the broadcast address, and a unicast datagram to exactly one
// socket (the one bound most precisely), so a UDP socket here is a pair: one
// bound to 127.255.255.255:port that hears broadcasts, one bound to the own
// address:port that sends (so receivers see the right sender) and hears
// direct datagrams. In LAN mode one wildcard socket does both.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sockets.h"
#include "engine/value.h"

namespace eng {

class PosixSockets final : public Sockets {
 public:
  // `address` is the device's own address; outside LAN mode it must lie in
  // 127.0.0.0/8 (see IsLoopbackAddress), or every call fails.
  explicit PosixSockets(std::string address = "127.0.0.1", bool lan = false);
  ~PosixSockets() override;
  PosixSockets(const PosixSockets&) = delete;
  PosixSockets& operator=(const PosixSockets&) = delete;

  SocketId TcpListen(std::uint16_t port, int max_clients) override;
  SocketId TcpConnect(const std::string& ip, std::uint16_t port) override;
  bool Send(SocketId socket, const Buffer& data, std::size_t size) override;
  SocketId UdpOpen(std::uint16_t port) override;
  bool SendTo(SocketId socket, const std::string& ip, std::uint16_t port, const Buffer& data,
              std::size_t size) override;
  std::string BroadcastAddress() const override;
  std::vector<std::string> OwnAddresses() const override;
  void Close(SocketId socket) override;
  void SetConnectTimeout(int ms) override { connect_timeout_ms_ = ms; }

  void BeginFrame(World& world) override;

  // A dotted IPv4 address inside 127.0.0.0/8.
  static bool IsLoopbackAddress(std::string_view ip);
  bool lan() const { return lan_; }
  const std::string& address() const { return address_; }

 private:
  struct Entry;

  SocketId Allocate(std::unique_ptr<Entry> e, SocketId limit);
  Entry* Get(SocketId s, int kind) const;
  bool MayReach(const std::string& ip) const;
  void Refused(const std::string& what, const std::string& ip);
  void Flush(Entry& e);
  // One step of a closed connection: its bytes sent, its end sent, the
  // peer's end awaited. True once its descriptor is closed.
  bool Linger(Entry& e, double now);
  void Lose(Entry& e);
  void PollListener(World& world, SocketId id, Entry& e);
  void PollConnecting(World& world, SocketId id, Entry& e, double now);
  void PollConnection(World& world, SocketId id, Entry& e);
  void PollUdp(World& world, SocketId id, int fd);

  std::string address_;
  bool lan_;
  bool address_ok_;
  int connect_timeout_ms_ = kDefaultConnectTimeoutMs;
  std::vector<std::unique_ptr<Entry>> slots_;    // index = socket number
  std::vector<std::unique_ptr<Entry>> closing_;  // closed, still sending
  std::vector<std::string> refusals_;            // log lines waiting for a world
  std::vector<std::uint8_t> scratch_;            // one datagram being read
};

}  // namespace eng
