// What makes an instance an entity of the replication layer: the entity
// fields, the entity handler with its three events, and the state lists of
// the types. A type is replicated by deriving from KnetEntity beside its
// Instance base and declaring its list (oknet_entity is the default entity).
// Lists belong to the types, registered at start-up, so a device can skip an
// entity's states in a packet before it has ever made one of that type.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/types.h"
#include "net/knet_protocol.h"

// The entity events, in the order of their ids.
inline constexpr int EV_ENTITY_INIT = 0;
inline constexpr int EV_ENTITY_APPLY = 1;
inline constexpr int EV_ENTITY_SNAPSHOT = 2;

// A type's state list, shared by all its instances.
using KnetStateTypes = std::shared_ptr<const KnetTags>;

// The entity fields: the state list and its values (the values of a u32 list
// inline after their count), the send interval and the last send on the
// local clock.
struct EntityState {
  // Interval of the types that are sent once.
  static constexpr double kOnce = 10800000;

  KnetStateTypes state_types;
  std::vector<double> state_values;
  int state_count = 0;  // 0: not an entity
  double state_interval = 0;
  double state_timestamp = -kOnce;
  int _entity_index = 0;  // wire entity type, looked up at the first send
  bool is_proxied = false;
  // Set by a snapshot to skip this send.
  bool unchanged = false;
};

// The entity handler. A type that derives from it and declares no list of
// its own is no entity: its init leaves state_count at 0.
class KnetEntity {
 public:
  virtual ~KnetEntity() = default;
  // Declares the list (knet_entity_declare), the interval and the values.
  virtual void EntityInit(EntityState& st) {}
  // Writes the instance into state_values; may set `unchanged`.
  virtual void EntitySnapshot(EntityState& st) {}
  // Reads state_values into the instance; `timestamp` is the packet's time.
  virtual void EntityApply(const EntityState& st, double timestamp) {}
  // The owner removed this entity. False: it goes at once; true: it goes by
  // itself when this device's clock reaches the time of its removal.
  virtual bool EntityRemoveLater() { return false; }

  // The fields, given afresh at each registration.
  EntityState knet_entity;
};

inline constexpr double KNET_DEFAULT_INTERVAL = 100;
// f32 x, f32 y, four u8.
const KnetTags& knet_default_state_types();

// The state list of entities of `type_name` and of its descendants that
// register none of their own. Called at start-up, beside the type's own
// registration.
void knet_register_state_types(std::string_view type_name, KnetTags tags);
// The list registered for the type or its nearest ancestor; null for none.
KnetStateTypes knet_registered_state_types(const eng::TypeInfo& type);
