/*
 * Drives one connection to the host through events it raises on itself. Socket results enter at
 * OnAsync; data goes on to Receive, which raises its messages on this type's namespace, and
 * OnNamespaceEvent, listening there, changes the state. Connect opens the socket, the connect
 * result queues a CONNECTED status, and the host's CONNECTED reply sets game_connected, which time
 * requests and the silence test wait for. Outgoing messages collect in _host.queue until SendPass.
 * Failed attempts, time-outs and lost sockets all go through RaiseDisconnected, so a single
 * handler closes the socket.
 */
#include "net/oKVL_GameClient.h"

#include "core/kvle_events.h"
#include "engine/world.h"
#include "net/knet_entity.h"
#include "net/knet_time.h"
#include "net/oKVL_NetManager.h"

ENG_REGISTER(oKVL_GameClient);

namespace {

// A code given as a number: out of range is no code at all.
int CodeOf(double v) {
  // The range is tested before the cast because converting a double that does not fit an int is
  // undefined. NaN fails both comparisons and gives -1; 3.7 gives 3.
  return v >= 0 && v <= 255 ? static_cast<int>(v) : -1;
}

}  // namespace

void oKVL_GameClient::OnCreate() {
  persistent = true;
  // Without this subscription the link would not see the messages it receives itself, and the
  // handshake could not complete.
  kvle_addEventListener(oKVL_GameClient::StaticType(), this);
  kvle_addEventListener(oKVL_NetManager::StaticType(), this);
}

void oKVL_GameClient::Connect(const std::string& ip, int port) {
  game_host_ip = ip;
  game_host_port = port;
  // The old socket goes first, so its late results no longer match game_socket and are ignored.
  // The queue is kept: messages emitted before the new connection is up still go out on it.
  if (game_socket >= 0) world().sockets().Close(game_socket);
  game_socket = KVL_NONE;
  game_connected = false;
  _host.handshake.reset();
  const int s =
      world().sockets().TcpConnect(game_host_ip, static_cast<std::uint16_t>(game_host_port));
  // Without a socket the link stays silent; the session controller's own
  // waiting decides what happens.
  if (s >= 0) game_socket = s;
}

void oKVL_GameClient::OnAsync(eng::AsyncKind kind, const eng::Value& data) {
  if (kind != eng::AsyncKind::kNetworking || game_socket < 0) return;
  const double now = world().clock().LocalMs();
  switch (data.Get("type").AsInt()) {
    case eng::kNetTypeConnectResult:
      if (knet_socket_of(data, "id") != game_socket) return;
      if (data.Get("succeeded").AsBool()) {
        // Restarts the silence count here, so an arrival time left from an earlier connection
        // cannot end this one.
        _host.heard = now;
        _host.handshake = now;
        Emit(KNET_STATUS, KNET_STATUS_CONNECTED);
      } else {
        RaiseDisconnected(game_socket);
      }
      return;
    case eng::kNetTypeDisconnect:
      if (knet_lost_socket_of(data) == game_socket) RaiseDisconnected(game_socket);
      return;
    case eng::kNetTypeData:
      if (knet_socket_of(data, "id") != game_socket) return;
      _host.heard = now;
      Receive(game_socket, data);
      return;
    default:
      return;
  }
}

void oKVL_GameClient::OnEarlyUpdate() {
  if (game_socket < 0) return;
  const double now = world().clock().LocalMs();
  if (!game_connected) {
    // A host that took the connection but never answers would otherwise
    // keep this device waiting for ever.
    if (_host.HandshakeOverdue(now)) RaiseDisconnected(game_socket);
    return;
  }
  // The frame time is in microseconds and the series counts seconds: 16667 becomes 0.016667.
  if (_time_sync.RequestDue(world().delta_time_us() / 1e6, now)) {
    Emit(KNET_OPERATION, KNET_OP_TIME_SYNC);
    // In this frame's send pass: the round trip is what the filter measures.
    knet_flush();
  }
  if (_host.Silent(now)) RaiseDisconnected(game_socket);
}

void oKVL_GameClient::OnRoomStart() {
  _time_sync.RoomStart();
}

