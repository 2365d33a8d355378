#include "core/Data_Ctrl.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "core/RUQ_GameData.h"
#include "core/audio_fn.h"
#include "core/cloud_save_events.h"
#include "core/datetime_utils.h"
#include "core/helper_fn.h"
#include "core/kvl_gamedata.h"
#include "core/kvle_events.h"
#include "core/l10n.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/world.h"

ENG_REGISTER(Data_Ctrl);

namespace {

void LogLine(const std::string& line) {
  eng::World::Current().log().Write(line);
}
// A record as it goes into a log line.
std::string RecordText(const eng::Value& rec) {
  return eng::LogText(eng::JsonWrite(rec));
}

DataCtrlLinks& Links() {
  return eng::World::Current().Get<DataCtrlLinks>();
}

void SaveToCloud(const std::string& data, double played) {
  if (const auto& save = Links().save_to_cloud) save(data, "AutoSave", played);
}

// Puts the merged record into effect on whoever uses it now; a manager that
// does not exist yet has not subscribed and is skipped.
void ApplyRecord(const eng::Value& rec) {
  toggle_music(rec.Get("music_on").AsBool(true));
  toggle_sound(rec.Get("sound_on").AsBool(true));
  l10n_set_curr_lang_idx(DataCtrlLanguageIndex(rec.Get("lang_idx")));
  // The merge leaves a yes only where both copies said yes.
  const eng::Value& analytics = rec.Get("analytics");
  const bool yes = (analytics.IsBool() && analytics.AsBool()) ||
                   (analytics.IsNumber() && analytics.AsNumber() == 1);
  if (!yes) {
    if (const auto& withdraw = Links().analytics_withdrawn) withdraw();
  }
  eng::Value params = kvle_getEventParams();
  params.Set("record", rec);
  kvle_dispatchEvent(EV_RECORD_MERGED, params, Data_Ctrl::StaticType());
  kvle_releaseEventParams(params);
}

}  // namespace

int DataCtrlCharacterId(const eng::Value& char_id) {
  // Without a roster registered, only the lower end is known.
  const auto& roster = Links().last_character_id;
  const double last = roster ? roster() : std::numeric_limits<int>::max();
  double id = char_id.IsNumeric() ? char_id.AsNumber() : 1;
  if (std::isnan(id)) id = 1;
  // Clamped before the cast: a huge value from a file has no integer form.
  id = std::clamp(std::trunc(id), 1.0, std::max(last, 1.0));
  return static_cast<int>(id);
}

int DataCtrlLanguageIndex(const eng::Value& lang_idx) {
  // Only the ten languages are choices; anything else follows the device.
  const double i = lang_idx.IsNumber() ? lang_idx.AsNumber() : KVL_NONE;
  if (i >= 0 && i <= 9 && i == std::floor(i)) return static_cast<int>(i);
  return KVL_NONE;
}

void Data_Ctrl::OnCreate() {
  eng::Instance::OnCreate();
  persistent = true;
  eng::World& w = world();
  // The managers' creation does not read the record, so they may come first.
  if (const auto& create = Links().create_managers) create(*this);
  alarm[0] = 1;
  _save_data =
      kvl_gamedata_init(RUQ_GameData, "DefaultSave.dat", w.Get<kvl_save_settings>().game_key);

  // What the file or the cookie held is never overwritten before it is kept
  // aside: a better reader may still save that progress.
  SaveLoadResult loaded = kvl_gamedata_load_result();
  const SaveKeep keep = !loaded.from_file                          ? SaveKeep::kCopyCookie
                        : loaded.status == SaveLoadStatus::kLoaded ? SaveKeep::kCopyFile
                                                                   : SaveKeep::kMoveFile;
  if (loaded.status == SaveLoadStatus::kLoaded) {
    LogLine("Loaded gamedata from file: " + RecordText(loaded.record));
    // Ours holds only the defaults, so the file wins even with no more play
    // time: a first start's save holds 0. The next save replaces the file
    // with what merged; a copy keeps the rest.
    if (MergeGameSaves(_save_data, loaded.record, SaveMerge::kOverDefaults) !=
        MergeOutcome::kMerged) {
      kvl_gamedata_keep_aside(keep);
    }
    // A file that gave no install time leaves this run's start as the install.
    if (!(_save_data.Get("time_install").AsNumber() > 0)) MarkInstallTime(_save_data);
  } else {
    const bool kept = loaded.status != SaveLoadStatus::kUnreadable || kvl_gamedata_keep_aside(keep);
    MarkInstallTime(_save_data);
    LogLine("Initialized local savedata @" + _save_data.Get("time_install").ToString());
    if (kept) {
      kvl_gamedata_save(_save_data);
    } else {
      LogLine("### Running on the defaults without saving");
    }
  }
  kvle_addEventListener(oKVL_GSEvents_CloudSave::StaticType(), this);
  kvle_addEventListener(oKVL_SaveEvents::StaticType(), this);
}

