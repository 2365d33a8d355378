/*
 * Routes the screens' ad calls to the one oKVL_Ads instance in the current world and picks its
 * concrete kind by system. kvl_ads_init goes through kvl_ads_prep, which makes the manager on
 * demand and raises the world's ads_enabled flag; the load, banner and volume calls look the
 * manager up afresh and do nothing without one. The two show calls test the flag first and, when
 * no ad can be shown, dispatch the outcome event themselves, so a waiting screen still gets an
 * answer.
 */
#include "services/kvl_ads_fn.h"

#include "core/kvle_events.h"
#include "engine/world.h"
#include "services/ad_client.h"
#include "services/oKVL_FakeAds.h"
#include "services/oKVL_GoogleMobileAds.h"

namespace {
// Kept in the world rather than in a static, so a new world starts with the flag down until
// kvl_ads_prep runs there.
struct AdsGlobals {
  bool ads_enabled = false;
};

AdsGlobals& Globals() {
  return eng::World::Current().Get<AdsGlobals>();
}

void SetUnits(oKVL_GoogleMobileAds& m, const AdUnitSettings& s) {
  m.app_id = s.app_id;
  m.interstitial_id = s.interstitial_id;
  m.rewarded_id = s.rewarded_id;
  m.banner_id = s.banner_id;
  m.test_device_id = s.test_device_id;
}

void Log(const std::string& line) {
  eng::World::Current().log().Write(line);
}
}  // namespace

const eng::TypeInfo* kvl_ads_manager_type(eng::OsType os, bool in_test_lab) {
  switch (os) {
    case eng::OsType::kAndroid:
      return in_test_lab ? &oKVL_FakeAds::StaticType() : &oKVL_GoogleMobileAds::StaticType();
    case eng::OsType::kIos:
      return &oKVL_GoogleMobileAds::StaticType();
    case eng::OsType::kWindows:
    case eng::OsType::kMacos:
    case eng::OsType::kLinux:
      return &oKVL_FakeAds::StaticType();
    case eng::OsType::kTvos:
    case eng::OsType::kOther:
      break;
  }
  return nullptr;
}

// With no current world this gives null too, so callers need one null check for both cases.
oKVL_Ads* kvl_ads_manager() {
  eng::World* w = eng::World::CurrentOrNull();
  return w ? w->First<oKVL_Ads>() : nullptr;
}

oKVL_Ads* kvl_ads_prep() {
  eng::World& w = eng::World::Current();
  // Raised before the manager is sought, so it stays up even where no kind exists. On kTvos a
  // later Kavelin_ShowInterstitial therefore passes the flag, finds nothing loaded and reports
  // FAILED, not CLOSED.
  Globals().ads_enabled = true;
  oKVL_Ads* m = kvl_ads_manager();
  if (!m) {
    const eng::TypeInfo* type = kvl_ads_manager_type(w.os_type(), w.in_test_lab());
    if (!type) return nullptr;
    // The cast relies on kvl_ads_manager_type naming only kinds derived from oKVL_Ads.
    m = static_cast<oKVL_Ads*>(w.Create(*type, 0, 0));
    m->persistent = true;
  }
  // Runs for an existing manager as well, so each prep copies the current settings again.
  if (auto* gma = dynamic_cast<oKVL_GoogleMobileAds*>(m)) {
    const AdSettings& s = AdSettingsOf(w);
    if (w.os_type() == eng::OsType::kAndroid) SetUnits(*gma, s.android);
    if (w.os_type() == eng::OsType::kIos) SetUnits(*gma, s.ios);
  }
  return m;
}

void kvl_ads_init(bool allow_personalised) {
  oKVL_Ads* m = kvl_ads_prep();
  if (!m) return;
  // The choice must reach the manager before it starts and makes its first load requests.
  m->SetAllowPersonalizedAds(allow_personalised);
  m->Initialize();
  m->LoadInterstitial();
  if (m->IsBannerEnabled()) m->LoadBanner();
}

