/*
 * Answers ad requests when there is no ad system: loading any ad, or showing a full-screen one,
 * reports failure through the two event helpers, so listeners are not left waiting. A manager that
 * has ads to show, such as oKVL_FakeAds, overrides these operations and raises its own results
 * through the same helpers.
 */
#include "services/oKVL_Ads.h"

#include "core/kvle_events.h"
#include "engine/world.h"

ENG_REGISTER(oKVL_AdManager);
ENG_REGISTER(oKVL_Ads);

void oKVL_Ads::Log(const std::string& line) {
  world().log().Write(line);
}

void oKVL_Ads::LoadInterstitial() {
  Log("loadAD");
  kvl_ads_load_event(EV_ADLOAD_INTERSTITIAL_FAILED);
}

void oKVL_Ads::ShowInterstitial() {
  Log("showAD");
  kvl_ads_show_event(EV_ADSHOW_INTERSTITIAL_FAILED);
}

void oKVL_Ads::LoadRewardedVideo(const std::string& unit) {
  Log("loadAD30 # " + unit);
  kvl_ads_load_event(EV_ADLOAD_REWARDED_FAILED);
}

void oKVL_Ads::ShowRewardedVideo() {
  Log("showAD30");
  kvl_ads_show_event(EV_ADSHOW_REWARDED_FAILED);
}

void oKVL_Ads::LoadBanner(const std::string& unit) {
  kvl_ads_load_event(EV_ADLOAD_BANNER_FAILED);
}

void oKVL_Ads::ShowBanner() {
  kvl_ads_show_event(EV_ADSHOW_BANNER_SHOWN);
}

void oKVL_Ads::SetBannerEnabled(bool on) {
  _banner_enabled = on;
  // Turning the banner back on does not show it; that takes another ShowBanner.
  if (!on) HideBanner();
}

void oKVL_Ads::SetAllowPersonalizedAds(bool on) {
  Log(std::string("Setting npa to: ") + (on ? "1" : "0"));
  _npa_status = on ? 1 : 0;
}

void oKVL_Ads::SetUnderAgeOfConsent(bool on) {
  Log(std::string("Setting tfua to: ") + (on ? "1" : "0"));
  _tfua_tag = on ? 1 : 0;
}

// Load and show ids overlap, so the type decides the meaning: 5 is a failed interstitial load here
// but a starting interstitial on oKVL_Ads.
void kvl_ads_load_event(int id, eng::Value params) {
  kvle_dispatchEvent(id, std::move(params), oKVL_AdManager::StaticType());
}

void kvl_ads_show_event(int id, eng::Value params) {
  kvle_dispatchEvent(id, std::move(params), oKVL_Ads::StaticType());
}

std::string ad_rating_text(int code) {
  if (code == MAX_AD_RATING_G) return "G";
  if (code == MAX_AD_RATING_PG) return "PG";
  return "";
}

// Matches the exact capital letters; any other text becomes MAX_AD_RATING_NONE.
int ad_rating_code(const std::string& text) {
  if (text == "G") return MAX_AD_RATING_G;
  if (text == "PG") return MAX_AD_RATING_PG;
  return MAX_AD_RATING_NONE;
}
