/*
 * Places single buttons, tags and reward widgets on a test device and checks how they look, what
 * they report and what they pay. Input comes either as a tap or key through the device, or as a
 * direct call of the click handler where the position plays no part. Results are read from the log
 * of heard events, the recorded drawing and the saved record. Layout that depends on measured text
 * is checked only after a few frames have run. The reward tests open a window through its opener
 * first, since that is what makes it hold something to pay.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/l10n.h"
#include "services/item_fn.h"
#include "support/widget_device.h"
#include "ui/ui_names.h"
#include "ui/ui_openers_fn.h"
#include "ui/ui_screen_fn.h"
#include "widgets/Btn_Blue.h"
#include "widgets/Btn_Green.h"
#include "widgets/Btn_Setting_Toggle.h"
#include "widgets/Btn_close.h"
#include "widgets/Btn_list_48x48.h"
#include "widgets/Btn_panels.h"
#include "widgets/Btn_question.h"
#include "widgets/oGiftGold_display.h"
#include "widgets/tag_display.h"

namespace {

// Keeps the order in which the events were heard and drops those of other widgets, so a test can
// compare the whole list and catch a press announced twice.
std::vector<double> PressedValues(const WidgetDevice& d) {
  std::vector<double> v;
  for (const auto& h : d.log->heard) {
    if (h.ns == "Btn_list_48x48" && h.id == EV_LIST_PRESSED)
      v.push_back(h.params.Get("value").AsNumber());
  }
  return v;
}

TEST(FilterTabs, OffsetsSpritesAndWidthsByPlaceAndCount) {
  struct Case {
    int count;
    std::vector<double> offsets;
    std::vector<std::string> sprites;
  };
  // Offsets are counted from the place the tab was put at: the middle one of three goes to 255 + 2
  // = 257. The steps are not quite even, so they have to be compared one by one and not derived
  // from a width.
  const Case cases[] = {
      {1, {0}, {"s_btn_list_1st_one"}},
      {2, {-24, 24}, {"s_btn_list_1st", "s_btn_list_last"}},
      {3, {-46, 2, 47}, {"s_btn_list_1st", "s_btn_list_m", "s_btn_list_last"}},
      {4,
       {-66, -18, 27, 72},
       {"s_btn_list_1st", "s_btn_list_m", "s_btn_list_m", "s_btn_list_last"}},
  };
  WidgetDevice d(Character);
  // One tab is used for all cases, so each call must work from the original 255. Adding to the
  // last offset would fail from the second tab on.
  auto* tab = d.Place<Btn_list_48x48>(255, 40);
  for (const Case& c : cases) {
    for (int i = 0; i < c.count; ++i) {
      SCOPED_TRACE(std::to_string(c.count) + " tabs, tab " + std::to_string(i));
      tab->set_btn_list_idx_len(i, c.count);
      EXPECT_EQ(tab->get_btn_offset(), c.offsets[i]);
      EXPECT_EQ(tab->xstart, 255 + c.offsets[i]);
      EXPECT_EQ(d.world.graphics().SpriteName(tab->sprite_index), c.sprites[i]);
      // Only a first or single tab is 48 wide; those that follow are 45.
      EXPECT_EQ(tab->width, c.count == 1 || i == 0 ? 48 : 45);
    }
  }
}

TEST(FilterTabs, OneGroupAPressedTabIgnoresClicksAndACreatedPressedTabAnnouncesOnce) {
  WidgetDevice d(Character);
  d.Listen(Btn_list_48x48::StaticType());
  std::vector<Btn_list_48x48*> tabs;
  for (int i = 0; i < 3; ++i) {
    auto* t = d.Place<Btn_list_48x48>(255, 100);
    // Place and count are set on the fields before the tab is first shown, and the tab lays itself
    // out from them.
    t->_btn_list_idx = i;
    t->_btn_list_length = 3;
    t->value = 10 + i;
    t->visible = true;
    tabs.push_back(t);
  }
  // Pressed before it is shown and without a click, yet listeners still have to hear of it, and
  // only once.
  tabs[1]->pressed = true;
  ASSERT_TRUE(d.Shown(tabs[0]));
  EXPECT_EQ(PressedValues(d), std::vector<double>{11}) << "the created-pressed tab, once";
  EXPECT_EQ(tabs[1]->image_index, 1);
  // Drops the announcement made at the start, so that what is heard from here on comes from the
  // taps.
  d.log->heard.clear();
  // Tab 1 sits at 255 + 2 on the top-centre anchor: its middle is x 281.
  d.Tap(tabs[1]->x + 20, tabs[1]->y + 20);
  EXPECT_TRUE(PressedValues(d).empty()) << "a pressed tab ignores the click";
  // Pressing tab 2 also releases tab 1, as the tabs act as one group with a single pressed member.
  d.Tap(tabs[2]->x + 20, tabs[2]->y + 20);
  EXPECT_EQ(PressedValues(d), std::vector<double>{12});
  EXPECT_FALSE(tabs[1]->pressed);
  EXPECT_TRUE(tabs[2]->pressed);
  EXPECT_EQ(tabs[1]->image_index, 0);
}

TEST(SettingToggles, CodeSkipsTheHookOnTheCardAndTheCheckboxAlwaysRunsIt) {
  WidgetDevice d(Setting_ads);
  auto* card = d.Place<Btn_Setting_Toggle>(276, 200);
  std::vector<int> heard;
  card->AfterToggle = [&](Btn_Setting_Toggle& t) { heard.push_back(t._v); };
  card->toggle(0);
  card->toggle(5);  // any truth counts as 1
  EXPECT_EQ(card->_v, 1);
  // Without an argument the value flips, here from 1 back to 0.
  card->toggle();
  EXPECT_EQ(card->_v, 0);
  EXPECT_TRUE(heard.empty()) << "code leaves the hook alone";
  // A click flips the value and then runs the hook, which therefore already sees the new 1.
  card->ClickHandler(*card);
  EXPECT_EQ(heard, std::vector<int>{1});

  auto* box = d.Place<Btn_Setting_Toggle_Intruction>(10, 380, "");
  std::vector<int> box_heard;
  box->AfterToggle = [&](Btn_Setting_Toggle& t) { box_heard.push_back(t._v); };
  // Unlike the card, the checkbox runs its hook for calls from code as well, even when the value
  // stays the same. The final click turns 1 into 0, which gives the list 0, 0, 1, 0.
  box->toggle(0);
  box->toggle(0);
  box->toggle(1);
  box->ClickHandler(*box);
  EXPECT_EQ(box_heard, (std::vector<int>{0, 0, 1, 0})) << "also for the same value";
  d.Run(2);
  ASSERT_TRUE(box->_text.has_value());
  // The width follows the measured text, so it is right only after frames have run; the touch area
  // grows with it and covers the label too.
  EXPECT_DOUBLE_EQ(box->width, box->_text_w_curr_in_appsurface + 55);
  EXPECT_DOUBLE_EQ(box->touch_area_w, box->width);
  EXPECT_DOUBLE_EQ(box->height, 32);
  EXPECT_EQ(box->anchor, 6);
}

TEST(SettingToggles, TheCheckboxKeepsItsOpacitiesWhileFading) {
  WidgetDevice d(Game);
  auto* box = d.Place<Btn_Setting_Toggle_Intruction>(10, 380, "");
  // Makes the fade long enough that a few frames later the box is still between hidden and shown.
  box->active_time_len = 1;
  box->toggle(1);
  ui_element_toggle_active(*box, true);
  d.Run(3);
  ASSERT_EQ(box->state, UI_STATE_ACTIVATING);
  d.gfx->pieces.clear();
  d.gfx->texts.clear();
  d.Run();
  // Checked again after the recorded frame, so the opacities below are known to come from the
  // middle of the fade.
  ASSERT_EQ(box->state, UI_STATE_ACTIVATING) << "mid-fade";
  bool bg = false, check = false;
  for (const DrawnPiece& p : d.gfx->pieces) {
    if (p.sprite == "s_ui_bg_dark") {
      bg = true;
      EXPECT_DOUBLE_EQ(p.alpha, 0.8);
    }
    if (p.sprite == "s_checkbox") {
      check = true;
      EXPECT_DOUBLE_EQ(p.alpha, 1);
      EXPECT_EQ(p.frame, 1);
    }
  }
  // Without these flags the loop would pass even if neither sprite had been drawn.
  EXPECT_TRUE(bg);
  EXPECT_TRUE(check);
  for (const DrawnText& t : d.gfx->texts) EXPECT_DOUBLE_EQ(t.alpha, 1);
}

TEST(Tags, NewIsYellowAnyOtherKeyBlueAndThePillStaysCentred) {
  struct Case {
    std::optional<std::string> key;
    eng::Color color;
  };
  const Case cases[] = {
      {"new", eng::MakeColor(255, 221, 0)},
      {"repeat", eng::MakeColor(0, 187, 255)},
      {std::nullopt, eng::MakeColor(0, 187, 255)},
  };
  WidgetDevice d;
  auto* tag = d.Place<tag_display>(276, 100);
  d.Run(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key.value_or("none"));
    // Starts from yellow each time, so a key that should give blue has to change the colour back
    // and cannot pass on what was left over.
    tag->set_text_key("new");
    tag->set_text_key(c.key);
    EXPECT_EQ(tag->_bg_color, c.color);
    if (!c.key) continue;
    tag->set_text_key("new");
    // The call goes through the base type and still has to reach the tag's own version, or the
    // text would change while the colour stayed yellow.
    static_cast<oUI*>(tag)->set_text_key(c.key);  // the base's, as the openers call it
    EXPECT_EQ(tag->_bg_color, c.color);
  }
  tag->set_text_key("repeat");
  EXPECT_DOUBLE_EQ(tag->width, tag->_text_w_curr_in_appsurface + 30);
  // Moving left by half the width keeps the middle of the pill at the place it was put, however
  // long the text is.
  EXPECT_DOUBLE_EQ(tag->ui_offset_x, -tag->width / 2);
}

// The edges belong to the area. For the 48 px icon button 48 + 8 = 56 still holds and 57 does not.
TEST(TouchAreas, TheTableKinds) {
  struct Case {
    const char* kind;
    double dx, dy;  // from the widget's position
    bool holds;
  };
  // The icon button reaches 8 px out on every side, the back button 16 px
  // left and above; the pause button from 60 px left to 40 px right.
  const Case cases[] = {
      {"Btn_Blue_48x48", -8, -8, true}, {"Btn_Blue_48x48", -9, 0, false},
      {"Btn_Blue_48x48", 56, 56, true}, {"Btn_Blue_48x48", 57, 20, false},
      {"Btn_Back", -16, -16, true},     {"Btn_Back", -17, 0, false},
      {"Btn_Back", 56, 56, true},       {"Btn_Back", 20, 57, false},
      {"Btn_pause", -60, -5, true},     {"Btn_pause", 40, 20, true},
      {"Btn_pause", -61, 0, false},     {"Btn_pause", 0, 21, false},
  };
  WidgetDevice d;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.dx) + "," + std::to_string(c.dy));
    // Created by its registered name, as the table holds kinds and not C++ types, and removed
    // again so that each case starts with a fresh widget.
    auto* u = static_cast<oUI*>(
        d.world.CreateOnLayer(*eng::TypeRegistry::Find(c.kind), 200, 200, "UI_Page"));
    EXPECT_EQ(u->TouchAreaHolds(u->x + c.dx, u->y + c.dy), c.holds);
    d.world.Destroy(u);
  }
}

TEST(HelpLink, TextGapAndIconAreCentredOnTheCanvas) {
  WidgetDevice d(Coop_start);
  auto* q = d.Place<Btn_question>(400, 300);
  d.Run(2);
  ASSERT_TRUE(q->_text.has_value());
  // Text, a gap of 5 and the icon are centred as one block, and the widget's own position is that
  // of the icon at its right end. With a text of 100 and an icon of 24 the block is 129 wide,
  // starts at (552 - 129) / 2 = 211.5 and puts the icon at 316.5.
  const double t = q->_text_w_curr_in_appsurface, w = t + 5 + q->width;
  EXPECT_DOUBLE_EQ(q->xstart, (552 - w) / 2 + w - q->width);
  EXPECT_DOUBLE_EQ(q->touch_area_x_offset, -(w - q->width) - 5);
  EXPECT_DOUBLE_EQ(q->touch_area_y_offset, -10);
  EXPECT_DOUBLE_EQ(q->touch_area_w, q->width + 5);
  EXPECT_DOUBLE_EQ(q->touch_area_h, 24 + 10);
  EXPECT_DOUBLE_EQ(q->x, q->xstart) << "laid out again (top-centre on the design canvas)";
}

TEST(AutoJoin, ANewHostCountShowsInTheNextFrame) {
  WidgetDevice d(Coop_start);
  auto* b = d.Place<Btn_Blue_200x80>(176, 200);
  ASSERT_TRUE(d.Shown(b));
  d.Run();
  ASSERT_TRUE(b->_text.has_value());
  EXPECT_EQ(*b->_text, b->_text_org + " : 0");
  // Only the number is changed, with no call to refresh the label; the next frame has to build the
  // text again from _text_org and the count.
  b->_player_found_no = 3;
  d.gfx->texts.clear();
  d.Run();
  ASSERT_FALSE(d.gfx->texts.empty());
  EXPECT_EQ(d.gfx->texts.back().text, b->_text_org + " : 3");
}

TEST(LanguageButtons, TheCurrentOneIsHighlightedAndAClickIsSaved) {
  WidgetDevice d(Setting_lang);
  auto* en = d.Place<Btn_Lang>(100, 100);
  auto* ru = d.Place<Btn_Lang>(100, 200);
  en->_lang = 0;
  ru->_lang = 7;
  l10n_set_curr_lang_idx(0);
  d.Run();
  EXPECT_EQ(en->slice_spr, d.world.graphics().FindSprite("s_btn_blue_selected"));
  EXPECT_EQ(en->_color, eng::MakeColor(0, 78, 144));
  EXPECT_EQ(ru->slice_spr, d.world.graphics().FindSprite("s_btn_blue"));
  // A click changes the language in use, the record in memory and the file on disk. The look
  // follows only in the next frame, which is why a frame runs before the sprites are compared.
  ru->ClickHandler(*ru);
  EXPECT_EQ(l10n_get_curr_lang_idx(), 7);
  EXPECT_EQ(d.record.Get("lang_idx").AsNumber(), 7);
  EXPECT_TRUE(std::filesystem::exists(d.dir.path() / "DefaultSave.dat"));
  d.Run();
  EXPECT_EQ(ru->slice_spr, d.world.graphics().FindSprite("s_btn_blue_selected"));
  EXPECT_EQ(en->slice_spr, d.world.graphics().FindSprite("s_btn_blue"));
  EXPECT_EQ(en->_color, eng::kWhite);
}

// The reward windows' widgets as the window room holds them.
struct RewardWindows : WidgetDevice {
  explicit RewardWindows(int room = Lobby) : WidgetDevice(room) {
    gold = Place<oGiftGold_display>(276, 200, "Gold");
    get = Place<Btn_Green_Item_Get>(276, 300, "ItemGet");
    // Registers the button under the name the window room would give it, so code that looks it up
    // by name finds this one.
    world.NameInstance(kItemGetButton, get->id());
    // One close button for each window's layer. What a close button pays depends on the layer it
    // stands on.
    for (const char* w : {"Gold", "ItemGet", "ItemUpgrade", "Gift_open"}) {
      auto* c = Place<Btn_close>(500, 30, w);
      closes.push_back(c);
    }
    Run(3);
  }
  // Finds the button by its layer and returns null when no button stands on that layer.
  Btn_close* Close(const std::string& layer) {
    for (Btn_close* c : closes)
      if (c->layer_name == layer) return c;
    return nullptr;
  }
  oGiftGold_display* gold;
  Btn_Green_Item_Get* get;
  std::vector<Btn_close*> closes;
};

TEST(RewardWindows, CloseOrBackPaysWhatTheWindowHoldsOnce) {
  struct Case {
    const char* window;
    double coins;     // added
    double item_num;  // added to booster 1
    bool unlimited;
  };
  const Case cases[] = {
      {"Gold", 700, 0, false},      {"Gift_open", 300, 0, false}, {"ItemGet", 0, 4, false},
      {"ItemUpgrade", 0, 4, false}, {"ItemUpgrade", 0, 0, true},  // now unlimited: the count stays
                                                                  // unlimited
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + (c.unlimited ? " unlimited" : ""));
    RewardWindows d;
    set_item_num(1, 2);
    // Level 2 makes the booster unlimited, so there is no count to add the 4 to.
    if (c.unlimited) set_item_lvl(1, 2);
    const double coins = d.Coins();
    set_ui_cookie("gift_gold_num", 300);
    set_ui_cookie("gift_is_free", true);
    if (std::string(c.window) == "Gold") open_window_gold(700, true, "ad gift");
    if (std::string(c.window) == "Gift_open") open_window_gift(true);
    if (std::string(c.window) == "ItemGet") open_window_itemget(1, 4);
    if (std::string(c.window) == "ItemUpgrade") open_window_itemupgrade(1, 4);
    // Read after the opening, so anything the opening itself does to the count is not taken for a
    // payment.
    const double items = get_item_num(1);
    d.Run(3);
    Btn_close* close = d.Close(c.window);
    ASSERT_TRUE(d.Shown(close));
    // The back key clicks the close button, then a second click on it.
    d.Key(eng::kKeyBackspace);
    close->ClickHandler(*close);
    EXPECT_EQ(d.Coins(), coins + c.coins);
    // Unlimited is a fixed value of its own; paying must leave it exactly as it is and not add to
    // it.
    EXPECT_EQ(get_item_num(1), c.unlimited ? ITEM_UNLIMITED : items + c.item_num);
  }
}

TEST(RewardWindows, TheGetButtonAndTheGoldCollectPayOnceAndNeedAValidItem) {
  RewardWindows d;
  set_item_num(3, 1);
  open_window_itemget(3, 5);
  d.get->ClickHandler(*d.get);
  // The second click finds the window already paid, so the count ends at 1 + 5 = 6 and not at 11.
  d.get->ClickHandler(*d.get);  // one tap clicks every widget under it
  EXPECT_EQ(get_item_num(3), 6);
  EXPECT_EQ(get_item_is_selected(3), 1);
  EXPECT_EQ(get_ui_cookie("i_idx"), eng::Value(3));
  EXPECT_EQ(d.world.room(), Lobby);
  // Opening the window again clears the paid mark, and the next click takes the count from 6 to
  // 11.
  open_window_itemget(3, 5);
  d.get->ClickHandler(*d.get);
  EXPECT_EQ(get_item_num(3), 11) << "a new opening pays again";

  struct Bad {
    const char* name;
    eng::Value item;
  };
  // Valid items are the whole numbers 0 to 4. The list covers no value at all, a text that looks
  // like a number, one step outside each end and a fraction.
  const Bad bad[] = {{"missing", eng::Value()},
                     {"text", eng::Value("2")},
                     {"5", eng::Value(5)},
                     {"-1", eng::Value(-1)},
                     {"1.5", eng::Value(1.5)}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    // Cleared by hand, so a refusal can only come from the bad item and not from the earlier
    // payment.
    d.get->paid = false;
    // An undefined value stands for a cookie that does not exist, so it is deleted and not stored.
    if (b.item.IsUndefined())
      delete_ui_cookie("itemget_idx");
    else
      set_ui_cookie("itemget_idx", b.item);
    EXPECT_FALSE(d.get->PayOnce());
    // Looks at all five boosters, since a bad index that was cut or rounded could otherwise pay a
    // neighbour unnoticed.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(get_item_num(i), i == 3 ? 11 : 0);
  }

  const double coins = d.Coins();
  open_window_gold(250, false, "free gift");
  gold_window_collect();
  gold_window_collect();
  EXPECT_EQ(d.Coins(), coins + 250);
  // The source returns to "unknown" after paying, and the second collect above added nothing to
  // the 250.
  EXPECT_EQ(d.gold->gold_src, "unknown");
}

}  // namespace
