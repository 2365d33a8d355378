/*
 * Runs interstitials, rewarded videos and the banner through the mobile ads client. A show either
 * schedules a ready ad for a later frame or asks for a load and starts a timer; the block flag set
 * at that moment refuses further full-screen shows of both kinds. OnEarlyUpdate hands a due show
 * to the client and OnPreDraw ends waits that ran too long. OnAsync passes the client's results to
 * OnResult, which raises the ad events, lowers the block and reloads what was used.
 */
#include "services/oKVL_GoogleMobileAds.h"

#include <cmath>

#include "engine/graphics.h"
#include "engine/json.h"
#include "engine/world.h"
#include "services/oKVL_GameServicesManager.h"

ENG_REGISTER(oKVL_GoogleMobileAds);

namespace {
bool IsBool(const eng::Value& v) {
  return v.IsBool();
}
bool IsText(const eng::Value& v) {
  return v.IsText();
}
}  // namespace

void oKVL_GoogleMobileAds::OnCreate() {
  oKVL_Ads::OnCreate();
  // May be null; each use below checks it, so the manager also runs where the world has no ads
  // client.
  client_ = MobileAdsClientOf(world());
  // Over every widget: the block and its word go in the last pass.
  depth = -100000;
}

void oKVL_GoogleMobileAds::Initialize() {
  if (!client_) return;
  if (!test_device_id.empty()) client_->UseTestDevice(test_device_id);
  client_->SetAllowPersonalizedAds(ads_personalized);
  client_->Initialize(interstitial_id, app_id);
}

void oKVL_GoogleMobileAds::LoadInterstitial() {
  if (client_) client_->LoadInterstitial();
}

void oKVL_GoogleMobileAds::LoadRewardedVideo(const std::string& unit) {
  // A given unit replaces the remembered one, so the calls without an argument, from a show or a
  // reload, ask for the same unit again.
  if (!unit.empty()) rewarded_id = unit;
  if (client_) client_->LoadRewardedVideo(rewarded_id);
}

void oKVL_GoogleMobileAds::ShowInterstitial() {
  // A request made while another show is pending or on screen ends at once with the failed event
  // and leaves the first one's block and timers alone.
  if (show_screen_block) {
    kvl_ads_show_event(EV_ADSHOW_INTERSTITIAL_FAILED);
    return;
  }
  show_screen_block = true;
  if (ad_loaded > 0) {
    ScheduleInterstitial();
  } else {
    LoadInterstitial();
    // The timer is both the deadline and the mark that a show waits: OnInterstitialLoad schedules
    // the show only while it is above 0. An ad that arrives after the deadline is kept for the
    // next request.
    load_interstitial_timer = load_ad_timeout;
  }
}

void oKVL_GoogleMobileAds::ShowRewardedVideo() {
  Log("showAD30 # " + rewarded_id);
  if (show_screen_block) {
    kvl_ads_show_event(EV_ADSHOW_REWARDED_FAILED);
    return;
  }
  show_screen_block = true;
  if (reward_loaded > 0) {
    ScheduleRewarded();
  } else {
    LoadRewardedVideo();
    load_reward_timer = load_ad_timeout;
  }
}

void oKVL_GoogleMobileAds::ScheduleInterstitial() {
  // With the default delay of 1, a show scheduled in frame 100 is due in frame 101 and goes out in
  // OnEarlyUpdate.
  interstitial_due_ = world().frame() + static_cast<std::uint64_t>(show_ad_delay_steps);
  kvl_ads_show_event(EV_ADSHOW_INTERSTITIAL_STARTING);
}

void oKVL_GoogleMobileAds::ScheduleRewarded() {
  rewarded_due_ = world().frame() + static_cast<std::uint64_t>(show_ad_delay_steps);
  kvl_ads_show_event(EV_ADSHOW_REWARDED_STARTING);
}

