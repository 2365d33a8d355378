/*
 * Walks through the privacy screens from app start: the age question, then either straight on to
 * the title or through the agreement and the ad settings. PrivacyDevice answers by moving the
 * slider and tapping buttons, and its tests compare the room, the open window, the live privacy
 * slots and the stored data. The PrivacyPages part at the end instead checks geometry: for each of
 * ten languages it visits the pages and requires the pieces to be centred, inside their boxes and
 * apart. Both parts depend on waiting for rooms and windows to settle before reading widgets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Data_Ctrl.h"
#include "core/audio_fn.h"
#include "core/kvl_gamedata.h"
#include "core/l10n.h"
#include "core/rooms.h"
#include "engine/keys.h"
#include "services/data_ctrl_links.h"
#include "services/kvl_extension.h"
#include "services/oKVL_Ads.h"
#include "services/privacy_fn.h"
#include "support/page_geometry.h"
#include "support/screen_device.h"
#include "support/temp_dir.h"
#include "support/ui_device.h"
#include "ui/UI_Privacy_Ctrl.h"
#include "ui/oPrivacyDriver.h"
#include "ui/ui_rooms.h"
#include "ui/ui_screen_fn.h"
#include "widgets/Btn_Age.h"
#include "widgets/Btn_Setting_Toggle.h"
#include "widgets/oUI_Slider.h"

namespace {

// A device started as the app starts, with a data folder, up to the privacy
// screen's age question.
struct PrivacyDevice {
  // The device is built with -1 in place of a room, and Init is started last, so the folder, room
  // list, audio and links are in place when the first room runs. The folder belongs to the caller,
  // which lets two devices use the same saved data one after the other.
  explicit PrivacyDevice(const TempDir& dir) : d(-1) {
    d.world.set_data_dir(dir.path());
    std::vector<eng::RoomDef> rooms = MakeRoomList();
    ui_fill_rooms(rooms);
    d.world.SetRooms(std::move(rooms));
    audio_init();
    InstallDataCtrlLinks(d.world);
    d.world.Create<Data_Ctrl>();
    d.world.StartRoom(Init);
  }
  bool ToAgeQuestion() {
    // The two waits have separate limits: 400 frames to reach the room, then the 120 of WaitFor
    // for the window to open and the slider to become active.
    if (!d.RunUntilRoom(Privacy, 400)) return false;
    return WaitFor([&] { return Shown(kAgeSlider) && d.ui->OverlayIsActive("Win_Age"); });
  }
  template <class F>
  bool WaitFor(F&& done, int frames = 120) {
    // The condition is tested before each frame, so no frame runs if it already holds. It is
    // evaluated once more at the end, which also catches a success in the last frame.
    for (int k = 0; k < frames && !done(); ++k) d.Run();
    return done();
  }
  bool Shown(const char* name) {
    oUI* u = d.world.FindNamed<oUI>(name);
    return u && u->visible && u->state == UI_STATE_ACTIVE;
  }
  // A drag of the knob to the age, then a tap on the button's centre.
  void Answer(int age) {
    auto* slider = d.world.FindNamed<oUI_Slider>(kAgeSlider);
    // The knob moves 3.5 units per year, so 13 lies at 45.5 and 80 at 280. Two frames then pass
    // before the tap, giving the button time to show or hide for the new age.
    slider->set_slider_x(age * 3.5);
    d.Run(2);
    TapCentre(kAgeButton);
  }
  void TapCentre(const char* name) {
    oUI* u = d.world.FindNamed<oUI>(name);
    // A failed ASSERT leaves this helper only; the calling test carries on and fails at its next
    // check.
    ASSERT_NE(u, nullptr) << name;
    d.Tap(u->x + (u->touch_area_x_offset + u->touch_area_w) / 2,
          u->y + (u->touch_area_y_offset + u->touch_area_h) / 2);
  }
  std::vector<int> Slots() {
    return {GetPrivacyData(0), GetPrivacyData(1), GetPrivacyData(2), GetPrivacyData(3)};
  }
  // Loads the data anew at each call, so a test sees what was stored and not the live slots.
  // Callers give AsBool the opposite of the value they expect, so a key that was never written
  // fails the check.
  eng::Value Stored(const char* key) { return kvl_gamedata_load().Get(key); }

  UiDevice d;
};

TEST(PrivacyScreens, TheAgeDecidesTheWay) {
  struct Case {
    int age;
    std::vector<int> slots;  // analytics, personalised, under age, rating
    int room;
    const char* window;
    bool saved_analytics;
  };
  // 12 and 13 are the two sides of the boundary. Up to 12 the player goes straight to Cover with
  // the under-age slot set and analytics off; from 13 the agreement opens with analytics on. 9 and
  // 12 differ only in the ad rating, G against PG.
  const Case cases[] = {
      {9, {0, 0, 1, MAX_AD_RATING_G}, Cover, "", false},
      {12, {0, 0, 1, MAX_AD_RATING_PG}, Cover, "", false},
      {13, {1, 0, 0, MAX_AD_RATING_NONE}, Privacy, "UI_Agreement", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    TempDir dir;
    PrivacyDevice p(dir);
    ASSERT_TRUE(p.ToAgeQuestion());
    p.Answer(c.age);
    p.d.Run(3);
    // After three frames the room change may be done or still pending, so either one counts as
    // being on the way to Cover.
    EXPECT_EQ(p.d.world.room() == Cover || p.d.world.pending_room() == Cover, c.room == Cover);
    if (c.room == Cover) {
      ASSERT_TRUE(p.d.RunUntilRoom(Cover));
      // Written before the title: a quit now keeps the child settings.
      EXPECT_EQ(p.Stored("analytics").AsBool(true), false);
      EXPECT_FALSE(kvl_ga_has_consent());
      EXPECT_TRUE(p.d.world.log().Contains("SetPrivacyData underage=1"));
      EXPECT_TRUE(p.d.world.log().Contains("SetPrivacyData ga_enabled=0"));
      EXPECT_TRUE(p.d.world.log().Contains("SetPrivacyData admax=" + std::to_string(c.slots[3])));
    } else {
      EXPECT_EQ(p.d.ui->overlay_curr, c.window);
      EXPECT_TRUE(p.d.world.log().Contains("SetPrivacyData underage=0"));
    }
    EXPECT_EQ(p.Slots(), c.slots);
    EXPECT_TRUE(isPrivacyAsked() || c.room != Cover);
  }
}

TEST(PrivacyScreens, TheButtonStaysHiddenBelowThree) {
  TempDir dir;
  PrivacyDevice p(dir);
  ASSERT_TRUE(p.ToAgeQuestion());
  // One device takes the ages in turn. While the button is hidden, the tap in Answer must have no
  // effect and the window stays; the 3 after the loop shows that the same device can still go on.
  for (int age : {0, 1, 2}) {
    SCOPED_TRACE(age);
    p.Answer(age);
    EXPECT_FALSE(p.d.world.FindNamed<oUI>(kAgeButton)->visible);
    EXPECT_EQ(p.d.ui->overlay_curr, "Win_Age");
    EXPECT_EQ(p.d.world.room(), Privacy);
  }
  p.Answer(3);
  EXPECT_TRUE(p.d.world.FindNamed<oUI>(kAgeButton)->visible);
  p.d.Run(3);
  EXPECT_NE(p.d.world.pending_room(), Privacy);
  ASSERT_TRUE(p.d.RunUntilRoom(Cover));
}

TEST(PrivacyScreens, TheQuestionCannotBeSkippedOnThePrivacyScreen) {
  TempDir dir;
  PrivacyDevice p(dir);
  ASSERT_TRUE(p.ToAgeQuestion());
  EXPECT_FALSE(p.d.world.FindNamed<oUI>(kAgeClose)->visible);
  for (int key : {eng::kKeyEscape, eng::kKeyBackspace, eng::kKeySpace}) {
    SCOPED_TRACE(key);
    p.d.Key(key);
    p.d.Run(3);
    EXPECT_EQ(p.d.world.room(), Privacy);
    EXPECT_EQ(p.d.ui->overlay_curr, "Win_Age");
  }
  EXPECT_FALSE(isPrivacyAsked());
}

TEST(PrivacyScreens, TheAgeNumberShowsThePlusAtTheTop) {
  TempDir dir;
  PrivacyDevice p(dir);
  ASSERT_TRUE(p.ToAgeQuestion());
  auto* display = p.d.world.FindNamed<oUI_Age_Display>(kAgeDisplay);
  auto* slider = p.d.world.FindNamed<oUI_Slider>(kAgeSlider);
  // 270 / 3.5 is about 77.1, shown as 77. The 500 further down lies beyond the end of the bar and
  // must be held at 80, the one value that counts as the maximum.
  slider->set_slider_x(270);
  EXPECT_EQ(display->value, 77);
  EXPECT_FALSE(display->is_max);
  slider->set_slider_x(500);
  EXPECT_EQ(display->value, 80);
  EXPECT_TRUE(display->is_max);
  p.d.gfx->pieces.clear();
  // Runs just this widget's draw event on a cleared recorder, so a plus sign found below can only
  // come from the age display.
  p.d.world.RunUserEvent(display, UI_USER_DRAW_SPRITE);
  const eng::SpriteDef* plus = eng::SpriteRegistry::Find("s_icon_plus_m");
  ASSERT_NE(plus, nullptr);
  bool drawn = false;
  for (const DrawnPiece& piece : p.d.gfx->pieces) {
    if (piece.sprite == "s_icon_plus_m") drawn = piece.xscale == 1.8;
  }
  EXPECT_TRUE(drawn);
}

TEST(PrivacyScreens, TheAgreementAcceptsOrOpensTheSettings) {
  struct Case {
    const char* button;
    std::vector<int> slots;
    int room;
  };
  // Accepting turns on personalised ads, the second slot. Opening the settings leaves it at 0,
  // while analytics is already 1 from the age answer in both cases.
  const Case cases[] = {
      {kAgreementAccept, {1, 1, 0, 0}, Cover},
      {kAgreementSettings, {1, 0, 0, 0}, Setting_ads},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    TempDir dir;
    PrivacyDevice p(dir);
    ASSERT_TRUE(p.ToAgeQuestion());
    p.Answer(30);
    ASSERT_TRUE(p.WaitFor([&] { return p.Shown(c.button); }));
    p.TapCentre(c.button);
    ASSERT_TRUE(p.d.RunUntilRoom(c.room));
    EXPECT_EQ(p.Slots(), c.slots);
    if (c.room == Cover) {
      EXPECT_EQ(p.Stored("analytics").AsBool(false), true);
      EXPECT_TRUE(kvl_ga_has_consent());
      continue;
    }
    // The cards show what was just set, and the way back is hidden.
    ASSERT_TRUE(p.WaitFor([&] { return p.Shown(kAdsSave); }));
    EXPECT_EQ(p.d.world.FindNamed<Btn_Setting_Toggle>(kAdsCardAds)->_v, 0);
    EXPECT_EQ(p.d.world.FindNamed<Btn_Setting_Toggle>(kAdsCardAnalytics)->_v, 1);
    EXPECT_FALSE(p.d.world.FindNamed<oUI>(kAdsBack)->visible);
    // A card writes its slot when it is toggled; Space saves.
    p.TapCentre(kAdsCardAnalytics);
    EXPECT_EQ(GetPrivacyData(PRIVACY_ANALYTICS), 0);
    EXPECT_FALSE(kvl_ga_has_consent());
    p.d.Key(eng::kKeySpace);
    ASSERT_TRUE(p.d.RunUntilRoom(Cover));
    EXPECT_EQ(p.Stored("analytics").AsBool(true), false);
    // Analytics went from 1 to 0 with the tap on its card; personalised ads had never been
    // accepted on this path, so the slots end up all 0.
    EXPECT_EQ(p.Slots(), (std::vector<int>{0, 0, 0, 0}));
  }
}

TEST(PrivacyScreens, GoingBackFromTheAgreementAsksTheAgeAgain) {
  TempDir dir;
  PrivacyDevice p(dir);
  ASSERT_TRUE(p.ToAgeQuestion());
  p.Answer(20);
  ASSERT_TRUE(p.WaitFor([&] { return p.d.ui->OverlayIsActive("UI_Agreement"); }));
  ui_go_back();
  EXPECT_TRUE(p.WaitFor([&] { return p.d.ui->OverlayIsActive("Win_Age"); }));
}

TEST(PrivacyScreens, FromTheSettingsTheBackButtonShowsAndKeepsTheChoice) {
  TempDir dir;
  PrivacyDevice p(dir);
  ASSERT_TRUE(p.ToAgeQuestion());
  p.Answer(40);
  ASSERT_TRUE(p.WaitFor([&] { return p.Shown(kAgreementAccept); }));
  p.TapCentre(kAgreementAccept);
  ASSERT_TRUE(p.d.RunUntilRoom(Cover));
  ui_room_goto(Setting);
  ASSERT_TRUE(p.d.RunUntilRoom(Setting));
  p.d.Run(5);
  // The settings' privacy entry opens the age window; it has its close button there.
  ui_layer_toggle_active("Win_Age");
  ASSERT_TRUE(p.WaitFor([&] { return p.Shown(kAgeSlider); }));
  EXPECT_TRUE(p.d.world.FindNamed<oUI>(kAgeClose)->visible);
  p.Answer(15);
  ASSERT_TRUE(p.d.RunUntilRoom(Setting_ads));
  ASSERT_TRUE(p.WaitFor([&] { return p.Shown(kAdsBack); }));
  // Accepting had set personalised ads to 1, and answering the age again left it there, so one tap
  // on the card brings it to 0. Leaving with Escape must then keep that choice.
  p.TapCentre(kAdsCardAds);
  EXPECT_EQ(GetPrivacyData(PRIVACY_PERSONALIZED_ADS), 0);
  p.d.Key(eng::kKeyEscape);
  ASSERT_TRUE(p.d.RunUntilRoom(Setting));
  EXPECT_EQ(p.Slots(), (std::vector<int>{1, 0, 0, 0}));
}

TEST(PrivacyScreens, ADesktopAsksAtEveryStartAndEachAnswerIsSavedAtOnce) {
  TempDir dir;
  {
    // The inner block destroys the first device before the second one starts on the same folder,
    // as if the app had been quit and opened again.
    PrivacyDevice p(dir);
    ASSERT_TRUE(p.ToAgeQuestion());
    p.Answer(9);
    p.d.Run(2);
    EXPECT_EQ(p.Stored("analytics").AsBool(true), false);
  }
  PrivacyDevice again(dir);
  ASSERT_TRUE(again.ToAgeQuestion());
  EXPECT_EQ(GetPrivacyData(PRIVACY_ANALYTICS), 0) << "the analytics choice is kept";
  again.Answer(30);
  ASSERT_TRUE(again.WaitFor([&] { return again.Shown(kAgreementAccept); }));
  again.TapCentre(kAgreementAccept);
  // Checked right after the tap, before Cover is reached, so the save cannot be left to the room
  // change.
  EXPECT_EQ(again.Stored("analytics").AsBool(false), true);
  EXPECT_TRUE(again.d.RunUntilRoom(Cover));
}

TEST(PrivacyScreens, TheDriversGoAsATapWould) {
  struct Case {
    int age;
    const char* agreement;
    int room;
  };
  // The last case is the limit of the driver: at age 2 the button is hidden, so it cannot get past
  // the question and the room stays Privacy even though an agreement answer is given.
  const Case cases[] = {
      {20, "settings", Setting_ads},
      {20, "accept", Cover},
      {8, nullptr, Cover},
      {2, "accept", Privacy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.age) + " " + (c.agreement ? c.agreement : "-"));
    TempDir dir;
    PrivacyDevice p(dir);
    // The driver is started before the age question is up, and the test taps nothing itself. A
    // null agreement becomes nullopt, for the child's path on which no agreement is shown.
    privacy_driver_start(c.age,
                         c.agreement ? std::optional<std::string>(c.agreement) : std::nullopt);
    ASSERT_TRUE(p.ToAgeQuestion());
    p.d.Run(90);
    EXPECT_EQ(p.d.world.room(), c.room);
  }
}

}  // namespace

// --- The privacy pages as the desktop draws them, in every language.

namespace {

// Brings one device to the age window for each test. Visit changes language and room, Settle waits
// for the window and then a fixed 45 frames, and the lookup helpers read widgets afterwards;
// reading earlier could catch them in mid-transition.
struct PrivacyPages : ::testing::Test {
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "a");
    d = std::make_unique<ScreenDevice>(net, group, "127.0.0.2", dir.path() / "a");
    ASSERT_TRUE(d->RunUntilRoom(Privacy, 900));
    ASSERT_TRUE(Settle("Win_Age"));
  }
  // The page in the language, entered afresh: every text in its fonts.
  bool Visit(int room, int lang, const char* window = nullptr) {
    {
      // These two functions take no world, so the scope makes this device's world the current one
      // for them. It ends before the device is run below.
      eng::World::Scope s(d->world);
      l10n_set_curr_lang_idx(lang);
      ui_room_goto(room);
    }
    return d->RunUntilRoom(room, 300) && Settle(window);
  }
  bool Settle(const char* window) {
    if (window && !d->RunUntil([&] { return d->ui->OverlayIsActive(window); }, 300)) return false;
    d->Run(45);
    return true;
  }
  oUI& Named(const char* name) {
    oUI* u = d->world.FindNamed<oUI>(name);
    EXPECT_NE(u, nullptr) << name;
    return *u;
  }
  // The shown text widget of a key on the current page.
  oUI* Text(const char* key) {
    // Widgets of windows that are not shown may carry the same key, so hidden and inactive ones
    // are skipped. If several still match, the last one visited is returned.
    oUI* found = nullptr;
    d->world.ForEach<oUI>([&](oUI* u) {
      if (u->text_key && *u->text_key == key && u->visible && u->state == UI_STATE_ACTIVE)
        found = u;
    });
    EXPECT_NE(found, nullptr) << key;
    return found;
  }
  double Middle() const { return d->gfx->gui_width() / 2; }
  GuiRect Screen() const { return {0, 0, d->gfx->gui_width(), d->gfx->gui_height()}; }

  TempDir dir;
  eng::SimNetwork net;
  std::vector<eng::World*> group;
  // Declared last and therefore destroyed first, while the network and the group handed to it in
  // SetUp still exist.
  std::unique_ptr<ScreenDevice> d;
};


GuiRect FromBox(const eng::Box& b) {
  return {b.left, b.top, b.right, b.bottom};
}

// The privacy settings' cards: title, status icon, switch and status text
// inside the card and apart; the cards and the save button centred.
void ExpectSettingsCards(PrivacyPages& p) {
  std::vector<std::pair<std::string, GuiRect>> pieces;
  for (const char* name : {kAdsCardAds, kAdsCardAnalytics}) {
    SCOPED_TRACE(name);
    auto& card = static_cast<Btn_Setting_Toggle&>(p.Named(name));
    const int v = card._v != 0 ? 1 : 0;
    const GuiRect box = GuiBoxOf(card), title = GuiTextRect(card);
    EXPECT_NEAR(box.cx(), p.Middle(), 1) << box;
    // The status text, left-aligned at (50, 60) and centred on that row.
    eng::Graphics& g = p.d->world.graphics();
    // Besides checking, this selects the status font, which the two measurements below depend on.
    ASSERT_TRUE(card._status_text[v] && g.SetFont(card._status_text_font));
    const double sw = g.TextWidth(*card._status_text[v]) * card._status_text_scale;
    const double sh = g.TextHeight(*card._status_text[v]) * card._status_text_scale;
    const GuiRect status{card.x + 50, card.y + 60 - sh / 2, card.x + 50 + sw, card.y + 60 + sh / 2};
    const eng::SpriteDef* icon = eng::SpriteRegistry::Find(card._status_icon[v]);
    ASSERT_NE(icon, nullptr);
    const GuiRect icon_box{card.x + 20, card.y + 46, card.x + 20 + icon->width,
                           card.y + 46 + icon->height};
    const GuiRect toggle =
        GuiSpriteRect(card._toggle_btn_spr[v], card.x + card.width - 20, card.y + 20);
    for (const GuiRect& r : {title, status, icon_box, toggle})
      EXPECT_TRUE(GuiInside(r, box)) << r << " in " << box;
    // This compares the parts within one card; the card boxes are collected so that the call at
    // the end can compare the cards with each other and with the save button.
    ExpectApart({{"title", title}, {"icon", icon_box}, {"switch", toggle}, {"status", status}});
    pieces.emplace_back(name, box);
  }
  oUI& save = p.Named(kAdsSave);
  EXPECT_NEAR(GuiBoxOf(save).cx(), p.Middle(), 1);
  EXPECT_TRUE(GuiInside(GuiTextRect(save), GuiBoxOf(save), 2));
  pieces.emplace_back("save", GuiBoxOf(save));
  ExpectApart(pieces);
}

// The age question at an age: the slider's bar centred with the knob on it,
// the question, picture, age, slider, note and button centred and apart.
void ExpectAgeQuestion(PrivacyPages& p, int age) {
  auto& slider = static_cast<oUI_Slider&>(p.Named(kAgeSlider));
  auto& display = static_cast<oUI_Age_Display&>(p.Named(kAgeDisplay));
  oUI& picture = p.Named(kAgePicture);
  // The position comes from the slider's own width and maximum. The ends of the range are where
  // the knob could stick out of the bar, which the two checks below rule out up to a rounding
  // slack of 0.01.
  slider.set_slider_x(age * slider.slider_width / slider.max_value);
  p.d->Run(2);
  oUI& button = p.Named(kAgeButton);
  const GuiRect bar{slider.bar_draw_left(), slider.y - 12, slider.bar_draw_right(), slider.y + 16};
  const GuiRect knob = GuiSpriteRect(slider.sprite_index, slider.x, slider.y);
  EXPECT_GE(knob.x0, bar.x0 - 0.01) << knob << " on " << bar;
  EXPECT_LE(knob.x1, bar.x1 + 0.01) << knob << " on " << bar;
  EXPECT_TRUE(picture.visible && picture.state == UI_STATE_ACTIVE) << "the age picture";
  std::vector<std::pair<std::string, GuiRect>> pieces = {
      {"question", GuiTextRect(*p.Text("pp_age_q"))},
      {"picture", GuiSpriteRect(picture.sprite_index, picture.x, picture.y)},
      {"age", GuiNumberRect(display)},
      {"slider", bar},
      {"note", GuiTextRect(*p.Text("pp_age_notice"))},
  };
  // The button is hidden below age 3, so of the ages tried it is left out at 0 and has to fit in
  // at 3, 40 and 80.
  if (button.visible) pieces.emplace_back("button", GuiBoxOf(button));
  for (const auto& [name, r] : pieces) {
    EXPECT_NEAR(r.cx(), p.Middle(), 1.5) << name << " " << r;
    EXPECT_TRUE(GuiInside(r, p.Screen(), 2)) << name << " " << r;
  }
  const std::optional<eng::Box> plus = display.plus_box();
  EXPECT_EQ(plus.has_value(), age == 80);
  if (plus) {
    // Added after the centring loop, because the plus is an extra beside the number and need not
    // be centred; it must still be on screen and clear of the other pieces.
    pieces.emplace_back("plus", FromBox(*plus));
    EXPECT_TRUE(GuiInside(FromBox(*plus), p.Screen(), 2));
  }
  ExpectApart(pieces);
}

// The agreement: its text, the accept button, the settings link and the
// policy button centred, each text inside its box, all apart.
void ExpectAgreement(PrivacyPages& p) {
  std::vector<std::pair<std::string, GuiRect>> pieces = {
      {"agreement", GuiTextRect(*p.Text("pp_ctn"))}};
  // The loop copies these pointers, so comparing name with kAgreementAccept below is a plain
  // pointer comparison that matches for the first entry.
  for (const char* name : {kAgreementAccept, kAgreementSettings, kAgreementPolicy}) {
    SCOPED_TRACE(name);
    oUI& u = p.Named(name);
    const GuiRect box = GuiBoxOf(u), text = GuiTextRect(u);
    EXPECT_NEAR(box.cx(), p.Middle(), 1) << box;
    // The accept button's text makes room for its icon.
    EXPECT_NEAR(text.cx(), p.Middle(), name == kAgreementAccept ? 40 : 1) << text;
    EXPECT_TRUE(GuiInside(text, box, 1)) << text << " in " << box;
    EXPECT_TRUE(GuiInside(box, p.Screen(), 2)) << box;
    pieces.emplace_back(name, box);
  }
  ExpectApart(pieces);
}

TEST_F(PrivacyPages, EachPageStandsCentredWithItsPiecesApartInEveryLanguage) {
  for (int lang = 0; lang < 10; ++lang) {
    SCOPED_TRACE("language " + std::to_string(lang));
    ASSERT_TRUE(Visit(Setting_ads, lang));
    {
      eng::World::Scope s(d->world);
      ExpectSettingsCards(*this);
    }
    ASSERT_TRUE(Visit(Privacy, lang, "Win_Age"));
    {
      eng::World::Scope s(d->world);
      // 0 hides the button, 3 is the first age that shows it, 40 is an ordinary middle value and
      // 80 adds the plus sign.
      for (int age : {0, 3, 40, 80}) {
        SCOPED_TRACE("age " + std::to_string(age));
        ExpectAgeQuestion(*this, age);
      }
      ui_layer_toggle_active("UI_Agreement");
    }
    ASSERT_TRUE(Settle("UI_Agreement"));
    // The earlier scopes are closed in their own blocks before Visit and Settle run the device;
    // this one can last to the end of the pass because no frames follow it.
    eng::World::Scope s(d->world);
    ExpectAgreement(*this);
  }
}

}  // namespace
