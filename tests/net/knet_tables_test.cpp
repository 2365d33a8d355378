/*
 * Pins the tables that turn names, types and sprites into small numbers and back. Going to a
 * number, an unknown value falls back to 0; going back, a position outside the table is clamped to
 * the nearest end, except for entity types, which give null. Sprite tables are filled through a
 * resolver that belongs to one world, so those tests install a resolver and open that world's
 * Scope before a lookup. Positions are the numbers themselves, so moving an entry changes its
 * meaning.
 */
#include "net/knet_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/types.h"
#include "engine/world.h"
#include "net/oknet_spare.h"

namespace {

// The first match wins, so 3 gives 1 although it also stands at position 3. A missing value gives
// 0, which a caller can't tell from a match on the first entry.
TEST(Tables, GenericLookups) {
  const std::vector<int> table = {7, 3, 9, 3};
  struct Case {
    int value;
    std::int64_t id;
  };
  const Case ids[] = {{7, 0}, {3, 1}, {9, 2}, {42, 0}, {-1, 0}};
  for (const Case& c : ids) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(find_knet_id(table, c.value), c.id);
  }
  struct IdxCase {
    std::int64_t index;
    int entry;
  };
  // Positions past the end read the last entry and negative ones the first.
  const IdxCase entries[] = {{0, 7}, {2, 9}, {3, 3}, {4, 3}, {1000, 3}, {-1, 7}, {-100000, 7}};
  for (const IdxCase& c : entries) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(find_asset_idx(table, c.index), c.entry);
  }
  // With no entry to clamp to, the result is a zero int.
  EXPECT_EQ(find_asset_idx(std::vector<int>{}, 3), 0);
}

TEST(Tables, EntityTypesKeepTheirNumbers) {
  const std::vector<std::string> entities = knet_entities();
  // An ASSERT, because the cases index the vector directly up to 30 and a shorter table must stop
  // the test first.
  ASSERT_EQ(entities.size(), 31u);
  struct Case {
    std::int64_t type;
    const char* name;
  };
  const Case cases[] = {
      {0, "oknet_entity"},  {1, "oPlayer"},           {2, "oPlayerNetworked"},
      {3, "oScoreboard"},   {7, "oWarnedCircle"},     {8, "oknet_spare"},
      {9, "oTween"},        {17, "oEnemy"},           {24, "oCloud_XL"},
      {29, "oFireBall_XL"}, {30, "oHammer_lollipop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(entities[c.type], c.name);
    EXPECT_EQ(find_knet_id(entities, std::string(c.name)), c.type);
  }
  // Zero is also the number of oknet_entity, so an unknown name reads as that type.
  EXPECT_EQ(find_knet_id(entities, std::string("oNotNetworked")), 0);
  // A new array on each call: the caller may keep and change its own.
  std::vector<std::string> mine = knet_entities();
  mine[3] = "changed";
  EXPECT_EQ(knet_entities()[3], "oScoreboard");

  // The only mapping sends type 1 to type 2, so a player is represented by its networked
  // counterpart.
  EXPECT_EQ(knet_mapped_entities(),
            (std::map<std::string, std::string>{{"oPlayer", "oPlayerNetworked"}}));
}

TEST(Tables, EntityTypesResolveByName) {
  const std::vector<std::string> entities = knet_entities();
  EXPECT_EQ(knet_entity_type(entities, 8), &oknet_spare::StaticType());
  // A type built later resolves once it is registered; until then it is null.
  EXPECT_EQ(knet_entity_type(entities, 3), eng::TypeRegistry::Find("oScoreboard"));
  // Outside the table nothing is made (no clamping here).
  EXPECT_EQ(knet_entity_type(entities, 31), nullptr);
  EXPECT_EQ(knet_entity_type(entities, -1), nullptr);
  EXPECT_EQ(knet_entity_type(entities, 65535), nullptr);
}

// Gives each name a predictable sprite number. Character sprites start at 2000, well clear of the
// others, so a lookup in the wrong table shows up as a miss.
class SpriteTest : public testing::Test {
 protected:
  SpriteTest() : scope_(world_) {
    // A stand-in art table: sprite number = 1000 + position in the name lists.
    knet_set_sprite_resolver(world_, [](std::string_view name) {
      const auto sprites = knet_sprite_names();
      for (std::size_t i = 0; i < sprites.size(); ++i) {
        if (sprites[i] == name) return static_cast<int>(1000 + i);
      }
      const auto chars = knet_player_sprite_names();
      for (std::size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == name) return static_cast<int>(2000 + i);
      }
      // The answer for a name without a sprite.
      return -1;
    });
  }
  eng::World world_;
  eng::World::Scope scope_;
};

