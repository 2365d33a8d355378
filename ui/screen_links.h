// What the splash and the game room call of the parts beside them: the
// privacy gate, the starts of analytics and ads, and the game controller's
// pause and leave. Unset, the real ones run; tests stand in for them here
// (world.Get<ScreenLinks>()).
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
