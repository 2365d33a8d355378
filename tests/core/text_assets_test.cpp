// The shipped text tables: every language holds the same keys, the keys the
// game asks for are there, and every placeholder survives translation.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/l10n.h"
#include "core/text_table.h"
#include "engine/world.h"
#include "net/knet_tables.h"

namespace {

using KeySet = std::set<std::string>;

// A table that fails to load is recorded as a failure with its error text, and an empty map is
// returned so that the callers can carry on and report the rest.
eng::Value LoadShipped(int table, int lang) {
  std::string error;
  auto loaded = ruq::LoadTextTable(
      std::filesystem::path(RUQ_ASSET_DIR) / l10n_table_file_name(table, lang), &error);
  EXPECT_TRUE(loaded.has_value()) << error;
  return loaded ? *loaded : eng::Value::NewMap();
}

// A value that is not a map gives an empty set.
KeySet KeysOf(const eng::Value& table) {
  KeySet keys;
  if (auto map = table.AsMap()) {
    for (const auto& [key, value] : *map) keys.insert(key);
  }
  return keys;
}

// A multiset ignores order but counts repeats, so a translation may move "{1}" before "{0}" but
// may not drop or double either one.
std::multiset<std::string> Placeholders(const std::string& text) {
  static const std::regex kPlace(R"(\{[0-9]+\})");
  std::multiset<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kPlace);
       it != std::sregex_iterator(); ++it) {
    out.insert(it->str());
  }
  return out;
}

// Code points of a UTF-8 text; nullopt for a byte sequence that is not UTF-8
// (a table saved in another encoding still parses as JSON).
std::optional<std::vector<char32_t>> DecodeUtf8(const std::string& text) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The high bits of the first byte tell how many bytes follow: 0xE9 shifted right by 4 is 0xE,
    // so two more. A stray continuation byte such as 0x9F matches none of the patterns and gives
    // -1.
    const int extra = lead < 0x80           ? 0
                      : (lead >> 5) == 0x6  ? 1
                      : (lead >> 4) == 0xE  ? 2
                      : (lead >> 3) == 0x1E ? 3
                                            : -1;
    // What is left has to be longer than the number of bytes that follow. For "\xe9\x9f" two bytes
    // are left and two should follow the first, so the text is cut off. Checking here keeps the
    // loop below within the text.
    if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra)) return std::nullopt;
    // Removes the length bits from the first byte: the mask is 0x1F for one following byte, 0x0F
    // for two and 0x07 for three.
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      const auto cont = static_cast<unsigned char>(text[i + k]);
      if ((cont >> 6) != 0x2) return std::nullopt;
      // Each following byte adds six bits. For E9 9F B3 the value goes from 0x9 to 0x25F and then
      // to 0x97F3.
      cp = (cp << 6) | (cont & 0x3F);
    }
    // The smallest code point that needs each length. C1 81 would decode to 0x41, which is below
    // 0x80 and fits in one byte, so it is refused as an overlong form.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Surrogates and values above 0x10FFFF are not valid in UTF-8 even when the bits are well
    // formed.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// Keys that screens, cards, windows and displays ask the interface table for.
