#include "net/oKVL_GameServer.h"

#include <algorithm>

#include "core/kvle_events.h"
#include "engine/world.h"
#include "net/knet_link.h"
#include "net/knet_time.h"
#include "net/oKVL_NetManager.h"

ENG_REGISTER(oKVL_GameServer);

namespace {

void RaiseStatus(int socket, int code) {
  knet_dispatch_event(socket, KNET_STATUS, code, eng::Value(eng::kNone),
                      oKVL_GameServer::StaticType(), eng::Value(eng::kNone));
}

}  // namespace

void oKVL_GameServer::OnCreate() {
  persistent = true;
  // Every socket made from now on: connects give up after 2000 ms.
  world().sockets().SetConnectTimeout(2000);
  ping_buffer = eng::Buffer(0);
  ping_buffer.WriteU8(KNET_PING_BYTE);
  _emit_channels[KNET_CHANNEL_ROOM] = {};
  _emit_channels[254] = {};
  Listen();
  kvle_addEventListener(oKVL_GameServer::StaticType(), this);
  kvle_addEventListener(oKVL_NetManager::StaticType(), this);
}

void oKVL_GameServer::Listen() {
  if (game_server >= 0) {
    DropAllPeers();
    world().sockets().Close(game_server);
    game_server = -4;
  }
  if (game_peer_max <= 0) return;
  const int s = world().sockets().TcpListen(static_cast<std::uint16_t>(game_port), game_peer_max);
  if (s < 0) {
    alarm[0] = 1;  // try again next frame, for as long as the link lives
    return;
  }
  game_server = s;
}

void oKVL_GameServer::OnAlarm(int index) {
  if (index == 0 && !destroyed && game_server < 0) Listen();
}

void oKVL_GameServer::DropAllPeers() {
  const std::vector<int> peers = peer_list;
  for (int s : peers) RemovePeer(s);
}

void oKVL_GameServer::OnEarlyUpdate() {
  const double now = world().clock().LocalMs();
  const std::vector<int> peers = peer_list;
  for (int s : peers) {
    if (!IsListedPeer(s)) continue;
    auto heard = peer_timestamp.find(s);
    auto pending = _handshake_pending.find(s);
    const bool silent = heard != peer_timestamp.end() && now - heard->second >= kSilenceLimitMs;
    const bool stalled =
        pending != _handshake_pending.end() && now - pending->second >= kHandshakeLimitMs;
    if (silent || stalled) RaiseStatus(s, KNET_STATUS_DISCONNECTED);
  }
}

void oKVL_GameServer::OnAsync(eng::AsyncKind kind, const eng::Value& data) {
  if (kind != eng::AsyncKind::kNetworking || destroyed) return;
  const double now = world().clock().LocalMs();
  switch (data.Get("type").AsInt()) {
    case eng::kNetTypeConnect: {
      if (game_server < 0 || knet_socket_of(data, "id") != game_server) return;
      const int s = knet_socket_of(data, "socket");
      if (s < 0) return;
      // The owner number is the socket + 1 in one byte: a peer above 254
      // could not be told apart.
      if (s > eng::kMaxPeerSocket) {
        world().sockets().Close(s);
        return;
      }
      if (!IsListedPeer(s)) {
        peer_list.push_back(s);
        _handshake_pending[s] = now;
      }
      return;
    }
    case eng::kNetTypeDisconnect: {
      int s = knet_socket_of(data, "socket");
      if (s < 0) s = knet_socket_of(data, "id");
      if (s < 0) return;
      if (game_server >= 0) RemovePeer(s);
      RaiseStatus(s, KNET_STATUS_DISCONNECTED);
      return;
    }
    case eng::kNetTypeData: {
      const int s = knet_socket_of(data, "id");
      if (s < 0 || !IsListedPeer(s)) return;
      peer_timestamp[s] = now;
      knet_receive_arrival(s, data, true);
      return;
    }
    default:
      return;
  }
}

void oKVL_GameServer::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                                       const eng::Value& params) {
  if (!params.Has("id")) return;
  const int id = static_cast<int>(params.Get("id").AsInt());
  if (&ns == &oKVL_NetManager::StaticType()) {
    if (id == EV_ROOM_LOADING)
      knet_server_emit(KNET_ALL_PEERS, KNET_EVENT, KNET_EVENT_ROOM_LOADING);
    if (id == EV_ROOM_LOADED) knet_server_emit(KNET_ALL_PEERS, KNET_EVENT, KNET_EVENT_ROOM_LOADED);
    return;
  }
  if (&ns != &oKVL_GameServer::StaticType()) return;
  const int socket = knet_socket_of(params, "socket");
  const int code = static_cast<int>(params.Get("code").AsInt());
  switch (id) {
    case KNET_STATUS:
      if (code == KNET_STATUS_CONNECTED) {
        _handshake_pending.erase(socket);
        knet_server_emit(socket, KNET_STATUS, KNET_STATUS_CONNECTED);
      } else if (code == KNET_STATUS_DISCONNECTED) {
        RemovePeer(socket);
      }
      return;
    case KNET_OPERATION:
      if (code == KNET_OP_TIME_SYNC) {
        // The clock when the request is handled, not when the answer leaves,
        // in whole ms as network time is (a cut fraction would put every
        // client up to 1 ms behind).
        knet_server_emit(socket, KNET_OP_RESULT, KNET_OP_RESULT_TIME_SYNC, {knet_current_time()});
      }
      return;
    case KNET_EVENT:
      if (code == KNET_EVENT_ROOM_ENTERED) {
        Subscribe(socket, KNET_CHANNEL_ROOM);
        knet_entity_force_sync(socket);
      } else if (code == KNET_EVENT_ROOM_LEFT) {
        Unsubscribe(socket, KNET_CHANNEL_ROOM);
      }
      return;
    case KNET_ENTITY: {
      auto room = _emit_channels.find(KNET_CHANNEL_ROOM);
      const bool from_room = room != _emit_channels.end() &&
                             std::ranges::find(room->second, socket) != room->second.end();
      knet_entity_receive(params, from_room, true);
      return;
    }
    default:
      return;
  }
}

