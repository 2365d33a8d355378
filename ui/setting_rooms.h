// The settings screen with its cards, the language screen and the credits.
#pragma once

#include <string>

#include "engine/world.h"
#include "ui/oUI.h"

inline constexpr const char* kSettingMusic = "setting_music";
inline constexpr const char* kSettingSound = "setting_sound";
inline constexpr const char* kSettingLang = "setting_lang";
inline constexpr const char* kSettingCredit = "setting_credit";
inline constexpr const char* kSettingMore = "setting_more";
inline constexpr const char* kSettingBack = "setting_back";
inline constexpr const char* kLangButtons[10] = {"lang_0", "lang_1", "lang_2", "lang_3", "lang_4",
                                                 "lang_5", "lang_6", "lang_7", "lang_8", "lang_9"};
inline constexpr const char* kCreditBlock = "credit_block";

// The languages' own names, by index.
inline constexpr const char* kLangLabels[10] = {
    "English",   "中文(正體)", "中文(简体)", "日本語",           "한국어",
    "português", "español",    "русский",    "Bahasa Indonesia", "Türkçe"};

// The credits: role labels on the left, the answers beside them, always in
// the first language's font.
class Display_Credit : public oUI {
  ENG_OBJECT(Display_Credit, oUI)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;

  std::string _content_text;
};

void build_room_Setting(eng::World& w);
void build_room_Setting_lang(eng::World& w);
void build_room_Credit(eng::World& w);
