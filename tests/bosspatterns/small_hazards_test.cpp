#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boss_field.h"
#include "bosspatterns/oBossMove_S.h"
#include "core/audio_fn.h"
#include "hostiles/regular_enemies.h"
#include "net/knet_codecs.h"
#include "objects/oMovePatterns.h"

namespace {

// A hazard of `kind`: the real small wind, else the stand-in.
oEnemy* Make(BossWorld& f, const char* kind, double x, double y, const eng::TypeInfo& member) {
  if (std::string(kind) != "small_wind") return f.Boss(kind, x, y, member);
  auto* e = static_cast<oEnemy*>(f.g.world.CreateOnLayer(oWind_s::StaticType(), x, y, "Instances"));
  e->AddEnemyPattern(&member, PATTERN_ONCE);
  return e;
}

struct SmallHazards : BossField {
  // A hazard of `kind` at (x, y) from now, heading `dir`, with a warning
  // time unless it is negative (then the hazard has no body and reads none).
  oTestBoss* Hazard(const char* kind, double x, double y, double dir, double warn,
                    const eng::TypeInfo& member, double count = PATTERN_ONCE) {
    oTestBoss* e = Boss(kind, x, y, member, count);
    if (warn < 0) {
      e->SetCollisionBody(nullptr);
    } else {
      e->SetBodyConfig(CFG_WARN_TIME, warn);
      e->SetBodyConfig(CFG_DIRECTION, dir);
    }
    return e;
  }
};

// The shared entrance: a line for W, a slide from W - 100, then the script.
TEST_F(SmallHazards, EntrancesRunTheLineThenTheSlide) {
  struct Case {
    const char* name;
    const eng::TypeInfo& member;
    const char* kind;
    double x, warn;
    double slide;       // the slide's length
    double entry_x;     // where the line starts
    double script;      // start of the first move after the entrance, or -1
  };
  const Case cases[] = {
      {"cloud S01", oBossMove_C_03_S01::StaticType(), "small_cloud", 300, 800, 800, FIELD_CENTER_X,
       1600},
      {"cloud S01 unset", oBossMove_C_03_S01::StaticType(), "small_cloud", 300, -1, 2000,
       FIELD_CENTER_X, 2800},
      {"cloud S02 unset", oBossMove_C_03_S02::StaticType(), "small_cloud", 300, -1, 800,
       FIELD_CENTER_X, 1600},
      {"cloud S03", oBossMove_C_03_S03::StaticType(), "small_cloud", 300, 800, 800, 300, 1600},
      {"fireball left", oBossMove_F_03_S03::StaticType(), "none", 150, 800, 800, -30, 1500},
      {"fireball on the centre line", oBossMove_F_03_S03::StaticType(), "none", FIELD_CENTER_X,
       800, 800, 930, 1500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BossWorld f;
    oTestBoss* e = f.Boss(c.kind, c.x, 250, c.member);
    if (c.warn < 0) {
      e->SetCollisionBody(nullptr);
    } else {
      e->SetBodyConfig(CFG_WARN_TIME, c.warn);
    }
    f.Frame();
    const auto lines = f.Movers(*e, oWarnLineToTarget::StaticType());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_DOUBLE_EQ(lines[0]->init_timestamp, 0);
    EXPECT_DOUBLE_EQ(lines[0]->GetPatternConfig(CFG_LIFETIME, 0), 800);
    EXPECT_DOUBLE_EQ(to_signed_x(lines[0]->GetPatternConfig(CFG_FROM_X, 0)), c.entry_x);
    EXPECT_DOUBLE_EQ(lines[0]->depth, e->depth + 10);
    const auto moves = f.Movers(*e, oMoveToTarget::StaticType());
    ASSERT_FALSE(moves.empty());
    EXPECT_DOUBLE_EQ(moves[0]->init_timestamp, 700);
    EXPECT_DOUBLE_EQ(moves[0]->GetPatternConfig(CFG_LIFETIME, 0), c.slide);
    EXPECT_DOUBLE_EQ(to_signed_x(moves[0]->GetPatternConfig(CFG_FROM_X, 0)), c.entry_x);
    // The next piece of the script.
    double next = -1;
    for (eng::InstanceId id : e->_action_tweens) {
      auto* tw = f.g.world.Find<oTween>(id);
      if (tw && tw != lines[0] && tw != moves[0]) {
        next = tw->init_timestamp;
        break;
      }
    }
    EXPECT_DOUBLE_EQ(next, c.script);
  }
}

// Action ends and the drop, gust and fireball timetables.
TEST_F(SmallHazards, ScriptsEndWhereTheirTimetablesSay) {
  struct Case {
    const char* name;
    const eng::TypeInfo& member;
    const char* kind;
    double dir;
    double end;  // CFG_FOREVER: never by time
  };
  const Case cases[] = {
      // Three passes of 6000 ms from 1600, then the exit from + 500.
      {"cloud S01", oBossMove_C_03_S01::StaticType(), "small_cloud", 0, 1600 + 18000 + 1300},
      // The glide, three sweeps of 5500 ms from tg + 5000, the 41800 ms rain.
      {"cloud S02", oBossMove_C_03_S02::StaticType(), "small_cloud", 180,
       1600 + 5000 + 3 * 5500 + 41800},
      {"cloud S03", oBossMove_C_03_S03::StaticType(), "small_cloud", 0, CFG_FOREVER},
      {"wind S01", oBossMove_W_02_S01::StaticType(), "small_wind", 180, CFG_FOREVER},
      {"wind S02", oBossMove_W_02_S02::StaticType(), "small_wind", 0, 27600},
      {"wind S03", oBossMove_W_02_S03::StaticType(), "small_wind", 90, CFG_FOREVER},
      {"fireball S01", oBossMove_F_03_S01::StaticType(), "none", 0, CFG_FOREVER},
      {"fireball S02", oBossMove_F_03_S02::StaticType(), "none", 0, CFG_FOREVER},
      {"fireball S03", oBossMove_F_03_S03::StaticType(), "none", 0, CFG_FOREVER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BossWorld f;
    oEnemy* e = Make(f, c.kind, 450, 250, c.member);
    e->SetBodyConfig(CFG_WARN_TIME, 800);
    e->SetBodyConfig(CFG_DIRECTION, c.dir);
    f.Frame();
    if (c.end == CFG_FOREVER) {
      EXPECT_GE(e->GetActionEndTime(), CFG_FOREVER);
    } else {
      EXPECT_DOUBLE_EQ(e->GetActionEndTime(), c.end);
    }
  }
}

TEST_F(SmallHazards, GustsBlowBackwardsOrAlongTheHeading) {
  struct Case {
    const char* name;
    const eng::TypeInfo& member;
    double dir, angle;
    bool follows;
    double end;  // the gust spawner's
  };
  const Case cases[] = {
      {"S01 heading right", oBossMove_W_02_S01::StaticType(), 0, 180, true, 900},
      {"S01 heading left", oBossMove_W_02_S01::StaticType(), 180, 0, true, 900},
      {"S03", oBossMove_W_02_S03::StaticType(), 90, 90, false, 1300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BossWorld f;
    oEnemy* e = Make(f, "small_wind", 450, 250, c.member);
    e->SetBodyConfig(CFG_DIRECTION, c.dir);
    f.Frame();
    std::vector<oSpawner*> spawners;
    for (eng::InstanceId id : e->_bullet_spawners) spawners.push_back(f.g.world.Find<oSpawner>(id));
    ASSERT_EQ(spawners.size(), 1u);
    EXPECT_DOUBLE_EQ(*spawners[0]->_a_min, c.angle);
    EXPECT_DOUBLE_EQ(*spawners[0]->_a_max, c.angle);
    EXPECT_EQ(spawners[0]->snap_to_owner, c.follows);
    EXPECT_EQ(spawners[0]->follower_count, 0);
    EXPECT_EQ(spawners[0]->_obj_spawned_sfx, SFX_HAZARD_ACTIVE);
    EXPECT_DOUBLE_EQ(*spawners[0]->end_timestamp, c.end);
  }
}

// The cloud rains from its far end; the drops of every burst come 300 ms apart.
TEST_F(SmallHazards, TheGlidingCloudDropsOnSchedule) {
  oTestBoss* e = Hazard("small_cloud", 450, 250, 180, 800, oBossMove_C_03_S02::StaticType());
  Frame();
  const double tg = 1600;
  // x1 lies 500 px along the heading (left), where the glide ends.
  RunUntil(tg + 3100);
  EXPECT_NEAR(e->x, 450 - 500, 0.5);
  RunUntil(tg + 6400);
  const std::vector<double> drops = Spawned().TimesOf("base");
  const std::vector<double> want = {tg + 800,  tg + 1100, tg + 1400, tg + 3000,
                                    tg + 3300, tg + 3600, tg + 6000, tg + 6300};
  EXPECT_EQ(drops, want);
}

}  // namespace
