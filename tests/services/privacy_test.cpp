#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/kvl_gamedata.h"
#include "scripted_ads.h"
#include "services/kvl_ads_fn.h"
#include "services/kvl_extension.h"
#include "services/oConsentManager.h"
#include "services/oKVL_FakeAds.h"
#include "services/oKVL_GoogleMobileAds.h"
#include "services/privacy_fn.h"
#include "services_world.h"

namespace {

using Strings = std::vector<std::string>;

TEST(Privacy, TheAgeGivesTheRating) {
  struct Case {
    double age;
    int rating;
  };
  // The rows sit on both sides of each limit: 9 is the last age rated G, 10 to 12 are PG, and from
  // 13 on there is no limit.
  const Case cases[] = {{0, MAX_AD_RATING_G},   {9, MAX_AD_RATING_G},     {10, MAX_AD_RATING_PG},
                        {12, MAX_AD_RATING_PG}, {13, MAX_AD_RATING_NONE}, {80, MAX_AD_RATING_NONE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    EXPECT_EQ(GetMaxRating(c.age), c.rating);
  }
}

// A slot that was never set reads 0, the same as a refusal. Only isPrivacyAsked() tells the two
// apart, so code that decides whether to ask must not go by the slot.
TEST(Privacy, AnUnsetSlotReadsNoConsent) {
  struct Case {
    const char* name;
    eng::OsType os;
  };
  // Without an ad manager nothing was ever chosen either.
  const Case cases[] = {{"desktop", eng::OsType::kLinux}, {"no ads", eng::OsType::kOther}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServicesWorld w(c.os);
    for (int slot : {PRIVACY_PERSONALIZED_ADS, PRIVACY_UNDER_AGE, PRIVACY_MAX_AD_RATING}) {
      EXPECT_EQ(GetPrivacyData(slot), 0) << slot;
    }
    EXPECT_FALSE(isPrivacyAsked());
  }
}

TEST(Privacy, SlotsLiveInTheRecordAndTheAdManager) {
  ServicesWorld w;
  SetPrivacyData(PRIVACY_MAX_AD_RATING, 2);
  SetPrivacyData(PRIVACY_UNDER_AGE, 1);
  // Two slots are set by now, yet the question still counts as open. It is settled by the
  // personalised-ads choice, for which a 0 is as good an answer as a 1.
  EXPECT_FALSE(isPrivacyAsked()) << "the personalised-ads choice is still open";
  SetPrivacyData(PRIVACY_PERSONALIZED_ADS, 0);
  SetPrivacyData(PRIVACY_ANALYTICS, 0);
  EXPECT_TRUE(isPrivacyAsked());
  auto* ads = w.world.First<oKVL_Ads>();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->_max_adr, 2);
  EXPECT_EQ(ads->_tfua_tag, 1);
  EXPECT_EQ(ads->_npa_status, 0);
  // The default is true, so this passes only if false was really stored.
  EXPECT_EQ(kvl_gamedata_init().Get("analytics").AsBool(true), false);
  // A slot past the end is the last one.
  EXPECT_EQ(GetPrivacyData(7), 2);
  // A slot below the first gives 0 and is not moved to the nearest one, as happens past the end.
  EXPECT_EQ(GetPrivacyData(-3), 0);
  for (const char* line : {"SetPrivacyData admax=2", "SetPrivacyData underage=1",
                           "SetPrivacyData npa=0", "SetPrivacyData ga_enabled=0"}) {
    EXPECT_TRUE(w.world.log().Contains(line)) << line;
  }
}

// Consent is only a stored true or the number 1. A 2 or the text "yes" would pass a looser test
// for truth, but reads 0 here. The value is written straight into the record to get such cases
// past SetPrivacyData.
TEST(Privacy, AnalyticsCountsOnlyAPlainYes) {
  struct Case {
    const char* name;
    eng::Value stored;
    int slot;
  };
  const Case cases[] = {
      {"true", true, 1}, {"1", 1, 1},          {"false", false, 0},         {"0", 0, 0},
      {"2", 2, 0},       {"a text", "yes", 0}, {"missing", eng::Value(), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServicesWorld w;
    kvl_gamedata_init().Set("analytics", c.stored);
    EXPECT_EQ(GetPrivacyData(PRIVACY_ANALYTICS), c.slot);
  }
}

// The open gate has to close within the same run, without another kvl_ga_init().
TEST(Privacy, WithdrawingAnalyticsClosesTheGateAtOnce) {
  ServicesWorld w;
  kvl_ga_init(true);
  ASSERT_TRUE(kvl_ga_has_consent());
  SetPrivacyData(PRIVACY_ANALYTICS, 0);
  EXPECT_FALSE(kvl_ga_has_consent());
}

TEST(Privacy, ThePhoneKeepsTheChoicesInItsAdClient) {
  ServicesWorld w(eng::OsType::kAndroid);
  auto client = std::make_shared<ScriptedMobileAds>();
  // The scripted client must be in place before the first choice is set, or the calls would not
  // reach it.
  MobileAdsClientOf(w.world) = client;
  EXPECT_FALSE(isPrivacyAsked());
  SetPrivacyData(PRIVACY_MAX_AD_RATING, 1);
  SetPrivacyData(PRIVACY_UNDER_AGE, 0);
  SetPrivacyData(PRIVACY_PERSONALIZED_ADS, 1);
  // The client takes the rating as text: slot value 1 arrives there as "G" and still reads back as
  // 1 below.
  EXPECT_EQ(client->rating, "G");
  EXPECT_EQ(client->under_age, 0);
  EXPECT_EQ(client->personalised, 1);
  EXPECT_TRUE(isPrivacyAsked());
  EXPECT_EQ(GetPrivacyData(PRIVACY_PERSONALIZED_ADS), 1);
  EXPECT_EQ(GetPrivacyData(PRIVACY_MAX_AD_RATING), 1);
}

TEST(Privacy, StartingAdsFollowsTheStoredChoice) {
  ServicesWorld w(eng::OsType::kAndroid);
  auto client = std::make_shared<ScriptedMobileAds>();
  MobileAdsClientOf(w.world) = client;
  SetPrivacyData(PRIVACY_PERSONALIZED_ADS, 0);
  // Drops the call made by the setter above, so the first entry checked next comes from
  // privacy_init_ads() itself.
  client->calls.clear();
  privacy_init_ads();
  // The choice must reach the client before an ad is requested, otherwise the first interstitial
  // would be loaded without it.
  EXPECT_EQ(client->calls.front(), "personalised 0");
  EXPECT_EQ(client->Count("load interstitial"), 1);
  // The game controller's own start takes over once it is registered.
  int runs = 0;
  privacy_links().InitAds = [&] { ++runs; };
  privacy_init_ads();
  EXPECT_EQ(runs, 1);
}

// The consent form's extension: it answers as the test sets it and notes
// the calls.
class ScriptedConsent : public KvlExtension {
 public:
  void UmpUpdateConsentInfo() override { calls.push_back("update"); }
  bool UmpIsConsentFormAvailable() override { return available; }
  bool UmpIsConsentFormLoaded() override { return loaded; }
  void UmpLoadConsentForm() override { calls.push_back("load"); }
  void UmpShowConsentForm() override { calls.push_back("show"); }
  double UmpGetConsentStatus() override { return status; }
  // Appears as "Ads:1" in the manager's start-up log line, beside the status 2.
  double UmpGetConsentType() override { return 1.0; }
  bool available = true;
  // False at first, so a room start has to load the form before it can be shown.
  bool loaded = false;
  double status = 2.0;
  Strings calls;
};

// The extension is set before the manager starts, because the manager logs the consent status and
// type as it starts. Both members already have their initial values when the constructor body
// runs, although they are declared below it.
struct ConsentWorld : ServicesWorld {
  ConsentWorld() {
    SetKvlExtension(world, ext);
    consent_manager_init();
    manager = world.First<oConsentManager>();
  }
  // Posts a result the way the manager receives one: as a social async event carrying the consent
  // form's own id. With another id the manager ignores it.
  void Result(const std::string& type) {
    Post(eng::AsyncKind::kSocial, Map({{"id", KVL_UMP_RESULT_ID}, {"type", type}}));
  }
  std::shared_ptr<ScriptedConsent> ext = std::make_shared<ScriptedConsent>();
  oConsentManager* manager = nullptr;
};

TEST(Consent, TheFormLoadsThenShowsOncePerRun) {
  ConsentWorld w;
  ASSERT_NE(w.manager, nullptr);
  EXPECT_TRUE(w.manager->persistent);
  EXPECT_TRUE(w.world.log().Contains(">>>> ConsentInfo init :: Status:2 Ads:1"));
  w.manager->OnRoomStart();
  EXPECT_EQ(w.ext->calls, Strings{"load"});
  w.ext->loaded = true;
  w.Result("consent_form_load_success");
  EXPECT_TRUE(w.world.log().Contains(">>>> Consent: Show Form from callback <<<<"));
  // From here on another room start and another load result must add no call, since the form was
  // already shown in this run.
  w.manager->OnRoomStart();
  w.Result("consent_form_load_success");
  w.Result("consent_form_show_success");
  EXPECT_EQ(w.ext->calls, (Strings{"load", "show"}));
  // Another id, or a tracking answer, is no form result.
  w.Post(eng::AsyncKind::kSocial, Map({{"id", 1}, {"type", "consent_form_load_success"}}));
  w.Post(eng::AsyncKind::kSocial,
         Map({{"id", KVL_ATT_RESULT_ID}, {"type", "auth_result"}, {"status", 3}}));
  EXPECT_TRUE(w.world.log().Contains("ATTrackingManager dialog returned: 3"));
  EXPECT_EQ(w.ext->calls, (Strings{"load", "show"}));
  consent_manager_init();
  // The second init found the existing manager and did not create another.
  EXPECT_EQ(w.world.Count(oConsentManager::StaticType()), 1);
}

TEST(Consent, AFormLoadedBeforeARoomStartShowsThere) {
  ConsentWorld w;
  w.ext->loaded = true;
  // Set by hand, as no load result was posted: the room start then shows the form without asking
  // for another load.
  w.manager->form_loaded = true;
  w.manager->OnRoomStart();
  EXPECT_EQ(w.ext->calls, Strings{"show"});
  EXPECT_TRUE(w.world.log().Contains(">>>> Consent: Show Form at Room Start <<<<"));
}

// A failed request is repeated after 1, 2, 4, 8 and 16 seconds, and the sixth failure in a row
// ends the asking for this run. Updating the info and loading the form follow the same rule, each
// with a retry counter of its own.
TEST(Consent, FailuresAreAskedAgainLaterAndNotForEver) {
  struct Case {
    const char* failure;
    const char* success;
    const char* retry;
  };
  const Case cases[] = {
      {"consent_info_update_failure", "consent_info_update_success", "update"},
      {"consent_form_load_failure", "consent_form_load_success", "load"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failure);
    ConsentWorld w;
    std::vector<double> waits;
    for (int k = 0; k < 7; ++k) {
      w.ext->calls.clear();
      w.Result(c.failure);
      const double from = w.clock->LocalMs();
      // Waits up to 1200 frames, longer than the longest pause of 16 seconds. Running out of
      // frames is how the loop sees that no retry came.
      for (int f = 0; f < 60 * 20 && w.ext->calls.empty(); ++f) w.world.RunFrame();
      if (w.ext->calls.empty()) break;
      EXPECT_EQ(w.ext->calls, Strings{c.retry});
      // A retry happens on a frame, so it can come slightly after the full second; rounding
      // removes that remainder.
      waits.push_back(std::round((w.clock->LocalMs() - from) / 1000));
    }
    EXPECT_EQ(waits, (std::vector<double>{1, 2, 4, 8, 16}));
    // Needed besides the list of waits, because a next pause of 32 seconds would also outlast the
    // frames run above.
    EXPECT_TRUE(w.world.log().Contains("not asking again this run"));

    // A success starts the count again.
    ConsentWorld again;
    again.Result(c.failure);
    // Just past the first pause of one second, so the retry goes out before the success arrives.
    again.clock->AdvanceMs(1100);
    again.world.RunFrame();
    // Marks the form as shown, so the load result only resets the counter and does not open the
    // form.
    if (std::string(c.success) == "consent_form_load_success") again.manager->form_shown = true;
    again.Result(c.success);
    // The sum covers both rows, whichever of the two counters the failure had raised.
    EXPECT_EQ(again.manager->info_retry.failures + again.manager->load_retry.failures, 0);
  }
}

}  // namespace
