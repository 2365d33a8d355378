/*
 * Creates, loads, merges and saves the player's record, a map whose base fields come from one
 * table of defaults and merge rules. kvl_gamedata_init stores the record, file name and key in the
 * world's globals, where load and save find them. Loading takes one encoded line from the file, or
 * from the cookie when an instant app has no file, then decodes and parses it; saving goes the
 * other way. A save that must be kept aside blocks writing until that has worked. Merging changes
 * our record in place and follows each field's rule.
 */
#include "core/kvl_gamedata.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/helper_fn.h"
#include "core/instant_app.h"
#include "core/rc4.h"
#include "engine/files.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {

kvl_gamedata_globals& Globals() {
  return eng::World::Current().Get<kvl_gamedata_globals>();
}
void LogLine(const std::string& line) {
  eng::World::Current().log().Write(line);
}

// Used where a field's content cannot be merged at all. Nothing here catches the exception, so it
// ends the whole merge and reaches the caller of the merge function.
[[noreturn]] void Corrupt(std::string_view name, std::string_view what) {
  throw std::runtime_error(std::string(name) + ": " + std::string(what));
}

// Numbers and truth values are one kind for the merge, as they are to the game.
bool SameKind(const eng::Value& a, const eng::Value& b) {
  // So `true` and 5 count as the same kind, while 5 and the text "5" do not.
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
  // A truth value passes, as 0 or 1; a text, null or missing field throws.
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

// The values of an array under the game's equality: numbers by value (a
// truth value as 0 or 1), texts by content, containers by identity.
class HeldValues {
 public:
  // False when an equal value is held already.
  bool Add(const eng::Value& v) {
    if (v.IsNumeric()) {
      const double n = v.AsNumber();
      // Two NaN entries therefore both count as new, and neither is stored.
      if (n != n) return true;  // NaN equals nothing
      return numbers_.insert(n).second;
    }
    switch (v.kind()) {
      case eng::Value::Kind::kText:
        return texts_.insert(v.AsText()).second;
      case eng::Value::Kind::kUndefined:
        // exchange returns the old flag: the first undefined is new, each later one a duplicate.
        return !std::exchange(undefined_, true);
      case eng::Value::Kind::kArray:
        // The number in front keeps the kinds apart, so an instance id that happens to equal a
        // container's address is not taken for a duplicate.
        return others_.insert({1, reinterpret_cast<std::uintptr_t>(v.AsArray().get())}).second;
      case eng::Value::Kind::kMap:
        return others_.insert({2, reinterpret_cast<std::uintptr_t>(v.AsMap().get())}).second;
      case eng::Value::Kind::kBuffer:
        return others_.insert({3, reinterpret_cast<std::uintptr_t>(v.AsBuffer().get())}).second;
      case eng::Value::Kind::kInstance:
        return others_.insert({4, static_cast<std::uintptr_t>(v.AsInstance())}).second;
      default:
        // Kinds not listed above are not compared and count as new each time.
        return true;
    }
  }

 private:
  std::unordered_set<double> numbers_;
  std::unordered_set<std::string> texts_;
  // Kind number with an address or instance id. An address identifies a container only while that
  // container lives, so the values added must outlive this set.
  std::set<std::pair<int, std::uintptr_t>> others_;
  bool undefined_ = false;
};

using D = kvl_default;
using M = kvl_merge;
// clang-format off
constexpr kvl_field kBaseFields[] = {
    // name         default              merge       step
    {"time_played", D::PlayTime(),       M::kTheirs, 1},
    {"music_on",    D::Bool(true),       M::kAnd,    5},
    {"sound_on",    D::Bool(true),       M::kAnd,    6},
    {"lang_idx",    D::Number(KVL_NONE), M::kTheirs, 2},
    {"analytics",   D::Bool(true),       M::kConsent, 3},
    {"version",     D::Number(0),        M::kMax,    4},  // no reader
};
// clang-format on
static_assert(kvl_merge_steps_ok(kBaseFields));

// An explicit list of array values wins over size and fill value. Each call makes a new array, so
// two records do not share one through their defaults.
eng::Value Initial(const kvl_default& d, double play_time) {
  switch (d.kind) {
    case kvl_default::Kind::kPlayTime:
      return play_time;
    case kvl_default::Kind::kBool:
      return d.value != 0;
    case kvl_default::Kind::kArray:
      if (!d.values.empty()) {
        return eng::Value::NewArray(eng::Array(d.values.begin(), d.values.end()));
      }
      return eng::Value::NewArray(
          eng::Array(static_cast<std::size_t>(d.size), eng::Value(d.value)));
    case kvl_default::Kind::kNumber:
      break;
  }
  return d.value;
}

void MergeField(eng::Value ours, const eng::Value& theirs, const kvl_field& f) {
  switch (f.merge) {
    case kvl_merge::kTheirs:
      return kvl_gamedata_use_theirs(ours, theirs, f.name);
    case kvl_merge::kMax:
      return kvl_gamedata_merge_max(ours, theirs, f.name);
    case kvl_merge::kAnd:
      return kvl_gamedata_merge_and(ours, theirs, f.name);
    case kvl_merge::kArrayMax:
      return kvl_gamedata_merge_array_max(ours, theirs, f.name, f.initial.size);
    case kvl_merge::kUnion:
      return kvl_gamedata_combine_array(ours, theirs, f.name);
    case kvl_merge::kConsent:
      return kvl_gamedata_merge_consent(ours, theirs, f.name);
  }
}

}  // namespace

