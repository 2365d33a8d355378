/*
 * Derives network time from the local clock and the client link's published corrections, and holds
 * a one-shot flush request until the send pass collects it.
 */
#include "net/knet_time.h"

#include <cmath>

double knet_current_time(eng::World& world) {
  double t = world.clock().LocalMs();
  const KnetClientClock& client = world.Get<KnetClientClock>();
  // Local 1000.4 with offset 500 and latency 20 gives 1520.
  if (client.active) t += client.game_time_offset + client.game_ping;
  return std::round(t);
}

double knet_current_time() {
  return knet_current_time(eng::World::Current());
}

void knet_flush(eng::World& world) {
  world.Get<KnetFlushFlag>().requested = true;
}

void knet_flush() {
  knet_flush(eng::World::Current());
}

bool knet_take_flush(eng::World& world) {
  KnetFlushFlag& flag = world.Get<KnetFlushFlag>();
  const bool requested = flag.requested;
  // Clearing on read makes several requests before one pass count once.
  flag.requested = false;
  return requested;
}