TEST_F(SpriteTest, WireSprites) {
  ASSERT_EQ(knet_sprite_names().size(), 42u);
  struct Case {
    int sprite;
    std::int64_t id;
  };
  // 999 and 1042 lie just outside the 42 entries, and 2001 is a character; all three fall back to
  // 0.
  const Case ids[] = {{1000, 0}, {1010, 10}, {1041, 41}, {999, 0}, {1042, 0}, {2001, 0}, {-1, 0}};
  for (const Case& c : ids) {
    SCOPED_TRACE(c.sprite);
    EXPECT_EQ(knet_spr_id(c.sprite), c.id);
  }
  struct IdCase {
    std::int64_t id;
    int sprite;
  };
  // Positions 42 and 99 are held at 41, hence sprite 1041, and -5 is held at 0.
  const IdCase sprites[] = {{0, 1000}, {13, 1013}, {41, 1041}, {42, 1041}, {99, 1041}, {-5, 1000}};
  for (const IdCase& c : sprites) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(knet_sprite_index(c.id), c.sprite);
  }
}

TEST_F(SpriteTest, Characters) {
  ASSERT_EQ(knet_player_sprite_names().size(), 70u);
  EXPECT_EQ(knet_player_sprite_names()[1], "s_p01");  // the default character
  struct Case {
    int sprite;
    std::int64_t id;
  };
  // The character table is separate: 1001 is a valid wire sprite but unknown here, so it gives 0.
  const Case ids[] = {{2000, 0}, {2001, 1}, {2068, 68}, {2069, 69}, {1001, 0}, {-1, 0}};
  for (const Case& c : ids) {
    SCOPED_TRACE(c.sprite);
    EXPECT_EQ(knet_player_spr_id(c.sprite), c.id);
  }
  EXPECT_EQ(knet_player_spr_index(1), 2001);
  EXPECT_EQ(knet_player_spr_index(69), 2069);
  EXPECT_EQ(knet_player_spr_index(70), 2069);
  EXPECT_EQ(knet_player_spr_index(255), 2069);
  EXPECT_EQ(knet_player_spr_index(-4), 2000);
}

TEST(Sprites, UnresolvedNamesNeverClaimASprite) {
  eng::World world;
  eng::World::Scope scope(world);
  // Only the bullet is known to this art table.
  knet_set_sprite_resolver(world,
                           [](std::string_view name) { return name == "s_bullet" ? 7 : -1; });
  // The bullet stands at position 13, and its neighbours being unresolved does not shift it.
  EXPECT_EQ(knet_spr_id(7), 13);
  EXPECT_EQ(knet_spr_id(-1), 0);
  // An unresolved entry keeps its place in the table and holds -1.
  EXPECT_EQ(knet_sprite_index(0), -1);
  // A new resolver replaces the tables made with the old one.
  knet_set_sprite_resolver(world,
                           [](std::string_view name) { return name == "s_bullet" ? 8 : -1; });
  // Sprite 7 was the bullet a moment ago. A table kept from the old resolver would still answer
  // 13.
  EXPECT_EQ(knet_spr_id(7), 0);
  EXPECT_EQ(knet_spr_id(8), 13);
}

