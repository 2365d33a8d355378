/*
 * Draws sprites, surfaces, primitives and text through an SDL renderer, into a window or,
 * headless, into a texture in memory. Sprite and text textures are kept in maps, and on the
 * software renderer scaled or tinted draws can be baked into kept copies whose keys hold the
 * address of the source texture. EndDraw counts frames and drops entries that have gone unused,
 * and sources go through DestroySource so that no copy stays behind under a dead address. Touch
 * grows a box of what was drawn on each surface, which the premultiplied path of DoSurface uses.
 * Renderer and texture state is shared, so helpers that switch the render target for a moment put
 * the previous one back.
 */
#include "engine/backend/sdl/sdl_graphics.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/font_lookup.h"

namespace eng {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Textures of looks not drawn for this many frames are dropped.
constexpr std::uint64_t kTextKeepFrames = 120;

// Kept looks are erased where `gone` (key, entry) holds, `destroy` (entry) first.
template <class Map, class Gone, class Destroy>
void DropWhere(Map& kept, Gone gone, Destroy destroy) {
  // Erasing hands back the next entry, so the iterator is stepped only when the entry stays;
  // stepping an erased one would be invalid.
  for (auto it = kept.begin(); it != kept.end();) {
    if (gone(it->first, it->second)) {
      destroy(it->second);
      it = kept.erase(it);
    } else {
      ++it;
    }
  }
}

// An entry's `used` is the frame count at its last draw and is never above `now`, so the unsigned
// difference cannot wrap. Last used at 10, an entry goes when the count reaches 131, as 121 is the
// first age over 120.
template <class Map, class Destroy>
void DropUnused(Map& kept, std::uint64_t now, Destroy destroy) {
  DropWhere(
      kept, [now](const auto&, const auto& e) { return now - e.used > kTextKeepFrames; }, destroy);
}

// Copies and pictures own their texture alone.
constexpr auto kDestroyCopy = [](auto& entry) { SDL_DestroyTexture(entry.tex); };

Uint8 ToByte(double v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// Far beyond any display; a bigger request is a fault, not a surface.
constexpr int kMaxSide = 8192;
// A kept copy is no bigger than this a side.
constexpr int kMaxCopySide = 4096;
// Triangle corners drawn at once from the stack: whole pairs of triangles, as
// the software renderer draws a pair that makes a rectangle as one.
constexpr std::size_t kGeometryBatch = 96;

std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
  // FNV-1a over the bytes of v.
  for (int i = 0; i < 8; ++i) {
    h ^= (v >> (8 * i)) & 0xFF;
    h *= 0x100000001b3ull;
  }
  return h;
}

// The bit pattern goes into the hash, not the value cast to an integer, which would make 0.25 and
// 0.75 both 0.
std::uint64_t Bits(double d) {
  std::uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}

// Both colours and both alphas of a pair go in, in list order. Two different sets can still share
// a hash, so SpriteTexture compares the pairs themselves after a hit.
std::uint64_t HashPairs(const std::vector<ColorReplacement>& pairs) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const ColorReplacement& p : pairs) {
    h = Mix(h, p.src);
    h = Mix(h, Bits(p.src_alpha));
    h = Mix(h, p.dst);
    h = Mix(h, Bits(p.dst_alpha));
  }
  return h;
}

}  // namespace

std::size_t SdlGraphics::RecolorHash::operator()(const RecolorKey& k) const {
  std::uint64_t h = Mix(0xcbf29ce484222325ull, static_cast<std::uint64_t>(k.number));
  return static_cast<std::size_t>(Mix(Mix(h, k.flat), k.pairs));
}

// The source counts by its address, not by its pixels. An entry must therefore be gone before its
// texture is destroyed, since a new texture may get the same address; DestroySource sees to that.
std::size_t SdlGraphics::CopyHash::operator()(const CopyKey& k) const {
  std::uint64_t h = Mix(0xcbf29ce484222325ull, reinterpret_cast<std::uintptr_t>(k.src));
  for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh}) h = Mix(h, static_cast<std::uint32_t>(v));
  return static_cast<std::size_t>(Mix(Mix(h, k.tint), k.linear));
}

// Just the first n parts are hashed, so whatever the rest of the array holds has no effect on the
// hash.
std::size_t SdlGraphics::PictureHash::operator()(const PictureKey& k) const {
  std::uint64_t h = Mix(0xcbf29ce484222325ull, reinterpret_cast<std::uintptr_t>(k.src));
  h = Mix(Mix(Mix(h, k.tint), k.linear), static_cast<std::uint64_t>(k.n));
  for (int i = 0; i < k.n; ++i) {
    for (int v : k.parts[i]) h = Mix(h, static_cast<std::uint32_t>(v));
  }
  return static_cast<std::size_t>(h);
}

