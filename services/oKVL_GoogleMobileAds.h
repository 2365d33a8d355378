// The phone ad manager on Google Mobile Ads. One ad of each kind is kept
// ready; a show asked for with none ready loads one behind the "LOADING"
// block and gives up after 5 s of real time.
#pragma once

#include <memory>
#include <string>

#include "services/ad_client.h"
#include "services/oKVL_Ads.h"

class oKVL_GoogleMobileAds : public oKVL_Ads {
  ENG_OBJECT(oKVL_GoogleMobileAds, oKVL_Ads)
 public:
  void OnCreate() override;
  void OnAsync(eng::AsyncKind kind, const eng::Value& data) override;
  void OnEarlyUpdate() override;
  void OnPreDraw() override;
  void OnDrawGui() override;

  void Initialize() override;
  bool IsInitialized() override { return is_init; }
  void LoadInterstitial() override;
  bool IsInterstitialLoaded() override { return ad_loaded >= 0; }
  void ShowInterstitial() override;
  bool IsRewardedVideoLoaded() override { return reward_loaded >= 0; }
  void LoadRewardedVideo(const std::string& unit = {}) override;
  void ShowRewardedVideo() override;
  void LoadBanner(const std::string& unit = {}) override;
  void ShowBanner() override;
  void HideBanner() override;
  bool IsBannerShowing() override { return banner_showing; }
  void SetAppVolume(double v) override;
  void SetAllowPersonalizedAds(bool on) override;
  int GetAllowPersonalizedAds() override;
  void SetUnderAgeOfConsent(bool on) override;
  int GetUnderAgeOfConsent() override;
  void SetMaxContentRating(int code) override;
  int GetMaxContentRating() override;

  std::string app_id;
  std::string interstitial_id;
  std::string rewarded_id;
  std::string banner_id;
  std::string test_device_id;
  bool is_init = false;
  int ad_loaded = 0;
  int reward_loaded = 0;
  bool ad_showing = false;
  bool banner_showing = false;
  bool ads_personalized = false;
  bool show_screen_block = false;
  double screen_block_alpha = 0.5;
  int show_ad_delay_steps = 1;
  double load_ad_timeout = 5;
  double load_interstitial_timer = 0;
  double load_reward_timer = 0;

 private:
  void OnResult(const std::string& type, const eng::Value& data);
  void OnInterstitialLoad(bool loaded);
  void OnRewardedLoadFailed(const eng::Value& code);
  void ScheduleInterstitial();
  void ScheduleRewarded();
  void ReloadInterstitialIfUsed();
  void ReloadRewardedIfUsed();

  std::shared_ptr<MobileAdsClient> client_;
  // The frame a scheduled show runs at; 0 when none is scheduled.
  std::uint64_t interstitial_due_ = 0;
  std::uint64_t rewarded_due_ = 0;
};
