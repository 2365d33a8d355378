// Game services (sign-in, cloud save): the base manager and the sign-in
// namespace (the cloud-save one is the framework's, core/cloud_save_events.h).
// The phone clients are not on this machine; every platform gets the base
// manager until the desktop imitation with its cloud file is built.
#pragma once

#include <string>

#include "core/cloud_save_events.h"
#include "engine/instance.h"

class oKVL_GSEvents_Login : public eng::Instance {
  ENG_OBJECT(oKVL_GSEvents_Login, eng::Instance)
};
inline constexpr int EV_LOGIN_SUCCEEDED = 0;
inline constexpr int EV_LOGIN_CANCELLED = 1;
inline constexpr int EV_LOGIN_FAILED = 2;

class oKVL_GameServicesManager : public eng::Instance {
  ENG_OBJECT(oKVL_GameServicesManager, eng::Instance)
 public:
  void OnCreate() override;
  // Silent sign-in.
  virtual void Login() {}
  // Writes the cloud copy (when the platform has one).
  virtual void SaveToCloud(const std::string& data, const std::string& description) {}
};

// Makes the platform's manager, signs in silently and returns the manager.
eng::InstanceId kvl_gs_init();

// Hands a text to the manager's cloud save. With a play time or progress above
// 0 the description becomes {"description":..,"playedTime":..,"progressValue":..}
// (each number rounded, present only when above 0). Nothing without a manager.
void kvl_cloud_string_save(const std::string& data, const std::string& description,
                           double played_time = -1, double progress = -1);