// Builds in order of need: renderer, tests for the two custom blend modes, textures for surfaces
// that exist already, display size, screen. On a failure `error` gets the step and SDL's text, and
// the half-built object is destroyed on return, which works because the destructor tests the
// window, renderer and base handles before freeing them.
std::unique_ptr<SdlGraphics> SdlGraphics::Create(const Options& o, std::string* error) {
  auto fail = [&](const char* what) -> std::unique_ptr<SdlGraphics> {
    if (error) *error = std::string(what) + ": " + SDL_GetError();
    return nullptr;
  };
  if (!TTF_WasInit() && TTF_Init() != 0) return fail("TTF_Init");
  std::unique_ptr<SdlGraphics> g(new SdlGraphics());
  g->headless_ = o.headless;
  const int w = std::max(1, o.width), h = std::max(1, o.height);
  if (o.headless) {
    // The software renderer draws into a plain memory surface: no display,
    // no video subsystem.
    g->base_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!g->base_) return fail("SDL_CreateRGBSurfaceWithFormat");
    // One pixel is enough for the base surface: the picture itself goes to a target texture of the
    // display's size, which MakeScreen creates.
    g->renderer_ = SDL_CreateSoftwareRenderer(g->base_);
    if (!g->renderer_) return fail("SDL_CreateSoftwareRenderer");
  } else {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      return fail("SDL_InitSubSystem");
    }
    g->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  w, h, SDL_WINDOW_RESIZABLE);
    if (!g->window_) return fail("SDL_CreateWindow");
    g->renderer_ = SDL_CreateRenderer(
        g->window_, -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    if (!g->renderer_) {
      // The first request asks for acceleration and target textures together. The software
      // renderer can draw into textures too, which surfaces and kept copies need.
      g->renderer_ = SDL_CreateRenderer(g->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!g->renderer_) return fail("SDL_CreateRenderer");
  }
  // Colour changes that keep the target's alpha (a colour-write mask).
  auto mode = SDL_ComposeCustomBlendMode(
      SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
      SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
  // When the renderer refuses the mode, alpha_keep_mode_ stays unset, and DoAlphaWriteChanged and
  // RestoreAlpha save and put back the alpha by hand instead.
  if (SDL_SetRenderDrawBlendMode(g->renderer_, mode) == 0) g->alpha_keep_mode_ = mode;
  SDL_SetRenderDrawBlendMode(g->renderer_, SDL_BLENDMODE_BLEND);
  // Only a texture tells whether the renderer copies with a custom mode.
  if (SDL_Texture* probe = SDL_CreateTexture(g->renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, 1, 1)) {
    // For colours that already carry their alpha: the source is added whole and the target keeps
    // its share of 1 - alpha. White at half opacity is stored as 128 and adds 128. If the mode is
    // refused, DrawPremultiplied gets the same result in two steps.
    auto premultiplied = SDL_ComposeCustomBlendMode(
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
        SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    if (SDL_SetTextureBlendMode(probe, premultiplied) == 0) g->premultiplied_mode_ = premultiplied;
    SDL_DestroyTexture(probe);
  }
  SDL_RendererInfo info;
  // This flag turns on the kept copies in Copy and DoSpriteParts; other renderers draw straight
  // from the source.
  g->software_ =
      SDL_GetRendererInfo(g->renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  // The base made the game image before the renderer existed.
  for (const auto& [id, s] : g->surfaces()) g->DoSurfaceCreated(id, s.w, s.h);
  // The size has to be set first, since MakeScreen reads it for the screen texture or the logical
  // size.
  g->SetDisplaySize(w, h);
  g->MakeScreen();
  return g;
}

// Textures go before the renderer that owns them, and the renderer before the window or memory
// surface it draws to. Sources are destroyed directly rather than through DestroySource, as the
// copies made of them go here too.
SdlGraphics::~SdlGraphics() {
  for (auto& [k, c] : copies_) SDL_DestroyTexture(c.tex);
  for (auto& [k, c] : pictures_) SDL_DestroyTexture(c.tex);
  if (restore_tex_.tex) SDL_DestroyTexture(restore_tex_.tex);
  if (opaque_tex_.tex) SDL_DestroyTexture(opaque_tex_.tex);
  for (auto& [k, t] : text_tex_) SDL_DestroyTexture(t.t.tex);
  for (auto& [k, t] : recolored_tex_) SDL_DestroyTexture(t.tex);
  for (auto& [k, t] : sprite_tex_) SDL_DestroyTexture(t);
  for (auto& [k, t] : targets_tex_) SDL_DestroyTexture(t.tex);
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
  if (screen_) SDL_DestroyTexture(screen_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (base_) SDL_FreeSurface(base_);
}

std::string SdlGraphics::renderer_name() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0) return "?";
  return info.name;
}

// Headless, the screen is a texture and is made again at the new size, so its old content is lost.
// With a window, SDL's logical size maps display coordinates to the window's real size, and no
// texture is needed.
void SdlGraphics::MakeScreen() {
  if (!renderer_) return;
  if (headless_) {
    if (screen_) SDL_DestroyTexture(screen_);
    screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                display_width(), display_height());
  } else {
    SDL_RenderSetLogicalSize(renderer_, display_width(), display_height());
  }
}

// Before the renderer exists there is nothing to resize; Create makes the screen itself once it
// has a renderer.
void SdlGraphics::DoDisplayResized(int w, int h) {
  if (!renderer_) return;
  if (window_) SDL_SetWindowSize(window_, w, h);
  MakeScreen();
}

void SdlGraphics::CenterWindow() {
  if (window_) SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// --- Frames.

void SdlGraphics::EndDraw(World& world) {
  // The base closes the frame before the count goes up, so entries stamped during this frame are
  // one frame old when the drops below run.
  Graphics::EndDraw(world);
  ++frames_;
  if (keep_frames_) {
    // The pixels are read before SDL_RenderPresent, because the content of the back buffer is
    // undefined after it.
    SDL_SetRenderTarget(renderer_, headless_ ? screen_ : nullptr);
    ReadTarget(0, 0, display_width(), display_height(), last_frame_);
    last_w_ = display_width();
    last_h_ = display_height();
  }
  if (!headless_) SDL_RenderPresent(renderer_);
  // Looks unused for a while go with their textures.
  DropUnused(recolored_tex_, frames_, [this](auto& e) { DestroySource(e.tex); });
  // Recoloured sprites and text lines are sources of kept copies, so DestroySource takes those
  // copies along. Copies and pictures are nobody's source and are destroyed directly. Plain sprite
  // textures do not age; they stay until the sprite is deleted.
  DropUnused(text_tex_, frames_, [this](auto& e) { DestroySource(e.t.tex); });
  DropUnused(copies_, frames_, kDestroyCopy);
  DropUnused(pictures_, frames_, kDestroyCopy);
}

// Reads from the current render target, so callers set that first. `out` ends as w x h ARGB
// pixels, rows packed without padding, or empty when the size is zero or negative or SDL fails.
bool SdlGraphics::ReadTarget(int x, int y, int w, int h, std::vector<std::uint32_t>& out) {
  out.assign(static_cast<std::size_t>(std::max(0, w)) * std::max(0, h), 0);
  SDL_Rect r{x, y, w, h};
  if (out.empty() ||
      SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4) != 0) {
    out.clear();
    return false;
  }
  return true;
}

bool SdlGraphics::SaveScreenshot(const std::string& path) {
  // last_frame_ is filled by EndDraw while keep_frames_ is on; without a kept frame there is
  // nothing to save.
  if (last_frame_.empty() || last_w_ <= 0) return false;
  // This surface borrows the pixels of last_frame_ without copying them, so the vector must not
  // change until the surface is freed.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(last_frame_.data(), last_w_, last_h_, 32,
                                                      last_w_ * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return false;
  // The screen is opaque; what a drawer left transparent shows as black.
  SDL_Surface* opaque =
      SDL_CreateRGBSurfaceWithFormat(0, last_w_, last_h_, 32, SDL_PIXELFORMAT_RGB888);
  bool ok = false;
  if (opaque) {
    SDL_FillRect(opaque, nullptr, SDL_MapRGB(opaque->format, 0, 0, 0));
    // Blending weighs colours by their alpha over the black: white at alpha 128 is saved as a grey
    // of about 128, where a plain copy would save it as full white.
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(s, nullptr, opaque, nullptr);
    ok = IMG_SavePNG(opaque, path.c_str()) == 0;
    SDL_FreeSurface(opaque);
  }
  SDL_FreeSurface(s);
  return ok;
}

// --- Surfaces.

bool SdlGraphics::DoSurfaceCreated(int id, int w, int h) {
  if (!renderer_) return true;  // the base made the game image before the renderer
  // A refused size leaves no texture under the id, and draws of that surface then do nothing.
  if (w > kMaxSide || h > kMaxSide) return false;
  SDL_Texture* t =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return false;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  // A new target texture has undefined content, so it is cleared to transparent. The previous
  // target comes back afterwards, because a surface may be created in the middle of drawing on
  // another.
  SDL_Texture* prev = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, t);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_SetRenderTarget(renderer_, prev);
  targets_tex_[id] = {t, w, h};
  // No box for an id means the surface is clear. A box left from an earlier surface with this id
  // would claim that something is drawn.
  drawn_.erase(id);
  return true;
}

void SdlGraphics::DoSurfaceFreed(int id) {
  auto it = targets_tex_.find(id);
  if (it == targets_tex_.end()) return;
  // The renderer must not go on drawing into a texture about to be destroyed, so drawing moves to
  // the screen first.
  if (SDL_GetRenderTarget(renderer_) == it->second.tex) {
    SDL_SetRenderTarget(renderer_, headless_ ? screen_ : nullptr);
  }
  // The draws here hand only sprite and text textures to Copy, so no kept copy names a surface
  // texture and a plain destroy is enough.
  SDL_DestroyTexture(it->second.tex);
  targets_tex_.erase(it);
  drawn_.erase(id);
}

