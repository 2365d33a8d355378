#include "core/kvl_gamedata.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "core/rc4.h"
#include "core/save_event.h"
#include "engine/files.h"
#include "engine/json.h"
#include "engine/world.h"
#include "services/instant_app.h"

ENG_REGISTER(oKVL_SaveEvents);

namespace {

kvl_gamedata_globals& Globals() {
  return eng::World::Current().Get<kvl_gamedata_globals>();
}
void LogLine(const std::string& line) {
  eng::World::Current().log().Write(line);
}

[[noreturn]] void Corrupt(std::string_view name, std::string_view what) {
  throw std::runtime_error(std::string(name) + ": " + std::string(what));
}

// Numbers and truth values are one kind for the merge, as they are to the game.
bool SameKind(const eng::Value& a, const eng::Value& b) {
  if (a.IsNumeric() && b.IsNumeric()) return true;
  return a.kind() == b.kind();
}

// Ours and theirs must both hold the field; logs and says no otherwise.
bool BothHave(const eng::Value& ours, const eng::Value& theirs, std::string_view name) {
  if (!ours.Has(name)) {
    LogLine("Cannot find " + std::string(name) + " in our data; ERROR");
    return false;
  }
  if (!theirs.Has(name)) {
    LogLine("Cannot find " + std::string(name) + " in their data; skipping");
    return false;
  }
  return true;
}

double Number(const eng::Value& v, std::string_view name) {
  if (!v.IsNumeric()) Corrupt(name, "not a number");
  return v.AsNumber();
}

// The field's array; a missing field gives null, anything else that is not an
// array is a corrupt record.
eng::ArrayRef ArrayField(const eng::Value& rec, std::string_view name) {
  const eng::Value& v = rec.Get(name);
  if (v.IsUndefined()) return nullptr;
  if (!v.IsArray()) Corrupt(name, "not an array");
  return v.AsArray();
}

}  // namespace

eng::Value kvl_gamedata(double play_time) {
  eng::Value r = eng::Value::NewMap();
  r.Set("time_played", play_time);
  r.Set("music_on", true);
  r.Set("sound_on", true);
  r.Set("lang_idx", eng::kNone);
  r.Set("analytics", true);
  r.Set("version", 0);
  return r;
}

eng::Value kvl_gamedata_init(kvl_gamedata_constructor constructor, std::string_view file_name,
                             std::string_view key) {
  kvl_gamedata_globals& g = Globals();
  if (g._kvl_save_data_.IsMap()) return g._kvl_save_data_;
  if (constructor) g._kvl_save_data_constructor_ = std::move(constructor);
  if (!g._kvl_save_data_constructor_) g._kvl_save_data_constructor_ = kvl_gamedata;
  g._kvl_save_data_ = g._kvl_save_data_constructor_(0);
  g._kvl_save_filename = file_name.empty() ? "DefaultSave.dat" : std::string(file_name);
  g._kvl_save_key =
      key.empty() ? eng::World::Current().Get<kvl_save_settings>().default_key : std::string(key);
  return g._kvl_save_data_;
}

std::string kvl_gamedata_file_path() {
  const kvl_gamedata_globals& g = Globals();
  const auto& dir = eng::World::Current().data_dir();
  // A device without a data folder (most tests) keeps nothing, rather than
  // writing into whatever folder it was started from.
  if (g._kvl_save_filename.empty() || dir.empty()) return {};
  return (dir / g._kvl_save_filename).string();
}

SaveLoadResult kvl_gamedata_load_result() {
  SaveLoadResult r;
  const kvl_gamedata_globals& g = Globals();
  std::string line;
  bool have_text = false;
  const std::string path = kvl_gamedata_file_path();
  std::error_code ec;
  if (!path.empty() && std::filesystem::exists(path, ec)) {
    r.from_file = true;
    std::string text;
    if (!eng::ReadTextFile(path, text)) {
      LogLine("kvl_gamedata_load: cannot read " + path);
      r.status = SaveLoadStatus::kUnreadable;
      return r;
    }
    line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    have_text = !line.empty();
    if (!have_text) r.status = SaveLoadStatus::kUnreadable;
  } else if (ia_is_instant_app()) {
    eng::Value cookie = ia_get_cookie();
    line = cookie.AsText();
    have_text = !line.empty();
  }
  if (!have_text) return r;
  if (g._kvl_save_key.empty()) {
    r.status = SaveLoadStatus::kNothing;
    return r;
  }

  return kvl_gamedata_read_line(line, g._kvl_save_key, r.from_file);
}

SaveLoadResult kvl_gamedata_read_line(std::string_view line, std::string_view key, bool from_file) {
  SaveLoadResult r;
  r.from_file = from_file;
  r.status = SaveLoadStatus::kUnreadable;
  const std::string json = rc4_decode_string(line, key);
  LogLine((from_file ? "Trying to create struct from:\n" : "Trying to load from cookie:\n") + json);
  eng::JsonResult parsed = eng::JsonParse(json);
  if (!parsed.ok) {
    LogLine("kvl_gamedata_load: " + parsed.error);
    return r;
  }
  // Only an object is a record; anything else would break every field lookup.
  if (!parsed.value.IsMap()) {
    LogLine("kvl_gamedata_load: the saved data is not a record");
    return r;
  }
  r.status = SaveLoadStatus::kLoaded;
  r.record = parsed.value;
  return r;
}

