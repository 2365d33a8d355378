/*
 * Fills rows of randomly chosen blocks, moves them by elapsed time and paints them in two passes.
 * Create comes first, since Update and Draw walk the rows it makes; BlockPosition turns a row's
 * offsets into the place where Draw puts a block.
 */
#include "widgets/UI_BG_Block.h"

#include <cmath>

#include "core/art_effects.h"
#include "engine/graphics.h"
#include "engine/random.h"

namespace {

eng::Color ToColor(const std::array<double, 3>& c) {
  auto byte = [](double v) { return static_cast<int>(std::lround(v * 255)); };
  return eng::MakeColor(byte(c[0]), byte(c[1]), byte(c[2]));
}

}  // namespace

void UI_BG_Block::Create(eng::Random& rng) {
  rows.assign(_row_num, {});
  for (int i = 0; i < _row_num; ++i) {
    Row& r = rows[i];
    for (int j = 0; j < _column_num; ++j) {
      Style s;
      s.sprite = art::kBlockFirst + static_cast<int>(rng.Index(art::kBlockCount));
      s.angle = 90.0 * static_cast<double>(rng.Index(4));
      s.scale = rng.Index(2) ? 2 : -2;
      r.styles.push_back(s);
    }
    // Odd rows are shifted by 80, half a column, so the blocks are staggered.
    r.start_x = i % 2 ? 80 : 0;
    r.start_y = _d_r * i;
    r.y = r.start_y;
    r.x = r.y + r.start_x;
  }
}

void UI_BG_Block::Update(double seconds) {
  _time_elapsed += seconds;
  // The total is rounded, not each step, so blocks move by whole pixels and no rounding error
  // builds up: 0.52 s at 20 gives 10.4, drawn as 10.
  _offset_v = std::round(_time_elapsed * _spd);
  const double span = _d_r * _row_num;
  for (Row& r : rows) {
    // Row 5 starts at 800; at an offset of 200 it reaches 1000, which wraps to 40. As x is taken
    // from y, the row jumps back to the left too.
    r.y = std::fmod(r.start_y + _offset_v, span);
    r.x = r.y + r.start_x;
  }
}

std::pair<double, double> UI_BG_Block::BlockPosition(int row, int column, double shift) const {
  const Row& r = rows[row];
  return {_start_x + r.x + _d_c * column, _start_y - r.y + shift};
}

void UI_BG_Block::Draw(eng::Graphics& g, double alpha) const {
  const eng::Color face = ToColor(face_color), edge = ToColor(edge_color);
  struct Pass {
    double shift;
    eng::Color white;
  };
  // The shadow comes first so that the faces cover it; it turns white into the edge colour, which
  // makes the whole block one tone.
  const Pass passes[] = {{8, edge}, {0, face}};
  for (const Pass& p : passes) {
    g.SetReplaceColors(
        {{0xFFFFFF, 1, p.white, alpha}, {0xCCCCCC, 1, edge, alpha}, {0x000000, 1, edge, alpha}});
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
      for (int j = 0; j < static_cast<int>(rows[i].styles.size()); ++j) {
        const Style& s = rows[i].styles[j];
        const auto [x, y] = BlockPosition(i, j, p.shift);
        g.DrawSprite(s.sprite, 0, x, y, s.scale, s.scale, s.angle, eng::kWhite, 1);
      }
    }
  }
  g.ResetReplaceColors();
}