// The old content is not carried over: the new texture starts clear. If it cannot be made, the old
// one is gone as well and the result is false.
bool SdlGraphics::DoSurfaceResized(int id, int w, int h) {
  DoSurfaceFreed(id);
  return DoSurfaceCreated(id, w, h);
}

void SdlGraphics::DoTargetChanged(int id) {
  // The id is noted even without a renderer, as Touch and DoClear look up the current surface by
  // it.
  target_id_ = id;
  if (!renderer_) return;
  // Alpha saved for the surface being left goes back now. RestoreAlpha returns to the target it
  // found, so the switch to the new one has to follow it.
  if (kept_target_ != kNoSurface && kept_target_ != id) RestoreAlpha();
  if (id == kNoSurface) {
    SDL_SetRenderTarget(renderer_, headless_ ? screen_ : nullptr);
    return;
  }
  auto it = targets_tex_.find(id);
  // An id without a texture draws on the screen: the screen texture when headless, otherwise the
  // window.
  SDL_SetRenderTarget(renderer_,
                      it == targets_tex_.end() ? (headless_ ? screen_ : nullptr) : it->second.tex);
}

void SdlGraphics::DoClear(Color c, double alpha) {
  SDL_SetRenderDrawColor(renderer_, ColorRed(c), ColorGreen(c), ColorBlue(c), ToByte(alpha));
  SDL_RenderClear(renderer_);
  drawn_.erase(target_id_);
  // A clear replaces all pixels, so the old box goes first. A visible colour then marks the whole
  // surface: the oversized box is clamped, on a 320x240 surface to 0, 0, 320, 240. A transparent
  // clear leaves no box, and the surface counts as empty again.
  if (ToByte(alpha) > 0) Touch(-1, -1, kMaxSide + 1, kMaxSide + 1);
}

// Grows the current surface's box of pixels that may have been drawn on; the right and bottom
// edges are exclusive. A draw from x 10.2 to 20.5 marks 9 to 22. The box may be too big but must
// not be too small, or DoSurface would cut off part of the picture. The screen has no entry and
// keeps no box.
void SdlGraphics::Touch(float x0, float y0, float x1, float y1) {
  auto it = targets_tex_.find(target_id_);
  if (it == targets_tex_.end()) return;
  if (!(x0 <= x1 && y0 <= y1)) return;  // NaN or an empty box
  // A pixel more each way for soft edges and filtering.
  const auto clamp = [](float v, int hi) {
    return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(hi)));
  };
  const Box b{clamp(std::floor(x0) - 1, it->second.w), clamp(std::floor(y0) - 1, it->second.h),
              clamp(std::ceil(x1) + 1, it->second.w), clamp(std::ceil(y1) + 1, it->second.h)};
  // A draw wholly off the surface collapses in the clamp: x from -50 to -10 becomes 0 to 0. Taken
  // into the union, it would stretch the box to the edge for nothing.
  if (b.x0 >= b.x1 || b.y0 >= b.y1) return;
  auto [at, made] = drawn_.try_emplace(target_id_, b);
  if (made) return;
  Box& d = at->second;
  d = {std::min(d.x0, b.x0), std::min(d.y0, b.y0), std::max(d.x1, b.x1), std::max(d.y1, b.y1)};
}

void SdlGraphics::Touch(const SDL_FRect& r) {
  Touch(r.x, r.y, r.x + r.w, r.y + r.h);
}

// The pivot (cx, cy) is relative to the rectangle. The distance to its farthest corner is the
// radius of a circle that holds the rectangle at any angle: 30x40 turned about its corner reaches
// 50 pixels each way.
void SdlGraphics::TouchTurned(const SDL_FRect& r, float cx, float cy) {
  const float rx = std::max(cx, r.w - cx), ry = std::max(cy, r.h - cy);
  const float reach = std::sqrt(rx * rx + ry * ry);
  Touch(r.x + cx - reach, r.y + cy - reach, r.x + cx + reach, r.y + cy + reach);
}

std::vector<std::uint32_t> SdlGraphics::DoReadSurface(int id, int x, int y, int w, int h) {
  auto it = targets_tex_.find(id);
  if (it == targets_tex_.end()) return {};
  // SDL reads only from the current render target, so the surface becomes the target for the read
  // and the previous one returns after it.
  SDL_Texture* prev = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, it->second.tex);
  std::vector<std::uint32_t> px;
  ReadTarget(x, y, w, h, px);
  SDL_SetRenderTarget(renderer_, prev);
  return px;
}

void SdlGraphics::DoAlphaWriteChanged(bool on) {
  // Without the custom blend mode, switching alpha writing off takes a snapshot of the surface's
  // pixels. Draws may then change the alpha freely, and switching on again or leaving the target
  // puts the saved alpha back. The screen is not in targets_tex_, so no snapshot is made for it.
  if (alpha_keep_mode_) return;  // the renderer keeps alpha by itself
  if (on) {
    RestoreAlpha();
    return;
  }
  const int id = target();
  auto it = targets_tex_.find(id);
  if (it == targets_tex_.end()) return;
  kept_target_ = id;
  ReadTarget(0, 0, it->second.w, it->second.h, kept_alpha_);
}

void SdlGraphics::RestoreAlpha() {
  const int id = kept_target_;
  // The mark is cleared at once, so that a second call finds no surface and changes nothing.
  kept_target_ = kNoSurface;
  auto it = targets_tex_.find(id);
  if (it == targets_tex_.end() || kept_alpha_.empty()) return;
  const Tex& t = it->second;
  SDL_Texture* prev = SDL_GetRenderTarget(renderer_);
  SDL_SetRenderTarget(renderer_, t.tex);
  std::vector<std::uint32_t>& now = restored_;
  if (ReadTarget(0, 0, t.w, t.h, now) && now.size() == kept_alpha_.size()) {
    for (std::size_t i = 0; i < now.size(); ++i) {
      // Alpha from the snapshot, colours from now: saved 0x80112233 and current 0xFFAABBCC give
      // 0x80AABBCC.
      now[i] = (kept_alpha_[i] & 0xFF000000u) | (now[i] & 0xFFFFFFu);
    }
    // One texture carries the pixels back, made again only for a bigger surface.
    if (!restore_tex_.tex || restore_tex_.w < t.w || restore_tex_.h < t.h) {
      if (restore_tex_.tex) SDL_DestroyTexture(restore_tex_.tex);
      // Each side grows by itself and never shrinks: after 200x50, a surface of 100x80 makes it
      // 200x80, which serves both sizes.
      const int w = std::max(t.w, restore_tex_.w), h = std::max(t.h, restore_tex_.h);
      restore_tex_ = {
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h),
          w, h};
      if (!restore_tex_.tex) restore_tex_ = {};
      // The pixels must replace those of the surface, alpha included; blending would mix them with
      // what is there.
      if (restore_tex_.tex) SDL_SetTextureBlendMode(restore_tex_.tex, SDL_BLENDMODE_NONE);
    }
    if (restore_tex_.tex) {
      const SDL_Rect r{0, 0, t.w, t.h};
      SDL_UpdateTexture(restore_tex_.tex, &r, now.data(), t.w * 4);
      SDL_SetTextureColorMod(restore_tex_.tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(restore_tex_.tex, 255);
      SDL_RenderCopy(renderer_, restore_tex_.tex, &r, nullptr);
    }
  }
  kept_alpha_.clear();
  SDL_SetRenderTarget(renderer_, prev);
}

