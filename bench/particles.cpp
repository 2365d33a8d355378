// The heaviest particle frame the game makes: twenty enemy explosions at once
// (800 particles), four characters dashing (their tails, puffs and dash
// bursts), a boss defeat shower, a hammer trail and its hit, confetti and a
// gold burst. The load is renewed as the effects end, so every measured frame
// carries about the same number of live particles.
//
// BM_EmitAndAdvance: the emitters' bursts plus the advance of the three
//   systems, per frame; "us_per_particle" divides by the live particles.
// BM_DrawOverhead: the live particles drawn through our interface and the same
//   sprites drawn with raw SDL calls, on the headless renderer; "overhead" is
//   interface time / raw time.
// BM_HeadlessFrame: the whole frame of a headless device with that load.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "core/init.h"
#include "engine/backend/headless/headless_graphics.h"
#include "engine/world.h"
#include "objects/oCam.h"
#include "objects/oEnemyExplosionVFX.h"
#include "ui/UI_Ctrl.h"
#include "widgets/oPartEmitter.h"
#include "widgets/particles_fn.h"

namespace {

// Keeps the load up, frame by frame.
class Load {
 public:
  explicit Load(eng::World& w) : w_(w) {}

  void Frame() {
    eng::Particles& ps = w_.particles();
    ParticlesFn& fn = particles_fn();
    const int f = frame_++;
    if (f % 60 == 0) {
      for (int k = 0; k < 20; ++k) {
        w_.Create<oEnemyExplosionVFX>(80 + 40.0 * k, 150 + 10.0 * (k % 5));
      }
      kvlp_confetti_burst();
      kvlp_gold_burst();
    }
    if (f % 80 == 0) {
      auto* shower = w_.Create<oPartEmitter>(450, 260);
      shower->_pts = {PT_FIREBALL_BOSS_DEFEAT_A, PT_FIREBALL_BOSS_DEFEAT_B};
      shower->_part_total = 8;
      shower->frame_interval = 20;
      shower->frame_max = 80;
      shower->_pe_w = PLAY_FIELD_WIDTH;
      shower->_pe_h = PLAY_FIELD_HEIGHT;
    }
    if (f == 0) {
      auto* trail = w_.Create<oPartEmitter>(300, 400);
      trail->_pts = {PT_LOLLIPOP_TRAIL_A, PT_LOLLIPOP_TRAIL_B};
      auto* hit = w_.Create<oPartEmitter>(600, 380);
      hit->_pts = {PT_LOLLIPOP_HIT_A, PT_LOLLIPOP_HIT_C, PT_LOLLIPOP_HIT_B,
                   PT_LOLLIPOP_HIT_A, PT_LOLLIPOP_HIT_B, PT_LOLLIPOP_HIT_C};
      for (oPartEmitter* e : {trail, hit}) {
        e->_part_total = 1;
        e->frame_interval = 3;
        e->frame_max = 9999999;
      }
      dash_ = ps.CreateEmitter(fn.app_ps1);
    }
    // Four characters on the move, each dashing every 30 frames.
    for (int p = 0; p < 4; ++p) {
      const double x = 150 + 200 * p + 60 * std::sin((f + 20 * p) * 0.05);
      const double y = 300 + 80 * std::cos((f + 20 * p) * 0.04);
      ps.Emit(fn.app_ps0, x, y + 12, pt_handle(PT_PLAYER_TAIL + p), 1);
      ps.Emit(fn.app_ps0, x, y, pt_handle(PT_DASH_TAIL), 2);
      if ((f + 7 * p) % 30 == 0) {
        ps.SetRegion(dash_, x - 20, x + 20, y - 20, y + 20);
        ps.Burst(dash_, pt_handle(PT_DASH_BURST), 16);
      }
    }
  }

  int Live() const {
    const ParticlesFn& fn = particles_fn();
    const eng::Particles& ps = w_.particles();
    return ps.Count(fn.app_ps0) + ps.Count(fn.app_ps1) + ps.Count(fn.ui_ps);
  }