void oKVL_GameClient::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                                       const eng::Value& params) {
  if (!params.Has("id")) return;
  const int id = static_cast<int>(params.Get("id").AsInt());
  if (&ns == &oKVL_NetManager::StaticType()) {
    if (id == EV_ROOM_CLIENT_LOADING) {
      // Closes the gate while the room changes: entity messages still arriving belong to the room
      // being left, so from_room is false for them until EV_ROOM_CLIENT_LOADED sets the socket
      // again.
      room_entities_socket = KVL_NONE;
      room_entities_received = false;
      Emit(KNET_EVENT, KNET_EVENT_ROOM_LOADING);
    } else if (id == EV_ROOM_CLIENT_LOADED) {
      room_entities_socket = game_socket;
      room_entities_received = false;
      Emit(KNET_EVENT, KNET_EVENT_ROOM_ENTERED);
    }
    return;
  }
  if (&ns != &oKVL_GameClient::StaticType()) return;
  const int code = static_cast<int>(params.Get("code").AsInt());
  switch (id) {
    case KNET_STATUS:
      if (code == KNET_STATUS_CONNECTED) {
        game_connected = true;
        _host.handshake.reset();
      } else if (code == KNET_STATUS_DISCONNECTED) {
        game_connected = false;
        _host.handshake.reset();
        // Reached for every kind of loss. A repeated DISCONNECTED finds the socket already cleared
        // and closes nothing.
        if (game_socket >= 0) world().sockets().Close(game_socket);
        game_socket = KVL_NONE;
      }
      return;
    case KNET_EVENT:
      if (code == KNET_EVENT_TIME_RESYNC) _time_sync.Restart();
      return;
    case KNET_OP_RESULT:
      if (code == KNET_OP_RESULT_TIME_SYNC) {
        // The first value is the host's clock when it handled the request; the local time is read
        // here, on arrival, to complete the round trip.
        _time_sync.Answer(params.Get("values").At(0).AsNumber(), world().clock().LocalMs());
        PublishEstimate();
      }
      return;
    case KNET_ENTITY: {
      const bool from_room = knet_socket_of(params, "socket") == room_entities_socket;
      knet_entity_receive(params, from_room, false);
      // The first entity message after each room change tells the host
      // that this room's entities are arriving.
      const bool carries_ids = code == KNET_ENTITY_UPDATE || code == KNET_ENTITY_DESTROY;
      // The flag limits the report to one per reset; other entity codes neither set it nor trigger
      // the report.
      if (carries_ids && !room_entities_received) {
        room_entities_received = true;
        Emit(KNET_EVENT, KNET_EVENT_ROOM_LOADED);
      }
      return;
    }
    default:
      return;
  }
}

void oKVL_GameClient::Emit(int type, int code, const KnetValues& values,
                           const std::optional<KnetTags>& tags) {
  eng::Buffer& out = _host.queue.buffer();
  knet_write_message(out, type, code, values, tags);
  // A relay request's own parameters follow its two values: the event's
  // table applied to values[2] onward.
  if (type == KNET_OPERATION && code == KNET_OP_RAISE_EVENT && !values.empty()) {
    // values[0] is the code of the event to relay and selects the type table. With values {code,
    // x, a, b}, the table's tags apply to a and b. An event without a table adds nothing.
    if (const KnetTags* t = knet_get_param_types(KNET_EVENT, CodeOf(values[0]))) {
      knet_write_values(out, *t, values, 2);
    }
  }
  // Ends the message after the relayed parameters, so that they stay part of it.
  _host.queue.EndMessage();
  // Ensures the net manager exists, since it runs the send pass that empties this queue.
  knet_init();
}

void oKVL_GameClient::Acknowledge(int socket, double packet_timestamp) {
  // Returns the packet's own timestamp unchanged, as the same 32-bit type Receive read it with.
  Emit(KNET_ACK, 0, {packet_timestamp}, KnetTags{KNET_U32});
}

void oKVL_GameClient::SendPass(const KnetQueue& entities, double now) {
  // Entity messages join behind those already queued, keeping the order in which they were
  // emitted.
  if (!entities.empty()) _host.queue.Append(entities);
  // Pings keep an idle link alive only once the host has answered.
  SendOrPing(game_socket, _host, now, game_connected && game_socket >= 0);
}

void oKVL_GameClient::BusyHost() {
  if (game_connected) _host.MarkBusy(world().clock().LocalMs());
}

void oKVL_GameClient::PublishEstimate() {
  KnetClientClock& clock = world().Get<KnetClientClock>();
  // Runs after each time answer and at clean-up. Before the first answer nothing is published, so
  // network time is still the plain local clock.
  clock.active = alive();
  clock.game_time_offset = _time_sync.game_time_offset;
  clock.game_ping = _time_sync.game_ping;
}

void oKVL_GameClient::OnCleanUp() {
  if (game_socket >= 0) world().sockets().Close(game_socket);
  game_socket = KVL_NONE;
  game_connected = false;
  kvle_removeEventListener(oKVL_GameClient::StaticType(), this);
  kvle_removeEventListener(oKVL_NetManager::StaticType(), this);
  PublishEstimate();
}

// --- Entry points: each finds the client link and hands over.

oKVL_GameClient* knet_client() {
  eng::World* w = eng::World::CurrentOrNull();
  return w ? w->First<oKVL_GameClient>() : nullptr;
}

bool knet_is_client() {
  return knet_client() != nullptr;
}

oKVL_GameClient* knet_start_client(const std::string& ip, int port) {
  oKVL_GameClient* c = knet_client();
  // An existing link is reused, so its time estimate and queued messages carry over to the new
  // host address.
  if (!c) c = eng::World::Current().Create<oKVL_GameClient>();
  c->Connect(ip, port);
  return c;
}

void knet_stop_client() {
  eng::World& w = eng::World::Current();
  for (oKVL_GameClient* c : w.All<oKVL_GameClient>()) w.Destroy(c);
}

void knet_client_busy_host() {
  if (oKVL_GameClient* c = knet_client()) c->BusyHost();
}

void knet_client_emit(int type, int code, const KnetValues& values,
                      const std::optional<KnetTags>& tags) {
  if (oKVL_GameClient* c = knet_client())
    c->Emit(type, code, values, tags);
  else
    knet_init();
}
