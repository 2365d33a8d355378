// SDL2 renderer behind the drawing interface: a resizable window with the GPU
// renderer where there is one, or (headless) the software renderer drawing into
// memory with no display. Sprites become textures when first drawn; recoloured
// looks are cached per colour set; texts are SDL2_ttf textures cached per string.
// The software renderer also keeps scaled and tinted copies of draws that
// repeat from frame to frame, since its plain copy is many times faster than
// one that scales or tints.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/graphics.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_FRect;
typedef struct _TTF_Font TTF_Font;

namespace eng {

class SdlGraphics : public Graphics {
 public:
  struct Options {
    bool headless = false;
    int width = 0, height = 0;  // the window; the app gives its size
    std::string title;          // the app names its window
  };
  // Null with a message in `error` when SDL cannot start.
  static std::unique_ptr<SdlGraphics> Create(const Options& options, std::string* error);
  ~SdlGraphics() override;

  void EndDraw(World& world) override;
  void CenterWindow() override;

  // Finds the file of every font and opens each once, so that a missing font
  // shows at start-up rather than as texts never drawn; false when one is
  // missing or cannot be opened. `lines` gets a line per font file asked
  // for, saying what was asked and what was found (or why not).
  bool OpenFonts(const std::vector<FontDef>& fonts, std::vector<std::string>* lines);

  // Writes the screen as it was at the end of the last frame (PNG).
  bool SaveScreenshot(const std::string& path);
  // The last frame's pixels (0xAARRGGBB), display size, row by row.
  const std::vector<std::uint32_t>& last_frame() const { return last_frame_; }
  // Keep a copy of every frame for last_frame() (headless runs and tests).
  void SetKeepFrames(bool on) { keep_frames_ = on; }

  bool headless() const { return headless_; }
  SDL_Renderer* renderer() const { return renderer_; }
  SDL_Window* window() const { return window_; }
  std::string renderer_name() const;
  // Textures kept for recoloured looks and texts (for tests of the caches).
  std::size_t cached_looks() const { return recolored_tex_.size(); }
  std::size_t cached_texts() const { return text_tex_.size(); }
  // Scaled or tinted copies kept for draws that repeat (software renderer).
  std::size_t cached_copies() const { return copies_.size() + pictures_.size(); }

 protected:
  bool DoSurfaceCreated(int id, int w, int h) override;
  void DoSurfaceFreed(int id) override;
  bool DoSurfaceResized(int id, int w, int h) override;
  void DoTargetChanged(int id) override;
  void DoClear(Color c, double alpha) override;
  void DoSprite(const SpriteDef& s, int frame, double left, double top, double w, double h,
                double x, double y, double xscale, double yscale, double angle, double ox,
                double oy, Color blend, double alpha, bool flat) override;
  void DoSpriteParts(const SpriteDef& s, int frame, const SpritePart* parts, std::size_t n,
                     Color blend, double alpha) override;
  void DoSurface(int id, double x, double y, double xscale, double yscale, Color blend,
                 double alpha) override;
  void DoRect(double x1, double y1, double x2, double y2, bool outline) override;
  void DoCircle(double x, double y, double r, bool outline) override;
  void DoLine(double x1, double y1, double x2, double y2, double width) override;
  void DoText(const FontDef& f, double x, double y, std::string_view text, double xs, double ys,
              double angle, double line_sep) override;
  std::vector<std::uint32_t> DoReadSurface(int id, int x, int y, int w, int h) override;
  void DoSpriteDeleted(int number) override;
  void DoPrepareSprite(const SpriteDef& s) override;
  std::vector<std::uint32_t> DoLoadImage(const std::string& path, int* w, int* h) override;
  double DoTextWidth(const FontDef& f, std::string_view line) override;
  double DoLineHeight(const FontDef& f) override;
  void DoDisplayResized(int w, int h) override;
  void DoAlphaWriteChanged(bool on) override;

 private:
  SdlGraphics() = default;
  struct Tex {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
  };
  struct TextTex {
    Tex t;
    std::uint64_t used = 0;
  };
  SDL_Texture* SpriteTexture(const SpriteDef& s, bool flat);
  TTF_Font* Font(const FontDef& f);
  const TextTex* LineTexture(const FontDef& f, std::string_view line);
  void ApplyTextureState(SDL_Texture* t, Color blend, double alpha);
  // `fill`: a filled shape, which an opaque colour covers without blending.
  void ApplyDrawState(bool fill);
  // Triangles, two floats a corner.
  void Geometry(const float* xy, std::size_t floats);
  void MakeScreen();
  // False (and `out` empty) when the renderer cannot read the target.
  bool ReadTarget(int x, int y, int w, int h, std::vector<std::uint32_t>& out);
  void RestoreAlpha();
  // An unrotated copy of a sprite or text texture; drawn from a kept copy
  // once the same scaling, tint and opacity has been drawn for a few frames.
  void Copy(SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst, Color blend, double alpha,
            bool linear);
  void DestroySource(SDL_Texture* t);
  // A surface drawn as premultiplied colour (Graphics::SetPremultipliedSurfaces):
  // the part `src` of it (surface pixels) lands on `dst`.
  void DrawPremultiplied(const Tex& surface, const SDL_Rect& src, const SDL_FRect& dst, Color blend,
                         double alpha);
  // Notes a draw over the box (target pixels) into the surface drawn into.
  void Touch(float x0, float y0, float x1, float y1);
  void Touch(const SDL_FRect& r);
  // The same for a copy turned about `center` (relative to the box).
  void TouchTurned(const SDL_FRect& r, float cx, float cy);

