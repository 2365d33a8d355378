// The menus as one player meets them, from the start to the settings and
// back, each page pictured once it settles; every step is a tap at a
// widget's place, Space, Backspace or a drag.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/l10n.h"
#include "ui/ui_openers_fn.h"
#include "ui/ui_window_fn.h"
#include "net/knet_tables.h"
#include <functional>
#include "support/qr_read.h"
#include "support/tour.h"
#include "ui/Display_Block_qrcode.h"
#include "ui/UI_Lobby.h"
#include "ui/coop_rooms.h"
#include "ui/message_windows.h"
#include "ui/oScroll_sprites.h"
#include "ui/setting_rooms.h"
#include "ui/ui_names.h"
#include "ui/ui_screen_fn.h"
#include "widgets/Btn_Setting_Toggle.h"
#include "widgets/Btn_cover_Item.h"

namespace {

struct MenuTour : ::testing::Test {
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "a");
    d = std::make_unique<ScreenDevice>(net, group, "127.0.0.2", dir.path() / "a");
  }
  oUI* W(const char* name) { return d->world.FindNamed<oUI>(name); }
  // Back with the device's back key to a room, settled there.
  void BackTo(int room) {
    d->Key(eng::kKeyBackspace);
    ASSERT_TRUE(d->RunUntilRoom(room));
    d->Run(kTourSettle);
  }

  TempDir dir;
  eng::SimNetwork net;
  std::vector<eng::World*> group;
  std::unique_ptr<ScreenDevice> d;
  TourAlbum album{dir.path()};
};

TEST_F(MenuTour, FromTheSplashThroughThePrivacyPagesToTheLobby) {
  ASSERT_TRUE(d->RunUntilRoom(Kavel));
  d->Run(20);
  // The splash's black backdrop lies on the black of an empty frame.
  album.Picture(*d, "Kavel", kTourSettle, {"oUI_BG_Color"});

  // A desktop asks the age at every start: an adult's, dragged on the slider.
  ASSERT_TRUE(d->RunUntilRoom(Privacy));
  ASSERT_TRUE(TourRunUntil(*d, [&] { return TourWindowOpen(*d, "Win_Age"); }));
  d->Run(kTourSettle);
  EXPECT_FALSE(W(kAgeClose)->visible) << "the question cannot be skipped here";
  EXPECT_EQ(TourDragAge(*d, 40), 40);
  album.Picture(*d, "Win_Age", 5);
  ASSERT_TRUE(d->TapNamed(kAgeButton));
  ASSERT_TRUE(TourRunUntil(*d, [&] { return TourWindowOpen(*d, "UI_Agreement"); }));
  album.Picture(*d, "UI_Agreement");

  // The choices page behind the agreement; saving goes on to the title.
  ASSERT_TRUE(d->TapNamed(kAgreementSettings));
  ASSERT_TRUE(d->RunUntilRoom(Setting_ads));
  album.Picture(*d, "Setting_ads");
  auto* ads = d->world.FindNamed<Btn_Setting_Toggle>(kAdsCardAds);
  ASSERT_NE(ads, nullptr);
  {
    // Each card stands on its white face: along its lower part, clear of its
    // icons and texts, the face and not the backdrop.
    const std::vector<std::uint32_t> px = TourFrame(*d);
    for (const char* name : {kAdsCardAds, kAdsCardAnalytics}) {
      SCOPED_TRACE(name);
      const oUI& card = *W(name);
      const TourBox strip{card.x + 100, card.y + card.height - 12, card.x + card.width - 40,
                          card.y + card.height - 6};
      const int all = TourColourIn(*d, px, strip, eng::kWhite, 255);
      ASSERT_GT(all, 0);
      EXPECT_GT(TourColourIn(*d, px, strip, eng::kWhite, 8), all * 9 / 10);
    }
  }
  const int before = ads->_v;
  d->Tap(*ads);
  d->Run(kTourSettle);
  EXPECT_NE(ads->_v, before) << "the card turns at a tap";
  album.Picture(*d, "Setting_ads_toggled", 1);
  ASSERT_TRUE(d->TapNamed(kAdsSave));
  ASSERT_TRUE(d->RunUntilRoom(Cover));
  album.Picture(*d, "Cover");

  d->TapGui(30, 380);  // nothing there
  ASSERT_TRUE(d->RunUntilRoom(Lobby));
  album.Picture(*d, "Lobby");

  // Alone, the lobby's back goes to the title, which takes a tap at once.
  ASSERT_TRUE(d->TapNamed(kLobbyBack));
  ASSERT_TRUE(d->RunUntilRoom(Cover));
  album.Picture(*d, "Cover_again");
  d->Key(eng::kKeySpace);
  ASSERT_TRUE(d->RunUntilRoom(Lobby));
  d->Run(kTourSettle);

  // A flick on the carousel coasts it to the last booster; a tap on the tile
  // at count 0 shows an ad, whose close pays one and selects the booster.
  auto* carousel = d->world.FindNamed<oScroll_sprites>(kLobbyCarousel);
  ASSERT_NE(carousel, nullptr);
  ASSERT_EQ(carousel->curr_index, 2);
  TourDrag(*d, 420, 220, 320, 220, 4);
  d->Run(90);
  EXPECT_EQ(carousel->curr_index, 4);
  auto* tile = d->world.FindNamed<Btn_cover_Item>(kLobbyItemTile);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->item_idx, 4);
  EXPECT_TRUE(tile->is_ad);
  album.Picture(*d, "Lobby_last_item");
  EXPECT_GT(TourCarouselDrawn(*d, *carousel), 200) << "the side entries";
  d->Tap(*tile);
  album.Picture(*d, "Ad_interstitial", 30);
  TourCloseAd(*d);
  EXPECT_TRUE(tile->item_is_selected);
  album.Picture(*d, "Lobby_item_selected");
}