// --- Sprites.

SDL_Texture* SdlGraphics::SpriteTexture(const SpriteDef& s, bool flat) {
  // Sprites have a plain look, kept by number until the sprite is deleted, and flat or recoloured
  // looks, kept by key and dropped when unused. A look not found is painted frame by frame into
  // one strip and uploaded.
  const std::vector<ColorReplacement>& pairs = replace_colors();
  const bool plain = pairs.empty() && !flat;
  if (plain) {
    auto it = sprite_tex_.find(s.number);
    if (it != sprite_tex_.end()) return it->second;
  }
  // The key holds just a hash of the colour pairs, so a hit below counts only when the stored
  // pairs are equal too.
  const RecolorKey key{s.number, flat, plain ? 0 : HashPairs(pairs)};
  if (!plain) {
    auto it = recolored_tex_.find(key);
    if (it != recolored_tex_.end()) {
      if (it->second.pairs == pairs) {
        it->second.used = frames_;
        return it->second.tex;
      }
      // Another set with the same hash: this one takes the place.
      DestroySource(it->second.tex);
      recolored_tex_.erase(it);
    }
  }
  // Frames side by side in one strip.
  const int frames = std::max(1, s.frames);
  std::vector<std::uint32_t> strip(static_cast<std::size_t>(s.width) * frames * s.height, 0);
  for (int f = 0; f < frames; ++f) {
    Canvas c(s.width, s.height);
    if (s.paint) s.paint(c, f);
    for (int y = 0; y < s.height; ++y) {
      // Rows of all frames interleave in the strip. With 4 frames 16 pixels wide, row 2 of frame 1
      // starts at pixel (2 x 4 + 1) x 16 = 144.
      std::memcpy(&strip[(static_cast<std::size_t>(y) * frames + f) * s.width],
                  c.data() + static_cast<std::size_t>(y) * s.width, s.width * 4);
    }
  }
  if (flat) {
    // White with the picture's own alpha: the texture's colour modulation then fills the sprite's
    // shape with one solid colour. Colour replacement is left out, as it could not show.
    for (auto& p : strip) p = (p & 0xFF000000u) | 0xFFFFFFu;
  } else if (!pairs.empty()) {
    for (auto& p : strip) p = ReplacePixel(p, pairs);
  }
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     s.width * frames, s.height);
  if (t) {
    SDL_UpdateTexture(t, nullptr, strip.data(), s.width * frames * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  }
  // A texture that could not be made is stored as null as well, so later draws find the null and
  // skip the sprite instead of painting the strip again.
  if (plain)
    sprite_tex_[s.number] = t;
  else
    recolored_tex_[key] = {t, frames_, pairs};
  return t;
}

void SdlGraphics::DoSpriteDeleted(int number) {
  auto it = sprite_tex_.find(number);
  if (it != sprite_tex_.end()) {
    DestroySource(it->second);
    sprite_tex_.erase(it);
  }
  // Looks in any colour set carry the number in their key. One left behind would be drawn for a
  // later sprite with the same number.
  for (auto r = recolored_tex_.begin(); r != recolored_tex_.end();) {
    if (r->first.number == number) {
      DestroySource(r->second.tex);
      r = recolored_tex_.erase(r);
    } else {
      ++r;
    }
  }
}

void SdlGraphics::DoPrepareSprite(const SpriteDef& s) {
  // The plain look; one with a colour set in force is made when drawn.
  if (renderer_ && replace_colors().empty()) SpriteTexture(s, false);
}

// Anything keyed by this texture's address goes before the texture does. A new texture may be
// given the same address, and an old copy would then show the wrong picture. The slots that note
// recent draws are emptied too, so that a new texture does not inherit them.
void SdlGraphics::DestroySource(SDL_Texture* t) {
  if (!t) return;
  auto from_t = [t](const auto& key, const auto&) { return key.src == t; };
  DropWhere(copies_, from_t, kDestroyCopy);
  for (SeenCopy& seen : seen_copies_) {
    if (seen.key.src == t) seen = {};
  }
  DropWhere(pictures_, from_t, kDestroyCopy);
  for (SeenPicture& seen : seen_pictures_) {
    if (seen.key.src == t) seen = {};
  }
  SDL_DestroyTexture(t);
}

// Draws an unturned, unflipped part of a texture. On the software renderer it looks first for a
// copy already scaled and tinted, then bakes one if the same draw repeats, then tries the opaque
// copy for a fading draw, and otherwise draws straight from the source.
void SdlGraphics::Copy(SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst, Color blend,
                       double alpha, bool linear) {
  // The software renderer takes the size as whole pixels.
  const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
  const bool scaled = dw != src.w || dh != src.h;
  // The draw's opacity goes into the copy too: the plain copy of an opaque
  // picture is the fast one.
  const Color look = (static_cast<Color>(ToByte(alpha)) << 24) | (blend & 0xFFFFFF);
  if (software_ && !transient_draws() && (scaled || look != 0xFFFFFFFF) && dw > 0 && dh > 0 &&
      dw <= kMaxCopySide && dh <= kMaxCopySide) {
    // Filtering cannot change an unscaled copy, so linear counts only together with scaling and
    // both settings share one entry. White at opacity 0.5 gives a look of 0x80FFFFFF.
    const CopyKey key{t, src.x, src.y, src.w, src.h, dw, dh, look, linear && scaled};
    KeptCopy* kept = nullptr;
    double fade = 1;  // what the copy still takes of the draw's opacity
    if (auto it = copies_.find(key); it != copies_.end()) {
      kept = &it->second;
    } else {
      // Baking costs more than drawing once, so it waits until Repeats accepts the key; a draw
      // whose size or colour keeps changing should not make a texture each time. The slot comes
      // from the hash, so different keys can share one.
      if (Repeats(seen_copies_[CopyHash{}(key) % seen_copies_.size()], key, frames_)) {
        // Scaled and tinted once, copied as it is into a clear picture.
        SDL_Texture* c = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, dw, dh);
        // Without a texture `kept` stays null, and the ordinary draw at the end serves.
        if (c) {
          SDL_Texture* prev = SDL_GetRenderTarget(renderer_);
          SDL_SetRenderTarget(renderer_, c);
          SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
          SDL_RenderClear(renderer_);
          SDL_SetTextureColorMod(t, ColorRed(blend), ColorGreen(blend), ColorBlue(blend));
          SDL_SetTextureAlphaMod(t, static_cast<Uint8>(look >> 24));
          // The copy has to hold colour and alpha unmixed. Blended into the clear texture, colour
          // 200 at alpha 128 would be stored as about 100, and drawing the copy would multiply it
          // by the alpha a second time.
          SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
          SDL_SetTextureScaleMode(t, key.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
          const SDL_FRect whole{0, 0, static_cast<float>(dw), static_cast<float>(dh)};
          SDL_RenderCopyF(renderer_, t, &src, &whole);
          SDL_SetRenderTarget(renderer_, prev);
          kept = &copies_.emplace(key, KeptCopy{c, frames_}).first->second;
        }
      } else {
        // While it fades, the opaque copy serves at the draw's opacity.
        CopyKey opaque = key;
        // Only the opacity byte differs from the wanted key. At opacity 0.5 the look 0x80FFFFFF
        // finds the copy 0xFFFFFFFF, which is then drawn with alpha 128. An already opaque key is
        // not looked up twice.
        opaque.tint |= 0xFF000000u;
        if (auto it = copies_.find(opaque); opaque.tint != key.tint && it != copies_.end()) {
          kept = &it->second;
          fade = alpha;
        }
      }
    }
    if (kept) {
      kept->used = frames_;
      ApplyTextureState(kept->tex, kWhite, fade);
      const SDL_FRect at{dst.x, dst.y, static_cast<float>(dw), static_cast<float>(dh)};
      SDL_RenderCopyF(renderer_, kept->tex, nullptr, &at);
      Touch(at);
      return;
    }
  }
  ApplyTextureState(t, blend, alpha);
  // This replaces the mode just set from filter(), because the caller decides: text asks for
  // linear whatever the filter setting is.
  SDL_SetTextureScaleMode(t, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_RenderCopyF(renderer_, t, &src, &dst);
  Touch(dst);
}

// Returns packed ARGB pixels and sets *w and *h, or returns an empty vector and leaves both
// untouched when the file cannot be read or a side is zero or over the limit.
std::vector<std::uint32_t> SdlGraphics::DoLoadImage(const std::string& path, int* w, int* h) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return {};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!s) return {};
  // Limits what a damaged or hostile file can make us allocate.
  constexpr int kMaxImageSide = 4096;
  std::vector<std::uint32_t> px;
  if (s->w > 0 && s->h > 0 && s->w <= kMaxImageSide && s->h <= kMaxImageSide) {
    *w = s->w;
    *h = s->h;
    px.resize(static_cast<std::size_t>(s->w) * s->h);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
      // SDL may pad its rows, so they are copied one at a time: the source steps by pitch, the
      // result by width.
      std::memcpy(
          &px[static_cast<std::size_t>(y) * s->w],
          static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch,
          static_cast<std::size_t>(s->w) * 4);
    }
    SDL_UnlockSurface(s);
  }
  SDL_FreeSurface(s);
  return px;
}

