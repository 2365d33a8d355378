// What the host and client ends of the game link share: the record of one
// connection (its send queue, when it was last heard from and last sent to,
// since when it has awaited the handshake), the time limits, the ping of an
// idle connection, and taking in an arrival. The net manager runs each end's
// send pass through this type, so it needs to know neither end.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/instance.h"
#include "engine/value.h"
#include "net/knet_link.h"

class oKVL_GameLink : public eng::Instance {
  ENG_OBJECT(oKVL_GameLink, eng::Instance)
 public:
  // A connection silent this long is lost.
  static constexpr double kSilenceLimitMs = 2000;
  // A busy mark puts the last-heard time this far ahead: lost after 47 s.
  static constexpr double kBusyMs = 45000;
  // A connection made whose handshake has not come in this time is given up,
  // so that a silent one can hold neither a listener's place nor a client.
  static constexpr double kHandshakeLimitMs = 10000;
  // An idle connection is pinged once its last send lies this far back.
  static constexpr double kPingIntervalMs = 333;
  // A connection attempt gives up after this: the host link sets it for
  // every socket made after it, the client link relies on it.
  static constexpr int kConnectLimitMs = 2000;

  // This end's share of the send pass: the entity queue's messages to those
  // that take this device's room, then each queue as packets, or a ping
  // where a connection has been idle.
  virtual void SendPass(const KnetQueue& entities, double now) {}
  virtual bool IsClientEnd() const { return false; }
  // The host's: a listed peer's send queue, and a channel's members in
  // subscription order; null at a client and for anything else.
  virtual KnetQueue* QueueOf(int socket) { return nullptr; }
  virtual const std::vector<int>* Channel(int channel) const { return nullptr; }
  // Where this end raises what it receives.
  virtual const eng::TypeInfo& Namespace() const { return StaticType(); }

  // One arrival from `socket`: a ping (under 6 bytes) ends here; a packet's
  // messages are raised on Namespace() one by one until the packet ends or a
  // handler stops this end.
  void Receive(int socket, const eng::BufferRef& packet, std::size_t size);
  // The same for a data result of the socket layer ("buffer", "size").
  void Receive(int socket, const eng::Value& data);

 protected:
  // One connection as its end sees it; times are the local clock's.
  struct Connection {
    KnetQueue queue;
    std::optional<double> heard;      // the last arrival; none before the first
    std::optional<double> sent;       // the last packet or ping that went out
    std::optional<double> handshake;  // made at, while the handshake is awaited

    bool Silent(double now) const;
    bool HandshakeOverdue(double now) const;
    // A connection never heard from is not marked.
    void MarkBusy(double now, double ms = kBusyMs);
  };

  // Sends the queue; when nothing went and `may_ping`, an idle connection
  // gets a ping. A ping the socket layer refused is not a send.
  void SendOrPing(int socket, Connection& c, double now, bool may_ping);
  // Queues the acknowledgement that a packet asked for.
  virtual void Acknowledge(int socket, double packet_timestamp) {}
  // KNET_STATUS_DISCONNECTED for `socket`, raised by this end on itself:
  // "values" and "buffer" none, "timestamp" the network time now.
  void RaiseDisconnected(int socket);
};

// The first live end of the kind, or null.
oKVL_GameLink* knet_link_end(eng::World& world, bool client);
