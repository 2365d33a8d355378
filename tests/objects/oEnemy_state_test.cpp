/*
 * Carries an enemy's state from a host world to a client world and compares both sides. The host's
 * enemy is filled in its frame of creation and written by EntityInit and EntitySnapshot into one
 * EntityState; EntityApply then rebuilds queue, health and body settings on the other side. Each
 * world has its own clock and needs its own Scope while it is used. The remaining tests feed
 * EntityApply with damaged values and check the limit on the queue's length.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "hostiles/oWarnedCircle.h"
#include "net/knet_codecs.h"
#include "net/knet_protocol.h"
#include "net/knet_tables.h"
#include "objects/oEnemy.h"
#include "objects/oObject.h"
#include "support/game_world.h"

namespace {

// A pattern outside the wire table: it travels as the base pattern.
class oTestUntabled : public oEnemyPattern {
  ENG_OBJECT(oTestUntabled, oEnemyPattern)
};
// Gives the type the base handlers, so it can be queued like any pattern although the wire has no
// number for it.
RUQ_ENEMY_PATTERN(oTestUntabled, EnemyPatternImpl);

struct Sent {
  EntityState st;
  double init = 0;
};

// A host enemy as a creator fills it in its frame of creation.
Sent SnapshotOfAFilledEnemy(GameWorld& host) {
  eng::World::Scope s(host.world);
  // Installed before Create, because the enemy takes its identifier while it is being created.
  host.world.Get<ObjectIdSource>().NewObjectId = [] { return 77; };
  auto* e = host.world.Create<oEnemy>(300, 200, 5);
  e->SetHealth(3, 2);
  e->_bound_hammers = 1;
  e->AddEnemyPattern(&oEnemyPattern::StaticType(), PATTERN_ONCE);
  // Parameters belong to the entry added last, here the first one. They are not part of the state,
  // so the copy's entry has none.
  e->AddEnemyPatternParams(eng::Value::NewArray({CFG_HAMMER_DELAY, 400}));  // stays home
  e->AddEnemyPattern(&oTestUntabled::StaticType(), 3);
  e->AddEnemyPattern(&oEnemyPattern::StaticType(), PATTERN_REPEAT);
  e->SetBodyConfig(CFG_WARN_TIME, 500);
  e->BatchSetBodyConfig({CFG_COLOR, 5, CFG_DIRECTION, 90});
  // Both calls fill the same state: EntityInit and then EntitySnapshot. No frame runs in between,
  // so what is sent is the enemy before its first action.
  Sent out;
  e->EntityInit(out.st);
  e->EntitySnapshot(out.st);
  out.init = e->GetInitTimestamp();
  return out;
}

TEST(EnemyState, ArrivesWithQueueHealthAndBodySettingsBeforeItsFirstAction) {
  GameWorld host, client;
  host.SetGameTime(1000);
  client.SetGameTime(1000);
  const Sent sent = SnapshotOfAFilledEnemy(host);
  EXPECT_EQ(sent.st.state_interval, EntityState::kOnce);
  EXPECT_EQ(sent.st.state_timestamp, -EntityState::kOnce);
  ASSERT_NE(sent.st.state_types, nullptr);
  // There are 13 types for 17 values, because a list has one type however many values it holds:
  // nine fixed values, the queue's count and list, then the settings' count and list.
  ASSERT_EQ(sent.st.state_types->size(), 13u);
  EXPECT_EQ((*sent.st.state_types)[10], KNET_U32_LIST);
  // The position is sent with 100 added to each coordinate, so x 300 and y 200 appear as 400 and
  // 300. Current health (2) comes before maximum health (3).
  const std::vector<double> expected = {
      77,
      to_unsigned_depth_u8(5),
      0,  // the controller's own sprite is none: wire sprite 0
      400,
      300,
      1000,
      2,
      3,
      1,
      3,  // queue: count x 256 + pattern id, the untabled one as 0
      256,
      3 * 256,
      0,
      3,  // body settings in ascending keys
      static_cast<double>(kvp_join(CFG_DIRECTION, 90)),
      static_cast<double>(kvp_join(CFG_WARN_TIME, 500)),
      static_cast<double>(kvp_join(CFG_COLOR, 5))};
  EXPECT_EQ(sent.st.state_values, expected);

  eng::World::Scope s(client.world);
  // Created away from the host's position, so that a matching x and ystart can only come from the
  // state.
  auto* copy = client.world.Create<oEnemy>(-30, -30);
  copy->EntityApply(sent.st, 0);
  EXPECT_EQ(copy->_obj_id, 77);
  EXPECT_EQ(copy->x, 300);
  EXPECT_EQ(copy->ystart, 200);
  EXPECT_EQ(copy->depth, 5);
  EXPECT_EQ(copy->_cur_health, 2);
  EXPECT_EQ(copy->_max_health, 3);
  EXPECT_EQ(copy->_bound_hammers, 1);
  ASSERT_EQ(copy->enemy_pattern_list.size(), 3u);
  EXPECT_EQ(copy->enemy_pattern_list[1]->o_, &oEnemyPattern::StaticType());
  EXPECT_EQ(copy->enemy_pattern_list[1]->c_, 3);
  EXPECT_EQ(copy->enemy_pattern_list[2]->c_, PATTERN_REPEAT);
  EXPECT_FALSE(copy->enemy_pattern_list[0]->p_.IsArray());
  // The body has its settings before any entry has started.
  oObject* body = copy->Body();
  ASSERT_NE(body, nullptr);
  // No frame has run in the client yet, hence no entry has started.
  EXPECT_EQ(copy->enemy_pattern_obj, nullptr);
  EXPECT_EQ(body->_obj_id, 77);
  EXPECT_EQ(body->GetInitTimestamp(), 1000);
  EXPECT_EQ(body->x, 300);
  EXPECT_EQ(body->GetPatternConfig(CFG_WARN_TIME, 0), 500);
  EXPECT_EQ(body->color_index, 5);
  EXPECT_EQ(copy->_init_configs.size(), 3u);

  // A second state changes the held values but queues nothing again.
  EntityState again = sent.st;
  // Index 6 is the current health. The queue is still in this second state, and appending it again
  // would make six entries.
  again.state_values[6] = 1;
  copy->EntityApply(again, 0);
  EXPECT_EQ(copy->_cur_health, 1);
  EXPECT_EQ(copy->enemy_pattern_list.size(), 3u);
}

TEST(EnemyState, BothCopiesShowTheSameBodyAtChosenTimes) {
  GameWorld host, client;
  host.SetGameTime(1000);
  client.SetGameTime(1000);
  const Sent sent = SnapshotOfAFilledEnemy(host);
  oEnemy* original = host.world.Last<oEnemy>();
  oEnemy* copy = nullptr;
  {
    eng::World::Scope s(client.world);
    copy = client.world.Create<oEnemy>(-30, -30);
    copy->EntityApply(sent.st, 0);
  }
  struct Case {
    double t;
    bool active;
  };
  // Warning 500 ms on the body's clock from the init time 1000.
  const Case cases[] = {{1200, false}, {1500, false}, {1520, true}, {4000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    for (GameWorld* g : {&host, &client}) {
      // The two worlds run one after the other to the same time, each as the current world during
      // its own run.
      eng::World::Scope s(g->world);
      g->RunUntil(c.t);
    }
    auto* a = static_cast<oWarnedCircle*>(original->Body());
    auto* b = static_cast<oWarnedCircle*>(copy->Body());
    EXPECT_EQ(a->_active, c.active);
    EXPECT_EQ(b->_active, c.active);
    EXPECT_EQ(a->x, b->x);
    EXPECT_EQ(a->y, b->y);
    EXPECT_EQ(a->sprite_index, b->sprite_index);
  }
}

TEST(EnemyState, DamagedStatesAreReadAsFarAsTheyGo) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<double> values;
    std::size_t queued;
    std::size_t settings;
    const char* log;  // nullptr: none expected
    // What the queued entries read as.
    const char* pattern = "oEnemyPattern";
  };
  const double warn = static_cast<double>(kvp_join(CFG_WARN_TIME, 0));
  // Nine fixed values come first, then the queue's count at index 9. A count of 3 with one entry
  // behind it yields that one entry. A NaN count reads as 0, so the value after it is taken as the
  // settings' count and its pair still arrives. In 256 + 200 the play count is 1 and the pattern
  // id 200.
  const Case cases[] = {
      {"too short for the fixed values", {5, 128, 0, 150, 150, 0, 1, 1}, 0, 0, nullptr},
      {"ends before the queue count", {5, 128, 0, 150, 150, 0, 1, 1, 0}, 0, 0, nullptr},
      {"queue cut short", {5, 128, 0, 150, 150, 0, 1, 1, 0, 3, 256}, 1, 0, nullptr},
      {"settings cut short",
       {5, 128, 0, 150, 150, 0, 1, 1, 0, 0, 2, warn},
       0,
       1,
       "oEnemy???? Found undefined init kvp pair #1/2"},
      {"a count that is no number", {5, 128, 0, 150, 150, 0, 1, 1, 0, nan, 1, warn}, 0, 1, nullptr},
      {"a pattern id past the table",
       {5, 128, 0, 150, 150, 0, 1, 1, 0, 1, 256 + 200, 0},
       1,
       0,
       nullptr,
       "oBossMove_F_Stop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameWorld g;
    auto* e = g.world.Create<oEnemy>();
    EntityState st;
    st.state_values = c.values;
    e->EntityApply(st, 0);
    EXPECT_EQ(e->enemy_pattern_list.size(), c.queued);
    EXPECT_EQ(e->_init_configs.size(), c.settings);
    if (c.log) {
      EXPECT_TRUE(g.world.log().Contains(c.log));
      // These figures belong to the one case that expects a log: 12 values in all, two pairs
      // announced and no patterns.
      EXPECT_TRUE(g.world.log().Contains("----state_values length=12"));
      EXPECT_TRUE(g.world.log().Contains("----number of KVP=2"));
      EXPECT_TRUE(g.world.log().Contains("----number of PAT=0"));
    }
    for (const auto& p : e->enemy_pattern_list) {
      // An id past the table reads as its last entry, the heart's second wait.
      EXPECT_EQ(p->o_->name, c.pattern);
    }
    // Runs the enemy on after the incomplete state, as its queue and body start working only with
    // the frames.
    for (int i = 0; i < 3; ++i) g.world.RunFrame(0.02);
  }
}

TEST(EnemyState, AQueueLongerThanItsCountFieldIsCut) {
  GameWorld g;
  auto* e = g.world.Create<oEnemy>();
  for (int i = 0; i < 300; ++i) e->AddEnemyPattern(&oEnemyPattern::StaticType(), 1);
  EntityState st;
  e->EntitySnapshot(st);
  // Of 300 entries 255 are sent. The ten values before them are the nine fixed ones and the count,
  // and the single one after them is the settings' count.
  ASSERT_EQ(st.state_values[9], 255);
  EXPECT_EQ(st.state_values.size(), 10u + 255u + 1u);
}

}  // namespace
