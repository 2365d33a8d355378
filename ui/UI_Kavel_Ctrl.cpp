/*
 * Counts real time up to a limit, switches every interface element off and then picks the next
 * room. OnUpdate and the click handling both end in Fadeout, which acts once and starts listening
 * for state reports. The logo's report that it is hidden, or a logo that never showed, leads to
 * Leave.
 */
#include "ui/UI_Kavel_Ctrl.h"

#include "core/audio_fn.h"
#include "core/kvle_events.h"
#include "core/rooms.h"
#include "engine/anim_curve.h"
#include "engine/keys.h"
#include "ui/UI_Ctrl.h"
#include "ui/oUI.h"
#include "ui/screen_links.h"
#include "ui/ui_hud_fn.h"
#include "ui/ui_screen_fn.h"
#include "widgets/generic_displays.h"
#include "widgets/oUI_BG_Color.h"

ENG_REGISTER(UI_Kavel_Ctrl);

void UI_Kavel_Ctrl::OnCreate() {
  UI_Room_Ctrl::OnCreate();
}

void UI_Kavel_Ctrl::OnUpdate() {
  if (isFadeout) return;
  // The delta is added after this test, so the fade starts on the update after the one that brings
  // timer to 2.
  if (timer >= time_to_next) {
    Fadeout();
  } else {
    timer += world().delta_time_us() / 1e6;
  }
}

void UI_Kavel_Ctrl::init_room() {
  if (!isFadeout) UI_Room_Ctrl::init_room();
}

void UI_Kavel_Ctrl::Fadeout() {
  if (isFadeout) return;
  eng::World& w = world();
  // Listening starts before the toggles, so a report sent while they run is heard too.
  kvle_addEventListener(oUI::StaticType(), this);
  w.ForEach<oUI>([](oUI* u) { ui_element_toggle_active(*u, false); });
  show_lobby_ui_bg();
  isFadeout = true;
  // A logo that never began to show reports nothing: leave as if it had.
  oUI* logo = w.FindNamed<oUI>(kKavelLogo);
  if (!logo || (logo->state == UI_STATE_HIDDEN && logo->last_state == UI_STATE_HIDDEN)) {
    kvle_removeEventListener(oUI::StaticType(), this);
    Leave();
  }
}

void UI_Kavel_Ctrl::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                                     const eng::Value& params) {
  if (&ns != &oUI::StaticType() || !sender) return;
  // Other elements fade out too, so only a report sent by the logo counts.
  if (sender->id() != world().Named(kKavelLogo)) return;
  if (params.Get("id").AsNumber(-1) != UI_STATE_HIDDEN) return;
  kvle_removeEventListener(oUI::StaticType(), this);
  Leave();
}

void UI_Kavel_Ctrl::Leave() {
  if (left_) return;
  left_ = true;
  ScreenLinks& links = world().Get<ScreenLinks>();
  // An unset link counts as not asked yet, so the privacy screen opens.
  if (!links.isPrivacyAsked || !links.isPrivacyAsked()) {
    ui_room_goto(Privacy);
    return;
  }
  // Each value is written back unchanged for the setter's effect, before analytics and ads start.
  if (links.GetPrivacyData && links.SetPrivacyData) {
    for (int slot : {PRIVACY_ANALYTICS, PRIVACY_PERSONALIZED_ADS})
      links.SetPrivacyData(slot, links.GetPrivacyData(slot));
  }
  if (links.InitAnalytics) links.InitAnalytics();
  if (links.InitAds) links.InitAds();
  ui_room_goto(Cover);
}

void build_room_Kavel(eng::World& w) {
  auto* bg = w.CreateOnLayer<oUI_BG_Color>(0, 0, "UI_Page");
  bg->bg_color = eng::kBlack;
  bg->deactive_time_len = 0.6;
  bg->deactivate_alpha_ease = EASE_IN_SINE;

  auto* logo = w.CreateOnLayer<oImg_Center>(DESIGN_WIDTH / 2, DESIGN_HEIGHT / 2, "UI_Page");
  logo->sprite_index = w.graphics().FindSprite("s_kavel_logo");
  logo->display_only = true;
  logo->anchor = 4;
  logo->deactive_time_len = 0.6;
  logo->deactivate_alpha_ease = EASE_IN_SINE;
  if (const eng::AnimCurve* pop = eng::CurveRegistry::Find("ac_ui_pop_in"))
    logo->active_scale_curve = pop->number;
  w.NameInstance(kKavelLogo, logo->id());

  w.Create<UI_Kavel_Ctrl>();

  ui_set_screen_handling(Kavel, [](UI_Ctrl& ui) {
    const bool space = ui.world().input().KeyReleased(eng::kKeySpace);
    // Space skips whatever was clicked; a tap that hits an element does not.
    if (ui.clicked_element != UI_CLICK_MISSED && !space) return;
    try_play_sfx(SFX_CLICK);
    if (auto* ctrl = ui.world().First<UI_Kavel_Ctrl>()) ctrl->Fadeout();
  });
}