const char* const kInterfaceKeys[] = {
    "music",
    "sound",
    "lang",
    "credit",
    "msg_moregame",
    "pp_setting",
    "instruction",
    "instruction_dash",
    "instruction_dash_drag",
    "instruction_gold",
    "instruction_score",
    "instruction_hammer",
    "game_best",
    "game_sec",
    "game_paused",
    "game_resume",
    "game_leave",
    "game_over",
    "game_continue",
    "coop_auto",
    "coop_qr",
    "coop_qr_camera",
    "coop_qr_tip",
    "coop_qr_invite_tip",
    "coop_title",
    "coop_title_welcome",
    "coop_title_join",
    "coop_title_join_failed",
    "coop_title_host_unreachable",
    "coop_title_join_u",
    "coop_title_leave",
    "coop_title_server_lost",
    "coop_title_wait",
    "coop_searching",
    "coop_title_invite",
    "err_ready",
    "err_ads",
    "q_title",
    "q_hotspot",
    "q_wifi",
    "q_ctn",
    "pp_age_q",
    "pp_age_notice",
    "pp_ctn",
    "accept",
    "pp_setting_btn",
    "pp_btn",
    "ad_setting_title_01",
    "analytics_setting_title_01",
    "save",
    "off",
    "on",
    "new",
    "repeat",
    "i_title",
    "i_name_0",
    "i_name_1",
    "i_name_2",
    "i_name_3",
    "i_name_4",
    "i_descr_0",
    "i_descr_1",
    "i_descr_2",
    "i_descr_3",
    "i_descr_4",
    "i_descr_suffix_unlimited",
    "iap_no_char_locked",
    "no_data",
    "msg_gift_f",
    "msg_gift_ad",
    "msg_gold_f",
    "msg_gold_ad",
    "msg_item_f",
    "msg_item_ad",
    "msg_task_t",
    "msg_task_done_t",
    "msg_itemtask_t",
    "msg_progress_t",
    "msg_lottery_f",
    "msg_lottery_t",
    "msg_gift_t",
    "msg_char_page",
    "msg_char_ad",
    "msg_share",
    "msg_review",
};

// Texts that take values: the key and the placeholders its English text must hold.
struct PlaceholderCase {
  const char* key;
  // The exact set expected, repeats included, so a surplus placeholder fails as a missing one
  // does.
  std::multiset<std::string> places;
};

// English is the yardstick. Comparing whole sets catches a key that a translation has too many as
// well as one it lacks.
TEST(TextAssets, EveryLanguageHoldsTheSameKeys) {
  for (int table = 0; table < kTextTableCount; ++table) {
    const KeySet english = KeysOf(LoadShipped(table, 0));
    EXPECT_FALSE(english.empty());
    for (int lang = 1; lang < kLangCount; ++lang) {
      SCOPED_TRACE(l10n_table_file_name(table, lang));
      EXPECT_EQ(KeysOf(LoadShipped(table, lang)), english);
    }
  }
}

TEST(TextAssets, EveryTextIsANonEmptyStringWithTheSamePlaceholders) {
  for (int table = 0; table < kTextTableCount; ++table) {
    const eng::Value english = LoadShipped(table, 0);
    // Starts at 0 so that the English texts are also checked for being non-empty texts. Their
    // placeholder comparison is then with themselves.
    for (int lang = 0; lang < kLangCount; ++lang) {
      const eng::Value texts = LoadShipped(table, lang);
      for (const std::string& key : KeysOf(texts)) {
        SCOPED_TRACE(l10n_table_file_name(table, lang) + " " + key);
        const eng::Value& text = texts.Get(key);
        // Has to hold before AsText is used on the value.
        ASSERT_TRUE(text.IsText());
        EXPECT_FALSE(text.AsText().empty());
        EXPECT_EQ(Placeholders(text.AsText()), Placeholders(english.Get(key).AsText()));
      }
    }
  }
}

