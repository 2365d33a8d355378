/*
 * Paints soft-edged shapes into a pixel canvas, steps sprite animations, keeps the sprite and font
 * registries, and decodes UTF-8. The outline methods give Shape a bounding box and a signed
 * distance, negative inside; Shape turns the distance into coverage and Blend mixes the pixel. The
 * registries are function-local statics, filled through Add and read through Find and All. Their
 * entries stay at one address once added, so callers can keep the pointers.
 */
#include "engine/sprites.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>

namespace eng {

// --- Canvas.

void Canvas::Blend(int x, int y, std::uint32_t rgb, double alpha) {
  // Pixels off the canvas are dropped here, so callers need not clip.
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || alpha <= 0) return;
  alpha = std::min(alpha, 1.0);
  std::uint32_t& p = px_[static_cast<std::size_t>(y) * w_ + x];
  const double da = ((p >> 24) & 255) / 255.0;
  // Source-over with straight alpha: each colour is weighted by its alpha and the sum divided by
  // the joint alpha. Red at 0.5 over an empty pixel keeps red at 255 and stores alpha 128; without
  // the division it would darken.
  const double oa = alpha + da * (1 - alpha);
  auto mix = [&](int shift) {
    const double s = (rgb >> shift) & 255, d = (p >> shift) & 255;
    const double v = oa > 0 ? (s * alpha + d * da * (1 - alpha)) / oa : 0;
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 255.0)));
  };
  const std::uint32_t r = mix(16), g = mix(8), b = mix(0);
  const auto a = static_cast<std::uint32_t>(std::lround(oa * 255));
  p = (a << 24) | (r << 16) | (g << 8) | b;
}

void Canvas::Shape(double x1, double y1, double x2, double y2, std::uint32_t rgb, double alpha,
                   const std::function<double(double, double)>& dist) {
  // The box grows by a pixel because the soft edge reaches half a pixel past the outline, and is
  // cut to the canvas to bound the loops.
  const int ix1 = std::max(0, static_cast<int>(std::floor(x1)) - 1);
  const int iy1 = std::max(0, static_cast<int>(std::floor(y1)) - 1);
  const int ix2 = std::min(w_ - 1, static_cast<int>(std::ceil(x2)) + 1);
  const int iy2 = std::min(h_ - 1, static_cast<int>(std::ceil(y2)) + 1);
  for (int y = iy1; y <= iy2; ++y) {
    for (int x = ix1; x <= ix2; ++x) {
      const double d = dist(x + 0.5, y + 0.5);
      // The distance at the pixel's centre becomes coverage over a one-pixel ramp: -0.5 or less is
      // full, 0 is half, 0.5 or more is none.
      const double cover = std::clamp(0.5 - d, 0.0, 1.0);
      if (cover > 0) Blend(x, y, rgb, cover * alpha);
    }
  }
}

void Canvas::Fill(std::uint32_t rgb, double alpha) {
  // The canvas border gets no soft rim: the outermost pixel centres lie 0.5 inside the edge, which
  // is full coverage.
  Rect(0, 0, w_, h_, rgb, alpha);
}

void Canvas::Circle(double cx, double cy, double r, std::uint32_t rgb, double alpha) {
  Shape(cx - r, cy - r, cx + r, cy + r, rgb, alpha,
        [=](double x, double y) { return std::hypot(x - cx, y - cy) - r; });
}

void Canvas::Ring(double cx, double cy, double r, double width, std::uint32_t rgb, double alpha) {
  Shape(cx - r, cy - r, cx + r, cy + r, rgb, alpha, [=](double x, double y) {
    // The band lies wholly inside r: with r = 10 and width = 4 it is centred on 8 and runs from 6
    // to 10.
    return std::abs(std::hypot(x - cx, y - cy) - (r - width / 2)) - width / 2;
  });
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, std::uint32_t rgb, double alpha) {
  Shape(cx - rx, cy - ry, cx + rx, cy + ry, rgb, alpha, [=](double x, double y) {
    // Both radii are divisors, so neither may be 0. The distance is exact along the shorter axis
    // and too small along the longer: with radii 20 and 10, a point 22 out on the long axis gives
    // 1, not 2.
    const double nx = (x - cx) / rx, ny = (y - cy) / ry;
    const double k = std::hypot(nx, ny);
    // Distance approximated through the normalised radius.
    return (k - 1) * std::min(rx, ry);
  });
}

