/*
 * Asks for the player's age and consent, stores the answers in the privacy slots and starts
 * analytics and ads from them. An age below the limit settles everything at once; otherwise the
 * agreement or the settings screen decides. The paths that finish start the services after the
 * slots are written and save the record before the next room opens. InstallPrivacyScreens connects
 * the widgets built here to these functions, and hands the splash its access to the same slots.
 */
#include "ui/UI_Privacy_Ctrl.h"

#include "core/init.h"
#include "core/kvl_gamedata.h"
#include "core/rooms.h"
#include "services/privacy_fn.h"
#include "ui/UI_Ctrl.h"
#include "ui/screen_links.h"
#include "ui/ui_screen_fn.h"
#include "widgets/Btn_Age.h"
#include "widgets/Btn_Blue.h"
#include "widgets/Btn_Green.h"
#include "widgets/Btn_Setting_Toggle.h"
#include "widgets/Btn_privacy.h"
#include "widgets/generic_displays.h"
#include "widgets/oUI_Slider.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(UI_SettingAds_Ctrl);

namespace {

constexpr double kCx = DESIGN_WIDTH / 2;

// The initializer runs during static initialization and does no more than register the step; the
// world is first touched when the start-up script runs it. The constant exists for that side
// effect alone.
[[maybe_unused]] const bool init_step_registered = [] {
  init_register_step(&InstallPrivacyScreens);
  return true;
}();

bool Clicked(const UI_Ctrl& ui, const char* name) {
  const eng::InstanceId id = eng::World::Current().Named(name);
  // A name without an instance yields kNoInstance, which must not match a click that hit nothing.
  return id != eng::kNoInstance && ui.clicked_element == id;
}

// A wrap of 0 is passed on as the text width when the caller gives none.
oUI_Text* Text(eng::World& w, double x, double y, const char* layer, const char* key, int size,
               double wrap = 0) {
  auto* t = w.CreateOnLayer<oUI_Text>(x, y, layer);
  t->text_key = key;
  t->_font_size = size;
  t->_text_width = wrap;
  return t;
}

// Creates and names in one step, because the handlers find these widgets by name.
template <class T>
T* Named(eng::World& w, double x, double y, const char* layer, const char* name) {
  auto* u = w.CreateOnLayer<T>(x, y, layer);
  w.NameInstance(name, u->id());
  return u;
}

void WriteCard(const char* name) {
  // Without the card its slot keeps the value it had.
  if (auto* card = eng::World::Current().FindNamed<Btn_Setting_Toggle>(name)) {
    SetPrivacyData(card->ppdata_key, card->_v);
  }
}

void StartServices() {
  privacy_init_analytics();
  privacy_init_ads();
}

}  // namespace

void UI_SettingAds_Ctrl::init_room() {
  UI_Room_Ctrl::init_room();
  // Reached from the agreement, the only way on is to save.
  const std::optional<int> prev = get_prev_room();
  if (auto* back = world().FindNamed<oUI>(kAdsBack)) back->visible = !(prev && *prev == Privacy);
}

// Stores what follows from the age and moves on. The comparison is strict, so a player exactly at
// PRIVACY_AGE_OF_CONSENT counts as old enough. The ad rating is written for both outcomes, before
// the branch. Below the limit both consents are set to 0 and the agreement is skipped.
void privacy_answer_age(int age) {
  SetPrivacyData(PRIVACY_MAX_AD_RATING, GetMaxRating(age));
  if (age < PRIVACY_AGE_OF_CONSENT) {
    SetPrivacyData(PRIVACY_UNDER_AGE, 1);
    SetPrivacyData(PRIVACY_PERSONALIZED_ADS, 0);
    SetPrivacyData(PRIVACY_ANALYTICS, 0);
    // Kept at once: a quit before the next save must not bring analytics back.
    kvl_gamedata_save();
    StartServices();
    ui_room_goto(Cover);
    return;
  }
  SetPrivacyData(PRIVACY_UNDER_AGE, 0);
  // The age window is shared: on the privacy screen the agreement layer follows, while from any
  // other room the settings screen opens.
  if (eng::World::Current().room() == Privacy) {
    ui_layer_toggle_active("UI_Agreement");
  } else {
    ui_room_goto(Setting_ads);
  }
}

void privacy_accept() {
  SetPrivacyData(PRIVACY_ANALYTICS, 1);
  SetPrivacyData(PRIVACY_PERSONALIZED_ADS, 1);
  kvl_gamedata_save();
  StartServices();
  ui_room_goto(Cover);
}

// Presets the slots that build_room_Setting_ads reads for its cards, so the screen opens with
// analytics on and personalized ads off. Nothing is saved or started here; privacy_settings_commit
// does both.
void privacy_open_settings() {
  SetPrivacyData(PRIVACY_ANALYTICS, 1);
  SetPrivacyData(PRIVACY_PERSONALIZED_ADS, 0);
  ui_room_goto(Setting_ads);
}

// The cards are written first, since the services should start from the choices on screen.
void privacy_settings_commit() {
  WriteCard(kAdsCardAds);
  WriteCard(kAdsCardAnalytics);
  StartServices();
  kvl_gamedata_save();
}

