/*
 * Checks how a device locale becomes a language index, and how that index then selects text tables
 * and fonts. Locale names are parsed into language and region, mapped to an index from 0 to 9, and
 * used by the lookups unless the player's own choice overrides it. The fixture enters a world of
 * its own, points its text folder at a temporary one and feeds it a fake environment, so a test
 * must write its tables before the first lookup. Tables are cached once read, so later file
 * changes show up after a language change or a cache clear.
 */
#include "core/l10n.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/desktop_locale.h"
#include "core/init.h"
#include "engine/graphics.h"
#include "engine/world.h"
#include "support/temp_dir.h"

// Stays outside the unnamed namespace because GoogleTest finds it by argument-dependent lookup,
// which searches the namespace of FontChoice. With it, a failed comparison prints something like
// "s1_en x1".
void PrintTo(const FontChoice& f, std::ostream* os) {
  *os << f.font << " x" << f.scale;
}

namespace {

namespace fs = std::filesystem;

// A world whose text tables live in a temporary folder of our own.
class L10nTest : public ::testing::Test {
 protected:
  // Runs with scope_ already entered, so l10n_state() here is the state of world_. The English
  // locale gives index 0, which is why tests that set no other locale write files ending in
  // _en.json.
  void SetUp() override {
    l10n_state().text_dir = dir_;
    SetLocale("en_US.UTF-8");
  }

  // Binary mode keeps line endings and odd bytes exactly as given. The stream is a temporary, so
  // the file is flushed and closed before the next statement can look anything up.
  void Write(const std::string& name, const std::string& content) {
    std::ofstream(dir_ / name, std::ios::binary) << content;
  }
  // Replaces LANG and leaves the other variables unset, as a name not found in env_ reads as
  // nullptr. The reader returns pointers into env_, so they hold until the entry is changed. The
  // language is initialised last, so that it sees the new environment.
  void SetLocale(std::string lang) {
    env_["LANG"] = std::move(lang);
    l10n_state().env = [this](const char* name) -> const char* {
      auto it = env_.find(name);
      return it == env_.end() ? nullptr : it->second.c_str();
    };
    l10n_init_system_lang();
  }

