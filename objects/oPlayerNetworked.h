// Another device's avatar. It receives the avatar's state every 80 ms and
// plays the positions back a fixed time behind the shared network time,
// between the two samples around the playback time. It looks like the avatar
// (no indicator, no charge icons), takes part in no collisions and claims no
// pickups. On the host it also passes a client's avatar on to the others.
#pragma once

#include <vector>

#include "core/helper_fn.h"
#include "engine/instance.h"
#include "net/knet_entity_state.h"
#include "objects/NetCoord.h"
#include "objects/oPlayerVFX.h"

// Samples kept: about 5 s of states. Older ones play no part once the pair
// in use is newer, and a sender whose clock runs ahead would otherwise fill it.
inline constexpr std::size_t PUPPET_SAMPLE_MAX = 64;
// Playback delay behind the network time: samples of the host's player, or
// any seen on the host, come straight; another client's come relayed.
inline constexpr double PUPPET_DELAY_DIRECT = 200;
inline constexpr double PUPPET_DELAY_RELAYED = 250;

class oPlayerNetworked : public eng::Instance, public oPlayerVFX, public KnetEntity {
  ENG_OBJECT(oPlayerNetworked, eng::Instance)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void OnCleanUp() override;
  void OnPreDraw() override;
  void OnDraw() override;

  // The avatar's handler first, then the puppet's part.
  // On the host a puppet is a relay: the client's states go on to the other
  // peers as they come, never by the regular pass.
  void EntityInit(EntityState& st) override;
  void EntitySnapshot(EntityState& st) override;
  void EntityApply(const EntityState& st, double timestamp) override;

  // Puts a sample into the list, newest first; false when it was dropped (not
  // newer than the oldest one held).
  bool AddSample(const NetCoord& sample);
  // The position at network time `now` (the update's playback).
  void Playback(double now);

  int player_index = KVL_NONE;
  double player_dir = -1;
  std::vector<NetCoord> _netcoord_list;  // newest first
  double _netcorrd_timestamp = 0;
  double _invincible_time_respawn = 1000;
  double _invincible_until_timestamp = 0;
  bool _invincible = true;
  int frame_elapsed = 0;

 private:
  // Once the index is known: the particles and the spawn point's link.
  void OnIndexKnown(int before);
  double fps_ = 60;
};
