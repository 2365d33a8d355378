/*
 * Reads and writes the consent slots through a cache and starts analytics and ads from them. A
 * read first refreshes the cache from the slot's source, the saved record or the ad manager, and
 * then answers from the cache; a write fills the cache and then the same source. The init
 * functions run a registered link if there is one, else the start functions here.
 */
#include "services/privacy_fn.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "core/helper_fn.h"
#include "core/kvl_gamedata.h"
#include "engine/json.h"
#include "engine/world.h"
#include "services/kvl_ads_fn.h"
#include "services/kvl_analytics.h"
#include "services/kvl_extension.h"
#include "services/oKVL_Ads.h"
#include "ui/UI_Ctrl.h"

namespace {
// `privacydata`: the four slots as last read or set, none until then.
struct PrivacyCache {
  std::array<double, 4> privacydata{KVL_NONE, KVL_NONE, KVL_NONE, KVL_NONE};
};

PrivacyCache& Cache() {
  return eng::World::Current().Get<PrivacyCache>();
}

int Clamp(int slot) {
  return std::clamp(slot, 0, 3);
}

// The log prints whole numbers: a slot holds 0, 1 or a rating code.
std::string Whole(double v) {
  // NaN and infinity go out as 0, and a fraction is cut toward zero: 1.9 becomes 1.
  return eng::JsonNumber(std::isfinite(v) ? std::trunc(v) : 0);
}

// Without a UI controller, or with a value that is neither a truth value nor a number, the answer
// is `def`; a number counts as true unless it is 0.
bool CookieOr(const char* key, bool def) {
  UI_Ctrl* ui = ui_ctrl();
  if (!ui) return def;
  const eng::Value v = ui->Cookie(key);
  if (v.IsBool()) return v.AsBool();
  if (v.IsNumber()) return v.AsNumber() != 0;
  return def;
}
}  // namespace

int GetPrivacyData(int slot) {
  slot = Clamp(slot);
  PrivacyCache& c = Cache();
  if (slot == PRIVACY_ANALYTICS) {
    const eng::Value a = kvl_gamedata_init().Get("analytics");
    // Only a plain yes counts: anything else the record holds is no consent.
    c.privacydata[0] = ((a.IsBool() && a.AsBool()) || (a.IsNumber() && a.AsNumber() == 1)) ? 1 : 0;
  } else if (oKVL_Ads* m = kvl_ads_prep()) {
    // Only an exact 1 is a yes, so the manager's -1 for a choice not yet made is cached as 0.
    // Without a manager the last value set in this world stands.
    if (slot == PRIVACY_PERSONALIZED_ADS) c.privacydata[1] = m->GetAllowPersonalizedAds() == 1;
    if (slot == PRIVACY_UNDER_AGE) c.privacydata[2] = m->GetUnderAgeOfConsent() == 1;
    if (slot == PRIVACY_MAX_AD_RATING) c.privacydata[3] = m->GetMaxContentRating();
  }
  const double v = c.privacydata[static_cast<std::size_t>(slot)];
  return v == KVL_NONE ? 0 : static_cast<int>(v);
}

void SetPrivacyData(int slot, double value) {
  slot = Clamp(slot);
  // Cached before the manager is looked up, so that the value can be read back even when there is
  // none to store it.
  Cache().privacydata[static_cast<std::size_t>(slot)] = value;
  static constexpr const char* kNames[] = {"ga_enabled", "npa", "underage", "admax"};
  eng::World::Current().log().Write(std::string("SetPrivacyData ") + kNames[slot] + "=" +
                                    Whole(value));
  const bool on = value != 0;
  if (slot == PRIVACY_ANALYTICS) {
    kvl_gamedata_init().Set("analytics", on);
    if (!on) kvl_ga_withdraw_consent();
    return;
  }
  oKVL_Ads* m = kvl_ads_prep();
  if (!m) return;
  if (slot == PRIVACY_PERSONALIZED_ADS) m->SetAllowPersonalizedAds(on);
  if (slot == PRIVACY_UNDER_AGE) m->SetUnderAgeOfConsent(on);
  // The rating is a code, not a yes or no, so the number itself is passed on instead of `on`.
  if (slot == PRIVACY_MAX_AD_RATING) m->SetMaxContentRating(static_cast<int>(value));
}

bool isPrivacyAsked() {
  oKVL_Ads* m = kvl_ads_prep();
  // -1 means not answered yet; a refusal, 0, counts as asked.
  return m && m->GetAllowPersonalizedAds() != -1 && m->GetUnderAgeOfConsent() != -1;
}

int GetMaxRating(double age) {
  // The age may be a fraction: 9.5 gives G, 12.9 still gives PG, and 13 gives no limit.
  if (age < 10) return MAX_AD_RATING_G;
  if (age < PRIVACY_AGE_OF_CONSENT) return MAX_AD_RATING_PG;
  return MAX_AD_RATING_NONE;
}

PrivacyLinks& privacy_links() {
  return eng::World::Current().Get<PrivacyLinks>();
}

void privacy_init_analytics() {
  if (const auto& f = privacy_links().InitAnalytics) {
    // Run from a copy: a link that registers another in its place while running would otherwise
    // destroy the function being executed.
    const auto run = f;
    run();
  } else {
    privacy_start_analytics();
  }
}

void privacy_init_ads() {
  if (const auto& f = privacy_links().InitAds) {
    const auto run = f;
    run();
  } else {
    privacy_start_ads();
  }
}

void privacy_start_analytics() {
  kvl_analytics_init(GetPrivacyData(PRIVACY_ANALYTICS) == 1);
}

void privacy_start_ads() {
  // With ads off, kvl_ads_init is not called from here at all; the banner is still switched off
  // explicitly.
  if (CookieOr("ad_enabled", true)) {
    kvl_ads_init(GetPrivacyData(PRIVACY_PERSONALIZED_ADS) == 1);
    if (!CookieOr("banner_enabled", true)) Kavelin_SetBannerEnabled(false);
  } else {
    Kavelin_SetBannerEnabled(false);
  }
}
