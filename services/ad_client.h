// The phone ad client (Google Mobile Ads) as far as the ad manager uses it.
// The real client lives on the phones; tests install a scripted one. Results
// come back as the world's social results with "id" 9817 and a "type".
#pragma once

#include <memory>
#include <string>

namespace eng {
class World;
}

inline constexpr int KVL_ADS_RESULT_ID = 9817;

class MobileAdsClient {
 public:
  virtual ~MobileAdsClient() = default;
  virtual void UseTestDevice(const std::string& device_id) = 0;
  virtual void Initialize(const std::string& interstitial_id, const std::string& app_id) = 0;
  // The consent settings the client keeps across runs.
  virtual void SetAllowPersonalizedAds(bool on) = 0;
  // Below 0 while never set.
  virtual double GetAllowPersonalizedAds() const = 0;
  virtual void SetUnderAgeOfConsent(bool on) = 0;
  virtual double GetUnderAgeOfConsent() const = 0;
  // "G", "PG" or empty (no limit).
  virtual void SetMaxAdContentRating(const std::string& rating) = 0;
  virtual std::string GetMaxAdContentRating() const = 0;
  virtual void SetAppVolume(double v) = 0;
  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void LoadRewardedVideo(const std::string& unit) = 0;
  virtual void ShowRewardedVideo() = 0;
  virtual void AddBanner(const std::string& unit, int size_code, double x, double y) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
};

// The device's ad client; none on desktop.
std::shared_ptr<MobileAdsClient>& MobileAdsClientOf(eng::World& world);

// The ad identifiers, which are settings of the build: empty until set, and
// no test device unless one is given.
struct AdUnitSettings {
  std::string app_id;
  std::string interstitial_id;
  std::string rewarded_id;
  std::string banner_id;
  std::string test_device_id;
};
struct AdSettings {
  AdUnitSettings android;
  AdUnitSettings ios;
};
AdSettings& AdSettingsOf(eng::World& world);
