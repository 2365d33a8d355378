// The replication manager, one per device: the entity records of the room
// (which origin id is which instance, the master ids the host gave, the
// entities this device sends), the snapshot pass that writes their states
// into the entity queue, the send pass that hands that queue to the links,
// the owner number, and the networked room change with its four room events.
// The entity functions (knet_entity.h) build on it; the links hand entity
// messages to those.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/helper_fn.h"
#include "engine/instance.h"
#include "engine/value.h"
#include "net/knet_entity_state.h"
#include "net/knet_link.h"
#include "net/knet_tables.h"

// An origin id is owner number x 1,000,000 + a running index.
inline constexpr std::uint32_t KNET_OWNER_SPAN = 1000000;
inline std::uint32_t knet_entity_owner(std::uint32_t origin_id) {
  return origin_id / KNET_OWNER_SPAN;
}

class oKVL_NetManager : public eng::Instance {
  ENG_OBJECT(oKVL_NetManager, eng::Instance)
 public:
  void OnCreate() override;
  void OnCleanUp() override;
  void OnRoomStart() override;
  void OnEarlyUpdate() override;
  void OnPreDraw() override;
  void OnPostDraw() override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;

  // Registration: gives the instance the entity fields, asks its type for
  // the list, and records it under the origin id given (a new one when none
  // or a negative one is given). False when it is no entity. The copy of a
  // `received` entity is never this device's own, whatever its number.
  bool Register(eng::Instance& inst, std::optional<double> origin_id = std::nullopt,
                bool received = false);
  // owner number x 1,000,000 + entity_index; the index wraps to 0 after 999,999.
  std::uint32_t NewEntityId();
  // The three events, delivered straight to the entity's handler.
  void DeliverInit(eng::Instance& inst, KnetEntity& e);
  bool TakeSnapshot(eng::Instance& inst, KnetEntity& e);  // false: "unchanged"
  void ApplySnapshot(eng::Instance& inst, KnetEntity& e, double timestamp);
  // Entity type (u16) and states, then the last send is now.
  void WriteStates(eng::Buffer& out, const eng::Instance& inst, KnetEntity& e);
  // A whole KNET_ENTITY_UPDATE into `queue`.
  void WriteUpdate(KnetQueue& queue, std::uint32_t origin_id, const eng::Instance& inst,
                   KnetEntity& e);
  // The instance's type after entity_mapped, as its position in entity_array;
  // 0 when it is not there.
  int EntityTypeOf(const eng::Instance& inst) const;
  // The list of a type: the cache, else the one registered (then cached).
  KnetStateTypes StateTypesOf(const eng::TypeInfo& type);
  void SetStateTypes(const eng::TypeInfo& type, const KnetTags& tags);

  // The recorded master id, else the origin id: how a message names it.
  std::uint32_t SentMasterId(std::uint32_t origin_id) const;
  bool IsOwned(std::uint32_t origin_id) const { return _owned_ids.contains(origin_id); }
  // local_entity_map[origin id], while that instance lives.
  eng::Instance* LocalInstance(std::uint32_t origin_id) const;
  // Every record of the room goes, without a message.
  void ClearEntities();
  // A copy made for an update from outside the room, destroyed at once. Its
  // record keeps the next such update from making it again, until the room
  // has loaded: then the room's full states make it anew.
  void NoteDropped(std::uint32_t origin_id) { _dropped.insert(origin_id); }

  // An entity this device sends: its own, or on the host a client's that it
  // relays (is_proxied). `entity` is the instance's handler, valid while the
  // instance lives (ids are never reused, so a found instance is this one).
  struct OwnedEntity {
    std::uint32_t origin_id;
    eng::InstanceId instance;
    KnetEntity* entity;
  };

  int entity_owner_number = 0;
  int entity_index = 0;
  std::vector<std::string> entity_array = knet_entities();
  std::map<std::string, std::string> entity_mapped = knet_mapped_entities();
  std::unordered_map<std::uint32_t, eng::InstanceId> local_entity_map;
  std::unordered_map<std::uint32_t, std::uint32_t> remote_entity_map;  // origin -> master
  std::vector<OwnedEntity> owned_entity_list;                          // in registration order
  std::vector<std::size_t> _destroyed_entities;
  std::unordered_map<const eng::TypeInfo*, KnetStateTypes> entity_state_types_map;
  // The one parameter map of the entity events, emptied before each.
  eng::Value _params = eng::Value::NewMap();
  // Entity messages of the snapshot pass, without packet header.
  KnetQueue entity_buffer{false, 1024};
  double update_interval = 100;
  double update_timestamp = 0;
  int room_id = KVL_NONE;
  int room_event = KVL_NONE;
  int room_steps = 0;
  double room_instances_depth = 0;
  bool destroyed = false;

 private:
  void SnapshotPass();
  void ClearParams();
  void RegisterRoom();
  void Forget(std::uint32_t origin_id);

  const eng::TypeInfo* _server_ns = nullptr;
  const eng::TypeInfo* _client_ns = nullptr;
  std::unordered_set<std::uint32_t> _owned_ids;
  std::unordered_set<std::uint32_t> _dropped;
  // Instances registered since the last clearing: none is registered twice.
  std::unordered_set<eng::InstanceId> _registered;
};

// The room events on this type's namespace, "room_id" the room: loading
// before a networked room change (on a client, client loading), loaded at
// the new room's first early update.
inline constexpr int EV_ROOM_LOADING = 2200;
inline constexpr int EV_ROOM_LOADED = 2201;
inline constexpr int EV_ROOM_CLIENT_LOADING = 2204;
inline constexpr int EV_ROOM_CLIENT_LOADED = 2205;

// Finds the manager or makes it.
oKVL_NetManager* knet_init();
// Networked room change: forgets the room's entities, raises the loading
// event now and the loaded event at the new room's first early update.
void knet_room_goto(int room);

// Once per frame from the manager's post-draw: at most every 100 ms, or at
// once after knet_flush, each link end sends its queues (the host's first).
void knet_send_pass(oKVL_NetManager& manager);
