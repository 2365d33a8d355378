/*
 * Exercises the registry that shares paths and orbit circles between enemies. Paths are found by
 * number, circles by radius and a nearby centre, and both are counted by reference and dropped
 * with the last release. Each entry has a set of the nodes or angles in use, which goes with it.
 * The drawing tests read the dots from a recording graphics object that the fixture hands to the
 * world.
 */
#include "flow/oPathManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/world.h"
#include "support/recording_graphics.h"

namespace {

struct Registry : ::testing::Test {
  Registry() {
    auto g = std::make_unique<RecordingGraphics>();
    // The raw pointer is taken before the move, because the world owns the graphics from then on
    // and the tests still read the recorded pieces.
    gfx = g.get();
    world.set_graphics(std::move(g));
    paths = world.Create<oPathManager>(0, 0, 5);
  }
  eng::World world;
  // The scope refers to the world and so has to be declared after it: members are built in this
  // order and destroyed in the reverse one.
  eng::World::Scope scope{world};
  RecordingGraphics* gfx;
  oPathManager* paths;
};

TEST_F(Registry, APathStaysUntilItsLastEnemyLetsGo) {
  paths->AddPath(6);
  paths->GetNodesMap(6)->insert(0);
  paths->AddPath(6);
  paths->GetNodesMap(6)->insert(2);
  EXPECT_EQ(paths->_path_refs[6], 2);

  EXPECT_FALSE(paths->TryRemovePath(6));
  EXPECT_EQ(paths->_path_refs[6], 1);
  // A release lowers the count and leaves the nodes alone, so the node of the enemy that left
  // stays marked until the path itself goes.
  EXPECT_EQ(*paths->GetNodesMap(6), (std::set<int>{0, 2}));

  EXPECT_TRUE(paths->TryRemovePath(6));
  EXPECT_EQ(paths->GetNodesMap(6), nullptr);
  EXPECT_TRUE(paths->_paths.empty());
  EXPECT_TRUE(paths->_path_refs.empty());
}

TEST_F(Registry, ReleasingAPathNotRegisteredCountsAsRemovedAndChangesNothing) {
  paths->AddPath(3);
  // An unknown path reports true, as if the release had removed it; an unknown circle reports
  // false.
  EXPECT_TRUE(paths->TryRemovePath(26));
  EXPECT_EQ(paths->_paths, std::vector<int>{3});
  EXPECT_EQ(paths->_path_refs[3], 1);
  EXPECT_NE(paths->GetNodesMap(3), nullptr);
}

// The radius has to match exactly while the centre may be off by up to 2 px: one pixel on both
// axes is a distance of about 1.41 and still the same circle.
TEST_F(Registry, CirclesAreTheSameWithOneRadiusAndCentresWithin2px) {
  struct Case {
    const char* name;
    double cx, cy, r;
    bool same;
  };
  const Case cases[] = {
      {"one pixel off on both axes", 301, 201, 100, true},
      {"exactly 2 px away", 302, 200, 100, true},
      {"3 px away", 303, 200, 100, false},
      {"another radius", 300, 200, 101, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    paths->ClearPaths();
    CirclePath& first = paths->AddCircle(300, 200, 100);
    CirclePath& second = paths->AddCircle(c.cx, c.cy, c.r);
    EXPECT_EQ(&first == &second, c.same);
    EXPECT_EQ(paths->_circles.size(), c.same ? 1u : 2u);
    // The first of an equal group keeps its centre.
    EXPECT_EQ(first.cx_, 300);
  }
}

TEST_F(Registry, EveryRecordTakesAnIdAndClearingStartsAgainAt0) {
  EXPECT_EQ(paths->AddCircle(300, 200, 100).id_, 0);
  EXPECT_EQ(paths->AddCircle(300, 200, 100).id_, 0);    // the search took id 1
  EXPECT_FALSE(paths->TryRemoveCircle(600, 200, 100));  // and this one id 2
  EXPECT_EQ(paths->AddCircle(600, 200, 100).id_, 3);
  EXPECT_NE(paths->GetAnglesMap(paths->AddCircle(600, 200, 100)), nullptr);

  paths->ClearPaths();
  EXPECT_TRUE(paths->_circles.empty());
  EXPECT_TRUE(paths->_angles_used_map.empty());
  EXPECT_EQ(paths->AddCircle(600, 200, 100).id_, 0);
}

TEST_F(Registry, ACircleGoesWithItsLastReferenceAndComesBackEmpty) {
  paths->AddCircleRef(300, 200, 100);
  // The centre is 1 px off, so this finds the first circle and raises its count to 2. Plain
  // AddCircle finds it as well but leaves the count alone.
  paths->AddCircleRef(300, 201, 100);
  CirclePath& c = paths->AddCircle(300, 200, 100);
  EXPECT_EQ(c.ref_count, 2);
  paths->GetAnglesMap(c)->insert(45);

  EXPECT_FALSE(paths->TryRemoveCircle(300, 200, 100));
  EXPECT_EQ(paths->AddCircle(300, 200, 100).ref_count, 1);
  EXPECT_TRUE(paths->TryRemoveCircle(301, 200, 100));
  EXPECT_TRUE(paths->_circles.empty());
  EXPECT_TRUE(paths->_angles_used_map.empty());

  CirclePath& again = paths->AddCircle(300, 200, 100);
  // Removing a circle does not reset the id counter; ClearPaths does.
  EXPECT_GT(again.id_, 0);
  EXPECT_TRUE(paths->GetAnglesMap(again)->empty());
  // Placed by the director but never orbited: the first release removes it.
  EXPECT_TRUE(paths->TryRemoveCircle(300, 200, 100));
  EXPECT_TRUE(paths->_circles.empty());
}

TEST_F(Registry, ReleasingACircleNotRegisteredChangesNothing) {
  paths->AddCircleRef(300, 200, 100);
  EXPECT_FALSE(paths->TryRemoveCircle(300, 200, 50));
  ASSERT_EQ(paths->_circles.size(), 1u);
  EXPECT_EQ(paths->_circles[0]->ref_count, 1);
}

TEST_F(Registry, DrawnBehindWhereItWasMade) {
  EXPECT_EQ(paths->depth, 35);
}

TEST_F(Registry, RingsOfDotsOnlyForCirclesInUse) {
  struct Case {
    const char* name;
    double r;
    int refs;
    std::size_t dots;  // the centre included
  };
  // The counts fit one dot for each full 8 px of circumference, plus the centre: radius 50 gives
  // 314.2 / 8 = 39 dots, and radius 1 gives 6.3 / 8 = 0.
  const Case cases[] = {
      {"radius 50: 39 on the ring", 50, 1, 40},
      {"radius 100: 78 on the ring", 100, 2, 79},
      {"too small for one dot: the centre", 1, 1, 1},
      {"no radius: the centre", 0, 1, 1},
      {"not orbited", 50, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    paths->ClearPaths();
    gfx->pieces.clear();
    paths->AddCircle(300, 200, c.r).ref_count = c.refs;
    paths->OnDraw();
    ASSERT_EQ(gfx->pieces.size(), c.dots);
    for (std::size_t i = 0; i < gfx->pieces.size(); ++i) {
      const DrawnPiece& d = gfx->pieces[i];
      EXPECT_EQ(d.sprite, "s_path_dot");
      EXPECT_EQ(d.blend, eng::MakeColor(136, 190, 200));
      EXPECT_EQ(d.alpha, 1);
      EXPECT_NEAR(std::hypot(d.x - 300, d.y - 200), i == 0 ? 0 : c.r, 1e-9);
    }
    // The ring starts on the right and turns counter-clockwise (upwards).
    if (c.dots > 2) {
      EXPECT_NEAR(gfx->pieces[1].x, 300 + c.r, 1e-9);
      // Screen y grows downwards, so a second dot above the centre means a counter-clockwise turn.
      EXPECT_LT(gfx->pieces[2].y, 200);
    }
  }
}

TEST_F(Registry, AHugeRadiusFromAPeerDrawsABoundedRing) {
  paths->AddCircleRef(300, 200, 16777215);
  paths->OnDraw();
  // At the usual spacing this radius would need about 13 million dots; the ring is capped at 2048
  // and the centre makes 2049.
  EXPECT_LE(gfx->pieces.size(), 2049u);
  EXPECT_GT(gfx->pieces.size(), 1u);
}

TEST_F(Registry, DumpWritesCentreRadiusAndReferences) {
  paths->AddCircleRef(300, 200, 100);
  paths->_circles[0]->Dump();
  ASSERT_FALSE(world.log().lines().empty());
  EXPECT_NE(world.log().lines().back().find("(300, 200) R:100"), std::string::npos);
}

}  // namespace