// A texture keeps its modulation and modes between draws, so they are set anew for each use.
// Switched-off blending wins over the alpha mask. With the mask wanted but no custom mode, the
// draw blends as usual and RestoreAlpha mends the alpha later.
void SdlGraphics::ApplyTextureState(SDL_Texture* t, Color blend, double alpha) {
  SDL_SetTextureColorMod(t, ColorRed(blend), ColorGreen(blend), ColorBlue(blend));
  SDL_SetTextureAlphaMod(t, ToByte(alpha));
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  if (!blend_enabled())
    mode = SDL_BLENDMODE_NONE;
  else if (!alpha_write() && alpha_keep_mode_)
    mode = static_cast<SDL_BlendMode>(alpha_keep_mode_);
  SDL_SetTextureBlendMode(t, mode);
  SDL_SetTextureScaleMode(t, filter() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void SdlGraphics::DoSprite(const SpriteDef& s, int frame, double left, double top, double w,
                           double h, double x, double y, double xscale, double yscale, double angle,
                           double ox, double oy, Color blend, double alpha, bool flat) {
  if (xscale == 0 || yscale == 0 || alpha <= 0) return;
  SDL_Texture* t = SpriteTexture(s, flat);
  if (!t) return;
  // Both edges rounded, not the start and the size, so that a part ending on
  // its frame's edge takes no column of the next frame.
  const long sx0 = std::lround(left), sx1 = std::lround(left + w);
  const long sy0 = std::lround(top), sy1 = std::lround(top + h);
  // Frames lie side by side, so column 4 of frame 2 in a sprite 16 wide is column 36 of the strip.
  SDL_Rect src{static_cast<int>(frame * s.width + sx0), static_cast<int>(sy0),
               static_cast<int>(sx1 - sx0), static_cast<int>(sy1 - sy0)};
  if (src.w <= 0 || src.h <= 0) return;
  const double ax = std::abs(xscale), ay = std::abs(yscale);
  SDL_FRect dst;
  // SDL mirrors inside the rectangle and wants a positive size, so a flipped part is placed by its
  // mirrored origin. With x 100, w 16 and ox 4, scale 1 starts at 96 and scale -1 at 88; the
  // origin lands on 100 both times.
  dst.x = static_cast<float>(xscale >= 0 ? x - ox * ax : x - (w - ox) * ax);
  dst.y = static_cast<float>(yscale >= 0 ? y - oy * ay : y - (h - oy) * ay);
  dst.w = static_cast<float>(w * ax);
  dst.h = static_cast<float>(h * ay);
  int flip = SDL_FLIP_NONE;
  if (xscale < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (yscale < 0) flip |= SDL_FLIP_VERTICAL;
  if (angle == 0 && flip == SDL_FLIP_NONE) {
    Copy(t, src, dst, blend, alpha, filter());
    return;
  }
  ApplyTextureState(t, blend, alpha);
  // The turning point is relative to the rectangle and works out to (x, y) on the target, flipped
  // or not.
  SDL_FPoint center{static_cast<float>(x - dst.x), static_cast<float>(y - dst.y)};
  // Our angles turn counter-clockwise; SDL's clockwise.
  SDL_RenderCopyExF(renderer_, t, &src, &dst, -angle, &center, static_cast<SDL_RendererFlip>(flip));
  TouchTurned(dst, center.x, center.y);
}

void SdlGraphics::DoSpriteParts(const SpriteDef& s, int frame, const SpritePart* parts,
                                std::size_t n, Color blend, double alpha) {
  const auto each = [&] { Graphics::DoSpriteParts(s, frame, parts, n, blend, alpha); };
  // Other renderers, transient draws and single parts gain nothing from a joint picture, and more
  // than kMaxSpriteParts would not fit the fixed arrays below.
  if (!software_ || transient_draws() || n < 2 || n > kMaxSpriteParts) return each();
  if (alpha <= 0) return;
  SDL_Texture* t = SpriteTexture(s, false);
  if (!t) return;
  // Each part as DoSprite places it. The picture is one copy only when every
  // part lands on whole pixels, unflipped, and no two overlap: then each
  // target pixel takes one blend of the same value either way.
  const Color look = (static_cast<Color>(ToByte(alpha)) << 24) | (blend & 0xFFFFFF);
  PictureKey key{t, look, false, static_cast<int>(n)};
  std::array<SDL_Rect, kMaxSpriteParts> src, dst;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool scaled = false;
  for (std::size_t i = 0; i < n; ++i) {
    const SpritePart& p = parts[i];
    // Written as a negation so that NaN falls back as well as zero and negative scales.
    if (!(p.xscale > 0 && p.yscale > 0)) return each();
    const long sx0 = std::lround(p.left), sx1 = std::lround(p.left + p.w);
    const long sy0 = std::lround(p.top), sy1 = std::lround(p.top + p.h);
    src[i] = {static_cast<int>(frame * s.width + sx0), static_cast<int>(sy0),
              static_cast<int>(sx1 - sx0), static_cast<int>(sy1 - sy0)};
    const auto fx = static_cast<float>(p.x), fy = static_cast<float>(p.y);
    // The cast goes through float first because DoSprite and Copy do the same; going straight from
    // double could give a size one pixel off.
    const int dw = static_cast<int>(static_cast<float>(p.w * p.xscale));
    const int dh = static_cast<int>(static_cast<float>(p.h * p.yscale));
    if (src[i].w <= 0 || src[i].h <= 0 || dw <= 0 || dh <= 0 || fx != std::floor(fx) ||
        fy != std::floor(fy) || std::abs(fx) > kMaxCopySide || std::abs(fy) > kMaxCopySide) {
      return each();
    }
    dst[i] = {static_cast<int>(fx), static_cast<int>(fy), dw, dh};
    scaled = scaled || dw != src[i].w || dh != src[i].h;
    // Parts are copied into the picture without blending, so an overlapping part would replace the
    // one below instead of blending over it.
    for (std::size_t j = 0; j < i; ++j) {
      if (SDL_HasIntersection(&dst[i], &dst[j])) return each();
    }
    x0 = i == 0 ? dst[i].x : std::min(x0, dst[i].x);
    y0 = i == 0 ? dst[i].y : std::min(y0, dst[i].y);
    x1 = i == 0 ? dst[i].x + dw : std::max(x1, dst[i].x + dw);
    y1 = i == 0 ? dst[i].y + dh : std::max(y1, dst[i].y + dh);
  }
  const int bw = x1 - x0, bh = y1 - y0;
  if (bw > kMaxCopySide || bh > kMaxCopySide) return each();
  key.linear = filter() && scaled;
  for (std::size_t i = 0; i < n; ++i) {
    // Places are stored relative to the picture's corner, so a picture that only moves keeps its
    // key: parts at x 100 and 116, later at 200 and 216, are 0 and 16 both times.
    key.parts[i] = {src[i].x,      src[i].y,      src[i].w, src[i].h,
                    dst[i].x - x0, dst[i].y - y0, dst[i].w, dst[i].h};
  }
  KeptCopy* kept = nullptr;
  double fade = 1;  // what the picture still takes of the draw's opacity
  if (auto it = pictures_.find(key); it != pictures_.end()) {
    kept = &it->second;
  } else if (!Repeats(seen_pictures_[PictureHash{}(key) % seen_pictures_.size()], key, frames_)) {
    // While it fades, the opaque picture serves at the draw's opacity.
    PictureKey opaque = key;
    opaque.tint |= 0xFF000000u;
    auto whole = pictures_.find(opaque);
    // With no picture to use, the parts are drawn one by one this time.
    if (opaque.tint == key.tint || whole == pictures_.end()) return each();
    kept = &whole->second;
    fade = alpha;
  } else {
    SDL_Texture* c =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, bw, bh);
    if (!c) return each();
    SDL_Texture* prev = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, c);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureColorMod(t, ColorRed(blend), ColorGreen(blend), ColorBlue(blend));
    SDL_SetTextureAlphaMod(t, static_cast<Uint8>(look >> 24));
    // Colour and alpha are stored unmixed, as in Copy; the blending happens once, when the picture
    // is drawn.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(t, filter() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    for (std::size_t i = 0; i < n; ++i) {
      const SDL_FRect at{static_cast<float>(dst[i].x - x0), static_cast<float>(dst[i].y - y0),
                         static_cast<float>(dst[i].w), static_cast<float>(dst[i].h)};
      SDL_RenderCopyF(renderer_, t, &src[i], &at);
    }
    SDL_SetRenderTarget(renderer_, prev);
    kept = &pictures_.emplace(key, KeptCopy{c, frames_}).first->second;
  }
  kept->used = frames_;
  // The tint is baked into the picture, so only the remaining opacity and the current blend state
  // apply here.
  ApplyTextureState(kept->tex, kWhite, fade);
  const SDL_FRect at{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(bw),
                     static_cast<float>(bh)};
  SDL_RenderCopyF(renderer_, kept->tex, nullptr, &at);
  Touch(at);
}

