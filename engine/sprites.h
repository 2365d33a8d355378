// Sprites and fonts as read-only descriptions, registered once at start-up by
// the game's art table and shared by every world. A sprite's pixels are made by
// code (a painter) when a backend first needs its texture.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// 0xAARRGGBB pixels, straight (not premultiplied) alpha.
class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, 0) {}
  int width() const { return w_; }
  int height() const { return h_; }
  std::uint32_t* data() { return px_.data(); }
  const std::uint32_t* data() const { return px_.data(); }
  std::uint32_t at(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }

  // Shapes with soft (anti-aliased) edges, painted over what is there.
  // Colours are rgb 0xRRGGBB; alpha 0..1.
  void Fill(std::uint32_t rgb, double alpha = 1);
  void Circle(double cx, double cy, double r, std::uint32_t rgb, double alpha = 1);
  void Ring(double cx, double cy, double r, double width, std::uint32_t rgb, double alpha = 1);
  void Ellipse(double cx, double cy, double rx, double ry, std::uint32_t rgb, double alpha = 1);
  void RoundRect(double x1, double y1, double x2, double y2, double radius, std::uint32_t rgb,
                 double alpha = 1);
  void Rect(double x1, double y1, double x2, double y2, std::uint32_t rgb, double alpha = 1);
  void Line(double x1, double y1, double x2, double y2, double width, std::uint32_t rgb,
            double alpha = 1);
  // A filled convex polygon (points as x0, y0, x1, y1, ...).
  void Polygon(const std::vector<double>& pts, std::uint32_t rgb, double alpha = 1);
  // Vertical gradient from top colour to bottom colour inside the box.
  void GradientRect(double x1, double y1, double x2, double y2, std::uint32_t top,
                    std::uint32_t bottom, double alpha = 1);
  // Blends one pixel with a coverage of 0..1.
  void Blend(int x, int y, std::uint32_t rgb, double alpha);

 private:
  // Paints every pixel whose centre's signed distance (negative inside) the
  // function gives, with a one-pixel soft edge.
  void Shape(double x1, double y1, double x2, double y2, std::uint32_t rgb, double alpha,
             const std::function<double(double, double)>& dist);
  int w_, h_;
  std::vector<std::uint32_t> px_;
};

enum class SpeedUnit { kPerSecond, kPerFrame };

struct SpriteDef {
  int number = -1;  // the asset number; stable once given (it travels and is saved)
  std::string name;
  int width = 1, height = 1;
  int frames = 1;
  double xorigin = 0, yorigin = 0;
  // Collision box in sprite pixels, edges included; left > right means the whole sprite.
  int bbox_left = 0, bbox_top = 0, bbox_right = -1, bbox_bottom = -1;
  double speed = 0;  // animation speed
  SpeedUnit speed_unit = SpeedUnit::kPerSecond;
  std::function<void(Canvas&, int frame)> paint;  // null: a transparent sprite
};

// Moves a frame index on by one game frame of animation at `image_speed`
// (a multiple of the sprite's own speed); true when it passed the last frame
// (the index then wraps to the start).
bool AdvanceAnimation(const SpriteDef& s, double& image_index, double image_speed,
                      double game_speed);
// Frames an index moves in one game frame at `image_speed`.
double AnimationStep(const SpriteDef& s, double image_speed, double game_speed);

class SpriteRegistry {
 public:
  // Registers a sprite; a number or name given twice is a programming error
  // and keeps the first.
  static bool Add(SpriteDef def);
  static const SpriteDef* Find(int number);
  static const SpriteDef* Find(std::string_view name);
  static const std::vector<const SpriteDef*>& All();  // by number
};

struct FontDef {
  std::string name;  // asset name, e.g. "s3_en"
  std::string file;  // a TrueType file (with a family: where its package puts it)
  int face = 0;      // face index inside a collection (.ttc)
  int size = 16;     // pixel size
  int outline = 0;   // > 0: the glyphs' outline of that many pixels only
  // Set: the font is found by this family (and weight) through fontconfig,
  // `file` and `face` standing in where fontconfig has no such family.
  std::string family{};
  bool bold = false;
};

class FontRegistry {
 public:
  static bool Add(FontDef def);
  static const FontDef* Find(std::string_view name);
  static const std::vector<FontDef>& All();
};

// Splits UTF-8 into code points; malformed bytes count as one point each.
std::vector<std::uint32_t> DecodeUtf8(std::string_view s);

}  // namespace eng