void kvl_ads_set_volume(double v) {
  if (oKVL_Ads* m = kvl_ads_manager()) m->SetAppVolume(v);
}

void kvl_ads_enable(bool on) {
  if (oKVL_Ads* m = kvl_ads_manager()) m->SetAdEnabled(on);
}

bool kvl_is_ads_enabled() {
  oKVL_Ads* m = kvl_ads_manager();
  // True without a manager, while kvl_ads_enabled_flag starts out false: the two are separate
  // states, and kvl_ads_enable changes only the manager's.
  return m ? m->IsAdEnabled() : true;
}

bool kvl_ads_enabled_flag() {
  return Globals().ads_enabled;
}

void Kavelin_ShowInterstitial() {
  if (!Globals().ads_enabled) {
    Log("ShowInterstitial: ads disabled");
    kvl_ads_show_event(EV_ADSHOW_INTERSTITIAL_CLOSED);
    return;
  }
  if (Kavelin_IsInterstitialLoaded()) {
    // No null check is needed: the loaded test above is true only when a manager was found.
    kvl_ads_manager()->ShowInterstitial();
  } else {
    kvl_ads_show_event(EV_ADSHOW_INTERSTITIAL_FAILED);
  }
}

bool Kavelin_IsInterstitialLoaded() {
  oKVL_Ads* m = kvl_ads_manager();
  return m && m->IsInterstitialLoaded();
}

void Kavelin_LoadInterstitial() {
  if (oKVL_Ads* m = kvl_ads_manager()) m->LoadInterstitial();
}

void Kavelin_ShowRewardedVideo() {
  if (!Globals().ads_enabled) {
    Log("ShowRewardedVideo: ads disabled");
    // With the flag down the video counts as watched without being played; watched goes out before
    // closed.
    kvl_ads_show_event(EV_ADSHOW_REWARDED_WATCHED);
    kvl_ads_show_event(EV_ADSHOW_REWARDED_CLOSED);
    return;
  }
  if (Kavelin_IsRewardedVideoLoaded()) {
    kvl_ads_manager()->ShowRewardedVideo();
  } else {
    kvl_ads_show_event(EV_ADSHOW_REWARDED_FAILED);
  }
}

bool Kavelin_IsRewardedVideoLoaded() {
  oKVL_Ads* m = kvl_ads_manager();
  return m && m->IsRewardedVideoLoaded();
}

void Kavelin_LoadRewardedVideo(const std::string& unit) {
  if (oKVL_Ads* m = kvl_ads_manager()) m->LoadRewardedVideo(unit);
}

void Kavelin_ShowBanner() {
  oKVL_Ads* m = kvl_ads_manager();
  // A banner that is not loaded is skipped without an event, unlike the two show calls above.
  if (m && m->IsBannerLoaded()) m->ShowBanner();
}

void Kavelin_HideBanner() {
  if (oKVL_Ads* m = kvl_ads_manager()) m->HideBanner();
}

void Kavelin_LoadBanner() {
  if (oKVL_Ads* m = kvl_ads_manager()) m->LoadBanner();
}

bool Kavelin_IsBannerLoaded() {
  oKVL_Ads* m = kvl_ads_manager();
  return m && m->IsBannerLoaded();
}

void Kavelin_SetBannerEnabled(bool on) {
  if (oKVL_Ads* m = kvl_ads_manager()) m->SetBannerEnabled(on);
}

void Kavelin_Ad_Loaded(const eng::Value&) {}
void Kavelin_Ad_Shown(const eng::Value&) {}
void Kavelin_Ad_Hidden() {
  Log("Ad hidden!");
  Log("Ad OK! Dispatching event");
}
void Kavelin_Reward_Loaded(const eng::Value&) {}
void Kavelin_Reward_Shown(const eng::Value&) {}
void Kavelin_Reward_Received(const eng::Value&) {}
void Kavelin_Reward_Hidden() {}
bool Kavelin_Is_Ad_Allowed() {
  return false;
}