 private:
  eng::World& w_;
  int frame_ = 0;
  int dash_ = KVL_NONE;
};

void BM_EmitAndAdvance(benchmark::State& state) {
  eng::World world;
  eng::World::Scope scope(world);
  init_globals();
  kvl_particles_init();
  ParticlesFn& fn = particles_fn();
  // Nothing draws: the frame is the emitters and the advance.
  world.particles().SetAutomaticDraw(fn.app_ps0, false);
  world.particles().SetAutomaticDraw(fn.app_ps1, false);
  Load load(world);
  for (int k = 0; k < 240; ++k) {
    load.Frame();
    world.RunFrame();
  }
  double live = 0;
  for (auto _ : state) {
    load.Frame();
    world.RunFrame();
    live += load.Live();
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["live"] = live / frames;
  state.counters["us_per_particle"] =
      benchmark::Counter(live, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Keeps what our interface hands the backend, to replay it with raw SDL calls.
class CapturingGraphics : public eng::Graphics {
 public:
  struct Call {
    const eng::SpriteDef* s;
    int frame;
    double x, y, xscale, yscale, angle, ox, oy;
    eng::Color blend;
    double alpha;
  };
  std::vector<Call> calls;

 protected:
  void DoSprite(const eng::SpriteDef& s, int frame, double, double, double, double, double x,
                double y, double xscale, double yscale, double angle, double ox, double oy,
                eng::Color blend, double alpha, bool) override {
    calls.push_back({&s, frame, x, y, xscale, yscale, angle, ox, oy, blend, alpha});
  }
};

class RawParticles {
 public:
  RawParticles(SDL_Renderer* r, const std::vector<CapturingGraphics::Call>& calls)
      : r_(r), calls_(calls) {
    for (const auto& c : calls) {
      if (tex_.count(c.s->number)) continue;
      const eng::SpriteDef* s = c.s;
      std::vector<std::uint32_t> strip(static_cast<std::size_t>(s->width) * s->frames * s->height);
      for (int f = 0; f < s->frames; ++f) {
        eng::Canvas cv(s->width, s->height);
        if (s->paint) s->paint(cv, f);
        for (int y = 0; y < s->height; ++y)
          for (int x = 0; x < s->width; ++x)
            strip[(static_cast<std::size_t>(y) * s->frames + f) * s->width + x] = cv.at(x, y);
      }
      SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         s->width * s->frames, s->height);
      SDL_UpdateTexture(t, nullptr, strip.data(), s->width * s->frames * 4);
      SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      tex_[s->number] = t;
    }
    target_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                PLAY_FIELD_WIDTH, PLAY_FIELD_HEIGHT);
  }
  ~RawParticles() {
    SDL_DestroyTexture(target_);
    for (auto& [n, t] : tex_) SDL_DestroyTexture(t);
  }
  void Frame() {
    SDL_SetRenderTarget(r_, target_);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    for (const auto& c : calls_) {
      if (c.alpha <= 0 || c.xscale == 0) continue;
      SDL_Texture* t = tex_[c.s->number];
      SDL_SetTextureColorMod(t, eng::ColorRed(c.blend), eng::ColorGreen(c.blend),
                             eng::ColorBlue(c.blend));
      SDL_SetTextureAlphaMod(t,
                             static_cast<Uint8>(std::lround(std::clamp(c.alpha, 0.0, 1.0) * 255)));
      SDL_Rect src{c.frame * c.s->width, 0, c.s->width, c.s->height};
      const double ax = std::abs(c.xscale), ay = std::abs(c.yscale);
      SDL_FRect dst{static_cast<float>(c.x - c.ox * ax), static_cast<float>(c.y - c.oy * ay),
                    static_cast<float>(c.s->width * ax), static_cast<float>(c.s->height * ay)};
      SDL_FPoint centre{static_cast<float>(c.ox * ax), static_cast<float>(c.oy * ay)};
      SDL_RenderCopyExF(r_, t, &src, &dst, -c.angle, &centre, SDL_FLIP_NONE);
    }
    SDL_RenderFlush(r_);
    SDL_SetRenderTarget(r_, nullptr);
  }

 private:
  SDL_Renderer* r_;
  const std::vector<CapturingGraphics::Call>& calls_;
  std::map<int, SDL_Texture*> tex_;
  SDL_Texture* target_ = nullptr;
};

// A world at the heavy load, its particles left where a frame put them.
struct LoadedWorld {
  LoadedWorld() : scope(world) {
    init_globals();
    kvl_particles_init();
    Load load(world);
    for (int k = 0; k < 66; ++k) {  // just after a round of explosions
      load.Frame();
      world.RunFrame();
    }
    live = load.Live();
  }
  eng::World world;
  eng::World::Scope scope;
  int live = 0;
};

void BM_DrawOverhead(benchmark::State& state) {
  LoadedWorld lw;
  const ParticlesFn fn = particles_fn();
  eng::Particles& ps = lw.world.particles();
  auto g = eng::MakeHeadlessGraphics(PLAY_FIELD_WIDTH, PLAY_FIELD_HEIGHT, nullptr);
  if (!g) {
    state.SkipWithError("no headless renderer");
    return;
  }
  CapturingGraphics capture;
  for (int sys : {fn.app_ps0, fn.app_ps1, fn.ui_ps}) ps.Draw(sys, capture);
  RawParticles raw(g->renderer(), capture.calls);
  const int target = g->CreateSurface(PLAY_FIELD_WIDTH, PLAY_FIELD_HEIGHT);
  auto ours = [&] {
    g->SetTarget(target);
    g->Clear(eng::kBlack, 1);
    for (int sys : {fn.app_ps0, fn.app_ps1, fn.ui_ps}) ps.Draw(sys, *g);
    SDL_RenderFlush(g->renderer());
    g->ResetTarget();
  };
  ours();  // textures made before timing
  raw.Frame();
  double t_ours = 0, t_raw = 0;
  using clock = std::chrono::steady_clock;
  for (auto _ : state) {
    auto a = clock::now();
    ours();
    auto b = clock::now();
    raw.Frame();
    auto c = clock::now();
    t_ours += std::chrono::duration<double>(b - a).count();
    t_raw += std::chrono::duration<double>(c - b).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["live"] = lw.live;
  state.counters["interface_us"] = 1e6 * t_ours / n;
  state.counters["raw_us"] = 1e6 * t_raw / n;
  state.counters["overhead"] = t_raw > 0 ? t_ours / t_raw : 0;
}

void BM_HeadlessFrame(benchmark::State& state) {
  eng::World world;
  eng::World::Scope scope(world);
  auto g = eng::MakeHeadlessGraphics(DESKTOP_DISPLAY_WIDTH, DESKTOP_DISPLAY_HEIGHT, nullptr);
  if (!g) {
    state.SkipWithError("no headless renderer");
    return;
  }
  world.set_graphics(std::move(g));
  init_globals();
  world.Create<oCam>();
  world.Create<UI_Ctrl>();
  Load load(world);
  for (int k = 0; k < 240; ++k) {
    load.Frame();
    world.RunFrame();
  }
  double live = 0;
  for (auto _ : state) {
    load.Frame();
    world.RunFrame();
    live += load.Live();
  }
  state.counters["live"] = live / static_cast<double>(state.iterations());
}

BENCHMARK(BM_EmitAndAdvance)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawOverhead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
