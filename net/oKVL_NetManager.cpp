/*
 * Replicates entities between devices: before drawing it snapshots the due entities this device
 * sends into one shared queue, and after drawing it hands that queue to the link ends. Register
 * files an instance under an origin id, and the owner number inside that id decides whether the
 * instance also joins the owned list that the snapshot pass walks. The owner number comes from
 * link events, so it must be settled before new ids are made in its range. knet_room_goto empties
 * the records and stores the target room and event; the first early update there registers what
 * the room placed, then raises the event.
 */
#include "net/oKVL_NetManager.h"

#include "core/kvle_events.h"
#include "engine/world.h"
#include "net/knet_codecs.h"
#include "net/knet_time.h"
#include "net/oKVL_GameLink.h"

ENG_REGISTER(oKVL_NetManager);

namespace {

// The two link namespaces, by name: the ends include this manager, not the
// other way round.
const eng::TypeInfo* LinkNamespace(bool client) {
  // Null when no type of that name is registered, so the users of the result test it first.
  return eng::TypeRegistry::Find(client ? "oKVL_GameClient" : "oKVL_GameServer");
}

// The ids before an update's entity type, and a destroy's parameters.
const KnetTags& IdTags() {
  static const KnetTags tags = {KNET_U32, KNET_U32};
  return tags;
}

}  // namespace

void oKVL_NetManager::ClearParams() {
  if (eng::MapRef m = _params.AsMap()) m->clear();
}

void oKVL_NetManager::OnCreate() {
  // The pending room_id and room_event must outlive a room change, so the manager does too. It
  // also keeps RegisterRoom from visiting it.
  persistent = true;
  visible = false;
  _server_ns = LinkNamespace(false);
  _client_ns = LinkNamespace(true);
  for (const eng::TypeInfo* ns : {_server_ns, _client_ns}) {
    if (ns) kvle_addEventListener(*ns, this);
  }
}

void oKVL_NetManager::OnCleanUp() {
  // From here on knet_init passes over this manager and makes a new one, even if the world still
  // finds it.
  destroyed = true;
  for (const eng::TypeInfo* ns : {_server_ns, _client_ns}) {
    if (ns) kvle_removeEventListener(*ns, this);
  }
  ClearEntities();
  entity_state_types_map.clear();
  entity_buffer.Clear();
}

void oKVL_NetManager::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                                       const eng::Value& params) {
  const int id = static_cast<int>(params.Get("id").AsInt());
  const int code = static_cast<int>(params.Get("code").AsInt());
  if (&ns == _client_ns && id == KNET_OP_RESULT && code == KNET_OP_RESULT_JOIN) {
    const eng::Value& v = params.Get("values");
    // Values {1, 3} make this device owner 3, so its next new id is 3,000,000 + entity_index. A
    // refused join puts the number back to 0.
    const bool joined = v.At(0).AsNumber() != 0;
    entity_owner_number = joined ? static_cast<int>(WireInt(v.At(1).AsNumber(), 255)) : 0;
    if (joined) {
      world().log().Write("%%% [NetMgr] Joined successfully: entity_owner_number is now " +
                          std::to_string(entity_owner_number));
    }
  } else if (&ns == _server_ns && id == KNET_OPERATION && code == KNET_OP_JOIN) {
    // A join request raised on the host link's namespace means that this device hosts, and the
    // host's number is 0.
    entity_owner_number = 0;
  }
}

void oKVL_NetManager::OnRoomStart() {
  // Makes the coming early update step 1, the one that may register the room.
  room_steps = 0;
  const eng::Layer* layer = world().FindLayer("Instances");
  room_instances_depth = layer ? layer->depth : 0;
  world().Get<KnetDepthBase>().room_instances_depth = room_instances_depth;
  world().log().Write("###### room Instances layer depth=" +
                      eng::NumberToString(room_instances_depth));
  // Also covers a room change made without knet_room_goto, which would otherwise leave records of
  // the previous room's instances.
  if (!destroyed) ClearEntities();
}

