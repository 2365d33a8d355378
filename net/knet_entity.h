// Entity replication: networked creation, registration, the entity events,
// the states on the wire, and what a link does with the entity messages it
// takes in. The records themselves are the net manager's.
//
// KNET_ENTITY_UPDATE (5/255): u32 master id, u32 origin id, u16 entity type,
// then the states under the type's list. KNET_ENTITY_DESTROY (5/254): u32
// master id, u32 origin id. Nothing marks the length of the states: a
// receiver must know the type's list to find the next message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/instance.h"
#include "engine/types.h"
#include "engine/value.h"
#include "net/knet_entity_state.h"

// Masks of the networked creation: where the instance is made.
inline constexpr int KNET_CREATE_OFFLINE = 1;  // on a device with neither link
inline constexpr int KNET_CREATE_HOST = 2;
inline constexpr int KNET_CREATE_CLIENT = 4;
// The entity type a client may send the host: its avatar's.
inline constexpr int KNET_AVATAR_ENTITY = 2;
// The position in the avatar's states of its player's team slot.
inline constexpr std::size_t KNET_AVATAR_SLOT_STATE = 3;
// Live entities of one client that the host keeps (its avatar, and the next
// one while the last is still there).
inline constexpr int KNET_CLIENT_ENTITY_LIMIT = 2;

// Networked creation: on the host (mask has KNET_CREATE_HOST), or on a client
// (KNET_CREATE_CLIENT), made and registered; on a device without a link
// (KNET_CREATE_OFFLINE) a plain instance; otherwise nothing (null).
eng::Instance* knet_instance_create_layer(double x, double y, std::string_view layer,
                                          const eng::TypeInfo& object, int mask = 3);
eng::Instance* knet_instance_create_depth(double x, double y, double depth,
                                          const eng::TypeInfo& object, int mask = 3);
template <class T>
T* knet_instance_create_layer(double x, double y, std::string_view layer, int mask = 3) {
  return static_cast<T*>(knet_instance_create_layer(x, y, layer, T::StaticType(), mask));
}

// Makes the instance and registers it, with the origin id given or a new one.
eng::Instance* knet_entity_create_layer(double x, double y, std::string_view layer,
                                        const eng::TypeInfo& object,
                                        std::optional<double> origin_id = std::nullopt);
eng::Instance* knet_entity_create_depth(double x, double y, double depth,
                                        const eng::TypeInfo& object,
                                        std::optional<double> origin_id = std::nullopt);
// Registration; an instance whose type declares no list stays no entity.
void knet_entity_init(eng::Instance& inst, std::optional<double> origin_id = std::nullopt);
// The owner number of the entity that the instance is, or is the copy of;
// none for an instance that is no entity of this room.
std::optional<std::uint32_t> knet_entity_owner_of(const eng::Instance& inst);
// A new origin id; -1 without a manager.
double knet_entity_id_generate();
// Destroys it; its owner's next snapshot pass announces the removal.
void knet_entity_destroy(eng::Instance& inst);
// The manager's parameter map of the entity events, emptied.
eng::Value& knet_entity_params();
// Delivers the snapshot; false when the handler said "unchanged".
bool knet_entity_take_snapshot(eng::Instance& inst);
// Delivers the apply with the packet's time; nothing for a missing instance.
void knet_entity_apply_snapshot(eng::InstanceId inst, double timestamp);
// Entity type and states; the last send becomes now.
void knet_entity_write_states(eng::Buffer& out, eng::Instance& inst);
// Reads the states of an update of `entity_type` (its type's list), into the
// instance when there is one, else past them. Nothing is read beyond the
// buffer's end: false, with the instance untouched, when the states are cut
// short or the type has no known list.
bool knet_entity_read_states(eng::Buffer& in, eng::Instance* inst, int entity_type);
// The local instance of a received entity, made when it is new and
// `entity_type` is a type of the table (KVL_NONE for none); null otherwise.
eng::Instance* knet_entity_sync_instance_id(double master_id, double origin_id, int entity_type);
// Host: a full update of every owned entity, or of the owned entity with
// that origin id alone (nothing when it is not owned), into that peer's queue.
void knet_entity_force_sync(int socket, std::optional<double> origin_id = std::nullopt);

// A type's list: the manager's cache, else the registered one (then cached).
// Makes the manager when missing. Null for a type without a list.
KnetStateTypes knet_entity_get_cached_state_types(const eng::TypeInfo& type);
void knet_entity_set_cached_state_types(const eng::TypeInfo& type, const KnetTags& tags);
// For an entity handler's init: the type's list, a fresh array of values,
// `interval`, and a first send that is due at once. False, leaving
// state_count at 0, for a type without a list.
bool knet_entity_declare(EntityState& st, const eng::TypeInfo& type, double interval);
// Called by an entity handler: on EV_ENTITY_INIT the entity becomes a relay
// on the host (owner number 0); on EV_ENTITY_APPLY a relay's last send goes
// back so far that it counts as due.
void knet_entity_proxied(KnetEntity& self, int event_id);

// A KNET_ENTITY message taken in by a link, inside its handler: `params` is
// the message's event map, whose "buffer" (the packet, cut to its size) ends
// behind the message afterwards, or at its end when the rest of the packet
// cannot be read. `from_room` is the room gate's verdict: an update from
// outside the room is applied and its instance destroyed at once.
void knet_entity_receive(const eng::Value& params, bool from_room, bool is_host);
