#include "net/oKVL_GameServer.h"

#include <algorithm>

#include "core/kvle_events.h"
#include "engine/world.h"
#include "net/knet_entity.h"
#include "net/knet_team.h"
#include "net/knet_time.h"
#include "net/oKVL_NetManager.h"

ENG_REGISTER(oKVL_GameServer);

void oKVL_GameServer::OnCreate() {
  persistent = true;
  world().sockets().SetConnectTimeout(kConnectLimitMs);
  _emit_channels[KNET_CHANNEL_ROOM] = {};
  _emit_channels[KNET_CHANNEL_SPARE] = {};
  Listen();
  kvle_addEventListener(oKVL_GameServer::StaticType(), this);
  kvle_addEventListener(oKVL_NetManager::StaticType(), this);
}

void oKVL_GameServer::Listen(std::optional<int> port) {
  if (port) game_port = *port;
  if (game_server >= 0) {
    DropAllPeers();
    world().sockets().Close(game_server);
    game_server = KVL_NONE;
  }
  if (game_peer_max <= 0) return;
  // One place more than peers are kept: a connection arriving while every
  // place is taken is reported, and the link decides which one goes.
  const int s =
      world().sockets().TcpListen(static_cast<std::uint16_t>(game_port), game_peer_max + 1);
  if (s < 0) {
    alarm[0] = 1;  // try again next frame, for as long as the link lives
    return;
  }
  game_server = s;
}

void oKVL_GameServer::OnAlarm(int index) {
  if (index == 0 && game_server < 0) Listen();
}

void oKVL_GameServer::DropAllPeers() {
  const std::vector<int> peers = peer_list;
  for (int s : peers) RemovePeer(s);
}

void oKVL_GameServer::OnEarlyUpdate() {
  const double now = world().clock().LocalMs();
  const std::vector<int> peers = peer_list;
  for (int s : peers) {
    const Connection* c = Find(s);
    if (c && (c->Silent(now) || c->HandshakeOverdue(now))) RaiseDisconnected(s);
  }
}

void oKVL_GameServer::OnAsync(eng::AsyncKind kind, const eng::Value& data) {
  if (kind != eng::AsyncKind::kNetworking) return;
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
      if (IsListedPeer(s)) return;
      if (static_cast<int>(peer_list.size()) >= game_peer_max && !MakeRoom()) {
        // Every place is held by a peer that has shaken hands.
        world().sockets().Close(s);
        return;
      }
      peer_list.push_back(s);
      _peers[s].handshake = now;
      return;
    }
    case eng::kNetTypeDisconnect: {
      const int s = knet_lost_socket_of(data);
      if (s < 0) return;
      if (game_server >= 0) RemovePeer(s);
      RaiseDisconnected(s);
      return;
    }
    case eng::kNetTypeData: {
      const int s = knet_socket_of(data, "id");
      Connection* c = s < 0 ? nullptr : Find(s);
      if (!c) return;
      c->heard = now;
      Receive(s, data);
      return;
    }
    default:
      return;
  }
}

bool oKVL_GameServer::MakeRoom() {
  // Connections that never said who they are must not lock a real player
  // out: the one that has waited longest for its handshake goes.
  const Connection* oldest_c = nullptr;
  int oldest = KVL_NONE;
  for (int p : peer_list) {
    const Connection* c = Find(p);
    if (!c || !c->handshake) continue;
    if (!oldest_c || *c->handshake < *oldest_c->handshake) {
      oldest_c = c;
      oldest = p;
    }
  }
  if (!oldest_c) return false;
  RemovePeer(oldest);
  RaiseDisconnected(oldest);
  return true;
}

