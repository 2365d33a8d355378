/*
 * Connects the game controller's and the privacy code's callbacks to the ad functions. A static
 * initialiser registers InstallAdLinks as an init step, and that step fills the callback tables of
 * the current world.
 */
#include "services/ad_links.h"

#include "core/init.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "flow/game_ctrl_calls.h"
#include "services/kvl_ads_fn.h"
#include "services/privacy_fn.h"

namespace {
[[maybe_unused]] const bool init_step_registered = [] {
  init_register_step(&InstallAdLinks);
  return true;
}();

// Looked up at each call, not kept, so the links follow a controller that comes or goes after the
// install.
Game_Ctrl* Controller() {
  return eng::World::Current().First<Game_Ctrl>();
}
}  // namespace

void InstallAdLinks() {
  eng::World& w = eng::World::Current();
  GameCtrlCalls& calls = w.Get<GameCtrlCalls>();
  calls.ads_init = [](bool personalised) { kvl_ads_init(personalised); };
  calls.set_banner_enabled = [](bool on) { Kavelin_SetBannerEnabled(on); };
  calls.show_banner = [] { Kavelin_ShowBanner(); };
  calls.hide_banner = [] { Kavelin_HideBanner(); };
  // Only a stored 1 counts as yes; every other value reads as false.
  calls.privacy_data = [](int which) { return GetPrivacyData(which) == 1; };
  // The controller's own starts when it is there, else the same steps here.
  PrivacyLinks& links = privacy_links();
  links.InitAnalytics = [] {
    if (Game_Ctrl* gc = Controller()) {
      gc->InitAnalytics();
    } else {
      privacy_start_analytics();
    }
  };
  links.InitAds = [] {
    if (Game_Ctrl* gc = Controller()) {
      gc->InitAds();
    } else {
      privacy_start_ads();
    }
  };
}
