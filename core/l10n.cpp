/*
 * Turns a key into text and a size class into a font, both by way of the current language. A
 * lookup settles the language, loads that language's JSON table on first use and keeps it in the
 * world's L10nState until the caches are emptied. Fonts join a size step, taken from the display
 * scale, with the language's font tag.
 */
#include "core/l10n.h"

#include <array>

#include "core/init.h"
#include "core/text_table.h"
#include "engine/world.h"

namespace {

struct LangTags {
  std::string_view text;
  std::string_view font;
};

// Index = language index. Only CJK scripts have fonts of their own.
constexpr std::array<LangTags, kLangCount> kLangTags = {{
    {"en", "en"},
    {"zh", "zh"},
    {"cn", "cn"},
    {"jp", "jp"},
    {"ko", "ko"},
    {"pt", "en"},
    {"es", "en"},
    {"ru", "en"},
    {"id", "en"},
    {"tr", "en"},
}};

constexpr std::array<std::string_view, kTextTableCount> kTablePrefix = {"ui_text", "c_name"};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

const LangTags& TagsOf(int index) {
  return (index >= 0 && index < kLangCount) ? kLangTags[index] : kLangTags[0];
}

// Table index from a script value: a whole number 0 or 1, else -1.
int TableIndex(const eng::Value& table) {
  if (!table.IsNumber()) return -1;
  const double t = table.AsNumber();
  if (t == 0) return 0;
  if (t == 1) return 1;
  return -1;
}

// The caller must pass 0 or 1, as the index is not checked here. A cache slot does not record its
// language, so a change of language has to empty it or the old texts would still be served.
const eng::Value& LoadedTable(int table) {
  L10nState& st = l10n_state();
  eng::Value& cache = st.json_cache[table];
  if (cache.IsUndefined()) {
    const std::string name = l10n_table_file_name(table, l10n_get_curr_lang_idx());
    std::string error;
    auto loaded = ruq::LoadTextTable(st.text_dir / name, &error);
    if (loaded) {
      cache = std::move(*loaded);
    } else {
      // An empty table: every key is missing until the caches are emptied.
      eng::World::Current().log().Write("### l10n_get_string: " + error);
      cache = eng::Value::NewMap();
    }
  }
  return cache;
}

}  // namespace

L10nState& l10n_state() {
  return eng::World::Current().Get<L10nState>();
}

void l10n_init_system_lang() {
  L10nState& st = l10n_state();
  const ruq::DeviceLocale loc = ruq::ReadDesktopLocale(st.env);
  st.system_lang_idx = l10n_get_index(loc.language, loc.region);
}

int l10n_get_curr_lang_idx() {
  L10nState& st = l10n_state();
  // The chosen language wins. The device's language is derived once, as l10n_get_index gives 0 to
  // 9 and so never leaves the none mark in place.
  if (st.lang_idx != KVL_NONE) return st.lang_idx;
  if (st.system_lang_idx == KVL_NONE) l10n_init_system_lang();
  return st.system_lang_idx;
}

void l10n_set_curr_lang_idx(int index) {
  // The index is stored unchecked; 12, say, would later select the files and fonts of index 0.
  l10n_state().lang_idx = index;
  l10n_clear_cache_all();
}

std::string_view l10n_get_lang_tag(int index) {
  return TagsOf(index).text;
}

std::string_view l10n_get_font_tag(int index) {
  return TagsOf(index).font;
}

int l10n_get_index(std::string_view language, std::string_view region) {
  const std::string lang = Lower(language);
  // Only region CN selects 2; zh with TW, HK or no region gives 1.
  if (lang == "zh") return Lower(region) == "cn" ? 2 : 1;
  if (lang == "ja") return 3;
  if (lang == "ko") return 4;
  if (lang == "pt") return 5;
  if (lang == "es") return 6;
  if (lang == "ru") return 7;
  if (lang == "id") return 8;
  if (lang == "tr") return 9;
  return 0;
}

std::string l10n_table_file_name(int table, int lang) {
  const std::string_view prefix = kTablePrefix[table == 1 ? 1 : 0];
  return std::string(prefix) + "_" + std::string(l10n_get_lang_tag(lang)) + ".json";
}

eng::Value l10n_get_string(const eng::Value& table, const eng::Value& key) {
  const int t = TableIndex(table);
  if (t < 0) return eng::Value("NO Text Files");
  if (key.IsNumber() && key.AsNumber() == KVL_NONE) return eng::Value("UNDEFINED");
  if (!key.IsText()) return eng::Value();
  return LoadedTable(t).Get(key.AsText());
}

eng::Value l10n_get_string(int table, std::string_view key) {
  return l10n_get_string(eng::Value(table), eng::Value(key));
}

void l10n_clear_cache_all() {
  // Undefined means not loaded, so the next lookup reads the file again, even after a failed load.
  for (eng::Value& cache : l10n_state().json_cache) cache = eng::Value();
}

eng::Value json_get_value(const eng::Value& table_or_json, std::string_view key) {
  if (table_or_json.IsMap()) return table_or_json.Get(key);
  if (!table_or_json.IsText()) return eng::Value();
  // Text is parsed anew at each call and nothing is kept, so repeated lookups are cheaper on a
  // loaded map.
  auto parsed = ruq::ParseTextTable(table_or_json.AsText());
  if (!parsed || !parsed->Has(key)) return eng::Value("<UNDEFINED>");
  return parsed->Get(key);
}

// For size class 1 in Korean at 2.2, level 4 gives s5_ko at scale 1. At 4 the halved value 2 is
// again level 4, so the result is s5_ko at scale 2.
FontChoice get_font_for_scale(int size_class, int lang, double display_scale) {
  double d = display_scale;
  double scale = 1;
  // Past 3.25 the fonts would be too large to keep: draw half-size fonts doubled.
  if (d > 3.25) {
    scale = 2;
    d /= 2;
  }
  int level = 5;
  if (!(d >= 1.125)) {
    level = 0;  // NaN lands here too
  } else if (d < 1.375) {
    level = 1;
  } else if (d < 1.625) {
    level = 2;
  } else if (d < 2) {
    level = 3;
  } else if (d < 2.5) {
    level = 4;
  }
  // Classes 0 to 2 plus levels 0 to 5 cover the steps s0 to s7.
  const int step = size_class + level;
  return {"s" + std::to_string(step) + "_" + std::string(l10n_get_font_tag(lang)), scale};
}

FontChoice get_font(int size_class) {
  return get_font(size_class, KVL_NONE);
}

FontChoice get_font(int size_class, int lang) {
  if (lang == KVL_NONE) lang = l10n_get_curr_lang_idx();
  return get_font_for_scale(size_class, lang, ruq_globals().display_scale);
}

double get_font_height(std::string_view font) {
  eng::Graphics& g = eng::World::Current().graphics();
  // The font is set first because the height is measured in the current font.
  if (!g.SetFont(font)) return 0;
  return g.TextHeight(l10n_get_string(0, "music").AsText());
}