void oKVL_GameServer::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                                       const eng::Value& params) {
  if (!params.Has("id")) return;
  const int id = static_cast<int>(params.Get("id").AsInt());
  if (&ns == &oKVL_NetManager::StaticType()) {
    // Only the team follows the host's rooms: a peer that is merely
    // connected would otherwise walk into a game of its own.
    if (id != EV_ROOM_LOADING && id != EV_ROOM_LOADED) return;
    EmitChannel(KNET_CHANNEL_TEAM);
    Emit(KNET_ALL_PEERS, KNET_EVENT,
         id == EV_ROOM_LOADING ? KNET_EVENT_ROOM_LOADING : KNET_EVENT_ROOM_LOADED);
    return;
  }
  if (&ns != &oKVL_GameServer::StaticType()) return;
  const int socket = knet_socket_of(params, "socket");
  const int code = static_cast<int>(params.Get("code").AsInt());
  switch (id) {
    case KNET_STATUS:
      if (code == KNET_STATUS_CONNECTED) {
        if (Connection* c = Find(socket)) c->handshake.reset();
        Emit(socket, KNET_STATUS, KNET_STATUS_CONNECTED);
      } else if (code == KNET_STATUS_DISCONNECTED) {
        RemovePeer(socket);
      }
      return;
    case KNET_OPERATION:
      if (code == KNET_OP_TIME_SYNC) {
        // The clock when the request is handled, in whole ms as network time
        // is (a cut fraction would put every client up to 1 ms behind). It
        // leaves in this frame's send pass: a wait for the next one would
        // count in the client's round trip and put its clock behind.
        Emit(socket, KNET_OP_RESULT, KNET_OP_RESULT_TIME_SYNC, {knet_current_time()});
        knet_flush();
      }
      return;
    case KNET_EVENT:
      // The room's entities go only to a team member that has finished its
      // handshake.
      if (code == KNET_EVENT_ROOM_ENTERED && HasShakenHands(socket) &&
          knet_team_member(world(), socket)) {
        Subscribe(socket, KNET_CHANNEL_ROOM);
        knet_entity_force_sync(socket);
      } else if (code == KNET_EVENT_ROOM_LEFT) {
        Unsubscribe(socket, KNET_CHANNEL_ROOM);
      }
      return;
    case KNET_ENTITY: {
      const std::vector<int>* room = Channel(KNET_CHANNEL_ROOM);
      const bool from_room = room && std::ranges::find(*room, socket) != room->end();
      knet_entity_receive(params, from_room, true);
      return;
    }
    default:
      return;
  }
}

void oKVL_GameServer::Emit(int socket, int type, int code, const KnetValues& values,
                           const std::optional<KnetTags>& tags) {
  if (socket < 0) {
    const int excluded = socket == KNET_ALL_PEERS_BUT_0 ? 0 : -socket;
    std::vector<int> recipients;
    if (_emit_channel == KNET_CHANNEL_ALL) {
      recipients = peer_list;
    } else if (_emit_channel == KNET_CHANNEL_TEAM) {
      for (int p : peer_list) {
        if (knet_team_member(world(), p)) recipients.push_back(p);
      }
    } else if (const std::vector<int>* members = Channel(_emit_channel)) {
      recipients = *members;
    }
    for (int r : recipients) {
      Connection* c = r == excluded ? nullptr : Find(r);
      if (c) c->queue.Write(type, code, values, tags);
    }
  } else if (Connection* c = Find(socket)) {
    c->queue.Write(type, code, values, tags);
  }
  _emit_channel = KNET_CHANNEL_ALL;
  knet_init();
}

int oKVL_GameServer::EmitChannel(std::optional<int> channel) {
  if (channel) _emit_channel = *channel;
  return _emit_channel;
}

void oKVL_GameServer::Acknowledge(int socket, double packet_timestamp) {
  Emit(socket, KNET_ACK, 0, {packet_timestamp}, KnetTags{KNET_U32});
}

void oKVL_GameServer::SendPass(const KnetQueue& entities, double now) {
  if (const std::vector<int>* room = Channel(KNET_CHANNEL_ROOM); room && !entities.empty()) {
    const std::vector<int> members = *room;
    for (int s : members) {
      if (Connection* c = Find(s)) c->queue.Append(entities);
    }
  }
  const std::vector<int> peers = peer_list;
  for (int s : peers) {
    // Nothing goes to a peer before its first arrival, not even a ping.
    Connection* c = Find(s);
    if (c && c->heard) SendOrPing(s, *c, now, true);
  }
}

bool oKVL_GameServer::IsListedPeer(int socket) const {
  return std::ranges::find(peer_list, socket) != peer_list.end();
}

oKVL_GameLink::Connection* oKVL_GameServer::Find(int socket) {
  auto it = _peers.find(socket);
  return it == _peers.end() ? nullptr : &it->second;
}

