// Ads: the base manager, whose operations are the safe defaults of a system
// without ads, and the two namespaces the managers raise on. Load results go
// to oKVL_AdManager, each stage of a show to oKVL_Ads. One manager lives for
// the whole run; kvl_ads_prep (services/kvl_ads_fn.h) makes it.
#pragma once

#include <string>

#include "engine/instance.h"

class oKVL_AdManager : public eng::Instance {
  ENG_OBJECT(oKVL_AdManager, eng::Instance)
};

inline constexpr int EV_ADLOAD_FAKE_READY = 0;
inline constexpr int EV_ADLOAD_REWARDED_LOADED = 1;
inline constexpr int EV_ADLOAD_REWARDED_FAILED = 2;
inline constexpr int EV_ADLOAD_REWARDED_USED = 3;
inline constexpr int EV_ADLOAD_INTERSTITIAL_LOADED = 4;
inline constexpr int EV_ADLOAD_INTERSTITIAL_FAILED = 5;
inline constexpr int EV_ADLOAD_INTERSTITIAL_USED = 6;
inline constexpr int EV_ADLOAD_BANNER_LOADED = 7;
inline constexpr int EV_ADLOAD_BANNER_FAILED = 8;

inline constexpr int EV_ADSHOW_REWARDED_STARTING = 0;
inline constexpr int EV_ADSHOW_REWARDED_OPENED = 1;
inline constexpr int EV_ADSHOW_REWARDED_FAILED = 2;
inline constexpr int EV_ADSHOW_REWARDED_WATCHED = 3;
inline constexpr int EV_ADSHOW_REWARDED_CLOSED = 4;
inline constexpr int EV_ADSHOW_INTERSTITIAL_STARTING = 5;
inline constexpr int EV_ADSHOW_INTERSTITIAL_OPENED = 6;
inline constexpr int EV_ADSHOW_INTERSTITIAL_FAILED = 7;
inline constexpr int EV_ADSHOW_INTERSTITIAL_CLOSED = 8;
inline constexpr int EV_ADSHOW_BANNER_SHOWN = 10;

// Maximum ad content ratings, as the privacy slot keeps them.
inline constexpr int MAX_AD_RATING_NONE = 0;
inline constexpr int MAX_AD_RATING_G = 1;
inline constexpr int MAX_AD_RATING_PG = 2;

// Also the show namespace: listeners subscribe to this type.
class oKVL_Ads : public eng::Instance {
  ENG_OBJECT(oKVL_Ads, eng::Instance)
 public:
  virtual void Initialize() {}
  virtual bool IsInitialized() { return false; }
  virtual void LoadInterstitial();
  virtual bool IsInterstitialLoaded() { return false; }
  virtual void ShowInterstitial();
  virtual bool IsRewardedVideoLoaded() { return false; }
  virtual void LoadRewardedVideo(const std::string& unit = {});
  virtual void ShowRewardedVideo();
  virtual bool IsBannerLoaded() { return _banner_loaded; }
  virtual void LoadBanner(const std::string& unit = {});
  virtual void ShowBanner();
  virtual void HideBanner() {}
  virtual bool IsBannerShowing() { return false; }
  virtual void SetAppVolume(double v) {}
  void SetBannerEnabled(bool on);
  bool IsBannerEnabled() const { return _banner_enabled; }
  void SetAdEnabled(bool on) { _ad_enabled = on; }
  bool IsAdEnabled() const { return _ad_enabled; }
  virtual void SetAllowPersonalizedAds(bool on);
  // -1 never set, else 0 or 1.
  virtual int GetAllowPersonalizedAds() { return _npa_status; }
  virtual void SetUnderAgeOfConsent(bool on);
  virtual int GetUnderAgeOfConsent() { return _tfua_tag; }
  virtual void SetMaxContentRating(int code) { _max_adr = code; }
  virtual int GetMaxContentRating() { return _max_adr; }

  bool _banner_loaded = false;
  bool _banner_enabled = true;
  bool _ad_enabled = true;
  int _npa_status = -1;
  int _tfua_tag = -1;
  int _max_adr = MAX_AD_RATING_NONE;

 protected:
  void Log(const std::string& line);
};

// Raise a load result on oKVL_AdManager and a show stage on oKVL_Ads.
void kvl_ads_load_event(int id, eng::Value params = {});
void kvl_ads_show_event(int id, eng::Value params = {});

// The rating text the ad client takes for a code, and back.
std::string ad_rating_text(int code);
int ad_rating_code(const std::string& text);