void Data_Ctrl::OnAlarm(int index) {
  if (index != 0) return;
  if (const auto& start = Links().start_game_services) gs_manager = start();
}

void Data_Ctrl::OnEarlyUpdate() {
  // Menus, lobby and games all count; time without frames does not.
  const double played = _save_data.Get("time_played").AsNumber();
  _save_data.Set("time_played", played + world().delta_time_us() / 1000.0);
}

void Data_Ctrl::OnAsync(eng::AsyncKind kind, const eng::Value& data) {
  // A phone may end an app in the background without another word.
  if (kind == eng::AsyncKind::kSystem &&
      data.Get(eng::kSystemEventType).AsText() == eng::kSystemAppBackground) {
    SaveNow("the app goes to the background");
  }
}

void Data_Ctrl::OnGameEnd() {
  SaveNow("the game ends");
}

void Data_Ctrl::SaveNow(const std::string& why) {
  // The save writes a temporary file and renames it: a failure leaves the
  // last save whole.
  if (kvl_gamedata_save(_save_data) >= 0) {
    LogLine("Saved the record: " + why);
  } else {
    LogLine("### Could not save the record as " + why + "; the last save stays");
  }
}

void Data_Ctrl::MarkInstallTime(eng::Value record) {
  record.Set("time_install", datetime_to_secs_since_ruq_epoch(date_current_datetime()));
}

MergeOutcome Data_Ctrl::MergeGameSaves(eng::Value ours, const eng::Value& theirs, SaveMerge how) {
  const eng::Value& their_time = theirs.Get("time_played");
  const eng::Value& our_time = ours.Get("time_played");
  // A copy without a play time is not a shorter game but a broken one.
  if (!their_time.IsNumber()) {
    LogLine("Rejected remote data: it holds no number in time_played.\n" + RecordText(theirs));
    return MergeOutcome::kNoPlayTime;
  }
  if (how == SaveMerge::kPlayedLonger && !(their_time.AsNumber() > our_time.AsNumber())) {
    LogLine("Rejected remote data: ours was played longer.\n" + RecordText(theirs));
    return MergeOutcome::kRejected;
  }
  try {
    kvl_gamedata_merge(ours, theirs);
    kvl_gamedata_merge_fields(ours, theirs, RUQ_GameData_fields());
    if (!(ours.Get("time_install").AsNumber() > 0)) MarkInstallTime(ours);
    ApplyRecord(ours);
  } catch (const std::exception& e) {
    LogLine(std::string("Failed merging data: corrupted?\n") + e.what() + "\n" +
            RecordText(theirs));
    return MergeOutcome::kCorrupt;
  }
  return MergeOutcome::kMerged;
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
    LogLine("Merging with remote JSON: " + RecordText(parsed.value));
    // A copy that cannot be weighed is answered as an unreadable one is.
    if (MergeGameSaves(_save_data, parsed.value) == MergeOutcome::kNoPlayTime) {
      PushToCloud();
      return;
    }
    LogLine("Merge result: " + RecordText(_save_data));
    return;
  }
  LogLine("Failed to parse remote JSON: " + parsed.error);
  PushToCloud();
}

void Data_Ctrl::PushToCloud() {
  const std::string json = eng::JsonWrite(_save_data);
  LogLine("Preparing to save JSON to cloud: " + eng::LogText(json));
  SaveToCloud(json, _save_data.Get("time_played").AsNumber());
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
      SaveToCloud(params.Get("data_string").AsText(), _save_data.Get("time_played").AsNumber());
    }
  }
}
