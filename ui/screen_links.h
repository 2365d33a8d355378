// What the screens ask of parts built beside them: the privacy gate, the
// starts of analytics and ads, and the game controller's pause and leave. Those fill these per
// world (world.Get<ScreenLinks>()) when they exist; unset, the privacy question counts as not asked
// (a desktop asks at every start) and the starts do nothing.
#pragma once

#include <functional>

#include "services/privacy_fn.h"

struct ScreenLinks {
  std::function<bool()> isPrivacyAsked;
  std::function<double(int slot)> GetPrivacyData;
  std::function<void(int slot, double value)> SetPrivacyData;
  // `InitAnalytics` and `InitAds` of `Game_Ctrl`.
  std::function<void()> InitAnalytics;
  std::function<void()> InitAds;
  // `PauseGame` and `LeaveGame` of `Game_Ctrl`.
  std::function<void(bool on)> PauseGame;
  std::function<void()> LeaveGame;
};
