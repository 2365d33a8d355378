// A phone ad client that keeps a list of the calls it gets and the consent
// settings it was given; its results are what the test posts to the world.
// And a recorder of the two ad namespaces.
#pragma once

#include <string>
#include <vector>

#include "core/kvle_events.h"
#include "engine/json.h"
#include "services/ad_client.h"
#include "services/oKVL_Ads.h"

class ScriptedMobileAds : public MobileAdsClient {
 public:
  void UseTestDevice(const std::string& id) override { calls.push_back("test device " + id); }
  void Initialize(const std::string& interstitial, const std::string& app) override {
    calls.push_back("init " + interstitial + " " + app);
  }
  void SetAllowPersonalizedAds(bool on) override {
    personalised = on;
    calls.push_back(std::string("personalised ") + (on ? "1" : "0"));
  }
  double GetAllowPersonalizedAds() const override { return personalised; }
  void SetUnderAgeOfConsent(bool on) override { under_age = on; }
  double GetUnderAgeOfConsent() const override { return under_age; }
  void SetMaxAdContentRating(const std::string& r) override { rating = r; }
  std::string GetMaxAdContentRating() const override { return rating; }
  void SetAppVolume(double v) override { calls.push_back("volume " + eng::JsonNumber(v)); }
  void LoadInterstitial() override { calls.push_back("load interstitial"); }
  void ShowInterstitial() override { calls.push_back("show interstitial"); }
  void LoadRewardedVideo(const std::string& unit) override {
    calls.push_back("load rewarded " + unit);
  }
  void ShowRewardedVideo() override { calls.push_back("show rewarded"); }
  void AddBanner(const std::string& unit, int size, double x, double y) override {
    calls.push_back("banner " + unit + " " + std::to_string(size) + " " + eng::JsonNumber(x) + " " +
                    eng::JsonNumber(y));
  }
  void ShowBanner() override { calls.push_back("show banner"); }
  void HideBanner() override { calls.push_back("hide banner"); }

  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call;
    return n;
  }

  double personalised = -1;  // never set
  double under_age = -1;
  std::string rating;
  std::vector<std::string> calls;
};

// Records "load N" and "show N" in the order raised, and whether a show
// event came from the imitation.
class oAdEventRecorder : public eng::Instance {
  ENG_OBJECT(oAdEventRecorder, eng::Instance)
 public:
  void OnCreate() override {
    kvle_addEventListener(oKVL_AdManager::StaticType(), this);
    kvle_addEventListener(oKVL_Ads::StaticType(), this);
  }
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override {
    const bool load = &ns == &oKVL_AdManager::StaticType();
    events.push_back(std::string(load ? "load " : "show ") + params.Get("id").ToString());
    if (params.Get("is_fake").IsBool()) fake_flags.push_back(params.Get("is_fake").AsBool());
  }
  std::vector<std::string> events;
  std::vector<bool> fake_flags;
};
