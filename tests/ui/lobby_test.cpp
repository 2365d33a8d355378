/*
 * Checks the lobby on two kinds of device. Lobby_ runs it on a UiDevice and reads widget fields,
 * item data, cookies and the current room after taps, keys and ad events; what the page should
 * start from is set before Enter. LobbyPage runs it on a ScreenDevice, where texts, pictures and
 * numbers are measured as rectangles and the contrast of the small counts is taken from the pixels
 * of a kept frame. Messages reach a tile through its loader, and a frame must run before the
 * tile's layout is measured.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Data_Ctrl.h"
#include "core/art.h"
#include "core/kvle_events.h"
#include "core/l10n.h"
#include "core/rooms.h"
#include "engine/keys.h"
#include "flow/Game_Ctrl.h"
#include "net/knet_tables.h"
#include "services/data_ctrl_links.h"
#include "services/item_fn.h"
#include "services/kvl_ads_fn.h"
#include "services/msg_fn.h"
#include "services/oKVL_Ads.h"
#include "services/oMsg_ui_loader.h"
#include "support/page_geometry.h"
#include "support/screen_device.h"
#include "support/temp_dir.h"
#include "support/tour.h"
#include "support/ui_device.h"
#include "ui/Btn_player_add.h"
#include "ui/UI_Character_Ctrl.h"
#include "ui/UI_Lobby.h"
#include "ui/coop_links.h"
#include "ui/oScroll_sprites.h"
#include "ui/ui_element_fn.h"
#include "ui/ui_rooms.h"
#include "ui/ui_screen_fn.h"
#include "widgets/Btn_cover_96x96_with_loader.h"
#include "widgets/Btn_cover_Item.h"
#include "widgets/msg_layouts.h"
#include "widgets/oUI_Display_Item.h"

namespace {

// An ad client whose interstitial is loaded or not, as the test says.
class oTestAds : public oKVL_Ads {
  ENG_OBJECT(oTestAds, oKVL_Ads)
 public:
  bool IsInterstitialLoaded() override { return loaded; }
  // Showing only counts. The test sends the failed or closed event itself and so decides how the
  // ad ends.
  void ShowInterstitial() override { ++shown; }
  bool loaded = true;
  int shown = 0;
};
ENG_REGISTER(oTestAds);

// Construction stops before a room is started, so a test can set item counts, selections, the team
// or an ad client first. Enter then starts the lobby and runs 45 frames before the page is looked
// at.
struct Lobby_ {
  Lobby_() : d(-1) {
    InstallDataCtrlLinks(d.world);
    d.world.Create<Data_Ctrl>();
    std::vector<eng::RoomDef> rooms = MakeRoomList();
    ui_fill_rooms(rooms);
    d.world.SetRooms(rooms);
    // The team is read when the link is called, so a test may fill it after construction.
    d.world.Get<CoopLinks>().team_sprites = [this] { return team; };
  }
  void Enter() {
    d.world.StartRoom(Lobby);
    d.Run(45);
  }
  Btn_cover_Item* Tile() { return d.world.FindNamed<Btn_cover_Item>(kLobbyItemTile); }
  oUI* Named(const char* n) { return d.world.FindNamed<oUI>(n); }
  // A failed ASSERT returns from this helper only; the calling test goes on without the tap. The
  // point lies 6 px inside the widget's top left corner.
  void TapOn(oUI* u) {
    ASSERT_NE(u, nullptr);
    d.Tap(u->x + 6, u->y + 6);
  }

  UiDevice d;
  std::vector<int> team;
};

// The carousel's start index has to reach the tile, the name label and the i_idx cookie without a
// swipe.
TEST(Lobby, TheFirstEntryStartsOnItemTwoWithOneScrollReport) {
  Lobby_ l;
  l.Enter();
  auto* c = l.d.world.FindNamed<oScroll_sprites>(kLobbyCarousel);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->curr_index, 2);
  EXPECT_EQ(c->sprite_list_len, 5);
  EXPECT_EQ(l.Tile()->item_idx, 2);
  EXPECT_EQ(*l.Named(kLobbyItemName)->_text, get_item_name_text(2).AsText());
  EXPECT_EQ(get_ui_cookie("i_idx").AsNumber(), 2);
}

TEST(Lobby, TheItemTileTagsFollowCountSelectionAndUnlimited) {
  struct Case {
    const char* name;
    double count;
    bool selected;
    bool unlimited;
    bool count_tag;
    std::string text;
    bool ad;
    bool clickable;
    eng::Color frame;
  };
  // A selected item counts as taken from the stock, so the tag shows one less: 3 selected reads
  // "2", and 1 selected leaves nothing, which hides the tag. The ad offer appears at a count of
  // zero, not when the last item is merely selected. An unlimited item shows an icon instead of a
  // number and cannot be clicked.
  const Case cases[] = {
      {"three, not selected", 3, false, false, true, "3", false, true, kItemFrameUnselected},
      {"three, selected", 3, true, false, true, "2", false, true, kItemFrameSelected},
      {"one, selected: nothing left", 1, true, false, false, "", false, true, kItemFrameSelected},
      {"none: the ad offer", 0, false, false, false, "", true, true, kItemFrameUnselected},
      {"unlimited", ITEM_UNLIMITED, false, true, true, "", false, false, kItemFrameUnselected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lobby_ l;
    set_item_num(2, c.count);
    set_item_unlimited_num(2, c.unlimited);
    set_item_is_selected(2, c.selected);
    l.Enter();
    Btn_cover_Item* t = l.Tile();
    EXPECT_EQ(t->num_tag_spr != KVL_NONE, c.count_tag);
    EXPECT_EQ(t->num_text, c.text);
    EXPECT_EQ(t->is_ad, c.ad);
    EXPECT_EQ(!t->display_only, c.clickable);
    EXPECT_EQ(t->frame_color, t->item_is_selected ? kItemFrameSelected : kItemFrameUnselected);
    // For the unlimited item the frame is only compared with the tile's own selection state above,
    // not with the table.
    if (!c.unlimited) {
      EXPECT_EQ(t->frame_color, c.frame);
    }
    eng::Graphics& g = l.d.world.graphics();
    if (c.unlimited) {
      EXPECT_EQ(t->num_tag_width, g.SpriteWidth(g.FindSprite("s_icon_unlimited")) + 11);
    } else if (c.count_tag) {
      // TextWidth measures in the current font, so the tag's font has to be set first.
      g.SetFont("number");
      EXPECT_EQ(t->num_tag_width, g.TextWidth(c.text) + 14);
    }
    // Without an interstitial the ad offer is grey.
    EXPECT_EQ(t->is_disabled, c.ad);
  }
}

TEST(Lobby, SelectingACountOfZeroDoesNothingAndTheAdRewardSelectsOne) {
  Lobby_ l;
  set_item_num(2, 0);
  auto* ads = l.d.world.Create<oTestAds>();
  kvl_ads_init();
  l.Enter();
  Btn_cover_Item* t = l.Tile();
  t->toggle(true);
  EXPECT_FALSE(t->item_is_selected);
  // A failed show pays nothing.
  l.TapOn(t);
  EXPECT_EQ(ads->shown, 1);
  kvle_dispatchEvent(EV_ADSHOW_INTERSTITIAL_FAILED, {}, oKVL_Ads::StaticType());
  EXPECT_EQ(get_item_num(2), 0);
  l.d.Run(20);
  l.TapOn(t);
  EXPECT_EQ(ads->shown, 2);
  kvle_dispatchEvent(EV_ADSHOW_INTERSTITIAL_CLOSED, {}, oKVL_Ads::StaticType());
  EXPECT_EQ(get_item_num(2), 1);
  EXPECT_EQ(get_item_is_selected(2), 1);
  EXPECT_TRUE(t->item_is_selected);
  EXPECT_FALSE(t->is_ad);
  // A second close after the reward pays nothing more.
  kvle_dispatchEvent(EV_ADSHOW_INTERSTITIAL_CLOSED, {}, oKVL_Ads::StaticType());
  EXPECT_EQ(get_item_num(2), 1);
}

TEST(Lobby, NoInterstitialGreysTheOfferAndKeepsTheCount) {
  Lobby_ l;
  set_item_num(2, 0);
  l.d.world.Create<oTestAds>()->loaded = false;
  l.Enter();
  // A greyed widget still receives clicks, so this tap does reach the tile and must not pay out.
  l.TapOn(l.Tile());
  EXPECT_TRUE(l.Tile()->is_disabled);
  EXPECT_EQ(get_item_num(2), 0);
}

TEST(Lobby, TeamSlotsLeadToTheCoopScreensOrTheCharacters) {
  struct Case {
    const char* name;
    int slot;
    bool seen_notice;
    std::vector<int> team;
    int expect;  // the room afterwards
  };
  // Slot 0 is the player's own. With a team of two, slot 1 is taken by the other player and a tap
  // there stays in the lobby, while slot 2 is empty and leads to the invitation. Alone, slot 1 is
  // already empty and leads to the start screen, unless the notice has not been seen yet.
  const Case cases[] = {
      {"an empty slot, the first time", 1, false, {}, Coop_notice},
      {"an empty slot later, alone", 1, true, {}, Coop_start},
      {"an empty slot later, in a team", 2, true, {1, 2}, Coop_invite},
      {"the own slot", 0, false, {}, Character},
      {"another's slot", 1, false, {1, 2}, Lobby},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Lobby_ l;
    for (int id : c.team) l.team.push_back(knet_player_spr_index(id));
    l.Enter();
    if (c.seen_notice) set_ui_cookie("wifi_info_display", eng::Value(true));
    l.d.ui->ScreenRefresh();
    l.d.Run(2);
    l.TapOn(l.Named(kLobbySlots[c.slot]));
    l.d.Run(3);
    EXPECT_EQ(l.d.world.room(), c.expect);
    if (c.expect == Coop_notice) {
      // Being sent to the notice also sets the cookie that the seen_notice rows set by hand, so
      // the next tap on an empty slot skips it.
      EXPECT_TRUE(get_ui_cookie("wifi_info_display").AsBool());
    }
  }
}

TEST(Lobby, BackAloneGoesToTheTitleAndInATeamAsks) {
  for (bool in_team : {false, true}) {
    SCOPED_TRACE(in_team ? "in a team" : "alone");
    Lobby_ l;
    if (in_team) l.team = {knet_player_spr_index(1), knet_player_spr_index(2)};
    l.Enter();
    l.d.Key(eng::kKeyBackspace);
    l.d.Run(3);
    if (in_team) {
      EXPECT_EQ(l.d.world.room(), Lobby);
      EXPECT_TRUE(ui_overlay_is_active("Win_yn"));
    } else {
      EXPECT_EQ(l.d.world.room(), Cover);
    }
  }
}

TEST(Lobby, TheBagCountsTheSelectedBoostersAndFollowsTheTile) {
  Lobby_ l;
  for (int item : {0, 1, 3}) {
    set_item_num(item, 2);
    set_item_is_selected(item, true);
  }
  set_item_num(2, 3);
  l.Enter();
  auto* bag = l.d.world.FindNamed<oInBagItem>(kLobbyBag);
  ASSERT_NE(bag, nullptr);
  // The bag counts selected kinds, not pieces: items 0, 1 and 3 are held twice each but give 3,
  // not 6. Item 2 is held yet unselected, so it is added only after the tap below and taken off
  // again by the second one.
  EXPECT_EQ(bag->_number_text.value_or(""), "3/5");
  l.TapOn(l.Tile());  // item 2, the carousel's start
  l.d.Run();
  EXPECT_EQ(bag->_item_num, 4);
  EXPECT_EQ(bag->_number_text.value_or(""), "4/5");
  l.TapOn(l.Tile());
  l.d.Run();
  EXPECT_EQ(bag->_number_text.value_or(""), "3/5");
}

TEST(MessageTiles, LobbyAndCharacterScreenBindFourTilesTwoOnEachSide) {
  for (int room : {Lobby, Character}) {
    SCOPED_TRACE(room);
    Lobby_ l;
    // A wider window than the canvas: the sides keep to their edges.
    l.d.world.graphics().SetGuiSize(750, 414);
    l.d.world.StartRoom(room);
    l.d.Run(45);
    ui_element_update_positions();
    for (int idx = 0; idx < 4; ++idx) {
      SCOPED_TRACE(idx);
      auto* tile = l.d.world.FindNamed<Btn_cover_96x96_with_loader>(kMsgTiles[idx]);
      ASSERT_NE(tile, nullptr);
      ASSERT_NE(tile->loader(), nullptr);
      EXPECT_EQ(tile->loader()->msg_idx, idx);
      // Tiles 0 and 1 belong to the right side, 2 and 3 to the left. At a width of 750 the centre
      // is 375, so left tiles must end before x 175 and right ones start after x 575.
      const bool left = idx >= 2;
      EXPECT_EQ(tile->anchor, left ? 3 : 5);
      if (left) {
        EXPECT_LT(tile->x + tile->width, 750 / 2 - 200);
      } else {
        EXPECT_GT(tile->x, 750 / 2 + 200);
      }
    }
    // 2 above 3, 0 above 1.
    EXPECT_LT(l.Named(kMsgTiles[2])->y, l.Named(kMsgTiles[3])->y);
    EXPECT_LT(l.Named(kMsgTiles[0])->y, l.Named(kMsgTiles[1])->y);
  }
}

}  // namespace

// --- The lobby as the desktop draws it: the tiles' texts in every
// language, the bag's count.

namespace {

struct LobbyPage : ::testing::Test {
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "a");
    d = std::make_unique<ScreenDevice>(net, group, "127.0.0.2", dir.path() / "a");
    ASSERT_TRUE(d->RunUntilRoom(Kavel, 300));
    {
      // ui_room_goto takes no world argument, so the device's world is made the current one around
      // the call.
      eng::World::Scope s(d->world);
      ui_room_goto(Lobby);
    }
    ASSERT_TRUE(d->RunUntilRoom(Lobby, 300));
    d->Run(60);
    tile = d->world.FindNamed<Btn_cover_96x96_with_loader>(kMsgTiles[0]);
    ASSERT_NE(tile, nullptr);
  }
  // Members are destroyed in reverse order, so the device goes before the network, the group and
  // the directory it was given. Keep d declared after them.
  TempDir dir;
  eng::SimNetwork net;
  std::vector<eng::World*> group;
  std::unique_ptr<ScreenDevice> d;
  Btn_cover_96x96_with_loader* tile = nullptr;
};

// Builds a message record as a flat array in which keys and values alternate: layout key, layout,
// sprite key, sprite, text key, text, then the extra pairs. With KVL_NONE the sprite pair is left
// out altogether, not stored as an empty value.
eng::Value LobbyRecord(int layout, int sprite, const char* text,
                       std::vector<std::pair<int, eng::Value>> more = {}) {
  eng::Value r = eng::Value::NewArray();
  auto put = [&](int k, const eng::Value& v) {
    r.Push(k);
    r.Push(v);
  };
  put(MSG_KEY_LAYOUT, layout);
  if (sprite != KVL_NONE) put(MSG_KEY_SPRITE, sprite);
  put(MSG_KEY_TEXT, text);
  for (auto& [k, v] : more) put(k, v);
  return r;
}

TEST_F(LobbyPage, TileTextsStayInTheTileClearOfItsPictureAndNumber) {
  const eng::Value progress = eng::Value::NewArray({3, 10});
  struct Case {
    const char* name;
    eng::Value msg;
  };
  const Case cases[] = {
      {"free gift box", LobbyRecord(MSG_LAYOUT_FREE_CARD, art::kMsgGiftBox, "msg_gift_f")},
      {"gift box for an ad", LobbyRecord(MSG_LAYOUT_AD_CARD, art::kMsgGiftBox, "msg_gift_ad",
                                         {{MSG_KEY_TAG_SPRITE, art::kMsgTagInterstitial}})},
      {"lottery", LobbyRecord(MSG_LAYOUT_FREE_CARD, art::kMsgLottery, "msg_lottery_f")},
      {"mission done",
       LobbyRecord(MSG_LAYOUT_MISSION_DONE, art::kMissionHammer, "msg_task_done_t",
                   {{MSG_KEY_NUMBER_TEXT, "msg_progress_t"}, {MSG_KEY_NUMBER, progress}})},
      {"mission running",
       LobbyRecord(MSG_LAYOUT_MISSION_PROGRESS, art::kMissionClock, "msg_itemtask_t",
                   {{MSG_KEY_NUMBER_TEXT, "msg_progress_t"}, {MSG_KEY_NUMBER, progress}})},
      {"character", LobbyRecord(MSG_LAYOUT_LINK, knet_player_spr_index(2), "msg_char_page")},
      {"more games", LobbyRecord(MSG_LAYOUT_LINK, art::kMsgMoreGames, "msg_moregame")},
      {"share", LobbyRecord(MSG_LAYOUT_LINK, art::kMsgShare, "msg_share")},
      {"review", LobbyRecord(MSG_LAYOUT_LINK, art::kMsgReview, "msg_review")},
      {"coins to go", msg_get_text_only("msg_lottery_t", eng::Value::NewArray({1500}))},
      {"next gift", msg_get_text_only("msg_gift_t", eng::Value::NewArray({12, 30}))},
  };
  eng::World::Scope s(d->world);
  // Ten languages times eleven messages are loaded into the same tile one after another, so a fit
  // left over from the previous message would show up as well.
  for (int lang = 0; lang < 10; ++lang) {
    l10n_set_curr_lang_idx(lang);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", language " + std::to_string(lang));
      tile->loader()->load_msg(c.msg, 4);
      d->Run();
      ASSERT_TRUE(tile->_text.has_value());
      const GuiRect box = GuiBoxOf(*tile), text = GuiTextRect(*tile);
      EXPECT_TRUE(GuiInside(text, box, 3)) << text << " in " << box << ": " << *tile->_text;
      if (tile->spr_idx != KVL_NONE) {
        // The rectangle repeats the drawing position: the tile's corner plus both pairs of
        // offsets, the vertical fit shift and the fit scale. Leaving one out would measure a place
        // where nothing is drawn.
        const GuiRect pic = GuiSpriteRect(
            tile->spr_idx, tile->x + tile->spr_idx_xoff + tile->spr_idx_xOffset,
            tile->y + tile->spr_idx_yoff + tile->spr_idx_yOffset + tile->spr_idx_fit_dy,
            tile->spr_idx_fit_scale, tile->spr_idx_fit_scale);
        EXPECT_TRUE(GuiInside(pic, box, 3)) << "the picture " << pic << " in " << box;
        // Still a picture, not a speck.
        EXPECT_GE(pic.h(), 28) << *tile->_text << " at " << tile->text_fit_scale;
        EXPECT_FALSE(GuiOverlap(text, pic))
            << text << " over the picture " << pic << ": " << *tile->_text;
      }
      const GuiRect number = GuiNumberRect(*tile);
      EXPECT_FALSE(GuiOverlap(text, number)) << text << " over the number " << number;
      EXPECT_TRUE(number.empty() || GuiInside(number, box, 3)) << number << " in " << box;
    }
  }
  l10n_set_curr_lang_idx(0);
}

// A booster gift's count stands on the card's face, clear of the picture and
// well inside the card's 4 px line, and its cross beside it reads on the face.
TEST_F(LobbyPage, ABoosterGiftsCountStandsOnTheFaceBesideItsCross) {
  eng::World::Scope s(d->world);
  const int cross = d->gfx->FindSprite("s_icon_cross_s");
  for (int count : {1, 3}) {
    SCOPED_TRACE(count);
    tile->loader()->load_msg(LobbyRecord(count == 1 ? MSG_LAYOUT_FREE_ITEM : MSG_LAYOUT_AD_ITEM,
                                         get_item_sprite(1, 2, 1), "msg_item_f",
                                         {{MSG_KEY_NUMBER, count}}),
                             4);
    d->gfx->SetKeepFrames(true);
    d->Run(2);
    const std::vector<std::uint32_t> px = d->gfx->last_frame();
    d->gfx->SetKeepFrames(false);
    const GuiRect box = GuiBoxOf(*tile), number = GuiNumberRect(*tile);
    ASSERT_FALSE(number.empty());
    // The inset is the card's 4 px line plus 6 px of face, so a count that merely touches the line
    // fails.
    EXPECT_TRUE(GuiInside(number, box, 4 + 6)) << number << " in " << box;
    const GuiRect pic = GuiSpriteRect(tile->spr_idx, tile->x + tile->spr_idx_xoff,
                                      tile->y + tile->spr_idx_yoff);
    EXPECT_FALSE(GuiOverlap(number, pic)) << number << " over the picture " << pic;
    // The cross's darkest pixel, beside the picture and the number, against
    // the face.
    const int w = static_cast<int>(d->gfx->display_width());
    // Turns GUI coordinates into display pixels, then indexes the frame row by row. The mask drops
    // the top byte, so only the three colour bytes are compared.
    auto at = [&](double x, double y) {
      return px[std::size_t(d->Wy(y)) * w + std::size_t(d->Wx(x))] & 0xFFFFFF;
    };
    const std::uint32_t face = at(tile->x + 8, tile->y + tile->height / 2);
    const GuiRect c = GuiSpriteRect(cross, tile->x + tile->width - 30, tile->y + tile->height - 20);
    // The search goes in steps of one GUI unit and skips cells that touch the picture or the
    // number, since their colours could pass for the cross. If no cell is left, best stays at 1
    // and the check fails.
    double best = 1;
    for (double y = c.y0; y < c.y1; ++y)
      for (double x = c.x0; x < c.x1; ++x) {
        const GuiRect p{x, y, x + 1, y + 1};
        if (GuiOverlap(p, pic) || GuiOverlap(p, number)) continue;
        best = std::max(best, TourContrast(at(x, y), face));
      }
    EXPECT_GT(best, 4.5) << "the cross on the face";
  }
}

TEST_F(LobbyPage, TheBagCountReadsAgainstTheBackdrop) {
  auto* bag = d->world.FindNamed<oInBagItem>(kLobbyBag);
  ASSERT_NE(bag, nullptr);
  // Frames are kept only around this one draw, and the pixels are copied before keeping is
  // switched off again.
  d->gfx->SetKeepFrames(true);
  d->Run();
  const std::vector<std::uint32_t> px = d->gfx->last_frame();
  d->gfx->SetKeepFrames(false);
  const GuiRect count = GuiNumberRect(*bag);
  ASSERT_FALSE(count.empty());
  EXPECT_TRUE(GuiInside(count, {0, 0, 750, 414}, 2)) << count;
  // The backdrop is the box's most common colour, the count the one
  // farthest from it.
  std::map<std::uint32_t, int> seen;
  const int w = static_cast<int>(d->gfx->display_width());
  for (int y = static_cast<int>(d->Wy(count.y0)); y < static_cast<int>(d->Wy(count.y1)); ++y)
    for (int x = static_cast<int>(d->Wx(count.x0)); x < static_cast<int>(d->Wx(count.x1)); ++x)
      ++seen[px[std::size_t(y) * w + x] & 0xFFFFFF];
  ASSERT_FALSE(seen.empty());
  // The tally maps each colour in the count's box to its number of pixels. The digits cover less
  // of the box than what lies behind them, so the colour with the highest tally is taken as the
  // backdrop.
  const std::uint32_t back = std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) {
                               return a.second < b.second;
                             })->first;
  double best = 1;
  // How often a colour occurs does not matter here: blended edge pixels score lower than the
  // digits' full colour, so the maximum picks the latter.
  for (const auto& [p, n] : seen) best = std::max(best, TourContrast(p, back));
  EXPECT_GE(best, 4.5) << std::hex << "backdrop " << back;
}

}  // namespace
