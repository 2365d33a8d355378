// The lobby's message tiles and the windows they open, the booster bag, the
// character screen and the lottery, reached as a player reaches them: taps
// on the tiles, the stand-in ads answered on their own buttons, the
// windows' buttons; each page pictured and its widgets checked in their boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "services/character_fn.h"
#include "services/msg_fn.h"
#include "services/oKVL_FakeAds.h"
#include "services/progress_record.h"
#include "support/tour.h"
#include "ui/UI_Character_Ctrl.h"
#include "ui/UI_Lobby.h"
#include "ui/lottery_window.h"
#include "ui/oScroll_sprites.h"
#include "ui/reward_windows.h"
#include "ui/ui_names.h"
#include "widgets/Btn_cover_Item.h"
#include "widgets/msg_layouts.h"
#include "widgets/oMsg_card_host.h"
#include "widgets/oUI_Display_Item.h"
#include "widgets/ui_button_fn.h"

namespace {

struct LobbyTour : ::testing::Test {
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "a");
    d = std::make_unique<ScreenDevice>(net, group, "127.0.0.2", dir.path() / "a");
  }
  // The lobby's tile showing a card of that layout, if one does.
  oMsg_card_host* Tile(int layout) {
    for (const char* name : kMsgTiles) {
      auto* t = d->world.FindNamed<oMsg_card_host>(name);
      if (t && t->visible && t->msg_value(MSG_KEY_LAYOUT).IsNumber() &&
          t->msg_value(MSG_KEY_LAYOUT).AsInt() == layout)
        return t;
    }
    return nullptr;
  }
  bool Open(const char* window) {
    return TourRunUntil(
        *d, [&] { return TourWindowOpen(*d, window); }, 300);
  }
  // The stand-in ad the tile shows: a rewarded video watched to its end on
  // its "V", an interstitial closed on its "X".
  void WatchAd() {
    d->Run(30);
    const auto* ad = d->world.First<oKVL_FakeAds>();
    ASSERT_TRUE(ad && ad->showing) << "an ad shows";
    if (ad->showing_type == FAKE_AD_REWARDED) {
      d->TapGui(d->gfx->gui_width() / 2, d->gfx->gui_height() / 2 + 50);
      d->Run();
    } else {
      TourCloseAd(*d);
    }
  }

  TempDir dir;
  eng::SimNetwork net;
  std::vector<eng::World*> group;
  std::unique_ptr<ScreenDevice> d;
  TourAlbum album{dir.path()};
};

TEST_F(LobbyTour, TheTilesOpenTheirRewardWindows) {
  TourToLobby(*d);
  std::set<int> layouts;
  for (const char* name : kMsgTiles) {
    auto* t = d->world.FindNamed<oMsg_card_host>(name);
    ASSERT_NE(t, nullptr) << name;
    if (t->msg_value(MSG_KEY_LAYOUT).IsNumber())
      layouts.insert(t->msg_value(MSG_KEY_LAYOUT).AsInt());
  }
  EXPECT_EQ(layouts.size(), 4u) << "four tiles, four layouts";
  album.Picture(*d, "Lobby_tiles", 1);

  // Gold for an ad.
  oMsg_card_host* gold = Tile(MSG_LAYOUT_AD_GOLD);
  ASSERT_NE(gold, nullptr);
  d->Tap(*gold);
  album.Picture(*d, "Ad_rewarded", 30);
  WatchAd();
  ASSERT_TRUE(Open(kGoldWindow));
  album.Picture(*d, "Gold");
  const double coins = progress_number("coins");
  ASSERT_TRUE(d->TapNamed(kGoldCollect));
  ASSERT_TRUE(TourRunUntil(*d, [&] { return !TourWindowOpen(*d, kGoldWindow); }));
  EXPECT_GT(progress_number("coins"), coins);
  d->Run(kTourSettle);

  // Boosters for an ad.
  if (oMsg_card_host* item = Tile(MSG_LAYOUT_AD_ITEM)) {
    d->Tap(*item);
    WatchAd();
    ASSERT_TRUE(Open(kItemGetWindow));
    album.Picture(*d, "ItemGet");
    ASSERT_TRUE(d->TapNamed(kItemGetButton));
    ASSERT_TRUE(TourRunUntil(*d, [&] { return !TourWindowOpen(*d, kItemGetWindow); }));
    d->Run(kTourSettle);
  } else {
    ADD_FAILURE() << "no booster tile in the lobby";
  }

  // A gift box for an ad: opened, its gold collected through the close.
  if (oMsg_card_host* gift = Tile(MSG_LAYOUT_AD_CARD)) {
    d->Tap(*gift);
    WatchAd();
    ASSERT_TRUE(Open(kGiftWindow));
    album.Picture(*d, "Gift_open");
    ASSERT_TRUE(d->TapNamed(kGiftOpenButton));
    ASSERT_TRUE(Open(kGoldWindow));
    album.Picture(*d, "Gold_from_gift");
    ASSERT_TRUE(d->TapNamed(kGoldClose));
    ASSERT_TRUE(TourRunUntil(*d, [&] { return !TourWindowOpen(*d, kGoldWindow); }));
    d->Run(kTourSettle);
  } else {
    ADD_FAILURE() << "no gift box tile in the lobby";
  }
}

