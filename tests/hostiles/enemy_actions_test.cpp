/*
 * Runs enemies through their movement actions on a simulated game clock and checks where they
 * stand, when an action ends, which tweens and spawners it holds and what it draws. The fixture
 * adds a path manager to Field and helpers that place an enemy, give it settings and add one
 * pattern entry; a test then runs frames up to a chosen game time and reads the enemy back. The
 * tests share three paths, registered before any of them runs and picked by number. Where a test
 * sets the clock it does so before making the enemy, since the expected times are offsets from
 * that moment. Cases looped inside one test share a world, so each destroys its enemy before the
 * next begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/paths.h"
#include "field.h"
#include "flow/oPathManager.h"
#include "flow/waves_fn.h"
#include "hostiles/compound_bullets.h"
#include "hostiles/oLoopCircle.h"
#include "hostiles/oLoopPath.h"
#include "hostiles/oSlideIn.h"
#include "hostiles/regular_enemies.h"
#include "hostiles/small_actions.h"
#include "net/knet_codecs.h"
#include "objects/oMovePatterns.h"
#include "objects/oTween.h"

namespace {

// Keys of the test paths in eng::PathRegistry. The same number goes into an enemy's settings under
// CFG_PATH, where it is carried as a double.
constexpr int kOpen = 9001, kClosed = 9002, kEmpty = 9003;

// Runs once during static initialisation, so the paths are registered before the first test body.
// Nothing reads the bool; it only gives the lambda a result to initialise, hence maybe_unused.
[[maybe_unused]] const bool test_paths = [] {
  auto add = [](int number, const char* name, bool closed, std::vector<eng::PathPoint> nodes) {
    eng::PathDef d;
    d.number = number;
    d.name = name;
    d.closed = closed;
    d.nodes = std::move(nodes);
    eng::PathRegistry::Add(std::move(d));
  };
  // Node n stands at x = 200 + 200n, y = 200. The positions expected further down are worked out
  // from this spacing.
  add(kOpen, "test_line_3", false, {{200, 200}, {400, 200}, {600, 200}});
  // Two sides of a square, closed by a diagonal from (400, 400) back to (200, 200), so the closing
  // leg can be told from the others by its dots.
  add(kClosed, "test_loop_3", true, {{200, 200}, {400, 200}, {400, 400}});
  // Registered but without nodes, which is a different case from a number that was never
  // registered.
  add(kEmpty, "test_empty", false, {});
  return true;
}();

// A stand-in scoreboard whose wave index the timing rules read.
class oTestBoard : public eng::Instance {
  ENG_OBJECT(oTestBoard, eng::Instance)
 public:
  double wave = 0;
};
ENG_REGISTER(oTestBoard);

// gtest builds a new fixture, and with it a new world and path manager, for each TEST_F. The paths
// themselves live in the static registry and stay.
struct Actions : Field {
  // Field's constructor runs first, so the manager is created in a room that has already started.
  Actions() { registry = g.world.Create<oPathManager>(0, 0, 0); }
  // An enemy of `kind` at (x, y) from now, with body settings and one entry.
  oEnemy* Enemy(const eng::TypeInfo& kind, double x, double y, std::vector<double> settings,
                const eng::TypeInfo& action, double count = PATTERN_REPEAT) {
    // The cast is unchecked: kind must be oEnemy or a type derived from it.
    auto* e = static_cast<oEnemy*>(g.world.CreateOnLayer(kind, x, y, "Instances"));
    // The settings are a flat list of alternating keys and values. They are in place before the
    // action is added, and so before it can read them.
    e->BatchSetBodyConfig(settings);
    // With PATTERN_REPEAT the action starts again after each end, which gives one leg after
    // another. With PATTERN_ONCE the enemy is left without a pattern when the action is done.
    e->AddEnemyPattern(&action, count);
    return e;
  }
  // Each call makes a further board and names that one as the wave source by its id. The
  // callback's unchecked cast holds because the id belongs to an oTestBoard.
  void SetWave(double w) {
    auto* board = g.world.Create<oTestBoard>();
    board->wave = w;
    SetWaveIndexSource(
        board->id(), [](const eng::Instance& b) { return static_cast<const oTestBoard&>(b).wave; });
  }
  // Game times of the spawners the enemy's action holds.
  std::vector<double> SpawnerStarts(const oEnemy* e) {
    std::vector<double> out;
    for (eng::InstanceId id : e->_bullet_spawners) {
      // Ids whose spawner is already gone are passed over, so the result can be shorter than the
      // enemy's list. Its order is the list's, and the times are absolute.
      if (auto* s = g.world.Find<oSpawner>(id)) out.push_back(s->init_timestamp);
    }
    return out;
  }
  oPathManager* registry = nullptr;
};

TEST_F(Actions, OpenPathsTurnAtTheirEndsAndClosedOnesGoRound) {
  struct Case {
    const char* name;
    int path;
    // CFG_PATH_NODE early in each leg, which is the node that leg heads for. There is one entry
    // more than in ends, so the last leg is checked for its target only.
    std::vector<double> legs;
    std::vector<std::pair<double, double>> ends;  // where each leg stops
  };
  // The open path starts on its last node and turns there: 2 to 1 to 0, then back up to 2 and down
  // again. The closed one goes on from node 2 to node 0.
  const Case cases[] = {
      {"open, from node 2",
       kOpen,
       {1, 0, 1, 2, 1},
       {{400, 200}, {200, 200}, {400, 200}, {600, 200}}},
      {"closed, from node 2", kClosed, {0, 1, 2, 0}, {{200, 200}, {400, 200}, {400, 400}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.SetGameTime(1000);
    // Starting exactly on the node keeps an approach move from being put before the first leg, so
    // the legs stay on a grid of 4000 ms.
    const eng::PathPoint start = eng::PathRegistry::Find(c.path)->Node(2);
    oEnemy* e =
        Enemy(oEnemy::StaticType(), start.x, start.y,
              {CFG_PATH, static_cast<double>(c.path), CFG_PATH_NODE, 2}, oLoopPath::StaticType());
    const eng::InstanceId id = e->id();
    // Each leg takes the wave-0 leg time, 4000 ms.
    std::vector<std::pair<double, double>> ends;
    std::vector<double> legs;
    for (std::size_t leg = 0; leg < c.legs.size(); ++leg) {
      // Three frames into the leg, when the new target has been set. For leg 2 this is 1000 + 8000
      // + 60 = 9060.
      RunUntil(1000 + 4000.0 * leg + 60);
      legs.push_back(e->GetBodyConfig(CFG_PATH_NODE, -1));
      if (leg < c.ends.size()) {
        RunUntil(1000 + 4000.0 * leg + 3700);  // moved for 0.9 of the leg, then stands
        ends.emplace_back(e->Body()->x, e->Body()->y);
      }
    }
    EXPECT_EQ(legs, c.legs);
    // Compared exactly: a finished move has to put the body on the node itself, with no fraction
    // left over.
    EXPECT_EQ(ends, c.ends);
    g.world.Destroy(id);
  }
}

TEST_F(Actions, ARelativeWalkTakesTheNodeStepsFromTheEnemyAndDrawsThePathShifted) {
  oEnemy* e =
      Enemy(oEnemy::StaticType(), 300, 400,
            {CFG_PATH, kOpen, CFG_PATH_NODE, 0, CFG_PATH_ABSOLUTE, 0}, oLoopPath::StaticType());
  std::vector<std::pair<double, double>> ends;
  for (int leg = 0; leg < 3; ++leg) {
    RunUntil(4000.0 * leg + 3700);
    ends.emplace_back(e->Body()->x, e->Body()->y);
  }
  // Node 0 is at (200, 200) and the enemy at (300, 400), a shift of (100, 200). Node 1 thus
  // becomes (500, 400) and node 2 (700, 400), where the walk turns back.
  EXPECT_EQ(ends, (std::vector<std::pair<double, double>>{{500, 400}, {700, 400}, {500, 400}}));
  const auto* st = e->PatternStateAs<LoopPathState>();
  // Ends the test here rather than reading the offsets through a null pointer.
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(st->path_offsetx, 100);
  EXPECT_EQ(st->path_offsety, 200);
  // Drops what the frames so far have drawn. OnDraw is then called directly, so the recorder holds
  // this enemy's pieces alone.
  graphics->pieces.clear();
  g.world.RunAs(e, [&] { e->OnDraw(); });
  // Both start beyond any real x, so a drawing without dots leaves them there and fails the two
  // checks after the loop.
  double lo = 1e9, hi = -1e9;
  for (const DrawnPiece& p : graphics->pieces) {
    EXPECT_EQ(p.sprite, "s_path_dot");
    EXPECT_EQ(p.y, 400);
    lo = std::min(lo, p.x);
    hi = std::max(hi, p.x);
  }
  EXPECT_EQ(lo, 300);
  // The shifted path ends at x = 700. The last dot need only come within 10 px of it, while the
  // first has to lie on node 0 exactly.
  EXPECT_GT(hi, 690);
}

TEST_F(Actions, TheWholePathIsDrawnAndFadesInOnTheFirstLegOnly) {
  oEnemy* e = Enemy(oEnemy::StaticType(), 200, 200, {CFG_PATH, kClosed, CFG_PATH_NODE, 0},
                    oLoopPath::StaticType());
  g.world.RunFrame(0.1);
  // One frame of 100 ms brings a third of the alpha, so the fade takes 300 ms and the two later
  // frames complete it.
  EXPECT_NEAR(e->image_alpha, 1.0 / 3, 1e-9);
  graphics->pieces.clear();
  g.world.RunAs(e, [&] { e->OnDraw(); });
  ASSERT_FALSE(graphics->pieces.empty());
  bool closing = false;  // a dot on the way back from (400, 400) to (200, 200)
  for (const DrawnPiece& p : graphics->pieces) {
    EXPECT_NEAR(p.alpha, 1.0 / 3, 1e-9);
    // The other two legs run along y = 200 and x = 400. The strict bounds leave both out, so only
    // a dot on the diagonal sets the flag.
    if (p.x > 200 && p.x < 400 && p.y > 200 && p.y < 400) closing = true;
  }
  EXPECT_TRUE(closing);
  g.world.RunFrame(0.1);
  g.world.RunFrame(0.1);
  EXPECT_EQ(e->image_alpha, 1);
  EXPECT_TRUE(e->_path_drawed);
  // This is 100 ms into the second leg, where a fade started afresh would show an alpha of about a
  // third.
  RunUntil(4100);  // the second leg
  EXPECT_EQ(e->image_alpha, 1);
}

TEST_F(Actions, ALegStartsWithAGotoWhenTheEnemyIsAwayFromIt) {
  struct Case {
    const char* name;
    double dx;
    double move_start;
  };
  // At 1.5 px the enemy still counts as standing on the node. At 29 px it gets an approach move
  // first, which puts the leg off by 800 ms.
  const Case cases[] = {
      {"at the node", 0, 0},
      {"1.5 px away", 1.5, 0},
      {"29 px away", 29, 800},
      {"100 px away", 100, 2300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.SetGameTime(1000);
    oEnemy* e = Enemy(oEnemy::StaticType(), 200 - c.dx, 200, {CFG_PATH, kOpen, CFG_PATH_NODE, 0},
                      oLoopPath::StaticType());
    g.world.RunFrame(0.02);
    // The approach is added to the leg, not taken out of it: from 29 px away the end is 1000 + 800
    // + 4000 = 5800.
    EXPECT_EQ(e->GetActionEndTime(), 1000 + c.move_start + 4000);
    // The approach is a tween of its own beside the leg's.
    EXPECT_EQ(e->_action_tweens.size(), c.move_start > 0 ? 2u : 1u);
    g.world.Destroy(e);
  }
}

TEST_F(Actions, LegsFireUnlessTheSkipRuleSilencesThem) {
  struct Case {
    const char* name;
    double skip, offset;
    std::vector<bool> fires;  // legs ending at 1, 2, 1, 0, 1
  };
  // With skip 2 the legs ending at nodes 2 and 0 are silent and those ending at 1 fire; an offset
  // of 1 swaps them. Skip 1 would silence every node by the same rule, so it counts as no skip.
  const Case cases[] = {
      {"no skip", 0, 0, {true, true, true, true, true}},
      {"skip 1 counts as none", 1, 0, {true, true, true, true, true}},
      {"skip 2: no shots on even end nodes", 2, 0, {true, false, true, false, true}},
      {"skip 2 offset 1", 2, 1, {false, true, false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.SetGameTime(1000);
    // This kind shoots by itself. With one that doesn't, an empty spawner list would say nothing
    // about the skip rule.
    oEnemy* e = Enemy(
        oCloud_s::StaticType(), 200, 200,
        {CFG_PATH, kOpen, CFG_PATH_NODE, 0, CFG_PATH_SKIP, c.skip, CFG_PATH_SKIP_OFFSET, c.offset},
        oLoopPath::StaticType());
    std::vector<bool> fires;
    for (std::size_t leg = 0; leg < c.fires.size(); ++leg) {
      RunUntil(1000 + 4000.0 * leg + 60);
      // A silent leg after a firing one has to read empty, so spawners of the leg before must not
      // linger in the list.
      fires.push_back(!e->_bullet_spawners.empty());
    }
    EXPECT_EQ(fires, c.fires);
    g.world.Destroy(e);
  }
}

TEST_F(Actions, ALegsTimesFollowTheWave) {
  struct Case {
    double wave;
    double leg, warn;
  };
  // The two times don't shrink in step: from wave 5 to 10 the leg loses 1500 ms but the warning
  // only 400.
  const Case cases[] = {{0, 4000, 2000}, {5, 3500, 1600}, {10, 2000, 1200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    SetWave(c.wave);
    g.SetGameTime(1000);
    oEnemy* e = Enemy(oCloud_s::StaticType(), 200, 200, {CFG_PATH, kOpen, CFG_PATH_NODE, 0},
                      oLoopPath::StaticType());
    std::vector<double> shots;
    g.world.RunFrame(0.02);
    EXPECT_EQ(e->GetActionEndTime(), 1000 + c.leg);
    ASSERT_EQ(e->_bullet_spawners.size(), 1u);
    auto* s = g.world.Find<oSpawner>(e->_bullet_spawners[0]);
    EXPECT_EQ(s->init_timestamp, 1000);  // with the move
    EXPECT_EQ(s->_intro_time, c.warn);
    EXPECT_EQ(s->_outro_time, 200);
    // Hooked up after the first frame, because the spawner doesn't exist before the action has
    // started.
    s->OnObstacleSpawned = [&](oSpawner&, eng::Instance*, double t) { shots.push_back(t); };
    // The move takes 0.9 of the leg; the enemy stands at the node for the rest.
    RunUntil(1000 + 0.9 * c.leg + 20);
    EXPECT_EQ(e->Body()->x, 400);
    // Exactly one shot, at the end of the warning. In wave 5 that is at 1000 + 1600, well before
    // the move ends at 1000 + 3150.
    EXPECT_EQ(shots, std::vector<double>{1000 + c.warn});
    g.world.Destroy(e);
  }
}

TEST_F(Actions, ASecondSpawnerAndTheLegsSettingsChangeTheShots) {
  oEnemy* e =
      Enemy(oCloud_s::StaticType(), 200, 200,
            {CFG_PATH, kOpen, CFG_PATH_NODE, 0, CFG_SPAWNER1_DELAY, 100, CFG_SPAWNER1_COUNT, 3,
             CFG_SPAWNER1_INTERVAL, 250, CFG_SPAWNER2_DELAY, 1600, CFG_PAUSE_BEFORE_MOVE, 400},
            oLoopPath::StaticType());
  g.world.RunFrame(0.02);
  ASSERT_EQ(e->_bullet_spawners.size(), 2u);
  auto* first = g.world.Find<oSpawner>(e->_bullet_spawners[0]);
  auto* second = g.world.Find<oSpawner>(e->_bullet_spawners[1]);
  // After the 400 ms hold the move starts, and the spawners count from it.
  EXPECT_EQ(first->init_timestamp, 500);
  // The clock starts at 0 here: 400 + 100 = 500 for the first spawner and 400 + 1600 = 2000 for
  // the second.
  EXPECT_EQ(second->init_timestamp, 2000);
  // The second spawner is given a delay only, which is enough to bring it into being. It takes its
  // count and interval from the first one's settings.
  for (oSpawner* s : {first, second}) {
    EXPECT_EQ(s->_num_to_spawn, 3);
    EXPECT_EQ(s->_interval, 250);
    EXPECT_EQ(s->_intro_time, 2000);
  }
  // The last spawner decides the end: its start, the warning, two gaps of 250 ms between three
  // shots and the outro make 4700. The leg alone would be over at 4400.
  EXPECT_EQ(e->GetActionEndTime(), 2000 + 2000 + 500 + 200);
}

TEST_F(Actions, ASlideInBouncesInFromBeyondTheNearestEdge) {
  struct Case {
    const char* name;
    double warn;
    double slide_start;  // after the start
  };
  // The slide starts at warn - 100 from a warning of 100 ms on, so 3000 gives 2900 and 100 gives
  // 0. Below that the difference would be negative, and the slide waits for the whole warning
  // instead.
  const Case cases[] = {
      {"a long warning: the slide starts 100 ms before the line ends", 3000, 2900},
      {"exactly 100", 100, 0},
      {"under 100: the slide starts when the line ends", 50, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.SetGameTime(1000);
    // In the field of 900 by 520 this place is 144 px from the top, 376 from the bottom and 446
    // and 454 from the sides, so the enemy comes in from above.
    oEnemy* e = Enemy(oCloud_s::StaticType(), 446, 144, {CFG_WARN_TIME, c.warn},
                      oSlideIn::StaticType(), PATTERN_ONCE);
    const eng::InstanceId id = e->id();
    g.world.RunFrame(0.02);
    EXPECT_EQ(e->GetActionEndTime(), 1000 + c.slide_start + 1500);
    ASSERT_EQ(e->_action_tweens.size(), 2u);
    auto* line = g.world.Find<oTween>(e->_action_tweens[0]);
    EXPECT_TRUE(line->HasPattern(oWarnLineToTarget::StaticType()));
    // Coordinates are stored in settings through to_unsigned_y, so the expected value has to pass
    // through it too. Here -30 means 30 px above the field.
    EXPECT_EQ(line->GetPatternConfig(CFG_FROM_Y, -1), to_unsigned_y(-30));  // the top is nearest
    EXPECT_EQ(line->GetPatternConfig(CFG_TO_Y, -1), to_unsigned_y(144));
    EXPECT_EQ(line->GetPatternConfig(CFG_LIFETIME, -1), c.warn);
    // A slide that starts at once has no hold to look at: 20 ms before it the enemy wasn't there
    // yet.
    if (c.slide_start >= 40) {
      RunUntil(1000 + c.slide_start - 20);
      EXPECT_EQ(e->y, 144);  // held at its place while the line grows
    }
    RunUntil(1000 + c.slide_start + 40);
    // The enemy stays at y = 144 until the slide begins and is put beyond the edge only then.
    EXPECT_LT(e->y, 0);
    EXPECT_EQ(e->Body()->y, e->y);
    // The body shows once its warning is over: 100 ms into the slide.
    EXPECT_EQ(static_cast<oObstacle*>(e->Body())->_active, c.slide_start + 40 > c.warn);
    RunUntil(1000 + c.slide_start + 1500 + 40);
    EXPECT_NEAR(e->y, 144, 1e-9);
    EXPECT_TRUE(static_cast<oObstacle*>(e->Body())->_active);
    EXPECT_EQ(e->enemy_pattern_obj, nullptr);  // done, and nothing follows
    EXPECT_TRUE(g.world.log().Contains(e->GetDebugName() + ": slide-in over"));
    g.world.Destroy(id);
  }
}

TEST_F(Actions, HalfOrbitsAlternateSidesAndHoldTheirRing) {
  struct Case {
    const char* name;
    bool clockwise;
  };
  const Case cases[] = {{"counter-clockwise", false}, {"clockwise", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.SetGameTime(1000);
    // (500, 250) is angle 0 on the ring of radius 100 around (400, 250), so the enemy begins on
    // the ring.
    oEnemy* e = Enemy(oEnemy::StaticType(), 500, 250,
                      {CFG_CENTER_X, to_unsigned_x(400), CFG_CENTER_Y, to_unsigned_y(250),
                       CFG_RADIUS, 100, CFG_ANGLE_FROM, 0, CFG_CLOCKWISE, c.clockwise ? 1.0 : 0.0},
                      oLoopCircle::StaticType());
    g.world.RunFrame(0.02);
    ASSERT_EQ(registry->_circles.size(), 1u);
    EXPECT_EQ(registry->_circles[0]->ref_count, 1);
    RunUntil(1000 + 1800);  // half way: above counter-clockwise, below clockwise
    // y grows downwards, so a y above 250 means below the centre. The check is made at 1800 ms,
    // half of the 3600 ms that the move takes.
    EXPECT_EQ(e->Body()->y > 250, c.clockwise);
    RunUntil(1000 + 4060);
    // The start angle is rewritten when a leg ends, from 0 to 180 and later back to 0, so each
    // half begins where the last one stopped. The enemy's xstart follows: 400 - 100 = 300.
    EXPECT_EQ(e->GetBodyConfig(CFG_ANGLE_FROM, -1), 180);
    EXPECT_NEAR(e->xstart, 300, 1e-6);
    RunUntil(1000 + 8060);
    EXPECT_EQ(e->GetBodyConfig(CFG_ANGLE_FROM, -1), 0);
    EXPECT_NEAR(e->xstart, 500, 1e-6);
    // Released and taken again at every leg: the ring never went.
    ASSERT_EQ(registry->_circles.size(), 1u);
    EXPECT_EQ(registry->_circles[0]->ref_count, 1);
    g.world.Destroy(e);
    // The enemy held the last reference, so the ring goes at its destruction, without waiting for
    // a frame.
    EXPECT_TRUE(registry->_circles.empty());
  }
}

TEST_F(Actions, ARingGoesWithItsLastEnemyAndAPathWithItsLastWalker) {
  const std::vector<double> circle = {CFG_CENTER_X,       to_unsigned_x(400), CFG_CENTER_Y,
                                      to_unsigned_y(250), CFG_RADIUS,         100};
  oEnemy* a = Enemy(oEnemy::StaticType(), 500, 250, circle, oLoopCircle::StaticType());
  std::vector<double> other = circle;
  // Another start angle doesn't make another ring: with the same centre and radius both enemies
  // share one entry, counted twice.
  other.insert(other.end(), {CFG_ANGLE_FROM, 180});
  oEnemy* b = Enemy(oEnemy::StaticType(), 300, 250, other, oLoopCircle::StaticType());
  // One reference for each walker below, taken by hand because the walk takes none itself. A
  // destroyed walker gives one back, so the count goes 2, 1, and then the path is dropped.
  registry->AddPath(kOpen);
  registry->AddPath(kOpen);
  oEnemy* c = Enemy(oEnemy::StaticType(), 200, 200, {CFG_PATH, kOpen}, oLoopPath::StaticType());
  oEnemy* d = Enemy(oEnemy::StaticType(), 400, 200, {CFG_PATH, kOpen, CFG_PATH_NODE, 1},
                    oLoopPath::StaticType());
  RunUntil(2000);
  ASSERT_EQ(registry->_circles.size(), 1u);
  EXPECT_EQ(registry->_circles[0]->ref_count, 2);
  g.world.Destroy(a);
  ASSERT_EQ(registry->_circles.size(), 1u);
  EXPECT_EQ(registry->_circles[0]->ref_count, 1);
  g.world.Destroy(b);
  EXPECT_TRUE(registry->_circles.empty());
  graphics->pieces.clear();
  g.world.RunAs(registry, [&] { registry->OnDraw(); });
  // Two walkers still hold the path at this point, yet the manager draws nothing: a walker draws
  // its own path.
  EXPECT_TRUE(graphics->pieces.empty());

  g.world.Destroy(c);
  EXPECT_EQ(registry->_path_refs[kOpen], 1);
  g.world.Destroy(d);
  EXPECT_EQ(registry->GetNodesMap(kOpen), nullptr);
}

TEST_F(Actions, PathSettingsFromTheHostCannotReadOutOfRange) {
  struct Case {
    const char* name;
    double path, node;
    bool stands;
    // The node the first leg leaves from. It is -1 in the cases that stand still, where it isn't
    // read.
    double first_leg_from;
  };
  // Node 50 is brought down to the last node, 2, so the first leg runs from 2 to 1.
  const Case cases[] = {
      {"an unknown path", 999, 0, true, -1},
      {"a path without nodes", kEmpty, 0, true, -1},
      {"a node past the end: the last node", kOpen, 50, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The message is counted below, so lines from the case before must not be there.
    g.world.log().Clear();
    g.SetGameTime(1000);
    oEnemy* e = Enemy(oCloud_s::StaticType(), 300, 300, {CFG_PATH, c.path, CFG_PATH_NODE, c.node},
                      oLoopPath::StaticType());
    RunUntil(6000);
    const auto& lines = g.world.log().lines();
    const auto said = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("oLoopPath has no path") != std::string::npos;
    });
    if (c.stands) {
      // Five seconds of frames bring one line: the missing path is reported once, not at every
      // frame.
      EXPECT_EQ(said, 1);
      EXPECT_TRUE(e->_action_tweens.empty());
      EXPECT_TRUE(e->_bullet_spawners.empty());
      EXPECT_EQ(e->Body()->x, 300);
      EXPECT_EQ(e->Body()->y, 300);
    } else {
      EXPECT_EQ(said, 0);
      // The enemy starts about 316 px from node 2 and has to walk there first, so the first leg is
      // still the current one at 6000.
      EXPECT_EQ(e->GetBodyConfig(CFG_PATH_PREV_NODE, -1), c.first_leg_from);
      EXPECT_EQ(e->GetBodyConfig(CFG_PATH_NODE, -1), 1);
    }
    g.world.Destroy(e);
  }
}

TEST_F(Actions, SmallActionsBuildTheirTweensAndShots) {
  struct Case {
    const eng::TypeInfo* action;
    double end;                          // after the start
    std::vector<double> spawners;        // their starts, after the start
    std::function<void(oEnemy&)> check;  // after the action ended
  };
  // The longer ends are written as sums of an action's steps. oMove02, for one, ends at 800 + 6000
  // + 1500 = 8300, which is 4000 ms after its second spawner starts.
  const Case cases[] = {
      {&oMove00::StaticType(),
       6000,
       {3000},
       [](oEnemy& e) {
         // Towards the middle for 2 s at 120 px/s, then held.
         EXPECT_NEAR(std::hypot(e.x - 300, e.y - 250), 240, 1);
         // The distance alone doesn't tell the direction. The middle is at x = 450, so a larger x
         // shows that the enemy went towards it.
         EXPECT_GT(e.x, 300);
       }},
      {&oMove01::StaticType(), 800 + 1500 + 100 + 3 * 500, {800}, nullptr},
      {&oMove02::StaticType(),
       800 + 6000 + 1500,
       {800, 4300},
       [](oEnemy& e) { EXPECT_EQ(e.GetBodyConfig(CFG_DIRECTION, -1), 180); }},
      {&oMove03::StaticType(), 4000, {500}, [](oEnemy& e) { EXPECT_NEAR(e.x, 300 + 240, 1e-6); }},
      {&oMove04::StaticType(),
       4000 + 1600,
       {4000},
       [](oEnemy& e) { EXPECT_EQ(e.GetBodyConfig(CFG_ANGLE_FROM, -1), 270); }},
      {&oMove05::StaticType(), 5000, {0}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action->name);
    g.SetGameTime(1000);
    // A copy of the generator as it was before the enemy existed. Comparing the next number of
    // both at the end shows whether anything was drawn in between.
    const eng::Random game = g.world.random();
    // (300, 250) is straight above (300, 350) at a distance of 100, which is angle 90 on that
    // ring. An action that circles can thus start from where the enemy stands.
    oEnemy* e = Enemy(oCloud_s::StaticType(), 300, 250,
                      {CFG_ANGLE_FROM, 90, CFG_CENTER_X, to_unsigned_x(300), CFG_CENTER_Y,
                       to_unsigned_y(350), CFG_RADIUS, 100},
                      *c.action, PATTERN_ONCE);
    g.world.RunFrame(0.02);
    EXPECT_EQ(e->GetActionEndTime(), 1000 + c.end);
    // Read right after the first frame, while the spawners are sure to exist.
    std::vector<double> starts = SpawnerStarts(e);
    for (double& s : starts) s -= 1000;
    EXPECT_EQ(starts, c.spawners);
    RunUntil(1000 + c.end + 60);
    EXPECT_EQ(e->enemy_pattern_obj, nullptr);
    if (c.check) c.check(*e);
    // Nothing of an action is drawn from the game's stream.
    eng::Random now = g.world.random();
    // NextU64 moves its generator on, so both calls are made on copies and the world's stream is
    // left as it was.
    EXPECT_EQ(now.NextU64(), eng::Random(game).NextU64());
    // Obstacles of these kinds can outlive the action and would still be there in the next case.
    // All returns a vector of its own, so destroying them during the loop is allowed.
    for (oObstacle* o : All<oObstacle>()) {
      if (o->Is<oVerticleOppsite2>() || o->Is<oRect3>()) g.world.Destroy(o);
    }
    g.world.Destroy(e);
  }
}

TEST_F(Actions, TheDashPreviewAndTheTestSpawner) {
  oEnemy* e = Enemy(oCloud_m::StaticType(), 600, 250, {}, oMove03::StaticType(), PATTERN_ONCE);
  g.world.RunFrame(0.02);
  ASSERT_EQ(e->_bullet_spawners.size(), 1u);
  auto* s = g.world.Find<oSpawner>(e->_bullet_spawners[0]);
  EXPECT_EQ(s->_object_index, &oRect3::StaticType());
  EXPECT_EQ(s->_intro_time, 500);
  const auto* st = e->PatternStateAs<Move03State>();
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(st->sx, 600);
  // The same 240 px as in the table above, where an enemy at x = 300 went right to 540. From 600
  // the dash goes left to 360.
  EXPECT_EQ(st->dx, 600 - 240);  // right of the middle: towards the left
  graphics->pieces.clear();
  g.world.RunAs(e, [&] { e->OnDraw(); });
  EXPECT_FALSE(graphics->pieces.empty());
}

TEST_F(Actions, AKindWithoutShotsWalksWithoutShooting) {
  oEnemy* e = Enemy(oFireBall_s::StaticType(), 200, 200, {CFG_PATH, kOpen, CFG_PATH_NODE, 0},
                    oLoopPath::StaticType());
  g.world.RunFrame(0.02);
  EXPECT_TRUE(e->_bullet_spawners.empty());
  // Without spawners the leg time alone sets the end. The clock was not moved, so the start is 0.
  EXPECT_EQ(e->GetActionEndTime(), 4000);
  RunUntil(3700);
  EXPECT_EQ(e->Body()->x, 400);
}

}  // namespace
