// The data controller: owns the saved record while the game runs. It makes the
// record with the game's type, file and key, loads and merges the save file
// (or marks the install and writes the file on a first start), counts play
// time, starts the game services a frame later, merges a copy fetched from the
// cloud and sends every local save on to the cloud.
//
// It must be created before any other instance that reads the record, since
// the first kvl_gamedata_init fixes the record's type, file and key.
#pragma once

#include "engine/instance.h"

class Data_Ctrl : public eng::Instance {
  ENG_OBJECT(Data_Ctrl, eng::Instance)
 public:
  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnEarlyUpdate() override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;

  static void MarkInstallTime(eng::Value record);
  // Merges theirs into ours when theirs was played longer, then applies the
  // result (settings, language, character, gifts, mission). Does not save.
  // False when a corrupt value in theirs cut the merge short.
  static bool MergeGameSaves(eng::Value ours, const eng::Value& theirs);

  eng::Value _save_data;
  eng::InstanceId gs_manager = eng::kNoInstance;

 private:
  void OnCloudSaveFetched(const eng::Value& params);
};

// The character a saved char_id stands for, kept inside the roster.
int DataCtrlCharacterId(const eng::Value& char_id);
// The language a saved lang_idx stands for: 0 to 9, or none (-4) to follow the device.
int DataCtrlLanguageIndex(const eng::Value& lang_idx);
