// The ad imitation of the desktop builds (and of Android in the test lab): a
// show is an in-game window that slides down in 0.2 s and waits for the
// player to confirm ("V", Space) or skip ("X", Escape); the banner is a white
// panel at the bottom. Its loads always succeed at once.
#pragma once

#include <string>

#include "services/oKVL_Ads.h"

inline constexpr int FAKE_AD_REWARDED = 0;
inline constexpr int FAKE_AD_INTERSTITIAL = 1;
// The banner's panel: the middle half of the interface's width, this high at its bottom.
inline constexpr double FAKE_BANNER_HEIGHT = 50;

class oKVL_FakeAds : public oKVL_Ads {
  ENG_OBJECT(oKVL_FakeAds, oKVL_Ads)
 public:
  void OnCreate() override;
  void OnLateUpdate() override;
  void OnDrawGui() override;

  bool IsInitialized() override { return true; }
  void LoadInterstitial() override;
  bool IsInterstitialLoaded() override { return true; }
  void ShowInterstitial() override;
  bool IsRewardedVideoLoaded() override { return true; }
  void LoadRewardedVideo(const std::string& unit = {}) override;
  void ShowRewardedVideo() override;
  bool IsBannerLoaded() override { return true; }
  void LoadBanner(const std::string& unit = {}) override;
  void ShowBanner() override { banner_shown = _banner_enabled; }
  void HideBanner() override { banner_shown = false; }

  bool showing = false;
  int showing_type = FAKE_AD_REWARDED;
  std::string display_text;
  double anim_time = 0.2;
  double anim_timer = 0;
  bool banner_shown = false;

  // The clock never jumps by more than this in one frame.
  static constexpr double kMaxStep = 0.33;

 private:
  void Show(int type);
  void Close(bool confirmed);
};
