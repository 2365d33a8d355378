// Localisation: the language (the player's choice, else the device's), the
// text tables looked up by key, and the font asset for a text size class.
// Everything here is per device: the state lives in the running World.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/desktop_locale.h"
#include "core/helper_fn.h"
#include "engine/value.h"

inline constexpr int kLangCount = 10;
inline constexpr int kTextTableCount = 2;  // 0 "ui_text", 1 "c_name"

// Per-world state: the globals `lang_idx`, `system_lang_idx` and `json_cache`,
// and the seam through which the device's locale reaches them.
struct L10nState {
  int lang_idx = KVL_NONE;                 // chosen language; none (-4) = follow the device
  int system_lang_idx = KVL_NONE;          // the device's language; none until first derived
  eng::Value json_cache[kTextTableCount];  // undefined = not loaded
  std::filesystem::path text_dir = RUQ_ASSET_DIR;

  // Where the device's language comes from (the process environment by default).
  ruq::EnvReader env = ruq::ProcessEnv();
};

L10nState& l10n_state();

// Derives `system_lang_idx` from the device's locale (start-up; also done on
// first use). Tests change `env` and call it again.
void l10n_init_system_lang();

int l10n_get_curr_lang_idx();
// Sets the chosen language (or none, -4) and empties both table caches.
void l10n_set_curr_lang_idx(int index);
// Tags of a language index; an index outside 0-9 gives those of index 0.
std::string_view l10n_get_lang_tag(int index = 0);
std::string_view l10n_get_font_tag(int index = 0);
// Language index for a device language and region code (any case).
int l10n_get_index(std::string_view language, std::string_view region);

// The text of `key` in table 0 or 1 in the current language: "NO Text Files"
// for another table, "UNDEFINED" for the none key, undefined when missing.
eng::Value l10n_get_string(const eng::Value& table, const eng::Value& key);
eng::Value l10n_get_string(int table, std::string_view key);
void l10n_clear_cache_all();
// The table's file name for a language, e.g. "ui_text_zh.json".
std::string l10n_table_file_name(int table, int lang);

// From a loaded table (a map): the value or undefined. From a JSON text: the
// value, or "<UNDEFINED>" when it is missing or the text does not parse.
eng::Value json_get_value(const eng::Value& table_or_json, std::string_view key);

struct FontChoice {
  std::string font;  // asset name, "s0_en" ... "s7_ko"
  double scale = 1;  // callers draw with the font at this scale (times their own)
  bool operator==(const FontChoice&) const = default;
};
// The font for a size class (0-2) in a language (default, or -4: the current
// one) at the current `display_scale`.
FontChoice get_font(int size_class);
FontChoice get_font(int size_class, int lang);
// The same rule for a given display scale.
FontChoice get_font_for_scale(int size_class, int lang, double display_scale);
// Drawn height of the interface text of key "music" in that font, which becomes
// the current drawing font; 0 for a name that is no font asset.
double get_font_height(std::string_view font);