void place_window_age(eng::World& w) {
  constexpr const char* L = "Win_Age";
  // The question, the picture, the age, the slider and the note, one under
  // the other in the middle of the page.
  Text(w, kCx, 26, L, "pp_age_q", 2, 440);
  auto* picture = Named<oImg_Center>(w, kCx, 112, L, kAgePicture);
  picture->sprite_index = ui_sprite("s_age_picture");
  // The box is taken from the sprite's own size, so the sprite has to be set first.
  ui_set_box(*picture, w.graphics().SpriteWidth(picture->sprite_index),
             w.graphics().SpriteHeight(picture->sprite_index));
  auto* display = Named<oUI_Age_Display>(w, kCx, 174, L, kAgeDisplay);
  display->_number_xscale = display->_number_yscale = 2;
  auto* slider = Named<oUI_Slider>(w, kCx - 140, 222, L, kAgeSlider);
  slider->anchor = 4;
  auto* notice = Text(w, kCx, 250, L, "pp_age_notice", 0, 420);
  notice->_color = eng::MakeColor(128, 128, 128);
  Named<Btn_Age>(w, kCx - 95, 300, L, kAgeButton);
  auto* close = Named<Btn_close_Age>(w, DESIGN_WIDTH - 60, 20, L, kAgeClose);
  close->anchor = 2;
}

void build_room_Privacy(eng::World& w) {
  w.CreateOnLayer<UI_Room_Ctrl>(0, 0, "UI_Page");
  constexpr const char* L = "UI_Agreement";
  Text(w, kCx, 60, L, "pp_ctn", 1, 440);
  auto* accept = Named<Btn_Green>(w, kCx - 95, 260, L, kAgreementAccept);
  accept->text_key = "accept";
  accept->icon_spr = ui_sprite("s_icon_confirm");
  accept->icon_spr_offset_x = -70;
  // A text button: its box (placed by its corner) centred on the page.
  auto* settings = Named<oUI_Text>(w, kCx - 150, 330, L, kAgreementSettings);
  settings->text_key = "pp_setting_btn";
  // The handler waits for a click on this text, so it can't stay display only.
  settings->display_only = false;
  ui_set_box(*settings, 300, 28);
  ui_text_centred(*settings);
  Named<Btn_privacy>(w, kCx - 96, 370, L, kAgreementPolicy);
}

void build_room_Setting_ads(eng::World& w) {
  w.CreateOnLayer<UI_SettingAds_Ctrl>(0, 0, "UI_Page");
  constexpr const char* L = "UI_Page";
  struct Card {
    const char* name;
    const char* key;
    int slot;
    double y;
  };
  const Card cards[] = {{kAdsCardAds, "ad_setting_title_01", PRIVACY_PERSONALIZED_ADS, 90},
                        {kAdsCardAnalytics, "analytics_setting_title_01", PRIVACY_ANALYTICS, 190}};
  for (const Card& c : cards) {
    // The card is made before its face because the face copies the card's sprite and inactive
    // offset.
    auto* card = Named<Btn_Setting_Toggle>(w, kCx - 150, c.y, L, c.name);
    // The card draws its icons and texts alone: its face stands behind it,
    // one depth step back, coming and going with it.
    auto* face = w.CreateOnLayer<oImg_Center>(kCx - 150, c.y, L);
    face->sprite_index = card->sprite_index;
    face->layer_depth_offset = 1;
    face->inactive_offset_type = card->inactive_offset_type;
    ui_relayout(*face);
    card->text_key = c.key;
    // The slot is set before the toggle, and AfterToggle is attached after it, so showing the
    // stored value doesn't write it back. A stored value other than 1 shows as off.
    card->ppdata_key = c.slot;
    card->toggle(GetPrivacyData(c.slot) == 1 ? 1 : 0);
    // The choice counts the moment it is made.
    card->AfterToggle = [](Btn_Setting_Toggle& t) { SetPrivacyData(t.ppdata_key, t._v); };
  }
  auto* save = Named<Btn_Green>(w, kCx - 95, 290, L, kAdsSave);
  save->text_key = "save";
  save->icon_spr = ui_sprite("s_icon_confirm");
  save->icon_spr_offset_x = -70;
  auto* back = Named<Btn_Back_Delegated>(w, 16, 16, L, kAdsBack);
  back->anchor = 0;
}

void InstallPrivacyScreens() {
  ui_set_window_handling("Win_Age", [](UI_Ctrl& ui) {
    // Find gives null unless the clicked element is a Btn_Age, so other clicks in the window are
    // ignored.
    auto* btn = eng::World::Current().Find<Btn_Age>(ui.clicked_element);
    if (btn) privacy_answer_age(btn->age);
  });
  ui_set_window_handling("UI_Agreement", [](UI_Ctrl& ui) {
    if (Clicked(ui, kAgreementAccept)) {
      privacy_accept();
    } else if (Clicked(ui, kAgreementSettings)) {
      privacy_open_settings();
    }
  });
  // Save and back both commit; they differ only in where they lead, the title or the previous
  // screen.
  ui_set_screen_handling(Setting_ads, [](UI_Ctrl& ui) {
    if (Clicked(ui, kAdsSave)) {
      privacy_settings_commit();
      ui_room_goto(Cover);
    } else if (Clicked(ui, kAdsBack)) {
      privacy_settings_commit();
      ui_go_back();
    }
  });
  // The splash reads these links and takes an unset isPrivacyAsked as not asked, so they must be
  // in place before it leaves.
  ScreenLinks& links = eng::World::Current().Get<ScreenLinks>();
  links.isPrivacyAsked = [] { return isPrivacyAsked(); };
  links.GetPrivacyData = [](int slot) { return static_cast<double>(GetPrivacyData(slot)); };
  links.SetPrivacyData = [](int slot, double value) { SetPrivacyData(slot, value); };
  links.InitAnalytics = [] { privacy_init_analytics(); };
  links.InitAds = [] { privacy_init_ads(); };
}
