// One frame of N sprites through our drawing interface, and the same sprites
// drawn with raw SDL calls, on the headless (software) renderer. The ratio of
// the two is the engine's overhead; it is printed after the run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "core/art.h"
#include "engine/backend/headless/headless_graphics.h"
#include "engine/world.h"

namespace {

struct Placed {
  int sprite;
  double frame, x, y, angle;
  eng::Color blend;
  double alpha;
};

std::vector<Placed> Scene(int n) {
  std::vector<Placed> out;
  for (int i = 0; i < n; ++i) {
    out.push_back({art::kCharacterBase + 1 + i % 68, static_cast<double>(i % 2),
                   20.0 + (i * 37) % 700, 20.0 + (i * 53) % 380, (i % 4 == 0) ? 15.0 * i : 0,
                   i % 3 ? eng::kWhite : eng::MakeColor(255, 200, 200), i % 5 ? 1.0 : 0.7});
  }
  return out;
}

void BM_Interface(benchmark::State& state) {
  auto g = eng::MakeHeadlessGraphics(750, 414, nullptr);
  eng::World world;
  const std::vector<Placed> scene = Scene(static_cast<int>(state.range(0)));
  const int target = g->CreateSurface(750, 414);
  g->SetTarget(target);
  for (auto _ : state) {
    g->Clear(eng::kBlack, 1);
    for (const Placed& p : scene) {
      g->DrawSprite(p.sprite, p.frame, p.x, p.y, 1, 1, p.angle, p.blend, p.alpha);
    }
    SDL_RenderFlush(g->renderer());
  }
  g->ResetTarget();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RawSdl(benchmark::State& state) {
  auto g = eng::MakeHeadlessGraphics(750, 414, nullptr);
  SDL_Renderer* r = g->renderer();
  const std::vector<Placed> scene = Scene(static_cast<int>(state.range(0)));
  // The same pictures, uploaded by hand as frame strips.
  std::map<int, SDL_Texture*> tex;
  for (const Placed& p : scene) {
    if (tex.count(p.sprite)) continue;
    const eng::SpriteDef* s = eng::SpriteRegistry::Find(p.sprite);
    std::vector<std::uint32_t> strip(static_cast<std::size_t>(s->width) * s->frames * s->height);
    for (int f = 0; f < s->frames; ++f) {
      eng::Canvas c(s->width, s->height);
      s->paint(c, f);
      for (int y = 0; y < s->height; ++y)
        for (int x = 0; x < s->width; ++x)
          strip[(static_cast<std::size_t>(y) * s->frames + f) * s->width + x] = c.at(x, y);
    }
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                       s->width * s->frames, s->height);
    SDL_UpdateTexture(t, nullptr, strip.data(), s->width * s->frames * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    tex[p.sprite] = t;
  }
  SDL_Texture* target =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 750, 414);
  SDL_SetRenderTarget(r, target);
  for (auto _ : state) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const Placed& p : scene) {
      const eng::SpriteDef* s = eng::SpriteRegistry::Find(p.sprite);
      SDL_Texture* t = tex[p.sprite];
      SDL_SetTextureColorMod(t, eng::ColorRed(p.blend), eng::ColorGreen(p.blend),
                             eng::ColorBlue(p.blend));
      SDL_SetTextureAlphaMod(t, static_cast<Uint8>(std::lround(p.alpha * 255)));
      SDL_Rect src{static_cast<int>(p.frame) * s->width, 0, s->width, s->height};
      SDL_FRect dst{static_cast<float>(p.x - s->xorigin), static_cast<float>(p.y - s->yorigin),
                    static_cast<float>(s->width), static_cast<float>(s->height)};
      SDL_FPoint c{static_cast<float>(s->xorigin), static_cast<float>(s->yorigin)};
      if (p.angle == 0)
        SDL_RenderCopyF(r, t, &src, &dst);
      else
        SDL_RenderCopyExF(r, t, &src, &dst, -p.angle, &c, SDL_FLIP_NONE);
    }
    SDL_RenderFlush(r);
  }
  SDL_SetRenderTarget(r, nullptr);
  SDL_DestroyTexture(target);
  for (auto& [n, t] : tex) SDL_DestroyTexture(t);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_Interface)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSdl)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Keeps the times of the run and prints interface / raw per sprite count.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      const std::string name = r.benchmark_name();
      const double t = r.GetAdjustedRealTime();
      const auto slash = name.find('/');
      const std::string arg = name.substr(slash + 1);
      if (name.rfind("BM_Interface", 0) == 0) interface_[arg] = t;
      if (name.rfind("BM_RawSdl", 0) == 0) raw_[arg] = t;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const auto& [arg, t] : interface_) {
      auto it = raw_.find(arg);
      if (it == raw_.end() || it->second <= 0) continue;
      std::printf("engine overhead, %s sprites: %.3f (interface / raw SDL)\n", arg.c_str(),
                  t / it->second);
    }
  }

 private:
  std::map<std::string, double> interface_, raw_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
