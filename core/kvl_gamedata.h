// The saved record: one record of named fields per run, reached through
// kvl_gamedata_init and written whole by kvl_gamedata_save as one line of
// base64 over the RC4-enciphered compact JSON. A record is an eng::Value map
// (field name -> value), so merges and the JSON form work field by field and
// a record read back from a file is the same kind of thing as the live one.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/instance.h"
#include "engine/value.h"

// Namespace of the save event.
class oKVL_SaveEvents : public eng::Instance {
  ENG_OBJECT(oKVL_SaveEvents, eng::Instance)
};
inline constexpr int EV_SAVE_WRITTEN = 0;  // "data_format" 0, "data_string" the plain JSON

// A record constructor: the fields and their defaults for a play time.
using kvl_gamedata_constructor = std::function<eng::Value(double play_time)>;

// The cipher keys. They used to be built into the game; they are settings now,
// with the old values as defaults so that every existing file still loads.
struct kvl_save_settings {
  std::string default_key = "net.quarzel.lok";  // when kvl_gamedata_init is given none
  std::string game_key = "net.quarzel.vim";     // the key the data controller passes
};

// The framework globals of one device.
struct kvl_gamedata_globals {
  eng::Value _kvl_save_data_;  // the record; undefined until the first init
  kvl_gamedata_constructor _kvl_save_data_constructor_;
  std::string _kvl_save_filename;
  std::string _kvl_save_key;
};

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
// be written, in which case the old file stays and no event is raised.
int kvl_gamedata_save(eng::Value record = {});

// The save file's path in the device's data folder; empty when the device has
// no data folder, and then nothing is saved or loaded.
std::string kvl_gamedata_file_path();

// Merge helpers, theirs into ours. kvl_gamedata_use_theirs skips (and logs) a
// value of another kind than ours (a text or null where ours holds a number,
// a number where ours holds an array). The others throw std::runtime_error on
// values they cannot compare; the caller's guarded merge reports a corrupt copy.
void kvl_gamedata_merge(eng::Value ours, const eng::Value& theirs);
void kvl_gamedata_use_theirs(eng::Value ours, const eng::Value& theirs, std::string_view name,
                             bool drop_none = false);
void kvl_gamedata_merge_max(eng::Value ours, const eng::Value& theirs, std::string_view name);
void kvl_gamedata_merge_and(eng::Value ours, const eng::Value& theirs, std::string_view name);
void kvl_gamedata_combine_array(eng::Value ours, const eng::Value& theirs, std::string_view name);
void kvl_gamedata_merge_array_max(eng::Value ours, const eng::Value& theirs, std::string_view name,
                                  int size, double default_value = 0);
