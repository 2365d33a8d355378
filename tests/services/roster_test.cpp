/*
 * Checks which characters are unlocked, which cover stickers are set, and how the two are tied
 * together. Both live in the saved record, as char_unlocked and cover_data; unlocking a character
 * can set its sticker, and completing a set of stickers reports an achievement. Several tests
 * write odd values straight into the record and then read them through the service functions,
 * which must sort out what is usable. The last test covers calls made before the record exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "feed_support.h"
#include "objects/progress_calls.h"
#include "services/character_fn.h"
#include "services/cover_fn.h"
#include "services/progress_links.h"
#include "support/progress_world.h"
#include "support/temp_dir.h"

namespace {

// A started device. Sticker() reads the stored entry directly, past the clean-up in GetCoverData,
// so a test sees what was really written.
struct Roster : ProgressWorld {
  explicit Roster(Options o = {}) : ProgressWorld(o) {}
  Data_Ctrl* dc = Start();
  int Sticker(int key) { return static_cast<int>(Record().Get("cover_data").At(key).AsNumber()); }
};

std::vector<int> Sprites(int from, int to) {
  std::vector<int> out;
  for (int id = from; id <= to; ++id) out.push_back(knet_player_spr_index(id));
  return out;
}

TEST(Roster, FreshInstallListsFourUnlocked) {
  Roster w;
  EXPECT_EQ(get_all_char_count(), 68);
  EXPECT_EQ(get_char_spr_list(false), Sprites(1, 4));
  EXPECT_EQ(get_char_spr_list(true), Sprites(5, 68));
  // The argument picks the part of the roster: 1 the unlocked, 2 the locked and 0 the whole of it.
  EXPECT_EQ(get_character_spr_list(1), Sprites(1, 4));
  EXPECT_EQ(get_character_spr_list(2), Sprites(5, 68));
  EXPECT_EQ(get_character_spr_list(0), Sprites(1, 68));
  EXPECT_EQ(get_char_spr_list_all(), Sprites(1, 68));
}

TEST(Roster, UnlockingSavesAndSetsTheCoverSticker) {
  TempDir dir;
  ProgressWorld::Options o;
  o.data_dir = dir.path();
  Roster w(o);
  // Chosen before it is won: the locked list clears it again.
  SetCoverData(COVER_CHAR_0, 1);
  // Called for its side effect: listing the locked characters clears the cover stickers of those
  // still locked, so the result is not used.
  get_char_spr_list(true);
  EXPECT_EQ(w.Sticker(COVER_CHAR_0), 0);
  unlock_char(67);
  EXPECT_EQ(w.Sticker(COVER_CHAR_0), 1);
  EXPECT_TRUE(is_char_already_unlocked(67));
  EXPECT_EQ(Json(w.Record().Get("char_unlocked")), "[1,2,3,4,67]");
  EXPECT_EQ(Json(kvl_gamedata_load().Get("char_unlocked")), "[1,2,3,4,67]");  // saved
  get_char_spr_list(true);
  EXPECT_EQ(w.Sticker(COVER_CHAR_0), 1);  // unlocked now
  unlock_char(67);
  EXPECT_TRUE(w.world.log().Contains("Already unlocked char: 67"));
  EXPECT_EQ(Json(w.Record().Get("char_unlocked")), "[1,2,3,4,67]");
  // Ids run from 1 to 68, so 0 and 69 are the nearest ones outside and must leave the list alone.
  for (int id : {0, 69, -4}) unlock_char(id);
  EXPECT_EQ(Json(w.Record().Get("char_unlocked")), "[1,2,3,4,67]");
}

TEST(Roster, SavedRosterReadsOnlyCharacters) {
  Roster w;
  // Only whole numbers from 1 to 68 count, and once each. The string, 70, 3.5, -1, the bool and
  // the undefined entry drop out, as do the repeats, which leaves 1 and 68.
  w.Record().Set("char_unlocked",
                 eng::Value::NewArray({1, 1, "2", 70, 3.5, -1, 68, true, eng::Value(), 68}));
  EXPECT_EQ(get_unlocked_char_ids(), (std::vector<int>{1, 68}));
  EXPECT_TRUE(is_char_already_unlocked(68));
  EXPECT_FALSE(is_char_already_unlocked(2));
  w.Record().Set("char_unlocked", "not a list");
  EXPECT_TRUE(get_unlocked_char_ids().empty());
  // Unlocking over an unreadable value starts a new list with this id alone; the four starting
  // characters do not come back.
  unlock_char(5);
  EXPECT_EQ(get_unlocked_char_ids(), std::vector<int>{5});
}

TEST(Roster, NonAnimalCharacters) {
  struct Case {
    int id;
    bool nonanimal;
  };
  const Case cases[] = {{1, true},   {15, true}, {16, false}, {17, true},
                        {18, false}, {0, false}, {68, false}};
  for (const Case& c : cases) EXPECT_EQ(is_nonanimal(c.id), c.nonanimal) << c.id;
}

TEST(Stickers, KeysLettersAndCoverCharacters) {
  Roster w;
  struct Word {
    int key, idx;
  };
  // Letter keys 9 to 13 map to indexes 0 to 4. Keys on either side, such as 8 and 14, give 4, so
  // the result can always be used as a letter index.
  for (const Word& c :
       {Word{9, 0}, Word{11, 2}, Word{13, 4}, Word{8, 4}, Word{14, 4}, Word{24, 4}, Word{-1, 4}}) {
    EXPECT_EQ(CoverDataToWordIdx(c.key), c.idx) << c.key;
  }
  // Listed in sticker order: entry i belongs to key 14 + i, so 67 is key 14 and 39 is key 23.
  const int ids[] = {67, 24, 52, 32, 19, 28, 27, 20, 25, 39};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(CoverDataFromCharSprite(knet_player_spr_index(ids[i])), 14 + i);
    EXPECT_EQ(CoverDataToCharSprite(14 + i), knet_player_spr_index(ids[i]));
  }
  EXPECT_EQ(CoverDataFromCharSprite(knet_player_spr_index(1)), COVER_NONE);
  EXPECT_EQ(CoverDataFromCharSprite(-1), COVER_NONE);
  // Keys outside 14 to 23 are held to the nearer end, so 3 gives the first character and 40 the
  // last.
  EXPECT_EQ(CoverDataToCharSprite(3), knet_player_spr_index(67));
  EXPECT_EQ(CoverDataToCharSprite(40), knet_player_spr_index(39));
}

TEST(Stickers, FlagsReadAndWriteDefensively) {
  Roster w;
  // Eight entries are stored, so key 8 reads past the end and gives 0. Nonzero numbers and true
  // read as 1, even 0.5 and -1, while the string "1" reads as 0.
  w.Record().Set("cover_data",
                 eng::Value::NewArray({2, 0.5, true, "1", -1, eng::Value(), 0, false}));
  const int expected[] = {1, 1, 1, 0, 1, 0, 0, 0, 0};
  for (int k = 0; k < 9; ++k) EXPECT_EQ(GetCoverData(k), expected[k]) << k;
  EXPECT_EQ(GetCoverData(-5), GetCoverData(0));
  SetCoverData(23, 1);
  EXPECT_EQ(GetCoverData(99), 1);  // held to the last key
  const std::string before = Json(w.Record());
  SetCoverData(COVER_NONE, 1);
  SetCoverData(30, 1);
  EXPECT_EQ(Json(w.Record()), before);
  // Writes above the range were dropped just before, but a negative key is held to 0: this one
  // clears the 2 stored there.
  SetCoverData(-3, 0);
  EXPECT_EQ(GetCoverData(0), 0);
  // An enemy destroyed at health 0 sets its sticker through the objects' seam.
  InstallProgressCalls();
  w.world.Get<ProgressCalls>().SetCoverData(COVER_WIND_M, 1);
  EXPECT_EQ(GetCoverData(COVER_WIND_M), 1);
  w.world.Get<ProgressCalls>().SetCoverData(COVER_WIND_M, 0);
  EXPECT_EQ(GetCoverData(COVER_WIND_M), 0);
}

TEST(Stickers, CollectionsCompleteTheirAchievements) {
  Roster w;
  for (int k = 9; k < 13; ++k) SetCoverData(k, 1);
  EXPECT_FALSE(IsWordsAllCollected());
  EXPECT_TRUE(w.achievements.empty());
  SetCoverData(13, 1);
  EXPECT_TRUE(IsWordsAllCollected());
  ASSERT_EQ(w.achievements.size(), 1u);
  EXPECT_EQ(w.achievements[0], (std::pair<std::string, double>{"ach_title_letters", 100}));
  // Every sticker but one enemy's: the enemy sticker does not check.
  for (int k = 1; k < 24; ++k) SetCoverData(k, 1);
  // Filling the keys has already reported achievements, so they are cleared to see what the enemy
  // sticker alone adds.
  w.achievements.clear();
  SetCoverData(0, 1);
  EXPECT_TRUE(w.achievements.empty());
  // Whichever key above 8 comes last completes it.
  SetCoverData(20, 0);
  SetCoverData(20, 1);
  ASSERT_EQ(w.achievements.size(), 2u);
  EXPECT_EQ(w.achievements[1], (std::pair<std::string, double>{"ach_all_stickers", 100}));
  EXPECT_EQ(w.Record().Get("achievement_steps").At(10).AsNumber(), 0);  // goal 0: unlocked
}

}  // namespace

namespace {

// Widgets may ask before the data controller has made the record; asking
// must not make one (its first making fixes the record's type).
TEST(Stickers, NothingIsMadeBeforeTheRecord) {
  // A plain ProgressWorld, because Roster calls Start() at once and would make the record.
  ProgressWorld w;
  EXPECT_EQ(GetCoverData(COVER_CHAR_0), 0);
  SetCoverData(COVER_LETTER_0, 1);
  unlock_char(67);
  EXPECT_FALSE(is_char_already_unlocked(67));
  EXPECT_TRUE(w.world.Get<kvl_gamedata_globals>()._kvl_save_data_.IsUndefined());
  Data_Ctrl* dc = w.Start();
  // The early write was dropped and not kept for later, so the letter is still 0 once the record
  // is made.
  EXPECT_EQ(Json(dc->_save_data.Get("cover_data").At(COVER_LETTER_0)), "0");
  EXPECT_TRUE(dc->_save_data.Has("games_entered"));
}

}  // namespace
