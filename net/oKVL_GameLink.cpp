/*
 * Keeps the timing rules of a connection and turns arrived packets into events for both ends of
 * the link. Receive checks the size, queues an acknowledgement if asked, then raises the messages
 * on the end's Namespace(); losses are raised there too, leaving the removal to that end's
 * handler.
 */
#include "net/oKVL_GameLink.h"

#include <algorithm>

#include "core/helper_fn.h"
#include "engine/world.h"

ENG_REGISTER(oKVL_GameLink);

namespace {

const eng::Buffer& PingBuffer() {
  static const eng::Buffer ping = [] {
    eng::Buffer b(0);
    b.WriteU8(KNET_PING_BYTE);
    return b;
  }();
  return ping;
}

}  // namespace

bool oKVL_GameLink::Connection::Silent(double now) const {
  // With no arrival yet there is nothing to measure from, so the connection is not silent; after
  // MarkBusy the difference is negative until the mark is passed.
  return heard && now - *heard >= kSilenceLimitMs;
}

bool oKVL_GameLink::Connection::HandshakeOverdue(double now) const {
  return handshake && now - *handshake >= kHandshakeLimitMs;
}

void oKVL_GameLink::Connection::MarkBusy(double now, double ms) {
  if (heard) heard = now + ms;
}

void oKVL_GameLink::SendOrPing(int socket, Connection& c, double now, bool may_ping) {
  if (knet_send_next(socket, &c.queue)) {
    c.sent = now;
    return;
  }
  // A connection never sent to is pinged at once; otherwise 333 ms is still too early and 334 is
  // due.
  if (!may_ping || (c.sent && now - *c.sent <= kPingIntervalMs)) return;
  if (world().sockets().Send(socket, PingBuffer(), 1)) c.sent = now;
}

void oKVL_GameLink::Receive(int socket, const eng::Value& data) {
  const eng::BufferRef packet = data.Get("buffer").AsBuffer();
  if (!packet) return;
  // The size reported may not exceed the bytes that are really there.
  const double reported = data.Get("size").AsNumber(static_cast<double>(packet->size()));
  // A negative or NaN size becomes 0, which keeps the cast valid and makes the arrival count as a
  // ping.
  const double size = reported > 0 ? std::min(reported, static_cast<double>(packet->size())) : 0.0;
  Receive(socket, packet, static_cast<std::size_t>(size));
}

void oKVL_GameLink::Receive(int socket, const eng::BufferRef& packet, std::size_t size) {
  if (!packet) return;
  size = std::min(size, packet->size());
  if (size < KNET_HEADER_SIZE) return;  // a ping
  packet->Seek(0);
  const double timestamp = packet->ReadU32();
  // The header is a 32-bit timestamp, then a 16-bit acknowledgement flag. Acknowledging comes
  // before the messages, whose handlers may stop this end.
  if (packet->ReadU16() != 0) Acknowledge(socket, timestamp);
  // A handler may stop this end; the rest of the packet is then no longer
  // its to raise.
  while (alive() && knet_parse_message(socket, packet, size, timestamp, Namespace()) > 0) {
  }
}

void oKVL_GameLink::RaiseDisconnected(int socket) {
  knet_dispatch_event(socket, KNET_STATUS, KNET_STATUS_DISCONNECTED, eng::Value(KVL_NONE),
                      Namespace(), eng::Value(KVL_NONE));
}

oKVL_GameLink* knet_link_end(eng::World& world, bool client) {
  for (oKVL_GameLink* l : world.All<oKVL_GameLink>()) {
    if (l->IsClientEnd() == client) return l;
  }
  return nullptr;
}
