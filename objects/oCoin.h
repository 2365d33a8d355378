// The coin pickup (see oCollectible.h for the claim rule every pickup follows).
#pragma once

#include "core/helper_fn.h"
#include "objects/collector.h"
#include "objects/oObject.h"

// A coin for the players' shared purse; it lives 4 s and blinks in its last 1.6 s.
class oCoin : public oObject, public Claimable {
  ENG_OBJECT(oCoin, oObject)
 public:
  void OnCreate() override;
  void OnLateUpdate() override;
  void OnDestroy() override;
  void OnDraw() override;
  // The coin keeps its own look; the wire knows no coin sprite.
  void EntityApply(const EntityState& st, double timestamp) override;

  double blink_time = 1600;
  double blink_interval = 100;
  double blink_ts = 0;
  int coin_sprite = -1;
};
