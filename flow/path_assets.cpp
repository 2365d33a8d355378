#include "flow/path_assets.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/paths.h"

namespace paths {

namespace {

void Line(int number, std::string name, bool closed, std::vector<eng::PathPoint> nodes) {
  eng::PathDef d;
  d.number = number;
  d.name = std::move(name);
  d.closed = closed;
  d.nodes = std::move(nodes);
  eng::PathRegistry::Add(std::move(d));
}

// The second node lies straight right of the centre, so the centre is the node
// with the smaller x and the length is exactly the radius.
void Circle(int number, std::string name, double cx, double cy, double r) {
  Line(number, std::move(name), false, {{cx, cy}, {cx + r, cy}});
}

void AddPolylines() {
  constexpr bool kOpen = false, kClosed = true;
  // Loops shared by four enemies walking side by side.
  Line(0, "path_00_para_hexagon", kClosed,
       {{150, 260}, {300, 110}, {600, 110}, {750, 260}, {600, 410}, {300, 410}});
  Line(10, "path_10_para_octagon", kClosed,
       {{200, 110},
        {450, 70},
        {700, 110},
        {810, 260},
        {700, 410},
        {450, 450},
        {200, 410},
        {90, 260}});

  // Rectangles, in pairs left and right of the middle circle.
  Line(1, "path_01_rect_tall_left", kClosed, {{90, 90}, {250, 90}, {250, 430}, {90, 430}});
  Line(27, "path_27_rect_tall_right", kClosed, {{650, 90}, {810, 90}, {810, 430}, {650, 430}});
  Line(59, "path_59_rect_left", kClosed, {{80, 100}, {280, 100}, {280, 420}, {80, 420}});
  Line(28, "path_28_rect_right", kClosed, {{620, 100}, {820, 100}, {820, 420}, {620, 420}});
  Line(6, "path_06_rect_mid", kClosed, {{250, 160}, {650, 160}, {650, 360}, {250, 360}});

  // Lines across the field.
  Line(19, "path_19_line_upper", kOpen, {{150, 150}, {450, 150}, {750, 150}});
  Line(22, "path_22_line_bottom", kOpen, {{150, 460}, {450, 460}, {750, 460}});
  Line(24, "path_24_line_bottom_right", kOpen, {{400, 400}, {600, 400}, {800, 400}});
  Line(29, "path_29_line_top", kOpen, {{100, 90}, {333, 90}, {566, 90}, {800, 90}});
  Line(32, "path_32_line_top", kOpen, {{150, 100}, {450, 100}, {750, 100}});
  Line(39, "path_39_line_second", kOpen, {{300, 200}, {540, 200}, {780, 200}});
  Line(44, "path_44_line_bottom", kOpen, {{100, 430}, {333, 430}, {566, 430}, {800, 430}});
  Line(46, "path_46_line_bottom", kOpen, {{150, 420}, {450, 420}, {750, 420}});
  Line(47, "path_47_line_lower", kOpen, {{150, 370}, {450, 370}, {750, 370}});
  Line(51, "path_51_line_mid", kOpen, {{150, 260}, {450, 260}, {750, 260}});
  Line(53, "path_53_line_fourth", kOpen, {{300, 430}, {540, 430}, {780, 430}});
  Line(54, "path_54_line_third", kOpen, {{120, 320}, {360, 320}, {600, 320}});
  Line(55, "path_55_line_first", kOpen, {{120, 90}, {360, 90}, {600, 90}});
  Line(58, "path_58_line_top_left", kOpen, {{100, 120}, {300, 120}, {500, 120}});

  // Vertical lines.
  Line(3, "path_03_vline_mid_low", kOpen, {{450, 200}, {450, 320}, {450, 440}});
  Line(5, "path_05_vline_right_high", kOpen, {{750, 80}, {750, 200}, {750, 320}});
  Line(7, "path_07_vline_left_high", kOpen, {{150, 80}, {150, 200}, {150, 320}});
  Line(18, "path_18_vline_left", kOpen, {{200, 90}, {200, 260}, {200, 430}});
  Line(23, "path_23_vline_right", kOpen, {{700, 90}, {700, 260}, {700, 430}});
  Line(33, "path_33_vline_mid", kOpen, {{450, 90}, {450, 260}, {450, 430}});

  // Slanted lines, three rising and three falling to the right.
  Line(38, "path_38_slant_up_left", kOpen, {{100, 440}, {230, 260}, {360, 80}});
  Line(9, "path_09_slant_up_mid", kOpen, {{320, 440}, {450, 260}, {580, 80}});
  Line(25, "path_25_slant_up_right", kOpen, {{540, 440}, {670, 260}, {800, 80}});
  Line(13, "path_13_slant_down_left", kOpen, {{100, 80}, {230, 260}, {360, 440}});
  Line(56, "path_56_slant_down_mid", kOpen, {{320, 80}, {450, 260}, {580, 440}});
  Line(50, "path_50_slant_down_right", kOpen, {{540, 80}, {670, 260}, {800, 440}});

  // The default walk, a small square in the middle; the two enemies of the
  // relative layout enter on the zigzag and each walk the square from there,
  // so the zigzag keeps the square's width and height from every edge.
  Line(kDefaultPath, "path_20_square", kClosed, {{390, 200}, {510, 200}, {510, 320}, {390, 320}});
  Line(26, "path_26_spawn_zigzag", kOpen, {{200, 180}, {370, 340}, {530, 180}, {700, 340}});
}

void AddCircles() {
  Circle(48, "path_48_ring_c", 450, 260, 100);
  Circle(31, "path_31_ring_mid_c", 450, 260, 70);
  Circle(42, "path_42_ring_wide_c", 450, 260, 160);
  Circle(12, "path_12_ring_left_c", 250, 260, 170);
  Circle(11, "path_11_ring_right_c", 650, 260, 170);
  Circle(34, "path_34_ring_top_left_c", 150, 130, 70);
  Circle(49, "path_49_ring_top_right_c", 750, 130, 70);
  Circle(45, "path_45_ring_bottom_left_c", 150, 390, 70);
  Circle(40, "path_40_ring_bottom_right_c", 750, 390, 70);
}

// The bosses' paths: room points walked in order from node 0 (where each
// phase homes the boss), except the cloud wait figure, whose points are
// offsets from where the boss stands and start and end at (0, 0).
void AddBossPaths() {
  constexpr bool kOpen = false;
  Line(21, "path_cloud_main", kOpen,
       {{450, 150}, {250, 150}, {250, 280}, {650, 280}, {650, 150}, {450, 150}});
  Line(4, "path_cloud_wait", kOpen,
       {{0, 0}, {30, -20}, {60, 0}, {30, 20}, {0, 0}, {-30, -20}, {-60, 0}, {-30, 20}, {0, 0}});
  Line(60, "path_cloud_02_1", kOpen, {{450, 140}, {250, 200}, {650, 200}, {450, 140}});
  Line(61, "path_cloud_02_2", kOpen, {{450, 160}, {200, 160}, {700, 160}, {450, 260}, {450, 160}});
  Line(62, "path_cloud_02_3", kOpen,
       {{450, 140}, {150, 140}, {200, 260}, {750, 260}, {700, 140}, {450, 140}});
  Line(63, "path_wind_01_1", kOpen,
       {{450, 250}, {200, 150}, {200, 370}, {700, 370}, {700, 150}, {450, 250}});
  Line(64, "path_wind_01_2", kOpen,
       {{450, 250}, {250, 160}, {650, 160}, {650, 360}, {250, 360}, {450, 250}});
  // At most six points: one wobble per leg.
  Line(65, "path_wind_01_3", kOpen,
       {{450, 250}, {700, 150}, {700, 370}, {200, 370}, {200, 150}, {450, 250}});
  Line(66, "path_wind_02_1", kOpen,
       {{450, 220}, {150, 120}, {150, 400}, {750, 400}, {750, 120}, {450, 220}});
  // The second path starts where the first ends and has one leg per time.
  Line(67, "path_wind_02_2_a", kOpen, {{450, 220}, {300, 140}, {600, 140}, {600, 300}, {300, 300}});
  Line(68, "path_wind_02_2_b", kOpen,
       {{300, 300}, {150, 200}, {300, 100}, {450, 220}, {600, 100}, {750, 200}, {600, 300},
        {450, 400}, {300, 300}, {150, 400}, {450, 420}, {750, 400}, {600, 220}, {450, 220}});
  Line(69, "path_fire_01_1", kOpen,
       {{450, 220}, {200, 150}, {700, 150}, {700, 380}, {200, 380}, {450, 220}});
  Line(70, "path_fire_01_3", kOpen, {{450, 220}, {250, 260}, {650, 260}, {450, 180}, {450, 220}});
  Line(71, "path_fire_02_2", kOpen, {{450, 200}, {200, 260}, {450, 360}, {700, 260}, {450, 200}});
}

}  // namespace

bool InstallPaths() {
  static const bool done = [] {
    AddPolylines();
    AddCircles();
    AddBossPaths();
    return true;
  }();
  return done;
}

namespace {
[[maybe_unused]] const bool g_installed = InstallPaths();
}

}  // namespace paths
