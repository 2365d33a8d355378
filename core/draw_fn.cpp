/*
 * Draws sprites at whole-pixel positions and dotted lines made of a repeated dot sprite, using the
 * current world's graphics. The dotted lines also take opacity and frame from the instance that is
 * running.
 */
#include "core/draw_fn.h"

#include <algorithm>
#include <cmath>

#include "core/init.h"
#include "engine/world.h"

void draw_sprite_rounded(int sprite, double frame, double x, double y) {
  eng::World::Current().graphics().DrawSprite(sprite, frame, std::round(x), std::round(y));
}

void draw_sprite_ext_rounded(int sprite, double frame, double x, double y, double xscale,
                             double yscale, double angle, std::uint32_t color, double alpha) {
  eng::World::Current().graphics().DrawSprite(sprite, frame, std::round(x), std::round(y), xscale,
                                              yscale, angle, color, alpha);
}

void draw_line_dotted_color(double x1, double y1, double x2, double y2, std::uint32_t color,
                            double gap) {
  eng::World& w = eng::World::Current();
  eng::Graphics& g = w.graphics();
  const int dot = g.FindSprite("s_path_dot");
  if (dot < 0) return;
  // Ordering the ends, left first and then upper, puts the dots in the same places whichever way
  // round the line is given.
  if (x2 < x1 || (x2 == x1 && y2 < y1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  // A gap of zero or below would break the division and the loop that follow.
  if (!(gap >= 1)) gap = 1;  // also catches NaN
  const double dist = std::hypot(x2 - x1, y2 - y1);
  // Equal ends have no direction; the unit vector would be 0 / 0.
  if (dist == 0) return;
  const double ux = (x2 - x1) / dist, uy = (y2 - y1) / dist;
  const eng::Instance* self = w.self();
  const double alpha = self ? self->image_alpha : 1.0;
  const double frame = self ? self->image_index : 0;
  // k * gap for every k below dist / gap.
  const double n = dist / gap;
  // A length of 10 with gap 4 gives n = 2.5 and dots at 0, 4 and 8; with gap 5 they are at 0 and
  // 5, the end itself staying bare.
  for (long k = 0; k < n; ++k) {
    g.DrawSprite(dot, frame, x1 + ux * gap * k, y1 + uy * gap * k, 1, 1, 0, color, alpha);
  }
}

void draw_line_dotted(double x1, double y1, double x2, double y2, double gap) {
  draw_line_dotted_color(x1, y1, x2, y2, ruq_globals().ruq_path_color, gap);
}
