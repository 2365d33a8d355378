// A device's report of its own player's events: a client tells the host, the
// host tells the team's peers; a device playing alone sends nothing.
#pragma once

#include "net/knet_protocol.h"

void game_event_emit(int code, const KnetValues& values);
