#include "core/Data_Ctrl.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <string>

#include "core/RUQ_GameData.h"
#include "core/audio_fn.h"
#include "core/datetime_utils.h"
#include "core/kvl_gamedata.h"
#include "core/kvle_events.h"
#include "core/l10n.h"
#include "engine/files.h"
#include "engine/json.h"
#include "engine/world.h"
#include "net/knet_tables.h"
#include "services/instant_app.h"
#include "services/oKVL_GameServicesManager.h"
#include "services/oMissionManager.h"
#include "services/oMsg_data_manager.h"

ENG_REGISTER(Data_Ctrl);

namespace {

void LogLine(const std::string& line) {
  eng::World::Current().log().Write(line);
}

// Puts the merged record into effect on whoever uses it now; a controller
// that does not exist yet is skipped.
void ApplyRecord(const eng::Value& rec) {
  eng::World& world = eng::World::Current();
  toggle_music(rec.Get("music_on").AsBool(true));
  toggle_sound(rec.Get("sound_on").AsBool(true));
  l10n_set_curr_lang_idx(DataCtrlLanguageIndex(rec.Get("lang_idx")));
  // The character goes to the game controller, once there is one.
  if (auto* msg = world.First<oMsg_data_manager>()) {
    msg->LoadGiftTimestamps(rec.Get("gifts"), rec.Get("gift_caps"));
  }
  if (auto* missions = world.First<oMissionManager>()) {
    const eng::Value& m = rec.Get("mission");
    missions->LoadMission(m.At(0), m.At(1));
    missions->LoadMissionCap(rec.Get("mission_ts"));
  }
}

}  // namespace

int DataCtrlCharacterId(const eng::Value& char_id) {
  // The roster: ids 1 to the table's length - 2; 0 stands for no character.
  const auto last = static_cast<std::int64_t>(knet_player_sprite_names().size()) - 2;
  double id = char_id.IsNumeric() ? char_id.AsNumber() : 1;
  if (std::isnan(id)) id = 1;
  // Clamped before the cast: a huge value from a file has no integer form.
  id = std::clamp(std::trunc(id), 1.0, static_cast<double>(last));
  return static_cast<int>(id);
}

int DataCtrlLanguageIndex(const eng::Value& lang_idx) {
  // Only the ten languages are choices; anything else follows the device.
  const double i = lang_idx.IsNumber() ? lang_idx.AsNumber() : eng::kNone;
  if (i >= 0 && i <= 9 && i == std::floor(i)) return static_cast<int>(i);
  return static_cast<int>(eng::kNone);
}

void Data_Ctrl::OnCreate() {
  eng::Instance::OnCreate();
  persistent = true;
  eng::World& w = world();
  // The mission manager's creation does not read the record, so it may come first.
  w.Create<oMissionManager>(x, y, depth);
  alarm[0] = 1;
  _save_data =
      kvl_gamedata_init(RUQ_GameData, "DefaultSave.dat", w.Get<kvl_save_settings>().game_key);

  SaveLoadResult loaded = kvl_gamedata_load_result();
  if (loaded.status == SaveLoadStatus::kLoaded) {
    LogLine("Loaded gamedata from file: " + eng::JsonWrite(loaded.record));
    if (!MergeGameSaves(_save_data, loaded.record)) {
      // The next save replaces the file with what merged before the fault;
      // a copy keeps the rest of that progress.
      const std::string path = kvl_gamedata_file_path();
      const auto kept = eng::CopyAside(eng::FileOpsOf(w), path);
      if (kept.empty()) {
        LogLine("### Could not keep a copy of the save " + path);
      } else {
        LogLine("### Kept a copy of the save that failed to merge as " + kept.string());
      }
    }
  } else {
    // An unreadable file is moved aside, never overwritten: the defaults
    // written next must not destroy progress that a better reader could save.
    if (loaded.status == SaveLoadStatus::kUnreadable && loaded.from_file) {
      const std::string path = kvl_gamedata_file_path();
      const auto kept = eng::MoveAside(eng::FileOpsOf(w), path);
      if (kept.empty()) {
        LogLine("### Could not move the unreadable save " + path + " aside");
      } else {
        LogLine("### Kept the unreadable save as " + kept.string());
      }
    } else if (loaded.status == SaveLoadStatus::kUnreadable) {
      // An unreadable instant-app cookie: the save below replaces it.
      const std::string path = kvl_gamedata_file_path();
      const auto kept = path.empty()
                            ? std::filesystem::path()
                            : eng::WriteAside(eng::FileOpsOf(w), path, ia_get_cookie().AsText());
      if (kept.empty()) {
        LogLine("### Could not keep the unreadable cookie aside");
      } else {
        LogLine("### Kept the unreadable cookie as " + kept.string());
      }
    }
    MarkInstallTime(_save_data);
    LogLine("Initialized local savedata @" + _save_data.Get("time_install").ToString());
    kvl_gamedata_save(_save_data);
  }
  kvle_addEventListener(oKVL_GSEvents_CloudSave::StaticType(), this);
  kvle_addEventListener(oKVL_SaveEvents::StaticType(), this);
}

