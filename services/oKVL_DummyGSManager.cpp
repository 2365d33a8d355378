#include "services/oKVL_DummyGSManager.h"

#include <system_error>

#include "core/kvle_events.h"
#include "engine/files.h"
#include "engine/json.h"
#include "engine/world.h"

ENG_REGISTER(oKVL_DummyGSManager);

namespace fs = std::filesystem;

fs::path oKVL_DummyGSManager::CloudFile() const {
  // A device without a data folder (most tests) keeps no cloud file, rather
  // than writing into whatever folder it was started from.
  const fs::path& dir = world().data_dir();
  return dir.empty() ? fs::path() : dir / "DummyCloud.sav";
}

void oKVL_DummyGSManager::Login(bool manual) {
  alarm[0] = 1;
}

void oKVL_DummyGSManager::OnAlarm(int index) {
  if (index == 0) FetchCloudSave();
}

void oKVL_DummyGSManager::FetchCloudSave() {
  const fs::path path = CloudFile();
  std::error_code ec;
  const bool exists = !path.empty() && fs::exists(path, ec);
  std::string text;
  eng::Value line;
  if (exists && eng::ReadTextFile(path, text, kDummyCloudMaxBytes)) {
    line = text.substr(0, text.find('\n'));
    // Whatever is no record would be lost to the local one that answers it;
    // so would an object without its play time, which the merge refuses.
    const eng::JsonResult parsed = eng::JsonParse(line.AsText());
    const bool record =
        parsed.ok && parsed.value.IsMap() && parsed.value.Get("time_played").IsNumber();
    keep_aside_ = !text.empty() && !record;
  } else {
    // Too big, or there but unreadable: not ours to overwrite either.
    keep_aside_ = exists;
  }
  _cloud_savedata = line.IsText() ? line : eng::Value(-4);
  eng::Value p = kvle_getEventParams();
  p.Set("data_string", line);
  RaiseCloudSave(EV_CLOUD_SAVE_FETCHED, p);
  kvle_releaseEventParams(p);
}

bool oKVL_DummyGSManager::SaveToCloud(const std::string& data, const std::string& description) {
  eng::FileOps& ops = eng::FileOpsOf(world());
  const fs::path path = CloudFile();
  if (path.empty()) return false;
  if (keep_aside_) {
    std::error_code ec;
    if (!fs::exists(path, ec)) {
      keep_aside_ = false;
    } else {
      const fs::path kept = eng::MoveAside(ops, path);
      if (kept.empty()) {
        Log("### Could not keep the cloud file " + path.string() +
            " aside; nothing is written to it until it is");
        return false;
      }
      Log("### Kept the unusable cloud file as " + kept.string());
      keep_aside_ = false;
    }
  }
  // A file that cannot be written is skipped without a word, as a phone's
  // failed cloud write is.
  if (!eng::WriteFileAtomic(ops, path, data + "\n").ok()) return false;
  RaiseCloudSave(EV_CLOUD_SAVE_COMMITTED);
  return true;
}

void oKVL_DummyGSManager::EraseCloud() {
  const fs::path path = CloudFile();
  std::error_code ec;
  if (!path.empty() && fs::exists(path, ec)) eng::FileOpsOf(world()).Remove(path);
  keep_aside_ = false;
}
