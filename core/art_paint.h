// Painters of the generated art: small shape recipes shared by the sprite table.
#pragma once

#include <cstdint>

#include "engine/sprites.h"

namespace art {

std::uint32_t Hsv(double h, double s, double v);  // h 0..360, s and v 0..1
std::uint32_t Darker(std::uint32_t rgb, double f);

// Looks used by the recolouring shader are painted in its source colours:
// white (face), 0.8 grey (shade) and black (edge).
constexpr std::uint32_t kFace = 0xFFFFFF;
constexpr std::uint32_t kShade = 0xCCCCCC;
constexpr std::uint32_t kEdge = 0x000000;

// The three colours of a look: its face, its shade and its edge.
struct Palette {
  std::uint32_t face, shade, edge;
};
// The recolour's source colours of a colour pair (fill, border, black).
constexpr Palette kTemplate{kFace, kShade, kEdge};
// A plain look in one colour, its shade and edge darker.
Palette KindPalette(std::uint32_t body);

// The recolour matches only its source colours, so a look that it recolours
// has no soft seams between them: every painted pixel takes the nearest of
// the palette's colours and keeps its coverage.
void SnapToPalette(eng::Canvas& c, const Palette& p);

void PaintCharacter(eng::Canvas& c, std::uint32_t body, int frame);
// An enemy kind's picture (its body with a pair of eyes), for stickers and
// pickers; a template picture is snapped and its eyes keep clear of the
// source colours.
void PaintEnemy(eng::Canvas& c, const Palette& p, int shape, bool template_look);
// A body look without eyes: the body places its eye objects on it.
void PaintEnemyBody(eng::Canvas& c, const Palette& p, int shape, bool snapped);
// A pair of eyes on a picture; state 0 normal, 1 hit, 2 attack.
void PaintEyes(eng::Canvas& c, int state);
// One eye filling the canvas, as an eye object draws it; the attack eye is a
// left eye (it glares to the right), so a mirrored copy makes the right one.
void PaintEnemyEye(eng::Canvas& c, int state);
void PaintEye(eng::Canvas& c, std::uint32_t iris);
// Shots are drawn through their colour pair: templates in white, light grey
// and black.
void PaintBullet(eng::Canvas& c, bool long_shape);
void PaintDrop(eng::Canvas& c);
void PaintHazardRect(eng::Canvas& c);
void PaintFireball(eng::Canvas& c, int frame);
void PaintGust(eng::Canvas& c, int frame);
// A 9-slice outline: a ring of `width` px around a rounded box, clear inside.
void PaintOutline(eng::Canvas& c, std::uint32_t color, double radius, double width);
void PaintBox(eng::Canvas& c, std::uint32_t box, std::uint32_t ribbon, bool open);
void PaintHammer(eng::Canvas& c, std::uint32_t head, std::uint32_t handle);
void PaintAlert(eng::Canvas& c, std::uint32_t color, int frame);
void PaintCoin(eng::Canvas& c, int frame);
void PaintClock(eng::Canvas& c);
void PaintLetter(eng::Canvas& c, char letter, std::uint32_t color);
// A frame for 3- or 9-slice drawing: rounded box with an edge.
void PaintFrame(eng::Canvas& c, std::uint32_t fill, std::uint32_t edge, double radius,
                double edge_width);
void PaintIcon(eng::Canvas& c, int glyph, std::uint32_t color);  // glyphs below
// The wireless sign: `rings` arcs of a quarter turn opening upwards from
// (cx, cy), the first of radius r0 and each `step` wider, and a dot at the
// point they spread from.
void PaintWireless(eng::Canvas& c, double cx, double cy, double r0, double step, int rings,
                   double width, double dot, std::uint32_t color);
enum Glyph {
  kGlyphCross,
  kGlyphPlus,
  kGlyphMinus,
  kGlyphCheck,
  kGlyphStar,
  kGlyphQuestion,
  kGlyphHeart,
  kGlyphBolt,
  kGlyphShield,
  kGlyphMagnet,
  kGlyphDash
};
void PaintItemIcon(eng::Canvas& c, int item, int level);

}  // namespace art
