/*
 * Gives its host a trail and a dash burst from two emitters. PlayerVFXCreate must come first:
 * without a host the other methods return at once. The host is only pointed to, not owned, and the
 * bursts read its current position.
 */
#include "objects/oPlayerVFX.h"

#include "engine/world.h"
#include "widgets/particles_fn.h"

void oPlayerVFX::PlayerVFXCreate(eng::Instance& host, int player_index) {
  vfx_host_ = &host;
  // Each index from 0 to 3 has its own trail type: index 2 gets PT_PLAYER_TAIL + 2.
  _part_tail_pt = player_index >= 0 && player_index <= 3 ? PT_PLAYER_TAIL + player_index : KVL_NONE;
  _part_dash0_pt = PT_DASH_BURST;
  _part_dash1_pt = PT_DASH_TAIL;
  eng::Particles& ps = host.world().particles();
  const ParticlesFn& fn = particles_fn();
  _part_tail_pe = ps.CreateEmitter(fn.app_ps0);
  _part_dash0_pe = ps.CreateEmitter(fn.app_ps1);
}

void oPlayerVFX::PlayerVFXDestroy() {
  if (!vfx_host_) return;
  eng::Particles& ps = vfx_host_->world().particles();
  ps.DestroyEmitter(_part_tail_pe);
  ps.DestroyEmitter(_part_dash0_pe);
  _part_tail_pe = _part_dash0_pe = KVL_NONE;
}

void oPlayerVFX::player_part_tail_burst(int type) {
  if (!vfx_host_ || type < 0) return;
  eng::Particles& ps = vfx_host_->world().particles();
  if (!ps.EmitterExists(_part_tail_pe)) return;
  const double x = vfx_host_->x, y = vfx_host_->y;
  if (type == _part_tail_pt) {
    // For a host at (100, 200) this spans x 95 to 105 and y 210 to 216, below its centre.
    ps.SetRegion(_part_tail_pe, x - 5, x + 5, y + 10, y + 16);
    ps.Burst(_part_tail_pe, pt_handle(type), 1);
  } else if (type == PT_DASH_TAIL) {
    // The dash trail reuses the tail emitter, so the region is set anew before each burst.
    ps.SetRegion(_part_tail_pe, x - 15, x + 15, y - 5, y + 25, eng::EmitterShape::kEllipse);
    ps.Burst(_part_tail_pe, pt_handle(type), 2);
  }
}

void oPlayerVFX::player_part_dash_burst() {
  if (!vfx_host_) return;
  eng::Particles& ps = vfx_host_->world().particles();
  if (!ps.EmitterExists(_part_dash0_pe)) return;
  const double x = vfx_host_->x, y = vfx_host_->y;
  ps.SetRegion(_part_dash0_pe, x - 40, x + 40, y - 40, y + 40, eng::EmitterShape::kEllipse);
  ps.Burst(_part_dash0_pe, pt_handle(_part_dash0_pt), 16);
}
