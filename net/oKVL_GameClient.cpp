#include "net/oKVL_GameClient.h"

#include <algorithm>
#include <cmath>

#include "core/kvle_events.h"
#include "engine/world.h"
#include "net/knet_link.h"
#include "net/knet_list_stats.h"
#include "net/knet_time.h"
#include "net/oKVL_NetManager.h"

ENG_REGISTER(oKVL_GameClient);

void oKVL_GameClient::OnCreate() {
  persistent = true;
  ping_buffer = eng::Buffer(0);
  ping_buffer.WriteU8(KNET_PING_BYTE);
  data_buffer = knet_buffer_create(512);
  kvle_addEventListener(oKVL_GameClient::StaticType(), this);
  kvle_addEventListener(oKVL_NetManager::StaticType(), this);
}

void oKVL_GameClient::Connect() {
  if (game_socket >= 0) world().sockets().Close(game_socket);
  game_socket = -4;
  game_connected = false;
  const int s =
      world().sockets().TcpConnect(game_host_ip, static_cast<std::uint16_t>(game_host_port));
  // Without a socket the link stays silent; the session controller's own
  // waiting decides what happens.
  if (s >= 0) game_socket = s;
}

void oKVL_GameClient::RaiseLost() {
  knet_dispatch_event(game_socket, KNET_STATUS, KNET_STATUS_DISCONNECTED, eng::Value(eng::kNone),
                      oKVL_GameClient::StaticType(), eng::Value(eng::kNone));
}

void oKVL_GameClient::OnAsync(eng::AsyncKind kind, const eng::Value& data) {
  if (kind != eng::AsyncKind::kNetworking || destroyed || game_socket < 0) return;
  const double now = world().clock().LocalMs();
  switch (data.Get("type").AsInt()) {
    case eng::kNetTypeConnectResult:
      if (knet_socket_of(data, "id") != game_socket) return;
      if (data.Get("succeeded").AsBool()) {
        game_host_timestamp = now;
        knet_client_emit(KNET_STATUS, KNET_STATUS_CONNECTED);
      } else {
        RaiseLost();
      }
      return;
    case eng::kNetTypeDisconnect: {
      int s = knet_socket_of(data, "socket");
      if (s < 0) s = knet_socket_of(data, "id");
      if (s == game_socket) RaiseLost();
      return;
    }
    case eng::kNetTypeData: {
      if (knet_socket_of(data, "id") != game_socket) return;
      game_host_timestamp = now;
      knet_receive_arrival(game_socket, data, false);
      return;
    }
    default:
      return;
  }
}

void oKVL_GameClient::OnEarlyUpdate() {
  if (game_socket < 0 || !game_connected) return;
  if (game_time_sync_num < game_time_sync_max) {
    game_time_sync_timer += world().delta_time_us() / 1e6;
    // Frame times do not add up exactly in floating point (thirty sixtieths
    // of a second fall just short of 0.5): a shortfall below a nanosecond
    // counts as reached, or the request would wait one frame more.
    if (game_time_sync_timer >= game_time_sync_interval - 1e-9) {
      game_time_sync_timer = 0;
      knet_client_emit(KNET_OPERATION, KNET_OP_TIME_SYNC);
      knet_flush();
      ++game_time_sync_num;
      game_ping_timestamp = world().clock().LocalMs();
    }
  }
  if (world().clock().LocalMs() - game_host_timestamp >= kSilenceLimitMs) RaiseLost();
}

void oKVL_GameClient::OnRoomStart() {
  if (game_time_sync_num >= game_time_sync_max / 2) RestartTimeSync();
}

