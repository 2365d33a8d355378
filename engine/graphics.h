// Drawing interface. The base class keeps the bookkeeping (sprites, surfaces
// and their target stack, draw state, fonts, display and interface sizes) and
// draws nothing, so logic tests run without SDL; a backend overrides the
// protected Do* hooks to put pixels on screen.
//
// Targets of a frame: pre-draw and post-draw draw on the screen in display
// pixels; the draw phase draws into the game image (the application surface)
// in room coordinates offset by the view; the interface pass draws on the
// screen in interface coordinates (interface size scaled to the display).
// A surface set as target takes its own pixels until it is reset.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/backend.h"
#include "engine/instance.h"
#include "engine/sprites.h"

namespace eng {

using Color = std::uint32_t;  // rgb 0xRRGGBB
constexpr Color kWhite = 0xFFFFFF;
constexpr Color kBlack = 0x000000;
constexpr Color MakeColor(int r, int g, int b) {
  return (static_cast<Color>(r & 255) << 16) | (static_cast<Color>(g & 255) << 8) |
         static_cast<Color>(b & 255);
}
constexpr int ColorRed(Color c) {
  return (c >> 16) & 255;
}
constexpr int ColorGreen(Color c) {
  return (c >> 8) & 255;
}
constexpr int ColorBlue(Color c) {
  return c & 255;
}

enum class HAlign { kLeft, kCenter, kRight };
enum class VAlign { kTop, kMiddle, kBottom };
enum class DrawPhase { kPreDraw, kDraw, kPostDraw, kDrawGui };

constexpr int kNoSurface = -4;
constexpr int kNoSprite = -1;

// The lines of a text, split at '\n'; an empty text is one empty line.
std::vector<std::string_view> SplitLines(std::string_view text);

// One replacement of the colour-replacement look: a pixel whose colour equals
// `src` (rgb, within a small tolerance) takes `dst` at `dst_alpha` times its own alpha.
struct ColorReplacement {
  Color src = 0;
  double src_alpha = 1;
  Color dst = 0;
  double dst_alpha = 1;
  bool operator==(const ColorReplacement&) const = default;
};

class Graphics : public Backend {
 public:
  Graphics();
  ~Graphics() override;
  // It keeps pointers into its own tables.
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  // --- Frame. The world calls these around and between its draw phases.
  virtual void BeginDraw(World& world);
  void BeginPhase(DrawPhase phase);
  virtual void EndDraw(World& world);
  DrawPhase phase() const { return phase_; }

  // --- Display, game image, interface.
  int display_width() const { return display_w_; }
  int display_height() const { return display_h_; }
  // The window (or headless frame) size in display pixels.
  void SetDisplaySize(int w, int h);
  virtual void CenterWindow() {}
  virtual bool fullscreen() const { return false; }
  // The game image the draw phase renders into, and the view's top-left corner.
  void SetAppSurfaceSize(int w, int h);
  int app_surface() const { return app_surface_; }
  void SetView(double x, double y) { view_x_ = x, view_y_ = y; }
  double view_x() const { return view_x_; }
  double view_y() const { return view_y_; }
  // Off: the engine does not draw the game image to the screen itself (the
  // camera composes the frame instead).
  void SetAutoDrawAppSurface(bool on) { auto_draw_ = on; }
  bool auto_draw_app_surface() const { return auto_draw_; }
  void SetGuiSize(double w, double h);
  double gui_width() const { return gui_w_; }
  double gui_height() const { return gui_h_; }
  // Display pixels to interface coordinates (for input) and back.
  double DisplayToGuiX(double x) const { return x * gui_w_ / display_w_; }
  double DisplayToGuiY(double y) const { return y * gui_h_ / display_h_; }

