// Network time: the host's local millisecond clock, estimated on a client.
// The game time on top of it is the game clock's (oknet_game).
#pragma once

#include "engine/world.h"

// What the client link keeps of the time synchronisation, reached with
// world.Get<KnetClientClock>(). The link sets `active` while it exists and
// fills the two corrections from the host's time answers.
struct KnetClientClock {
  bool active = false;
  double game_time_offset = 0;  // host clock minus local clock (ms)
  double game_ping = 0;         // mean one-way latency (ms)
};

// Set by knet_flush, reached with world.Get<KnetFlushFlag>(): the send pass
// takes it (knet_take_flush) and, when it was set, runs at once instead of
// waiting for its interval.
struct KnetFlushFlag {
  bool requested = false;
};

// Network time now, in whole ms: the local clock, plus the client link's
// offset and latency while one exists.
double knet_current_time(eng::World& world);
double knet_current_time();

// Makes the next send pass leave at once.
void knet_flush(eng::World& world);
void knet_flush();
// For the send pass: whether a flush was asked for since the last call.
bool knet_take_flush(eng::World& world);
