/*
 * Checks the functions that open windows and switch parts of the HUD, such as the lottery draw,
 * the gold and item windows, the backdrop and the game over page. A test first creates the widgets
 * an opener has to find, by type or by name, then calls the opener and reads the result from
 * widget fields, cookies, the active overlay and the saved record. RecordDevice adds a record in a
 * temporary folder for the tests that need unlocks, item levels or a save file. State checks right
 * after a call expect a transition state; frames must run before the final one is reached.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/RUQ_GameData.h"
#include "core/kvl_gamedata.h"
#include "net/knet_tables.h"
#include "services/character_fn.h"
#include "services/item_fn.h"
#include "support/temp_dir.h"
#include "support/ui_device.h"
#include "ui/ui_calls.h"
#include "ui/ui_hud_fn.h"
#include "ui/ui_names.h"
#include "ui/ui_openers_fn.h"
#include "ui/ui_screen_fn.h"
#include "ui/ui_window_parts.h"
#include "widgets/Btn_Green.h"
#include "widgets/Btn_Setting_Toggle.h"
#include "widgets/Btn_lottery.h"
#include "widgets/Btn_panels.h"
#include "widgets/oGiftGold_display.h"
#include "widgets/oUI_BG_Color.h"
#include "widgets/tag_display.h"

namespace {

// A device whose saved record is made and can be written.
struct RecordDevice : UiDevice {
  // The data folder is set before the record is made, so that saving goes to the temporary folder,
  // which is destroyed with the device.
  explicit RecordDevice(int room = Lobby, std::uint64_t seed = 1)
      : UiDevice(room, eng::OsType::kLinux, seed) {
    world.set_data_dir(dir.path());
    record = kvl_gamedata_init(RUQ_GameData, "DefaultSave.dat", "test-key");
  }
  // Replaces the whole unlock list instead of editing it, so earlier unlocks do not linger. With
  // an empty argument every id from 1 to the character count is unlocked; with {42} only 42 stays
  // out.
  void UnlockAllBut(std::vector<int> locked) {
    eng::Value list = eng::Value::NewArray();
    for (int id = 1; id <= get_all_char_count(); ++id) {
      if (std::find(locked.begin(), locked.end(), id) == locked.end()) list.Push(id);
    }
    record.Set("char_unlocked", list);
  }
  TempDir dir;
  eng::Value record;
};

TEST(Lottery, TheStreakDecidesWhetherTheDrawIsForcedNew) {
  struct Case {
    const char* name;
    eng::Value streak;  // the cookie "lotterytype" before the draw
    bool ads;
    std::vector<int> locked;  // empty: the fresh record's 1-4 unlocked
    bool all_unlocked;
    int next;
    bool duplicate;
    // Bounds for the drawn id. A fresh record owns 1 to 4, so a new character lies in 5 to 68. A
    // first duplicate is also expected from 5 up, a repeated one may be anywhere in 1 to 68, and a
    // forced draw with nothing left to unlock falls back to 1.
    int min_id, max_id;  // the character drawn
  };
  // Stays undefined, which the loop takes as a sign to leave the streak cookie unset, as before a
  // first draw.
  const eng::Value none;
  const Case cases[] = {
      {"first draw finds a new one", none, true, {}, false, LOTTERY_RESULT_NEW, false, 5, 68},
      {"after a second duplicate it is new",
       LOTTERY_RESULT_DUPLICATE_AGAIN,
       true,
       {},
       false,
       LOTTERY_RESULT_NEW,
       false,
       5,
       68},
      {"with ads off every draw is new",
       LOTTERY_RESULT_DUPLICATE,
       false,
       {},
       false,
       LOTTERY_RESULT_NEW,
       false,
       5,
       68},
      {"all owned: a duplicate",
       LOTTERY_RESULT_NEW,
       true,
       {},
       true,
       LOTTERY_RESULT_DUPLICATE,
       true,
       5,
       68},
      {"all owned, after a duplicate: again",
       LOTTERY_RESULT_DUPLICATE,
       true,
       {},
       true,
       LOTTERY_RESULT_DUPLICATE_AGAIN,
       true,
       1,
       68},
      {"all owned, forced: the default one, a duplicate",
       LOTTERY_RESULT_DUPLICATE_AGAIN,
       true,
       {},
       true,
       LOTTERY_RESULT_DUPLICATE,
       true,
       1,
       1},
      {"all owned, ads off: the default one, a duplicate",
       none,
       false,
       {},
       true,
       LOTTERY_RESULT_DUPLICATE,
       true,
       1,
       1},
      {"forced picks the one locked",
       LOTTERY_RESULT_DUPLICATE_AGAIN,
       true,
       {42},
       false,
       LOTTERY_RESULT_NEW,
       false,
       42,
       42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordDevice d;
    auto* to_gold = static_cast<Btn_lottery_to_gold*>(
        d.Widget(Btn_lottery_to_gold::StaticType(), "to_gold", 0, 0, "Character_new"));
    oUI* image = d.Widget(kCharacterNewImage, 0, 0, "Character_new");
    oUI* use = d.Widget(kCharacterNewUseButton, 0, 0, "Character_new");
    oUI* title = d.Widget(kCharacterNewTitle, 0, 0, "Character_new");
    if (c.all_unlocked) d.UnlockAllBut({});
    if (!c.locked.empty()) d.UnlockAllBut(c.locked);
    if (!c.streak.IsUndefined()) set_ui_cookie("lotterytype", c.streak);
    if (!c.ads) set_ui_cookie("ad_enabled", false);
    show_lottery_chracter();
    EXPECT_EQ(get_ui_cookie("lotterytype"), eng::Value(c.next));
    // The id is worked back from the sprite on show, so the checks below cover what the player
    // sees and not just what was drawn internally.
    const int id = static_cast<int>(knet_player_spr_id(image->sprite_index));
    EXPECT_GE(id, c.min_id);
    EXPECT_LE(id, c.max_id);
    EXPECT_TRUE(is_char_already_unlocked(id)) << "a new one is unlocked at once";
    EXPECT_EQ(is_duplicate_char(), c.duplicate);
    EXPECT_EQ(to_gold->lottery_type, c.next);
    EXPECT_EQ(to_gold->sticker_spr, image->sprite_index);
    EXPECT_EQ(use->visible, !c.duplicate);
    EXPECT_EQ(*title->text_key, c.duplicate ? "repeat" : "new");
    EXPECT_TRUE(ui_overlay_is_active("Character_new"));
    // The achievement step counts the draw itself: it is expected to be 1 for duplicates as well
    // as for new characters.
    EXPECT_EQ(d.record.Get("achievement_steps").At(7), eng::Value(1));
  }
}

TEST(Lottery, AfterADuplicateMostDrawsAreNew) {
  RecordDevice d(Lobby, 7);
  int fresh = 0;
  // With 2000 draws the share has a standard deviation of about sqrt(0.7 * 0.3 / 2000) = 0.010, so
  // the tolerance of 0.04 is roughly four of them around the expected 0.7047. The 64 in that sum
  // is the number of ids from 5 to 68.
  const int draws = 2000;
  for (int k = 0; k < draws; ++k) {
    // Record and streak are both reset before each draw, so the draws are independent and start
    // from one locked character after one duplicate.
    d.UnlockAllBut({68});
    set_ui_cookie("lotterytype", LOTTERY_RESULT_DUPLICATE);
    fresh += !get_lottery_character().second;
  }
  // 70 % forced, plus the random draws that hit the one locked character.
  EXPECT_NEAR(fresh / double(draws), 0.7 + 0.3 / 64, 0.04);
}

TEST(Openers, WhatEachWindowShows) {
  RecordDevice d;
  auto* bg = d.world.Create<oUI_BG_With_Block>();
  oUI* draw = d.Widget(kLotteryDrawButton, 0, 0, "Lottery");
  oUI* coin = d.Widget(kLotteryCoinSource, 0, 0, "Lottery");
  oUI* close = d.Widget(kLotteryCloseButton, 0, 0, "Lottery");
  oUI* redraw = d.Widget(kLotteryRedrawButton, 0, 0, "Lottery");
  // The repeat form comes first, so the second pass also proves that buttons hidden by one opening
  // are shown again by the next.
  for (bool repeat : {true, false}) {
    SCOPED_TRACE(repeat);
    open_window_lottery(repeat);
    EXPECT_EQ(draw->visible, !repeat);
    EXPECT_EQ(coin->visible, !repeat);
    EXPECT_EQ(close->visible, !repeat);
    EXPECT_EQ(redraw->visible, repeat);
    EXPECT_TRUE(ui_overlay_is_active("Lottery"));
    EXPECT_EQ(bg->state, UI_STATE_ACTIVATING) << "the backdrop is up";
  }
  auto* gold = dynamic_cast<UiGoldAmountPart*>(
      d.Widget(oGiftGold_display::StaticType(), "gold", 0, 0, "Gold"));
  ASSERT_NE(gold, nullptr);
  oUI* icon = d.Widget(Btn_icon_center::StaticType(), "icon", 0, 0, "Gold");
  for (bool show : {false, true}) {
    SCOPED_TRACE(show);
    open_window_gold(1000, show, "ad gift");
    EXPECT_EQ(icon->visible, show);
    EXPECT_EQ(gold->gold_num, 1000);
    EXPECT_EQ(gold->gold_src, "ad gift");
    EXPECT_TRUE(ui_overlay_is_active("Gold"));
  }
  open_window_gift(true);
  EXPECT_TRUE(ui_overlay_is_active("Gift_open"));
  auto* get = dynamic_cast<UiItemIconPart*>(
      d.Widget(Btn_Green_Item_Get::StaticType(), kItemGetButton, 0, 0, "ItemGet"));
  ASSERT_NE(get, nullptr);
  oUI* image = d.Widget(kItemGetImage, 0, 0, "ItemGet");
  oUI* count = d.Widget(kItemGetCount, 0, 0, "ItemGet");
  oUI* name = d.Widget(kItemGetName, 0, 0, "ItemGet");
  open_window_itemget(1, 3);
  EXPECT_EQ(get_ui_cookie("itemget_idx"), eng::Value(1));
  EXPECT_EQ(get_ui_cookie("itemget_num"), eng::Value(3));
  EXPECT_EQ(image->sprite_index, get_item_sprite(1, 2, 1));
  EXPECT_EQ(get->item_icon_spr, get_item_sprite(1, 1, 1));
  // The two sprite comparisons above would also pass if both sides were KVL_NONE, so this makes
  // sure there is a real image.
  EXPECT_NE(image->sprite_index, KVL_NONE);
  EXPECT_EQ(*count->_number_text, "3");
  EXPECT_EQ(*name->_text, get_item_name_text(1).AsText());
  EXPECT_TRUE(ui_overlay_is_active("ItemGet"));
}

TEST(Openers, AnUpgradeShowsTheBadgeAtTheTopLevelAndIsSavedAtOnce) {
  struct Case {
    const char* name;
    int from;
    bool ads;
    bool badge;
    double count;
  };
  const Case cases[] = {
      {"1 to 2: no badge", 1, true, false, 5},
      {"2 to 3: the badge with 3", 2, true, true, 5},
      {"ads off: a count of 0", 1, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordDevice d;
    auto* badge = static_cast<tag_display*>(
        d.Widget(tag_display::StaticType(), kItemUpgradeBadge, 0, 0, "ItemUpgrade"));
    if (!c.ads) set_ui_cookie("ad_enabled", false);
    set_item_lvl(2, c.from);
    // No file may exist yet; otherwise its presence after the opener would not prove that the
    // opener saved the level.
    ASSERT_FALSE(std::filesystem::exists(d.dir.path() / "DefaultSave.dat"));
    open_window_itemupgrade(2, 5);
    EXPECT_EQ(get_item_lvl(2), c.from + 1);
    EXPECT_TRUE(std::filesystem::exists(d.dir.path() / "DefaultSave.dat"))
        << "the new level is on disk while the window shows";
    EXPECT_EQ(badge->visible, c.badge);
    // The colour is checked in the cases without a badge too: the widget is then invisible but
    // still expected to hold the lower level's colour.
    EXPECT_EQ(badge->_bg_color, c.badge ? eng::MakeColor(255, 221, 0) : eng::MakeColor(0, 187, 255))
        << "the top level's colour";
    EXPECT_EQ(get_ui_cookie("itemget_num"), eng::Value(c.count));
    EXPECT_EQ(get_ui_cookie("itemget_idx"), eng::Value(2));
    EXPECT_TRUE(ui_overlay_is_active("ItemUpgrade"));
  }
}

TEST(Openers, TheBackdropAndTheGameOverPageSwitchTheBasicDisplays) {
  RecordDevice d(Game);
  const char* kinds[] = {"oUI_Display_Number_Score", "oUI_Display_Number_BestScore",
                         "oUI_Display_Text_NewRecord"};
  std::vector<oUI*> displays;
  for (const char* k : kinds) {
    oUI* u = d.Widget(StandInType(k), k, 0, 0, "");
    u->is_activate_independent = true;
    displays.push_back(u);
  }
  oUI* coins = d.Widget(kGameGoldDisplay, 0, 0, "");
  coins->is_activate_independent = true;
  displays.push_back(coins);
  auto* bg = d.world.Create<oUI_BG_With_Block>();
  int refreshed = 0;
  d.world.Get<UiCalls>().refresh_messages = [&] { ++refreshed; };
  d.Run(3);
  show_gameover_overlay();
  EXPECT_EQ(refreshed, 1);
  EXPECT_TRUE(ui_overlay_is_active("UI_GameOverLayer"));
  for (oUI* u : displays) EXPECT_EQ(u->state, UI_STATE_ACTIVATING) << u->type().name;
  d.Run(2);
  // The backdrop must send the displays that the game over page has just activated into
  // deactivation within the same call, before any frame runs.
  show_lobby_ui_bg();
  EXPECT_EQ(bg->state, UI_STATE_ACTIVATING);
  for (oUI* u : displays) EXPECT_EQ(u->state, UI_STATE_DEACTIVATING);
  d.Run(2);
  hide_lobby_ui_bg();
  // Twenty frames let the transitions finish. Hiding the backdrop is not meant to bring the
  // displays back, so they have to end hidden along with it.
  d.Run(20);
  EXPECT_EQ(bg->state, UI_STATE_HIDDEN);
  for (oUI* u : displays) EXPECT_EQ(u->state, UI_STATE_HIDDEN) << "and they stay hidden";
}

TEST(Openers, HudGroups) {
  UiDevice d(Game);
  oUI* pause = d.Widget(Btn_pause::StaticType(), "pause", 0, 0);
  oUI* drag = d.Widget(StandInType("Btn_Dash_Drag"), "drag", 0, 0);
  auto* box = static_cast<Btn_Setting_Toggle_Intruction*>(
      d.Widget(Btn_Setting_Toggle_Intruction::StaticType(), "box", 0, 0));
  std::vector<int> toggled;
  // Collects the box's value after each toggle. The single 0 expected below means that
  // hide_instruction switches the box off once, with its callback run, as well as destroying it.
  box->AfterToggle = [&](Btn_Setting_Toggle& self) { toggled.push_back(self._v); };
  oUI* timer = d.Widget(StandInType("oUI_Display_Number_Time"), "timer", 0, 0, "");
  std::vector<oUI*> instructions;
  for (const char* name : kGameInstructions) instructions.push_back(d.Widget(name, 0, 0, ""));
  d.Run(3);
  ASSERT_EQ(pause->state, UI_STATE_ACTIVE);
  hide_game_start_pause_btn();
  ui_layer_toggle_active("UI_Page");
  d.Run(2);
  EXPECT_EQ(pause->state, UI_STATE_HIDDEN) << "later page switches leave it hidden";
  // The ids are taken while the widgets still exist, because the pointers must not be used once
  // the calls below have destroyed them.
  const eng::InstanceId drag_id = drag->id(), box_id = box->id();
  hide_btn_dash_drag();
  EXPECT_FALSE(d.world.Exists(drag_id));
  hide_instruction();
  EXPECT_EQ(toggled, std::vector<int>{0});
  EXPECT_FALSE(d.world.Exists(box_id));
  toggle_instruction_content(true);
  for (oUI* u : instructions) EXPECT_EQ(u->state, UI_STATE_ACTIVATING);
  show_timer_display();
  EXPECT_EQ(timer->state, UI_STATE_ACTIVATING);
  std::vector<int> modes;
  d.world.Get<UiCalls>().ResetVirtualStickRegions = [&](int m) { modes.push_back(m); };
  // Without an argument the mode alternates, giving 1 and then 0; an explicit 3 is passed through
  // unchanged. The callback records what reaches the stick regions.
  toggle_virtual_stick_mode();
  toggle_virtual_stick_mode();
  toggle_virtual_stick_mode(3);
  EXPECT_EQ(modes, (std::vector<int>{1, 0, 3}));
}

TEST(Openers, TheMoreGamesPageOpensThroughThePlatform) {
  UiDevice d;
  open_more_games_browser();
  EXPECT_TRUE(d.world.log().Contains("open url: " + d.world.Get<UiSettings>().more_games_url));
  // With a file URL in the setting, the same call has to end in a logged refusal instead of an
  // opened page.
  d.world.Get<UiSettings>().more_games_url = "file:///etc/passwd";
  open_more_games_browser();
  EXPECT_TRUE(d.world.log().Contains("open url: refused"));
}

}  // namespace