void SdlGraphics::DoSurface(int id, double x, double y, double xscale, double yscale, Color blend,
                            double alpha) {
  auto it = targets_tex_.find(id);
  if (it == targets_tex_.end() || xscale == 0 || yscale == 0) return;
  SDL_Texture* t = it->second.tex;
  // The result has no flip or angle; the surface's size times the scale gives the rectangle
  // directly.
  SDL_FRect dst{static_cast<float>(x), static_cast<float>(y),
                static_cast<float>(it->second.w * xscale),
                static_cast<float>(it->second.h * yscale)};
  if (premultiplied_surfaces() && blend_enabled() && alpha_write()) {
    // Where nothing was drawn the surface is clear and adds nothing; an
    // unscaled copy takes only the part drawn over.
    auto box = drawn_.find(id);
    if (box == drawn_.end() || alpha <= 0) return;
    SDL_Rect src{0, 0, it->second.w, it->second.h};
    SDL_FRect part = dst;
    // Only at scale 1 do the box's pixels map one to one. A box from (10, 20) to (60, 50), drawn
    // at (100, 100), copies 50x30 pixels to (110, 120). A scaled draw takes the whole surface.
    if (xscale == 1 && yscale == 1) {
      const Box& b = box->second;
      src = {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
      part = {dst.x + b.x0, dst.y + b.y0, static_cast<float>(src.w), static_cast<float>(src.h)};
    }
    DrawPremultiplied(it->second, src, part, blend, alpha);
    Touch(part);
    return;
  }
  ApplyTextureState(t, blend, alpha);
  SDL_RenderCopyF(renderer_, t, nullptr, &dst);
  // The texture goes back to ordinary blending, as DoSurfaceCreated set it.
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  Touch(dst);
}

void SdlGraphics::DrawPremultiplied(const Tex& s, const SDL_Rect& src, const SDL_FRect& dst,
                                    Color blend, double alpha) {
  // The colours carry their alpha already, so the draw's opacity scales them
  // too: target = colour x tint x opacity + target x (1 - alpha x opacity).
  const Uint8 a = ToByte(alpha);
  // Tint and opacity are joined into one factor: red 200 at opacity 0.5 gives 100.
  const Uint8 r = ToByte(ColorRed(blend) / 255.0 * alpha);
  const Uint8 g = ToByte(ColorGreen(blend) / 255.0 * alpha);
  const Uint8 b = ToByte(ColorBlue(blend) / 255.0 * alpha);
  const SDL_ScaleMode scale = filter() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  SDL_SetTextureScaleMode(s.tex, scale);
  if (premultiplied_mode_) {
    SDL_SetTextureColorMod(s.tex, r, g, b);
    SDL_SetTextureAlphaMod(s.tex, a);
    SDL_SetTextureBlendMode(s.tex, static_cast<SDL_BlendMode>(premultiplied_mode_));
    SDL_RenderCopyF(renderer_, s.tex, &src, &dst);
  } else {
    // Fixed modes only: the target is first darkened by the surface's alpha
    // (a black multiply), then takes the surface's colours added through a
    // copy without alpha.
    SDL_SetTextureColorMod(s.tex, 0, 0, 0);
    SDL_SetTextureAlphaMod(s.tex, a);
    // SDL's MUL gives target x colour + target x (1 - alpha). With the colour black only the
    // second term is left: a target of 200 under an opaque pixel at opacity 0.5 drops to about
    // 100.
    SDL_SetTextureBlendMode(s.tex, SDL_BLENDMODE_MUL);
    SDL_RenderCopyF(renderer_, s.tex, &src, &dst);
    if (!opaque_tex_.tex || opaque_tex_.w < s.w || opaque_tex_.h < s.h) {
      if (opaque_tex_.tex) SDL_DestroyTexture(opaque_tex_.tex);
      const int w = std::max(s.w, opaque_tex_.w), h = std::max(s.h, opaque_tex_.h);
      opaque_tex_ = {
          SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, w, h), w,
          h};
      if (!opaque_tex_.tex) opaque_tex_ = {};
    }
    if (opaque_tex_.tex) {
      SDL_Texture* prev = SDL_GetRenderTarget(renderer_);
      SDL_SetRenderTarget(renderer_, opaque_tex_.tex);
      SDL_SetTextureColorMod(s.tex, 255, 255, 255);
      SDL_SetTextureAlphaMod(s.tex, 255);
      // ADD multiplies the source by its alpha, which these colours already carry. The helper
      // texture has no alpha channel, so its colours are added whole. They are copied in
      // unblended, leaving nothing of an earlier surface within src.
      SDL_SetTextureBlendMode(s.tex, SDL_BLENDMODE_NONE);
      // The part keeps its place in the helper, so the same src rectangle serves for the final
      // draw.
      SDL_RenderCopy(renderer_, s.tex, &src, &src);
      SDL_SetRenderTarget(renderer_, prev);
      SDL_SetTextureColorMod(opaque_tex_.tex, r, g, b);
      SDL_SetTextureAlphaMod(opaque_tex_.tex, 255);
      SDL_SetTextureBlendMode(opaque_tex_.tex, SDL_BLENDMODE_ADD);
      SDL_SetTextureScaleMode(opaque_tex_.tex, scale);
      SDL_RenderCopyF(renderer_, opaque_tex_.tex, &src, &dst);
    }
  }
  // The modulation used here must not leak into later uses of the surface's texture.
  SDL_SetTextureColorMod(s.tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(s.tex, 255);
  SDL_SetTextureBlendMode(s.tex, SDL_BLENDMODE_BLEND);
}

// --- Primitives.

void SdlGraphics::ApplyDrawState(bool fill) {
  // Alpha counts as opaque once it rounds to 255, so 0.999 already takes the unblended path.
  // Blending switched off and the alpha mask are decided before that shortcut.
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  if (!blend_enabled())
    mode = SDL_BLENDMODE_NONE;
  else if (!alpha_write() && alpha_keep_mode_)
    mode = static_cast<SDL_BlendMode>(alpha_keep_mode_);
  else if (fill && ToByte(alpha()) == 255)
    mode = SDL_BLENDMODE_NONE;  // the same pixels, written without blending each one
  SDL_SetRenderDrawBlendMode(renderer_, mode);
  SDL_SetRenderDrawColor(renderer_, ColorRed(color()), ColorGreen(color()), ColorBlue(color()),
                         ToByte(alpha()));
}

// Takes x, y pairs, three corners to a triangle. Without a texture SDL uses the renderer's draw
// blend mode, so ApplyDrawState has to run first; the colour travels with the corners.
void SdlGraphics::Geometry(const float* xy, std::size_t floats) {
  const Color c = color();
  SDL_Color col{static_cast<Uint8>(ColorRed(c)), static_cast<Uint8>(ColorGreen(c)),
                static_cast<Uint8>(ColorBlue(c)), ToByte(alpha())};
  static_assert(kGeometryBatch % 6 == 0);
  std::array<SDL_Vertex, kGeometryBatch> v;
  // An incomplete last triangle is left out: 16 floats are 8 corners, of which 6 are drawn. A full
  // disc of 128 slices has 384 corners and goes out in 4 batches.
  const std::size_t corners = floats / 2 - (floats / 2) % 3;
  for (std::size_t at = 0; at < corners; at += kGeometryBatch) {
    const std::size_t n = std::min(kGeometryBatch, corners - at);
    for (std::size_t i = 0; i < n; ++i) {
      v[i] = {{xy[2 * (at + i)], xy[2 * (at + i) + 1]}, col, {0, 0}};
    }
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(n), nullptr, 0);
    // A triangle lies within the bounds of its corners, so marking these points covers the filled
    // area.
    for (std::size_t i = 0; i < n; ++i) {
      Touch(v[i].position.x, v[i].position.y, v[i].position.x, v[i].position.y);
    }
  }
}

