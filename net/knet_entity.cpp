#include "net/knet_entity.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/helper_fn.h"
#include "engine/world.h"
#include "net/knet_tables.h"
#include "net/knet_team.h"
#include "net/oKVL_GameLink.h"
#include "net/oKVL_NetManager.h"

namespace {

oKVL_NetManager* Manager() {
  eng::World* w = eng::World::CurrentOrNull();
  oKVL_NetManager* m = w ? w->First<oKVL_NetManager>() : nullptr;
  return m && !m->destroyed ? m : nullptr;
}

// The list by which an update of `entity_type` is read: its type's from the
// table. Null, with one log line, when the type is outside the table, not
// built, or has no list: then the length of its states is unknown.
KnetStateTypes ListOf(oKVL_NetManager& m, int entity_type) {
  std::string why;
  const eng::TypeInfo* type = nullptr;
  if (entity_type < 0 || entity_type >= static_cast<int>(m.entity_array.size())) {
    why = "is not in the entity table";
  } else if (!(type = knet_entity_type(m.entity_array, entity_type))) {
    why = "(" + m.entity_array[static_cast<std::size_t>(entity_type)] + ") is not built";
  }
  if (type) {
    if (KnetStateTypes tags = m.StateTypesOf(*type)) return tags;
    why = "(" + type->name + ") has no state list";
  }
  m.world().log().Write("### knet entity type " + std::to_string(entity_type) + " " + why +
                        ": the rest of the packet is left unread");
  return nullptr;
}

// Reads the states of an update of that type: into `out`, or past them when
// it is null. False when they cannot be read whole.
bool ReadStates(oKVL_NetManager& m, eng::Buffer& in, int entity_type, KnetValues* out) {
  const KnetStateTypes tags = ListOf(m, entity_type);
  return tags && knet_read_tagged(in, in.size(), *tags, out);
}

// What the host takes from a client: a team member's avatar, showing that
// member's own slot, its updates and removals under the client's own owner
// number (socket + 1), and no more than a few of them live at a time.
// Nothing else of a client's may make, change, record or relay anything on
// the host.
bool HostTakes(const oKVL_NetManager& m, int socket, int code, std::uint32_t origin,
               int entity_type, const KnetValues& states) {
  if (socket < 0 || knet_entity_owner(origin) != static_cast<std::uint32_t>(socket) + 1) {
    return false;
  }
  if (!knet_team_member(m.world(), socket)) return false;
  if (code == KNET_ENTITY_DESTROY) return true;
  if (entity_type != KNET_AVATAR_ENTITY) return false;
  if (const std::optional<int> slot = knet_team_slot(m.world(), socket)) {
    const bool own = states.size() > KNET_AVATAR_SLOT_STATE &&
                     states[KNET_AVATAR_SLOT_STATE] == static_cast<double>(*slot);
    if (!own) return false;
  }
  if (m.LocalInstance(origin)) return true;
  int live = 0;
  for (const auto& [id, inst] : m.local_entity_map) {
    if (knet_entity_owner(id) == knet_entity_owner(origin) && m.world().Exists(inst)) ++live;
  }
  return live < KNET_CLIENT_ENTITY_LIMIT;
}

std::uint32_t IdOf(double v) {
  return static_cast<std::uint32_t>(WireInt(v));
}

KnetEntity* EntityOf(eng::Instance* inst) {
  return inst ? dynamic_cast<KnetEntity*>(inst) : nullptr;
}

// The instance is of the type the message names.
bool IsOfType(const oKVL_NetManager& m, const eng::Instance& inst, int entity_type) {
  return &inst.type() == knet_entity_type(m.entity_array, entity_type);
}

void WriteForced(oKVL_NetManager& m, KnetQueue& queue, const oKVL_NetManager::OwnedEntity& o) {
  eng::Instance* inst = m.world().Find(o.instance);
  if (!inst) return;
  // A full state now, whatever the handler thinks of it, and the regular
  // schedule as it was.
  EntityState& st = o.entity->knet_entity;
  const double saved = st.state_timestamp;
  st.state_timestamp = -EntityState::kOnce;
  m.TakeSnapshot(*inst, *o.entity);
  m.WriteUpdate(queue, o.origin_id, *inst, *o.entity);
  st.state_timestamp = saved;
}

}  // namespace

// --- Creation and registration.

eng::Instance* knet_entity_create_layer(double x, double y, std::string_view layer,
                                        const eng::TypeInfo& object,
                                        std::optional<double> origin_id) {
  eng::Instance* inst = eng::World::Current().CreateOnLayer(object, x, y, layer);
  if (inst) knet_entity_init(*inst, origin_id);
  return inst;
}

