/*
 * Steps the row of booster icons and the in-bag counter through a simulated device and checks
 * layout, effect timing, particles and drawn pieces. ItemRow gives a booster list to the game
 * controller, lets the row build its icons, then swaps in sprites of known width so that offsets
 * can be worked out by hand. Effects enter through the service link or DoEffect and age with the
 * frame time passed to Run. The bag test changes the stored item state, sends the tiles' event and
 * reads the next frame's pieces.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "flow/Game_Ctrl.h"
#include "services/item_fn.h"
#include "services/service_links.h"
#include "support/page_geometry.h"
#include "support/widget_device.h"
#include "widgets/oUI_Display_Item.h"
#include "widgets/particles_fn.h"

namespace {

// Icons of a chosen width, standing in for the medium and large art.
int WideSprite(int number, int w, int frames = 1) {
  // A number already registered is returned as it is, so a later call with another width still
  // gets the first sprite.
  if (!eng::SpriteRegistry::Find(number)) {
    eng::SpriteDef d;
    d.number = number;
    d.name = "s_test_icon_" + std::to_string(number);
    d.width = w;
    d.height = 40;
    d.frames = frames;
    d.speed = 30;
    eng::SpriteRegistry::Add(std::move(d));
  }
  return number;
}

struct ItemRow : WidgetDevice {
  explicit ItemRow(std::vector<double> items) : WidgetDevice(Game) {
    gc = world.Create<Game_Ctrl>();
    gc->SetPlayerItems(0, std::move(items));
    list = Place<oUI_Display_Item_List>(276, 380, "");
    ui_element_toggle_active(*list, true);
    Run(2);
    for (eng::InstanceId id : list->_item_inst_list) {
      auto* i = world.Find<oUI_Display_Item>(id);
      i->_sprs_m = i->sprite_index = WideSprite(99301, 40);
      i->_sprs_l = WideSprite(99302, 64, 4);
      i->_sprs_l_w = 64;
      icons.push_back(i);
    }
    // The sprite widths were just changed by hand, so the offsets are stale until the row is laid
    // out again.
    list->update_list_position();
  }
  std::vector<double> Offsets() const {
    std::vector<double> v;
    for (auto* i : icons) v.push_back(i->_item_offset);
    return v;
  }
  Game_Ctrl* gc;
  oUI_Display_Item_List* list;
  std::vector<oUI_Display_Item*> icons;
};

TEST(ItemRow, OneIconPerBoosterTakenCentredAndWiderInEffect) {
  {
    ItemRow none({});
    EXPECT_TRUE(none.icons.empty()) << "no booster, no icons";
    EXPECT_EQ(none.list->_list_width, 0);
  }
  // Six numbers make three icons, the second for booster 2, and booster 3 has none: the list reads
  // as pairs led by the booster's number, here 0, 2 and 4.
  ItemRow d({0, 1, 2, 2, 4, 3});
  ASSERT_EQ(d.icons.size(), 3u);
  EXPECT_EQ(d.icons[1]->_item_idx, 2);
  // Three icons of 40 px and two gaps of 16 make 120 + 32 = 152; starting half of that to the left
  // centres the row.
  EXPECT_EQ(d.list->_list_width, 152);
  EXPECT_EQ(d.list->_list_offsetx, -76);
  EXPECT_EQ(d.Offsets(), (std::vector<double>{0, 56, 112}));
  service_links().item_hud_effect(2);  // as the boosters call it
  EXPECT_TRUE(d.icons[1]->_effect_is_on);
  // The middle icon now takes 64 px: 40 + 64 + 40 + 32 = 176, and the third icon starts at 56 + 64
  // + 16 = 136.
  EXPECT_EQ(d.list->_list_width, 176);
  EXPECT_EQ(d.Offsets(), (std::vector<double>{0, 56, 136})) << "the neighbours move apart";
  service_links().item_hud_effect(3);  // a booster without an icon shows nothing
  // A second effect restarts the second.
  d.Run(30, 0.02);
  // The first effect is 600 ms old here. Without a restart it would be 1500 ms old after the next
  // 45 steps and long over, so an icon still lit then proves that its clock was reset.
  service_links().item_hud_effect(2);
  const double restarted = d.icons[1]->_effect_timestamp;
  d.Run(45, 0.02);
  EXPECT_TRUE(d.icons[1]->_effect_is_on) << "900 ms after the restart";
  d.Run(10, 0.02);
  EXPECT_FALSE(d.icons[1]->_effect_is_on);
  EXPECT_GT(d.world.clock().LocalMs() - restarted, 1000);
  EXPECT_EQ(d.list->_list_width, 152) << "laid out again when it ended";
  EXPECT_EQ(d.icons[0]->x, d.list->x) << "the icons follow the row";
}

// The row as the boosters' own icons draw it: their boxes 16 px apart and
// centred on the row's place, laid out again when an icon changes its
// sprite; an icon in effect shows the booster's large icon, also when the
// effect came before its first step, and gives off its stars from its middle.
TEST(ItemRow, TheIconsBoxesStandApartCentredOnTheRow) {
  struct Case {
    const char* what;
    int effect_item;  // -1: none
    bool before_first_step;
  };
  const Case cases[] = {
      {"at rest", -1, false},
      {"the middle icon in effect", 2, false},
      {"an effect before the first step", 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WidgetDevice d(Game);
    auto* gc = d.world.Create<Game_Ctrl>();
    gc->SetPlayerItems(0, {0, 1, 2, 2, 4, 3});
    auto* list = d.Place<oUI_Display_Item_List>(276, 380, "");
    ui_element_toggle_active(*list, true);
    if (c.before_first_step) list->DoEffect(c.effect_item);
    d.Run(3);
    if (c.effect_item >= 0 && !c.before_first_step) list->DoEffect(c.effect_item);
    const int ps = particles_fn().ui_ps;
    // Stars from the earlier steps are dropped, so those examined below were given off in the last
    // three steps, once the row had been laid out.
    d.world.particles().Clear(ps);
    d.Run(3);
    std::vector<oUI_Display_Item::Box> boxes;
    const oUI_Display_Item* enlarged = nullptr;
    for (eng::InstanceId id : list->_item_inst_list) {
      const auto* i = d.world.Find<oUI_Display_Item>(id);
      ASSERT_NE(i, nullptr);
      const bool on = i->_item_idx == c.effect_item;
      EXPECT_EQ(i->sprite_index,
                get_item_sprite(i->_item_idx, on ? 3 : 1, get_item_lvl(i->_item_idx)))
          << "booster " << i->_item_idx;
      boxes.push_back(i->DrawnBox());
      if (on) enlarged = i;
      EXPECT_EQ(boxes.back().x2 - boxes.back().x1, d.world.graphics().SpriteWidth(i->sprite_index));
      EXPECT_EQ((boxes.back().y1 + boxes.back().y2) / 2, list->y) << "centred on the row's line";
    }
    ASSERT_EQ(boxes.size(), 3u);
    for (std::size_t k = 1; k < boxes.size(); ++k) EXPECT_EQ(boxes[k].x1 - boxes[k - 1].x2, 16);
    EXPECT_EQ((boxes.front().x1 + boxes.back().x2) / 2, list->x);
    if (!enlarged) continue;
    const oUI_Display_Item::Box b = enlarged->DrawnBox();
    const std::vector<eng::Particle>* stars = d.world.particles().Living(ps);
    ASSERT_TRUE(stars && !stars->empty());
    for (const eng::Particle& p : *stars) EXPECT_LE(std::abs(p.x - (b.x1 + b.x2) / 2), 20);
  }
}

TEST(ItemRow, AStarEveryThreeStepsAndAnIconsCleanUpClearsTheInterfaceParticles) {
  ItemRow d({1, 1});
  ASSERT_EQ(d.icons.size(), 1u);
  const int ps = particles_fn().ui_ps;
  d.world.particles().Clear(ps);
  d.list->DoEffect(1);
  d.Run(9, 1.0 / 60);
  EXPECT_EQ(d.world.particles().Count(ps), 3);
  // The clean-up empties the whole interface system, not just this icon's stars, and leaves
  // d.icons[0] dangling, so it must not be read afterwards.
  d.world.Destroy(d.icons[0]);
  EXPECT_EQ(d.world.particles().Count(ps), 0);
}

TEST(Bag, FollowsTheTilesAndShowsTheCountOfFive) {
  WidgetDevice d;
  const eng::TypeInfo& tiles = StandInType("Btn_cover_Item");
  for (int i : {0, 1, 3}) {
    // Three tiles are picked before the bag exists, so its first text has to come from the stored
    // state and not from an event.
    set_item_num(i, 2);
    set_item_is_selected(i, true);
  }
  auto* bag = d.Place<oInBagItem>(276, 200);
  ASSERT_TRUE(d.Shown(bag));
  d.Run();
  EXPECT_EQ(*bag->_number_text, "3/5");
  set_item_num(4, 1);
  set_item_is_selected(4, true);
  kvle_dispatchEvent(1, {}, tiles);
  d.gfx->pieces.clear();
  d.Run();
  EXPECT_EQ(*bag->_number_text, "4/5");
  int bag_frame = -1, icons = 0, empty = 0;
  GuiRect bag_at, panel = GuiSpriteRect(bag->sprite_index, bag->x, bag->y);
  for (const DrawnPiece& p : d.gfx->pieces) {
    if (p.sprite == "s_bag") {
      bag_frame = p.frame;
      bag_at = GuiSpriteRect(d.gfx->FindSprite(p.sprite), p.x, p.y);
    }
    if (p.sprite.rfind("s_icon_item_", 0) == 0) ++icons;
    if (p.sprite == "s_item_slot_empty") ++empty;
  }
  EXPECT_EQ(bag_frame, 4);
  // The bag shows beside the panel of slots, not hidden behind its first.
  EXPECT_FALSE(bag_at.empty());
  EXPECT_FALSE(GuiOverlap(bag_at, panel)) << bag_at << " and the panel " << panel;
  // Tiles 0, 1, 3 and 4 are picked and 2 is not, so four icons and one empty slot fill the five
  // places; the bag's frame number equals the count picked.
  EXPECT_EQ(icons, 4);
  EXPECT_EQ(empty, 1);
}

}  // namespace
