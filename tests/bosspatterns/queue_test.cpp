#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boss_field.h"
#include "bosspatterns/oBossMove_C.h"
#include "bosspatterns/oBossMove_F.h"
#include "bosspatterns/oBossMove_W.h"
#include "objects/oObject.h"
#include "objects/scoreboard_calls.h"

namespace {

struct Entry {
  const eng::TypeInfo& member;
  double count;
  double hammer_delay;  // < 0: none
};

struct Queues : BossField {
  Queues() {
    g.world.Get<ScoreboardCalls>().EnqueueHammerDemand =
        [this](double t, const eng::Value&, const eng::Value&, const eng::Value& object) {
          demands.push_back(t);
          hammers.push_back(object.AsText());
        };
  }
  oTestBoss* Queued(const char* kind, double x, double y, std::vector<Entry> entries) {
    auto* e = static_cast<oTestBoss*>(
        g.world.CreateOnLayer(oTestBoss::StaticType(), x, y, "Instances"));
    e->kind = kind;
    for (const Entry& en : entries) {
      e->AddEnemyPattern(&en.member, en.count);
      if (en.hammer_delay >= 0) {
        e->AddEnemyPatternParams(eng::Value::NewArray(
            {CFG_HAMMER_DELAY, en.hammer_delay, CFG_HAMMER_OBJECT, "oHammer_test"}));
      }
    }
    return e;
  }
  std::vector<std::string> Names(const oEnemy& e) {
    std::vector<std::string> out;
    for (const auto& en : e.enemy_pattern_list) out.push_back(en->o_->name);
    return out;
  }
  // Frames until the hit pause is over (the hand-over ran).
  void RunPastPause(oEnemy& e) {
    Frame();
    while (e.enemy_hit_acting) Frame();
  }
  std::vector<double> demands;
  std::vector<std::string> hammers;
};

std::vector<Entry> FireQueue() {
  return {{oBossMove_F_02_1::StaticType(), PATTERN_ONCE, 8000},
          {oBossMove_F_Stop_prev::StaticType(), PATTERN_ONCE, -1},
          {oBossMove_F_Stop::StaticType(), PATTERN_REPEAT, -1},
          {oBossMove_F_02_3::StaticType(), PATTERN_ONCE, 12000},
          {oBossMove_F_Stop_prev::StaticType(), PATTERN_ONCE, -1},
          {oBossMove_F_Stop::StaticType(), PATTERN_REPEAT, -1}};
}

TEST_F(Queues, AHitInAPhaseSkipsBothWaitsAndTheBossStandsAsLongAsItWasPaused) {
  oTestBoss* e = Queued("fire", 450, 240, FireQueue());
  RunUntil(3000);
  EXPECT_EQ(demands, (std::vector<double>{8000}));
  EXPECT_EQ(hammers, (std::vector<std::string>{"oHammer_test"}));
  e->DoHitAnimation(3000);
  RunUntil(4000);
  EXPECT_TRUE(e->enemy_hit_acting);
  RunPastPause(*e);
  // The next phase starts and builds in the hand-over's frame.
  EXPECT_EQ(e->enemy_pattern_obj, &oBossMove_F_02_3::StaticType());
  EXPECT_TRUE(e->_pattern_started);
  EXPECT_EQ(Names(*e), (std::vector<std::string>{"oBossMove_F_02_3", "oBossMove_F_Stop_prev",
                                                 "oBossMove_F_Stop", "oBossMove_F_Stop"}));
  // Its hammer comes at the window end + its delay.
  EXPECT_EQ(demands, (std::vector<double>{8000, 16000}));
  EXPECT_DOUBLE_EQ(e->GetCurrTimestamp(), g.GameTime() - 1000);
  // The boss stands until its clock reaches the window end.
  const double x = e->x, y = e->y;
  RunUntil(4980);
  EXPECT_DOUBLE_EQ(e->x, x);
  EXPECT_DOUBLE_EQ(e->y, y);
  RunUntil(5600);
  EXPECT_TRUE(e->x != x || e->y != y);
  // After a second hit the boss's clock runs 2000 ms behind.
  e->DoHitAnimation(8000);
  RunUntil(9000);
  RunPastPause(*e);
  EXPECT_DOUBLE_EQ(e->GetCurrTimestamp(), g.GameTime() - 2000);
  EXPECT_DOUBLE_EQ(e->GetActionEndTime() >= 9000, true);
}

// A phase that runs out hands over to its wait; its hammer still comes at the
// phase start + delay; the wait demands none; a hit in the wait moves on.
TEST_F(Queues, ATimedOutPhaseWaitsAndAHitInTheWaitMovesToTheNextPhase) {
  Path("path_cloud_02_2", {{300, 200}, {500, 200}});
  oTestBoss* e = Queued("cloud", 300, 200,
                        {{oBossMove_C_02_2::StaticType(), PATTERN_ONCE, 5000},
                         {oBossMove_C_Stop::StaticType(), PATTERN_REPEAT, -1},
                         {oBossMove_C_02_1::StaticType(), PATTERN_ONCE, 10000},
                         {oBossMove_C_Stop::StaticType(), PATTERN_REPEAT, -1}});
  RunUntil(3200);
  EXPECT_EQ(e->enemy_pattern_obj, &oBossMove_C_Stop::StaticType());
  RunUntil(12000);  // several turns of the wait
  EXPECT_EQ(e->enemy_pattern_obj, &oBossMove_C_Stop::StaticType());
  EXPECT_EQ(demands, (std::vector<double>{5000}));
  e->DoHitAnimation(12000);
  RunUntil(13000);
  RunPastPause(*e);
  EXPECT_EQ(e->enemy_pattern_obj, &oBossMove_C_02_1::StaticType());
  EXPECT_EQ(demands, (std::vector<double>{5000, 23000}));
}

TEST_F(Queues, ARepeatingEntryDemandsItsHammerOnce) {
  oTestBoss* e = Queued("wind", 450, 250, {{oBossMove_W_Stop::StaticType(), PATTERN_REPEAT, 1000}});
  RunUntil(13000);  // three turns
  EXPECT_EQ(e->enemy_pattern_obj, &oBossMove_W_Stop::StaticType());
  EXPECT_EQ(demands, (std::vector<double>{1000}));
}

TEST_F(Queues, TwoHammersCloseTogetherMakeOnePause) {
  oTestBoss* e = Queued("fire", 450, 240, FireQueue());
  RunUntil(2000);
  e->DoHitAnimation(2000);
  e->DoHitAnimation(2300);
  RunUntil(3280);
  EXPECT_TRUE(e->enemy_hit_acting);
  RunPastPause(*e);
  EXPECT_GE(g.GameTime(), 3300);
  EXPECT_EQ(e->enemy_pattern_obj, &oBossMove_F_02_3::StaticType());
  EXPECT_EQ(Names(*e).size(), 4u);
}

// While the boss is paused its spawners stand still with it, on a device
// whose damage did not clear them as well as on the host.
TEST_F(Queues, APausedBossFiresNothing) {
  Path("path_cloud_main", {{450, 150}, {250, 150}});
  oTestBoss* e = Queued("cloud", 450, 150, {{oBossMove_C_01_1::StaticType(), PATTERN_ONCE, -1}});
  e->DoHitAnimation(8000);
  RunUntil(8900);
  EXPECT_TRUE(e->enemy_hit_acting);
  const std::vector<double> tears = Spawned().TimesOf("cry1");
  ASSERT_FALSE(tears.empty());
  EXPECT_DOUBLE_EQ(tears.front(), 5400);
  EXPECT_LE(tears.back(), 8000);
  EXPECT_EQ(tears.size(), 11u);  // 5400 + 255 k up to 8000
}

}  // namespace
