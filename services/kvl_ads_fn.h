// The ad free functions and the front-end the screens call. Every call
// reaches the run's one manager, and answers safely while there is none.
#pragma once

#include <string>

#include "engine/platform.h"
#include "engine/types.h"
#include "engine/value.h"

class oKVL_Ads;

// The manager kind of a system: Google Mobile Ads on Android (the imitation
// in the test lab) and iOS, the imitation on the desktops, else none (null).
const eng::TypeInfo* kvl_ads_manager_type(eng::OsType os, bool in_test_lab);

// The manager, made on the first call; null on a system without ads. Sets
// `ads_enabled`. On the phones it hands the manager the ad identifiers.
oKVL_Ads* kvl_ads_prep();
// The manager when there is one, without making it.
oKVL_Ads* kvl_ads_manager();
void kvl_ads_init(bool allow_personalised = false);
void kvl_ads_set_volume(double v);
void kvl_ads_enable(bool on);
bool kvl_is_ads_enabled();

// Whether kvl_ads_prep has run this run (the global `ads_enabled`).
bool kvl_ads_enabled_flag();

void Kavelin_ShowInterstitial();
bool Kavelin_IsInterstitialLoaded();
void Kavelin_LoadInterstitial();
void Kavelin_ShowRewardedVideo();
bool Kavelin_IsRewardedVideoLoaded();
void Kavelin_LoadRewardedVideo(const std::string& unit = {});
void Kavelin_ShowBanner();
void Kavelin_HideBanner();
void Kavelin_LoadBanner();
bool Kavelin_IsBannerLoaded();
void Kavelin_SetBannerEnabled(bool on);

// Callback entry points the ad client once called; they do nothing.
void Kavelin_Ad_Loaded(const eng::Value& v);
void Kavelin_Ad_Shown(const eng::Value& v);
void Kavelin_Ad_Hidden();
void Kavelin_Reward_Loaded(const eng::Value& v);
void Kavelin_Reward_Shown(const eng::Value& v);
void Kavelin_Reward_Received(const eng::Value& v);
void Kavelin_Reward_Hidden();
bool Kavelin_Is_Ad_Allowed();
