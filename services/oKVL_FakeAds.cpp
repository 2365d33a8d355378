/*
 * Plays an ad as a window drawn over the game, raising the same events as a real one. Show opens
 * it and raises the opened event, OnLateUpdate runs its clock and waits for a press or key, and
 * Close raises the closing events. OnDrawGui paints the window and the banner from the fields
 * these methods set. The banner has its own flag and can be up with or without an ad.
 */
#include "services/oKVL_FakeAds.h"

#include <algorithm>
#include <cmath>

#include "core/kvle_events.h"
#include "engine/graphics.h"
#include "engine/input.h"
#include "engine/keys.h"
#include "engine/world.h"

ENG_REGISTER(oKVL_FakeAds);

namespace {
constexpr double kCircleRadius = 25;
constexpr double kCloseInset = 30;   // the "X" centre from the top and right edges
constexpr double kConfirmDrop = 50;  // the "V" centre below the panel's centre
constexpr double kHitSquare = 60;
constexpr double kBannerHeight = FAKE_BANNER_HEIGHT;

// Edges count as inside: with kHitSquare at 60, a press up to 30 from the centre on both axes is a
// hit.
bool InSquare(double px, double py, double cx, double cy) {
  return std::abs(px - cx) <= kHitSquare / 2 && std::abs(py - cy) <= kHitSquare / 2;
}

void DrawCentred(eng::Graphics& g, double x, double y, const std::string& text) {
  g.SetHAlign(eng::HAlign::kCenter);
  g.SetVAlign(eng::VAlign::kMiddle);
  g.DrawText(x, y, text);
  // Back to left and top, the alignment other text drawing would otherwise lose.
  g.SetHAlign(eng::HAlign::kLeft);
  g.SetVAlign(eng::VAlign::kTop);
}
}  // namespace

void oKVL_FakeAds::OnCreate() {
  oKVL_Ads::OnCreate();
  depth = -100000;
  kvl_ads_load_event(EV_ADLOAD_FAKE_READY);
}

void oKVL_FakeAds::LoadInterstitial() {
  kvl_ads_load_event(EV_ADLOAD_INTERSTITIAL_LOADED);
}

void oKVL_FakeAds::LoadRewardedVideo(const std::string& unit) {
  kvl_ads_load_event(EV_ADLOAD_REWARDED_LOADED);
}

void oKVL_FakeAds::LoadBanner(const std::string& unit) {
  // A disabled banner gets no event at all, neither loaded nor failed.
  if (_banner_enabled) kvl_ads_load_event(EV_ADLOAD_BANNER_LOADED);
}

void oKVL_FakeAds::ShowInterstitial() {
  Show(FAKE_AD_INTERSTITIAL);
}

void oKVL_FakeAds::ShowRewardedVideo() {
  Show(FAKE_AD_REWARDED);
}

void oKVL_FakeAds::Show(int type) {
  const bool interstitial = type == FAKE_AD_INTERSTITIAL;
  // One ad at a time, as the phone manager refuses while its block is up.
  if (showing) {
    // The refusal names the type just asked for; the ad already open keeps its type, text and
    // clock.
    kvl_ads_show_event(interstitial ? EV_ADSHOW_INTERSTITIAL_FAILED : EV_ADSHOW_REWARDED_FAILED);
    return;
  }
  anim_timer = 0;
  showing = true;
  showing_type = type;
  display_text = interstitial ? "Interstitial" : "RewardedVideo";
  eng::Value params = kvle_getEventParams();
  params.Set("is_fake", true);
  kvl_ads_show_event(interstitial ? EV_ADSHOW_INTERSTITIAL_OPENED : EV_ADSHOW_REWARDED_OPENED,
                     params);
}

void oKVL_FakeAds::Close(bool confirmed) {
  // Cleared before the events go out, so a listener that opens the next ad on one of them is not
  // refused.
  showing = false;
  if (showing_type == FAKE_AD_INTERSTITIAL) {
    kvl_ads_show_event(EV_ADSHOW_INTERSTITIAL_CLOSED);
    return;
  }
  // Watched comes before closed, so the reward is known by the time the ad closes. A skipped ad
  // raises closed alone, and an interstitial ignores the confirmation.
  if (confirmed) kvl_ads_show_event(EV_ADSHOW_REWARDED_WATCHED);
  kvl_ads_show_event(EV_ADSHOW_REWARDED_CLOSED);
}

void oKVL_FakeAds::OnLateUpdate() {
  // Late, so the interface has already dropped this frame's input for the
  // open ad: the press or key that closes it reaches nothing behind it.
  if (!showing) return;
  eng::World& w = world();
  // Microseconds to seconds, capped: a 2 s stall adds 0.33, which still completes the 0.2 s slide.
  anim_timer += std::min(w.delta_time_us() / 1e6, kMaxStep);
  const eng::Input& in = w.input();
  const double gw = w.graphics().gui_width(), gh = w.graphics().gui_height();
  if (in.TouchPressed(0)) {
    const eng::GuiPoint at = in.TouchGui(0);
    if (InSquare(at.x, at.y, gw - kHitSquare / 2, kHitSquare / 2)) {
      Close(false);
      // Leaves at once, or a key released in the same frame would close the ad a second time.
      return;
    }
    if (showing_type == FAKE_AD_REWARDED && InSquare(at.x, at.y, gw / 2, gh / 2 + kConfirmDrop)) {
      Close(true);
      return;
    }
  }
  if (in.KeyReleased(eng::kKeySpace)) {
    Close(true);
  } else if (in.KeyReleased(eng::kKeyEscape)) {
    Close(false);
  }
}

void oKVL_FakeAds::OnDrawGui() {
  eng::Graphics& g = world().graphics();
  const double gw = g.gui_width(), gh = g.gui_height();
  g.SetFont("s1_en");
  if (banner_shown) {
    g.SetColor(eng::kWhite);
    g.SetAlpha(0.9);
    g.DrawRect(gw / 4, gh - kBannerHeight, gw * 3 / 4, gh);
    g.SetAlpha(1);
    g.SetColor(eng::kBlack);
    DrawCentred(g, gw / 2, gh - kBannerHeight / 2, "This is a banner");
  }
  if (!showing) return;
  // The open share of the window: 0.1 s into a 0.2 s slide gives 0.5. A zero anim_time would
  // divide by zero, so it counts as fully open.
  const double grow = anim_time > 0 ? std::clamp(anim_timer / anim_time, 0.0, 1.0) : 1.0;
  g.SetColor(eng::kBlack);
  g.SetAlpha(0.9);
  g.DrawRect(0, 0, gw, gh * grow);
  g.SetAlpha(1);
  // The label and the "V" ride down with the window: at half open in a 400 high interface the
  // middle is at 100, and it comes to rest at 200.
  const double panel_mid = gh * grow / 2;
  g.SetColor(eng::kWhite);
  g.DrawCircle(gw - kCloseInset, kCloseInset, kCircleRadius, true);
  DrawCentred(g, gw - kCloseInset, kCloseInset, "X");
  if (showing_type == FAKE_AD_REWARDED) {
    g.DrawCircle(gw / 2, panel_mid + kConfirmDrop, kCircleRadius, true);
    DrawCentred(g, gw / 2, panel_mid + kConfirmDrop, "V");
  }
  DrawCentred(g, gw / 2, panel_mid, display_text);
}