void oKVL_NetManager::OnEarlyUpdate() {
  ++room_steps;
  // A room entered without knet_room_goto has no pending event and is not registered here. If
  // another room comes first, the pending event waits for its own room.
  if (room_steps != 1 || room_event < 0 || room_id != world().room()) return;
  // Comes before the loaded event, so that its handlers already find the room's entities on
  // record.
  RegisterRoom();
  // Copies dropped while the room loaded would otherwise shut out the full
  // states that the room's entry now brings.
  for (std::uint32_t origin : _dropped) {
    if (!LocalInstance(origin) && !IsOwned(origin)) Forget(origin);
  }
  _dropped.clear();
  const int ev = room_event;
  const int room = room_id;
  // Cleared before the dispatch: a handler may call knet_room_goto, and clearing afterwards would
  // wipe the change it has just asked for.
  room_id = KVL_NONE;
  room_event = KVL_NONE;
  eng::Value params = kvle_getEventParams();
  params.Set("room_id", room);
  kvle_dispatchEvent(ev, params, oKVL_NetManager::StaticType());
  kvle_releaseEventParams(params);
}

void oKVL_NetManager::RegisterRoom() {
  // What the room placed, in instance order; each gets a new origin id. An
  // instance a room-start handler already made networked stays as it is.
  for (eng::Instance* inst : world().All(eng::Instance::StaticType())) {
    if (inst->alive() && !inst->persistent) Register(*inst);
  }
}

void oKVL_NetManager::OnPreDraw() {
  SnapshotPass();
}

void oKVL_NetManager::OnPostDraw() {
  knet_send_pass(*this);
}

// --- Records.

void oKVL_NetManager::ClearEntities() {
  // Messages already in entity_buffer still go out, and the state lists stay because they belong
  // to types, not to the room. entity_index runs on too, so ids handed out just before the
  // clearing are not repeated at once.
  remote_entity_map.clear();
  local_entity_map.clear();
  owned_entity_list.clear();
  _destroyed_entities.clear();
  _owned_ids.clear();
  _registered.clear();
  _dropped.clear();
}

// Leaves owned_entity_list and _owned_ids alone; SnapshotPass takes its entries out of both once
// its loop is over.
void oKVL_NetManager::Forget(std::uint32_t origin_id) {
  auto it = local_entity_map.find(origin_id);
  if (it != local_entity_map.end()) {
    _registered.erase(it->second);
    local_entity_map.erase(it);
  }
  remote_entity_map.erase(origin_id);
}

std::uint32_t oKVL_NetManager::SentMasterId(std::uint32_t origin_id) const {
  auto it = remote_entity_map.find(origin_id);
  return it == remote_entity_map.end() ? origin_id : it->second;
}

eng::Instance* oKVL_NetManager::LocalInstance(std::uint32_t origin_id) const {
  auto it = local_entity_map.find(origin_id);
  return it == local_entity_map.end() ? nullptr : world().Find(it->second);
}

std::uint32_t oKVL_NetManager::NewEntityId() {
  // For owner 3 the index 999,999 gives 3,999,999 and the next id is 3,000,000 again. Without the
  // wrap it would be 4,000,000, an id of owner 4.
  const std::uint32_t id = static_cast<std::uint32_t>(entity_owner_number) * KNET_OWNER_SPAN +
                           static_cast<std::uint32_t>(entity_index);
  entity_index = (entity_index + 1) % static_cast<int>(KNET_OWNER_SPAN);
  return id;
}

int oKVL_NetManager::EntityTypeOf(const eng::Instance& inst) const {
  const std::string* name = &inst.type().name;
  if (auto m = entity_mapped.find(*name); m != entity_mapped.end()) name = &m->second;
  // A result of 0 is ambiguous: it is the first entry's position as well as "not found". Register
  // therefore also compares the name with the front of the table.
  return static_cast<int>(find_knet_id(entity_array, *name));
}

KnetStateTypes oKVL_NetManager::StateTypesOf(const eng::TypeInfo& type) {
  auto it = entity_state_types_map.find(&type);
  if (it != entity_state_types_map.end()) return it->second;
  KnetStateTypes tags = knet_registered_state_types(type);
  // Only a list that was found is cached, so a type whose list is registered later is still picked
  // up.
  if (tags) entity_state_types_map.emplace(&type, tags);
  return tags;
}

void oKVL_NetManager::SetStateTypes(const eng::TypeInfo& type, const KnetTags& tags) {
  // Puts a new list object in the cache; a state that holds the former list goes on reading that
  // one unchanged.
  entity_state_types_map[&type] = std::make_shared<const KnetTags>(tags);
}

