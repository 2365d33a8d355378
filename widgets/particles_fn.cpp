#include "widgets/particles_fn.h"

#include "core/init.h"
#include "engine/world.h"
#include "objects/oCam.h"
#include "widgets/particles_table.h"

namespace {

eng::World& W() {
  return eng::World::Current();
}

// The table is built by the start-up script, before the first room.
[[maybe_unused]] const bool init_step_registered = [] {
  init_register_step(&particles_fn_build_table);
  return true;
}();

}  // namespace

ParticlesFn& particles_fn() {
  return W().Get<ParticlesFn>();
}

int pt_handle(int index) {
  const std::vector<int>& pts = particles_fn().pts;
  if (index < 0 || index >= static_cast<int>(pts.size())) return KVL_NONE;
  return pts[index];
}

void particles_fn_build_table() {
  ParticlesFn& fn = particles_fn();
  if (!fn.pts.empty()) return;
  eng::Particles& ps = W().particles();
  fn.pts = particles_build_types(ps);
  // Their pictures are made now, not in the frame a burst first shows them.
  eng::Graphics& g = W().graphics();
  for (int handle : fn.pts) {
    if (const eng::ParticleType* t = ps.Type(handle)) {
      g.PrepareSprite(t->sprite >= 0 ? t->sprite : eng::Particles::ShapeSprite(t->shape));
    }
  }
}

void kvl_particles_init() {
  ParticlesFn& fn = particles_fn();
  if (fn.ui_ps != KVL_NONE) return;
  eng::Particles& ps = W().particles();
  fn.app_ps0 = ps.CreateSystem();
  fn.app_ps1 = ps.CreateSystem();
  fn.ui_ps = ps.CreateSystem();
  ps.SetDepth(fn.ui_ps, UI_PS_DEPTH);
  ps.SetDepth(fn.app_ps0, APP_PS0_DEPTH);
  ps.SetDepth(fn.app_ps1, APP_PS1_DEPTH);
  ps.SetAutomaticDraw(fn.ui_ps, false);
}

void kvl_particles_destroy() {
  ParticlesFn& fn = particles_fn();
  eng::Particles& ps = W().particles();
  for (int* sys : {&fn.ui_ps, &fn.app_ps0, &fn.app_ps1}) {
    ps.DestroyEmitters(*sys);
    ps.DestroySystem(*sys);
    // The game systems go back to none too: a later use finds nothing instead
    // of a stale number.
    *sys = KVL_NONE;
  }
}

double particles_view_width() {
  if (oCam* cam = W().First<oCam>()) return cam->current_width;
  return W().graphics().gui_width();
}

double particles_view_height() {
  if (oCam* cam = W().First<oCam>()) return cam->current_height;
  return W().graphics().gui_height();
}

void kvlp_confetti_burst() {
  eng::Particles& ps = W().particles();
  const int sys = particles_fn().ui_ps;
  const double cx = particles_view_width() / 2;
  // A band 60 px high just above the top edge: the confetti falls into view.
  for (int k = 0; k < 7; ++k) {
    const int em = ps.CreateEmitter(sys);
    ps.SetRegion(em, cx - 150, cx + 150, -60, 0, eng::EmitterShape::kRectangle,
                 eng::EmitterDistribution::kInverseGaussian);
    ps.Burst(em, pt_handle(PT_CONFETTI + k), 15);
    ps.DestroyEmitter(em);
  }
}

void kvlp_gold_burst(int count) {
  eng::Particles& ps = W().particles();
  const double x = particles_view_width() / 2, y = particles_view_height() / 2;
  const int em = ps.CreateEmitter(particles_fn().ui_ps);
  ps.SetRegion(em, x - 10, x + 10, y - 10, y + 10);
  ps.Burst(em, pt_handle(PT_GOLD_COIN), count);
  ps.DestroyEmitter(em);
}
