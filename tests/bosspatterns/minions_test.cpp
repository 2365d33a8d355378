/*
 * Drives minions around a test boss in a simulated room and checks how long they orbit, how far
 * they turn and when they leave. A test creates the boss, gives Minion a callback that sets the
 * orbit fields, runs the clock to an absolute game time and reads the movers, spawners and
 * departure flag. Table tests open a fresh BossWorld per row, so one row's clock and objects can't
 * reach the next. Departures come from a direct release, a finished one-time sweep or the boss's
 * hooks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "boss_field.h"
#include "bosspatterns/oBossMove_F.h"
#include "bosspatterns/oBossMove_F_Follow.h"
#include "core/art.h"
#include "core/audio_fn.h"
#include "hostiles/oFireBall_XL.h"
#include "objects/oMovePatterns.h"

namespace {

struct Minions : BossField {
  oTestBoss* Still() {
    auto* b = static_cast<oTestBoss*>(
        g.world.CreateOnLayer(oTestBoss::StaticType(), 450, 250, "Instances"));
    b->kind = "fire";
    return b;
  }
};

// The slot is reached in 1000 ms; then each orbit-and-stop cycle lasts
// n x (orbit time + hold) and turns the minion by its net sweep.
TEST_F(Minions, OrbitCyclesLastAndTurnAsTheirTables) {
  struct Case {
    const char* name;
    const eng::TypeInfo& orbit;
    double orbit_time;
    bool clockwise, do_scale;
    // Milliseconds and signed degrees: counter-clockwise turns count up and clockwise ones down,
    // so one full clockwise turn is -360.
    double cycle, net_turn;
    int shots;  // spawners of two shots
  };
  // By the formula above, f04 has a single orbit, 1 x (3000 + 500) = 3500, and f05 has ten
  // swinging legs, 10 x (3000 + 200) = 32000, whose turns cancel to 0.
  const Case cases[] = {
      {"f02", oBossMove_F_Follow_Orbit_and_stop_01_03::StaticType(), 3000, false, true, 12000, 720,
       3},
      {"f02 still", oBossMove_F_Follow_Orbit_and_stop_01_03::StaticType(), 3000, false, false,
       12000, 720, 0},
      {"f03", oBossMove_F_Follow_Orbit_and_stop_02_01::StaticType(), 2000, false, false, 10500, 360,
       0},
      {"f05", oBossMove_F_Follow_Orbit_and_stop_02_02::StaticType(), 3000, false, false, 32000, 0,
       0},
      {"f04 clockwise", oBossMove_F_Follow_Orbit_and_stop_02_03::StaticType(), 3000, true, false,
       3500, -360, 0},
      {"f09", oBossMove_F_Follow_Orbit_and_stop_03_03::StaticType(), 3000, false, true, 24000, 0,
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BossWorld f;
    auto* boss = static_cast<oTestBoss*>(
        f.g.world.CreateOnLayer(oTestBoss::StaticType(), 450, 250, "Instances"));
    auto* m = f.Minion(
        *boss,
        [&](oFireBall_XL_Follows& mn) {
          mn._dir = 30;
          mn._dist = 0;
          mn._orbit_time = c.orbit_time;
          mn._clockwise = c.clockwise;
          mn._do_scale = c.do_scale;
        },
        c.orbit, PATTERN_REPEAT);
    // 100 ms past the arrival: the first cycle is under way, and its movers and spawners are
    // already in place to be counted.
    f.RunUntil(1100);
    ASSERT_EQ(m->enemy_pattern_obj, &c.orbit);
    EXPECT_DOUBLE_EQ(m->GetActionEndTime(), 1000 + c.cycle);
    const auto holds = f.Movers(*m, oPauseOrbitAngle::StaticType());
    // back() on an empty vector is undefined, so an empty list must stop the case here.
    ASSERT_FALSE(holds.empty());
    // The hold's angle isn't wrapped to one turn: from slot 30, f02 ends on 750 and the clockwise
    // row on -330.
    EXPECT_DOUBLE_EQ(holds.back()->GetPatternConfig(CFG_ANGLE_FROM, 0) - 30, c.net_turn);
    EXPECT_EQ(f.Movers(*m, oScalePunch::StaticType()).size(),
              c.do_scale ? holds.size() : std::size_t{0});
    EXPECT_EQ(f.Spawners(*m).size(), static_cast<std::size_t>(c.shots));
    for (const oSpawner_Boss* s : f.Spawners(*m)) {
      EXPECT_EQ(s->_obj_spawned_sfx, SFX_HAZARD_ACTIVE);
      EXPECT_DOUBLE_EQ(*s->end_timestamp - s->init_timestamp, 450);
    }
  }
}

// The second leg of a swinging minion turns back: the first against its direction.
TEST_F(Minions, SwingingLegsAlternateStartingAgainstTheMinionsDirection) {
  oTestBoss* boss = Still();
  auto* m = Minion(
      *boss,
      [](oFireBall_XL_Follows& mn) {
        mn._clockwise = false;
        mn._orbit_time = 3000;
      },
      oBossMove_F_Follow_Orbit_and_stop_02_02::StaticType(), PATTERN_REPEAT);
  RunUntil(1100);
  const auto legs = Movers(*m, oOrbitToAngle::StaticType());
  ASSERT_EQ(legs.size(), 10u);
  // The -1 default matches neither direction, so a leg with no setting fails too.
  EXPECT_EQ(legs[0]->GetPatternConfig(CFG_CLOCKWISE, -1), 1);
  EXPECT_EQ(legs[1]->GetPatternConfig(CFG_CLOCKWISE, -1), 0);
}

TEST_F(Minions, AReleasedMinionFliesStraightAwayFromTheBoss) {
  struct Case {
    const char* name;
    double release_at;
    double dir;      // its slot direction
    double heading;  // of the departure
  };
  // The slot is reached at 1000 ms, so 500 falls in the arrival and 3000 in the orbit. At 0 the
  // expected heading is 0, not the slot's 90.
  const Case cases[] = {
      {"in the frame it comes out", 0, 90, 0},
      {"during its arrival", 500, 90, 90},
      {"while it orbits", 3000, 180, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BossWorld f;
    auto* boss = static_cast<oTestBoss*>(
        f.g.world.CreateOnLayer(oTestBoss::StaticType(), 450, 250, "Instances"));
    auto* m = f.Minion(
        *boss,
        [&](oFireBall_XL_Follows& mn) {
          mn._dir = c.dir;
          mn._clockwise = false;
          mn._orbit_a_speed = 0;  // holds its slot angle while it orbits
        },
        oBossMove_F_Follow_Orbit::StaticType(), PATTERN_REPEAT);
    if (c.release_at > 0) f.RunUntil(c.release_at);
    release_all_minions(f.g.world);
    ASSERT_TRUE(m->IsDeparting());
    // The flag is set at once, but the departure's mover is looked for only after another frame.
    f.Frame();
    const auto out = f.Movers(*m, oMoveAlongAngle::StaticType());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NEAR(out[0]->GetPatternConfig(CFG_DIRECTION, -1), c.heading, 1e-9);
    EXPECT_DOUBLE_EQ(m->_act_margin_x, 50);
    // A second release leaves the departure alone.
    const eng::InstanceId tween = out[0]->id();
    // The id is kept instead of the pointer, since a replaced tween could leave the pointer
    // dangling.
    release_all_minions(f.g.world);
    EXPECT_TRUE(f.g.world.Exists(tween));
  }
}

TEST_F(Minions, AOneSweepMinionDepartsByItself) {
  oTestBoss* boss = Still();
  auto* m = Minion(
      *boss,
      [](oFireBall_XL_Follows& mn) {
        mn._dir = 0;
        mn._dir2 = 90;
        mn._clockwise = false;
        mn._orbit_time = 1500;
      },
      oBossMove_F_Follow_Orbit_To_Target::StaticType(), PATTERN_ONCE);
  // Arrival takes 1000 ms and the sweep 1500, so the departure falls due at 2500; the two checks
  // sit 100 ms either side of it.
  RunUntil(2400);
  EXPECT_FALSE(m->IsDeparting());
  RunUntil(2600);
  EXPECT_TRUE(m->IsDeparting());
}

// The wait's minions circle on when a turn of the wait runs out; only the
// hand-over at a hit sends them away.
TEST_F(Minions, TheHeartWaitReleasesOnlyAtTheHitHandOver) {
  oTestBoss* boss = Boss("fire", 450, 250, oBossMove_F_Stop::StaticType(), PATTERN_REPEAT);
  auto* m = Minion(
      *boss, [](oFireBall_XL_Follows& mn) { mn._clockwise = false; },
      oBossMove_F_Follow_Orbit::StaticType(), PATTERN_REPEAT);
  RunUntil(9000);  // two turns of the wait ran out
  EXPECT_FALSE(m->IsDeparting());
  boss->DoHitAnimation(9000);
  // The hand-over follows the hit by about 1000 ms, near 10000, so 10100 lies just past it.
  RunUntil(10100);
  EXPECT_TRUE(m->IsDeparting());
  EXPECT_DOUBLE_EQ(m->_act_margin_y, 50);
}

// Phase hooks release every minion; the boss's wait puts out three.
TEST_F(Minions, HeartHooksReleaseAndTheFirstWaitPutsOutThree) {
  oTestBoss* boss = Boss("fire", 450, 240, oBossMove_F_02_1::StaticType());
  auto* m = Minion(
      *boss, [](oFireBall_XL_Follows&) {}, oBossMove_F_Follow_Orbit::StaticType(), PATTERN_REPEAT);
  RunUntil(2000);
  ASSERT_FALSE(m->IsDeparting());
  boss->OnPatternEnd(*boss);
  // In the minion's update, once it and the boss stand at the frame's time.
  Frame();
  EXPECT_TRUE(m->IsDeparting());

  BossWorld f;
  oTestBoss* b = f.Boss("fire", 450, 240, oBossMove_F_Stop_prev::StaticType());
  f.Frame();
  // Collected in list order, so the comparison below pins the count and the order as well as the
  // angles.
  std::vector<double> dirs;
  for (const oSpawner_Boss* s : f.Spawners(*b)) {
    dirs.push_back(s->_dir);
    EXPECT_EQ(s->_block_color1, s->_block_color2);
    EXPECT_DOUBLE_EQ(s->_orbit_a_speed, 30);
    EXPECT_FALSE(s->_clockwise);
    EXPECT_EQ(s->_block_sprite, art::kFireMinion);
  }
  EXPECT_EQ(dirs, (std::vector<double>{90, 220, 330}));
}

}  // namespace
