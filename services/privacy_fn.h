// The four privacy slots behind one pair of functions, the age rule and the
// start of analytics and ads from the stored choices. Slot 0 lives in the
// saved record, slots 1 to 3 in the ad manager's consent settings.
#pragma once

#include <functional>

inline constexpr int PRIVACY_ANALYTICS = 0;
inline constexpr int PRIVACY_PERSONALIZED_ADS = 1;
inline constexpr int PRIVACY_UNDER_AGE = 2;
inline constexpr int PRIVACY_MAX_AD_RATING = 3;

// Under 13 the child settings apply.
inline constexpr int PRIVACY_AGE_OF_CONSENT = 13;

// The slot (clamped to 0..3) as it stands now. A slot that was never set
// reads 0: no consent is assumed.
int GetPrivacyData(int slot);
// Caches, logs and stores the value; setting slot 0 to 0 also stops
// analytics events at once.
void SetPrivacyData(int slot, double value);
// Whether the ad manager holds both the personalised-ads and the under-age
// choice; false without a manager.
bool isPrivacyAsked();
// The maximum ad rating for an age: under 10 "G", 10 to 12 "PG", else none.
int GetMaxRating(double age);

// The game controller's InitAnalytics and InitAds. The game controller
// registers its own at start-up; until then the privacy screens run the
// same steps here.
struct PrivacyLinks {
  std::function<void()> InitAnalytics;
  std::function<void()> InitAds;
};
PrivacyLinks& privacy_links();
void privacy_init_analytics();
void privacy_init_ads();
// What InitAnalytics and InitAds do: analytics with slot 0; ads with slot 1
// when the cookie "ad_enabled" (default true) holds, the banner off when
// "banner_enabled" (default true) does not.
void privacy_start_analytics();
void privacy_start_ads();
