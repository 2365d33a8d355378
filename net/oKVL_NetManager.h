// The replication manager, so far only what the links need from it: the send
// pass in post-draw, the entity queue, and the networked room change with its
// four room events. Entity registration, snapshots and their receive rules
// come with replication; knet_entity_receive and knet_entity_force_sync are
// where the links hand entity messages over.
#pragma once

#include "engine/buffer.h"
#include "engine/instance.h"
#include "engine/value.h"

inline constexpr int EV_ROOM_LOADING = 2200;
inline constexpr int EV_ROOM_LOADED = 2201;
inline constexpr int EV_ROOM_CLIENT_LOADING = 2204;
inline constexpr int EV_ROOM_CLIENT_LOADED = 2205;

class oKVL_NetManager : public eng::Instance {
  ENG_OBJECT(oKVL_NetManager, eng::Instance)
 public:
  void OnCreate() override;
  void OnCleanUp() override;
  void OnRoomStart() override;
  void OnEarlyUpdate() override;
  void OnPostDraw() override;

  int entity_owner_number = 0;
  // Entity messages of the snapshot pass, without packet header.
  eng::Buffer entity_buffer{1024};
  double update_interval = 100;
  double update_timestamp = 0;
  int room_id = -4;
  int room_event = -4;
  int room_steps = 0;
  bool destroyed = false;
};

// Finds the manager or makes it.
oKVL_NetManager* knet_init();
bool knet_is_host();
bool knet_is_client();
// Networked room change: raises the loading event now and the loaded event
// at the new room's first early update.
void knet_room_goto(int room);

// A KNET_ENTITY message taken in by a link: `params` is its event map, whose
// "buffer" must end behind the message. `from_room` is the room gate's verdict.
void knet_entity_receive(const eng::Value& params, bool from_room, bool is_host);
// Host: the state of every owned entity into that peer's queue.
void knet_entity_force_sync(int socket);