void Data_Ctrl::OnAlarm(int index) {
  if (index == 0) gs_manager = kvl_gs_init();
}

void Data_Ctrl::OnEarlyUpdate() {
  // Menus, lobby and games all count; time without frames does not.
  const double played = _save_data.Get("time_played").AsNumber();
  _save_data.Set("time_played", played + world().delta_time_us() / 1000.0);
}

void Data_Ctrl::MarkInstallTime(eng::Value record) {
  record.Set("time_install", datetime_to_secs_since_ruq_epoch(date_current_datetime()));
}

bool Data_Ctrl::MergeGameSaves(eng::Value ours, const eng::Value& theirs) {
  const eng::Value& their_time = theirs.Get("time_played");
  const eng::Value& our_time = ours.Get("time_played");
  if (!their_time.IsNumber() || !(their_time.AsNumber() > our_time.AsNumber())) {
    LogLine("Rejected remote data: ours was played longer.\n" + eng::JsonWrite(theirs));
    return true;
  }
  try {
    kvl_gamedata_merge(ours, theirs);
    for (const char* f : {"char_id", "mission", "coins", "item_count", "time_install",
                          "gift_counts", "mission_ts", "mission_count"}) {
      kvl_gamedata_use_theirs(ours, theirs, f);
    }
    kvl_gamedata_merge_max(ours, theirs, "games_entered");
    kvl_gamedata_merge_max(ours, theirs, "games_played");
    kvl_gamedata_merge_array_max(ours, theirs, "hiscore", kHiscoreSlots);
    kvl_gamedata_merge_array_max(ours, theirs, "gifts", kGiftTypes);
    kvl_gamedata_merge_array_max(ours, theirs, "gift_caps", kGiftTypes);
    kvl_gamedata_merge_array_max(ours, theirs, "item_level", kItemCount);
    kvl_gamedata_merge_array_max(ours, theirs, "item_selected", kItemCount);
    kvl_gamedata_merge_array_max(ours, theirs, "cover_data", kCoverSlots);
    kvl_gamedata_merge_array_max(ours, theirs, "achievement_steps", kAchievementCount);
    kvl_gamedata_combine_array(ours, theirs, "char_unlocked");
    if (!(ours.Get("time_install").AsNumber() > 0)) MarkInstallTime(ours);
    ApplyRecord(ours);
  } catch (const std::exception& e) {
    LogLine(std::string("Failed merging data: corrupted?\n") + e.what() + "\n" +
            eng::JsonWrite(theirs));
    return false;
  }
  return true;
}

void Data_Ctrl::OnCloudSaveFetched(const eng::Value& params) {
  const eng::Value& text = params.Get("data_string");
  eng::JsonResult parsed = eng::JsonParse(text.IsText() ? text.AsText() : std::string());
  // Only a record can be compared with ours.
  if (parsed.ok && !parsed.value.IsMap()) {
    parsed.ok = false;
    parsed.error = "not a record";
  }
  if (parsed.ok) {
    LogLine("Merging with remote JSON: " + eng::JsonWrite(parsed.value));
    MergeGameSaves(_save_data, parsed.value);
    LogLine("Merge result: " + eng::JsonWrite(_save_data));
    return;
  }
  LogLine("Failed to parse remote JSON: " + parsed.error);
  const std::string json = eng::JsonWrite(_save_data);
  LogLine("Preparing to save JSON to cloud: " + json);
  kvl_cloud_string_save(json, "AutoSave", _save_data.Get("time_played").AsNumber());
}

void Data_Ctrl::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                                 const eng::Value& params) {
  const eng::Value& id = params.Get("id");
  if (id.IsUndefined()) return;
  if (&ns == &oKVL_GSEvents_CloudSave::StaticType()) {
    if (id.AsNumber() == EV_CLOUD_SAVE_FETCHED) OnCloudSaveFetched(params);
    // EV_CLOUD_SAVE_COMMITTED needs nothing; the others are not ours.
  } else if (&ns == &oKVL_SaveEvents::StaticType()) {
    if (id.AsNumber() == EV_SAVE_WRITTEN && params.Get("data_format").AsNumber(-1) == 0) {
      // The saved text itself goes to the cloud.
      kvl_cloud_string_save(params.Get("data_string").AsText(), "AutoSave",
                            _save_data.Get("time_played").AsNumber());
    }
  }
}