  // --- Sprites: the registered art table plus sprites made at run time.
  const SpriteDef* sprite(int number) const;
  int FindSprite(std::string_view name) const;  // kNoSprite when absent
  bool SpriteExists(int number) const { return sprite(number) != nullptr; }
  int SpriteWidth(int number) const;
  int SpriteHeight(int number) const;
  int SpriteFrames(int number) const;
  std::string SpriteName(int number) const;  // "" when absent
  // A new sprite from a rectangle of a surface (origin at its top-left corner);
  // kNoSprite when the surface does not exist.
  int SpriteFromSurface(int surface, int x, int y, int w, int h);
  // A new one-frame sprite from an image file (origin top-left); kNoSprite
  // when the file cannot be read.
  int SpriteFromFile(const std::string& path);
  void DeleteSprite(int number);  // only sprites made at run time
  // Gets a sprite ready to draw now rather than at its first draw, so that a
  // look shown later in a run (a burst of particles) costs nothing then.
  void PrepareSprite(int number);

  void DrawSprite(int spr, double frame, double x, double y, double xscale = 1, double yscale = 1,
                  double angle = 0, Color blend = kWhite, double alpha = 1);
  // A sub-rectangle (left, top, w, h in sprite pixels) drawn with its top-left
  // corner at (x, y), scaled; the pieces of 3- and 9-slice frames.
  void DrawSpritePart(int spr, double frame, double left, double top, double w, double h, double x,
                      double y, double xscale = 1, double yscale = 1, Color blend = kWhite,
                      double alpha = 1);
  // Parts of one frame that tile a picture without overlapping (the pieces of
  // a 9-slice frame), each as DrawSpritePart draws it; a backend may draw
  // them as one picture.
  struct SpritePart {
    double left = 0, top = 0, w = 0, h = 0, x = 0, y = 0, xscale = 1, yscale = 1;
  };
  static constexpr std::size_t kMaxSpriteParts = 9;
  void DrawSpriteParts(int spr, double frame, const SpritePart* parts, std::size_t n,
                       Color blend = kWhite, double alpha = 1);
  // An instance's own sprite with its frame, scales, angle, blend and alpha.
  void DrawInstance(const Instance& i);
  // The whole frame as a flat silhouette of one colour.
  void DrawSpriteFlat(int spr, double frame, double x, double y, double xscale, double yscale,
                      double angle, Color color, double alpha);

  // --- Colour-replacement look, for the sprite draws that follow (the
  // shader `sh_replace_color` with 3 pairs, `sh_replace_color5` with 5).
  void SetReplaceColors(const std::vector<ColorReplacement>& pairs);
  // The same from a list in place, without a vector made for each draw.
  void SetReplaceColors(std::initializer_list<ColorReplacement> pairs) {
    replace_.assign(pairs.begin(), pairs.end());
  }
  void ResetReplaceColors() { replace_.clear(); }
  const std::vector<ColorReplacement>& replace_colors() const { return replace_; }
  // Whether a shader of the game has a stand-in here: the colour replacements
  // ("sh_replace_color", "sh_replace_color5") and smooth scaling
  // ("sh_smooth_scaling", as linear filtering) do; any other (the room fade's)
  // does not, and its callers take their fallback.
  static bool ShaderAvailable(std::string_view name);
  // Applies the pairs to one pixel (0xAARRGGBB); shared by the backends and tests.
  static std::uint32_t ReplacePixel(std::uint32_t argb, const std::vector<ColorReplacement>& pairs);

  // --- Surfaces (render targets). Numbers are never reused within a run.
  // kNoSurface when the backend cannot make it.
  int CreateSurface(int w, int h);
  bool SurfaceExists(int id) const;
  void FreeSurface(int id);
  void ResizeSurface(int id, int w, int h);
  int SurfaceWidth(int id) const;   // 0 when absent
  int SurfaceHeight(int id) const;  // 0 when absent
  // Pushes the surface as the target; false (and nothing pushed) when absent.
  bool SetTarget(int id);
  // Pops the last target pushed; false when none was.
  bool ResetTarget();
  int target() const;  // the surface drawn into, or kNoSurface for the screen
  // Fills the whole target with a colour and alpha (0 = transparent).
  void Clear(Color color, double alpha = 1);
  void DrawSurface(int id, double x, double y, double xscale = 1, double yscale = 1,
                   Color blend = kWhite, double alpha = 1);
  // What the platform does when the app leaves the foreground: every surface
  // but the game image is gone.
  void LoseSurfaces();