eng::Instance* knet_entity_create_depth(double x, double y, double depth,
                                        const eng::TypeInfo& object,
                                        std::optional<double> origin_id) {
  eng::Instance* inst = eng::World::Current().Create(object, x, y, depth);
  if (inst) knet_entity_init(*inst, origin_id);
  return inst;
}

namespace {

template <class Make, class MakePlain>
eng::Instance* CreateNetworked(int mask, Make make, MakePlain make_plain) {
  eng::World& w = eng::World::Current();
  const bool host = knet_link_end(w, false) != nullptr;
  const bool client = !host && knet_link_end(w, true) != nullptr;
  eng::Instance* inst = nullptr;
  if ((host && mask & KNET_CREATE_HOST) || (client && mask & KNET_CREATE_CLIENT)) {
    inst = make();
  } else if (!host && !client && mask & KNET_CREATE_OFFLINE) {
    inst = make_plain();
  }
  if (KnetEntity* e = EntityOf(inst)) e->knet_entity.is_proxied = false;
  return inst;
}

}  // namespace

eng::Instance* knet_instance_create_layer(double x, double y, std::string_view layer,
                                          const eng::TypeInfo& object, int mask) {
  return CreateNetworked(
      mask, [&] { return knet_entity_create_layer(x, y, layer, object); },
      [&] { return eng::World::Current().CreateOnLayer(object, x, y, layer); });
}

eng::Instance* knet_instance_create_depth(double x, double y, double depth,
                                          const eng::TypeInfo& object, int mask) {
  return CreateNetworked(
      mask, [&] { return knet_entity_create_depth(x, y, depth, object); },
      [&] { return eng::World::Current().Create(object, x, y, depth); });
}

void knet_entity_init(eng::Instance& inst, std::optional<double> origin_id) {
  knet_init()->Register(inst, origin_id);
}

std::optional<std::uint32_t> knet_entity_owner_of(const eng::Instance& inst) {
  oKVL_NetManager* m = Manager();
  if (!m) return std::nullopt;
  for (const auto& [origin, id] : m->local_entity_map) {
    if (id == inst.id()) return knet_entity_owner(origin);
  }
  return std::nullopt;
}

double knet_entity_id_generate() {
  oKVL_NetManager* m = Manager();
  return m ? static_cast<double>(m->NewEntityId()) : -1;
}

void knet_entity_destroy(eng::Instance& inst) {
  inst.world().Destroy(&inst);
}

eng::Value& knet_entity_params() {
  oKVL_NetManager* m = knet_init();
  if (eng::MapRef map = m->_params.AsMap()) map->clear();
  return m->_params;
}

// --- The entity events and the states on the wire.

bool knet_entity_take_snapshot(eng::Instance& inst) {
  KnetEntity* e = EntityOf(&inst);
  return e && knet_init()->TakeSnapshot(inst, *e);
}

void knet_entity_apply_snapshot(eng::InstanceId id, double timestamp) {
  eng::Instance* inst = eng::World::Current().Find(id);
  if (KnetEntity* e = EntityOf(inst)) knet_init()->ApplySnapshot(*inst, *e, timestamp);
}

void knet_entity_write_states(eng::Buffer& out, eng::Instance& inst) {
  if (KnetEntity* e = EntityOf(&inst)) knet_init()->WriteStates(out, inst, *e);
}

bool knet_entity_read_states(eng::Buffer& in, eng::Instance* inst, int entity_type) {
  KnetEntity* e = EntityOf(inst);
  KnetValues values;
  if (!ReadStates(*knet_init(), in, entity_type, e ? &values : nullptr)) return false;
  if (e) e->knet_entity.state_values = std::move(values);
  return true;
}

KnetStateTypes knet_entity_get_cached_state_types(const eng::TypeInfo& type) {
  return knet_init()->StateTypesOf(type);
}

void knet_entity_set_cached_state_types(const eng::TypeInfo& type, const KnetTags& tags) {
  knet_init()->SetStateTypes(type, tags);
}

bool knet_entity_declare(EntityState& st, const eng::TypeInfo& type, double interval) {
  st.state_types = knet_entity_get_cached_state_types(type);
  if (!st.state_types) {
    st.state_count = 0;
    return false;
  }
  st.state_count = static_cast<int>(st.state_types->size());
  st.state_values.assign(st.state_types->size(), 0);
  st.state_interval = interval;
  st.state_timestamp = -EntityState::kOnce;
  return true;
}

void knet_entity_proxied(KnetEntity& self, int event_id) {
  EntityState& st = self.knet_entity;
  if (event_id == EV_ENTITY_INIT) {
    st.is_proxied = knet_init()->entity_owner_number == 0;
  } else if (event_id == EV_ENTITY_APPLY && st.is_proxied) {
    st.state_timestamp = -EntityState::kOnce;
  }
}

