/*
 * Checks how the boosters' level, count and selection are kept in the progress record and what the
 * rest of the game reads from them. A test builds a fresh world, and the free item functions then
 * work on that world's record without being handed it. Values go in through the setters, or
 * straight into the record's arrays when a setter would not let them through, and come back
 * through getters that repair what they read. The later tests cover what is derived from a
 * booster: the list for a game, effect values, texts, icons, sparkle colours and the HUD effect.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/l10n.h"
#include "engine/particles.h"
#include "feed_support.h"
#include "objects/progress_calls.h"
#include "services/item_fn.h"
#include "services/progress_links.h"
#include "support/progress_world.h"
#include "widgets/particles_fn.h"

namespace {

// Start() runs while the fixture is constructed, after the ProgressWorld base is complete, so a
// test body can use the record and the item functions at once.
struct Items : ProgressWorld {
  Data_Ctrl* dc = Start();
  // Writes past the setters, which would clamp a count of -3 or a level of 9 before a getter could
  // meet it.
  void Saved(int id, eng::Value level, eng::Value count, eng::Value selected) {
    Record().Get("item_level").AsArray()->at(id) = level;
    Record().Get("item_count").AsArray()->at(id) = count;
    Record().Get("item_selected").AsArray()->at(id) = selected;
  }
  // Reads the raw field without a getter's repair, so a test can tell what a setter stored from
  // what a later read makes of it.
  double Stored(const char* field, int id) { return Record().Get(field).At(id).AsNumber(); }
};

// A count of 1000 means unlimited. Level 3 forces that count, and becoming unlimited also selects
// the booster: level 9 reads as 3, so its count 2 turns into 1000 and its selection 0 into 1. When
// level 3 already has 1000 nothing changes, which lets a player's deselection last.
TEST(Items, TheRepairBeforeEveryRead) {
  struct Case {
    const char* name;
    eng::Value level, count, selected;
    double count_after;
    int selected_after;
  };
  const Case cases[] = {
      {"level 3 becomes unlimited and selected", 3, 5, 0, 1000, 1},
      {"level 3 already unlimited keeps its choice", 3, 1000, 0, 1000, 0},
      {"unlimited below level 3 is selected", 2, 1000, 0, 1000, 1},
      {"none left is deselected", 1, 0, 1, 0, 0},
      {"below none is none", 1, -3, 1, 0, 0},
      {"a count keeps its choice", 1, 4, 1, 4, 1},
      {"level above 3 reads as 3", 9, 2, 0, 1000, 1},
      {"values that are no numbers", "x", eng::Value::NewArray(), "y", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Items w;
    w.Saved(2, c.level, c.count, c.selected);
    EXPECT_EQ(get_item_num(2), c.count_after);
    EXPECT_EQ(get_item_is_selected(2), c.selected_after);
    EXPECT_EQ(get_item_is_unlimited_num(2), c.count_after == 1000);
    // Holds even for the row whose level is a text: a level that cannot be used still reads inside
    // 1 to 3.
    EXPECT_GE(get_item_lvl(2), 1);
    EXPECT_LE(get_item_lvl(2), 3);
  }
}

// The count setter drops fractions and keeps the result in 0 to 999, because 1000 is reserved for
// unlimited: 3.7 is stored as 3, -5 as 0 and 1000 as 999.
TEST(Items, SettersHoldTheirValues) {
  struct Case {
    double n;
    double stored;
    int selected;
  };
  const Case cases[] = {{5, 5, 1}, {1000, 999, 1}, {5000, 999, 1},
                        {0, 0, 0}, {-5, 0, 0},     {3.7, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    Items w;
    // Selected before the count is set, so a 0 in the last column comes from the count reaching
    // zero.
    set_item_is_selected(1, true);
    EXPECT_TRUE(set_item_num(1, c.n));
    EXPECT_EQ(w.Stored("item_count", 1), c.stored);
    EXPECT_FALSE(get_item_is_unlimited_num(1));  // only level 3 and the setter make it so
    EXPECT_EQ(get_item_is_selected(1), c.selected);
  }
  Items w;
  // Reaching level 3 is enough to make the booster unlimited and selected; no count is set here.
  EXPECT_TRUE(set_item_lvl(4, 3));
  EXPECT_TRUE(get_item_is_unlimited_num(4));
  EXPECT_EQ(get_item_is_selected(4), 1);
  set_item_is_selected(4, false);  // the player may deselect it
  EXPECT_EQ(get_item_is_selected(4), 0);
  EXPECT_TRUE(set_item_lvl(0, 7));
  EXPECT_EQ(get_item_lvl(0), 3);
  EXPECT_TRUE(set_item_lvl(3, -2));
  EXPECT_EQ(get_item_lvl(3), 1);
  // Switching unlimited off does not bring an earlier count back: it leaves 0, and having none
  // left deselects the booster.
  EXPECT_TRUE(set_item_unlimited_num(3, true));
  EXPECT_TRUE(set_item_unlimited_num(3, false));
  EXPECT_EQ(get_item_num(3), 0);
  EXPECT_EQ(get_item_is_selected(3), 0);
  set_item_num(3, 4);
  set_item_unlimited_num(3, false);  // a plain count stays
  EXPECT_EQ(get_item_num(3), 4);
}

TEST(Items, IdsOutsideTheFiveChangeNothing) {
  Items w;
  const std::string before = Json(w.Record());
  // Valid ids are 0 to 4, so -1 and 5 are the nearest misses, and -4 is the value the getters
  // themselves return for none.
  for (int id : {-4, -1, 5, 99}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(get_item_lvl(id), -4);
    EXPECT_EQ(get_item_num(id), -4);
    EXPECT_FALSE(get_item_is_unlimited_num(id));
    EXPECT_EQ(get_item_is_selected(id), -4);
    EXPECT_FALSE(set_item_lvl(id, 2));
    EXPECT_FALSE(set_item_num(id, 2));
    EXPECT_FALSE(set_item_unlimited_num(id, true));
    EXPECT_FALSE(set_item_is_selected(id, true));
    EXPECT_FALSE(get_item_lvl_value(id, 1).has_value());
    EXPECT_EQ(get_item_sprite(id, 1, 1), -4);
    EXPECT_EQ(get_item_name_text(id), eng::Value(-4));
    mergeItemData(id);
  }
  EXPECT_EQ(Json(w.Record()), before);
}

TEST(Items, BoostersForAGame) {
  Items w;
  w.cookies["i_idx"] = 2;
  set_item_num(0, 2);
  set_item_is_selected(0, true);
  set_item_num(1, 3);   // not selected
  w.Saved(2, 1, 0, 1);  // selected with none left
  set_item_lvl(4, 3);
  // The list is flat, an id followed by its level: booster 0 at level 1, then booster 4 at level
  // 3. Booster 1 has three but is not selected, and booster 2 is selected but has none.
  EXPECT_EQ(Json(get_items_to_game_room()), "[0,1,4,3]");
  EXPECT_EQ(get_item_is_selected(2), 0);
  EXPECT_EQ(w.cookies.count("i_idx"), 0u);
  // The game takes one of each; an unlimited booster reads unlimited again.
  set_item_num(4, get_item_num(4) - 1);
  // The setter was given 1000 - 1 = 999, and the next read raises that to 1000 again because the
  // level is still 3.
  EXPECT_TRUE(get_item_is_unlimited_num(4));
  EXPECT_EQ(Json(get_items_to_game_room()), "[0,1,4,3]");
}

// Index 0 is the value the levels are measured against: for booster 2, 3000 against 1500 is the
// 50% its text promises. Indexes below 0 read as 0 and those above 3 as 3. The values depend on id
// and index alone, so no world is built.
TEST(Items, EffectValuesByLevelIndex) {
  struct Case {
    int id, index;
    double value;
  };
  const Case cases[] = {{1, 3, 3},     {0, 3, 5},    {0, 1, 3},    {0, -1, 0}, {0, 9, 5},
                        {2, -1, 3000}, {2, 1, 1500}, {2, 2, 1500}, {3, 0, 7},  {3, 3, 3.5},
                        {4, 0, 2000},  {4, 1, 3000}, {1, -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + "/" + std::to_string(c.index));
    EXPECT_EQ(get_item_lvl_value(c.id, c.index), c.value);
  }
}

TEST(Items, TextsAndIcons) {
  Items w;
  l10n_set_curr_lang_idx(0);
  struct Case {
    int id, level;
    const char* text;
  };
  const Case cases[] = {
      {3, 1, "Dashes recharge 50% faster."},
      {3, 2, "Dashes recharge 50% faster."},
      {0, 2, "+4 coins for every wave you end."},
      {0, 3, "+5 coins for every wave you end. Unlimited!"},
      {1, 1, "+2 dashes."},
      {2, 1, "Come back 50% sooner after a knock-out."},
      {4, 2, "Dashes last 50% longer."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    set_item_lvl(c.id, c.level);
    EXPECT_EQ(get_item_descr_text(c.id).AsText(), c.text);
  }
  EXPECT_EQ(get_item_name_text(1).AsText(), "Extra Dash");
  struct Icon {
    int id, size, level;
    const char* name;
  };
  // The name carries id + 1, then a size suffix, then a colour for the level. Size 2 has no
  // suffix, and neither have sizes out of range. Levels below 2 add no colour and levels above 3
  // count as gold, so {1, 9, 5} gives s_icon_item_2_gold.
  const Icon icons[] = {{2, 1, 3, "s_icon_item_3_m_gold"},     {0, 0, 1, "s_icon_item_1_s"},
                        {4, 3, 2, "s_icon_item_5_l_r_silver"}, {1, 2, 1, "s_icon_item_2"},
                        {1, 9, 5, "s_icon_item_2_gold"},       {3, -1, 0, "s_icon_item_4"}};
  for (const Icon& i : icons) {
    SCOPED_TRACE(i.name);
    const int sprite = get_item_sprite(i.id, i.size, i.level);
    // Has to stop the test here, since the lookup below is dereferenced and -4 names no sprite.
    ASSERT_NE(sprite, -4);
    EXPECT_EQ(eng::SpriteRegistry::Find(sprite)->name, i.name);
  }
}

TEST(Items, SparkleColoursAndTheHudEffect) {
  Items w;
  // The table must exist first, because the colours are written into its particle types.
  particles_fn_build_table();
  struct Case {
    int id;
    std::array<std::uint32_t, 3> star, sparks;
  };
  const Case cases[] = {
      {0, {0xFEFFFF, 0x0096FF, 0xFEFB00}, {0xFFFF00, 0xFF0000, 0xFFFF00}},
      {1, {0x68FA8F, 0xFEFB00, 0xFF9300}, {0x45BDFF, 0x00E2FF, 0x0057FF}},
      {2, {0xFEFFFF, 0x0096FF, 0xFEFB00}, {0xFFFF00, 0xFF0000, 0xFFFF00}},
      {3, {0x68FA8F, 0xFEFB00, 0xFF9300}, {0xFFACFF, 0xFF00FF, 0x9E3BFF}},
      {4, {0xFFAFFF, 0xFF40FF, 0x7B35FF}, {0x00C000, 0x00F900, 0xFEFB00}},
      {7, {0xFEFFFF, 0x0096FF, 0xFEFB00}, {0xFFFF00, 0xFF0000, 0xFFFF00}},
  };
  const eng::Particles& ps = w.world.particles();
  // The rows share one set of particle types. Id 7 comes after id 4, so its row shows that an
  // unknown id writes the default colours and does not leave the previous booster's in place.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    set_item_part_color(c.id);
    EXPECT_EQ(ps.Type(pt_handle(PT_ITEM_SPARK_STAR))->color, c.star);
    EXPECT_EQ(ps.Type(pt_handle(PT_ITEM_SPARK_RIGHT))->color, c.sparks);
    EXPECT_EQ(ps.Type(pt_handle(PT_ITEM_SPARK_LEFT))->color, c.sparks);
  }
  DoItemUIEffect(0);  // no HUD: nothing
  std::vector<int> effects;
  w.world.Get<ServiceLinks>().item_hud_effect = [&](int id) { effects.push_back(id); };
  DoItemUIEffect(3);
  // An enemy's call reaches it through the objects' seam.
  InstallProgressCalls();
  w.world.Get<ProgressCalls>().DoItemUIEffect(0);
  // The first call ran before the hook was set and left no entry, so the 0 comes from the call
  // made through ProgressCalls.
  EXPECT_EQ(effects, (std::vector<int>{3, 0}));
}

}  // namespace