void oKVL_GoogleMobileAds::OnEarlyUpdate() {
  const std::uint64_t now = world().frame();
  if (interstitial_due_ != 0 && now >= interstitial_due_) {
    // Back to 0, the mark for nothing scheduled, so the show runs once and not on each later
    // frame.
    interstitial_due_ = 0;
    if (client_) client_->ShowInterstitial();
    // The ad counts as used when it is handed over, not when it closes. Going from 1 to 0 here is
    // what makes ReloadInterstitialIfUsed fetch a new one after the close or a failed opening.
    if (--ad_loaded <= 0) kvl_ads_load_event(EV_ADLOAD_INTERSTITIAL_USED);
  }
  if (rewarded_due_ != 0 && now >= rewarded_due_) {
    rewarded_due_ = 0;
    if (client_) client_->ShowRewardedVideo();
    if (--reward_loaded <= 0) kvl_ads_load_event(EV_ADLOAD_REWARDED_USED);
  }
}

void oKVL_GoogleMobileAds::OnPreDraw() {
  if (!show_screen_block) return;
  // Waits run on real frame time, so a slow device waits as long.
  const double dt = world().delta_time_us() / 1e6;
  // One wait is counted down per frame, the interstitial's first. At 60 frames a second dt is
  // about 0.0167, so a wait of 5 s ends after about 300 frames.
  if (load_interstitial_timer > 0) {
    load_interstitial_timer -= dt;
    if (load_interstitial_timer <= 0) {
      load_interstitial_timer = 0;
      // Both kinds share the block, so it stays up while a rewarded show is still waiting.
      show_screen_block = load_reward_timer > 0;
      kvl_ads_show_event(EV_ADSHOW_INTERSTITIAL_FAILED);
    }
  } else if (load_reward_timer > 0) {
    load_reward_timer -= dt;
    if (load_reward_timer <= 0) {
      load_reward_timer = 0;
      show_screen_block = false;
      kvl_ads_show_event(EV_ADSHOW_REWARDED_FAILED);
    }
  }
}

void oKVL_GoogleMobileAds::OnDrawGui() {
  if (!show_screen_block) return;
  eng::Graphics& g = world().graphics();
  const double w = g.gui_width(), h = g.gui_height();
  g.SetColor(eng::kBlack);
  g.SetAlpha(screen_block_alpha);
  g.DrawRect(0, 0, w, h);
  // Only the backdrop is translucent; the word is drawn opaque.
  g.SetAlpha(1);
  g.SetColor(eng::kWhite);
  g.SetFont("s1_en");
  g.SetHAlign(eng::HAlign::kCenter);
  g.SetVAlign(eng::VAlign::kMiddle);
  g.DrawText(w / 2, h / 2, "LOADING");
  // The alignment goes back to left and top, or text drawn later with the same graphics state
  // would be centred.
  g.SetHAlign(eng::HAlign::kLeft);
  g.SetVAlign(eng::VAlign::kTop);
}

void oKVL_GoogleMobileAds::LoadBanner(const std::string& unit) {
  if (!_banner_enabled) return;
  if (!unit.empty()) banner_id = unit;
  const eng::Graphics& g = world().graphics();
  // A 320 x 50 banner centred on the bottom edge.
  if (client_) {
    // On a GUI of 1081 x 1920 the corner lies at x = 540 - 160 = 380 and y = 1870; the floor keeps
    // x whole on odd widths.
    client_->AddBanner(banner_id, 1, std::floor(g.gui_width() / 2) - 160, g.gui_height() - 50);
  }
}

void oKVL_GoogleMobileAds::ShowBanner() {
  // A show request with banners disabled hides the banner, so one brought up while they were
  // enabled goes away too.
  if (_banner_enabled) {
    if (client_) client_->ShowBanner();
    banner_showing = true;
  } else {
    if (client_) client_->HideBanner();
    banner_showing = false;
  }
}

void oKVL_GoogleMobileAds::HideBanner() {
  if (client_) client_->HideBanner();
  banner_showing = false;
}