TEST_F(LobbyTour, FourBoostersInTheBag) {
  TourToLobby(*d);
  auto* carousel = d->world.FindNamed<oScroll_sprites>(kLobbyCarousel);
  auto* tile = d->world.FindNamed<Btn_cover_Item>(kLobbyItemTile);
  auto* bag = d->world.FindNamed<oInBagItem>(kLobbyBag);
  ASSERT_TRUE(carousel && tile && bag);
  // From the middle booster, each side entry tapped to the middle,
  // then the tile: an ad at count 0 pays one and selects it.
  for (int target : {2, 3, 1, 0}) {
    SCOPED_TRACE(target);
    const int step = target - carousel->curr_index;
    if (step != 0) {
      d->TapGui(carousel->x + carousel->sprite_sep_x * step, carousel->y);
      ASSERT_TRUE(TourRunUntil(
          *d, [&] { return tile->item_idx == target; }, 120));
      d->Run(40);
    }
    d->Tap(*tile);
    if (tile->is_ad) {
      d->Run(30);
      TourCloseAd(*d);
    }
    d->Run(5);
    EXPECT_TRUE(tile->item_is_selected);
  }
  EXPECT_EQ(bag->_item_num, 4);
  album.Picture(*d, "Lobby_bag_4_of_5");
  EXPECT_GT(TourShownByWidget(*d, *bag), 100) << "the bag at 4 of 5";
}

TEST_F(LobbyTour, TheCharacterScreenAndItsFilters) {
  TourToLobby(*d);
  ASSERT_TRUE(d->TapNamed(kLobbySlots[0]));
  ASSERT_TRUE(d->RunUntilRoom(Character));
  album.Picture(*d, "Character");
  auto* carousel = d->world.FindNamed<oScroll_sprites>(kCharCarousel);
  ASSERT_NE(carousel, nullptr);
  EXPECT_GT(TourCarouselDrawn(*d, *carousel), 200) << "the characters on each side";
  ASSERT_TRUE(d->TapNamed(kCharFilterTabs[2]));
  album.Picture(*d, "Character_locked", 90);
  ASSERT_TRUE(d->TapNamed(kCharFilterTabs[1]));
  album.Picture(*d, "Character_unlocked", 90);
  d->Key(eng::kKeySpace);  // the own character again
  ASSERT_TRUE(d->RunUntilRoom(Lobby));
}

TEST_F(LobbyTour, ALotteryDrawToADuplicate) {
  TourToLobby(*d);
  // Coins for a draw and every character but the last owned, as a long
  // player's record holds them, so the draw most likely gives a duplicate.
  {
    eng::World::Scope s(d->world);
    eng::Value record = ui_saved_record();
    record.Set("coins", 5000);
    eng::Value owned = eng::Value::NewArray();
    for (int id = 1; id < get_all_char_count(); ++id) owned.Push(id);
    record.Set("char_unlocked", owned);
  }
  // The lobby's tiles are dealt again when it opens.
  ASSERT_TRUE(d->TapNamed(kLobbySettings));
  ASSERT_TRUE(d->RunUntilRoom(Setting));
  d->Run(kTourSettle);
  d->Key(eng::kKeyBackspace);
  ASSERT_TRUE(d->RunUntilRoom(Lobby));
  d->Run(kTourSettle);
  oMsg_card_host* card = nullptr;
  for (const char* name : kMsgTiles) {
    auto* t = d->world.FindNamed<oMsg_card_host>(name);
    if (t && t->msg_value(MSG_KEY_ACTION).IsNumber() &&
        t->msg_value(MSG_KEY_ACTION).AsInt() == MSG_ACTION_LOTTERY)
      card = t;
  }
  ASSERT_NE(card, nullptr) << "the lottery's card";
  d->Tap(*card);
  ASSERT_TRUE(Open(kLotteryWindow));
  album.Picture(*d, "Lottery");

  ASSERT_TRUE(d->TapNamed(kLotteryDrawButton));
  const double start = d->world.clock().LocalMs();
  auto now = [&] { return d->world.clock().LocalMs() - start; };
  // Long frames through the quiet stretches: the draw keeps to its times.
  auto skip_to = [&](double ms) {
    while (now() < ms - 100) net.Step(group, 0.1);
    ASSERT_TRUE(TourRunUntil(
        *d, [&] { return now() >= ms; }, 60));
  };
  skip_to(7000);
  album.Picture(*d, "Lottery_7s", 0);
  skip_to(11900);
  // The flash covers every widget, so nothing is looked at under it.
  album.sweep = false;
  album.Picture(*d, "Lottery_white", 0);
  album.sweep = true;
  double sum = 0;
  for (std::uint32_t p : album.last.pixels) sum += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255);
  EXPECT_GT(sum / (3.0 * album.last.pixels.size()), 180) << "white at 11.9 s";

  ASSERT_TRUE(Open(kCharacterNewWindow));
  album.Picture(*d, "Character_new", 90);
  oUI* to_gold = d->world.FindNamed<oUI>(kCharacterNewToGold);
  ASSERT_NE(to_gold, nullptr);
  EXPECT_TRUE(to_gold->visible) << "a duplicate offers its coins";
  {
    // The offers' black amount and red share read on their faces.
    const std::vector<std::uint32_t> px = TourFrame(*d);
    const int w = static_cast<int>(d->gfx->display_width());
    struct Offer {
      const char* name;
      std::uint32_t ink;
    };
    for (const Offer& o : {Offer{kCharacterNewToGold, 0x000000}, Offer{kCharacterNewRepeat, 0xFF0000}}) {
      SCOPED_TRACE(o.name);
      const oUI& b = *d->world.FindNamed<oUI>(o.name);
      const std::uint32_t face = px[std::size_t(d->Wy(b.y + b.height - 8)) * w +
                                    std::size_t(d->Wx(b.x + b.width - 10))] &
                                 0xFFFFFF;
      EXPECT_GT(TourContrast(face, o.ink), 3.5) << std::hex << face;
    }
  }
}

}  // namespace