TEST_F(MenuTour, TheCoopPagesOfAPlayerAlone) {
  TourToLobby(*d);
  // An empty team slot: the notice the first time.
  ASSERT_TRUE(d->TapNamed(kLobbySlots[1]));
  ASSERT_TRUE(d->RunUntilRoom(Coop_notice));
  album.Picture(*d, "Coop_notice");
  d->Key(eng::kKeySpace);
  ASSERT_TRUE(d->RunUntilRoom(Coop_start));
  album.Picture(*d, "Coop_start");
  ASSERT_TRUE(d->TapNamed(kCoopStartFound));
  ASSERT_TRUE(d->RunUntilRoom(Coop_join));
  album.Picture(*d, "Coop_join");
  {
    // The help link's badge reads on the pale page: its middle is the blue
    // disc behind the white mark.
    const oUI& help = *W(kCoopHelp);
    const TourBox badge{help.x + 4, help.y + 4, help.x + 20, help.y + 20};
    const std::vector<std::uint32_t> px = TourFrame(*d);
    const int all = TourColourIn(*d, px, badge, eng::kWhite, 255);
    EXPECT_GT(TourColourIn(*d, px, badge, eng::MakeColor(58, 138, 224), 30), all * 2 / 5);
  }
  // The help link under the list opens why friends may not be found.
  ASSERT_TRUE(d->TapNamed(kCoopHelp));
  ASSERT_TRUE(TourRunUntil(*d, [&] { return TourWindowOpen(*d, kWinWifi); }));
  album.Picture(*d, "Win_wifi");
  ASSERT_TRUE(d->TapNamed(kWinWifiClose));
  ASSERT_TRUE(TourRunUntil(*d, [&] { return !TourWindowOpen(*d, kWinWifi); }));
  EXPECT_EQ(d->world.room(), Coop_join);
  d->Run(kTourSettle);
  BackTo(Coop_start);
  ASSERT_TRUE(d->TapNamed(kCoopStartCode));
  ASSERT_TRUE(d->RunUntilRoom(Coop_qrcode));
  album.Picture(*d, "Coop_qrcode");
  // A camera reads the block on the screen as the exact join code.
  auto* block = d->world.FindNamed<Display_Block_qrcode>(kCoopQrBlock);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->qr_text.rfind("kvl-ruq://127.0.0.2/team=", 0), 0u) << block->qr_text;
  EXPECT_EQ(ReadQrCodes(dir.path() / "Coop_qrcode.png"), std::vector<std::string>{block->qr_text});
  EXPECT_EQ(ReadQrCodes(dir.path() / "a" / "temp_qrcode.png"),
            std::vector<std::string>{block->qr_text});
  BackTo(Coop_start);
  BackTo(Lobby);

  // The second time, an empty slot goes straight to the start page.
  ASSERT_TRUE(d->TapNamed(kLobbySlots[2]));
  ASSERT_TRUE(d->RunUntilRoom(Coop_start));
  BackTo(Lobby);
}

