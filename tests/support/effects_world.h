// A device with the start-up script run (the particle table), the camera and
// the UI controller (the three particle systems), on a manual clock, drawing
// into a recording backend.
#pragma once

#include <memory>
#include <vector>

#include "core/init.h"
#include "engine/world.h"
#include "objects/oCam.h"
#include "support/recording_graphics.h"
#include "ui/UI_Ctrl.h"
#include "widgets/particles_fn.h"

struct EffectsWorld {
  explicit EffectsWorld(std::uint64_t seed = 1) : world(Options(seed, &clock)), scope(world) {
    auto g = std::make_unique<RecordingGraphics>();
    gfx = g.get();
    world.set_graphics(std::move(g));
    init_globals();
    cam = world.Create<oCam>();
    ui = world.Create<UI_Ctrl>();
  }
  void Run(int frames = 1, double seconds = 1.0 / 60) {
    for (int k = 0; k < frames; ++k) world.RunFrame(seconds);
  }
  eng::Particles& ps() { return world.particles(); }
  ParticlesFn& fn() { return particles_fn(); }
  // Living particles of table entry `index` in a system.
  int CountOf(int system, int index) {
    int n = 0;
    if (const auto* all = ps().Living(system)) {
      for (const eng::Particle& p : *all) n += p.type == pt_handle(index);
    }
    return n;
  }

  eng::ManualClock* clock = nullptr;
  eng::World world;
  eng::World::Scope scope;
  RecordingGraphics* gfx = nullptr;
  oCam* cam = nullptr;
  UI_Ctrl* ui = nullptr;

 private:
  static eng::WorldOptions Options(std::uint64_t seed, eng::ManualClock** out) {
    eng::WorldOptions o;
    o.seed = seed;
    auto c = std::make_unique<eng::ManualClock>();
    *out = c.get();
    o.clock = std::move(c);
    return o;
  }
};