void Canvas::RoundRect(double x1, double y1, double x2, double y2, double radius, std::uint32_t rgb,
                       double alpha) {
  const double cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
  const double hx = (x2 - x1) / 2, hy = (y2 - y1) / 2;
  // A radius above half the shorter side would make the corners overlap.
  radius = std::min({radius, hx, hy});
  Shape(x1, y1, x2, y2, rgb, alpha, [=](double x, double y) {
    // Symmetry folds the four corners into one, measured from the box shrunk by the radius. For 20
    // x 10 with radius 4, a point 2 to the right of the middle of the right edge has qx = 6 and qy
    // = -1, so the result is 6 - 4 = 2.
    const double qx = std::abs(x - cx) - (hx - radius), qy = std::abs(y - cy) - (hy - radius);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    // The min term gives the depth inside. Without it the inside of a Rect, whose radius is 0,
    // would sit at distance 0 and be painted at half coverage.
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
  });
}

void Canvas::Rect(double x1, double y1, double x2, double y2, std::uint32_t rgb, double alpha) {
  RoundRect(x1, y1, x2, y2, 0, rgb, alpha);
}

void Canvas::Line(double x1, double y1, double x2, double y2, double width, std::uint32_t rgb,
                  double alpha) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double len2 = dx * dx + dy * dy;
  Shape(std::min(x1, x2) - width, std::min(y1, y2) - width, std::max(x1, x2) + width,
        std::max(y1, y2) + width, rgb, alpha, [=](double x, double y) {
          // The nearest point on the segment, as a fraction of its length. The clamp gives round
          // ends, and a zero length draws a dot.
          double t = len2 > 0 ? ((x - x1) * dx + (y - y1) * dy) / len2 : 0;
          t = std::clamp(t, 0.0, 1.0);
          return std::hypot(x - (x1 + t * dx), y - (y1 + t * dy)) - width / 2;
        });
}

void Canvas::Polygon(const std::vector<double>& pts, std::uint32_t rgb, double alpha) {
  // Points are x, y pairs; an odd last value is ignored, and fewer than three points draw nothing.
  const std::size_t n = pts.size() / 2;
  if (n < 3) return;
  double minx = pts[0], maxx = pts[0], miny = pts[1], maxy = pts[1];
  double area = 0;
  for (std::size_t i = 0; i < n; ++i) {
    minx = std::min(minx, pts[2 * i]);
    maxx = std::max(maxx, pts[2 * i]);
    miny = std::min(miny, pts[2 * i + 1]);
    maxy = std::max(maxy, pts[2 * i + 1]);
    const std::size_t j = (i + 1) % n;
    // Sums up twice the signed area. Only its sign is used, so that either winding order gives
    // negative distances inside.
    area += pts[2 * i] * pts[2 * j + 1] - pts[2 * j] * pts[2 * i + 1];
  }
  const double sign = area < 0 ? -1 : 1;
  Shape(minx, miny, maxx, maxy, rgb, alpha, [&, sign](double x, double y) {
    // The largest edge distance decides, so a point must be inside every edge, which suits convex
    // outlines only. In a 10 x 10 square the point (5, 2) gets -2, -5, -8 and -5, and the result
    // is -2.
    double d = -1e9;
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = (i + 1) % n;
      const double ex = pts[2 * j] - pts[2 * i], ey = pts[2 * j + 1] - pts[2 * i + 1];
      const double len = std::hypot(ex, ey);
      // A repeated point makes an edge with no direction, and its length would be a zero divisor.
      if (len == 0) continue;
      // Outward distance from each edge; inside a convex shape all are negative.
      const double e = sign * ((x - pts[2 * i]) * ey - (y - pts[2 * i + 1]) * ex) / len;
      d = std::max(d, e);
    }
    return d;
  });
}

void Canvas::GradientRect(double x1, double y1, double x2, double y2, std::uint32_t top,
                          std::uint32_t bottom, double alpha) {
  const int iy1 = std::max(0, static_cast<int>(std::floor(y1)));
  const int iy2 = std::min(h_, static_cast<int>(std::ceil(y2)));
  for (int y = iy1; y < iy2; ++y) {
    // Sampled at the row's centre: from 0 to 4 the rows get 0.125, 0.375, 0.625 and 0.875.
    const double t = y2 > y1 ? (y + 0.5 - y1) / (y2 - y1) : 0;
    auto lerp = [&](int shift) {
      const double a = (top >> shift) & 255, b = (bottom >> shift) & 255;
      return static_cast<std::uint32_t>(std::lround(a + (b - a) * t)) << shift;
    };
    // A strip exactly one pixel tall has full coverage on its own row and none on the next, so the
    // rows do not mix.
    Rect(x1, y, x2, y + 1, lerp(16) | lerp(8) | lerp(0), alpha);
  }
}

// --- Animation.

double AnimationStep(const SpriteDef& s, double image_speed, double game_speed) {
  // A speed of 30 per second at game speed 60 is 0.5 frames a step. Without a positive game speed
  // the value is taken as frames per step.
  const double per_frame =
      s.speed_unit == SpeedUnit::kPerSecond && game_speed > 0 ? s.speed / game_speed : s.speed;
  return per_frame * image_speed;
}

