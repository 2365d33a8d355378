/*
 * Keeps a clock correction and a flush flag in one record of the current world: the client link
 * stores its estimate there, and the time query adds it to the local clock.
 */
#include "net/knet_link_time.h"

#include <cmath>

#include "engine/world.h"

// Stand-in until the network clock module is merged.
namespace {
struct LinkTimeStandIn {
  bool active = false;
  double offset = 0, ping = 0;
  bool flush = false;
};
}  // namespace

std::int64_t knet_link_net_time() {
  eng::World& w = eng::World::Current();
  const LinkTimeStandIn& s = w.Get<LinkTimeStandIn>();
  double t = w.clock().LocalMs();
  // A local clock of 1000.4 ms with offset 250 and ping 30 gives 1280; while inactive the stored
  // numbers are ignored and the result is 1000.
  if (s.active) t += s.offset + s.ping;
  return static_cast<std::int64_t>(std::llround(t));
}

void knet_link_set_estimate(bool active, double game_time_offset, double game_ping) {
  LinkTimeStandIn& s = eng::World::Current().Get<LinkTimeStandIn>();
  s.active = active;
  s.offset = game_time_offset;
  s.ping = game_ping;
}

bool knet_link_take_flush() {
  LinkTimeStandIn& s = eng::World::Current().Get<LinkTimeStandIn>();
  const bool f = s.flush;
  // Cleared on reading, so several requests before one take count as one.
  s.flush = false;
  return f;
}

void knet_link_flush() {
  eng::World::Current().Get<LinkTimeStandIn>().flush = true;
}
