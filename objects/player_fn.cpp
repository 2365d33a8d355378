/*
 * Resolves an index in two passes: the first matching avatar is kept, a matching puppet overwrites
 * it (the last one wins), and the spawn point is asked when both passes found nothing.
 */
#include "objects/player_fn.h"

#include "engine/world.h"
#include "objects/oPlayer.h"
#include "objects/oPlayerNetworked.h"
#include "objects/psp_fn.h"

std::optional<std::array<double, 2>> player_find_position(int player_index) {
  eng::World& w = eng::World::Current();
  std::optional<std::array<double, 2>> at;
  w.ForEach<oPlayer>([&](oPlayer* p) {
    if (!at && p->player_index == player_index) at = std::array<double, 2>{p->x, p->y};
  });
  w.ForEach<oPlayerNetworked>([&](oPlayerNetworked* p) {
    if (p->player_index == player_index) at = std::array<double, 2>{p->x, p->y};
  });
  return at ? at : psp_position(player_index);
}
