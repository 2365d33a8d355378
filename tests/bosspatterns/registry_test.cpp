/*
 * Checks that the boss data, looked up by name or number, agrees with itself: registered pattern
 * types, named paths and queue rows. The tests share no state and build no world; they read the
 * registries as they stand once the program has started. Member names tie the tables together,
 * since the wire table and the queue rows hold them as strings, so renaming a member means
 * changing those rows as well.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "bosspatterns/boss_queues.h"
#include "engine/paths.h"
#include "engine/types.h"
#include "hostiles/oBoss.h"
#include "net/knet_tables.h"
#include "objects/oEnemyPattern.h"

namespace {

// Every member is an enemy pattern with its own steps, found by its name.
TEST(BossMembers, AllFortyNineAreRegisteredAndTheBossOnesTravelByTheirNumbers) {
  std::set<std::string> members;
  for (const eng::TypeInfo* t : eng::TypeRegistry::All()) {
    if (t->name.starts_with("oBossMove_")) members.insert(t->name);
  }
  EXPECT_EQ(members.size(), 49u);
  // The entry of the parent type. A member whose lookup gives this same pointer would have no
  // steps of its own, so each one must differ from it.
  const EnemyPatternImpl* base = FindEnemyPattern(oEnemyPattern::StaticType());
  for (const std::string& name : members) {
    SCOPED_TRACE(name);
    const eng::TypeInfo* t = eng::TypeRegistry::Find(name);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->IsA(oEnemyPattern::StaticType()));
    const EnemyPatternImpl* impl = FindEnemyPattern(*t);
    ASSERT_NE(impl, nullptr);
    EXPECT_NE(impl, base);
  }
  // Ids 6 to 36 of the wire table: a client rebuilds a boss's queue from them.
  const auto table = knet_enemy_pattern_objs();
  for (std::size_t id = 6; id < table.size(); ++id) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(members.count(std::string(table[id])));
  }
}

// Each boss homes, walks and spawns from the right points.
TEST(BossMembers, TheBossPathsKeepTheirLimits) {
  struct Case {
    const char* name;
    int number;  // -1: a new one
    // Both limits are inclusive: 2 to 6 lets a path have six nodes but not seven.
    std::size_t min, max;
  };
  const Case cases[] = {
      {"path_cloud_main", 21, 2, 100}, {"path_cloud_wait", 4, 2, 100},
      {"path_cloud_02_1", -1, 2, 100}, {"path_cloud_02_2", -1, 2, 100},
      {"path_cloud_02_3", -1, 2, 100}, {"path_wind_01_1", -1, 2, 100},
      {"path_wind_01_2", -1, 2, 100},  {"path_wind_01_3", -1, 2, 6},
      {"path_wind_02_1", -1, 2, 100},  {"path_wind_02_2_a", -1, 4, 100},
      {"path_wind_02_2_b", -1, 2, 14}, {"path_fire_01_1", -1, 2, 100},
      {"path_fire_01_3", -1, 2, 100},  {"path_fire_02_2", -1, 2, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const eng::PathDef* p = eng::PathRegistry::Find(std::string_view(c.name));
    ASSERT_NE(p, nullptr);
    if (c.number >= 0) {
      EXPECT_EQ(p->number, c.number);
    }
    EXPECT_GE(p->nodes.size(), c.min);
    EXPECT_LE(p->nodes.size(), c.max);
    // This path starts and ends at (0, 0) and holds offsets, so its nodes skip the 900 by 520
    // bounds and may be negative.
    const bool offsets = std::string(c.name) == "path_cloud_wait";
    for (const eng::PathPoint& n : p->nodes) {
      if (offsets) continue;
      EXPECT_GE(n.x, 0);
      EXPECT_LE(n.x, 900);
      EXPECT_GE(n.y, 0);
      EXPECT_LE(n.y, 520);
    }
    if (offsets) {
      EXPECT_EQ(p->nodes.front(), (eng::PathPoint{0, 0}));
      EXPECT_EQ(p->nodes.back(), (eng::PathPoint{0, 0}));
    }
  }
  // The second hop path goes on from where the first ends.
  EXPECT_EQ(eng::PathRegistry::Find(std::string_view("path_wind_02_2_a"))->nodes.back(),
            eng::PathRegistry::Find(std::string_view("path_wind_02_2_b"))->nodes.front());
  // Boss1 enters at the main cloud path's first point.
  const eng::PathPoint start = eng::PathRegistry::Find(21)->nodes.front();
  EXPECT_DOUBLE_EQ(boss_queue_row(1)->x, start.x);
  EXPECT_DOUBLE_EQ(boss_queue_row(1)->y, start.y);
}

TEST(BossMembers, TheQueueTableNamesBuiltMembersOfItsKind) {
  // Indexed by kind, which starts at 1, so '?' only fills slot 0. For n = 4 the kind is 3 / 3 + 1
  // = 2, letter W, and the number within the kind is 3 % 3 + 1 = 1. A name that begins
  // oBossMove_W_01 fits: the letter is at index 10, the digits at 12 and 13.
  const char kLetter[] = {'?', 'C', 'W', 'F'};
  // 0 and 10 lie just outside the table and must give null, not a row.
  for (int n = 0; n <= 10; ++n) {
    SCOPED_TRACE(n);
    const BossQueueRow* row = boss_queue_row(n);
    if (n < 1 || n > 9) {
      EXPECT_EQ(row, nullptr);
      continue;
    }
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->number, n);
    EXPECT_EQ(row->kind, (n - 1) / 3 + 1);
    ASSERT_NE(boss_kind(row->kind), nullptr);
    for (const BossPhase& p : row->phases) {
      EXPECT_NE(eng::TypeRegistry::Find(p.member), nullptr) << p.member;
      EXPECT_EQ(p.member[10], kLetter[row->kind]) << p.member;
      EXPECT_EQ(p.member.substr(12, 2), "0" + std::to_string((n - 1) % 3 + 1)) << p.member;
    }
  }
}

}  // namespace