void oKVL_GoogleMobileAds::SetAppVolume(double v) {
  if (client_) client_->SetAppVolume(v);
}

void oKVL_GoogleMobileAds::SetAllowPersonalizedAds(bool on) {
  ads_personalized = on;
  if (client_) client_->SetAllowPersonalizedAds(on);
}

// Gives 1 for yes, 0 for no, and -1 without a client or when the client answers below 0. A yes is
// also kept in ads_personalized, which Initialize passes on.
int oKVL_GoogleMobileAds::GetAllowPersonalizedAds() {
  const double v = client_ ? client_->GetAllowPersonalizedAds() : -1;
  if (v == 0) return 0;
  if (v > 0) {
    ads_personalized = true;
    return 1;
  }
  return -1;
}

void oKVL_GoogleMobileAds::SetUnderAgeOfConsent(bool on) {
  if (client_) client_->SetUnderAgeOfConsent(on);
}

int oKVL_GoogleMobileAds::GetUnderAgeOfConsent() {
  const double v = client_ ? client_->GetUnderAgeOfConsent() : -1;
  if (v == 0) return 0;
  return v > 0 ? 1 : -1;
}

void oKVL_GoogleMobileAds::SetMaxContentRating(int code) {
  if (client_) client_->SetMaxAdContentRating(ad_rating_text(code));
}

int oKVL_GoogleMobileAds::GetMaxContentRating() {
  return client_ ? ad_rating_code(client_->GetMaxAdContentRating()) : MAX_AD_RATING_NONE;
}

void oKVL_GoogleMobileAds::OnAsync(eng::AsyncKind kind, const eng::Value& data) {
  if (kind != eng::AsyncKind::kSocial || !data.IsMap()) return;
  const eng::Value& id = data.Get("id");
  // Results of other services come in as social results too. The id is read without AsyncField,
  // which would log one of another kind.
  if (!id.IsNumber() || id.AsNumber() != KVL_ADS_RESULT_ID) return;
  const eng::Value& type = AsyncField(data, "type", &IsText);
  if (!type.IsText()) return;
  OnResult(type.AsText(), data);
}

void oKVL_GoogleMobileAds::OnResult(const std::string& type, const eng::Value& data) {
  if (type == "init_complete") {
    is_init = true;
  } else if (type == "interstitial_load") {
    const eng::Value& loaded = AsyncField(data, "loaded", &IsBool);
    // A missing or non-boolean field counts as a failed load.
    OnInterstitialLoad(loaded.IsBool() && loaded.AsBool());
  } else if (type == "interstitial_opened") {
    ad_showing = true;
    kvl_ads_show_event(EV_ADSHOW_INTERSTITIAL_OPENED);
  } else if (type == "interstitial_openfailed") {
    ad_showing = false;
    kvl_ads_show_event(EV_ADSHOW_INTERSTITIAL_FAILED);
    show_screen_block = false;
    ReloadInterstitialIfUsed();
  } else if (type == "interstitial_closed") {
    // Only an ad that opened pays its reward.
    kvl_ads_show_event(ad_showing ? EV_ADSHOW_INTERSTITIAL_CLOSED : EV_ADSHOW_INTERSTITIAL_FAILED);
    // Cleared after the event above has read it, so the next close without an opening reports a
    // failure.
    ad_showing = false;
    show_screen_block = false;
    ReloadInterstitialIfUsed();
  } else if (type == "rewardedvideo_adloaded") {
    // Set rather than incremented: one video is held, and a repeated notice does not count twice.
    reward_loaded = 1;
    kvl_ads_load_event(EV_ADLOAD_REWARDED_LOADED);
    // A running timer means the player is waiting behind the block, so the load leads straight to
    // the show; otherwise the video just stays ready.
    if (load_reward_timer > 0) {
      load_reward_timer = 0;
      ScheduleRewarded();
    }
  } else if (type == "rewardedvideo_loadfailed") {
    OnRewardedLoadFailed(AsyncField(data, "errorcode", &AsyncIsNumber));
  } else if (type == "rewardedvideo_adopened") {
    kvl_ads_show_event(EV_ADSHOW_REWARDED_OPENED);
  } else if (type == "rewardedvideo_adopenfailed") {
    kvl_ads_show_event(EV_ADSHOW_REWARDED_FAILED);
    show_screen_block = false;
    ReloadRewardedIfUsed();
  } else if (type == "rewardedvideo_watched") {
    // Watching and closing arrive as separate results; the block stays up until the close.
    kvl_ads_show_event(EV_ADSHOW_REWARDED_WATCHED);
  } else if (type == "rewardedvideo_adclosed") {
    kvl_ads_show_event(EV_ADSHOW_REWARDED_CLOSED);
    show_screen_block = false;
    ReloadRewardedIfUsed();
  } else if (type == "banner_load") {
    const eng::Value& loaded = AsyncField(data, "loaded", &IsBool);
    _banner_loaded = loaded.IsBool() && loaded.AsBool();
    if (_banner_loaded) {
      const eng::Value& bw = AsyncField(data, "width", &AsyncIsNumber);
      const eng::Value& bh = AsyncField(data, "height", &AsyncIsNumber);
      Log("Banner loaded: " + eng::JsonNumber(bw.AsNumber(0)) + " x " +
          eng::JsonNumber(bh.AsNumber(0)));
      kvl_ads_load_event(EV_ADLOAD_BANNER_LOADED);
    } else {
      kvl_ads_load_event(EV_ADLOAD_BANNER_FAILED);
    }
  }
}

