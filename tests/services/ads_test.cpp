/*
 * Drives the ad calls of the game against a phone manager and a desktop imitation, and checks the
 * events, client calls and blocked screen that result. On a phone the manager passes its work to a
 * scripted client, and the tests post the service's answers as asynchronous results. The imitation
 * answers loads at once and takes the outcome of a show from keys and taps. Events land in a
 * recorder as short texts, so one list comparison covers both what was reported and in which
 * order. The manager is made by kvl_ads_prep, which reads the settings, so client and identifiers
 * have to be in place before it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/keys.h"
#include "scripted_ads.h"
#include "services/kvl_ads_fn.h"
#include "services/oKVL_FakeAds.h"
#include "services/oKVL_GoogleMobileAds.h"
#include "services_world.h"
#include "support/ui_device.h"

namespace {

using Strings = std::vector<std::string>;

// Has to match the recorder's own format, a word, a space and the event's number, as the tests
// compare plain texts.
std::string Show(int id) {
  return "show " + std::to_string(id);
}
std::string Load(int id) {
  return "load " + std::to_string(id);
}

// The id marks a result as one about ads; the manager ignores a result that carries another id,
// whatever its type says.
eng::Value AdResult(const std::string& type) {
  return Map({{"id", KVL_ADS_RESULT_ID}, {"type", type}});
}

// Runs a call in the next frame's update, where the game's own calls come
// from (a click, a handler).
class oCallInFrame : public eng::Instance {
  ENG_OBJECT(oCallInFrame, eng::Instance)
 public:
  // The call is moved out and the member cleared before it runs. A call that sets a new one would
  // otherwise have it wiped afterwards, and a moved-from std::function is not sure to be empty.
  void OnUpdate() override {
    if (!call) return;
    auto run = std::move(call);
    call = nullptr;
    run();
  }
  // Holds one call at most: a second one set before the next update replaces the first.
  std::function<void()> call;
};

// A phone with a scripted ad client, its manager and an event recorder.
struct PhoneAds : ServicesWorld {
  // The order matters: client and settings come before the prep that uses them, and the recorder
  // is there early enough to hear what the prep reports. Meant for Android and iOS, the systems on
  // which the cast at the end finds a phone manager.
  explicit PhoneAds(eng::OsType os = eng::OsType::kAndroid) : ServicesWorld(os) {
    MobileAdsClientOf(world) = client;
    AdSettings& s = AdSettingsOf(world);
    // In order: app, interstitial, rewarded video, banner and test device. Android has no test
    // device, which lets a test check that none is passed on.
    s.android = {"app-a", "int-a", "rew-a", "ban-a", ""};
    s.ios = {"app-i", "int-i", "rew-i", "ban-i", "dev-i"};
    recorder = world.Create<oAdEventRecorder>();
    caller = world.Create<oCallInFrame>()->id();
    gma = dynamic_cast<oKVL_GoogleMobileAds*>(kvl_ads_prep());
  }
  // The manager has handled the result when this returns, so its state can be checked without
  // running a frame. Without a key the result carries just its id and type.
  void Result(const std::string& type, const char* key = nullptr, eng::Value v = {}) {
    eng::Value r = AdResult(type);
    if (key) r.Set(key, v);
    Post(eng::AsyncKind::kSocial, r);
  }
  // Runs frames of a tenth of a second. The small margin absorbs rounding: ten additions of 0.1
  // stop just short of 1, and without it Seconds(1) would run an eleventh frame.
  void Seconds(double s) {
    for (double t = 0; t < s - 1e-9; t += 0.1) world.RunFrame(0.1);
  }
  // Asks in a frame of its own; the asked-for show runs in the next one.
  void Ask(std::function<void()> fn) {
    world.Find<oCallInFrame>(caller)->call = std::move(fn);
    world.RunFrame();
  }
  // Empties the recorder as well, so the next comparison starts from nothing.
  Strings Take() {
    Strings e = recorder->events;
    recorder->events.clear();
    return e;
  }
  // Shared with the world, so a test can read the calls while the manager uses the same client. As
  // a member initialiser it exists before the constructor's body hands it over.
  std::shared_ptr<ScriptedMobileAds> client = std::make_shared<ScriptedMobileAds>();
  oAdEventRecorder* recorder = nullptr;
  oKVL_GoogleMobileAds* gma = nullptr;
  eng::InstanceId caller = eng::kNoInstance;
};

TEST(Ads, TheSystemPicksTheManager) {
  struct Case {
    eng::OsType os;
    bool test_lab;
    const char* manager;  // null: none
  };
  // The test lab turns an Android phone over to the imitation, so no real ads are asked for there.
  // tvOS and unknown systems get no manager at all.
  const Case cases[] = {
      {eng::OsType::kAndroid, false, "oKVL_GoogleMobileAds"},
      {eng::OsType::kAndroid, true, "oKVL_FakeAds"},
      {eng::OsType::kIos, false, "oKVL_GoogleMobileAds"},
      {eng::OsType::kTvos, false, nullptr},
      {eng::OsType::kWindows, false, "oKVL_FakeAds"},
      {eng::OsType::kMacos, false, "oKVL_FakeAds"},
      {eng::OsType::kLinux, false, "oKVL_FakeAds"},
      {eng::OsType::kOther, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(eng::OsTypeName(c.os)) + (c.test_lab ? " in the test lab" : ""));
    eng::WorldOptions o;
    o.os_type = c.os;
    o.in_test_lab = c.test_lab;
    eng::World world(std::move(o));
    eng::World::Scope scope(world);
    oKVL_Ads* m = kvl_ads_prep();
    // Ads count as enabled even where no manager exists, so this flag doesn't tell whether an ad
    // can be shown.
    EXPECT_TRUE(kvl_ads_enabled_flag());
    if (!c.manager) {
      EXPECT_EQ(m, nullptr);
      // Without a manager the questions are answered with no instead of failing.
      EXPECT_FALSE(Kavelin_IsInterstitialLoaded());
      EXPECT_FALSE(Kavelin_IsRewardedVideoLoaded());
      EXPECT_FALSE(Kavelin_IsBannerLoaded());
      continue;
    }
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->type().name, c.manager);
    EXPECT_TRUE(m->persistent);
    // A second prep hands back the same manager; the count makes sure that no other was left in
    // the room.
    EXPECT_EQ(kvl_ads_prep(), m);
    EXPECT_EQ(world.Count(oKVL_Ads::StaticType()), 1);
  }
}

TEST(Ads, ThePhonesTakeTheirIdentifiersOnEveryPrep) {
  PhoneAds android;
  EXPECT_EQ(android.gma->interstitial_id, "int-a");
  EXPECT_EQ(android.gma->test_device_id, "");
  // A changed identifier lasts until the next prep, which copies the settings over it again. A
  // lasting change therefore belongs in the settings.
  android.gma->interstitial_id = "changed";
  kvl_ads_prep();
  EXPECT_EQ(android.gma->interstitial_id, "int-a");
  // The call list has not been cleared since construction, so the comparison below covers both
  // preps as well as this init.
  kvl_ads_init(true);
  // No test device unless one is set.
  EXPECT_EQ(android.client->calls, (Strings{"personalised 1", "personalised 1", "init int-a app-a",
                                            "load interstitial", "banner ban-a 1 116 364"}));

  PhoneAds ios(eng::OsType::kIos);
  // Without an argument personalised ads are off. The test device is passed on before the init
  // call, between the two consent calls.
  kvl_ads_init();
  EXPECT_EQ(ios.client->calls,
            (Strings{"personalised 0", "test device dev-i", "personalised 0", "init int-i app-i",
                     "load interstitial", "banner ban-i 1 116 364"}));
}

TEST(Ads, WithoutAPrepTheFrontEndPaysWithoutAnAd) {
  ServicesWorld w(eng::OsType::kOther);
  auto* rec = w.world.Create<oAdEventRecorder>();
  // No prep has run yet, and the game still gets its normal ending, including the reward.
  Kavelin_ShowInterstitial();
  Kavelin_ShowRewardedVideo();
  EXPECT_EQ(rec->events,
            (Strings{Show(EV_ADSHOW_INTERSTITIAL_CLOSED), Show(EV_ADSHOW_REWARDED_WATCHED),
                     Show(EV_ADSHOW_REWARDED_CLOSED)}));
  // A system without ads, once prepared, fails every show.
  rec->events.clear();
  // There was no manager before and there is none now; what changes the outcome is that a prep has
  // been asked for.
  kvl_ads_prep();
  Kavelin_ShowInterstitial();
  Kavelin_ShowRewardedVideo();
  EXPECT_EQ(rec->events,
            (Strings{Show(EV_ADSHOW_INTERSTITIAL_FAILED), Show(EV_ADSHOW_REWARDED_FAILED)}));
  EXPECT_TRUE(kvl_is_ads_enabled());
}

TEST(Ads, ThePhoneManagerShowsAsItsClientAnswers) {
  struct Case {
    const char* name;
    std::function<void(PhoneAds&)> run;
    Strings events;
    // Whether the wait's block still covers the screen when the run is over; true where the show
    // has not yet been closed or has failed to end.
    bool block_after;
    Strings calls;  // the client's calls after the prep, when checked
  };
  const Case cases[] = {
      {"an interstitial that is ready shows one frame after it starts",
       [](PhoneAds& p) {
         // The ad is counted as loaded before the show is asked for, so no wait is needed.
         p.Result("interstitial_load", "loaded", true);
         p.Ask(Kavelin_ShowInterstitial);
         // The asking frame reports the start and uses up the counted ad, but the client hears of
         // the show a frame later.
         EXPECT_EQ(p.client->Count("show interstitial"), 0);
         p.world.RunFrame();
         EXPECT_EQ(p.client->Count("show interstitial"), 1);
         // The replacement is loaded after the show, on one of these later results: the next case
         // stops at the show, and its calls end there.
         p.Result("interstitial_opened");
         p.Result("interstitial_closed");
       },
       {Load(EV_ADLOAD_INTERSTITIAL_LOADED), Show(EV_ADSHOW_INTERSTITIAL_STARTING),
        Load(EV_ADLOAD_INTERSTITIAL_USED), Show(EV_ADSHOW_INTERSTITIAL_OPENED),
        Show(EV_ADSHOW_INTERSTITIAL_CLOSED)},
       false,
       {"show interstitial", "load interstitial"}},
      {"none ready: loading for 2 s, then the show",
       [](PhoneAds& p) {
         p.Ask(Kavelin_ShowInterstitial);
         p.Seconds(2);
         // Two seconds are well inside the five that a show may wait, and the block is up
         // meanwhile.
         EXPECT_TRUE(p.gma->show_screen_block);
         p.Result("interstitial_load", "loaded", true);
         p.world.RunFrame();
       },
       {Load(EV_ADLOAD_INTERSTITIAL_LOADED), Show(EV_ADSHOW_INTERSTITIAL_STARTING),
        Load(EV_ADLOAD_INTERSTITIAL_USED)},
       true,
       {"load interstitial", "show interstitial"}},
      {"none ready and the load fails after 2 s",
       [](PhoneAds& p) {
         p.Ask(Kavelin_ShowInterstitial);
         p.Seconds(2);
         // A failed load ends the wait at once, and the show's failure is reported before the
         // load's. No ad was counted, so no second load is asked for.
         p.Result("interstitial_load", "loaded", false);
       },
       {Show(EV_ADSHOW_INTERSTITIAL_FAILED), Load(EV_ADLOAD_INTERSTITIAL_FAILED)},
       false,
       {"load interstitial"}},
      {"no result within 5 s; a late one only counts the ad",
       [](PhoneAds& p) {
         p.Ask(Kavelin_ShowInterstitial);
         // A tenth past the limit of 5 s. The show has failed by then, and the block must be gone
         // before the late result comes in.
         p.Seconds(5.1);
         EXPECT_FALSE(p.gma->show_screen_block);
         p.Result("interstitial_load", "loaded", true);
         p.world.RunFrame();
         // The late ad is kept for the next show and doesn't start the one that has already
         // failed.
         EXPECT_EQ(p.gma->ad_loaded, 1);
       },
       {Show(EV_ADSHOW_INTERSTITIAL_FAILED), Load(EV_ADLOAD_INTERSTITIAL_LOADED)},
       false,
       {"load interstitial"}},
      {"an interstitial asked for while a rewarded video waits is refused",
       [](PhoneAds& p) {
         p.Ask(Kavelin_ShowRewardedVideo);
         p.Ask(Kavelin_ShowInterstitial);
         p.Seconds(1);
         // The refused interstitial must leave the other wait running: its timer still counts, and
         // the video shows as soon as it is loaded.
         EXPECT_GT(p.gma->load_reward_timer, 0);
         p.Result("rewardedvideo_adloaded");
         p.world.RunFrame();
       },
       {Show(EV_ADSHOW_INTERSTITIAL_FAILED), Load(EV_ADLOAD_REWARDED_LOADED),
        Show(EV_ADSHOW_REWARDED_STARTING), Load(EV_ADLOAD_REWARDED_USED)},
       true,
       {"load rewarded rew-a", "show rewarded"}},
      {"an interstitial that closes unopened pays nothing",
       [](PhoneAds& p) {
         p.Result("interstitial_load", "loaded", true);
         p.Ask(Kavelin_ShowInterstitial);
         p.world.RunFrame();
         // Closing without an opened result before it reports a failure, so game code that rewards
         // the closed event gives nothing here.
         p.Result("interstitial_closed");
       },
       {Load(EV_ADLOAD_INTERSTITIAL_LOADED), Show(EV_ADSHOW_INTERSTITIAL_STARTING),
        Load(EV_ADLOAD_INTERSTITIAL_USED), Show(EV_ADSHOW_INTERSTITIAL_FAILED)},
       false,
       {}},
      {"a rewarded video watched to the end",
       [](PhoneAds& p) {
         p.Result("rewardedvideo_adloaded");
         p.Ask(Kavelin_ShowRewardedVideo);
         p.world.RunFrame();
         // Watched is reported apart from closed and before it, so a reward can hang on the
         // watching alone.
         p.Result("rewardedvideo_adopened");
         p.Result("rewardedvideo_watched");
         p.Result("rewardedvideo_adclosed");
       },
       {Load(EV_ADLOAD_REWARDED_LOADED), Show(EV_ADSHOW_REWARDED_STARTING),
        Load(EV_ADLOAD_REWARDED_USED), Show(EV_ADSHOW_REWARDED_OPENED),
        Show(EV_ADSHOW_REWARDED_WATCHED), Show(EV_ADSHOW_REWARDED_CLOSED)},
       false,
       {"show rewarded", "load rewarded rew-a"}},
      {"a rewarded wait that times out",
       [](PhoneAds& p) {
         p.Ask(Kavelin_ShowRewardedVideo);
         // 4.9 s and then 0.2 s put the limit of 5 s between the two checks: still blocked before
         // it, failed after it.
         p.Seconds(4.9);
         EXPECT_TRUE(p.gma->show_screen_block);
         p.Seconds(0.2);
       },
       {Show(EV_ADSHOW_REWARDED_FAILED)},
       false,
       {"load rewarded rew-a"}},
      {"a rewarded video that fails to open",
       [](PhoneAds& p) {
         p.Result("rewardedvideo_adloaded");
         p.Ask(Kavelin_ShowRewardedVideo);
         p.world.RunFrame();
         // The counted ad was used when the show started, so the failure to open also leads to
         // loading a new one.
         p.Result("rewardedvideo_adopenfailed");
       },
       {Load(EV_ADLOAD_REWARDED_LOADED), Show(EV_ADSHOW_REWARDED_STARTING),
        Load(EV_ADLOAD_REWARDED_USED), Show(EV_ADSHOW_REWARDED_FAILED)},
       false,
       {"show rewarded", "load rewarded rew-a"}},
      {"a second show while the first waits fails at once",
       [](PhoneAds& p) {
         p.Ask(Kavelin_ShowRewardedVideo);
         // The first show goes on waiting, which is why the block stays up and a single load has
         // been asked for.
         p.Ask(Kavelin_ShowRewardedVideo);
       },
       {Show(EV_ADSHOW_REWARDED_FAILED)},
       true,
       {"load rewarded rew-a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhoneAds p;
    // Drops whatever the construction asked of the client, so the lists hold the case's own calls.
    p.client->calls.clear();
    c.run(p);
    EXPECT_EQ(p.Take(), c.events);
    EXPECT_EQ(p.gma->show_screen_block, c.block_after);
    // An empty list means not checked, not that no calls are expected. A case that needs none has
    // to count them itself.
    if (!c.calls.empty()) {
      EXPECT_EQ(p.client->calls, c.calls);
    }
  }
}

TEST(Ads, AFailedLoadIsRetriedOnceAndOnlyForACountedAd) {
  struct Case {
    const char* name;
    int counted;      // ad_loaded / reward_loaded before the failure
    int loads_after;  // loads asked for by the failure
  };
  const Case cases[] = {{"a counted ad", 1, 1}, {"none counted", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhoneAds p;
    p.client->calls.clear();
    // The counters are set directly, which stands for an ad loaded earlier without posting results
    // for it.
    p.gma->ad_loaded = c.counted;
    p.gma->reward_loaded = c.counted;
    // With 1 counted, the failure takes the counter to 0 and asks for one new load. When that
    // fails too, the counter is already 0 and nothing follows, so a service that is down can't
    // cause an endless row of loads.
    p.Result("interstitial_load", "loaded", false);
    p.Result("rewardedvideo_loadfailed", "errorcode", 3);
    EXPECT_EQ(p.client->Count("load interstitial"), c.loads_after);
    EXPECT_EQ(p.client->Count("load rewarded rew-a"), c.loads_after);
    // The retry's own failure asks for nothing more.
    p.client->calls.clear();
    p.Result("interstitial_load", "loaded", false);
    p.Result("rewardedvideo_loadfailed", "errorcode", 3);
    EXPECT_TRUE(p.client->calls.empty());
    EXPECT_EQ(p.gma->ad_loaded, 0);
    EXPECT_EQ(p.gma->reward_loaded, 0);
  }
}

TEST(Ads, ConsentSettingsGoThroughTheClient) {
  PhoneAds p;
  // -1 stands for not set yet and differs from 0, which is a given no.
  EXPECT_EQ(p.gma->GetAllowPersonalizedAds(), -1);
  EXPECT_EQ(p.gma->GetUnderAgeOfConsent(), -1);
  struct Case {
    int code;
    const char* text;
  };
  // A code without a rating of its own sends an empty text, and 7 then reads back as 0, so the
  // number passed in is not simply kept.
  const Case cases[] = {{1, "G"}, {2, "PG"}, {0, ""}, {7, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    p.gma->SetMaxContentRating(c.code);
    EXPECT_EQ(p.client->rating, c.text);
    EXPECT_EQ(p.gma->GetMaxContentRating(), c.code == 7 ? 0 : c.code);
  }
  // The getter asks the client and reduces its answer to 0 or 1: 3 becomes 1. It also brings the
  // manager's own flag into line, so calling it changes state.
  p.client->personalised = 3;
  EXPECT_EQ(p.gma->GetAllowPersonalizedAds(), 1);
  EXPECT_TRUE(p.gma->ads_personalized);
  p.gma->SetUnderAgeOfConsent(false);
  EXPECT_EQ(p.gma->GetUnderAgeOfConsent(), 0);
}

TEST(Ads, ADisabledBannerStaysHidden) {
  PhoneAds p;
  // Loaded first, so that the later refusal to show comes from the switch and not from a missing
  // banner.
  p.Result("banner_load", "loaded", true);
  Kavelin_ShowBanner();
  EXPECT_TRUE(p.gma->IsBannerShowing());
  Kavelin_SetBannerEnabled(false);
  EXPECT_FALSE(p.gma->IsBannerShowing());
  // Cleared after the banner was switched off: of the load and the show that follow, the client
  // sees neither, just one more request to hide.
  p.client->calls.clear();
  Kavelin_LoadBanner();
  Kavelin_ShowBanner();
  EXPECT_FALSE(p.gma->IsBannerShowing());
  EXPECT_EQ(p.client->calls, (Strings{"hide banner"}));
}

TEST(Ads, AResultOfTheWrongKindCountsAsMissing) {
  PhoneAds p;
  // The loaded flag must be a real boolean. The text "yes" and the number 1 would pass for true in
  // a loose test, yet both are reported as failed loads.
  p.Result("interstitial_load", "loaded", "yes");
  p.Result("banner_load", "loaded", 1);
  EXPECT_EQ(p.Take(),
            (Strings{Load(EV_ADLOAD_INTERSTITIAL_FAILED), Load(EV_ADLOAD_BANNER_FAILED)}));
  EXPECT_FALSE(p.gma->IsBannerLoaded());
  // The type fits but the id is not that of an ad result, so the manager stays uninitialised until
  // the same type arrives with the right one.
  p.Post(eng::AsyncKind::kSocial, Map({{"id", 1}, {"type", "init_complete"}}));
  EXPECT_FALSE(p.gma->IsInitialized());
  p.Result("init_complete");
  EXPECT_TRUE(p.gma->IsInitialized());
}

TEST(Ads, TheWaitIsABlackBlockWithLoading) {
  UiDevice d(Lobby, eng::OsType::kIos);
  MobileAdsClientOf(d.world) = std::make_shared<ScriptedMobileAds>();
  auto* gma = dynamic_cast<oKVL_GoogleMobileAds*>(kvl_ads_prep());
  ASSERT_NE(gma, nullptr);
  // The scripted client gives no answer by itself and the test posts none, so the wait lasts until
  // it times out.
  Kavelin_ShowRewardedVideo();
  // Cleared so that the counts below cover one frame, in which the block and its text are all that
  // is drawn.
  d.gfx->shapes.clear();
  d.gfx->texts.clear();
  d.Run();
  ASSERT_EQ(d.gfx->shapes.size(), 1u);
  const DrawnShape& block = d.gfx->shapes[0];
  // The block covers the whole interface of 552 by 414, and the text is centred on half its width,
  // 276.
  EXPECT_EQ((std::vector<double>{block.x1, block.y1, block.x2, block.y2}),
            (std::vector<double>{0, 0, 552, 414}));
  EXPECT_EQ(block.color, eng::kBlack);
  EXPECT_DOUBLE_EQ(block.alpha, 0.5);
  ASSERT_EQ(d.gfx->texts.size(), 1u);
  EXPECT_EQ(d.gfx->texts[0].text, "LOADING");
  EXPECT_EQ(d.gfx->texts[0].color, eng::kWhite);
  EXPECT_DOUBLE_EQ(d.gfx->texts[0].x, 276);
  EXPECT_TRUE(gma->show_screen_block);
  // Five seconds at 60 frames each plus five frames to spare, enough for the wait to pass its
  // limit.
  d.Run(5 * 60 + 5);
  d.gfx->shapes.clear();
  d.Run();
  EXPECT_TRUE(d.gfx->shapes.empty());
}

// The desktop imitation on a device with the interface and scripted input.
struct FakeAdsDevice : UiDevice {
  // Whatever the prep itself reports is dropped, so a test's list begins with its own first call.
  FakeAdsDevice() : UiDevice(Lobby) {
    recorder = world.Create<oAdEventRecorder>();
    fake = dynamic_cast<oKVL_FakeAds*>(kvl_ads_prep());
    recorder->events.clear();
  }
  oAdEventRecorder* recorder = nullptr;
  oKVL_FakeAds* fake = nullptr;
};

TEST(FakeAds, LoadsSucceedAtOnce) {
  UiDevice d(Lobby);
  auto* rec = d.world.Create<oAdEventRecorder>();
  // The init alone brings the ready event, the interstitial and the banner; the rewarded video has
  // to be loaded by a call of its own. No frame runs, so the events come from within the calls.
  kvl_ads_init();
  Kavelin_LoadRewardedVideo();
  EXPECT_EQ(rec->events, (Strings{Load(EV_ADLOAD_FAKE_READY), Load(EV_ADLOAD_INTERSTITIAL_LOADED),
                                  Load(EV_ADLOAD_BANNER_LOADED), Load(EV_ADLOAD_REWARDED_LOADED)}));
  EXPECT_TRUE(Kavelin_IsInterstitialLoaded());
  EXPECT_TRUE(Kavelin_IsBannerLoaded());
}

TEST(FakeAds, TheInputDecidesWhatAShowReports) {
  struct Case {
    const char* name;
    bool interstitial;
    std::function<void(FakeAdsDevice&)> input;
    // Also decides the checks on the showing flag and on the disabled interface, so an empty list
    // claims more than silence.
    Strings after_open;  // empty: still showing
  };
  const auto space = [](FakeAdsDevice& d) { d.Key(eng::kKeySpace); };
  const auto escape = [](FakeAdsDevice& d) { d.Key(eng::kKeyEscape); };
  // The X sits in the top right corner and the V a little below the centre, at (276, 207); the tap
  // at height 100 lands on neither.
  const auto tap_x = [](FakeAdsDevice& d) { d.Tap(552 - 10, 10); };
  const auto tap_v = [](FakeAdsDevice& d) { d.Tap(276 + 20, 207 + 50 - 20); };
  const auto tap_middle = [](FakeAdsDevice& d) { d.Tap(276, 100); };
  // Space and the V stand for watching to the end, escape and the X for leaving early without the
  // reward. An interstitial has nothing to earn, so both keys just close it, and a tap where the V
  // would be does nothing.
  const Case cases[] = {
      {"rewarded, space",
       false,
       space,
       {Show(EV_ADSHOW_REWARDED_WATCHED), Show(EV_ADSHOW_REWARDED_CLOSED)}},
      {"rewarded, escape", false, escape, {Show(EV_ADSHOW_REWARDED_CLOSED)}},
      {"rewarded, the X", false, tap_x, {Show(EV_ADSHOW_REWARDED_CLOSED)}},
      {"rewarded, the V",
       false,
       tap_v,
       {Show(EV_ADSHOW_REWARDED_WATCHED), Show(EV_ADSHOW_REWARDED_CLOSED)}},
      {"rewarded, elsewhere", false, tap_middle, {}},
      {"interstitial, space", true, space, {Show(EV_ADSHOW_INTERSTITIAL_CLOSED)}},
      {"interstitial, escape", true, escape, {Show(EV_ADSHOW_INTERSTITIAL_CLOSED)}},
      {"interstitial, the X", true, tap_x, {Show(EV_ADSHOW_INTERSTITIAL_CLOSED)}},
      {"interstitial, where a V would be", true, tap_v, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeAdsDevice d;
    if (c.interstitial) {
      Kavelin_ShowInterstitial();
    } else {
      Kavelin_ShowRewardedVideo();
    }
    const int opened = c.interstitial ? EV_ADSHOW_INTERSTITIAL_OPENED : EV_ADSHOW_REWARDED_OPENED;
    EXPECT_EQ(d.recorder->events, Strings{Show(opened)});
    // One flag per event tells listeners that it came from the imitation.
    EXPECT_EQ(d.recorder->fake_flags, std::vector<bool>{true});
    EXPECT_EQ(d.fake->display_text, c.interstitial ? "Interstitial" : "RewardedVideo");
    // The panel needs about 0.2 s to come down; 15 frames are 0.25 s.
    d.Run(15);  // fully down
    d.recorder->events.clear();
    c.input(d);
    EXPECT_EQ(d.recorder->events, c.after_open);
    EXPECT_EQ(d.fake->showing, c.after_open.empty());
    // The interface is locked for as long as the ad shows and must be given back when it closes.
    EXPECT_EQ(d.ui->all_ui_disabled, c.after_open.empty());
  }
}

TEST(FakeAds, OneAdAtATime) {
  FakeAdsDevice d;
  Kavelin_ShowRewardedVideo();
  // Both refusals report a failure of the kind that was asked for, and the video on screen carries
  // on as the type showing.
  Kavelin_ShowInterstitial();
  Kavelin_ShowRewardedVideo();
  EXPECT_EQ(d.recorder->events,
            (Strings{Show(EV_ADSHOW_REWARDED_OPENED), Show(EV_ADSHOW_INTERSTITIAL_FAILED),
                     Show(EV_ADSHOW_REWARDED_FAILED)}));
  EXPECT_EQ(d.fake->showing_type, FAKE_AD_REWARDED);
}

TEST(FakeAds, ThePanelSlidesDownAndTheBannerSitsAtTheBottom) {
  FakeAdsDevice d;
  Kavelin_ShowRewardedVideo();
  d.Run(1, 0.1);
  // The panel is known by its shape, a rectangle from the top left corner across the full width.
  // If none was drawn an empty shape comes back, and the height check fails instead of the test
  // crashing.
  const auto panel = [&]() -> DrawnShape {
    for (const DrawnShape& s : d.gfx->shapes) {
      if (s.kind == DrawnShape::kRect && s.x1 == 0 && s.y1 == 0 && s.x2 == 552) return s;
    }
    return {};
  };
  // Half of 414 after 0.1 s, so the whole height is reached at 0.2 s.
  EXPECT_DOUBLE_EQ(panel().y2, 207);
  EXPECT_DOUBLE_EQ(panel().alpha, 0.9);
  // A long frame moves the clock by at most 0.33 s.
  d.Run(1, 0.05);
  EXPECT_NEAR(d.fake->anim_timer, 0.15, 1e-9);
  d.Run(1, 2.0);
  // The 2 s frame counts as 0.33: 0.15 + 0.33 = 0.48. A hitch therefore can't skip far ahead in
  // the animation.
  EXPECT_NEAR(d.fake->anim_timer, 0.48, 1e-9);
  d.gfx->shapes.clear();
  d.gfx->texts.clear();
  d.Run();
  EXPECT_DOUBLE_EQ(panel().y2, 414);
  Strings texts;
  for (const DrawnText& t : d.gfx->texts) texts.push_back(t.text);
  EXPECT_EQ(texts, (Strings{"X", "V", "RewardedVideo"}));
  int circles = 0;
  for (const DrawnShape& s : d.gfx->shapes) {
    if (s.kind != DrawnShape::kCircle) continue;
    ++circles;
    EXPECT_DOUBLE_EQ(s.x2, 25);
  }
  EXPECT_EQ(circles, 2);

  // Closes the video first, so the banner is the one shape left to be drawn.
  d.Key(eng::kKeyEscape);
  Kavelin_LoadBanner();
  Kavelin_ShowBanner();
  d.gfx->shapes.clear();
  d.gfx->texts.clear();
  d.Run();
  ASSERT_EQ(d.gfx->shapes.size(), 1u);
  const DrawnShape& b = d.gfx->shapes[0];
  // The banner takes the middle half of the width, from 138 to 414 of 552, and the bottom 50 px of
  // the height.
  EXPECT_EQ((std::vector<double>{b.x1, b.y1, b.x2, b.y2}),
            (std::vector<double>{138, 364, 414, 414}));
  EXPECT_EQ(b.color, eng::kWhite);
  ASSERT_EQ(d.gfx->texts.size(), 1u);
  EXPECT_EQ(d.gfx->texts[0].text, "This is a banner");
  Kavelin_SetBannerEnabled(false);
  d.gfx->shapes.clear();
  d.Run();
  EXPECT_TRUE(d.gfx->shapes.empty());
}

TEST(FakeAds, TheKeyOrTapThatClosesAnAdReachesNothingBehindIt) {
  struct Case {
    const char* name;
    std::function<void(FakeAdsDevice&)> close;
  };
  const Case cases[] = {
      {"escape", [](FakeAdsDevice& d) { d.Key(eng::kKeyEscape); }},
      {"space", [](FakeAdsDevice& d) { d.Key(eng::kKeySpace); }},
      {"the X", [](FakeAdsDevice& d) { d.Tap(552 - 10, 10); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeAdsDevice d;
    d.Widget(StandInType("Btn_Back"), "back", 10, 10);
    d.Widget(StandInType("Btn_Green"), "green", 20, 300);
    // The X is tapped at (542, 10), which falls on this widget once the ad is gone. The two
    // buttons above are there for the keys.
    d.Widget("under the X", 552 - 40, 0);
    d.Run(3);
    d.ui->LayerToggleActive("UI_Page");
    d.Run(3);
    Kavelin_ShowRewardedVideo();
    d.Run(15);
    c.close(d);
    // A few frames more, so that a click arriving late, after the interface is given back, would
    // be noticed too.
    d.Run(3);
    EXPECT_FALSE(d.fake->showing);
    EXPECT_TRUE(d.clicks.empty());
    // The interface takes the next key again.
    d.Key(eng::kKeyEscape);
    // Also proves that the back button does answer to escape, so the empty list before was the
    // ad's doing and not a dead button.
    EXPECT_EQ(d.clicks, Strings{"back"});
  }
}

}  // namespace
