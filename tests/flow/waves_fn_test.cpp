/*
 * Checks how the wave index becomes a difficulty from 0 to 1 that shortens the slide-in, leg and
 * warning times, then where slide-ins start and which paths count as circles. The wave tests
 * create a board in the fixture's world and register a reader for its index. The timing functions
 * take no board, so they depend on that registration and on the world being in scope. The position
 * and path tests run without the fixture, and the path test first adds paths of its own to the
 * registry.
 */
#include "flow/waves_fn.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/paths.h"
#include "engine/world.h"

namespace {

// Stands in for the scoreboard, which registers its wave index the same way.
class oBoard : public eng::Instance {
  ENG_OBJECT(oBoard, eng::Instance)
 public:
  double _wave_index = 0;
};

struct Waves : ::testing::Test {
  oBoard* MakeBoard(double wave) {
    oBoard* b = world.Create<oBoard>();
    b->_wave_index = wave;
    // The reader casts without a check, which holds because the id belongs to the oBoard made just
    // above. It reads the field when called, so a test can change _wave_index later without
    // registering again.
    SetWaveIndexSource(
        b->id(), [](const eng::Instance& i) { return static_cast<const oBoard&>(i)._wave_index; });
    return b;
  }
  eng::World world;
  // Declared after the world, so it is built on a live world and ends before that world does.
  eng::World::Scope scope{world};
};

TEST_F(Waves, TimingsByWave) {
  struct Case {
    double wave;
    double difficulty, slide_in, leg, warn;
  };
  // With d as the difficulty, the legs fit 4000 - 2000 * d * d rounded down to 100, and the
  // warnings 2000 - 800 * d rounded down to 50. Wave 7 has d = 0.7: 4000 - 980 = 3020 gives 3000,
  // and 2000 - 560 = 1440 gives 1400.
  const Case cases[] = {
      {0, 0, 3000, 4000, 2000},   {1, 0.1, 2900, 3900, 1900},  // leg 3980, warning 1920
      {2, 0.2, 2800, 3900, 1800},                              // leg 3920
      {3, 0.3, 2700, 3800, 1750},                              // warning 1760
      {5, 0.5, 2500, 3500, 1600}, {7, 0.7, 2300, 3000, 1400},  // leg 3020, warning 1440
      {9, 0.9, 2100, 2300, 1250},                              // leg 2380, warning 1280
      {10, 1, 2000, 2000, 1200},  {12, 1, 2000, 2000, 1200},  {255, 1, 2000, 2000, 1200},
  };
  oBoard* board = MakeBoard(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wave);
    board->_wave_index = c.wave;
    EXPECT_DOUBLE_EQ(GetDifficulty01(), c.difficulty);
    EXPECT_EQ(GetSlideInTime(), c.slide_in);
    EXPECT_EQ(GetLoopPathTime(), c.leg);
    EXPECT_EQ(GetBulletWarnTime(), c.warn);
  }
}

TEST_F(Waves, WithoutAScoreboardItIsWave0) {
  EXPECT_EQ(CurrentWaveIndex(), 0);
  EXPECT_EQ(GetSlideInTime(), 3000);
  oBoard* board = MakeBoard(10);
  EXPECT_EQ(GetLoopPathTime(), 2000);
  // The source is still registered when its board goes, so the index has to fall back to 0 instead
  // of reading a destroyed object.
  world.Destroy(board);
  EXPECT_EQ(CurrentWaveIndex(), 0);
  EXPECT_EQ(GetLoopPathTime(), 4000);
}

TEST_F(Waves, DifficultyOverOtherStepCounts) {
  struct Case {
    double wave, steps, difficulty;
  };
  // The difficulty is wave / steps capped at 1: 5 / 20 = 0.25, while 30 / 20 = 1.5 becomes 1. Zero
  // steps need their own answer, as the division would give infinity or, for wave 0, NaN.
  const Case cases[] = {
      {5, 20, 0.25},
      {30, 20, 1},
      {5, 0, 1},  // no steps: as far as it goes
      {0, 0, 0},
  };
  oBoard* board = MakeBoard(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wave << " of " << c.steps);
    board->_wave_index = c.wave;
    EXPECT_DOUBLE_EQ(GetDifficulty01(c.steps), c.difficulty);
  }
}

TEST(SlideInPosition, BeyondTheNearestEdge) {
  struct Case {
    const char* name;
    double x, y, ex, ey;
  };
  // The rows fit a field of 900 by 520 and a target 30 beyond the nearest edge. Ties go in the
  // order left, top, right, bottom: (850, 470) is 50 from both right and bottom and leaves by the
  // right.
  const Case cases[] = {
      {"left", 40, 260, -30, 260},
      {"top", 450, 30, 450, -30},
      {"right", 870, 260, 930, 260},
      {"bottom", 450, 500, 450, 550},
      {"the middle is nearest the top", 450, 260, 450, -30},
      {"left wins a tie with the top", 50, 50, -30, 50},
      {"top wins a tie with the right", 850, 50, 850, -30},
      {"right wins a tie with the bottom", 850, 470, 930, 470},
      {"a corner goes left", 0, 0, -30, 0},
      {"far outside: stays", 5000, 5000, 5000, 5000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [x, y] = GetSlideInPosition(c.x, c.y);
    EXPECT_EQ(x, c.ex);
    EXPECT_EQ(y, c.ey);
  }
}

TEST(CirclePaths, CentreRadiusAndTheTest) {
  // Circles of the test's own, far from the game's numbers.
  static const bool added = [] {
    eng::PathRegistry::Add({9101, "t_ring_left_node_second_c", false, {{400, 100}, {300, 100}}});
    eng::PathRegistry::Add({9102, "t_ring_no_radius_c", false, {{300, 100}, {300, 100}}});
    eng::PathRegistry::Add({9103, "t_three_nodes_c", false, {{0, 0}, {1, 0}, {2, 0}}});
    eng::PathRegistry::Add({9104, "t_two_nodes", false, {{0, 0}, {60, 0}}});
    eng::PathRegistry::Add({9105, "t_no_nodes_c", false, {}});
    return true;
  }();
  ASSERT_TRUE(added);
  struct Case {
    const char* name;
    double path;
    bool circle;
    double cx, cy, r;
  };
  // The radius is asked of paths that are no circle too: it is the length where there is one (60
  // for path 9104) and 50 otherwise. Path 9101 lists its centre second, so node order cannot be
  // what picks it.
  const Case cases[] = {
      {"centre is the node with the smaller x", 9101, true, 300, 100, 100},
      {"no length: radius 50", 9102, true, 300, 100, 50},
      {"three nodes are no circle", 9103, false, 0, 0, 2},
      {"the name must end in c", 9104, false, 0, 0, 60},
      {"no nodes", 9105, false, 0, 0, 50},
      {"unknown", 9199, false, 0, 0, 50},
      {"not a whole number", 9101.5, false, 0, 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_a_circle(c.path), c.circle);
    EXPECT_DOUBLE_EQ(get_circle_radius(c.path), c.r);
    if (c.circle) {
      const auto [cx, cy] = get_circle_center_xy(c.path);
      EXPECT_EQ(cx, c.cx);
      EXPECT_EQ(cy, c.cy);
    }
  }
}

}  // namespace
