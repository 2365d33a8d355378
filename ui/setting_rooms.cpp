/*
 * Builds the settings, language and credits screens from widgets on the "UI_Page" layer. The music
 * and sound cards do their work in their own click handlers, which flip the state and save it at
 * once. The language, more and privacy cards and the back button are recognised by instance name
 * in the screen handler instead, so the name given at creation must match the one tested there.
 */
#include "ui/setting_rooms.h"

#include <cmath>

#include "core/audio_fn.h"
#include "core/kvl_gamedata.h"
#include "core/rooms.h"
#include "services/kvl_ads_fn.h"
#include "ui/UI_Ctrl.h"
#include "ui/ui_hud_fn.h"
#include "ui/ui_names.h"
#include "ui/ui_screen_fn.h"
#include "widgets/Btn_Blue.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(Display_Credit);

namespace {

constexpr double kCx = DESIGN_WIDTH / 2;

// The nothing test keeps a step without a click from matching whatever id an absent widget's name
// gives back, as with the privacy card once it is removed.
bool Clicked(UI_Ctrl& ui, const char* name) {
  return ui.clicked_element != UI_CLICK_NOTHING && ui.clicked_element == ui.world().Named(name);
}

// The save runs even when the record is not a map; then just the key is skipped.
void Store(const char* key, bool on) {
  eng::Value record = ui_saved_record();
  if (record.IsMap()) record.Set(key, on);
  kvl_gamedata_save();
}

Btn_Blue_setting* Card(eng::World& w, const char* name, const char* key, const char* icon, double x,
                       double y) {
  auto* c = w.CreateOnLayer<Btn_Blue_setting>(x, y, "UI_Page");
  c->text_key = std::string(key);
  c->icon_spr = ui_sprite(icon);
  w.NameInstance(name, c->id());
  return c;
}

}  // namespace

void Display_Credit::OnCreate() {
  oUI::OnCreate();
  display_only = true;
  anchor = 4;
  _lang = 0;
  _font_size = 0;
  _halign = UI_ALIGN_RIGHT;
  // Four lines here and four in _content_text keep each answer level with its label, so a line
  // added to one needs its partner in the other.
  _text = "Game By\nCode\nArt\nContact";
  _text_offset_x = 100;
  _text_offset_y = 40;
  _content_text = "Kavel Games\nthe Kavel team\nthe Kavel team\nhello@kavel.example";
}

void Display_Credit::OnUserEvent(int number) {
  oUI::OnUserEvent(number);
  if (number != UI_USER_DRAW_TEXT) return;
  // The answers beside the labels, in the labels' font, colour and scale.
  const std::optional<std::string> labels = _text;
  // The label fields are borrowed for a second draw. Labels align right at offset 100, answers
  // left at 120; without the restore below, the next draw would start from 120 and drift further
  // each time.
  const int halign = _halign;
  const double ox = _text_offset_x;
  _text = _content_text;
  _halign = UI_ALIGN_LEFT;
  _text_offset_x = ox + 20;
  DrawOwnText();
  _text = labels;
  _halign = halign;
  _text_offset_x = ox;
}

void build_room_Setting(eng::World& w) {
  auto* music = Card(w, kSettingMusic, "music", "s_icon_music", kCx - 160, 90);
  music->is_toggle = true;
  music->mode = is_music_on() ? 1 : 0;
  music->ClickHandler = [](oUI& self) {
    auto& b = static_cast<Btn_Blue_128x48&>(self);
    b.mode = b.mode == 0 ? 1 : 0;
    // Toggled before is_music_on() is read, so the ad volume and the saved flag follow the new
    // state: switching music off gives volume 0 and stores false.
    toggle_music();
    kvl_ads_set_volume(is_music_on() ? 0.1 : 0);
    Store("music_on", is_music_on());
  };
  auto* sound = Card(w, kSettingSound, "sound", "s_icon_sound", kCx - 48, 90);
  sound->is_toggle = true;
  sound->mode = is_sound_on() ? 1 : 0;
  sound->ClickHandler = [](oUI& self) {
    auto& b = static_cast<Btn_Blue_128x48&>(self);
    b.mode = b.mode == 0 ? 1 : 0;
    toggle_sound();
    Store("sound_on", is_sound_on());
  };
  Card(w, kSettingLang, "lang", "s_icon_lang", kCx + 64, 90)->ClickHandler = nullptr;
  Card(w, kSettingCredit, "credit", "s_icon_credit", kCx - 160, 210)->ClickHandler = [](oUI&) {
    ui_room_goto(Credit);
  };
  Card(w, kSettingMore, "msg_moregame", "s_icon_more", kCx - 48, 210)->ClickHandler = nullptr;
  // Removed at the room start while ads are off.
  Card(w, kSettingPrivacyEntry, "pp_setting", "s_icon_privacy", kCx + 64, 210)->ClickHandler =
      nullptr;
  auto* back = w.CreateOnLayer<Btn_Back_Delegated>(16, 16, "UI_Page");
  back->anchor = 0;
  w.NameInstance(kSettingBack, back->id());

  ui_set_screen_handling(Setting, [](UI_Ctrl& ui) {
    if (Clicked(ui, kSettingLang)) {
      ui_room_goto(Setting_lang);
    } else if (Clicked(ui, kSettingMore)) {
      open_more_games_browser();
    } else if (Clicked(ui, kSettingPrivacyEntry)) {
      ui_layer_toggle_active("Win_Age");
    } else if (Clicked(ui, kSettingBack) || ui.world().input().BackReleased()) {
      kvl_gamedata_save();
      ui_go_back();
    }
  });
}

void build_room_Setting_lang(eng::World& w) {
  for (int i = 0; i < 10; ++i) {
    // Integer division gives the row: i = 7 lands in column 1, row 3, at x = kCx + 10, y = 222.
    const double x = kCx - 170 + (i % 2) * 180, y = 30 + (i / 2) * 64;
    auto* b = w.CreateOnLayer<Btn_Lang>(x, y, "UI_Page");
    b->_text = kLangLabels[i];
    b->_lang = i;
    if (i == 8) b->_font_size = 0;
    w.NameInstance(kLangButtons[i], b->id());
  }
  auto* back = w.CreateOnLayer<Btn_Back>(16, 16, "UI_Page");
  back->anchor = 0;
}

void build_room_Credit(eng::World& w) {
  auto* credit = w.CreateOnLayer<Display_Credit>(kCx - 150, 100, "UI_Page");
  w.NameInstance(kCreditBlock, credit->id());
  auto* back = w.CreateOnLayer<Btn_Back>(16, 16, "UI_Page");
  back->anchor = 0;
}
