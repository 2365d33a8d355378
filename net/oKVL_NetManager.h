// The replication manager, so far only what the links need from it: the send
// pass in post-draw, the entity queue, and the networked room change with its
// four room events. Entity registration, snapshots and their receive rules
// come with replication; knet_entity_receive and knet_entity_force_sync are
// where the links hand entity messages over.
#pragma once

#include "core/helper_fn.h"
#include "engine/instance.h"
#include "engine/value.h"
#include "net/knet_link.h"

class oKVL_NetManager : public eng::Instance {
  ENG_OBJECT(oKVL_NetManager, eng::Instance)
 public:
  void OnCreate() override;
  void OnRoomStart() override;
  void OnEarlyUpdate() override;
  void OnPostDraw() override;

  int entity_owner_number = 0;
  // Entity messages of the snapshot pass, without packet header.
  KnetQueue entity_buffer{false, 1024};
  double update_interval = 100;
  double update_timestamp = 0;
  int room_id = KVL_NONE;
  int room_event = KVL_NONE;
  int room_steps = 0;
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
// Networked room change: raises the loading event now and the loaded event
// at the new room's first early update.
void knet_room_goto(int room);

// Once per frame from the manager's post-draw: at most every 100 ms, or at
// once after knet_flush, each link end sends its queues (the host's first).
void knet_send_pass(oKVL_NetManager& manager);

// A KNET_ENTITY message taken in by a link: `params` is its event map, whose
// "buffer" must end behind the message. `from_room` is the room gate's verdict.
void knet_entity_receive(const eng::Value& params, bool from_room, bool is_host);
// Host: the state of every owned entity into that peer's queue.
void knet_entity_force_sync(int socket);
