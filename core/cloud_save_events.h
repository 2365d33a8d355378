// The cloud-save event namespace. The game-services managers raise its events;
// the data controller, below them, listens, so the channel lives down here.
#pragma once

#include "engine/instance.h"

class oKVL_GSEvents_CloudSave : public eng::Instance {
  ENG_OBJECT(oKVL_GSEvents_CloudSave, eng::Instance)
};
inline constexpr int EV_CLOUD_SYNC_COMPLETE = 3;  // "data_string" when a cached text exists
inline constexpr int EV_CLOUD_SYNC_CONFLICT = 4;
inline constexpr int EV_CLOUD_SYNC_FAILURE = 5;
inline constexpr int EV_CLOUD_SYNC_INVALIDATED = 6;
inline constexpr int EV_CLOUD_SAVE_COMMITTED = 7;
inline constexpr int EV_CLOUD_SAVE_FETCHED = 8;  // "data_string", maybe "desc_string"