// --- Receiving.

eng::Instance* knet_entity_sync_instance_id(double master_id, double origin_id, int entity_type) {
  oKVL_NetManager& m = *knet_init();
  const std::uint32_t origin = IdOf(origin_id);
  if (m.IsOwned(origin)) {
    m.remote_entity_map.try_emplace(origin, IdOf(master_id));
    // Our own entity come back: only the master id is news.
    if (knet_entity_owner(origin) == static_cast<std::uint32_t>(m.entity_owner_number)) {
      return nullptr;
    }
    return m.LocalInstance(origin);
  }
  const bool known = m.remote_entity_map.contains(origin);
  const eng::TypeInfo* type =
      entity_type == KVL_NONE ? nullptr : knet_entity_type(m.entity_array, entity_type);
  if (!known && type) {
    const bool host = knet_link_end(m.world(), false) != nullptr;
    m.remote_entity_map[origin] = host ? m.NewEntityId() : IdOf(master_id);
    eng::Instance* inst = m.world().CreateOnLayer(*type, m.x, m.y, "Instances");
    if (inst && (!m.Register(*inst, origin, true) || m.LocalInstance(origin) != inst)) {
      // Not an entity after all: no copy stays that nothing would update.
      m.world().Destroy(inst);
      return nullptr;
    }
    return inst;
  }
  return m.LocalInstance(origin);
}

void knet_entity_force_sync(int socket, std::optional<double> origin_id) {
  oKVL_NetManager* m = Manager();
  oKVL_GameLink* host = m ? knet_link_end(m->world(), false) : nullptr;
  KnetQueue* queue = host ? host->QueueOf(socket) : nullptr;
  if (!queue) return;
  if (origin_id) {
    const std::uint32_t origin = IdOf(*origin_id);
    for (const oKVL_NetManager::OwnedEntity& o : m->owned_entity_list) {
      if (o.origin_id == origin) {
        WriteForced(*m, *queue, o);
        return;
      }
    }
    return;
  }
  // A copy: a snapshot handler may make entities of its own.
  const std::vector<oKVL_NetManager::OwnedEntity> owned = m->owned_entity_list;
  for (const oKVL_NetManager::OwnedEntity& o : owned) WriteForced(*m, *queue, o);
}

void knet_entity_receive(const eng::Value& params, bool from_room, bool is_host) {
  oKVL_NetManager& m = *knet_init();
  const eng::BufferRef buffer = params.Get("buffer").AsBuffer();
  const eng::Value& values = params.Get("values");
  if (!buffer || values.Size() < 2) return;
  const int code = static_cast<int>(params.Get("code").AsInt());
  const int socket = static_cast<int>(params.Get("socket").AsInt(KVL_NONE));
  const double master = values.At(0).AsNumber();
  const std::uint32_t origin = IdOf(values.At(1).AsNumber());

  if (code == KNET_ENTITY_DESTROY) {
    if (is_host && !HostTakes(m, socket, code, origin, KVL_NONE, {})) return;
    if (eng::Instance* inst = knet_entity_sync_instance_id(master, origin, KVL_NONE)) {
      KnetEntity* e = EntityOf(inst);
      if (!e || !e->EntityRemoveLater()) m.world().Destroy(inst);
    }
    return;
  }
  if (code != KNET_ENTITY_UPDATE) return;

  const int entity_type = static_cast<int>(values.At(2).AsInt());
  // The states are read whole before anything is made of them; what cannot
  // be read ends the packet, since the next message's start is unknown.
  KnetValues states;
  if (!ReadStates(m, *buffer, entity_type, &states)) {
    buffer->Seek(buffer->size());
    return;
  }
  if (is_host && !HostTakes(m, socket, code, origin, entity_type, states)) return;
  eng::Instance* inst = knet_entity_sync_instance_id(master, origin, entity_type);
  KnetEntity* e = EntityOf(inst);
  // Another type's states would be read with the wrong list.
  if (!e || !IsOfType(m, *inst, entity_type)) return;
  e->knet_entity.state_values = std::move(states);
  m.ApplySnapshot(*inst, *e, params.Get("timestamp").AsNumber());
  if (!inst->alive()) return;
  if (!from_room) {
    m.world().Destroy(inst);
    m.NoteDropped(origin);
    return;
  }
  if (!is_host || !e->knet_entity.is_proxied) return;
  // Passed on at once to everyone else in the room, never back.
  oKVL_GameLink* host = knet_link_end(m.world(), false);
  const std::vector<int>* room = host ? host->Channel(KNET_CHANNEL_ROOM) : nullptr;
  if (!room) return;
  const std::vector<int> peers = *room;
  for (int peer : peers) {
    if (peer != socket) knet_entity_force_sync(peer, origin);
  }
}