bool oKVL_GameServer::IsListedPeer(int socket) const {
  return std::ranges::find(peer_list, socket) != peer_list.end();
}

eng::Buffer& oKVL_GameServer::QueueOf(int socket) {
  auto it = map_data_buffer.find(socket);
  if (it == map_data_buffer.end())
    it = map_data_buffer.emplace(socket, knet_buffer_create(512)).first;
  return it->second;
}

void oKVL_GameServer::RemovePeer(int socket) {
  const bool listed = IsListedPeer(socket);
  map_data_buffer.erase(socket);
  std::erase(peer_list, socket);
  peer_timestamp.erase(socket);
  ping_timestamps.erase(socket);
  _handshake_pending.erase(socket);
  // Only a socket that was still ours is closed: a second removal must not
  // close a newer connection that took the same number.
  if (listed && socket >= 0) world().sockets().Close(socket);
  for (auto it = _emit_channels.begin(); it != _emit_channels.end();) {
    auto& members = it->second;
    const bool had = std::erase(members, socket) > 0;
    if (had && members.empty() && it->first >= 0 && it->first <= 254) {
      it = _emit_channels.erase(it);
    } else {
      ++it;
    }
  }
}

void oKVL_GameServer::Subscribe(int socket, int channel) {
  auto& members = _emit_channels[channel];
  if (std::ranges::find(members, socket) == members.end()) members.push_back(socket);
}

void oKVL_GameServer::Unsubscribe(int socket, int channel) {
  auto it = _emit_channels.find(channel);
  if (it == _emit_channels.end()) return;
  if (socket == KNET_ALL_PEERS)
    it->second.clear();
  else
    std::erase(it->second, socket);
  if (it->second.empty()) _emit_channels.erase(it);
}

void oKVL_GameServer::SetPeerBusy(int socket, double ms) {
  auto it = peer_timestamp.find(socket);
  if (it != peer_timestamp.end()) it->second = world().clock().LocalMs() + ms;
}

void oKVL_GameServer::Destruct() {
  if (destroyed) return;
  destroyed = true;
  game_peer_max = 0;
  Listen();
  peer_timestamp.clear();
  kvle_removeEventListener(oKVL_GameServer::StaticType(), this);
  kvle_removeEventListener(oKVL_NetManager::StaticType(), this);
}

void oKVL_GameServer::OnDestroy() {
  Destruct();
}

void oKVL_GameServer::OnCleanUp() {
  Destruct();
  while (!peer_list.empty()) RemovePeer(peer_list.back());
}

// --- Free functions.

oKVL_GameServer* knet_server() {
  eng::World* w = eng::World::CurrentOrNull();
  if (!w) return nullptr;
  for (oKVL_GameServer* s : w->All<oKVL_GameServer>()) {
    if (!s->destroyed) return s;
  }
  return nullptr;
}

oKVL_GameServer* knet_start_server(std::optional<int> port) {
  oKVL_GameServer* s = knet_server();
  if (!s) s = eng::World::Current().Create<oKVL_GameServer>();
  if (port) {
    s->game_port = *port;
    s->Listen();
  }
  return s;
}

void knet_stop_server() {
  eng::World& w = eng::World::Current();
  for (oKVL_GameServer* s : w.All<oKVL_GameServer>()) w.Destroy(s);
}

bool knet_is_listed_peer(int socket) {
  oKVL_GameServer* s = knet_server();
  return s && s->IsListedPeer(socket);
}

void knet_server_subscribe(int socket, int channel) {
  if (oKVL_GameServer* s = knet_server()) s->Subscribe(socket, channel);
}

void knet_server_unsubscribe(int socket, int channel) {
  if (oKVL_GameServer* s = knet_server()) s->Unsubscribe(socket, channel);
}

void knet_server_remove_peer(int socket) {
  if (oKVL_GameServer* s = knet_server()) s->RemovePeer(socket);
}

void knet_server_set_peer_busy(int socket, double ms) {
  if (oKVL_GameServer* s = knet_server()) s->SetPeerBusy(socket, ms);
}

void knet_server_busy_peer(int socket) {
  oKVL_GameServer* s = knet_server();
  if (!s) return;
  if (socket == KNET_ALL_PEERS) {
    for (int p : s->peer_list) s->SetPeerBusy(p, oKVL_GameServer::kBusyMs);
  } else if (s->IsListedPeer(socket)) {
    s->SetPeerBusy(socket, oKVL_GameServer::kBusyMs);
  }
}
