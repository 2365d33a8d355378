#include "net/knet_link.h"

#include <algorithm>

#include "core/kvle_events.h"
#include "engine/world.h"
#include "net/knet_time.h"
#include "net/oKVL_GameClient.h"
#include "net/oKVL_GameServer.h"
#include "net/oKVL_NetManager.h"

namespace {

std::optional<KnetTags> TagsFor(int type, int code, const KnetValues& values,
                                const std::optional<KnetTags>& tags) {
  if (tags) return tags;
  if (!values.empty()) {
    if (const KnetTags* t = knet_get_param_types(type, code)) return *t;
  }
  return KnetTags{};
}

// A code given as a number: out of range is no code at all.
int CodeOf(double v) {
  return v >= 0 && v <= 255 ? static_cast<int>(v) : -1;
}

// A relay request's own parameters follow its two values: the event's table
// applied to values[2] onward.
void WriteRelayTail(eng::Buffer& queue, int type, int code, const KnetValues& values) {
  if (type != KNET_OPERATION || code != KNET_OP_RAISE_EVENT || values.empty()) return;
  if (const KnetTags* t = knet_get_param_types(KNET_EVENT, CodeOf(values[0]))) {
    knet_write_values(queue, *t, values, 2);
  }
}

// An idle link pings once its last send lies more than the interval back. A
// ping that the socket layer refused is not a send.
bool PingIfIdle(int socket, const eng::Buffer& ping, bool has_sent, double sent_at, double now,
                double interval) {
  if (has_sent && now - sent_at <= interval) return false;
  return eng::World::Current().sockets().Send(socket, ping, 1);
}

}  // namespace

void knet_server_emit(int socket, int type, int code, const KnetValues& values,
                      const std::optional<KnetTags>& tags) {
  const std::optional<KnetTags> use = TagsFor(type, code, values, tags);
  oKVL_GameServer* server = knet_server();
  if (server && socket < 0) {
    const int excluded = socket == KNET_ALL_PEERS_BUT_0 ? 0 : -socket;
    std::vector<int> recipients;
    if (server->_emit_channel == KNET_CHANNEL_ALL) {
      recipients = server->peer_list;
    } else if (auto it = server->_emit_channels.find(server->_emit_channel);
               it != server->_emit_channels.end()) {
      recipients = it->second;
    }
    for (int r : recipients) {
      if (r != excluded) knet_server_emit(r, type, code, values, use);
    }
  } else if (server && server->IsListedPeer(socket)) {
    knet_write_message(server->QueueOf(socket), type, code, values, use);
  }
  knet_init();
  if (server) server->_emit_channel = KNET_CHANNEL_ALL;
}

int knet_all_peers_but(int sender) {
  if (sender < 0) return KNET_ALL_PEERS;
  return sender == 0 ? KNET_ALL_PEERS_BUT_0 : -sender;
}

int knet_server_emit_channel(std::optional<int> channel) {
  oKVL_GameServer* server = knet_server();
  if (!server) return 0;
  if (channel) server->_emit_channel = *channel;
  return server->_emit_channel;
}

void knet_client_emit(int type, int code, const KnetValues& values,
                      const std::optional<KnetTags>& tags) {
  if (oKVL_GameClient* client = knet_client()) {
    knet_write_message(client->data_buffer, type, code, values, TagsFor(type, code, values, tags));
    WriteRelayTail(client->data_buffer, type, code, values);
  }
  knet_init();
}

bool knet_send_next(int socket, eng::Buffer* queue, bool reliable) {
  if (socket < 0 || !queue) return false;
  const std::size_t n = queue->tell();
  if (n <= KNET_HEADER_SIZE) return false;
  queue->Seek(0);
  queue->WriteU32(static_cast<std::uint32_t>(static_cast<std::int64_t>(knet_current_time())));
  queue->WriteU16(reliable && n != 11 ? 1 : 0);
  queue->Seek(n);
  const bool sent = eng::World::Current().sockets().Send(socket, *queue, n);
  // Sent or not, the messages leave the queue: a refused packet is lost.
  bytes_erase(*queue, KNET_HEADER_SIZE);
  return sent;
}