void SdlGraphics::DoRect(double x1, double y1, double x2, double y2, bool outline) {
  ApplyDrawState(!outline);
  // The two corners may come in any order: x from 30 to 10 starts at 10 with width 20.
  SDL_FRect r{static_cast<float>(std::min(x1, x2)), static_cast<float>(std::min(y1, y2)),
              static_cast<float>(std::abs(x2 - x1)), static_cast<float>(std::abs(y2 - y1))};
  if (outline)
    SDL_RenderDrawRectF(renderer_, &r);
  else
    SDL_RenderFillRectF(renderer_, &r);
  Touch(r);
}

void SdlGraphics::DoCircle(double x, double y, double r, bool outline) {
  if (r <= 0) return;
  ApplyDrawState(true);
  // Bigger circles get more slices: radius 4 would give 6 and is raised to 16, radius 40 gives 60,
  // and from about 86 it stays at 128.
  const int n = std::clamp(static_cast<int>(r * 1.5), 16, 128);
  std::vector<float>& tri = circle_;
  tri.clear();
  // An outline is a ring one unit thick. Up to radius 1 the inner radius is 0, and the ring closes
  // to a disc. For a filled circle the inner points all lie on the centre, so one triangle makes a
  // slice; a ring needs two.
  const double inner = outline ? std::max(0.0, r - 1) : 0;
  for (int i = 0; i < n; ++i) {
    const double a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
    const float ox0 = static_cast<float>(x + r * std::cos(a0));
    const float oy0 = static_cast<float>(y + r * std::sin(a0));
    const float ox1 = static_cast<float>(x + r * std::cos(a1));
    const float oy1 = static_cast<float>(y + r * std::sin(a1));
    const float ix0 = static_cast<float>(x + inner * std::cos(a0));
    const float iy0 = static_cast<float>(y + inner * std::sin(a0));
    const float ix1 = static_cast<float>(x + inner * std::cos(a1));
    const float iy1 = static_cast<float>(y + inner * std::sin(a1));
    tri.insert(tri.end(), {ix0, iy0, ox0, oy0, ox1, oy1});
    if (outline) tri.insert(tri.end(), {ix0, iy0, ox1, oy1, ix1, iy1});
  }
  Geometry(tri.data(), tri.size());
}

