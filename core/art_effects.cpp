// Art of the effects: the particle sprites, the collect animations, the menu
// backdrop's blocks, the title's rainbow segments, the game decoration and the
// animation curves the backdrops sample.
#include "core/art_effects.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/art_paint.h"
#include "engine/anim_curve.h"
#include "engine/sprites.h"

namespace art {

namespace {

using eng::Canvas;
constexpr double kPi = 3.14159265358979323846;

void Add(int number, std::string name, int w, int h, std::function<void(Canvas&, int)> paint,
         int frames = 1, double speed = 0) {
  eng::SpriteDef d;
  d.number = number;
  d.name = std::move(name);
  d.width = w;
  d.height = h;
  d.frames = frames;
  d.speed = speed;
  d.xorigin = w / 2.0;
  d.yorigin = h / 2.0;
  d.paint = std::move(paint);
  eng::SpriteRegistry::Add(std::move(d));
}

// A star of `points` points around (cx, cy): a convex core and a triangle per point.
void Star(Canvas& c, double cx, double cy, double outer, double inner, int points,
          std::uint32_t rgb, double alpha = 1, double turn = 90) {
  std::vector<double> core;
  const double step = 360.0 / points;
  for (int k = 0; k < points; ++k) {
    const double a = (turn + step * k) * kPi / 180;
    const double l = (turn + step * k - step / 2) * kPi / 180;
    const double r = (turn + step * k + step / 2) * kPi / 180;
    c.Polygon({cx + outer * std::cos(a), cy - outer * std::sin(a), cx + inner * std::cos(r),
               cy - inner * std::sin(r), cx + inner * std::cos(l), cy - inner * std::sin(l)},
              rgb, alpha);
    core.push_back(cx + inner * std::cos(r));
    core.push_back(cy - inner * std::sin(r));
  }
  c.Polygon(core, rgb, alpha);
}

void Heart(Canvas& c, double cx, double cy, double r, std::uint32_t rgb, double alpha = 1) {
  c.Circle(cx - r * 0.5, cy - r * 0.2, r * 0.55, rgb, alpha);
  c.Circle(cx + r * 0.5, cy - r * 0.2, r * 0.55, rgb, alpha);
  c.Polygon({cx - r * 1.02, cy - r * 0.05, cx + r * 1.02, cy - r * 0.05, cx, cy + r * 0.95}, rgb,
            alpha);
}

// A four-point sparkle: two thin diamonds.
void Sparkle(Canvas& c, double cx, double cy, double r, std::uint32_t rgb, double alpha = 1) {
  const double t = std::max(1.0, r * 0.22);
  c.Polygon({cx, cy - r, cx + t, cy, cx, cy + r, cx - t, cy}, rgb, alpha);
  c.Polygon({cx - r, cy, cx, cy - t, cx + r, cy, cx, cy + t}, rgb, alpha);
}

// How far a looping frame is through its loop, 0..1.
double Phase(int frame, int frames) {
  return frames > 1 ? double(frame) / frames : 0;
}

// --- Particles. Tinted ones are painted white with light shades, so each
// type's colours show; the wave-clear stars keep colours of their own.

void AddParticleSprites() {
  Add(
      kPartCoin, "s_pt_coin", 32, 32, [](Canvas& c, int f) { PaintCoin(c, f); }, 8);
  Add(
      kPartDash, "s_pt_dash", 24, 24,
      [](Canvas& c, int f) {
        const double r = 7 + 2 * std::sin(Phase(f, 4) * 2 * kPi);
        c.Circle(12, 12, r, 0xFFFFFF);
        c.Circle(12 - r * 0.35, 12 - r * 0.35, r * 0.35, 0xE8E8E8);
      },
      4);
  // Pure white: a burst type shows exactly its table colour.
  Add(
      kPartBurst, "s_pt_burst", 24, 24,
      [](Canvas& c, int f) { Star(c, 12, 12, 11 - f, 5 - f * 0.5, 4 + f % 2, 0xFFFFFF); }, 4);
  Add(
      kPartWaveClear, "s_pt_wave_clear", 32, 32,
      [](Canvas& c, int f) {
        static const std::uint32_t kColors[4] = {0xFFE24A, 0x7AE0FF, 0xFF8AD8, 0x9AFF6A};
        Star(c, 16, 16, 15, 6, 5, kColors[f % 4], 1, 90 + f * 18);
        Star(c, 16, 16, 7, 3, 5, 0xFFFFFF, 0.9, 90 + f * 18);
      },
      4);
  Add(
      kPartKiss, "s_pt_kiss", 24, 24,
      [](Canvas& c, int f) {
        Heart(c, 12, 12, 9 - f * 0.6, 0xFFFFFF);
        c.Circle(8, 9, 2, 0xF0F0F0);
      },
      3);
  Add(
      kPartKissAccent, "s_pt_kiss_accent", 16, 16,
      [](Canvas& c, int f) { Heart(c, 8, 8, 6 - f * 0.5, 0xFFFFFF); }, 3);
  Add(
      kPartIcecream, "s_pt_icecream", 24, 24,
      [](Canvas& c, int f) {
        c.Polygon({6, 11, 18, 11, 12, 23}, 0xE0E0E0);
        c.Circle(12, 9 - f * 0.5, 6.5, 0xFFFFFF);
        c.Circle(9, 7 - f * 0.5, 2, 0xF2F2F2);
      },
      3);
  Add(
      kPartIcecreamAccent, "s_pt_icecream_accent", 16, 16,
      [](Canvas& c, int f) {
        const double a = (30 + f * 60) * kPi / 180;
        c.Line(8 - 5 * std::cos(a), 8 - 5 * std::sin(a), 8 + 5 * std::cos(a), 8 + 5 * std::sin(a),
               3, 0xFFFFFF);
      },
      3);
  Add(
      kPartCandy, "s_pt_candy", 24, 24,
      [](Canvas& c, int f) {
        const double s = f == 1 ? 1.0 : 0.8;
        c.Polygon({2, 12 - 5 * s, 8, 12, 2, 12 + 5 * s}, 0xE6E6E6);
        c.Polygon({22, 12 - 5 * s, 16, 12, 22, 12 + 5 * s}, 0xE6E6E6);
        c.Circle(12, 12, 6, 0xFFFFFF);
      },
      3);
  Add(
      kPartFailure, "s_pt_failure", 24, 24,
      [](Canvas& c, int f) {
        const double r = 8 - f;
        c.Line(12 - r, 12 - r, 12 + r, 12 + r, 4, 0xFFFFFF);
        c.Line(12 - r, 12 + r, 12 + r, 12 - r, 4, 0xFFFFFF);
      },
      3);
  // Grows and fades back over its frames (played once by the sparkle types).
  Add(
      kPartSparkle, "s_pt_sparkle", 32, 32,
      [](Canvas& c, int f) {
        const double k = std::sin((f + 0.5) / 6 * kPi);
        Sparkle(c, 16, 16, 4 + 11 * k, 0xFFFFFF);
        c.Circle(16, 16, 1.5 + 2 * k, 0xFFFFFF);
      },
      6);
  Add(
      kPartLollipop, "s_pt_lollipop", 24, 24,
      [](Canvas& c, int f) {
        c.Rect(11, 13, 13, 23, 0xE0E0E0);
        c.Circle(12, 9, 8, 0xFFFFFF);
        c.Ring(12, 9, 4.5 - f * 0.5, 1.5, 0xE6E6E6);
      },
      3);
  // Frame 0 is the rising shape; frames 1-11 its pop.
  auto celebration = [](bool star) {
    return [star](Canvas& c, int f) {
      if (f == 0) {
        if (star)
          Star(c, 16, 16, 11, 5, 5, 0xFFFFFF);
        else
          Heart(c, 16, 16, 10, 0xFFFFFF);
        return;
      }
      const double t = f / 11.0;
      for (int k = 0; k < 8; ++k) {
        const double a = (k * 45 + (star ? 0 : 22.5)) * kPi / 180;
        const double r = 4 + 11 * t;
        c.Circle(16 + r * std::cos(a), 16 - r * std::sin(a), 2.6 * (1 - t) + 0.6, 0xFFFFFF);
      }
      Sparkle(c, 16, 16, 6 * (1 - t) + 1, 0xFFFFFF, 1 - t * 0.7);
    };
  };
  Add(kPartCelebrationA, "s_pt_celebration_a", 32, 32, celebration(true), 12);
  Add(kPartCelebrationB, "s_pt_celebration_b", 32, 32, celebration(false), 12);
}

// --- Collect effects.

void AddCollectEffects() {
  Add(
      kWaveClearExplosion, "s_wave_clear_explosion", 96, 96,
      [](Canvas& c, int f) {
        const double t = (f + 1) / 8.0;
        c.Circle(48, 48, 46 * t, 0xFFF6B0, 0.8 * (1 - t) + 0.1);
        c.Ring(48, 48, 46 * t, 6 * (1 - t) + 2, 0xFFD23A, 1 - t * 0.6);
        Star(c, 48, 48, 40 * (1 - t) + 6, 14 * (1 - t) + 3, 8, 0xFFFFFF, 1 - t * 0.5);
      },
      8, 15);
  Add(
      kBossKeyLarge, "s_boss_key_l", 48, 48,
      [](Canvas& c, int f) {
        const double glow = 0.5 + 0.5 * std::sin(Phase(f, 8) * 2 * kPi);
        c.Circle(24, 24, 20, 0xFFF0A0, 0.25 + 0.35 * glow);
        c.Ring(18, 18, 10, 5, 0xFFC824);
        c.Line(25, 25, 40, 40, 5, 0xFFC824);
        c.Line(34, 34, 39, 29, 4, 0xFFC824);
        Sparkle(c, 38, 10, 3 + 4 * glow, 0xFFFFFF);
      },
      8, 12);
  // A soft pebble, white, tinted by its colour set.
  Add(kBgDecoration, "s_bg_inst01", 64, 64, [](Canvas& c, int) {
    c.Ellipse(32, 32, 28, 22, 0xFFFFFF, 0.9);
    c.Ellipse(26, 26, 10, 7, 0xFFFFFF, 0.6);
  });
}

// --- The menu backdrop's blocks: only white, 80 % grey and black, on whole
// pixels, so the face and shadow passes find nothing but those three.

void AddBlocks() {
  // 6 x 6 cells of 4 px each; '#' marks a filled cell.
  static const char* const kShapes[kBlockCount][6] = {
      {"......", ".####.", ".####.", ".####.", ".####.", "......"},
      {"......", ".#....", ".#....", ".#....", ".####.", "......"},
      {"......", ".####.", "..##..", "..##..", "..##..", "......"},
      {"..##..", "..##..", "######", "######", "..##..", "..##.."},
      {"......", "......", "######", "######", "......", "......"},
      {"#.....", "##....", "###...", "####..", "#####.", "######"},
      {"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"},
      {"..##..", ".####.", "######", "######", ".####.", "..##.."},
      {"##..##", "##..##", "..##..", "..##..", "##..##", "##..##"},
      {"......", "###...", "###...", "######", "...###", "...###"},
      {"##....", "##....", "##....", "##....", "######", "######"},
      {"......", "..#...", ".###..", "#####.", "......", "......"},
      {"######", "#....#", "#.##.#", "#.##.#", "#....#", "######"},
      {"...##.", "..##..", ".##...", "##....", "#.....", "......"},
  };
  for (int b = 0; b < kBlockCount; ++b) {
    char name[32];
    std::snprintf(name, sizeof name, "s_ui_bg_block_%02d", b + 1);
    Add(kBlockFirst + b, name, 24, 24, [b](Canvas& c, int) {
      auto filled = [&](int cx, int cy) {
        return cx >= 0 && cy >= 0 && cx < 6 && cy < 6 && kShapes[b][cy][cx] == '#';
      };
      for (int cy = 0; cy < 6; ++cy) {
        for (int cx = 0; cx < 6; ++cx) {
          if (!filled(cx, cy)) continue;
          const int x = cx * 4, y = cy * 4;
          c.Rect(x, y, x + 4, y + 4, kFace);
          if (!filled(cx, cy + 1)) c.Rect(x, y + 2, x + 4, y + 4, kShade);
          if (!filled(cx - 1, cy)) c.Rect(x, y, x + 1, y + 4, kEdge);
          if (!filled(cx + 1, cy)) c.Rect(x + 3, y, x + 4, y + 4, kEdge);
          if (!filled(cx, cy - 1)) c.Rect(x, y, x + 4, y + 1, kEdge);
          if (!filled(cx, cy + 1)) c.Rect(x, y + 3, x + 4, y + 4, kEdge);
        }
      }
    });
  }
}

// --- Rainbow segments: bands in exactly the five rainbow colours, band k in
// colour k, with soft edges only against the transparent outside.

void PaintRainbow(Canvas& c, double cx, double cy, double r_in, double band, double from_deg,
                  double to_deg) {
  const double r_out = r_in + band * kRainbowColors.size();
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const double px = x + 0.5 - cx, py = cy - (y + 0.5);
      const double r = std::hypot(px, py);
      double a = std::atan2(py, px) * 180 / kPi;
      if (a < 0) a += 360;
      // Distance outside the band area, in pixels (negative inside).
      const double radial = std::max(r_in - r, r - r_out);
      const double angular = std::max(from_deg - a, a - to_deg) * kPi / 180 * r;
      const double cover = std::clamp(0.5 - std::max(radial, angular), 0.0, 1.0);
      if (cover <= 0) continue;
      const int k = std::clamp(static_cast<int>((r - r_in) / band), 0, 4);
      c.Blend(x, y, kRainbowColors[k], cover);
    }
  }
}

