// Pickups: coins, clocks that add play time, and the two special items of
// every fourth wave (the boss key and the wave clear). The host makes them
// and decides what a claim is worth. The device whose character touches one
// marks it with the player index; at the pickup's next late update a client
// reports the claim and drops its copy, the host (or a device playing alone)
// applies the effect; each device shows the collection effect when the pickup
// goes.
#pragma once

#include "core/helper_fn.h"
#include "objects/collector.h"
#include "objects/oObject.h"

// The base of the special items.
class oCollectible : public oObject, public Claimable {
  ENG_OBJECT(oCollectible, oObject)
 public:
  void OnCreate() override;
  void OnLateUpdate() override;
  void OnDestroy() override;
  // 0: the effect on the device that processes the claim (nothing here);
  // 1: the effect the host authorises (a log line here).
  void OnUserEvent(int number) override;
  void OnDraw() override;

  double _collection_timestamp = KVL_NONE;
  double _collectible_id = 0;
  double _col_arg0 = 0, _col_arg1 = 0;
  const eng::TypeInfo* _collection_vfx = nullptr;  // shown where it goes; null: none
  eng::InstanceId _collection_vfx_inst = KVL_NONE;
  int spr_idx_item = -1;  // drawn over the box
  int spr_idx_box = -1;

 protected:
  void StampCollection();
};

// Opens a boss fight.
class oCollectible_BossKey : public oCollectible {
  ENG_OBJECT(oCollectible_BossKey, oCollectible)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;
};

// Ends the running wave.
class oCollectible_WaveClear : public oCollectible {
  ENG_OBJECT(oCollectible_WaveClear, oCollectible)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;
};
