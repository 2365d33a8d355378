// What the links take from the network clock: network time now, the flush
// request of the send pass, and where the client link leaves its estimate.
#pragma once

#include <cstdint>

// Network time now, whole ms (the local clock, corrected on a client).
std::int64_t knet_link_net_time();
// The client link's estimate: host clock minus local clock, and one-way
// latency; `active` is false once no client link exists.
void knet_link_set_estimate(bool active, double game_time_offset, double game_ping);
// True once after knet_flush was called: the send pass then runs at once.
bool knet_link_take_flush();
// Asks for that (the stand-in of knet_flush until the clock module lands).
void knet_link_flush();
