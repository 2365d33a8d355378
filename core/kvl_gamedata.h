// The saved record: one record of named fields per run, reached through
// kvl_gamedata_init and written whole by kvl_gamedata_save as one line of
// base64 over the RC4-enciphered compact JSON. A record is an eng::Value map
// (field name -> value), so merges and the JSON form work field by field and
// a record read back from a file is the same kind of thing as the live one.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/save_event.h"
#include "engine/instance.h"
#include "engine/value.h"

// A record constructor: the fields and their defaults for a play time.
using kvl_gamedata_constructor = std::function<eng::Value(double play_time)>;

// The cipher keys. They used to be built into the game; they are settings now,
// with the old values as defaults so that every existing file still loads.
struct kvl_save_settings {
  std::string default_key = "net.quarzel.lok";  // when kvl_gamedata_init is given none
  std::string game_key = "net.quarzel.vim";     // the key the data controller passes
};

// How a save that no write may replace yet is kept under the first free
// "<file>.bad..." name.
enum class SaveKeep {
  kMoveFile,    // an unreadable file: moved there
  kCopyFile,    // a file that read but did not merge whole: copied there
  kCopyCookie,  // the instant-app cookie's text: written there
};

// The framework globals of one device.
struct kvl_gamedata_globals {
  eng::Value _kvl_save_data_;  // the record; undefined until the first init
  kvl_gamedata_constructor _kvl_save_data_constructor_;
  std::string _kvl_save_filename;
  std::string _kvl_save_key;
  // A save still to be kept aside: until it is, nothing is written.
  std::optional<SaveKeep> keep_pending;
};

// How a field of theirs merges into ours (the helpers below).
enum class kvl_merge {
  kTheirs,    // kvl_gamedata_use_theirs, without drop none
  kMax,       // kvl_gamedata_merge_max
  kAnd,       // kvl_gamedata_merge_and
  kArrayMax,  // kvl_gamedata_merge_array_max over the default's length, default 0
  kUnion,     // kvl_gamedata_combine_array
  kConsent,   // kvl_gamedata_merge_consent
};

// A field's value in a fresh record.
struct kvl_default {
  enum class Kind { kPlayTime, kNumber, kBool, kArray };
  Kind kind = Kind::kNumber;
  double value = 0;                // the number, the truth value, or each element
  int size = 0;                    // an array's length
  std::span<const double> values;  // an array given element by element

  static constexpr kvl_default PlayTime() { return {Kind::kPlayTime, 0, 0, {}}; }
  static constexpr kvl_default Number(double v) { return {Kind::kNumber, v, 0, {}}; }
  static constexpr kvl_default Bool(bool b) { return {Kind::kBool, b ? 1.0 : 0.0, 0, {}}; }
  static constexpr kvl_default Filled(int n, double v) { return {Kind::kArray, v, n, {}}; }
  static constexpr kvl_default List(std::span<const double> v) {
    return {Kind::kArray, 0, static_cast<int>(v.size()), v};
  }
};

// One field of a record: the one place that says what it starts as and how
// two copies of it merge. A record's table lists its fields in declaration
// order; `merge_step` is the field's place in the merge, which goes its own
// order (a value that cannot be compared stops the merge there).
struct kvl_field {
  std::string_view name;
  kvl_default initial;
  kvl_merge merge;
  int merge_step;
};

// True when the merge steps number the fields 1 to n, each once.
constexpr bool kvl_merge_steps_ok(std::span<const kvl_field> fields) {
  for (std::size_t step = 1; step <= fields.size(); ++step) {
    int found = 0;
    for (const kvl_field& f : fields) found += f.merge_step == static_cast<int>(step);
    if (found != 1) return false;
  }
  return true;
}

// Sets every field of the table to its default.
void kvl_gamedata_set_defaults(eng::Value record, std::span<const kvl_field> fields,
                               double play_time);
// Merges theirs into ours by each field's rule, in merge-step order. Throws
// as the helpers do.
void kvl_gamedata_merge_fields(eng::Value ours, const eng::Value& theirs,
                               std::span<const kvl_field> fields);

// The base record: time_played, music_on, sound_on, lang_idx, analytics, version.
eng::Value kvl_gamedata(double play_time);

// The record of the run. The first call makes it (play time 0) and fixes the
// constructor, file name and key; later calls return it and ignore arguments.
// An empty file name or key means the default.
eng::Value kvl_gamedata_init(kvl_gamedata_constructor constructor = nullptr,
                             std::string_view file_name = {}, std::string_view key = {});

// Why a load gave no record.
enum class SaveLoadStatus {
  kLoaded,
  kNothing,     // no file (and no cookie), or no key
  kUnreadable,  // a file or cookie that is there but gives no record
};
struct SaveLoadResult {
  SaveLoadStatus status = SaveLoadStatus::kNothing;
  eng::Value record;  // a plain map of the stored fields when loaded
  bool from_file = false;
};
SaveLoadResult kvl_gamedata_load_result();
// The record in one saved line (base64 of the enciphered JSON).
SaveLoadResult kvl_gamedata_read_line(std::string_view line, std::string_view key, bool from_file);
// The stored record, or undefined.
eng::Value kvl_gamedata_load();

// Writes the record (default: the record of the run) and raises
// EV_SAVE_WRITTEN. Returns the file handle used, or -1 when the file could not
// be written, in which case the old file stays and no event is raised. A save
// still to be kept aside is tried first; while it cannot be, nothing is written.
int kvl_gamedata_save(eng::Value record = {});

// Keeps the save that the next write would replace, and logs where it went.
// False when it could not be kept: then every later save tries again first
// and writes only once it has.
bool kvl_gamedata_keep_aside(SaveKeep how);

// The save file's path in the device's data folder; empty when the device has
// no data folder, and then nothing is saved or loaded.
std::string kvl_gamedata_file_path();

// Merge helpers, theirs into ours. kvl_gamedata_use_theirs skips (and logs) a
// value of another kind than ours (a text or null where ours holds a number,
// a number where ours holds an array), kvl_gamedata_merge_consent never
// fails. The others throw std::runtime_error on values they cannot compare;
// the caller's guarded merge reports a corrupt copy.
void kvl_gamedata_merge(eng::Value ours, const eng::Value& theirs);
void kvl_gamedata_use_theirs(eng::Value ours, const eng::Value& theirs, std::string_view name,
                             bool drop_none = false);
void kvl_gamedata_merge_max(eng::Value ours, const eng::Value& theirs, std::string_view name);
void kvl_gamedata_merge_and(eng::Value ours, const eng::Value& theirs, std::string_view name);
void kvl_gamedata_combine_array(eng::Value ours, const eng::Value& theirs, std::string_view name);
// A consent: yes only while both copies hold a plain yes (true or 1), so a
// copy from elsewhere never turns a no back into a yes; anything else in
// theirs counts as no. A copy without the field leaves ours.
void kvl_gamedata_merge_consent(eng::Value ours, const eng::Value& theirs, std::string_view name);
void kvl_gamedata_merge_array_max(eng::Value ours, const eng::Value& theirs, std::string_view name,
                                  int size, double default_value = 0);