void SdlGraphics::DoLine(double x1, double y1, double x2, double y2, double width) {
  ApplyDrawState(width > 1.0);
  if (width <= 1.0) {
    SDL_RenderDrawLineF(renderer_, static_cast<float>(x1), static_cast<float>(y1),
                        static_cast<float>(x2), static_cast<float>(y2));
    Touch(static_cast<float>(std::min(x1, x2)), static_cast<float>(std::min(y1, y2)),
          static_cast<float>(std::max(x1, x2)), static_cast<float>(std::max(y1, y2)));
    return;
  }
  const double dx = x2 - x1, dy = y2 - y1;
  const double len = std::hypot(dx, dy);
  // A line without length has no direction, and the division below would be by zero.
  if (len == 0) return;
  // The normal, half the width long, goes to both sides: from (0, 0) to (10, 0) at width 4 it is
  // (0, 2), and the strip spans y -2 to 2 as two triangles.
  const double nx = -dy / len * width / 2, ny = dx / len * width / 2;
  const auto f = [](double v) { return static_cast<float>(v); };
  const float quad[] = {f(x1 + nx), f(y1 + ny), f(x2 + nx), f(y2 + ny), f(x2 - nx), f(y2 - ny),
                        f(x1 + nx), f(y1 + ny), f(x2 - nx), f(y2 - ny), f(x1 - nx), f(y1 - ny)};
  Geometry(quad, std::size(quad));
}

// --- Text.

const SdlGraphics::FoundFont& SdlGraphics::FindFont(const FontDef& f, std::string* line) {
  // The separators keep neighbouring fields from running together into the same key. A failed
  // search is remembered too, so each key is searched once, and `line` can be written only by that
  // first search.
  std::string key = f.family;
  key += '\x1f';
  key += f.bold ? '1' : '0';
  key += f.file;
  key += '\x1f';
  key += std::to_string(f.face);
  auto it = font_files_.find(key);
  if (it != font_files_.end()) return it->second;
  FoundFont found;
  if (std::optional<FontFile> file = FindFontFile(f, line)) found = {true, file->file, file->face};
  return font_files_.emplace(std::move(key), std::move(found)).first->second;
}

// Tries out the fonts without keeping them open; Font opens its own handles later. A failure does
// not stop the loop, so one call reports on all fonts.
bool SdlGraphics::OpenFonts(const std::vector<FontDef>& fonts, std::vector<std::string>* lines) {
  bool ok = true;
  std::vector<std::string> tried;  // files opened already
  for (const FontDef& f : fonts) {
    // A grown map shows that FindFont really searched; only then does `line` hold something to
    // report.
    const std::size_t known = font_files_.size();
    std::string line;
    const FoundFont& found = FindFont(f, &line);
    if (font_files_.size() != known && lines) lines->push_back(line);
    if (!found.found) {
      ok = false;
      continue;
    }
    const std::string at = found.file + '\x1f' + std::to_string(found.face);
    // Fonts that differ just in name or size can share a file and face, which is opened once here.
    // The entry is noted before opening, so a broken file is reported once too.
    if (std::find(tried.begin(), tried.end(), at) != tried.end()) continue;
    tried.push_back(at);
    TTF_Font* font = TTF_OpenFontIndex(found.file.c_str(), std::max(1, f.size), found.face);
    if (!font) {
      ok = false;
      if (lines) {
        lines->push_back("FATAL ERROR: font: " + found.file + " (face " +
                         std::to_string(found.face) + ") cannot be opened: " + TTF_GetError());
      }
      continue;
    }
    TTF_CloseFont(font);
  }
  return ok;
}

TTF_Font* SdlGraphics::Font(const FontDef& f) {
  // The lookup goes by name alone, so two definitions under one name would get the first one's
  // size and outline.
  auto it = fonts_.find(f.name);
  if (it != fonts_.end()) return it->second;
  const FoundFont& found = FindFont(f, nullptr);
  TTF_Font* font =
      found.found ? TTF_OpenFontIndex(found.file.c_str(), f.size, found.face) : nullptr;
  if (font && f.outline > 0) TTF_SetFontOutline(font, f.outline);
  fonts_[f.name] = font;  // null stays null: the file is missing
  return font;
}

// Gives the texture of one line, made on first use, or null when there is nothing to draw. It is
// rendered in white and coloured when drawn, so one texture serves text of any colour.
const SdlGraphics::TextTex* SdlGraphics::LineTexture(const FontDef& f, std::string_view line) {
  text_key_.assign(f.name);
  text_key_ += '\x1f';
  text_key_.append(line);
  auto it = text_tex_.find(text_key_);
  if (it != text_tex_.end()) {
    it->second.used = frames_;
    return &it->second;
  }
  TTF_Font* font = Font(f);
  // Blank lines have no texture; DoText still moves down past them.
  if (!font || line.empty()) return nullptr;
  // SDL_ttf wants a terminated string and a view need not end with one, so the line is copied into
  // a buffer that is used again.
  measure_.assign(line);
  SDL_Surface* surf = TTF_RenderUTF8_Blended(font, measure_.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surf) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surf);
  TextTex tt{{t, surf->w, surf->h}, frames_};
  SDL_FreeSurface(surf);
  if (!t) return nullptr;
  return &text_tex_.emplace(text_key_, tt).first->second;
}

double SdlGraphics::DoTextWidth(const FontDef& f, std::string_view line) {
  TTF_Font* font = Font(f);
  // A missing font is measured by the base, so layout still gets a width.
  if (!font) return Graphics::DoTextWidth(f, line);
  int w = 0, h = 0;
  measure_.assign(line);
  if (TTF_SizeUTF8(font, measure_.c_str(), &w, &h) != 0) return 0;
  return w;
}

double SdlGraphics::DoLineHeight(const FontDef& f) {
  TTF_Font* font = Font(f);
  return font ? TTF_FontLineSkip(font) : Graphics::DoLineHeight(f);
}

void SdlGraphics::DoText(const FontDef& f, double x, double y, std::string_view text, double xs,
                         double ys, double angle, double line_sep) {
  // Text has one line more than it has line breaks, so "a\n" counts as two, the last one blank;
  // the loop below visits the same number.
  const auto lines = static_cast<double>(1 + std::count(text.begin(), text.end(), '\n'));
  const double lh = line_sep >= 0 ? line_sep : DoLineHeight(f);
  const double total = lh * lines;
  // Offsets are in unscaled units from y and are scaled when used. Three lines of 20 in the middle
  // start at -30, then -10 and 10.
  double oy = valign() == VAlign::kTop ? 0 : valign() == VAlign::kMiddle ? -total / 2 : -total;
  for (std::size_t start = 0;;) {
    const std::size_t nl = text.find('\n', start);
    const std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (const TextTex* tt = LineTexture(f, line)) {
      const double w = tt->t.w;
      const double ox = halign() == HAlign::kLeft ? 0 : halign() == HAlign::kCenter ? -w / 2 : -w;
      SDL_FRect dst{static_cast<float>(x + ox * xs), static_cast<float>(y + oy * ys),
                    static_cast<float>(w * xs), static_cast<float>(tt->t.h * ys)};
      if (angle == 0) {
        Copy(tt->t.tex, SDL_Rect{0, 0, tt->t.w, tt->t.h}, dst, color(), alpha(), true);
      } else {
        ApplyTextureState(tt->t.tex, color(), alpha());
        SDL_SetTextureScaleMode(tt->t.tex, SDL_ScaleModeLinear);
        // The lines share the point (x, y) as their turning centre, expressed relative to each
        // line's rectangle, so a block of text turns as one.
        SDL_FPoint c{static_cast<float>(x - dst.x), static_cast<float>(y - dst.y)};
        SDL_RenderCopyExF(renderer_, tt->t.tex, nullptr, &dst, -angle, &c, SDL_FLIP_NONE);
        TouchTurned(dst, c.x, c.y);
      }
    }
    oy += lh;
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

}  // namespace eng