  // --- Draw state.
  void SetColor(Color c) { color_ = c; }
  Color color() const { return color_; }
  void SetAlpha(double a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
  double alpha() const { return alpha_; }
  void SetBlendEnable(bool on) { blend_ = on; }
  bool blend_enabled() const { return blend_; }
  // Linear filtering of scaled sprites and surfaces (smooth scaling).
  void SetFilter(bool on) { filter_ = on; }
  bool filter() const { return filter_; }
  // Off: drawing changes colours but keeps the target's alpha.
  void SetAlphaWrite(bool on) {
    if (on == alpha_write_) return;
    alpha_write_ = on;
    DoAlphaWriteChanged(on);
  }
  bool alpha_write() const { return alpha_write_; }
  // On: DrawSurface takes the surface's colours as already multiplied by
  // their alpha, as a surface cleared to transparent and drawn over with
  // normal blending holds them; drawn that way, a half-transparent draw on
  // the surface looks as it would drawn straight onto the target. Off: its
  // colours are taken as they stand (a surface whose alpha was kept apart).
  void SetPremultipliedSurfaces(bool on) { premultiplied_ = on; }
  bool premultiplied_surfaces() const { return premultiplied_; }
  // On: the draws that follow will not repeat from frame to frame (particles),
  // so a backend keeps no prepared copy of them.
  void SetTransientDraws(bool on) { transient_ = on; }
  bool transient_draws() const { return transient_; }

  // --- Primitives in the draw colour and alpha.
  void DrawRect(double x1, double y1, double x2, double y2, bool outline = false);
  void DrawCircle(double x, double y, double r, bool outline = false);
  void DrawLine(double x1, double y1, double x2, double y2);  // 1 px
  void DrawLineWidth(double x1, double y1, double x2, double y2, double width);

  // --- Text, UTF-8, lines split at '\n'.
  // Selects a font by asset name; false (and the font unchanged) when unknown.
  bool SetFont(std::string_view name);
  const std::string& font() const { return font_; }
  void SetHAlign(HAlign a) { halign_ = a; }
  void SetVAlign(VAlign a) { valign_ = a; }
  HAlign halign() const { return halign_; }
  VAlign valign() const { return valign_; }
  // line_sep < 0: the font's own line height.
  void DrawText(double x, double y, std::string_view text, double xscale = 1, double yscale = 1,
                double angle = 0, double line_sep = -1);
  // Unscaled size in the current font.
  double TextWidth(std::string_view text);
  double TextHeight(std::string_view text, double line_sep = -1);

  // Where the texts of a frame landed, kept while asked for (layout checks
  // read them): cleared at the start of each frame. `drawer` names the
  // instance drawing at the moment (the world's current one); an empty
  // function stops the keeping.
  struct TextExtent {
    InstanceId drawer = kNoInstance;  // the instance whose event drew it
    int target = kNoSurface;          // the surface drawn into, or the screen
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // its lines' box in target pixels
    double alpha = 1;
    std::string text;
  };
  void KeepTextExtents(std::function<InstanceId()> drawer) { text_drawer_ = std::move(drawer); }
  const std::vector<TextExtent>& text_extents() const { return text_extents_; }

  // Counters for tests and benchmarks.
  struct Stats {
    long sprites = 0, parts = 0, surfaces = 0, rects = 0, circles = 0, lines = 0, texts = 0;
    long clears = 0;
  };
  const Stats& stats() const { return stats_; }
  void ResetStats() { stats_ = {}; }

 protected:
  struct Surface {
    int w = 0, h = 0;
  };
  // Where a draw lands: target pixels = (p - offset) * scale.
  struct Transform {
    double ox = 0, oy = 0, sx = 1, sy = 1;
  };
  const Transform& transform() const { return xf_; }
  const std::unordered_map<int, Surface>& surfaces() const { return surfaces_; }

  // Backend hooks. Coordinates are already in target pixels. A surface the
  // backend cannot make (false) does not exist; one it cannot resize is lost.
  virtual bool DoSurfaceCreated(int id, int w, int h) { return true; }
  virtual void DoSurfaceFreed(int id) {}
  virtual bool DoSurfaceResized(int id, int w, int h) { return true; }
  virtual void DoTargetChanged(int id) {}  // kNoSurface: the screen
  virtual void DoClear(Color c, double alpha) {}
  virtual void DoSprite(const SpriteDef& s, int frame, double left, double top, double w, double h,
                        double x, double y, double xscale, double yscale, double angle, double ox,
                        double oy, Color blend, double alpha, bool flat) {}
  // Parts already clipped to the frame, in target pixels; at most
  // kMaxSpriteParts. Unless a backend knows better, each is one DoSprite.
  virtual void DoSpriteParts(const SpriteDef& s, int frame, const SpritePart* parts, std::size_t n,
                             Color blend, double alpha);
  virtual void DoSurface(int id, double x, double y, double xscale, double yscale, Color blend,
                         double alpha) {}
  virtual void DoRect(double x1, double y1, double x2, double y2, bool outline) {}
  virtual void DoCircle(double x, double y, double r, bool outline) {}
  virtual void DoLine(double x1, double y1, double x2, double y2, double width) {}
  virtual void DoText(const FontDef& f, double x, double y, std::string_view text, double xs,
                      double ys, double angle, double line_sep) {}
  // Pixels of a surface rectangle for a new sprite; empty when unavailable.
  virtual std::vector<std::uint32_t> DoReadSurface(int id, int x, int y, int w, int h) {
    return {};
  }
  virtual void DoSpriteDeleted(int number) {}
  virtual void DoPrepareSprite(const SpriteDef& s) {}
  // Pixels of an image file; empty when unreadable (the base reads none).
  virtual std::vector<std::uint32_t> DoLoadImage(const std::string& path, int* w, int* h) {
    return {};
  }
  // Text measures; the base estimates half the font size per code point.
  virtual double DoTextWidth(const FontDef& f, std::string_view line);
  virtual double DoLineHeight(const FontDef& f);
  virtual void DoAlphaWriteChanged(bool on) {}
  // The screen's size changed.
  virtual void DoDisplayResized(int w, int h) {}

 private:
  void UpdateTransform();
  // Clips a part to its frame and moves it into target pixels; false when
  // nothing is left of it.
  bool PreparePart(const SpriteDef& s, SpritePart& p) const;
  const FontDef* CurrentFont() const;

  int display_w_ = 552, display_h_ = 414;
  double gui_w_ = 552, gui_h_ = 414;
  int app_surface_ = kNoSurface;
  double view_x_ = 0, view_y_ = 0;
  bool auto_draw_ = true;
  DrawPhase phase_ = DrawPhase::kPostDraw;
  bool in_frame_ = false;

  std::unordered_map<int, Surface> surfaces_;
  int next_surface_ = 0;
  std::vector<int> targets_;
  Transform xf_;

  std::unordered_map<int, SpriteDef> dynamic_sprites_;
  int next_dynamic_sprite_ = 100000;
  mutable int last_sprite_number_ = kNoSprite;
  mutable const SpriteDef* last_sprite_ = nullptr;
  int AddDynamicSprite(std::vector<std::uint32_t> px, int w, int h);

  Color color_ = kWhite;
  double alpha_ = 1;
  bool blend_ = true, filter_ = false, alpha_write_ = true, transient_ = false;
  bool premultiplied_ = false;
  std::vector<ColorReplacement> replace_;
  std::string font_;
  mutable const FontDef* font_def_ = nullptr;
  HAlign halign_ = HAlign::kLeft;
  VAlign valign_ = VAlign::kTop;
  Stats stats_;
  std::function<InstanceId()> text_drawer_;
  std::vector<TextExtent> text_extents_;
  void KeepTextExtent(const FontDef& f, double x, double y, std::string_view text, double xs,
                      double ys, double angle, double line_sep);
};

}  // namespace eng
