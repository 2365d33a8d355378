/*
 * Counts frames and gives off bursts until its time is up, placing each particle at random types
 * within a region around its position. The particle system's emitter is made on demand and
 * destroyed in OnCleanUp.
 */
#include "widgets/oPartEmitter.h"

#include <algorithm>

#include "engine/world.h"

ENG_REGISTER(oPartEmitter);

void oPartEmitter::OnCreate() {
  _part_sys = particles_fn().app_ps1;
}

void oPartEmitter::OnEarlyUpdate() {
  // Checked before the burst: with an interval and a maximum of 5, it bursts at frames 0 and 5 and
  // ends at 6, after 40 particles at 20 per burst.
  if (frame_elapsed > frame_max) {
    world().Destroy(this);
    return;
  }
  // If the followed instance is gone, the emitter stays at the last position it copied.
  if (const eng::Instance* target = world().Find(_snap_obj_id)) {
    x = target->x;
    y = target->y;
  }
  // An interval below 1 would divide by zero; it counts as 1.
  const int interval = std::max(1, frame_interval);
  if (frame_elapsed % interval == 0 && !_pts.empty()) {
    eng::Random& rng = world().cosmetic_random();
    for (int k = 0; k < _part_total; ++k) part_burst(pt_handle(_pts[rng.Index(_pts.size())]));
  }
  ++frame_elapsed;
}

void oPartEmitter::part_burst(int type) {
  eng::Particles& ps = world().particles();
  // Made this late so that a _part_sys set after creation is the one used.
  if (_pe == KVL_NONE) _pe = ps.CreateEmitter(_part_sys);
  if (!ps.EmitterExists(_pe) || !ps.TypeExists(type)) return;
  const double cx = x + _pe_offset_x, cy = y + _pe_offset_y;
  ps.SetRegion(_pe, cx - _pe_w / 2, cx + _pe_w / 2, cy - _pe_h / 2, cy + _pe_h / 2);
  ps.Burst(_pe, type, 1);
}

void oPartEmitter::OnCleanUp() {
  world().particles().DestroyEmitter(_pe);
  _pe = KVL_NONE;
}

eng::Instance* create_effect_with_types(const eng::TypeInfo& type, double x, double y, double depth,
                                        const std::vector<int>& pts) {
  eng::Instance* inst = eng::World::Current().Create(type, x, y, depth);
  // The cast is valid only for emitters; other effect types are returned without the list.
  if (inst && object_is_a(inst, oPartEmitter::StaticType())) {
    static_cast<oPartEmitter*>(inst)->_pts = pts;
  }
  return inst;
}