// The co-op pages and their help in languages whose texts run longest,
// chosen on the language screen as a player would.
TEST_F(MenuTour, TheCoopPagesInLongerLanguages) {
  TourToLobby(*d);
  bool first = true;
  for (const auto& [lang, tag] : {std::pair{6, "es"}, std::pair{7, "ru"}}) {
    SCOPED_TRACE(tag);
    ASSERT_TRUE(d->TapNamed(kLobbySettings));
    ASSERT_TRUE(d->RunUntilRoom(Setting));
    d->Run(kTourSettle);
    ASSERT_TRUE(d->TapNamed(kSettingLang));
    ASSERT_TRUE(d->RunUntilRoom(Setting_lang));
    d->Run(kTourSettle);
    ASSERT_TRUE(d->TapNamed(kLangButtons[lang]));
    d->Run(10);
    BackTo(Setting);
    BackTo(Lobby);
    const std::string in = std::string("_") + tag;
    ASSERT_TRUE(d->TapNamed(kLobbySlots[1]));
    if (first) {
      ASSERT_TRUE(d->RunUntilRoom(Coop_notice));
      album.Picture(*d, "Coop_notice" + in);
      d->Key(eng::kKeySpace);
      first = false;
    }
    ASSERT_TRUE(d->RunUntilRoom(Coop_start));
    album.Picture(*d, "Coop_start" + in);
    ASSERT_TRUE(d->TapNamed(kCoopStartFound));
    ASSERT_TRUE(d->RunUntilRoom(Coop_join));
    album.Picture(*d, "Coop_join" + in);
    ASSERT_TRUE(d->TapNamed(kCoopHelp));
    ASSERT_TRUE(TourRunUntil(*d, [&] { return TourWindowOpen(*d, kWinWifi); }));
    album.Picture(*d, "Win_wifi" + in);
    ASSERT_TRUE(d->TapNamed(kWinWifiClose));
    ASSERT_TRUE(TourRunUntil(*d, [&] { return !TourWindowOpen(*d, kWinWifi); }));
    d->Run(kTourSettle);
    BackTo(Coop_start);
    ASSERT_TRUE(d->TapNamed(kCoopStartCode));
    ASSERT_TRUE(d->RunUntilRoom(Coop_qrcode));
    album.Picture(*d, "Coop_qrcode" + in);
    BackTo(Coop_start);
    BackTo(Lobby);
  }
}

TEST_F(MenuTour, TheSettingsAndTheScreensBehindThem) {
  TourToLobby(*d);
  ASSERT_TRUE(d->TapNamed(kLobbySettings));
  ASSERT_TRUE(d->RunUntilRoom(Setting));
  album.Picture(*d, "Setting");

  // The music card turns off and on again.
  auto* music = d->world.FindNamed<oUI>(kSettingMusic);
  ASSERT_NE(music, nullptr);
  d->Tap(*music);
  album.Picture(*d, "Setting_music_off", 10);
  d->Tap(*music);
  d->Run(10);

  ASSERT_TRUE(d->TapNamed(kSettingLang));
  ASSERT_TRUE(d->RunUntilRoom(Setting_lang));
  album.Picture(*d, "Setting_lang");
  // Another language stands out at once; English again for what follows.
  ASSERT_TRUE(d->TapNamed(kLangButtons[3]));
  album.Picture(*d, "Setting_lang_jp", 10);
  ASSERT_TRUE(d->TapNamed(kLangButtons[0]));
  d->Run(10);
  BackTo(Setting);

  ASSERT_TRUE(d->TapNamed(kSettingCredit));
  ASSERT_TRUE(d->RunUntilRoom(Credit));
  album.Picture(*d, "Credit");
  BackTo(Setting);

  // The privacy card asks the age here too, and here it may be closed.
  ASSERT_TRUE(d->TapNamed(kSettingPrivacyEntry));
  ASSERT_TRUE(TourRunUntil(*d, [&] { return TourWindowOpen(*d, "Win_Age"); }));
  album.Picture(*d, "Win_Age_in_Setting");
  ASSERT_TRUE(W(kAgeClose)->visible);
  ASSERT_TRUE(d->TapNamed(kAgeClose));
  ASSERT_TRUE(TourRunUntil(*d, [&] { return !TourWindowOpen(*d, "Win_Age"); }));
  EXPECT_EQ(d->world.room(), Setting);
  album.Picture(*d, "Setting_after_age_closed");
  ASSERT_TRUE(d->TapNamed(kSettingPrivacyEntry));
  ASSERT_TRUE(TourRunUntil(*d, [&] { return TourWindowOpen(*d, "Win_Age"); }));
  d->Run(kTourSettle);
  EXPECT_EQ(TourDragAge(*d, 30), 30);
  ASSERT_TRUE(d->TapNamed(kAgeButton));
  ASSERT_TRUE(d->RunUntilRoom(Setting_ads));
  album.Picture(*d, "Setting_ads_from_Setting");
  // Reached from the settings, the page has its back button.
  ASSERT_TRUE(W(kAdsBack)->visible);
  ASSERT_TRUE(d->TapNamed(kAdsBack));
  ASSERT_TRUE(d->RunUntilRoom(Setting));
  d->Run(kTourSettle);
  BackTo(Lobby);
}

