/*
 * Finds the tween by the id in the update and runs its handler as the tween itself.
 */
#include "objects/tween_peer.h"

void tween_run_callback(const TweenUpdate& update, const eng::TypeInfo& ns, eng::Instance& sender) {
  eng::World& world = sender.world();
  eng::Instance* tween = world.Find(update.tween);
  if (!tween) return;
  world.RunAs(tween, [&] { tween->OnNamespaceEvent(ns, &sender, {}); });
}
