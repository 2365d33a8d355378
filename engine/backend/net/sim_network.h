// A network in memory for several worlds (devices) in one process, so that
// host and clients can be tested together deterministically. It runs on its
// own manual clock, moved by Advance or Step; every device sees the same
// results, with the same keys, as over real sockets.
//
// What it models: per-direction latency with jitter (asymmetry is two
// directions set differently), datagram loss, TCP segment loss as its
// retransmission (the lost segment and all behind it come late), stalls (nothing flows between
// two devices for a while, then everything flows in order), partitions
// (datagrams are lost, TCP is held as if retransmitted, connection attempts go
// unanswered), cut connections, and the end of a device (its connections close).
// TCP keeps order per connection whatever the jitter.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/sockets.h"

namespace eng {

class World;

struct SimLink {
  double latency_ms = 1;  // one way
  double jitter_ms = 0;   // each delivery is late by latency +- up to this
  double loss = 0;        // share of datagrams lost, and of TCP segments when retransmit_ms > 0
  // A lost TCP segment comes again this much later, and what was sent after
  // it waits behind it; 0: TCP is never lost.
  double retransmit_ms = 0;
};

// What one device has sent (TCP bytes include the 4-byte frame length).
struct SimTraffic {
  std::uint64_t tcp_packets = 0;
  std::uint64_t tcp_bytes = 0;
  std::uint64_t udp_datagrams = 0;
  std::uint64_t udp_bytes = 0;
};

class SimNetwork {
 public:
  explicit SimNetwork(std::uint64_t seed = 1);
  ~SimNetwork();
  SimNetwork(const SimNetwork&) = delete;
  SimNetwork& operator=(const SimNetwork&) = delete;

  // A device at the address, for World::set_sockets. The device leaves the
  // network when the result is destroyed; joining again at an address takes
  // the place over (a device that restarts).
  std::unique_ptr<Sockets> Join(const std::string& address);

  double now_ms() const;
  void Advance(double seconds);
  // Moves the network's clock by one frame, then runs that frame on each world
  // in order.
  void Step(std::initializer_list<World*> worlds, double seconds = 1.0 / 60.0);
  void Step(const std::vector<World*>& worlds, double seconds = 1.0 / 60.0);

  // Links: the default for every direction, or one direction from -> to.
  void SetDefaultLink(const SimLink& link);
  void SetLink(const std::string& from, const std::string& to, const SimLink& link);
  // Nothing flows between the two devices for `ms` from now.
  void Stall(const std::string& a, const std::string& b, double ms);
  void Partition(const std::string& a, const std::string& b, bool cut);
  // Every connection between the two devices ends at once; both ends get a
  // disconnect result (a connection still being made fails).
  void Disconnect(const std::string& a, const std::string& b);

  SimTraffic traffic(const std::string& address) const;
  static constexpr const char* kBroadcast = "127.255.255.255";

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace eng