eng::Value kvl_gamedata_load() {
  return kvl_gamedata_load_result().record;
}

int kvl_gamedata_save(eng::Value record) {
  if (!record.IsMap()) record = kvl_gamedata_init();
  eng::World& world = eng::World::Current();
  const kvl_gamedata_globals& g = Globals();
  const std::string path = kvl_gamedata_file_path();
  if (path.empty() || g._kvl_save_key.empty()) {
    LogLine("kvl_gamedata_save: no data folder, save file or key set");
    return -1;
  }
  const std::string json = eng::JsonWrite(record);
  const std::string line = rc4_encode_string(json, g._kvl_save_key);
  eng::WriteResult w = eng::WriteFileAtomic(eng::FileOpsOf(world), path, line);
  if (!w.ok()) {
    LogLine("kvl_gamedata_save: " + w.error);
    return -1;
  }
  if (ia_is_instant_app()) ia_set_cookie(line);
  RaiseSaveWritten(json);
  return w.fd;
}

void kvl_gamedata_merge(eng::Value ours, const eng::Value& theirs) {
  kvl_gamedata_use_theirs(ours, theirs, "time_played");
  kvl_gamedata_use_theirs(ours, theirs, "lang_idx");
  kvl_gamedata_use_theirs(ours, theirs, "analytics");
  kvl_gamedata_merge_max(ours, theirs, "version");
  kvl_gamedata_merge_and(ours, theirs, "music_on");
  kvl_gamedata_merge_and(ours, theirs, "sound_on");
}

void kvl_gamedata_use_theirs(eng::Value ours, const eng::Value& theirs, std::string_view name,
                             bool drop_none) {
  if (!theirs.Has(name)) {
    LogLine("Cannot find " + std::string(name) + " in their data; skipping");
    return;
  }
  const eng::Value& v = theirs.Get(name);
  if (drop_none && v.IsNumber() && v.AsNumber() == eng::kNone) return;
  // A field must keep its kind: code everywhere reads the record by kind, and
  // a null or a text where a count belongs would spread through every save.
  // Skipping only this field keeps the rest of the merge going.
  const eng::Value& mine = ours.Get(name);
  if (!mine.IsUndefined() && !SameKind(mine, v)) {
    LogLine("Cannot take " + std::string(name) + " from their data: " + eng::JsonWrite(v) +
            " is of another kind; skipping");
    return;
  }
  ours.Set(name, v);
}

void kvl_gamedata_merge_max(eng::Value ours, const eng::Value& theirs, std::string_view name) {
  if (!BothHave(ours, theirs, name)) return;
  double a = Number(ours.Get(name), name);
  double b = Number(theirs.Get(name), name);
  ours.Set(name, std::max(a, b));
}

void kvl_gamedata_merge_and(eng::Value ours, const eng::Value& theirs, std::string_view name) {
  if (!BothHave(ours, theirs, name)) return;
  const eng::Value& a = ours.Get(name);
  const eng::Value& b = theirs.Get(name);
  if (!a.IsNumeric() || !b.IsNumeric()) Corrupt(name, "not a truth value");
  ours.Set(name, a.AsBool() && b.AsBool());
}

void kvl_gamedata_combine_array(eng::Value ours, const eng::Value& theirs, std::string_view name) {
  eng::ArrayRef mine = ArrayField(ours, name);
  eng::ArrayRef other = ArrayField(theirs, name);
  if (!mine) {
    ours.Set(name, eng::Value::NewArray());
    mine = ours.Get(name).AsArray();
  }
  if (!other) return;
  for (const eng::Value& v : *other) {
    if (std::find(mine->begin(), mine->end(), v) == mine->end()) mine->push_back(v);
  }
}

void kvl_gamedata_merge_array_max(eng::Value ours, const eng::Value& theirs, std::string_view name,
                                  int size, double default_value) {
  eng::ArrayRef mine = ArrayField(ours, name);
  eng::ArrayRef other = ArrayField(theirs, name);
  if (!mine) {
    ours.Set(name, eng::Value::NewArray(eng::Array(std::max(size, 0), eng::Value(default_value))));
    mine = ours.Get(name).AsArray();
  }
  if (!other) other = std::make_shared<eng::Array>(std::max(size, 0), eng::Value(default_value));
  const bool log_steps = name == "item_count";
  for (int i = 0; i < size; ++i) {
    const auto n = static_cast<std::size_t>(i);
    // A short array is lengthened with zeros, so ours always ends up with `size` entries.
    if (mine->size() < n + 1) mine->resize(n + 1, eng::Value(0));
    if (other->size() < n + 1) other->resize(n + 1, eng::Value(0));
    const eng::Value a = (*mine)[n];
    const eng::Value b = (*other)[n];
    if (log_steps) {
      LogLine("merged #" + std::to_string(i) + ":ov=" + a.ToString() + ";tv=" + b.ToString());
    }
    (*mine)[n] = eng::Value(std::max(Number(a, name), Number(b, name)));
  }
}