// `record` is a handle to the caller's map, so the fields set here show up in the caller's copy;
// kvl_gamedata relies on that when it returns `r`. Existing values of the listed fields are
// overwritten.
void kvl_gamedata_set_defaults(eng::Value record, std::span<const kvl_field> fields,
                               double play_time) {
  for (const kvl_field& f : fields) record.Set(f.name, Initial(f.initial, play_time));
}

void kvl_gamedata_merge_fields(eng::Value ours, const eng::Value& theirs,
                               std::span<const kvl_field> fields) {
  // Sorts pointers, leaving the table as declared. The base fields run as time_played, lang_idx,
  // analytics, version, music_on, sound_on, by steps 1 to 6; equal steps would keep their table
  // order.
  std::vector<const kvl_field*> order;
  for (const kvl_field& f : fields) order.push_back(&f);
  std::stable_sort(order.begin(), order.end(), [](const kvl_field* a, const kvl_field* b) {
    return a->merge_step < b->merge_step;
  });
  // A corrupt field throws out of this loop, and the fields merged before it keep their new values
  // in `ours`.
  for (const kvl_field* f : order) MergeField(ours, theirs, *f);
}

eng::Value kvl_gamedata(double play_time) {
  eng::Value r = eng::Value::NewMap();
  kvl_gamedata_set_defaults(r, kBaseFields, play_time);
  return r;
}

