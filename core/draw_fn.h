// Whole-pixel sprite drawing and dotted path lines.
#pragma once

#include <cstdint>

void draw_sprite_rounded(int sprite, double frame, double x, double y);
void draw_sprite_ext_rounded(int sprite, double frame, double x, double y, double xscale,
                             double yscale, double angle, std::uint32_t color, double alpha);
// Dots of `s_path_dot` every `gap` px from the end with the smaller x (then
// the smaller y), tinted with the colour, at the calling instance's alpha.
void draw_line_dotted_color(double x1, double y1, double x2, double y2, std::uint32_t color,
                            double gap);
// In the path colour `ruq_path_color`.
void draw_line_dotted(double x1, double y1, double x2, double y2, double gap = 8);