// --- Registration and the entity events.

bool oKVL_NetManager::Register(eng::Instance& inst, std::optional<double> origin_id,
                               bool received) {
  auto* e = dynamic_cast<KnetEntity*>(&inst);
  if (!e || !inst.alive()) return false;
  // Registered twice, the instance would reach receivers as two copies.
  if (_registered.contains(inst.id())) return false;
  e->knet_entity = EntityState{};
  // What the handler leaves in the state decides the rest: with no positive state_count or no
  // list, the instance gets no record.
  DeliverInit(inst, *e);
  EntityState& st = e->knet_entity;
  if (st.state_count <= 0 || !st.state_types) return false;
  st._entity_index = EntityTypeOf(inst);
  // Outside the table it travels as the default entity, and receivers would
  // read any other list as that one and misread the rest of the packet.
  const bool in_table = st._entity_index != 0 || entity_array.front() == inst.type().name;
  if (!in_table && *st.state_types != knet_default_state_types()) {
    world().log().Write("### knet entity " + inst.type().name +
                        " is not in the entity table and has a list of its own: not sent");
    st.state_count = 0;
    return false;
  }
  // On device 3 with entity_index 7, a call without an id gets 3,000,007. Divided by 1,000,000
  // that gives 3 again, so the entity counts as this device's own below.
  const std::uint32_t origin = origin_id && *origin_id >= 0
                                   ? static_cast<std::uint32_t>(WireInt(*origin_id))
                                   : NewEntityId();
  // An origin id already on record keeps its first instance.
  local_entity_map.try_emplace(origin, inst.id());
  _registered.insert(inst.id());
  // A client still without its number (0, the host's) would otherwise take
  // the host's entities for its own and send them back.
  if (!received && knet_entity_owner(origin) == static_cast<std::uint32_t>(entity_owner_number)) {
    owned_entity_list.push_back({origin, inst.id(), e});
    _owned_ids.insert(origin);
  } else if (entity_owner_number == 0 && st.is_proxied) {
    // The host relays it for its client.
    owned_entity_list.push_back({origin, inst.id(), e});
    // Being listed does not make SnapshotPass write its states, but it does get the destroy
    // message sent once the instance is gone.
    _owned_ids.insert(origin);
  }
  return true;
}

void oKVL_NetManager::DeliverInit(eng::Instance& inst, KnetEntity& e) {
  // Leaves no "timestamp" of an earlier ApplySnapshot for the handler to find.
  ClearParams();
  world().RunAs(&inst, [&] { e.EntityInit(e.knet_entity); });
}

bool oKVL_NetManager::TakeSnapshot(eng::Instance& inst, KnetEntity& e) {
  ClearParams();
  // Reset each time, so a handler that says nothing counts as changed. Otherwise one "unchanged"
  // would silence the entity for good.
  e.knet_entity.unchanged = false;
  world().RunAs(&inst, [&] { e.EntitySnapshot(e.knet_entity); });
  return !e.knet_entity.unchanged;
}

void oKVL_NetManager::ApplySnapshot(eng::Instance& inst, KnetEntity& e, double timestamp) {
  ClearParams();
  _params.Set("timestamp", timestamp);
  world().RunAs(&inst, [&] { e.EntityApply(e.knet_entity, timestamp); });
}

void oKVL_NetManager::WriteStates(eng::Buffer& out, const eng::Instance& inst, KnetEntity& e) {
  EntityState& st = e.knet_entity;
  // 0 may be the default entity or an index not looked up yet, so it is looked up again; for the
  // default entity the answer is simply 0 once more.
  if (st._entity_index <= 0) st._entity_index = EntityTypeOf(inst);
  out.WriteU16(static_cast<std::uint16_t>(st._entity_index));
  if (st.state_types) knet_write_values(out, *st.state_types, st.state_values);
  // Puts the next snapshot a whole state_interval away, whoever asked for this write.
  st.state_timestamp = world().clock().LocalMs();
}