eng::Value kvl_gamedata_init(kvl_gamedata_constructor constructor, std::string_view file_name,
                             std::string_view key) {
  kvl_gamedata_globals& g = Globals();
  // Once a record exists, later calls return it and ignore all three arguments, so the first call
  // fixes constructor, file name and key.
  if (g._kvl_save_data_.IsMap()) return g._kvl_save_data_;
  if (constructor) g._kvl_save_data_constructor_ = std::move(constructor);
  // Without an argument a constructor stored earlier is used, and the base record only when there
  // is none.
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

// An existing file takes precedence over the cookie, even when it is unreadable or its first line
// is empty; the cookie is not tried then. `from_file` tells the caller which of the two sources
// the status is about.
SaveLoadResult kvl_gamedata_load_result() {
  SaveLoadResult r;
  const kvl_gamedata_globals& g = Globals();
  std::string line;
  bool have_text = false;
  const std::string path = kvl_gamedata_file_path();
  std::error_code ec;
  // The error_code form does not throw; a path that cannot be examined counts as having no file.
  if (!path.empty() && std::filesystem::exists(path, ec)) {
    r.from_file = true;
    std::string text;
    if (!eng::ReadTextFile(path, text)) {
      LogLine("kvl_gamedata_load: cannot read " + path);
      r.status = SaveLoadStatus::kUnreadable;
      return r;
    }
    // Only the first line is data. "abc\r\n" gives "abc", and a text without a line break is taken
    // whole.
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
  // A text was found but there is no key to decode it with, so it is reported as nothing rather
  // than as unreadable.
  if (g._kvl_save_key.empty()) {
    r.status = SaveLoadStatus::kNothing;
    return r;
  }

  return kvl_gamedata_read_line(line, g._kvl_save_key, r.from_file);
}

SaveLoadResult kvl_gamedata_read_line(std::string_view line, std::string_view key, bool from_file) {
  SaveLoadResult r;
  r.from_file = from_file;
  // Set before any work, so both early returns below report it; only a parsed map changes it to
  // loaded.
  r.status = SaveLoadStatus::kUnreadable;
  const std::string json = rc4_decode_string(line, key);
  LogLine((from_file ? "Trying to create struct from:\n" : "Trying to load from cookie:\n") +
          eng::LogText(json));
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

// Drops the status and source. A caller that must tell an unreadable save from an absent one, for
// instance to keep it aside, needs kvl_gamedata_load_result.
eng::Value kvl_gamedata_load() {
  return kvl_gamedata_load_result().record;
}

namespace {

// Keeps the save; true when it is kept or there is nothing left to keep.
bool TryKeepAside(SaveKeep how, bool log_failure) {
  eng::FileOps& ops = eng::FileOpsOf(eng::World::Current());
  const std::string path = kvl_gamedata_file_path();
  std::error_code ec;
  std::filesystem::path kept;
  std::string kept_what, failed;
  switch (how) {
    case SaveKeep::kCopyCookie: {
      const std::string cookie = ia_get_cookie().AsText();
      if (cookie.empty()) return true;
      // Written beside the save's own path. Without a path `kept` stays empty, which counts as a
      // failure below.
      if (!path.empty()) kept = eng::WriteAside(ops, path, cookie);
      kept_what = "the cookie's text";
      failed = "keep the cookie's text aside";
      break;
    }
    case SaveKeep::kMoveFile:
    case SaveKeep::kCopyFile:
      // A file that went meanwhile needs no keeping.
      if (!path.empty() && !std::filesystem::exists(path, ec) && !ec) return true;
      if (how == SaveKeep::kMoveFile) {
        if (!path.empty()) kept = eng::MoveAside(ops, path);
        kept_what = "the unreadable save";
        failed = "move the unreadable save " + path + " aside";
      } else {
        if (!path.empty()) kept = eng::CopyAside(ops, path);
        kept_what = "a copy of the save that failed to merge";
        failed = "keep a copy of the save " + path;
      }
      break;
  }
  // The kept file's path doubles as the success sign: it is still empty when the operation failed
  // or had no path.
  if (!kept.empty()) {
    LogLine("### Kept " + kept_what + " as " + kept.string());
    return true;
  }
  if (log_failure) LogLine("### Could not " + failed + "; nothing is saved until it is");
  return false;
}

}  // namespace

bool kvl_gamedata_keep_aside(SaveKeep how) {
  kvl_gamedata_globals& g = Globals();
  const bool kept = TryKeepAside(how, true);
  // A failure is remembered together with its way of keeping, so that kvl_gamedata_save can repeat
  // the same attempt; success clears an earlier one.
  g.keep_pending = kept ? std::nullopt : std::optional<SaveKeep>(how);
  return kept;
}

// Returns the write's `fd`, or -1 when nothing was written. A `record` that is not a map is
// replaced by the world's own record, which kvl_gamedata_init creates if need be.
int kvl_gamedata_save(eng::Value record) {
  if (!record.IsMap()) record = kvl_gamedata_init();
  eng::World& world = eng::World::Current();
  kvl_gamedata_globals& g = Globals();
  const std::string path = kvl_gamedata_file_path();
  if (path.empty() || g._kvl_save_key.empty()) {
    LogLine("kvl_gamedata_save: no data folder, save file or key set");
    return -1;
  }
  // This has to come before the write, which would replace the very file still waiting to be kept.
  // The retry passes false because the line below already logs the refusal.
  if (g.keep_pending) {
    if (!TryKeepAside(*g.keep_pending, false)) {
      LogLine("kvl_gamedata_save: the old save is not kept aside yet; not written");
      return -1;
    }
    g.keep_pending.reset();
  }
  const std::string json = eng::JsonWrite(record);
  const std::string line = rc4_encode_string(json, g._kvl_save_key);
  eng::WriteResult w = eng::WriteFileAtomic(eng::FileOpsOf(world), path, line);
  if (!w.ok()) {
    LogLine("kvl_gamedata_save: " + w.error);
    return -1;
  }
  // Reached only after the file was written, so a failed write leaves the old cookie too. The
  // cookie gets the same encoded line as the file, and loading can decode either one alike.
  if (ia_is_instant_app()) ia_set_cookie(line);
  // Passes on the plain JSON, not the encoded line.
  RaiseSaveWritten(json);
  return w.fd;
}

void kvl_gamedata_merge(eng::Value ours, const eng::Value& theirs) {
  kvl_gamedata_merge_fields(ours, theirs, kBaseFields);
}

void kvl_gamedata_use_theirs(eng::Value ours, const eng::Value& theirs, std::string_view name,
                             bool drop_none) {
  if (!theirs.Has(name)) {
    LogLine("Cannot find " + std::string(name) + " in their data; skipping");
    return;
  }
  const eng::Value& v = theirs.Get(name);
  // Their -4 means no value, so with `drop_none` it does not replace what we hold.
  if (drop_none && v.IsNumber() && v.AsNumber() == KVL_NONE) return;
  // A field must keep its kind: code everywhere reads the record by kind, and
  // a null or a text where a count belongs would spread through every save.
  // Skipping only this field keeps the rest of the merge going.
  const eng::Value& mine = ours.Get(name);
  // A field we lack has no kind to protect and is taken as it comes.
  if (!mine.IsUndefined() && !SameKind(mine, v)) {
    LogLine("Cannot take " + std::string(name) + " from their data: " +
            eng::LogText(eng::JsonWrite(v)) + " is of another kind; skipping");
    return;
  }
  ours.Set(name, v);
}

void kvl_gamedata_merge_max(eng::Value ours, const eng::Value& theirs, std::string_view name) {
  if (!BothHave(ours, theirs, name)) return;
  double a = Number(ours.Get(name), name);
  double b = Number(theirs.Get(name), name);
  // 3 and 7 give 7. The result is stored as a number even when both sides held truth values.
  ours.Set(name, std::max(a, b));
}

void kvl_gamedata_merge_and(eng::Value ours, const eng::Value& theirs, std::string_view name) {
  if (!BothHave(ours, theirs, name)) return;
  const eng::Value& a = ours.Get(name);
  const eng::Value& b = theirs.Get(name);
  // Both sides are checked before either is converted, so a corrupt value leaves our field as it
  // was. After that, one false on either side makes the result false.
  if (!a.IsNumeric() || !b.IsNumeric()) Corrupt(name, "not a truth value");
  ours.Set(name, a.AsBool() && b.AsBool());
}

// Appends what we lack in their order: [1, 2] with [2, 3, 2] becomes [1, 2, 3]. Duplicates already
// in our own array stay.
void kvl_gamedata_combine_array(eng::Value ours, const eng::Value& theirs, std::string_view name) {
  eng::ArrayRef mine = ArrayField(ours, name);
  eng::ArrayRef other = ArrayField(theirs, name);
  if (!mine) {
    ours.Set(name, eng::Value::NewArray());
    // Fetched again from the record, so that the values pushed below land in the array the record
    // holds.
    mine = ours.Get(name).AsArray();
  }
  if (!other) return;
  // A hostile copy can hold millions of values: ours is looked up in sets,
  // not walked once per value of theirs.
  HeldValues held;
  for (const eng::Value& v : *mine) held.Add(v);
  // The count is taken once because both sides may be the same shared array: NaN entries are
  // always new, and a loop up to the live size would never end.
  const std::size_t count = other->size();
  for (std::size_t i = 0; i < count; ++i) {
    // A copy, since push_back may move the elements when `mine` and `other` are one array.
    const eng::Value v = (*other)[i];
    if (held.Add(v)) mine->push_back(v);
  }
}

void kvl_gamedata_merge_consent(eng::Value ours, const eng::Value& theirs, std::string_view name) {
  if (!theirs.Has(name)) {
    LogLine("Cannot find " + std::string(name) + " in their data; skipping");
    return;
  }
  // Never throws: a consent that cannot be read is a no, not a reason to
  // stop merging the rest.
  auto yes = [](const eng::Value& v) {
    return (v.IsBool() && v.AsBool()) || (v.IsNumber() && v.AsNumber() == 1);
  };
  // When our field is missing it reads as undefined, which is a no, so false is stored. The number
  // 1 is a yes, 2 or the text "1" is not. Only a field missing on their side leaves ours
  // untouched.
  ours.Set(name, yes(ours.Get(name)) && yes(theirs.Get(name)));
}

// Compares position by position: [3] with [1, 5, 2] and size 4 becomes [3, 5, 2, 0]. Entries of
// ours from `size` on are not touched.
void kvl_gamedata_merge_array_max(eng::Value ours, const eng::Value& theirs, std::string_view name,
                                  int size, double default_value) {
  eng::ArrayRef mine = ArrayField(ours, name);
  eng::ArrayRef other = ArrayField(theirs, name);
  if (!mine) {
    ours.Set(name, eng::Value::NewArray(eng::Array(std::max(size, 0), eng::Value(default_value))));
    mine = ours.Get(name).AsArray();
  }
  for (int i = 0; i < size; ++i) {
    const auto n = static_cast<std::size_t>(i);
    // A short array of ours is lengthened with zeros, so it always ends up
    // with `size` entries; theirs is only read, a missing entry as a zero.
    if (mine->size() < n + 1) mine->resize(n + 1, eng::Value(0));
    const eng::Value a = (*mine)[n];
    // A field missing altogether on their side stands for `default_value` at each position,
    // whereas an array that is merely short stands for zeros past its end.
    const eng::Value b = !other              ? eng::Value(default_value)
                         : n < other->size() ? (*other)[n]
                                             : eng::Value(0);
    (*mine)[n] = eng::Value(std::max(Number(a, name), Number(b, name)));
  }
}
