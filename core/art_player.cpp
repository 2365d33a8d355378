/*
 * Registers the sprites drawn around a character: each entry pairs a number, a size, an origin and
 * a frame count with a painter that draws one frame on a canvas. AddPlayerArt makes the
 * registrations through Add, and two local lambdas produce the families that differ only in size
 * or colour. The painters keep no state between calls, so a picture depends only on the frame
 * index and the captured values.
 */
#include "core/art_player.h"

#include <cmath>
#include <functional>
#include <string>

#include "core/art_paint.h"
#include "engine/sprites.h"

namespace art {

namespace {

using eng::Canvas;

void Add(int number, std::string name, int w, int h, std::function<void(Canvas&, int)> paint,
         int frames, double speed, double xorigin, double yorigin) {
  eng::SpriteDef d;
  d.number = number;
  d.name = std::move(name);
  d.width = w;
  d.height = h;
  d.frames = frames;
  d.speed = speed;
  d.xorigin = xorigin;
  d.yorigin = yorigin;
  d.paint = std::move(paint);
  eng::SpriteRegistry::Add(std::move(d));
}

// A charge icon: a round slot (background and border) filled from the bottom
// up to `fill` of its height.
void PaintCharge(Canvas& c, double fill, std::uint32_t bg, std::uint32_t border,
                 std::uint32_t yellow) {
  // The border disc goes first and the background disc, 1.5 px smaller in radius, covers its
  // middle, which leaves a ring.
  const double w = c.width(), h = c.height();
  const double r = std::min(w, h) / 2;
  c.Circle(w / 2, h / 2, r - 0.5, border);
  c.Circle(w / 2, h / 2, r - 2, bg);
  if (fill <= 0) return;
  // The fill rises like a liquid: the circle cut at its level.
  const double top = h / 2 + (r - 2) - fill * 2 * (r - 2);
  // A 14 px icon has r = 7, so fill 0.5 gives top = 7 + 5 - 5 = 7, the middle, and fill 1 gives 2,
  // the upper rim of the background.
  for (int yy = 0; yy < c.height(); ++yy) {
    for (int xx = 0; xx < c.width(); ++xx) {
      const double dx = xx + 0.5 - w / 2, dy = yy + 0.5 - h / 2;
      // Pixels are tested at their centres, and the radius is half a pixel short of the
      // background's so that the fill stays inside it.
      if (yy + 0.5 >= top && dx * dx + dy * dy <= (r - 2.5) * (r - 2.5)) {
        c.Blend(xx, yy, yellow, 1);
      }
    }
  }
}

// An arrow head at (x, y) pointing along `deg`.
void Arrow(Canvas& c, double x, double y, double deg, double size, std::uint32_t rgb) {
  // Degrees run counter-clockwise from the right; the canvas y axis points down, hence the negated
  // sine.
  const double a = deg * 3.14159265358979323846 / 180;
  const double ux = std::cos(a), uy = -std::sin(a);
  // (x, y) is the middle of the base, not the tip: at deg 0 and size 6 the tip is 6 px to the
  // right and the base corners are 4.2 px above and below.
  c.Polygon({x + ux * size, y + uy * size, x - uy * size * 0.7, y + ux * size * 0.7,
             x + uy * size * 0.7, y - ux * size * 0.7},
            rgb);
}

}  // namespace

void AddPlayerArt() {
  // A small chevron under the character.
  Add(
      kPlayerIndicator, "s_player_indicator", 22, 12,
      [](Canvas& c, int) {
        c.Polygon({3, 2, 19, 2, 11, 10}, 0xFFFFFF);
      },
      1, 0, 0, 0);
  Add(
      kPlayerIndicatorBorder, "s_player_indicator_border", 22, 12,
      [](Canvas& c, int) {
        // Same canvas size and origin as the indicator, so both drawn at one position line up and
        // this larger triangle shows around it.
        c.Polygon({0, 0, 22, 0, 11, 12}, 0xFFFFFF);
      },
      1, 0, 0, 0);
  Add(
      kPlayerInvincible, "s_player_invincible", 60, 60,
      [](Canvas& c, int f) {
        c.Ring(30, 30, 25, 3, 0xFFF6A0, 0.8);
        for (int k = 0; k < 4; ++k) {
          // Four frames of 22.5 degrees make 90, the spacing of the dots, so the step from the
          // last frame to the first continues the turn without a jump.
          const double a = (f * 22.5 + k * 90) * 3.14159265358979323846 / 180;
          c.Circle(30 + 25 * std::cos(a), 30 - 25 * std::sin(a), 3.5, 0xFFFFFF);
        }
      },
      4, 12, 30, 30);
  auto charge = [](int number, const char* name, int size, std::uint32_t bg, std::uint32_t border,
                   std::uint32_t yellow) {
    Add(
        number, name, size, size,
        [=](Canvas& c, int f) {
          // The double keeps this from being an integer division: frame 4 of 0..8 gives 0.5, where
          // integers would give 0 until the last frame.
          PaintCharge(c, f / double(kChargeFrames - 1), bg, border, yellow);
        },
        kChargeFrames, 0, 0, size / 2.0);
  };
  charge(kDashChargeIcon, "s_icon_dash_charge", 14, 0x666666, 0xCCCCCC, 0xFFFF00);
  charge(kBtnDashChargeIcon, "s_btn_dash_charge", 18, 0x747474, 0xFFFFFF, 0xFFDD00);
  auto splash = [](int number, const char* name, double saturation) {
    Add(
        number, name, 24, 24,
        [=](Canvas& c, int f) {
          // Six frames 60 degrees apart go once round the hue circle; a lower saturation gives
          // paler circles.
          const std::uint32_t rgb = Hsv(f * 60, saturation, 1);
          c.Circle(12, 12, 11, rgb);
          c.Circle(9, 9, 3.5, 0xFFFFFF, 0.6);
        },
        6, 0, 12, 12);
  };
  splash(kPlayerSplash, "s_player_splash", 0.55);
  splash(kPlayerSplashBoss, "s_player_splash_boss", 0.15);
  Add(
      kBtnDashDrag, "s_btn_dash_drag", 124, 124,
      [](Canvas& c, int) {
        c.Ring(62, 62, 57, 3, 0xFFFFFF, 0.7);
        for (int k = 0; k < 4; ++k) {
          const double a = k * 90.0;
          const double rad = a * 3.14159265358979323846 / 180;
          // The position angle is also the arrow's direction, so each head sits on the ring and
          // points outwards.
          Arrow(c, 62 + 57 * std::cos(rad), 62 - 57 * std::sin(rad), a, 6, 0xFFFFFF);
        }
      },
      1, 0, 62, 62);
}

}  // namespace art
