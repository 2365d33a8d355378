#include "net/oKVL_NetManager.h"

#include "core/kvle_events.h"
#include "engine/world.h"
#include "net/knet_time.h"
#include "net/oKVL_GameLink.h"

ENG_REGISTER(oKVL_NetManager);

void oKVL_NetManager::OnCreate() {
  persistent = true;
  visible = false;
}

void oKVL_NetManager::OnRoomStart() {
  room_steps = 0;
}

void oKVL_NetManager::OnEarlyUpdate() {
  ++room_steps;
  if (room_steps != 1 || room_event < 0 || room_id != world().room()) return;
  const int ev = room_event;
  const int room = room_id;
  room_id = KVL_NONE;
  room_event = KVL_NONE;
  eng::Value params = kvle_getEventParams();
  params.Set("room_id", room);
  kvle_dispatchEvent(ev, params, oKVL_NetManager::StaticType());
  kvle_releaseEventParams(params);
}

void oKVL_NetManager::OnPostDraw() {
  knet_send_pass(*this);
}

void knet_send_pass(oKVL_NetManager& manager) {
  eng::World& w = manager.world();
  const double now = w.clock().LocalMs();
  const bool flushed = knet_take_flush(w);
  if (!flushed && now - manager.update_timestamp < manager.update_interval) return;
  manager.update_timestamp = now;
  for (bool client : {false, true}) {
    if (oKVL_GameLink* end = knet_link_end(w, client)) end->SendPass(manager.entity_buffer, now);
  }
  // Also with neither end: entity messages never wait for a later pass.
  manager.entity_buffer.Clear();
}

oKVL_NetManager* knet_init() {
  eng::World& w = eng::World::Current();
  if (oKVL_NetManager* m = w.First<oKVL_NetManager>()) return m;
  return w.Create<oKVL_NetManager>(-30, -30, -10);
}

void knet_room_goto(int room) {
  oKVL_NetManager* m = knet_init();
  eng::World& w = eng::World::Current();
  if (room == w.room()) return;
  m->room_id = room;
  const bool client = knet_link_end(w, true) != nullptr;
  m->room_event = client ? EV_ROOM_CLIENT_LOADED : EV_ROOM_LOADED;
  eng::Value params = kvle_getEventParams();
  params.Set("room_id", room);
  kvle_dispatchEvent(client ? EV_ROOM_CLIENT_LOADING : EV_ROOM_LOADING, params,
                     oKVL_NetManager::StaticType(), m);
  kvle_releaseEventParams(params);
  w.RoomGoto(room);
}

void knet_entity_receive(const eng::Value& params, bool from_room, bool is_host) {
  // Until replication knows the state lists, an update's states cannot be
  // measured: the rest of its packet is left unread rather than misread.
  const int code = static_cast<int>(params.Get("code").AsInt());
  if (code != KNET_ENTITY_UPDATE) return;
  if (eng::BufferRef b = params.Get("buffer").AsBuffer()) b->Seek(b->size());
}

void knet_entity_force_sync(int socket) {
  // No entity is owned before replication registers them.
}
