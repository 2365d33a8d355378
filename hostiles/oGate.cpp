/*
 * Dresses a plain obstacle as the gate by choosing its burst type and particle list and its threat
 * level; everything else stays inherited.
 */
#include "hostiles/oGate.h"

#include "engine/world.h"
#include "objects/oEnemyExplosionVFX.h"

ENG_REGISTER(oGate);

void oGate::OnCreate() {
  oObstacle::OnCreate();
  vfx_object_idx = &oEnemyExplosionVFX::StaticType();
  vfx_pts = std::vector<int>{PT_BURST_LIGHT_PINK, PT_BURST_WHITE, PT_BURST_LIME, PT_BURST_GREY,
                             PT_BURST_YELLOW,     PT_BURST_BLUE,  PT_BURST_PINK, PT_BURST_PURPLE};
  _threat_level = -1;
}