// Every text is UTF-8, and the languages with a script of their own write in
// it: a text left in English there shows up here.
TEST(TextAssets, TextsAreUtf8InTheirLanguagesScript) {
  struct Range {
    // Both ends belong to the range.
    char32_t first;
    char32_t last;
  };
  struct Case {
    int lang;
    // Left empty for languages written in Latin letters, where an untranslated text cannot be told
    // by its script. Those texts are still checked for valid UTF-8.
    std::vector<Range> script;
  };
  const std::vector<Range> kHan = {{0x4E00, 0x9FFF}};
  // Indexes 1 and 2 share the same range, so this does not tell traditional from simplified
  // characters. Index 3 accepts kana as well as Han characters.
  const Case cases[] = {
      {0, {}},
      {1, kHan},
      {2, kHan},
      {3, {{0x3040, 0x30FF}, {0x4E00, 0x9FFF}}},
      {4, {{0xAC00, 0xD7AF}}},
      {5, {}},
      {6, {}},
      {7, {{0x0400, 0x04FF}}},
      {8, {}},
      {9, {}},
  };
  // The check itself: Latin-1 bytes and a cut-off sequence are not UTF-8.
  EXPECT_FALSE(DecodeUtf8("caf\xe9").has_value());
  EXPECT_FALSE(DecodeUtf8("\xe9\x9f").has_value());
  // A two-byte and a three-byte sequence in a row also show that decoding moves on by the right
  // number of bytes.
  EXPECT_EQ(DecodeUtf8("\xc3\xa9\xe9\x9f\xb3"), (std::vector<char32_t>{0xE9, 0x97F3}));
  static const std::regex kLetter("[A-Za-z]");
  for (int table = 0; table < kTextTableCount; ++table) {
    const eng::Value english = LoadShipped(table, 0);
    for (const Case& c : cases) {
      const eng::Value texts = LoadShipped(table, c.lang);
      for (const std::string& key : KeysOf(texts)) {
        SCOPED_TRACE(l10n_table_file_name(table, c.lang) + " " + key);
        const auto points = DecodeUtf8(texts.Get(key).AsText());
        ASSERT_TRUE(points.has_value());
        // A text whose English has no letters, such as bare digits or placeholders, has nothing to
        // translate and need not contain the script.
        if (c.script.empty() || !std::regex_search(english.Get(key).AsText(), kLetter)) continue;
        // One character of the script is enough, since a translated text may still hold Latin
        // names or abbreviations.
        bool in_script = false;
        for (char32_t cp : *points) {
          for (const Range& r : c.script) in_script = in_script || (cp >= r.first && cp <= r.last);
        }
        EXPECT_TRUE(in_script);
      }
    }
  }
}

// Looks at the English tables alone. The test that compares the keys of the languages carries the
// result over to the others.
TEST(TextAssets, KeysTheGameAsksForArePresent) {
  const KeySet interface_keys = KeysOf(LoadShipped(0, 0));
  for (const char* key : kInterfaceKeys) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(interface_keys.count(key));
  }
  // Character names are keyed by the character sprite's name; entry 0 is the
  // placeholder of no character.
  const KeySet names = KeysOf(LoadShipped(1, 0));
  const auto sprites = knet_player_sprite_names();
  for (std::size_t id = 1; id < sprites.size(); ++id) {
    SCOPED_TRACE(sprites[id]);
    EXPECT_TRUE(names.count(std::string(sprites[id])));
  }
}

// Takes the way the game takes, through the world's state and its cache, where the tests above
// load the files directly. No text folder is set here, so the lookups use the one the state starts
// with.
TEST(TextAssets, EveryLanguageAnswersThroughTheLookup) {
  eng::World world;
  eng::World::Scope scope(world);
  for (int lang = 0; lang < kLangCount; ++lang) {
    SCOPED_TRACE(lang);
    // Drops the table of the previous language, so each round reads its own files.
    l10n_set_curr_lang_idx(lang);
    for (const char* key : kInterfaceKeys) {
      SCOPED_TRACE(key);
      EXPECT_TRUE(l10n_get_string(0, key).IsText());
    }
    EXPECT_TRUE(l10n_get_string(1, "s_p01").IsText());
  }
  // A failed table read writes this name to the log, so its absence after the loop shows that the
  // tables of each language loaded.
  EXPECT_FALSE(world.log().Contains("l10n_get_string"));
}

TEST(TextAssets, TextsThatTakeValuesHaveTheirPlaces) {
  const PlaceholderCase cases[] = {
      {"msg_progress_t", {"{0}", "{1}"}},
      {"msg_gift_t", {"{0}", "{1}"}},
      {"msg_lottery_t", {"{0}"}},
      {"i_descr_0", {"{0}"}},
      {"i_descr_1", {"{0}"}},
      {"i_descr_2", {"{0}"}},
      {"i_descr_3", {"{0}"}},
      {"i_descr_4", {"{0}"}},
  };
  // English is enough here, because the placeholder test above ties the other languages to it.
  const eng::Value english = LoadShipped(0, 0);
  for (const PlaceholderCase& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Placeholders(english.Get(c.key).AsText()), c.places);
  }
}

}  // namespace
