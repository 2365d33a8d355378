// Network time (the host's local millisecond clock, estimated on a client)
// and the game time read from the game clock.
#pragma once

#include <optional>

#include "engine/world.h"

// What the client link keeps of the time synchronisation, reached with
// world.Get<KnetClientClock>(). The link sets `active` while it exists and
// fills the two corrections from the host's time answers.
struct KnetClientClock {
  bool active = false;
  double game_time_offset = 0;  // host clock minus local clock (ms)
  double game_ping = 0;         // mean one-way latency (ms)
};

// Cadence of the send pass, reached with world.Get<KnetSendCadence>(). The
// pass runs when at least `update_interval` ms of the local clock have passed
// since `update_timestamp` (then sets it to now); knet_flush zeroes it.
struct KnetSendCadence {
  double update_interval = 100;
  double update_timestamp = 0;
};

// Network time now, in whole ms: the local clock, plus the client link's
// offset and latency while one exists.
double knet_current_time(eng::World& world);
double knet_current_time();

// Makes the next send pass leave at once.
void knet_flush(eng::World& world);
void knet_flush();

// Game time of the game clock (the last one made); none when there is no
// game clock. The form with a default gives the default instead.
std::optional<double> knet_game_time();
double knet_game_time(double default_value);