void oKVL_NetManager::WriteUpdate(KnetQueue& queue, std::uint32_t origin_id,
                                  const eng::Instance& inst, KnetEntity& e) {
  knet_write_message(queue.buffer(), KNET_ENTITY, KNET_ENTITY_UPDATE,
                     {static_cast<double>(SentMasterId(origin_id)), static_cast<double>(origin_id)},
                     IdTags());
  WriteStates(queue.buffer(), inst, e);
  queue.EndMessage();
}

// --- The snapshot pass.

void oKVL_NetManager::SnapshotPass() {
  eng::World& w = world();
  const double now = w.clock().LocalMs();
  _destroyed_entities.clear();
  for (std::size_t i = 0; i < owned_entity_list.size(); ++i) {
    // A copy, because a snapshot handler may register entities or clear the records, and either
    // can invalidate a reference into the list.
    const OwnedEntity o = owned_entity_list[i];
    eng::Instance* inst = w.Find(o.instance);
    if (!inst) {
      // Must be written before Forget, which erases the master id that the message names.
      entity_buffer.Write(
          KNET_ENTITY, KNET_ENTITY_DESTROY,
          {static_cast<double>(SentMasterId(o.origin_id)), static_cast<double>(o.origin_id)});
      Forget(o.origin_id);
      // Erasing here would shift the entries that the loop has yet to visit.
      _destroyed_entities.push_back(i);
      continue;
    }
    EntityState& st = o.entity->knet_entity;
    // A relayed entity goes out only when its client's update comes in.
    if (st.is_proxied || now - st.state_timestamp < st.state_interval) continue;
    // An unchanged entity keeps its old send time, so it is asked again next frame instead of
    // after another interval.
    if (TakeSnapshot(*inst, *o.entity)) WriteUpdate(entity_buffer, o.origin_id, *inst, *o.entity);
  }
  // From the back, so the remaining positions stay valid: with 1 and 3 noted, erasing 3 first
  // leaves 1 where it was.
  for (auto it = _destroyed_entities.rbegin(); it != _destroyed_entities.rend(); ++it) {
    _owned_ids.erase(owned_entity_list[*it].origin_id);
    owned_entity_list.erase(owned_entity_list.begin() + static_cast<std::ptrdiff_t>(*it));
  }
  _destroyed_entities.clear();
}

// --- Send pass and room change.

void knet_send_pass(oKVL_NetManager& manager) {
  eng::World& w = manager.world();
  const double now = w.clock().LocalMs();
  const bool flushed = knet_take_flush(w);
  // With the interval at 100 and the last pass at 5000 ms, 5099 returns and 5100 sends. Until then
  // the messages of several frames gather in entity_buffer.
  if (!flushed && now - manager.update_timestamp < manager.update_interval) return;
  // A flushed pass restarts the interval as well.
  manager.update_timestamp = now;
  for (bool client : {false, true}) {
    if (oKVL_GameLink* end = knet_link_end(w, client)) end->SendPass(manager.entity_buffer, now);
  }
  // Also with neither end: entity messages never wait for a later pass.
  manager.entity_buffer.Clear();
}

oKVL_NetManager* knet_init() {
  eng::World& w = eng::World::Current();
  oKVL_NetManager* m = w.First<oKVL_NetManager>();
  if (m && !m->destroyed) return m;
  return w.Create<oKVL_NetManager>(-30, -30, -10);
}

void knet_room_goto(int room) {
  oKVL_NetManager* m = knet_init();
  eng::World& w = eng::World::Current();
  // Asking for the current room raises no event and clears nothing; the manager exists afterwards
  // all the same.
  if (room == w.room()) return;
  // Without this, SnapshotPass would miss the old room's instances and announce each owned one as
  // destroyed.
  m->ClearEntities();
  m->room_id = room;
  const bool client = knet_link_end(w, true) != nullptr;
  // Chosen now, so the loaded event matches the loading event even if the client link goes away in
  // between.
  m->room_event = client ? EV_ROOM_CLIENT_LOADED : EV_ROOM_LOADED;
  eng::Value params = kvle_getEventParams();
  params.Set("room_id", room);
  kvle_dispatchEvent(client ? EV_ROOM_CLIENT_LOADING : EV_ROOM_LOADING, params,
                     oKVL_NetManager::StaticType(), m);
  kvle_releaseEventParams(params);
  // Last, so that the loading handlers run before the change is requested.
  w.RoomGoto(room);
}
