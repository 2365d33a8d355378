/*
 * Starts from true and lets one player who is not both respawning and drifting turn the answer
 * false.
 */
#include "flow/game_fn.h"

#include "engine/world.h"
#include "objects/oPlayerSpawnPoint.h"

bool is_psp_all_drifting() {
  bool all = true;
  eng::World::Current().ForEach<oPlayerSpawnPoint>([&](oPlayerSpawnPoint* p) {
    if (p->HasPlayer() && !(p->IsRespawning() && p->IsDrifting())) all = false;
  });
  return all;
}
