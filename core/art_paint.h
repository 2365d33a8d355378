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

void PaintCharacter(eng::Canvas& c, std::uint32_t body, int frame);
void PaintEnemy(eng::Canvas& c, std::uint32_t body, int shape, bool with_eyes);
void PaintEnemyBody(eng::Canvas& c, int shape);  // face/shade/edge colours
// state 0 normal, 1 hit, 2 attack
void PaintEyes(eng::Canvas& c, int state);
void PaintEye(eng::Canvas& c, std::uint32_t iris);
void PaintBullet(eng::Canvas& c, std::uint32_t color, bool long_shape);
void PaintFireball(eng::Canvas& c, std::uint32_t color, int frame);
void PaintGust(eng::Canvas& c, int frame);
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
