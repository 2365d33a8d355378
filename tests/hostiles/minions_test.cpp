// The heart boss's minions: what its spawners hand each one, how a minion
// keeps its slot about the moving boss, how it is released, and that none
// outlives the boss.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "boss_field.h"
#include "core/art.h"
#include "hostiles/action_fn.h"
#include "hostiles/oFireBall_XL.h"
#include "net/knet_codecs.h"
#include "objects/oEnemyExplosionVFX.h"
#include "objects/oMovePatterns.h"
#include "objects/oTween.h"

// Stand-ins for the minion patterns: an arrival and a one-leg orbit that end
// by time, and an endless orbit about the boss.
class oTestMinionArrive : public oEnemyPattern {
  ENG_OBJECT(oTestMinionArrive, oEnemyPattern)
};
class oTestMinionOneLeg : public oEnemyPattern {
  ENG_OBJECT(oTestMinionOneLeg, oEnemyPattern)
};
class oTestMinionOrbit : public oEnemyPattern {
  ENG_OBJECT(oTestMinionOrbit, oEnemyPattern)
};

namespace {

// Stretches the minion's action by kMs once; the started flag makes later updates do nothing. The
// time is added to the previous action end, not to the current time, so patterns join without a
// gap: an arrival of 1000 followed by a leg of 1500 ends 2500 ms after the start.
template <int kMs>
struct TimedImpl : EnemyPatternImpl {
  void Update(oEnemy& e, PatternState*) const override {
    if (e._pattern_started) return;
    e.SetActionEndTime(e.GetActionEndTime() + kMs);
    e._pattern_started = true;
  }
};

// Starts one endless orbit and leaves the rest to the tween. The cast below is unchecked, so this
// pattern may only be queued on a minion.
struct OrbitImpl : EnemyPatternImpl {
  void Update(oEnemy& e, PatternState*) const override {
    if (e._pattern_started) return;
    auto& m = static_cast<oFireBall_XL_Follows&>(e);
    // The orbit begins where the previous action ends, even if this update runs somewhat later.
    oTween* tw =
        make_action_tween(e, oMoveAround::StaticType(), e.GetActionEndTime(), false, CFG_FOREVER);
    tw->SetPatternConfig(CFG_RADIUS, m.SlotRadius());
    tw->SetPatternConfig(CFG_ANGLE_FROM, m._dir);
    tw->SetPatternConfig(CFG_ORBIT_SPEED, m._orbit_a_speed);
    tw->SetPatternConfig(CFG_CLOCKWISE, m._clockwise ? 1 : 0);
    // Adding the tween to the minion is what lets the minion re-aim it at the boss every frame.
    e.AddTween(tw);
    e._pattern_started = true;
  }
};

}  // namespace

// Ties each pattern type to its implementation, with the two timed ones differing only in length.
RUQ_ENEMY_PATTERN(oTestMinionArrive, TimedImpl<1000>);
RUQ_ENEMY_PATTERN(oTestMinionOneLeg, TimedImpl<1500>);
RUQ_ENEMY_PATTERN(oTestMinionOrbit, OrbitImpl);

