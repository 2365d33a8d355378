// The desktop imitation of game services: always signed in, the cloud copy
// is the one line of "DummyCloud.sav" in the device's data folder.
#pragma once

#include <filesystem>
#include <string>

#include "services/oKVL_GameServicesManager.h"

class oKVL_DummyGSManager : public oKVL_GameServicesManager {
  ENG_OBJECT(oKVL_DummyGSManager, oKVL_GameServicesManager)
 public:
  void OnAlarm(int index) override;

  bool HasLoginConsent() override { return true; }
  // Signs in at once: the fetch follows one frame later.
  void Login(bool manual = false) override;
  bool IsLoggedIn() override { return true; }
  bool IsCloudSaveSupported() override { return true; }
  bool IsCloudSaveInSync() override { return true; }
  // Reads the file's first line and raises EV_CLOUD_SAVE_FETCHED with it at once.
  void FetchCloudSave() override;
  // Writes the data as the file's one line, then EV_CLOUD_SAVE_COMMITTED.
  bool SaveToCloud(const std::string& data, const std::string& description) override;
  void EraseCloud() override;

  std::filesystem::path CloudFile() const;

 private:
  // The file held something that is no record; it is moved aside before the
  // next write replaces it.
  bool keep_aside_ = false;
};

// The largest cloud file that is read; a bigger one is kept aside.
inline constexpr std::size_t kDummyCloudMaxBytes = 16u << 20;