// Returns true when the index ran past either end and wrapped.
bool AdvanceAnimation(const SpriteDef& s, double& image_index, double image_speed,
                      double game_speed) {
  image_index += AnimationStep(s, image_speed, game_speed);
  // A sprite with no frames counts as one, so fmod has a divisor.
  const double n = std::max(1, s.frames);
  if (image_index >= n) {
    // Keeps the overshoot: with 4 frames, 4.25 goes on at 0.25.
    image_index = std::fmod(image_index, n);
    return true;
  }
  if (image_index < 0) {
    // Backwards with 4 frames, -0.25 becomes 3.75. An exact -4 would give 4, which is out of
    // range, so the next line makes it 0.
    image_index = n + std::fmod(image_index, n);
    if (image_index >= n) image_index = 0;
    return true;
  }
  return false;
}

// --- Registries.

namespace {

// by_number owns the definitions; the other three containers hold plain pointers to them and have
// to be kept in step.
struct SpriteTable {
  std::map<int, std::unique_ptr<SpriteDef>> by_number;
  // Hashed: code looks sprites up by name while it draws.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, const SpriteDef*, NameHash, std::equal_to<>> by_name;
  std::vector<const SpriteDef*> all;
  // Numbers below kDense are found by index: the draw pass asks every frame.
  static constexpr int kDense = 1 << 16;
  std::vector<const SpriteDef*> dense;
};

SpriteTable& Sprites() {
  static SpriteTable t;
  return t;
}

std::vector<FontDef>& Fonts() {
  static std::vector<FontDef> f;
  return f;
}

}  // namespace

bool SpriteRegistry::Add(SpriteDef def) {
  SpriteTable& t = Sprites();
  // Checked before the definition is moved from, so a refused Add leaves the table as it was.
  if (def.number < 0 || t.by_number.count(def.number) || t.by_name.count(def.name)) return false;
  auto owned = std::make_unique<SpriteDef>(std::move(def));
  // The definition lives on the heap, so this pointer stays good when its owner moves into the
  // map.
  const SpriteDef* p = owned.get();
  t.by_name.emplace(p->name, p);
  t.by_number.emplace(p->number, std::move(owned));
  if (p->number < SpriteTable::kDense) {
    const auto k = static_cast<std::size_t>(p->number);
    // Gaps are filled with null, which Find returns for an unknown number.
    if (k >= t.dense.size()) t.dense.resize(k + 1, nullptr);
    t.dense[k] = p;
  }
  // Rebuilt from the ordered map, so All runs by number whatever the order of adding. This
  // invalidates iterators into All, so don't add sprites while walking it.
  t.all.clear();
  for (const auto& [n, s] : t.by_number) t.all.push_back(s.get());
  return true;
}

const SpriteDef* SpriteRegistry::Find(int number) {
  const SpriteTable& t = Sprites();
  if (number >= 0 && number < SpriteTable::kDense) {
    const auto k = static_cast<std::size_t>(number);
    // For low numbers the dense table alone decides, which is why Add must fill it.
    return k < t.dense.size() ? t.dense[k] : nullptr;
  }
  auto it = t.by_number.find(number);
  return it == t.by_number.end() ? nullptr : it->second.get();
}

const SpriteDef* SpriteRegistry::Find(std::string_view name) {
  const SpriteTable& t = Sprites();
  auto it = t.by_name.find(name);
  return it == t.by_name.end() ? nullptr : it->second;
}

const std::vector<const SpriteDef*>& SpriteRegistry::All() {
  return Sprites().all;
}

bool FontRegistry::Add(FontDef def) {
  if (Find(def.name)) return false;
  // Callers keep pointers to entries: reserve once for every font the game has.
  Fonts().reserve(256);
  // Growing past the reserved room would move the entries and break pointers already given out, so
  // further fonts are refused.
  if (Fonts().size() >= 256) return false;
  Fonts().push_back(std::move(def));
  return true;
}

const FontDef* FontRegistry::Find(std::string_view name) {
  for (const FontDef& f : Fonts()) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

const std::vector<FontDef>& FontRegistry::All() {
  return Fonts();
}

// --- UTF-8.

std::vector<std::uint32_t> DecodeUtf8(std::string_view s) {
  std::vector<std::uint32_t> out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length; 0 marks a byte that cannot start a character.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A bad or cut-off start yields one U+FFFD and skips one byte, so the loop always moves on.
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for two, three or four bytes. C3
    // A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    std::uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc >> 6) != 2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips the lead byte alone, so what follows is read afresh: C3 41 gives U+FFFD and then
      // 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
  return out;
}

}  // namespace eng
