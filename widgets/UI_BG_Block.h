// The drifting block field of the menu backdrop: 6 rows of 8 blocks that drift
// up and to the right at 20 px per second along each axis; a row that has
// risen 960 px (its whole height) comes back at the bottom left with the same
// blocks. Drawn twice through the colour replacement: a shadow 8 px down, then
// the faces. The backdrop runs its creation, update and drawing.
#pragma once

#include <array>
#include <utility>
#include <vector>

namespace eng {
class Graphics;
class Random;
}  // namespace eng

struct UI_BG_Block {
  struct Style {
    int sprite = -1;
    double angle = 0;
    double scale = 2;  // 2 or -2, both axes
  };
  struct Row {
    std::vector<Style> styles;
    double start_x = 0, start_y = 0;
    double x = 0, y = 0;  // current offsets
  };

  void Create(eng::Random& rng);
  // `seconds`: the frame's real duration.
  void Update(double seconds);
  // At the backdrop's alpha, into the current target.
  void Draw(eng::Graphics& g, double alpha) const;
  // Where block `column` of row `row` stands in a pass shifted down by `shift`.
  std::pair<double, double> BlockPosition(int row, int column, double shift = 0) const;

  // Colours, rgb 0..1.
  std::array<double, 3> face_color{0.8, 1, 1};
  std::array<double, 3> edge_color{130 / 255.0, 245 / 255.0, 1};
  double _spd = 20;
  double _start_x = -750, _start_y = 750;
  int _row_num = 6, _column_num = 8;
  double _d_c = 160, _d_r = 160;
  double _time_elapsed = 0;
  double _offset_v = 0;
  std::vector<Row> rows;
};
