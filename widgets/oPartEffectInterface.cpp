/*
 * Creates particle emitters for a host widget and remembers their ids so that they can all be
 * destroyed together. Both methods work on the current world.
 */
#include "widgets/oPartEffectInterface.h"

#include "engine/world.h"
#include "widgets/oPartEmitter.h"

void oPartEffectInterface::create_particle_object(int system, std::vector<int> types,
                                                  int frame_interval, int max_frames, int per_burst,
                                                  double width, double height, double offset_x,
                                                  double offset_y, std::optional<double> x,
                                                  std::optional<double> y) {
  const bool at = x.has_value() && y.has_value();
  const double px = at ? *x : particles_view_width() / 2;
  const double py = at ? *y : particles_view_height() / 2;
  auto* e = eng::World::Current().Create<oPartEmitter>(px, py, -1000);
  // Set after Create has returned, so these values replace the emitter's defaults, including the
  // particle system its OnCreate chose.
  e->_part_sys = system;
  e->_pts = std::move(types);
  e->frame_interval = frame_interval;
  e->frame_max = max_frames;
  e->_part_total = per_burst;
  e->_pe_w = width;
  e->_pe_h = height;
  e->_pe_offset_x = offset_x;
  e->_pe_offset_y = offset_y;
  // An id is kept rather than a pointer, since an emitter can end by itself before the host clears
  // it.
  partObjArray.push_back(e->id());
  ++partObj_idx;
}

void oPartEffectInterface::clearParticleObj() {
  eng::World& w = eng::World::Current();
  for (eng::InstanceId id : partObjArray) w.Destroy(id);
  partObj_idx = 0;
  partObjArray.clear();
}