void AddRainbows() {
  Add(kRainbowFirst, "s_rainbow_cover_01", 96, 48,
      [](Canvas& c, int) { PaintRainbow(c, 96, 48, 22, 5, 90, 180); });
  Add(kRainbowFirst + 1, "s_rainbow_cover_02", 96, 48,
      [](Canvas& c, int) { PaintRainbow(c, 48, 60, 32, 5, 30, 150); });
  Add(kRainbowFirst + 2, "s_rainbow_cover_03", 96, 48,
      [](Canvas& c, int) { PaintRainbow(c, 0, 48, 22, 5, 0, 90); });
}

void AddCurves() {
  // Rises and falls back within each cycle, level at both ends, so the
  // decorations' tint loops without a jump.
  eng::AnimCurve drift;
  drift.number = kCurveBgDrift;
  drift.name = "ac_bg_inst01_drift";
  drift.channels = {{"value", eng::CurveInterpolation::kSmooth, {{0, 0}, {0.5, 1}, {1, 0}}}};
  eng::CurveRegistry::Add(std::move(drift));
  // The widgets' pop-in: from small, past full size, a little back, settled.
  const std::vector<eng::CurvePoint> pop = {{0, 0.3}, {0.45, 1.12}, {0.75, 0.96}, {1, 1}};
  eng::AnimCurve pop_in;
  pop_in.number = kCurveUiPopIn;
  pop_in.name = "ac_ui_pop_in";
  pop_in.channels = {{"x", eng::CurveInterpolation::kSmooth, pop},
                     {"y", eng::CurveInterpolation::kSmooth, pop}};
  eng::CurveRegistry::Add(std::move(pop_in));
}

}  // namespace

