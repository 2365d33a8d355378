// The path content against what the wave layouts need of it.
#include "flow/path_assets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/paths.h"
#include "flow/oPathManager.h"
#include "flow/waves_fn.h"

namespace {

// One row per wave layout. A number repeated in paths puts several enemies on that one path, and
// name is used only to label failures.
struct Layout {
  const char* name;
  std::vector<int> paths;  // one entry per enemy
};
const Layout kLayouts[] = {
    {"path2_para1_e4", {0, 0, 0, 0}},
    {"path3_l3_e3", {32, 51, 46}},
    {"path4_l4_e4_b2", {55, 39, 54, 53}},
    {"path5_vl3_e3", {18, 33, 23}},
    {"path6_rec1_l1_e3", {6, 6, 22}},
    {"path7_sl3_e3", {38, 9, 25}},
    {"path8_rec2_c1_e5", {59, 28, 59, 28, 48}},
    {"path9_c2_e5", {31, 31, 31, 42, 42}},
    {"path10_c2_e6", {12, 11, 12, 11, 12, 11}},
    {"path11_path1_e2", {26, 26}},
    {"path12_l2_e2", {19, 47}},
    {"path13_l2_e2", {29, 44}},
    {"path14_para1_e4", {10, 10, 10, 10}},
    {"path15_l3_e3", {58, 51, 24}},
    {"path16_vl3_e3", {7, 3, 5}},
    {"path17_sl3_e3", {13, 56, 50}},
    {"path18_rec2_c1_e5", {1, 27, 1, 27, 48}},
    {"path19_c5_e5", {45, 34, 49, 40, 31}},
    {"path19_c4_e4_BL_TR", {31, 45, 49, 42}},
    {"path19_c4_e4_TL_BR", {31, 34, 40, 42}},
};
// Each of these numbers also occurs in kLayouts. The circle test walks ContentNumbers(), so a
// circle added here alone would never be checked there.
const std::set<int> kCircles = {11, 12, 31, 34, 40, 42, 45, 48, 49};
// The relative layout walks the default path from nodes of path 26.
constexpr int kRelativeEntry = 26;

// The set drops repeats: {0, 0, 0, 0} adds a single number.
std::set<int> ContentNumbers() {
  std::set<int> all = {paths::kDefaultPath};
  for (const Layout& l : kLayouts) all.insert(l.paths.begin(), l.paths.end());
  return all;
}

// The edges count as inside, so a node at x = 0 or x = 900 passes.
bool Inside(double x, double y) {
  return x >= 0 && x <= 900 && y >= 0 && y <= 520;
}

TEST(PathAssets, EveryPathTheLayoutsNameHasNodes) {
  const std::set<int> all = ContentNumbers();
  // The layouts name 43 different numbers, and the default path, which none of them uses, makes
  // 44. Bringing in a new path or dropping the last use of one changes this count.
  EXPECT_EQ(all.size(), 44u);
  for (int n : all) {
    SCOPED_TRACE(n);
    const eng::PathDef* p = eng::PathRegistry::FindWithNodes(n);
    ASSERT_NE(p, nullptr);
    EXPECT_GE(p->node_count(), 2);
  }
}

TEST(PathAssets, ExactlyTheNineCirclesAreCircles) {
  for (int n : ContentNumbers()) {
    SCOPED_TRACE(n);
    const eng::PathDef& p = *eng::PathRegistry::Find(n);
    const bool circle = kCircles.count(n) > 0;
    EXPECT_EQ(is_a_circle(n), circle);
    // No polyline may pass for a circle by its name.
    EXPECT_EQ(p.name.back() == 'c', circle) << p.name;
    if (circle) {
      EXPECT_FALSE(p.closed);
      EXPECT_GE(get_circle_radius(n), 50);
      // For a circle the length field holds the radius, not the distance round it.
      EXPECT_DOUBLE_EQ(get_circle_radius(n), p.length);
    }
  }
}

TEST(PathAssets, NoTwoCirclesAreTheSameToTheRegistry) {
  int ids = 0;
  std::vector<CirclePath> rings;
  for (int n : kCircles) {
    const auto [cx, cy] = get_circle_center_xy(n);
    rings.emplace_back(cx, cy, get_circle_radius(n), ids);
  }
  // Starting j at i + 1 compares each pair once and no ring with itself: nine circles give 36
  // comparisons.
  for (std::size_t i = 0; i < rings.size(); ++i) {
    for (std::size_t j = i + 1; j < rings.size(); ++j) EXPECT_FALSE(rings[i].IsEqual(rings[j]));
  }
}

TEST(PathAssets, APathSharedByALayoutHasANodeForEachEnemy) {
  for (const Layout& l : kLayouts) {
    std::map<int, int> uses;
    for (int n : l.paths) ++uses[n];
    for (const auto& [n, k] : uses) {
      if (kCircles.count(n)) continue;  // enemies share a circle by angle
      SCOPED_TRACE(std::string(l.name) + " path " + std::to_string(n));
      // In path8_rec2_c1_e5, paths 59 and 28 each serve two enemies and so need two nodes, while
      // 48 is a circle and is skipped.
      EXPECT_GE(eng::PathRegistry::Find(n)->node_count(), k);
    }
  }
}

TEST(PathAssets, NodesAndOrbitsStayInsideTheField) {
  for (int n : ContentNumbers()) {
    SCOPED_TRACE(n);
    const eng::PathDef& p = *eng::PathRegistry::Find(n);
    for (const eng::PathPoint& node : p.nodes) EXPECT_TRUE(Inside(node.x, node.y));
    if (is_a_circle(n)) {
      const auto [cx, cy] = get_circle_center_xy(n);
      const double r = get_circle_radius(n);
      // Two opposite corners of the square around the orbit settle all four sides. A circle
      // centred at (450, 260) passes with radius 260 and fails with 261.
      EXPECT_TRUE(Inside(cx - r, cy - r) && Inside(cx + r, cy + r));
    }
  }
}

// Checking nodes is enough for straight stretches between them as well, since the field is a
// rectangle. With p = (100, 100), a = (200, 50) and q = (260, 90) the enemy stands at (160, 140).
TEST(PathAssets, TheDefaultPathWalkedFromAnyEntryNodeStaysInside) {
  const eng::PathDef& walk = *eng::PathRegistry::Find(paths::kDefaultPath);
  const eng::PathDef& entry = *eng::PathRegistry::Find(kRelativeEntry);
  // An enemy at entry node p, anchored at walk node a, stands at p + (q - a)
  // for every node q it reaches.
  for (const eng::PathPoint& p : entry.nodes) {
    for (const eng::PathPoint& a : walk.nodes) {
      for (const eng::PathPoint& q : walk.nodes) {
        EXPECT_TRUE(Inside(p.x + q.x - a.x, p.y + q.y - a.y))
            << "entry (" << p.x << ", " << p.y << ") anchor (" << a.x << ", " << a.y << ")";
      }
    }
  }
}

}  // namespace