  bool headless_ = false;
  bool keep_frames_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* base_ = nullptr;    // headless: what the software renderer owns
  SDL_Texture* screen_ = nullptr;  // headless: the frame being drawn
  std::unordered_map<int, Tex> targets_tex_;
  std::unordered_map<int, SDL_Texture*> sprite_tex_;
  struct RecolorKey {
    int number = 0;
    bool flat = false;
    std::uint64_t pairs = 0;  // a hash of the colour set
    bool operator==(const RecolorKey&) const = default;
  };
  struct RecolorHash {
    std::size_t operator()(const RecolorKey& k) const;
  };
  struct Recolored {
    SDL_Texture* tex = nullptr;
    std::uint64_t used = 0;
    std::vector<ColorReplacement> pairs;  // told apart on a hash collision
  };
  // Looks whose colours drift (a fading band) make a new set every frame, so
  // sets not drawn for a while are dropped.
  std::unordered_map<RecolorKey, Recolored, RecolorHash> recolored_tex_;
  std::unordered_map<std::string, TTF_Font*> fonts_;
  // Font files by what an asset asks for (family, weight, packaged file);
  // none where nothing was found.
  struct FoundFont {
    bool found = false;
    std::string file;
    int face = 0;
  };
  const FoundFont& FindFont(const FontDef& f, std::string* line);
  std::unordered_map<std::string, FoundFont> font_files_;
  std::unordered_map<std::string, TextTex> text_tex_;
  std::string text_key_;  // reused, so that looking a text up allocates nothing
  std::string measure_;   // the same for measuring

  // Kept copies: a draw is copied once drawn in three frames in a row; until
  // then it waits in a small fixed table, so that draws which never repeat
  // (particles, a punch's scales) cost no allocation.
  bool software_ = false;
  struct CopyKey {
    const SDL_Texture* src = nullptr;
    int sx = 0, sy = 0, sw = 0, sh = 0, dw = 0, dh = 0;
    Color tint = 0;  // the opacity in the top byte
    bool linear = false;
    bool operator==(const CopyKey&) const = default;
  };
  struct CopyHash {
    std::size_t operator()(const CopyKey& k) const;
  };
  struct KeptCopy {
    SDL_Texture* tex = nullptr;
    std::uint64_t used = 0;
  };
  std::unordered_map<CopyKey, KeptCopy, CopyHash> copies_;
  struct SeenCopy {
    CopyKey key;
    std::uint64_t frame = 0;
    int frames = 0;  // frames in a row it was drawn in
    bool set = false;
  };
  std::array<SeenCopy, 512> seen_copies_{};
  // The same for pictures made of parts: one copy of the whole picture.
  struct PictureKey {
    const SDL_Texture* src = nullptr;
    Color tint = 0;  // the opacity in the top byte
    bool linear = false;
    int n = 0;
    // Per part: the source rectangle, then where it lands in the picture.
    std::array<std::array<int, 8>, kMaxSpriteParts> parts{};
    bool operator==(const PictureKey&) const = default;
  };
  struct PictureHash {
    std::size_t operator()(const PictureKey& k) const;
  };
  std::unordered_map<PictureKey, KeptCopy, PictureHash> pictures_;
  struct SeenPicture {
    PictureKey key;
    std::uint64_t frame = 0;
    int frames = 0;
    bool set = false;
  };
  // Notes a draw not kept yet; true once it has been drawn in enough frames
  // in a row to be kept (a look held for one extra frame, as an animation's
  // restart does, is not).
  template <class Seen, class Key>
  static bool Repeats(Seen& seen, const Key& key, std::uint64_t frame) {
    constexpr int kKeepAfterFrames = 3;
    if (!(seen.set && seen.key == key)) {
      seen = {key, frame, 1, true};
      return false;
    }
    if (seen.frame == frame) return false;
    seen.frames = seen.frame + 1 == frame ? seen.frames + 1 : 1;
    seen.frame = frame;
    if (seen.frames < kKeepAfterFrames) return false;
    seen = {};
    return true;
  }
  std::array<SeenPicture, 64> seen_pictures_{};
  std::vector<float> circle_;  // reused triangles of a circle
  std::uint64_t frames_ = 0;
  std::vector<std::uint32_t> last_frame_;
  int last_w_ = 0, last_h_ = 0;
  std::uint32_t alpha_keep_mode_ = 0;  // custom blend mode; 0 when unsupported
  // Premultiplied colour over the target; 0 when unsupported (the software
  // renderer), where a darkening pass and an added opaque copy stand in.
  std::uint32_t premultiplied_mode_ = 0;
  Tex opaque_tex_;  // that copy, reused while its size fits
  // What each surface has been drawn over since it was made or cleared
  // clear (none: all transparent), so that composing it as premultiplied
  // colour, in three passes on the software renderer, covers only that.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  std::unordered_map<int, Box> drawn_;
  int target_id_ = kNoSurface;  // the surface drawn into; kNoSurface for the screen
  // Without that mode, the target's alpha is kept aside while alpha writes are
  // off and put back afterwards.
  int kept_target_ = kNoSurface;
  std::vector<std::uint32_t> kept_alpha_, restored_;
  Tex restore_tex_;  // reused while its size fits
};

}  // namespace eng
