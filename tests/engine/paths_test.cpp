/*
 * Exercises a process-wide registry of paths: adding, looking up by number or name, and reading a
 * node or a point off a path. Four sample paths are registered once during static initialisation
 * and shared by the tests, so the registry has to keep its first definition of a number for the
 * expected values to hold. Tables of cases then feed the lookups whole, fractional, out-of-range,
 * NaN and infinite numbers.
 */
#include "engine/paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using eng::PathDef;
using eng::PathPoint;
using eng::PathRegistry;

// Numbers far from the game's own.
constexpr int kOpenL = 9001, kClosedSquare = 9002, kEmpty = 9003, kDot = 9004;

// The adds are the side effect wanted here; the bool only gives the lambda a variable to
// initialise, so the samples are in place before main starts the tests.
const bool g_paths = [] {
  PathRegistry::Add({kOpenL, "t_open_l", false, {{0, 0}, {10, 0}, {10, 10}}});
  PathRegistry::Add({kClosedSquare, "t_square", true, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}});
  PathRegistry::Add({kEmpty, "t_empty", false, {}});
  // Closed with a single node: the way back to the start has no extent, so the length stays 0.
  PathRegistry::Add({kDot, "t_dot", true, {{5, 7}}});
  return true;
}();

// The number must be registered already, since the result is a reference into the registry.
const PathDef& Path(int number) {
  const PathDef* p = PathRegistry::Find(number);
  EXPECT_NE(p, nullptr);
  return *p;
}

TEST(PathRegistry, LengthRunsBackToTheStartOnlyWhenClosed) {
  // The open L counts 10 + 10 and not the way back from (10, 10); the square adds its closing
  // side, 30 + 10.
  EXPECT_DOUBLE_EQ(Path(kOpenL).length, 20);
  EXPECT_DOUBLE_EQ(Path(kClosedSquare).length, 40);
  EXPECT_DOUBLE_EQ(Path(kEmpty).length, 0);
  EXPECT_DOUBLE_EQ(Path(kDot).length, 0);
  // A length handed in is replaced by the nodes' own.
  PathRegistry::Add({9005, "t_given_length", false, {{0, 0}, {3, 4}}, 99});
  EXPECT_DOUBLE_EQ(Path(9005).length, 5);
}

TEST(PathRegistry, FirstOfANumberOrNameStays) {
  // Each refusal has its own cause: a number already taken, a name already taken, and a negative
  // number.
  EXPECT_FALSE(PathRegistry::Add({kOpenL, "t_other", false, {{1, 1}, {2, 2}}}));
  EXPECT_FALSE(PathRegistry::Add({9010, "t_open_l", false, {{1, 1}, {2, 2}}}));
  EXPECT_FALSE(PathRegistry::Add({-1, "t_negative", false, {{1, 1}, {2, 2}}}));
  EXPECT_EQ(PathRegistry::Find("t_open_l"), PathRegistry::Find(kOpenL));
  // A refused add leaves no half entry behind: the unused number 9010 and the unused name must
  // both stay unknown.
  EXPECT_EQ(PathRegistry::Find(9010), nullptr);
  EXPECT_EQ(PathRegistry::Find("t_other"), nullptr);
  EXPECT_EQ(Path(kOpenL).node_count(), 3);
}

TEST(PathRegistry, FindWithNodesTakesOnlyAWholeNumberOfAPathWithNodes) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double number;
    bool found;
  };
  // The number arrives as a double. Plain truncation would turn 9001.5 into 9001 and find a path,
  // and converting NaN or 1e30 to int is undefined, so these have to be ruled out first.
  const Case cases[] = {
      {"a path with nodes", kOpenL, true},
      {"one node is enough", kDot, true},
      {"no nodes", kEmpty, false},
      {"unknown", 9099, false},
      {"a fraction", kOpenL + 0.5, false},
      {"negative", -1, false},
      {"NaN", std::nan(""), false},
      {"beyond any int", 1e30, false},
      {"infinite", inf, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PathDef* p = PathRegistry::FindWithNodes(c.number);
    EXPECT_EQ(p != nullptr, c.found);
  }
}

TEST(PathRegistry, NodeIndexIsHeldInsideThePath) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    int path;
    double index;
    int clamped;
    PathPoint node;
  };
  // With three nodes the index is held to 0..2, so 3 and infinity both give 2. An empty path has
  // no valid index and answers 0 with the point (0, 0).
  const Case cases[] = {
      {"inside", kOpenL, 1, 1, {10, 0}},
      {"a fraction truncates", kOpenL, 1.7, 1, {10, 0}},
      {"last", kOpenL, 2, 2, {10, 10}},
      {"past the end", kOpenL, 3, 2, {10, 10}},
      {"far past the end", kOpenL, 16777215, 2, {10, 10}},
      {"infinite", kOpenL, inf, 2, {10, 10}},
      {"negative", kOpenL, -1, 0, {0, 0}},
      {"NaN", kOpenL, std::nan(""), 0, {0, 0}},
      {"no nodes", kEmpty, 2, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PathDef& p = Path(c.path);
    EXPECT_EQ(p.ClampNode(c.index), c.clamped);
    EXPECT_EQ(p.Node(c.index), c.node);
  }
}

TEST(PathRegistry, PointAtAFractionOfTheLength) {
  struct Case {
    const char* name;
    int path;
    double fraction;
    PathPoint point;
  };
  // On the L of length 20, 0.75 means 15 units: 10 along the first segment and 5 up the second,
  // giving (10, 5). On the square, 0.875 of 40 is 35: 30 reach (0, 10) and 5 more run down the
  // closing side to (0, 5).
  const Case cases[] = {
      {"start", kOpenL, 0, {0, 0}},
      {"a node", kOpenL, 0.5, {10, 0}},
      {"inside a segment", kOpenL, 0.75, {10, 5}},
      {"end of an open path", kOpenL, 1, {10, 10}},
      {"below 0", kOpenL, -1, {0, 0}},
      {"above 1", kOpenL, 2, {10, 10}},
      {"NaN", kOpenL, std::nan(""), {0, 0}},
      {"on the closing segment", kClosedSquare, 0.875, {0, 5}},
      {"end of a closed path is its start", kClosedSquare, 1, {0, 0}},
      {"no length", kDot, 0.5, {5, 7}},
      {"no nodes", kEmpty, 0.5, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PathPoint got = Path(c.path).PointAt(c.fraction);
    EXPECT_NEAR(got.x, c.point.x, 1e-9);
    EXPECT_NEAR(got.y, c.point.y, 1e-9);
  }
}

}  // namespace
