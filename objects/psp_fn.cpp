/*
 * Reaches spawn points by walking them all or through find_spawn_point, where a missing point
 * makes the call do nothing or return none.
 */
#include "objects/psp_fn.h"

#include <cmath>
#include <numbers>

#include "engine/world.h"
#include "objects/oPlayerSpawnPoint.h"

bool psp_try_respawn(double index, double time, double tenths, double x, double y, bool drift,
                     bool unlink) {
  bool taken = false;
  eng::World::Current().ForEach<oPlayerSpawnPoint>([&](oPlayerSpawnPoint* p) {
    // The walk goes on after a point has accepted, so `taken` keeps the respawn from being offered
    // twice.
    if (taken || !p->TryRespawn(index, time, tenths, x, y, drift)) return;
    taken = true;
    if (unlink) p->player = KVL_NONE;
  });
  return taken;
}

void psp_set_player(int index, eng::InstanceId character) {
  if (oPlayerSpawnPoint* p = find_spawn_point(index)) p->player = character;
}

std::optional<std::array<double, 2>> psp_position(int index) {
  if (const oPlayerSpawnPoint* p = find_spawn_point(index))
    return std::array<double, 2>{p->x, p->y};
  return std::nullopt;
}

void psp_place_on_arc(double cx, double cy, double r, double a0, double step) {
  eng::World::Current().ForEach<oPlayerSpawnPoint>([&](oPlayerSpawnPoint* p) {
    if (p->player_index < 0 || p->player_index > 3) return;
    const double a = (a0 + step * p->player_index) * std::numbers::pi / 180;
    // With centre (100, 100), r 50, a0 90 and step 90, player 0 lands at (100, 50), above the
    // centre, and player 1 at (50, 100).
    p->x = p->xstart = cx + r * std::cos(a);
    p->y = p->ystart = cy - r * std::sin(a);
  });
}

void psp_spawn_player(int index) {
  if (oPlayerSpawnPoint* p = find_spawn_point(index)) p->SpawnPlayer();
}