const oKVL_GameLink::Connection* oKVL_GameServer::Find(int socket) const {
  auto it = _peers.find(socket);
  return it == _peers.end() ? nullptr : &it->second;
}

std::optional<double> oKVL_GameServer::LastHeard(int socket) const {
  const Connection* c = Find(socket);
  return c ? c->heard : std::nullopt;
}

std::optional<double> oKVL_GameServer::LastSent(int socket) const {
  const Connection* c = Find(socket);
  return c ? c->sent : std::nullopt;
}

bool oKVL_GameServer::HasShakenHands(int socket) const {
  const Connection* c = Find(socket);
  return c && !c->handshake;
}

const std::vector<int>* oKVL_GameServer::Channel(int channel) const {
  auto it = _emit_channels.find(channel);
  return it == _emit_channels.end() ? nullptr : &it->second;
}

KnetQueue* oKVL_GameServer::QueueOf(int socket) {
  Connection* c = Find(socket);
  return c ? &c->queue : nullptr;
}

void oKVL_GameServer::RemovePeer(int socket) {
  const bool listed = IsListedPeer(socket);
  // What was queued for the peer (a refusal, a goodbye) leaves before its
  // connection closes; still nothing goes to a peer never heard from.
  if (Connection* c = listed ? Find(socket) : nullptr; c && c->heard) {
    knet_send_next(socket, &c->queue);
  }
  _peers.erase(socket);
  std::erase(peer_list, socket);
  // Only a socket that was still ours is closed: a second removal must not
  // close a newer connection that took the same number.
  if (listed && socket >= 0) world().sockets().Close(socket);
  for (auto it = _emit_channels.begin(); it != _emit_channels.end();) {
    auto& members = it->second;
    const bool had = std::erase(members, socket) > 0;
    // Channels 0..254 are lists; the one a removal empties goes.
    if (had && members.empty() && it->first >= 0 && it->first < KNET_CHANNEL_ALL) {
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
  if (Connection* c = Find(socket)) c->MarkBusy(world().clock().LocalMs(), ms);
}

void oKVL_GameServer::BusyPeer(int socket) {
  if (socket == KNET_ALL_PEERS) {
    for (int p : peer_list) SetPeerBusy(p, kBusyMs);
  } else if (IsListedPeer(socket)) {
    SetPeerBusy(socket, kBusyMs);
  }
}

void oKVL_GameServer::OnCleanUp() {
  // No listener again: every peer is dropped and the port let go.
  game_peer_max = 0;
  Listen();
  kvle_removeEventListener(oKVL_GameServer::StaticType(), this);
  kvle_removeEventListener(oKVL_NetManager::StaticType(), this);
  while (!peer_list.empty()) RemovePeer(peer_list.back());
}

// --- Entry points: each finds the host link and hands over.

oKVL_GameServer* knet_server() {
  eng::World* w = eng::World::CurrentOrNull();
  return w ? w->First<oKVL_GameServer>() : nullptr;
}

bool knet_is_host() {
  return knet_server() != nullptr;
}

oKVL_GameServer* knet_start_server(std::optional<int> port) {
  oKVL_GameServer* s = knet_server();
  if (!s) s = eng::World::Current().Create<oKVL_GameServer>();
  if (port) s->Listen(port);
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
  if (oKVL_GameServer* s = knet_server()) s->BusyPeer(socket);
}

void knet_server_emit(int socket, int type, int code, const KnetValues& values,
                      const std::optional<KnetTags>& tags) {
  if (oKVL_GameServer* s = knet_server())
    s->Emit(socket, type, code, values, tags);
  else
    knet_init();
}

void knet_server_emit_team(int socket, int type, int code, const KnetValues& values) {
  knet_server_emit_channel(KNET_CHANNEL_TEAM);
  knet_server_emit(socket, type, code, values);
}

int knet_all_peers_but(int sender) {
  if (sender < 0) return KNET_ALL_PEERS;
  return sender == 0 ? KNET_ALL_PEERS_BUT_0 : -sender;
}

int knet_server_emit_channel(std::optional<int> channel) {
  oKVL_GameServer* s = knet_server();
  return s ? s->EmitChannel(channel) : 0;
}
