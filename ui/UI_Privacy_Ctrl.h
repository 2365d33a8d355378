// The privacy screens: the age question ("Win_Age", a shared window), the
// privacy screen with its agreement window "UI_Agreement", and the privacy
// settings screen `Setting_ads`. Each answer goes into the privacy slots,
// and the record file is written before the title opens.
#pragma once

#include "engine/world.h"
#include "ui/UI_Room_Ctrl.h"

// Names of the widgets that the screens' handling and the test drivers find.
inline constexpr const char* kAgeSlider = "age_slider";
inline constexpr const char* kAgeButton = "age_button";
inline constexpr const char* kAgeDisplay = "age_display";
inline constexpr const char* kAgePicture = "age_picture";
inline constexpr const char* kAgeClose = "age_close";
inline constexpr const char* kAgreementAccept = "agreement_accept";
inline constexpr const char* kAgreementSettings = "agreement_settings";
inline constexpr const char* kAgreementPolicy = "agreement_policy";
inline constexpr const char* kAdsCardAds = "ads_card_ads";
inline constexpr const char* kAdsCardAnalytics = "ads_card_analytics";
inline constexpr const char* kAdsSave = "ads_save";
inline constexpr const char* kAdsBack = "ads_back";

// Sets the privacy settings' back button up: hidden when the screen was
// reached from the privacy screen.
class UI_SettingAds_Ctrl : public UI_Room_Ctrl {
  ENG_OBJECT(UI_SettingAds_Ctrl, UI_Room_Ctrl)
 public:
  void init_room() override;
};

// The age window's widgets, placed with the other shared windows.
void place_window_age(eng::World& w);
void build_room_Privacy(eng::World& w);
void build_room_Setting_ads(eng::World& w);

// The confirmed age, as the age window's button gives it.
void privacy_answer_age(int age);
// The agreement's two buttons.
void privacy_accept();
void privacy_open_settings();
// Every card of the privacy settings writes its slot; analytics and ads
// start again and the record file is written.
void privacy_settings_commit();

// The screens' handling and the splash's privacy links; a step of the
// start-up script.
void InstallPrivacyScreens();