TEST(Sprites, WorldsResolveApart) {
  eng::World a, b;
  // Every name resolves to 5 in this world, so any position reads 5, while the other world has
  // nothing to resolve with.
  knet_set_sprite_resolver(a, [](std::string_view) { return 5; });
  {
    // The inner block closes this scope before the one for the first world opens, so each lookup
    // sees just the world it is meant for.
    eng::World::Scope scope(b);
    EXPECT_EQ(knet_sprite_index(3), -1);  // no resolver in this world
  }
  eng::World::Scope scope(a);
  EXPECT_EQ(knet_sprite_index(3), 5);
}

TEST(Tables, EnemyPatterns) {
  ASSERT_EQ(knet_enemy_pattern_objs().size(), 37u);
  struct Case {
    std::int64_t id;
    std::string_view name;
  };
  // The cases sit where the naming changes: _C_ names at 6 and 15, _W_ at 16 and 25, _F_ at 26 and
  // 36. An entry added or dropped inside a run moves the ends after it.
  const Case cases[] = {
      {0, "oEnemyPattern"},     {1, "oSlideIn"},          {5, "oMove05"},
      {6, "oBossMove_C_01_1"},  {15, "oBossMove_C_Stop"}, {16, "oBossMove_W_01_1"},
      {25, "oBossMove_W_Stop"}, {26, "oBossMove_F_01_1"}, {35, "oBossMove_F_Stop_prev"},
      {36, "oBossMove_F_Stop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(find_asset_idx(knet_enemy_pattern_objs(), c.id), c.name);
    EXPECT_EQ(to_enemy_pattern_id(c.name), c.id);
    EXPECT_EQ(to_enemy_pattern_obj_id(c.id), eng::TypeRegistry::Find(c.name));
  }
  EXPECT_EQ(find_asset_idx(knet_enemy_pattern_objs(), 37), "oBossMove_F_Stop");
  // Clamped before the type is looked up, unlike knet_entity_type, which gives null past its end.
  EXPECT_EQ(to_enemy_pattern_obj_id(37), eng::TypeRegistry::Find("oBossMove_F_Stop"));
  EXPECT_EQ(to_enemy_pattern_id("oBossMove_F_Follow_Orbit"), 0);  // never networked
  // The overload taking a type follows the same fallback: a registered type outside the list and a
  // null pointer both give 0.
  EXPECT_EQ(to_enemy_pattern_id(&oknet_spare::StaticType()), 0);
  EXPECT_EQ(to_enemy_pattern_id(static_cast<const eng::TypeInfo*>(nullptr)), 0);
}

TEST(Tables, TweenPatterns) {
  ASSERT_EQ(pattern_objs().size(), 10u);
  struct Case {
    std::int64_t id;
    std::string_view name;
  };
  const Case cases[] = {
      {0, "oStatic"},           {1, "oAcceleration"}, {2, "oAlertSpriteAnimate"},
      {3, "oMoveAlongAngle"},   {4, "oMoveAround"},   {5, "oMoveToStart"},
      {6, "oMoveToTarget"},     {7, "oOrbitToAngle"}, {8, "oPatrolOrthoAngle"},
      {9, "oWarnLineToTarget"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(to_tween_pattern_id(c.name), c.id);
    EXPECT_EQ(find_asset_idx(pattern_objs(), c.id), c.name);
    EXPECT_EQ(to_tween_pattern_obj_id(c.id), eng::TypeRegistry::Find(c.name));
  }
  // Names are matched whole. This one begins with oMoveAround, which is number 4, yet gives 0.
  EXPECT_EQ(to_tween_pattern_id("oMoveAroundTheBlock"), 0);  // becomes oStatic
  EXPECT_EQ(find_asset_idx(pattern_objs(), 10), "oWarnLineToTarget");
  EXPECT_EQ(find_asset_idx(pattern_objs(), 255), "oWarnLineToTarget");
}

}  // namespace