  eng::World world_;
  // Declared after world_, so the world exists when it is entered and is left again before it is
  // destroyed.
  eng::World::Scope scope_{world_};
  TempDir tmp_;
  // Initialised from tmp_, so it has to stay below it in the declaration order.
  const fs::path dir_ = tmp_.path();
  std::map<std::string, std::string> env_;
};

// Case does not matter, and an unknown or empty language falls back to 0. Chinese is the one
// language here whose region decides: "cn" gives 2, while "tw", "hk" and no region give 1. "jp" is
// a region and not a language code, so on its own it gives 0.
TEST(L10nLanguage, IndexFromDeviceLanguageAndRegion) {
  struct Case {
    const char* language;
    const char* region;
    int index;
  };
  const Case cases[] = {
      {"en", "us", 0}, {"zh", "tw", 1}, {"zh", "hk", 1}, {"zh", "", 1},   {"zh", "cn", 2},
      {"ZH", "CN", 2}, {"ja", "jp", 3}, {"jp", "", 0},   {"ko", "kr", 4}, {"pt", "br", 5},
      {"es", "mx", 6}, {"ru", "ru", 7}, {"id", "id", 8}, {"tr", "tr", 9}, {"de", "de", 0},
      {"", "", 0},     {"c", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + "_" + c.region);
    EXPECT_EQ(l10n_get_index(c.language, c.region), c.index);
  }
}

// Indexes outside 0 to 9, including the -4 that stands for no choice, answer as English. Languages
// 5 to 9 have text tags of their own but share the "en" font.
TEST(L10nLanguage, TagsByIndex) {
  struct Case {
    int index;
    const char* text;
    const char* font;
  };
  const Case cases[] = {
      {0, "en", "en"},  {1, "zh", "zh"},  {2, "cn", "cn"},  {3, "jp", "jp"}, {4, "ko", "ko"},
      {5, "pt", "en"},  {6, "es", "en"},  {7, "ru", "en"},  {8, "id", "en"}, {9, "tr", "en"},
      {10, "en", "en"}, {-1, "en", "en"}, {-4, "en", "en"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(l10n_get_lang_tag(c.index), c.text);
    EXPECT_EQ(l10n_get_font_tag(c.index), c.font);
  }
  // No world is entered in this test, yet the call without an index still has an answer.
  EXPECT_EQ(l10n_get_lang_tag(), "en");
}

// The codeset after the dot and the modifier after the at sign are dropped, and both parts come
// back in lower case. A hyphen separates as well as an underscore does. In "zh_Hant_TW" the script
// in the middle is passed over, so the region is "tw". Missing parts come back as empty text.
TEST(DesktopLocale, ParsesLocaleNames) {
  struct Case {
    const char* name;
    const char* language;
    const char* region;
  };
  const Case cases[] = {
      {"zh_TW.UTF-8", "zh", "tw"},
      {"zh_CN.GB18030", "zh", "cn"},
      {"de_DE.UTF-8@euro", "de", "de"},
      {"pt-BR", "pt", "br"},
      {"ja_JP", "ja", "jp"},
      {"ru", "ru", ""},
      {"C", "c", ""},
      {"POSIX", "posix", ""},
      {"zh_Hant_TW", "zh", "tw"},
      {"sr_RS@latin", "sr", "rs"},
      {"", "", ""},
      {"_", "", ""},
      {"en_", "en", ""},
      {".UTF-8", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ruq::DeviceLocale loc = ruq::ParseLocaleName(c.name);
    EXPECT_EQ(loc.language, c.language);
    EXPECT_EQ(loc.region, c.region);
  }
}

// LC_ALL beats LC_MESSAGES, which beats LANG. Each row gives its variables different languages, so
// reading the wrong one yields a different index. In the last row "C" in LC_ALL still wins over
// Russian in LANG and leads to 0.
TEST(DesktopLocale, VariablesInTheirOrderOfPrecedence) {
  struct Case {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    int index;
  };
  const Case cases[] = {
      {nullptr, nullptr, "zh_TW.UTF-8", 1},
      {nullptr, "ja_JP.UTF-8", "zh_TW.UTF-8", 3},
      {"ko_KR.UTF-8", "ja_JP.UTF-8", "zh_TW.UTF-8", 4},
      {"", "", "zh_CN.UTF-8", 2},  // set but empty counts as unset
      {nullptr, nullptr, nullptr, 0},
      {"C", nullptr, "ru_RU.UTF-8", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    const ruq::EnvReader env = [&c](const char* name) -> const char* {
      // Copied into a std::string so that the comparisons below look at the characters and not at
      // the pointers.
      const std::string n = name;
      if (n == "LC_ALL") return c.lc_all;
      if (n == "LC_MESSAGES") return c.lc_messages;
      if (n == "LANG") return c.lang;
      return nullptr;
    };
    const ruq::DeviceLocale loc = ruq::ReadDesktopLocale(env);
    EXPECT_EQ(l10n_get_index(loc.language, loc.region), c.index);
  }
}

// An index of -4 means that nothing was chosen, so the device language answers: zh_TW gives 1.
// Choosing 6 hides it, and setting -4 again brings it back.
TEST_F(L10nTest, CurrentLanguageIsTheChoiceElseTheDevice) {
  SetLocale("zh_TW.UTF-8");
  EXPECT_EQ(l10n_state().lang_idx, -4);
  EXPECT_EQ(l10n_get_curr_lang_idx(), 1);
  l10n_set_curr_lang_idx(6);
  EXPECT_EQ(l10n_get_curr_lang_idx(), 6);
  l10n_set_curr_lang_idx(-4);
  EXPECT_EQ(l10n_get_curr_lang_idx(), 1);
}

TEST_F(L10nTest, WorldsKeepTheirOwnLanguage) {
  l10n_set_curr_lang_idx(4);
  eng::World other;
  {
    eng::World::Scope s(other);
    // Answers the same for whatever variable is asked first. The choice of 4 made in the outer
    // world does not reach this one, so the device language decides and gives 3.
    l10n_state().env = [](const char*) -> const char* { return "ja_JP.UTF-8"; };
    EXPECT_EQ(l10n_get_curr_lang_idx(), 3);
  }
  EXPECT_EQ(l10n_get_curr_lang_idx(), 4);
}

TEST_F(L10nTest, LookupRules) {
  Write("ui_text_en.json", R"({"music":"Music","n":3})");
  Write("c_name_en.json", R"({"s_p01":"Runner"})");
  struct Case {
    // Table and key are Values so that rows can pass a wrong kind, such as the text "0" or the
    // fraction 0.5. Neither is converted to table 0.
    eng::Value table;
    eng::Value key;
    eng::Value expected;
  };
  // The table is judged before the key: table 2 with no key reports the missing table, while table
  // 0 with no key gives "UNDEFINED". A key that is merely absent, or is not a text, gives an
  // undefined value and no message.
  const Case cases[] = {
      {0, "music", "Music"},
      {1, "s_p01", "Runner"},
      {0, "s_p01", eng::Value()},  // no fallback to the other table
      {1, "music", eng::Value()},
      {0, "absent", eng::Value()},
      {0, "n", 3},
      {2, "music", "NO Text Files"},
      {-1, "music", "NO Text Files"},
      {0.5, "music", "NO Text Files"},
      {"0", "music", "NO Text Files"},
      {eng::Value(), "music", "NO Text Files"},
      {0, eng::kNone, "UNDEFINED"},
      {2, eng::kNone, "NO Text Files"},
      {0, 7, eng::Value()},
      {0, eng::Value(), eng::Value()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table.ToString() + " / " + c.key.ToString());
    const eng::Value got = l10n_get_string(c.table, c.key);
    // The kind is compared too, because a number and a text holding the same digits could print
    // alike.
    EXPECT_EQ(got.kind(), c.expected.kind());
    EXPECT_EQ(got.ToString(), c.expected.ToString());
  }
}

// Both tables are read under index 1 first, so the later lookups would show a stale text if a
// language change kept the old interface table.
TEST_F(L10nTest, TablesFollowTheLanguage) {
  SetLocale("zh_TW.UTF-8");
  Write("ui_text_zh.json", R"({"music":"音樂"})");
  Write("ui_text_cn.json", R"({"music":"音乐"})");
  Write("c_name_zh.json", R"({"s_p01":"跑者"})");
  Write("ui_text_jp.json", R"({"music":"音楽"})");
  EXPECT_EQ(l10n_get_string(0, "music").AsText(), "音樂");
  EXPECT_EQ(l10n_get_string(1, "s_p01").AsText(), "跑者");
  l10n_set_curr_lang_idx(2);
  EXPECT_EQ(l10n_get_string(0, "music").AsText(), "音乐");
  // Choosing another language drops the old table: its file is read again.
  l10n_set_curr_lang_idx(3);
  EXPECT_EQ(l10n_get_string(0, "music").AsText(), "音楽");
  // The arguments are the table and then the language, and the ending is the language tag, so 3
  // gives "jp" although the device code is "ja".
  EXPECT_EQ(l10n_table_file_name(0, 1), "ui_text_zh.json");
  EXPECT_EQ(l10n_table_file_name(1, 2), "c_name_cn.json");
  EXPECT_EQ(l10n_table_file_name(0, 3), "ui_text_jp.json");
}

TEST_F(L10nTest, TablesAreReadOncePerLanguage) {
  Write("ui_text_en.json", R"({"music":"Music"})");
  EXPECT_EQ(l10n_get_string(0, "music").AsText(), "Music");
  // The file on disk is now newer than the cached table, and the next lookup must not notice.
  Write("ui_text_en.json", R"({"music":"Changed"})");
  EXPECT_EQ(l10n_get_string(0, "music").AsText(), "Music");
  l10n_clear_cache_all();
  EXPECT_EQ(l10n_get_string(0, "music").AsText(), "Changed");
}

TEST_F(L10nTest, LinesAreJoinedWithoutBreaks) {
  // The break inside "tw\no" is a raw line feed within a JSON string, which strict JSON forbids.
  // The table parses because line breaks are removed before parsing, and that turns the value into
  // "two".
  Write("ui_text_en.json", "{\"a\":\"one\",\r\n\"b\":\"tw\no\"\n}\n");
  EXPECT_EQ(l10n_get_string(0, "a").AsText(), "one");
  EXPECT_EQ(l10n_get_string(0, "b").AsText(), "two");
}

TEST_F(L10nTest, AnUnreadableTableStaysEmptyUntilTheCachesAreEmptied) {
  struct Case {
    const char* name;
    // A std::string and not a char pointer, since the binary row starts with a zero byte and needs
    // its explicit length of 4.
    std::string content;
  };
  const Case cases[] = {
      {"missing", ""},
      {"truncated", R"({"music":"Mus)"},
      {"not an object", R"(["music"])"},
      {"trailing bytes", R"({"music":"Music"} x)"},
      {"binary", std::string("\0\xff\xfe{", 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away the good file that the previous row left at its end, without which "missing" and
    // the others would not start clean.
    fs::remove(dir_ / "ui_text_en.json");
    if (std::string(c.name) != "missing") Write("ui_text_en.json", c.content);
    l10n_clear_cache_all();
    // Emptied for each row, so the message found below must come from this row's failed read.
    world_.log().Clear();
    EXPECT_TRUE(l10n_get_string(0, "music").IsUndefined());
    EXPECT_TRUE(world_.log().Contains("l10n_get_string"));
    Write("ui_text_en.json", R"({"music":"Music"})");
    EXPECT_TRUE(l10n_get_string(0, "music").IsUndefined());  // still the failed read
    l10n_clear_cache_all();
    EXPECT_EQ(l10n_get_string(0, "music").AsText(), "Music");
  }
}

// A map answers directly, and an absent key is undefined. A text is parsed as JSON first, and
// there both a failed parse and an absent key give the text "<UNDEFINED>". Other kinds, such as
// the number 5, give undefined.
TEST_F(L10nTest, JsonGetValue) {
  eng::Value table = eng::Value::NewMap({{"a", "x"}});
  struct Case {
    eng::Value source;
    const char* key;
    eng::Value expected;
  };
  const Case cases[] = {
      {table, "a", "x"},
      {table, "b", eng::Value()},
      {R"({"a":"x","n":2})", "a", "x"},
      {R"({"a":"x","n":2})", "n", 2},
      {R"({"a":"x"})", "b", "<UNDEFINED>"},
      {R"({"a":)", "a", "<UNDEFINED>"},
      {"", "a", "<UNDEFINED>"},
      {5, "a", eng::Value()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source.ToString() + " / " + c.key);
    const eng::Value got = json_get_value(c.source, c.key);
    EXPECT_EQ(got.kind(), c.expected.kind());
    EXPECT_EQ(got.ToString(), c.expected.ToString());
  }
}

// The size class plus a step taken from the display scale gives the digit in the font name. The
// rows place the steps at 1.125, 1.375, 1.625, 2.0 and 2.5. Past 3.25 the font is drawn at twice
// its size and the step is taken from half the scale: 3.26 becomes 1.63, which is three steps, so
// class 0 gets "s3_en" at 2.
TEST(L10nFont, ChoiceByDisplayScaleClassAndLanguage) {
  struct Case {
    double display_scale;
    int size_class;
    int lang;
    const char* font;
    double scale;
  };
  const Case cases[] = {
      {1.0, 0, 0, "s0_en", 1},   {1.0, 2, 0, "s2_en", 1},  {1.124, 1, 0, "s1_en", 1},
      {1.125, 1, 0, "s2_en", 1}, {1.2, 1, 0, "s2_en", 1},  {1.375, 0, 0, "s2_en", 1},
      {1.625, 0, 0, "s3_en", 1}, {1.99, 0, 0, "s3_en", 1}, {2.0, 0, 0, "s4_en", 1},
      {2.5, 0, 0, "s5_en", 1},   {3.25, 2, 0, "s7_en", 1}, {3.26, 0, 0, "s3_en", 2},
      {4.0, 2, 0, "s6_en", 2},   {8.0, 2, 0, "s7_en", 2},  {0.5, 0, 0, "s0_en", 1},
      {1.0, 0, 1, "s0_zh", 1},   {1.0, 0, 2, "s0_cn", 1},  {1.0, 0, 3, "s0_jp", 1},
      {1.0, 0, 4, "s0_ko", 1},   {1.0, 1, 5, "s1_en", 1},  {1.0, 1, 6, "s1_en", 1},
      {1.0, 1, 7, "s1_en", 1},   {1.0, 1, 8, "s1_en", 1},  {1.0, 1, 9, "s1_en", 1},
      {1.0, 1, 42, "s1_en", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.display_scale) + " class " + std::to_string(c.size_class) +
                 " lang " + std::to_string(c.lang));
    // The call takes size class, language and display scale, a different order from the fields of
    // Case.
    EXPECT_EQ(get_font_for_scale(c.size_class, c.lang, c.display_scale),
              (FontChoice{c.font, c.scale}));
  }
}

TEST_F(L10nTest, FontOfTheCurrentLanguageAtTheDisplayScale) {
  SetLocale("ko_KR.UTF-8");
  EXPECT_EQ(get_font(1), (FontChoice{"s1_ko", 1}));
  ruq_globals().display_scale = 4.0;
  EXPECT_EQ(get_font(2), (FontChoice{"s6_ko", 2}));
  // Passing -4 asks for the current language, just as leaving the argument out does, while 0
  // forces English.
  EXPECT_EQ(get_font(2, -4), (FontChoice{"s6_ko", 2}));
  EXPECT_EQ(get_font(2, 0), (FontChoice{"s6_en", 2}));
  l10n_set_curr_lang_idx(2);
  EXPECT_EQ(get_font(0), (FontChoice{"s4_cn", 2}));
}

// Measuring leaves the measured font selected in the graphics object. The direct TextHeight call
// below relies on that, as "s7_en" is still set. An unknown font measures 0 and does not disturb
// the selection.
TEST_F(L10nTest, FontHeightMeasuresTheMusicTextInThatFont) {
  Write("ui_text_en.json", R"({"music":"Music"})");
  eng::Graphics& g = world_.graphics();
  const double small = get_font_height("s0_en");
  EXPECT_EQ(g.font(), "s0_en");
  const double large = get_font_height("s7_en");
  EXPECT_EQ(g.font(), "s7_en");
  EXPECT_GT(small, 0);
  EXPECT_GT(large, small);
  EXPECT_EQ(large, g.TextHeight("Music"));
  EXPECT_EQ(get_font_height("no_such_font"), 0);
  EXPECT_EQ(g.font(), "s7_en");  // unchanged
}

}  // namespace