void PaintBoxOpening(Canvas& c, int frame, int frames) {
  const double w = c.width(), h = c.height();
  const double t = frames > 1 ? double(frame) / (frames - 1) : 1;
  const std::uint32_t box = 0x3A8AE0, ribbon = 0xFFD23A;
  c.RoundRect(w * 0.12, h * 0.42, w * 0.88, h * 0.92, 5, Darker(box, 0.5));
  c.RoundRect(w * 0.12 + 2, h * 0.42 + 2, w * 0.88 - 2, h * 0.92 - 2, 4, box);
  c.Rect(w * 0.44, h * 0.42, w * 0.56, h * 0.92, ribbon);
  // The lid rises and opens; light spills out as it goes.
  const double lid = h * (0.3 - 0.26 * t);
  if (t > 0.2) c.Ellipse(w / 2, h * 0.42, w * 0.36 * t, h * 0.1 * t, 0xFFF6B0, 0.8);
  c.RoundRect(w * 0.06, lid - h * 0.1, w * 0.94, lid + h * 0.06, 4, Darker(box, 0.5));
  c.RoundRect(w * 0.06 + 2, lid - h * 0.1 + 2, w * 0.94 - 2, lid + h * 0.06 - 2, 3,
              Darker(box, 1.15));
}

void AddEffectArt() {
  AddParticleSprites();
  AddCollectEffects();
  AddBlocks();
  AddRainbows();
  AddCurves();
}

}  // namespace art