namespace {

struct Minions : BossField {
  oFireBall_XL* boss = nullptr;
  void SetUp() override {
    // The clock is set before the boss is created, so the boss and all later minions start from
    // 1000.
    g.SetGameTime(1000);
    boss = static_cast<oFireBall_XL*>(Boss(oFireBall_XL::StaticType(), 446, 260));
  }
  // A minion of the boss with its own queue.
  oFireBall_XL_Follows* Minion(std::vector<std::pair<const eng::TypeInfo*, double>> queue) {
    auto* m = g.world.Create<oFireBall_XL_Follows>(boss->x, boss->y, 0);
    // The link is an id and not a pointer, so a minion can find out that its boss no longer
    // exists.
    m->_follow_id = boss->id();
    // Patterns play in the order in which they are added.
    for (const auto& [p, c] : queue) m->AddEnemyPattern(p, c);
    return m;
  }
  const eng::TypeInfo* FlyOut() { return boss_pattern_type(kMinionFlyOut); }
};

// Runs each spawner type to its last spawn and compares chosen slots. Radii grow by a fixed step
// per index: the base type adds 80 px, so index 3 is at 100 + 3 * 80 = 340. Angles are not
// wrapped: the f03 type turns 240 degrees per index, so index 4 holds 960. Colours alternate with
// the index, except for f09, whose listed slots all have the darker green.
TEST_F(Minions, EachSpawnerTypeHandsOutItsSlots) {
  struct Slot {
    double idx, dir, radius;
    bool clockwise;
    int sprite;
    bool pale;  // the even-index colours
  };
  struct Case {
    const char* type;
    std::vector<Slot> slots;
    double orbit_time;  // NaN: the minion's own
  };
  // NaN marks cases whose orbit time is not checked. It is not equal even to itself, which is why
  // the test below uses isnan and not a comparison.
  const double own = std::nan("");
  const Case cases[] = {
      // An arm at 100, 180, 260, 340 px turning clockwise.
      {"base",
       {{0, 0, 100, true, art::kMinionArm, true},
        {1, 0, 180, true, art::kMinionArm, false},
        {2, 0, 260, true, art::kMinionArm, true},
        {3, 0, 340, true, art::kMinionArm, false}},
       own},
      {"f01",
       {{0, 0, 100, false, art::kMinionArm, true}, {1, 0, 180, false, art::kMinionArm, false}},
       1500},
      {"f02",
       {{0, 90, 100, false, art::kFireball, true}, {1, 90, 160, false, art::kFireball, false}},
       3000},
      // One every 3500 ms, each 240 degrees on from the last, 90 px further out.
      {"f03",
       {{0, 0, 100, false, art::kFireMinion, true},
        {1, 240, 190, false, art::kMinionArm, false},
        {2, 480, 280, false, art::kFireMinion, true},
        {3, 720, 370, false, art::kMinionArm, false},
        {4, 960, 460, false, art::kFireMinion, true}},
       2000},
      {"f04",
       {{0, 0, 100, false, art::kFireMinion, true},
        {1, 60, 100, false, art::kFireMinion, false},
        {5, 300, 100, false, art::kFireMinion, false}},
       3000},
      // Alternating turns: false, true, false.
      {"f05",
       {{0, 0, 100, false, art::kMinionArm, true},
        {1, 0, 190, true, art::kMinionArm, false},
        {2, 0, 280, false, art::kMinionArm, true}},
       3000},
      {"f09",
       {{0, 10, 100, false, art::kFireMinion, false},
        {1, 30, 100, false, art::kFireMinion, false},
        {5, 170, 100, false, art::kFireMinion, false}},
       3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The world is shared by all cases, so the minions of the last one are removed before the next
    // spawner runs.
    for (auto* m : g.world.All<oFireBall_XL_Follows>()) g.world.Destroy(m);
    oSpawner* s = boss->CreateSpawner(g.GameTime(), c.type);
    EXPECT_EQ(s->_spawned_icon_1, KVL_NONE);
    EXPECT_EQ(s->_spawned_icon_2, KVL_NONE);
    // Until just after the last one: minions that orbit once fly away later.
    const auto spawns = Run(boss, s, s->CalculateEndTime() - s->_outro_time + 40);
    for (const Slot& want : c.slots) {
      SCOPED_TRACE(want.idx);
      // Stops here if too few minions came out, since the next line indexes the list without a
      // check.
      ASSERT_GT(spawns.size(), static_cast<std::size_t>(want.idx));
      const Spawn& sp = spawns[static_cast<std::size_t>(want.idx)];
      auto* m = g.world.Find<oFireBall_XL_Follows>(sp.obj);
      ASSERT_NE(m, nullptr);
      // Put out at the boss's centre.
      EXPECT_EQ(sp.rx, 0);
      EXPECT_EQ(sp.ry, 0);
      EXPECT_EQ(m->_follow_id, boss->id());
      EXPECT_EQ(m->_idx, want.idx);
      EXPECT_EQ(m->_dir, want.dir);
      EXPECT_EQ(m->SlotRadius(), want.radius);
      EXPECT_EQ(m->_clockwise, want.clockwise);
      EXPECT_EQ(m->GetBodyConfig(CFG_SPRITE, -1), WireSprite(want.sprite));
      // The green channel alone tells the two colour sets apart: 176 of 255 for the pale one, 0
      // for the other.
      EXPECT_EQ(m->b_color[0].g, want.pale ? 176 / 255.0 : 0);
      auto* body = dynamic_cast<oWarnedCircle*>(m->Body());
      ASSERT_NE(body, nullptr);
      // The body keeps its own copy of the colours, so it is compared with the minion's as well.
      EXPECT_EQ(body->b_color, std::optional<ColorTriple>(m->b_color));
      if (!std::isnan(c.orbit_time)) {
        EXPECT_EQ(m->_orbit_time, c.orbit_time);
      }
    }
  }
}

// Changes a spawner field before the spawner runs, lets out one minion and checks what arrived. In
// f01 the second angle lies 90 degrees from the first, on the side given by the turn: from 30 it
// is 120, or -60 when clockwise. Cases with an empty change pin the defaults, such as an orbit
// speed of 36.
TEST_F(Minions, SpawnerFieldsAPatternChangesReachTheMinions) {
  struct Case {
    const char* type;
    void (*change)(oSpawner_Boss&);
    void (*check)(const oFireBall_XL_Follows&);
  };
  const Case cases[] = {
      {"base", [](oSpawner_Boss& s) { s._orbit_a_speed = 40; },
       [](const oFireBall_XL_Follows& m) { EXPECT_EQ(m._orbit_a_speed, 40); }},
      {"base", [](oSpawner_Boss&) {},
       [](const oFireBall_XL_Follows& m) { EXPECT_EQ(m._orbit_a_speed, 36); }},
      {"f01", [](oSpawner_Boss& s) { s._dir = 30; },
       [](const oFireBall_XL_Follows& m) { EXPECT_EQ(m._dir2, 120); }},
      {"f01",
       [](oSpawner_Boss& s) {
         s._dir = 30;
         s._clockwise = true;
       },
       [](const oFireBall_XL_Follows& m) { EXPECT_EQ(m._dir2, -60); }},
      {"f02", [](oSpawner_Boss& s) { s._do_scale = true; },
       [](const oFireBall_XL_Follows& m) { EXPECT_EQ(m._do_scale, std::optional<bool>(true)); }},
      {"f09", [](oSpawner_Boss&) {},
       [](const oFireBall_XL_Follows& m) { EXPECT_EQ(m._do_scale, std::optional<bool>(true)); }},
      {"f03", [](oSpawner_Boss& s) { s._clockwise = true; },
       [](const oFireBall_XL_Follows& m) { EXPECT_EQ(m._dir, 0); }},
      {"f04", [](oSpawner_Boss& s) { s._block_loop = true; },
       [](const oFireBall_XL_Follows& m) {
         // Entry 1 is the second pattern in the queue; the loop flag makes it repeat instead of
         // playing once.
         EXPECT_EQ(m.enemy_pattern_list[1]->c_, PATTERN_REPEAT);
       }},
      {"f04", [](oSpawner_Boss&) {},
       [](const oFireBall_XL_Follows& m) { EXPECT_EQ(m.enemy_pattern_list[1]->c_, PATTERN_ONCE); }},
      {"base", [](oSpawner_Boss& s) { s._block_sprite = art::kFireMinion; },
       [](const oFireBall_XL_Follows& m) {
         EXPECT_EQ(m.GetBodyConfig(CFG_SPRITE, -1), knet_spr_id(art::kFireMinion));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    for (auto* m : g.world.All<oFireBall_XL_Follows>()) g.world.Destroy(m);
    // This helper returns the boss spawner type, whose fields the case can change, where
    // CreateSpawner returns the general one. It can return null, so the result is checked first.
    auto* s = boss_spawner(*boss, g.GameTime(), c.type);
    ASSERT_NE(s, nullptr);
    s->_num_to_spawn = 1;
    // The change has to come before Run, because minions get their values when they are put out.
    c.change(*s);
    const auto spawns = Run(boss, s, g.GameTime() + 600);
    ASSERT_EQ(spawns.size(), 1u);
    const auto* m = g.world.Find<oFireBall_XL_Follows>(spawns[0].obj);
    ASSERT_NE(m, nullptr);
    c.check(*m);
  }
}

TEST_F(Minions, AMinionKeepsItsSlotWhileTheBossMoves) {
  auto* m = Minion({{&oTestMinionOrbit::StaticType(), PATTERN_REPEAT}});
  m->_idx = 1;
  // The slot radius is 100 plus the index times this distance, here 100 + 1 * 80 = 180.
  m->_dist = 80;
  m->_dir = 90;
  m->_orbit_a_speed = 36;
  m->_clockwise = true;
  const double t0 = m->GetInitTimestamp();
  for (int f = 0; f < 150; ++f) {
    // The first step moves the boss from y 260 to 290 at once, a jump the check leaves out by
    // skipping two frames. After that it moves at most about 3.4 px a frame, so a lag of one frame
    // stays well within the tolerance of 8.
    boss->SnapTo(446 + 100 * std::sin(f / 30.0), 260 + 30 * std::cos(f / 40.0));
    g.world.RunFrame(0.02);
    if (f < 2) continue;
    // Each circle follows the boss, one frame behind at most.
    const double r = std::hypot(m->x - boss->x, m->y - boss->y);
    EXPECT_NEAR(r, 180, 8) << f;
  }
  // Clockwise at 36 deg/s from 90 degrees.
  const double elapsed = g.GameTime() - t0;
  // y grows downwards, so it is negated to measure the angle anticlockwise from the right.
  const double a = std::atan2(-(m->y - boss->y), m->x - boss->x) * 180 / std::numbers::pi;
  const double want = 90 - 36 * elapsed / 1000;
  // atan2 stays within 180 degrees either way, so the remainder folds whole turns out of the
  // difference. After 150 frames, or 3000 ms, the wanted angle is 90 - 108 = -18.
  EXPECT_NEAR(std::remainder(a - want, 360), 0, 4);
  // The body shows where the minion is.
  EXPECT_EQ(m->Body()->x, m->x);
  EXPECT_EQ(m->Body()->y, m->y);
}

TEST_F(Minions, EveryTweenIsReAimedAtTheBossAndTheSlot) {
  auto* m = Minion({});
  m->_idx = 2;
  m->_dist = 50;
  m->_od = 100;
  m->_dir = 180;
  // A scale tween has no use for a centre or a target, which shows that re-aiming does not depend
  // on the tween's type. Its 5000 ms keep it running through the one frame below.
  oTween* tw = make_action_tween(*m, oScaleX::StaticType(), g.GameTime(), false, 5000);
  m->AddTween(tw);
  m->image_xscale = 1.5;
  m->image_yscale = 0.5;
  boss->SnapTo(300, 200);
  g.world.RunFrame(0.02);
  EXPECT_EQ(tw->GetPatternConfig(CFG_CENTER_X, -1), to_unsigned_x(300));
  EXPECT_EQ(tw->GetPatternConfig(CFG_CENTER_Y, -1), to_unsigned_y(200));
  EXPECT_EQ(tw->GetPatternConfig(CFG_FROM_X, -1), to_unsigned_x(300));
  EXPECT_EQ(tw->GetPatternConfig(CFG_FROM_Y, -1), to_unsigned_y(200));
  // The radius is 100 + 2 * 50 = 200 and the direction 180 degrees, so the target lies 200 px left
  // of the boss, at x = 100. The slot comes from sine and cosine, hence the small tolerance.
  EXPECT_NEAR(tw->GetPatternConfig(CFG_TO_X, -1), to_unsigned_x(300 - 200), 1e-9);
  EXPECT_NEAR(tw->GetPatternConfig(CFG_TO_Y, -1), to_unsigned_y(200), 1e-9);
  // Compared with the minion's current scale and not with 1.5, since the scale tween may change it
  // in the same frame.
  EXPECT_EQ(m->Body()->image_xscale, m->image_xscale);
  EXPECT_EQ(m->Body()->image_yscale, m->image_yscale);
}

// A release always starts the fly-out: also for a minion cut short in its
// arrival or in an orbit that plays once, which a plain skip would leave
// standing with an empty queue.
TEST_F(Minions, AReleaseAlwaysStartsTheFlyOut) {
  struct Case {
    const char* name;
    std::vector<std::pair<const eng::TypeInfo*, double>> middle;
    // The arrival takes 1000 ms and the single leg 1500, so 500 falls in the arrival, 1800 in the
    // leg and 3000 in the repeating orbit.
    double release_after;  // ms after the minion starts
  };
  const Case cases[] = {
      {"during a repeating orbit's arrival",
       {{&oTestMinionOrbit::StaticType(), PATTERN_REPEAT}},
       500},
      {"during a once-played orbit's arrival",
       {{&oTestMinionOneLeg::StaticType(), PATTERN_ONCE}},
       500},
      {"in a once-played orbit", {{&oTestMinionOneLeg::StaticType(), PATTERN_ONCE}}, 1800},
      {"in a repeating orbit", {{&oTestMinionOrbit::StaticType(), PATTERN_REPEAT}}, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto* old : g.world.All<oFireBall_XL_Follows>()) g.world.Destroy(old);
    std::vector<std::pair<const eng::TypeInfo*, double>> queue = {
        {&oTestMinionArrive::StaticType(), PATTERN_ONCE}};
    queue.insert(queue.end(), c.middle.begin(), c.middle.end());
    queue.push_back({FlyOut(), PATTERN_ONCE});
    auto* m = Minion(queue);
    const double t0 = g.GameTime();
    m->SetInitTimestamp(t0);
    RunUntil(t0 + c.release_after);
    // The minion must not be flying out yet, or the release would have nothing to show.
    ASSERT_NE(m->enemy_pattern_obj, FlyOut());
    m->Release();
    EXPECT_EQ(m->enemy_pattern_obj, FlyOut());
    // Whatever was still queued is dropped, so no unfinished arrival or orbit can hold the fly-out
    // back.
    ASSERT_EQ(m->enemy_pattern_list.size(), 1u);
    EXPECT_EQ(m->enemy_pattern_list[0]->o_, FlyOut());
    EXPECT_TRUE(m->_action_tweens.empty());
    // The action end moves to the present, so the fly-out starts now and not when the interrupted
    // pattern would have ended.
    EXPECT_EQ(m->GetActionEndTime(), m->GetCurrTimestamp());
    // While it flies out, another release changes nothing.
    const auto running = m->enemy_pattern_list[0];
    const double end = m->GetActionEndTime();
    m->Release();
    release_all_minions(g.world);
    // The same queue entry with the same end time shows that the fly-out was not restarted.
    EXPECT_EQ(m->enemy_pattern_list[0], running);
    EXPECT_EQ(m->GetActionEndTime(), end);
  }
}

TEST_F(Minions, TheHeartBossTakesEveryMinionWithIt) {
  // An arm orbiting, and a pair already released.
  Run(boss, boss->CreateSpawner(g.GameTime(), "base"), g.GameTime() + 800);
  Run(boss, boss->CreateSpawner(g.GameTime(), "f01"), g.GameTime() + 800);
  // Four from the base arm and two from f01. The pair came last, so it is at indices 4 and 5.
  ASSERT_EQ(g.world.Count(oFireBall_XL_Follows::StaticType()), 6);
  auto minions = g.world.All<oFireBall_XL_Follows>();
  minions[4]->Release();
  minions[5]->Release();
  ASSERT_TRUE(minions[5]->IsDeparting());
  // Released minions no longer keep a slot, yet they have to go with the boss just like those
  // still in orbit.
  g.world.Destroy(boss);
  EXPECT_EQ(g.world.Count(oFireBall_XL_Follows::StaticType()), 0);
  // Their bodies go without an effect.
  EXPECT_EQ(g.world.Count(oEnemyExplosionVFX::StaticType()), 0);
}

TEST_F(Minions, AMinionWhoseBossIsGoneGoesQuietly) {
  // Another boss kind does not take minions with it.
  oEnemy* other = Boss(oEnemy::StaticType(), 200, 200);
  auto* m = Minion({{&oTestMinionOrbit::StaticType(), PATTERN_REPEAT}});
  m->_follow_id = other->id();
  RunUntil(g.GameTime() + 100);
  ASSERT_TRUE(m->alive());
  g.world.Destroy(other);
  // Destroying this boss leaves the minion in place; it needs a frame of its own to notice that
  // the id it follows is gone.
  g.world.RunFrame(0.02);
  EXPECT_EQ(g.world.Count(oFireBall_XL_Follows::StaticType()), 0);
}

TEST_F(Minions, ShotsFlyStraightAwayFromTheBoss) {
  auto* m = Minion({});
  m->SnapTo(boss->x + 60, boss->y - 60);  // up and right: 45 degrees
  // The type name makes no difference for a minion, so any text gives the same spawner.
  oSpawner* s = m->CreateSpawner(g.GameTime(), "anything");
  EXPECT_EQ(s->_spawned_icon_1, KVL_NONE);
  const auto spawns = Run(m, s, g.GameTime() + 600);
  ASSERT_EQ(spawns.size(), 2u);
  // The shots are 450 ms apart, so the 600 ms run has room for both.
  EXPECT_EQ(spawns[1].t - spawns[0].t, 450);
  for (const Spawn& sp : spawns) {
    EXPECT_NEAR(sp.cfg.at(CFG_DIRECTION), 45, 1e-9);
    // Acceleration points the same way as the shot, which keeps its path straight.
    EXPECT_NEAR(sp.cfg.at(CFG_ACCEL_DIR), 45, 1e-9);
    EXPECT_EQ(sp.cfg.at(CFG_ACCEL), 60);
    EXPECT_EQ(sp.cfg.at(CFG_COLOR), 9);
    EXPECT_EQ(sp.cfg.at(CFG_SPRITE), WireSprite(art::kFireMinion));
    EXPECT_EQ(sp.cfg.at(CFG_FLIP_X), 0);
    // No speed is sent at all, which is different from sending 0: the key is missing from the
    // configuration.
    EXPECT_EQ(sp.cfg.count(CFG_SPEED), 0u);
  }
}

}  // namespace
