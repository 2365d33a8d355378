// The game-services free functions. Each addresses every manager there is,
// so each does nothing while none exists (the run's first frame).
#pragma once

#include <string>

#include "engine/platform.h"
#include "engine/types.h"
#include "engine/value.h"

// The manager kind of a system: Play Games on Android, Game Center on iOS and
// tvOS, the desktop imitation on Windows, macOS and Linux, else the base.
const eng::TypeInfo& kvl_gs_manager_type(eng::OsType os);

// Hands the achievement and leaderboard reports of the progress code to the
// manager. A step of the start-up script; tests run it themselves.
void InstallGameServicesLinks();

// Makes the system's manager, signs in silently and returns the manager.
eng::InstanceId kvl_gs_init();

// Hands a text to the manager's cloud save. With a play time or progress above
// 0 the description becomes {"description":..,"playedTime":..,"progressValue":..}
// (each number rounded, present only when above 0), else it is the name.
void kvl_cloud_string_save(const std::string& data, const std::string& name,
                           double played_time = -1, double progress = -1);
// The description kvl_cloud_string_save passes.
std::string kvl_cloud_description(const std::string& name, double played_time, double progress);
void kvl_cloud_erase();
// Fetches the cloud copy when a player is signed in with cloud support.
bool kvl_cloud_sync();
// True without a manager, login consent or cloud support, or when in sync.
bool kvl_cloud_is_sync();
