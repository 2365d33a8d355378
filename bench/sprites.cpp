// One frame of N sprites through our drawing interface, and the same sprites
// drawn with raw SDL calls, on the headless (software) renderer, in the same
// run. BM_Overhead times both in turn and reports their ratio as "overhead".
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <vector>

#include "core/art.h"
#include "engine/backend/headless/headless_graphics.h"
#include "engine/world.h"

namespace {

// Draws one fixed list of placed sprites into a 750 by 414 target in two ways. Scene builds the
// list, and both scene classes keep a reference to it, so it has to outlive them. RawScene uploads
// its textures in its constructor, while InterfaceScene passes sprite numbers to the graphics
// object. Each Frame call selects the target, clears it to black, draws the list in order, flushes
// and restores the default target.
struct Placed {
  int sprite;
  double frame, x, y, angle;
  eng::Color blend;
  double alpha;
};

// Derives every value from the index, so each run draws the same picture. Index 4 gives x = 20 +
// 148 = 168, y = 20 + 212 = 232, angle 60, white and full alpha. The remainders keep x within 20
// to 719 and y within 20 to 399, inside the target.
std::vector<Placed> Scene(int n) {
  std::vector<Placed> out;
  for (int i = 0; i < n; ++i) {
    out.push_back({art::kCharacterBase + 1 + i % 68, static_cast<double>(i % 2),
                   20.0 + (i * 37) % 700, 20.0 + (i * 53) % 380, (i % 4 == 0) ? 15.0 * i : 0,
                   i % 3 ? eng::kWhite : eng::MakeColor(255, 200, 200), i % 5 ? 1.0 : 0.7});
  }
  return out;
}

// The same pictures uploaded by hand as frame strips, drawn with raw SDL calls.
class RawScene {
 public:
  RawScene(SDL_Renderer* r, const std::vector<Placed>& scene) : r_(r), scene_(scene) {
    for (const Placed& p : scene) {
      // Placements repeat sprites after 68 entries, so each sprite number is painted and uploaded
      // once.
      if (tex_.count(p.sprite)) continue;
      const eng::SpriteDef* s = eng::SpriteRegistry::Find(p.sprite);
      std::vector<std::uint32_t> strip(static_cast<std::size_t>(s->width) * s->frames * s->height);
      for (int f = 0; f < s->frames; ++f) {
        eng::Canvas c(s->width, s->height);
        s->paint(c, f);
        // Frames lie side by side, so a strip row spans all of them. With 2 frames of width 10,
        // row 2 of frame 1 starts at (2 * 2 + 1) * 10 = 50.
        for (int y = 0; y < s->height; ++y)
          for (int x = 0; x < s->width; ++x)
            strip[(static_cast<std::size_t>(y) * s->frames + f) * s->width + x] = c.at(x, y);
      }
      SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         s->width * s->frames, s->height);
      // The pitch is in bytes: 4 per pixel over the full strip width, not over one frame.
      SDL_UpdateTexture(t, nullptr, strip.data(), s->width * s->frames * 4);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      tex_[p.sprite] = t;
    }
    target_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 750, 414);
  }
  // Textures must go before their renderer does; the benchmarks ensure this by declaring the
  // graphics object ahead of the scene.
  ~RawScene() {
    SDL_DestroyTexture(target_);
    for (auto& [n, t] : tex_) SDL_DestroyTexture(t);
  }
  void Frame() {
    SDL_SetRenderTarget(r_, target_);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    for (const Placed& p : scene_) {
      const eng::SpriteDef* s = eng::SpriteRegistry::Find(p.sprite);
      SDL_Texture* t = tex_[p.sprite];
      // Colour and alpha modulation stay with the texture, which several placements share, so both
      // are set again before each draw.
      SDL_SetTextureColorMod(t, eng::ColorRed(p.blend), eng::ColorGreen(p.blend),
                             eng::ColorBlue(p.blend));
      SDL_SetTextureAlphaMod(t, static_cast<Uint8>(std::lround(p.alpha * 255)));
      SDL_Rect src{static_cast<int>(p.frame) * s->width, 0, s->width, s->height};
      // Subtracting the origin puts the sprite's origin point, not its top left corner, at x, y.
      SDL_FRect dst{static_cast<float>(p.x - s->xorigin), static_cast<float>(p.y - s->yorigin),
                    static_cast<float>(s->width), static_cast<float>(s->height)};
      // SDL takes the rotation centre relative to the destination rectangle, so the origin is
      // passed without the position.
      SDL_FPoint c{static_cast<float>(s->xorigin), static_cast<float>(s->yorigin)};
      // Unrotated sprites take the plain copy. SDL turns clockwise for positive angles, so the
      // negated angle turns the sprite counter-clockwise.
      if (p.angle == 0)
        SDL_RenderCopyF(r_, t, &src, &dst);
      else
        SDL_RenderCopyExF(r_, t, &src, &dst, -p.angle, &c, SDL_FLIP_NONE);
    }
    // SDL may batch draw calls; flushing makes the queued work run inside the timed frame.
    SDL_RenderFlush(r_);
    SDL_SetRenderTarget(r_, nullptr);
  }

 private:
  SDL_Renderer* r_;
  const std::vector<Placed>& scene_;
  std::map<int, SDL_Texture*> tex_;
  SDL_Texture* target_ = nullptr;
};