void oKVL_GoogleMobileAds::OnInterstitialLoad(bool loaded) {
  if (loaded) {
    ad_loaded = 1;
    kvl_ads_load_event(EV_ADLOAD_INTERSTITIAL_LOADED);
    if (load_interstitial_timer > 0) {
      load_interstitial_timer = 0;
      ScheduleInterstitial();
    }
    return;
  }
  // A waiting show fails now instead of at its deadline, even when the retry below is sent.
  if (load_interstitial_timer > 0) {
    load_interstitial_timer = 0;
    show_screen_block = load_reward_timer > 0;
    kvl_ads_show_event(EV_ADSHOW_INTERSTITIAL_FAILED);
  }
  // One retry, and only for an ad that had been counted ready.
  if (ad_loaded > 0) {
    // Lowering the count limits the retry: from 1 the first failure gives 0 and loads again, and a
    // second failure finds 0 and stops.
    --ad_loaded;
    Log(">>> AdMob Ad load failed : retrying");
    LoadInterstitial();
  } else {
    Log(">>> AdMob Ad load failed : exceeded max retry");
  }
  kvl_ads_load_event(EV_ADLOAD_INTERSTITIAL_FAILED);
}

void oKVL_GoogleMobileAds::OnRewardedLoadFailed(const eng::Value& code) {
  if (load_reward_timer > 0) {
    load_reward_timer = 0;
    show_screen_block = false;
    kvl_ads_show_event(EV_ADSHOW_REWARDED_FAILED);
  }
  Log(">>> AdMob RewardedAd load failed with error code: " +
      (code.IsNumber() ? eng::JsonNumber(code.AsNumber()) : std::string("unknown")));
  // The same single retry as for interstitials, under the remembered unit.
  if (reward_loaded > 0) {
    --reward_loaded;
    LoadRewardedVideo();
  }
  kvl_ads_load_event(EV_ADLOAD_REWARDED_FAILED);
}

void oKVL_GoogleMobileAds::ReloadInterstitialIfUsed() {
  // A count still above 0 means a ready ad is held, and no second one is requested.
  if (ad_loaded <= 0) LoadInterstitial();
}

void oKVL_GoogleMobileAds::ReloadRewardedIfUsed() {
  if (reward_loaded <= 0) LoadRewardedVideo();
}
