// What a character's touch writes into a pickup: the claiming player's index.
// Pickups and hammers carry it; the character's collection finds them by type
// and claims what nobody has claimed yet on this device.
#pragma once

#include "core/helper_fn.h"

// Not claimed yet.
inline constexpr int COLLECTOR_NONE = KVL_NONE;
// Cleared with the wave (hammers).
inline constexpr int COLLECTOR_CLEARED = -1;

class Claimable {
 public:
  virtual ~Claimable() = default;
  double _collector_index = COLLECTOR_NONE;
};
