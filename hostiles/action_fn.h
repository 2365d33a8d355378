// What the enemy actions share: tweens made on the enemy's layer, the leg's
// bullet spawners, and the path registry they give back what they hold.
#pragma once

#include <optional>

#include "engine/types.h"

namespace eng {
class World;
}

class oEnemy;
class oTween;
class oPathManager;

// A tween at the enemy's position on "Instances" with `pattern` (its defaults
// written first), starting at `start` and living `lifetime` ms; not yet added.
oTween* make_action_tween(oEnemy& enemy, const eng::TypeInfo& pattern, double start,
                          bool start_snap, double lifetime);
// A hold: pins the enemy where the tween starts for `lifetime` ms.
oTween* make_hold_tween(oEnemy& enemy, double start, bool start_snap, double lifetime);

// The leg's bullet spawners from `t`: the first after CFG_SPAWNER1_DELAY,
// a second after CFG_SPAWNER2_DELAY unless that is -1, each with its count and
// interval from the body settings (the second defaulting to the first's),
// intro `warn` and, when given, `outro`. A kind without shots adds nothing.
void add_leg_spawners(oEnemy& enemy, double t, double warn, std::optional<double> outro);

// The world's path registry, or null.
oPathManager* path_registry(eng::World& world);

// A body setting as a position (encoded coordinates), or as a path or node
// number for the registry.
double body_x(const oEnemy& enemy, int key, double def);
double body_y(const oEnemy& enemy, int key, double def);
int body_whole(const oEnemy& enemy, int key, double def);