void knet_send_pass(oKVL_NetManager& manager) {
  eng::World& w = eng::World::Current();
  const double now = w.clock().LocalMs();
  const bool flushed = knet_take_flush(eng::World::Current());
  if (!flushed && now - manager.update_timestamp < manager.update_interval) return;
  manager.update_timestamp = now;

  oKVL_GameServer* server = knet_server();
  oKVL_GameClient* client = knet_client();
  if (server) {
    if (manager.entity_buffer.tell() > 0) {
      if (auto it = server->_emit_channels.find(KNET_CHANNEL_ROOM);
          it != server->_emit_channels.end()) {
        const std::vector<int> room = it->second;
        for (int s : room) bytes_concat(manager.entity_buffer, server->QueueOf(s));
      }
    }
    const std::vector<int> peers = server->peer_list;
    for (int s : peers) {
      if (!server->peer_timestamp.contains(s)) continue;
      auto q = server->map_data_buffer.find(s);
      eng::Buffer* queue = q == server->map_data_buffer.end() ? nullptr : &q->second;
      if (knet_send_next(s, queue)) {
        server->ping_timestamps[s] = now;
        continue;
      }
      auto p = server->ping_timestamps.find(s);
      const bool has_sent = p != server->ping_timestamps.end();
      if (PingIfIdle(s, server->ping_buffer, has_sent, has_sent ? p->second : 0, now,
                     server->ping_interval)) {
        server->ping_timestamps[s] = now;
      }
    }
  }
  if (client) {
    if (manager.entity_buffer.tell() > 0) bytes_concat(manager.entity_buffer, client->data_buffer);
    if (knet_send_next(client->game_socket, &client->data_buffer)) {
      client->ping_timestamp = now;
    } else if (client->game_connected && client->game_socket >= 0) {
      if (PingIfIdle(client->game_socket, client->ping_buffer, client->ping_timestamp >= 0,
                     client->ping_timestamp, now, client->ping_interval)) {
        client->ping_timestamp = now;
      }
    }
  }
  bytes_erase(manager.entity_buffer, 0);
}

void knet_dispatch_event(int socket, int type, int code, eng::Value values, const eng::TypeInfo& ns,
                         eng::Value buffer, std::optional<double> timestamp) {
  eng::Value params = kvle_getEventParams();
  params.Set("socket", socket);
  params.Set("code", code);
  params.Set("values", std::move(values));
  params.Set("buffer", std::move(buffer));
  params.Set("timestamp", timestamp ? *timestamp : knet_current_time());
  kvle_dispatchEvent(type, params, ns);
  kvle_releaseEventParams(params);
}

int knet_parse_message(int socket, const eng::BufferRef& packet, std::size_t size, double timestamp,
                       bool is_host) {
  if (!packet) return -1;
  eng::Buffer& in = *packet;
  size = std::min(size, in.size());
  if (size < 2 || in.tell() > size - 2) return -1;
  const int type = in.ReadU8();
  if (type == KNET_ACK) {
    // Cut short, the rest is what is left of it, not a message of its own.
    if (size - in.tell() >= 4)
      in.ReadU32();
    else
      in.Seek(size);
    return KNET_ACK;
  }
  const int code = in.ReadU8();
  KnetValues values;
  static const KnetTags kNone;
  const KnetTags* tags = knet_get_param_types(type, code);
  bool whole = knet_read_values(in, size, tags ? *tags : kNone, values);

  if (type == KNET_OPERATION && code == KNET_OP_RAISE_EVENT) {
    // Read so that the rest of the packet lines up, but neither raised nor
    // relayed: no device sends it, and a relay would let any peer broadcast
    // the host's own events.
    const KnetTags* inner = knet_get_param_types(KNET_EVENT, static_cast<int>(values[0]));
    KnetValues relayed;
    if (whole) whole = knet_read_values(in, size, inner ? *inner : kNone, relayed);
    if (!whole) in.Seek(size);
    return KNET_EVENT;
  }

  eng::Value array = eng::Value::NewArray();
  for (double v : values) array.Push(v);
  const eng::TypeInfo& ns = is_host ? oKVL_GameServer::StaticType() : oKVL_GameClient::StaticType();
  // A message cut short is raised with zeros for what is missing; the bytes
  // left of it are no message and are not read as one.
  if (!whole) in.Seek(size);
  knet_dispatch_event(socket, type, code, std::move(array), ns, eng::Value(packet), timestamp);
  return type;
}

int knet_socket_of(const eng::Value& data, const char* key) {
  const std::int64_t v = data.Get(key).AsInt(-4);
  return v >= -4 && v <= 65535 ? static_cast<int>(v) : -4;
}

void knet_receive_arrival(int socket, const eng::Value& data, bool is_host) {
  const eng::BufferRef packet = data.Get("buffer").AsBuffer();
  if (!packet) return;
  // The size reported may not exceed the bytes that are really there.
  const double reported = data.Get("size").AsNumber(static_cast<double>(packet->size()));
  const double size = reported > 0 ? std::min(reported, static_cast<double>(packet->size())) : 0.0;
  knet_receive(socket, packet, static_cast<std::size_t>(size), is_host);
}

void knet_receive(int socket, const eng::BufferRef& packet, std::size_t size, bool is_host) {
  if (!packet) return;
  size = std::min(size, packet->size());
  if (size < KNET_HEADER_SIZE) return;  // a ping
  packet->Seek(0);
  const double timestamp = packet->ReadU32();
  if (packet->ReadU16() != 0) {
    if (is_host)
      knet_server_emit(socket, KNET_ACK, 0, {timestamp}, KnetTags{KNET_U32});
    else
      knet_client_emit(KNET_ACK, 0, {timestamp}, KnetTags{KNET_U32});
  }
  // A handler may stop the link that is reading; the rest of its packet is
  // then no longer its to raise.
  auto current = [&]() -> const void* {
    return is_host ? static_cast<const void*>(knet_server()) : knet_client();
  };
  const void* reader = current();
  auto link_alive = [&] { return current() == reader; };
  while (knet_parse_message(socket, packet, size, timestamp, is_host) > 0 && link_alive()) {
  }
}