class InterfaceScene {
 public:
  InterfaceScene(eng::SdlGraphics& g, const std::vector<Placed>& scene)
      : g_(g), scene_(scene), target_(g.CreateSurface(750, 414)) {}
  void Frame() {
    g_.SetTarget(target_);
    g_.Clear(eng::kBlack, 1);
    for (const Placed& p : scene_) {
      g_.DrawSprite(p.sprite, p.frame, p.x, p.y, 1, 1, p.angle, p.blend, p.alpha);
    }
    // Flushed at the same point as the raw scene, so both timings cover the queued drawing.
    SDL_RenderFlush(g_.renderer());
    g_.ResetTarget();
  }

 private:
  eng::SdlGraphics& g_;
  const std::vector<Placed>& scene_;
  int target_;
};

void BM_Interface(benchmark::State& state) {
  auto g = eng::MakeHeadlessGraphics(750, 414, nullptr);
  const std::vector<Placed> scene = Scene(static_cast<int>(state.range(0)));
  InterfaceScene frame(*g, scene);
  for (auto _ : state) frame.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RawSdl(benchmark::State& state) {
  auto g = eng::MakeHeadlessGraphics(750, 414, nullptr);
  const std::vector<Placed> scene = Scene(static_cast<int>(state.range(0)));
  RawScene frame(g->renderer(), scene);
  for (auto _ : state) frame.Frame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Both ways in turn within each iteration, so the machine's load falls on
// both alike; "overhead" is interface time / raw time.
void BM_Overhead(benchmark::State& state) {
  auto g = eng::MakeHeadlessGraphics(750, 414, nullptr);
  const std::vector<Placed> scene = Scene(static_cast<int>(state.range(0)));
  InterfaceScene ours(*g, scene);
  RawScene raw(g->renderer(), scene);
  // The raw scene needs no such frame, as its constructor has already uploaded its textures.
  ours.Frame();  // textures made before timing
  double t_ours = 0, t_raw = 0;
  using clock = std::chrono::steady_clock;
  for (auto _ : state) {
    auto a = clock::now();
    ours.Frame();
    // This reading ends the first interval and starts the second, so no time falls between them.
    auto b = clock::now();
    raw.Frame();
    auto c = clock::now();
    t_ours += std::chrono::duration<double>(b - a).count();
    t_raw += std::chrono::duration<double>(c - b).count();
  }
  // Turns summed seconds into mean microseconds per frame: 0.5 s over 1000 iterations gives 500.
  state.counters["interface_us"] = 1e6 * t_ours / static_cast<double>(state.iterations());
  state.counters["raw_us"] = 1e6 * t_raw / static_cast<double>(state.iterations());
  state.counters["overhead"] = t_raw > 0 ? t_ours / t_raw : 0;
}

BENCHMARK(BM_Interface)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSdl)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Overhead)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