// The settings, lobby and character pages in languages whose labels run
// longest (a Turkish settings label was wider than its card) and in one of
// the CJK fonts.
TEST_F(MenuTour, TheMenuPagesInOtherLanguages) {
  TourToLobby(*d);
  for (const auto& [lang, tag] : {std::pair{9, "tr"}, std::pair{7, "ru"}, std::pair{3, "jp"}}) {
    SCOPED_TRACE(tag);
    const std::string in = std::string("_") + tag;
    ASSERT_TRUE(d->TapNamed(kLobbySettings));
    ASSERT_TRUE(d->RunUntilRoom(Setting));
    d->Run(kTourSettle);
    ASSERT_TRUE(d->TapNamed(kSettingLang));
    ASSERT_TRUE(d->RunUntilRoom(Setting_lang));
    d->Run(kTourSettle);
    ASSERT_TRUE(d->TapNamed(kLangButtons[lang]));
    d->Run(10);
    BackTo(Setting);
    album.Picture(*d, "Setting" + in);
    BackTo(Lobby);
    album.Picture(*d, "Lobby" + in);
    ASSERT_TRUE(d->TapNamed(kLobbySlots[0]));
    ASSERT_TRUE(d->RunUntilRoom(Character));
    album.Picture(*d, "Character" + in);
    BackTo(Lobby);
  }
}

// Every menu page entered afresh in each language, every text in its font:
// nothing runs out of its widget, over another text or under the banner.
TEST_F(MenuTour, EveryMenuPageInEveryLanguageKeepsItsTextsInPlace) {
  TourToLobby(*d);
  const std::pair<int, const char*> pages[] = {
      {Lobby, "Lobby"},           {Setting, "Setting"},       {Setting_lang, "Setting_lang"},
      {Credit, "Credit"},         {Character, "Character"},   {Coop_notice, "Coop_notice"},
      {Coop_start, "Coop_start"}, {Coop_join, "Coop_join"},   {Coop_qrcode, "Coop_qrcode"},
  };
  for (int lang = 0; lang < 10; ++lang) {
    for (const auto& [room, name] : pages) {
      const std::string page = std::string(name) + "_" + std::to_string(lang);
      SCOPED_TRACE(page);
      {
        eng::World::Scope s(d->world);
        l10n_set_curr_lang_idx(lang);
        ui_room_goto(room);
      }
      ASSERT_TRUE(d->RunUntilRoom(room));
      d->Run(kTourSettle);
      album.CheckGeometry(*d, page);
    }
  }
}

// The windows the lobby and the lottery open, in the longest Latin texts and
// in a CJK font: each label on its card, no text over another.
TEST_F(MenuTour, TheWindowsInOtherLanguagesKeepTheirTextsInPlace) {
  TourToLobby(*d);
  const int duplicate_of = knet_player_spr_index(5);
  const std::pair<const char*, std::function<void()>> windows[] = {
      {"Gift_open", [] { open_window_gift(true); }},
      {"ItemGet", [] { open_window_itemget(2, 3); }},
      {"ItemUpgrade", [] { open_window_itemupgrade(3, 3); }},
      {"Gold", [] { open_window_gold(100, true, "free gold"); }},
      {"Character_new", [&] { open_window_new_character(duplicate_of, LOTTERY_RESULT_NEW); }},
      {"Character_duplicate",
       [&] { open_window_new_character(duplicate_of, LOTTERY_RESULT_DUPLICATE); }},
      {"Win_msg", [] { open_window_msg("coop_title_host_unreachable"); }},
      {"Win_yn", [] { open_window_yn("coop_title_leave", [](oUI&) {}); }},
      {"Lottery", [] { open_window_lottery(false); }},
  };
  for (int lang : {7, 5, 3}) {
    {
      eng::World::Scope s(d->world);
      l10n_set_curr_lang_idx(lang);
      ui_room_goto(Lobby);
    }
    d->Run(kTourSettle);
    for (const auto& [name, open] : windows) {
      const std::string page = std::string(name) + "_" + std::to_string(lang);
      SCOPED_TRACE(page);
      {
        eng::World::Scope s(d->world);
        open();
      }
      d->Run(kTourSettle + 30);
      album.CheckGeometry(*d, page);
    }
  }
}

}  // namespace