void oKVL_GameClient::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                                       const eng::Value& params) {
  if (!params.Has("id")) return;
  const int id = static_cast<int>(params.Get("id").AsInt());
  if (&ns == &oKVL_NetManager::StaticType()) {
    if (id == EV_ROOM_CLIENT_LOADING) {
      room_entities_socket = -4;
      room_entities_received = false;
      knet_client_emit(KNET_EVENT, KNET_EVENT_ROOM_LOADING);
    } else if (id == EV_ROOM_CLIENT_LOADED) {
      room_entities_socket = game_socket;
      room_entities_received = false;
      knet_client_emit(KNET_EVENT, KNET_EVENT_ROOM_ENTERED);
    }
    return;
  }
  if (&ns != &oKVL_GameClient::StaticType()) return;
  const int code = static_cast<int>(params.Get("code").AsInt());
  switch (id) {
    case KNET_STATUS:
      if (code == KNET_STATUS_CONNECTED) {
        game_connected = true;
      } else if (code == KNET_STATUS_DISCONNECTED) {
        game_connected = false;
        if (game_socket >= 0) world().sockets().Close(game_socket);
        game_socket = -4;
      }
      return;
    case KNET_EVENT:
      if (code == KNET_EVENT_TIME_RESYNC) RestartTimeSync();
      return;
    case KNET_OP_RESULT:
      if (code == KNET_OP_RESULT_TIME_SYNC) TimeSyncAnswer(params.Get("values").At(0).AsNumber());
      return;
    case KNET_ENTITY: {
      const bool from_room = knet_socket_of(params, "socket") == room_entities_socket;
      knet_entity_receive(params, from_room, false);
      // The first entity message after each room change tells the host
      // that this room's entities are arriving.
      const bool carries_ids = code == KNET_ENTITY_UPDATE || code == KNET_ENTITY_DESTROY;
      if (carries_ids && !room_entities_received) {
        room_entities_received = true;
        knet_client_emit(KNET_EVENT, KNET_EVENT_ROOM_LOADED);
      }
      return;
    }
    default:
      return;
  }
}

void oKVL_GameClient::TimeSyncAnswer(double host_clock) {
  const double local = world().clock().LocalMs();
  const double latency = (local - game_ping_timestamp) / 2;
  std::vector<double>& records = game_ping_records;
  if (records.size() >= 5) {
    // The median leaves the list sorted; the spread is deliberately wide
    // (not divided by the count).
    double m = *list_median(&records, false);
    double s = *list_stddev(&records);
    if (latency > 0 && m - s <= latency && latency <= m + s) {
      records.push_back(latency);
      game_ping_records_clean = false;
      game_time_offset = host_clock - local;
    } else {
      --game_time_sync_num;  // one more request
    }
    if (!game_ping_records_clean) {
      m = *list_median(&records, false);
      s = *list_stddev(&records);
      for (std::size_t i = records.size(); i-- > 0;) {
        if (records[i] > m + s) {
          records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
          --game_time_sync_num;
        }
      }
      game_ping_records_clean = true;
    }
    game_ping = *list_average(&records);
  } else {
    game_time_offset = host_clock - local;
    records.push_back(latency);
    game_ping = *list_average(&records);
  }
  PublishEstimate();
}

void oKVL_GameClient::RestartTimeSync() {
  if (destroyed) return;
  game_time_sync_num = 0;
  game_ping_records.clear();
}

void oKVL_GameClient::PublishEstimate() {
  KnetClientClock& clock = world().Get<KnetClientClock>();
  clock.active = !destroyed;
  clock.game_time_offset = game_time_offset;
  clock.game_ping = game_ping;
}

void oKVL_GameClient::Destruct() {
  if (destroyed) return;
  destroyed = true;
  if (game_socket >= 0) world().sockets().Close(game_socket);
  game_socket = -4;
  game_connected = false;
  kvle_removeEventListener(oKVL_GameClient::StaticType(), this);
  kvle_removeEventListener(oKVL_NetManager::StaticType(), this);
  PublishEstimate();
}

void oKVL_GameClient::OnDestroy() {
  Destruct();
}
void oKVL_GameClient::OnCleanUp() {
  Destruct();
}

// --- Free functions.

oKVL_GameClient* knet_client() {
  eng::World* w = eng::World::CurrentOrNull();
  if (!w) return nullptr;
  for (oKVL_GameClient* c : w->All<oKVL_GameClient>()) {
    if (!c->destroyed) return c;
  }
  return nullptr;
}

oKVL_GameClient* knet_start_client(const std::string& ip, int port) {
  oKVL_GameClient* c = knet_client();
  if (!c) c = eng::World::Current().Create<oKVL_GameClient>();
  c->game_host_ip = ip;
  c->game_host_port = port;
  c->Connect();
  return c;
}

void knet_stop_client() {
  eng::World& w = eng::World::Current();
  for (oKVL_GameClient* c : w.All<oKVL_GameClient>()) w.Destroy(c);
}

void knet_client_busy_host() {
  oKVL_GameClient* c = knet_client();
  if (c && c->game_connected) {
    c->game_host_timestamp = c->world().clock().LocalMs() + oKVL_GameClient::kBusyMs;
  }
}
