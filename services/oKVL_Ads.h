// The namespace of the ad shows: the ad manager raises each stage of an
// interstitial or a rewarded video here. Listeners that cover the screen's
// input or pay a reward follow it.
#pragma once

#include "engine/instance.h"

class oKVL_Ads : public eng::Instance {
  ENG_OBJECT(oKVL_Ads, eng::Instance)
};

inline constexpr int EV_ADSHOW_REWARDED_STARTING = 0;
inline constexpr int EV_ADSHOW_REWARDED_OPENED = 1;
inline constexpr int EV_ADSHOW_REWARDED_FAILED = 2;
inline constexpr int EV_ADSHOW_REWARDED_WATCHED = 3;
inline constexpr int EV_ADSHOW_REWARDED_CLOSED = 4;
inline constexpr int EV_ADSHOW_INTERSTITIAL_STARTING = 5;
inline constexpr int EV_ADSHOW_INTERSTITIAL_OPENED = 6;
inline constexpr int EV_ADSHOW_INTERSTITIAL_FAILED = 7;
inline constexpr int EV_ADSHOW_INTERSTITIAL_CLOSED = 8;
inline constexpr int EV_ADSHOW_BANNER_SHOWN = 10;
