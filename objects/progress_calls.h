// What enemies ask of the progress services and the game's booster row. Those
// fill these per world when they exist (world.Get<ProgressCalls>()); unset,
// a call does nothing.
#pragma once

#include <functional>

struct ProgressCalls {
  // Stores a cover-sticker flag in the saved record (keys 24 and above ignored).
  std::function<void(int key, double value)> SetCoverData;
  // The use effect of a booster's icon in the in-game booster row.
  std::function<void(int item)> DoItemUIEffect;
};
