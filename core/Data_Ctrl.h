// The data controller: owns the saved record while the game runs. It makes the
// record with the game's type, file and key, loads and merges the save file
// (or marks the install and writes the file on a first start), counts play
// time, starts the game services a frame later, merges a copy fetched from the
// cloud and sends every local save on to the cloud.
//
// It must be created before any other instance that reads the record, since
// the first kvl_gamedata_init fixes the record's type, file and key.
#pragma once

#include <functional>
#include <string>

#include "core/helper_fn.h"
#include "engine/instance.h"

// How another copy of the record is weighed against the running one.
enum class SaveMerge {
  kPlayedLonger,  // a cloud copy: taken only when it was played longer
  kOverDefaults,  // the save file at start-up, when ours holds nothing but the defaults
};
enum class MergeOutcome {
  kMerged,
  kRejected,    // played no longer than ours
  kNoPlayTime,  // no number in time_played: it cannot be weighed at all
  kCorrupt,     // a value in it cut the merge short
};

class Data_Ctrl : public eng::Instance {
  ENG_OBJECT(Data_Ctrl, eng::Instance)
 public:
  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnEarlyUpdate() override;
  void OnAsync(eng::AsyncKind kind, const eng::Value& data) override;
  // The play time since the last save would be lost otherwise.
  void OnGameEnd() override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;

  static void MarkInstallTime(eng::Value record);
  // Merges theirs into ours (for a cloud copy only when it was played
  // longer), then applies the result (settings and language here, the rest
  // through EV_RECORD_MERGED). Does not save.
  static MergeOutcome MergeGameSaves(eng::Value ours, const eng::Value& theirs,
                                     SaveMerge how = SaveMerge::kPlayedLonger);

  eng::Value _save_data;
  eng::InstanceId gs_manager = KVL_NONE;

 private:
  void OnCloudSaveFetched(const eng::Value& params);
  void PushToCloud();
  // Writes the record now; `why` goes into the log line.
  void SaveNow(const std::string& why);
};

// Raised on the Data_Ctrl namespace after a merge, with the merged record as
// "record": the managers above the framework (gifts, missions, the character)
// subscribe and put their part of it into effect.
inline constexpr int EV_RECORD_MERGED = 0;

// What the data controller asks of the layers above it. They register their
// parts at start-up; a part nobody registered is skipped.
struct DataCtrlLinks {
  // Runs first in the controller's creation (the mission and feed managers);
  // it must not read the record.
  std::function<void(const Data_Ctrl&)> create_managers;
  // Picks the platform's game-services manager and signs in silently.
  std::function<eng::InstanceId()> start_game_services;
  // Hands a text to the cloud save: data, description, play time in ms.
  std::function<void(const std::string&, const std::string&, double)> save_to_cloud;
  // The roster's last character id.
  std::function<int()> last_character_id;
  // A merged record that holds no analytics consent: what was let through
  // under an earlier yes stops at once.
  std::function<void()> analytics_withdrawn;
};

// The character a saved char_id stands for, kept inside the roster.
int DataCtrlCharacterId(const eng::Value& char_id);
// The language a saved lang_idx stands for: 0 to 9, or none (-4) to follow the device.
int DataCtrlLanguageIndex(const eng::Value& lang_idx);
