/*
 * Checks the saved game record through its whole life: creation, encoding, writing, loading, and
 * merging with a second copy. A save test enters a world and calls kvl_gamedata_init, which fixes
 * the constructor, file name and key there; the save and load calls take no arguments and depend
 * on that state, so init has to come first. Damage is simulated by writing bad file contents or by
 * swapping the world's file operations. The merge tests parse two JSON texts, change ours in place
 * from theirs, and compare the result as JSON, whose keys come out sorted.
 */
#include "core/kvl_gamedata.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/RUQ_GameData.h"
#include "core/instant_app.h"
#include "core/rc4.h"
#include "engine/files.h"
#include "engine/json.h"
#include "save_fixture.h"
#include "support/faulty_file_ops.h"

namespace {

constexpr const char* kGameKey = "net.quarzel.vim";

// A record constructor for kvl_gamedata_init; it ignores the number it is given. Its coins field
// is absent from the base record, which lets tests tell the two apart, and 1500 is the old value
// the crash test accepts.
eng::Value SmallRecord(double) {
  eng::Value r = eng::Value::NewMap();
  r.Set("coins", 1500);
  r.Set("music_on", true);
  r.Set("lang_idx", eng::kNone);
  return r;
}

TEST(Gamedata, FirstInitFixesTypeFileAndKey) {
  SaveWorld w;
  eng::Value rec = kvl_gamedata_init(SmallRecord, "Mine.dat", kGameKey);
  // The second call names another constructor, file and key, and none of them takes effect. Code
  // that needs its own settings must therefore be the first to call init in a world.
  eng::Value again = kvl_gamedata_init(kvl_gamedata, "Other.dat", "net.quarzel.lok");
  EXPECT_EQ(rec, again);  // the same map
  EXPECT_TRUE(again.Has("coins"));
  const auto& g = w.world.Get<kvl_gamedata_globals>();
  EXPECT_EQ(g._kvl_save_filename, "Mine.dat");
  EXPECT_EQ(g._kvl_save_key, kGameKey);
}

TEST(Gamedata, DefaultsOfTheBaseRecord) {
  SaveWorld w;
  eng::Value rec = kvl_gamedata_init();
  // The -4 in lang_idx is the none number written as plain JSON; it has no special form in the
  // file.
  EXPECT_EQ(Json(rec),
            "{\"analytics\":true,\"lang_idx\":-4,\"music_on\":true,\"sound_on\":true,"
            "\"time_played\":0,\"version\":0}");
  const auto& g = w.world.Get<kvl_gamedata_globals>();
  EXPECT_EQ(g._kvl_save_filename, "DefaultSave.dat");
  EXPECT_EQ(g._kvl_save_key, "net.quarzel.lok");
}

TEST(Gamedata, DefaultKeyIsASetting) {
  SaveWorld w;
  // Set before init, because the first init fixes the key for the rest of that world's life.
  w.world.Get<kvl_save_settings>().default_key = "org.example.abc";
  kvl_gamedata_init();
  EXPECT_EQ(w.world.Get<kvl_gamedata_globals>()._kvl_save_key, "org.example.abc");
}

// Pins the file format byte for byte: the record becomes sorted JSON, is enciphered, and is
// written as base64. A change in key order, number format or cipher would fail here, and would
// also leave players' existing files unreadable.
TEST(Gamedata, FileBytesOfKnownRecords) {
  struct Case {
    kvl_gamedata_constructor ctor;
    const char* key;
    const char* line;  // made by an independent implementation of the cipher
  };
  const Case cases[] = {
      {SmallRecord, kGameKey, "LmSjexbGsSkdtLwSwH/2y15/L2OE/PKt20dbHEEKLakxEBpP6JDgGcouHZ4="},
      {kvl_gamedata, "net.quarzel.lok",
       "qTnfbbwj1Dr1Xaw+lx7SyDegnS/Ulr181Q8WeOugNv2BntNS98D+YuH14lhUma36c32n572FITx0fhp9dluecQ/"
       "g1kZsc4XPkHWEV2ewmMH7yO16gvvftNGnQNQ="},
      // The game's record as a first start makes it, before the install time is set.
      {RUQ_GameData, kGameKey,
       "LmShdxfBp31C6OxMhAyn01phOx7Xw7qj0UZfHFNLaPZoX3UMtp7qQYh3SL5z2mTienfUV4HK21ajJbEAETaXjYDrqSO"
       "r"
       "tNgBKz0upNr/QzV/QDZCJth3oo7Pb5X42dN+3q2Bh33mXzr9Ou6/"
       "idL8LtLQoKZK6z+43B8RKyQP2VY59kgTCcWNZdPo"
       "NwDZTrZZ2dvsGa8wWT+jjBtmMdxFMFE2fHbEmzHb13k+I8wllIGZ6Lt4nUGEe8OnyePjERSpQQTwoIBAJGnCt/"
       "vJnhsy"
       "rmcjcFUD58t/MpRSDECW2CAG9NfF+RX98/"
       "Q4R85bJHUwliHE97+IVGlDk7d87kyxLl3Qgz8Yg1KsnxU5Lr5wJkmySJqt"
       "4G54Qpjx/B5qmDSaQNKSKhN4eXtgkBLDSAC+SSW0hPJl1/HndmjcnlXBFYo2yuT0q9OkrI+X7yUfEEi/"
       "DN6bTsWnbp3j"
       "l9LTIkdPp4Hrmd4EZeKv8dy3U1HIoCSf9HA1bFZ+"
       "uD5pCY41KvwZ1FFjC3HKdiuSZuQ8E8lkBqTHpLJUxhdyd4PeDPCR"
       "3bBZIugZ2CqUlmL2VVd4kwD/88cV/M+2vO1YIbE/FALuL5NIx6A1n/t4B56du9xS1K5DXy9MDNVPCdy15zVBd1YtbW/"
       "3"
       "CphF1PSNNm/WSpBdPtPf1KvG/5kCij/bBoQbH9VU3u4K8VXscRigze5zdeE8C3HPjBF/"
       "bOivlJo6lk8gcfj0PEqkwqFV"
       "WhqNTnuvZQin6Jk6uO1WMTMxWuWqltSYVDro288LA690y78uGtpv575bSlWPdM2fw3sze3o="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A new world for every case, since an earlier init would keep its own constructor and key.
    SaveWorld w;
    kvl_gamedata_init(c.ctor, "", c.key);
    // A negative result means failure, so any result from 0 up counts as saved.
    EXPECT_GE(kvl_gamedata_save(), 0);
    EXPECT_EQ(w.Read(), c.line);  // one line, no line break at its end
  }
}

TEST(Gamedata, SaveAndLoadRoundTrip) {
  SaveWorld w;
  eng::Value rec = kvl_gamedata_init(kvl_gamedata, "", kGameKey);
  rec.Set("time_played", 0.5);
  // Quotes, a line break, a backslash and a tab each need escaping in JSON; the line break would
  // otherwise also end up inside a text value.
  rec.Set("name", "say \"hi\"\nback\\slash\ttab");
  rec.Set("list", eng::Value::NewArray({1, eng::kNone, false}));
  ASSERT_GE(kvl_gamedata_save(), 0);
  eng::Value back = kvl_gamedata_load();
  ASSERT_TRUE(back.IsMap());
  // The loaded record is a different map, and maps are equal only to themselves, so the two are
  // compared as JSON.
  EXPECT_EQ(Json(back), Json(rec));
  EXPECT_EQ(back.Get("name").AsText(), rec.Get("name").AsText());
  EXPECT_TRUE(w.world.log().Contains("Trying to create struct from:\n{"));
}

// A cloud copy can bring any text into an array such as "mission"; the file
// written from it must still load.
TEST(Gamedata, ATextWithAZeroCharacterLoadsBack) {
  SaveWorld w;
  eng::Value rec = kvl_gamedata_init(kvl_gamedata, "", kGameKey);
  // The explicit length 3 is needed, because a string built from the bare literal would stop at
  // the zero character.
  rec.Set("mission", eng::Value::NewArray({std::string("x\0y", 3), 2}));
  ASSERT_GE(kvl_gamedata_save(), 0);
  eng::Value back = kvl_gamedata_load();
  ASSERT_TRUE(back.IsMap());
  EXPECT_EQ(back.Get("mission").At(0).AsText(), std::string("x\0y", 3));
  // time_played sorts after mission, so finding it shows that the text was not cut off at the zero
  // character.
  EXPECT_EQ(back.Get("time_played").AsNumber(), 0);
}

// The last character of the key plays no part in decoding: a file written with the key ending in
// "vim" loads with one ending in "viX". Files already written under either key depend on this
// staying so.
TEST(Gamedata, LoadWithTheLastKeyCharacterChanged) {
  SaveWorld w;
  w.Write(rc4_encode_string("{\"coins\":7}", kGameKey));
  kvl_gamedata_init(kvl_gamedata, "", "net.quarzel.viX");
  EXPECT_EQ(kvl_gamedata_load().Get("coins").AsNumber(), 7);
}

TEST(Gamedata, DamagedFilesLoadAsNothing) {
  struct Case {
    const char* what;
    std::string file;
    SaveLoadStatus status;
  };
  // The cases fail at different stages: the wrong key gives text that does not parse, seven
  // characters cannot be whole base64 groups of four, and [1,2] is good JSON but no map. They all
  // end in the same status, which differs from the one for a missing file.
  const Case cases[] = {
      {"wrong key", rc4_encode_string("{\"coins\":7}", "org.other.keyz"),
       SaveLoadStatus::kUnreadable},
      {"damaged base64", "LmSjexbGsSkd*LwSwH", SaveLoadStatus::kUnreadable},
      {"cut base64", rc4_encode_string("{\"coins\":7}", kGameKey).substr(0, 7),
       SaveLoadStatus::kUnreadable},
      {"not JSON", rc4_encode_string("coins=7", kGameKey), SaveLoadStatus::kUnreadable},
      {"cut JSON", rc4_encode_string("{\"coins\":7", kGameKey), SaveLoadStatus::kUnreadable},
      {"not a record", rc4_encode_string("[1,2]", kGameKey), SaveLoadStatus::kUnreadable},
      {"empty file", "", SaveLoadStatus::kUnreadable},
      {"only a line break", "\n", SaveLoadStatus::kUnreadable},
      {"binary", std::string("\0\xff\x01", 3), SaveLoadStatus::kUnreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveWorld w;
    w.Write(c.file);
    kvl_gamedata_init(kvl_gamedata, "", kGameKey);
    SaveLoadResult r = kvl_gamedata_load_result();
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(r.record.IsUndefined());
    // The plain load gives undefined for every failure; a caller that must tell a damaged file
    // from a missing one needs the status from kvl_gamedata_load_result.
    EXPECT_TRUE(kvl_gamedata_load().IsUndefined());
  }
}

TEST(Gamedata, LoadReadsOnlyTheFirstLine) {
  SaveWorld w;
  // Both characters of the line break must be dropped along with the rest, or they would reach the
  // base64 decoder.
  w.Write(rc4_encode_string("{\"coins\":7}", kGameKey) + "\r\nrest");
  kvl_gamedata_init(kvl_gamedata, "", kGameKey);
  EXPECT_EQ(kvl_gamedata_load().Get("coins").AsNumber(), 7);
}

TEST(Gamedata, NoFileIsNothing) {
  SaveWorld w;
  kvl_gamedata_init();
  // A missing file is an ordinary first start, so it is reported apart from kUnreadable.
  EXPECT_EQ(kvl_gamedata_load_result().status, SaveLoadStatus::kNothing);
}

TEST(Gamedata, NoDataFolderKeepsNothing) {
  // A plain World instead of SaveWorld, so no data folder is set. Saving must then refuse with -1
  // and not fall back to the working directory, which the relative path below checks.
  eng::World world;
  eng::World::Scope scope(world);
  kvl_gamedata_init(SmallRecord, "", kGameKey);
  EXPECT_EQ(kvl_gamedata_save(), -1);
  EXPECT_FALSE(std::filesystem::exists("DefaultSave.dat"));
  EXPECT_EQ(kvl_gamedata_load_result().status, SaveLoadStatus::kNothing);
}

TEST(Gamedata, InstantAppUsesTheCookie) {
  SaveWorld w;
  w.world.Get<InstantAppState>().is_instant_app = true;
  eng::Value rec = kvl_gamedata_init(SmallRecord, "", kGameKey);
  EXPECT_TRUE(kvl_gamedata_load().IsUndefined());  // no file, no cookie
  ASSERT_GE(kvl_gamedata_save(), 0);
  // A save in an instant app writes the same encoded text to the file and to the cookie.
  EXPECT_EQ(ia_get_cookie().AsText(), w.Read());
  // With the file gone, the cookie is the one place the record can still come from.
  std::filesystem::remove(w.File());
  eng::Value back = kvl_gamedata_load();
  EXPECT_EQ(Json(back), Json(rec));
  EXPECT_TRUE(w.world.log().Contains("Trying to load from cookie:\n{"));
}

TEST(Gamedata, DesktopIsNoInstantApp) {
  SaveWorld w;
  kvl_gamedata_init(SmallRecord, "", kGameKey);
  // Plants a readable cookie while the instant app flag is off: loading must ignore it, and saving
  // must leave it unchanged.
  ia_set_cookie(rc4_encode_string("{\"coins\":7}", kGameKey));
  EXPECT_TRUE(kvl_gamedata_load().IsUndefined());
  ASSERT_GE(kvl_gamedata_save(), 0);
  EXPECT_NE(ia_get_cookie().AsText(), w.Read());
}

TEST(Gamedata, UnwritableFileKeepsTheOldOneAndReturnsMinusOne) {
  SaveWorld w;
  eng::Value rec = kvl_gamedata_init(SmallRecord, "", kGameKey);
  // The first save runs with working file operations, so there is an old file whose bytes can be
  // compared after the failed one.
  ASSERT_GE(kvl_gamedata_save(), 0);
  const std::string old = w.Read();
  eng::SetFileOps(w.world, std::make_shared<FaultyFileOps>(FaultyFileOps::Mode::kFail, 1));
  rec.Set("coins", 1);
  EXPECT_EQ(kvl_gamedata_save(), -1);
  EXPECT_EQ(w.Read(), old);
  EXPECT_TRUE(w.world.log().Contains("kvl_gamedata_save: cannot open"));
}

// A crash at each file operation of a save leaves a record that loads: the
// old one or the new one.
TEST(Gamedata, CrashAtEveryStepOfASaveLeavesALoadableRecord) {
  // Each round lets the save crash at a later file operation. Once the step lies beyond the last
  // operation, the save runs to its end.
  for (int step = 0; step < 8; ++step) {
    SCOPED_TRACE(step);
    SaveWorld w;
    eng::Value rec = kvl_gamedata_init(SmallRecord, "", kGameKey);
    ASSERT_GE(kvl_gamedata_save(), 0);
    // Kept in a variable because the test asks it afterwards whether the crash took place.
    auto ops = std::make_shared<FaultyFileOps>(FaultyFileOps::Mode::kCrash, step);
    eng::SetFileOps(w.world, ops);
    rec.Set("coins", 2);
    kvl_gamedata_save();
    // Puts the normal file operations back, as after a restart; otherwise the load would run on
    // the crashed ones.
    eng::SetFileOps(w.world, nullptr);
    eng::Value back = kvl_gamedata_load();
    ASSERT_TRUE(back.IsMap());
    const double coins = back.Get("coins").AsNumber();
    EXPECT_TRUE(coins == 1500 || coins == 2) << coins;
    // No crash means the save finished, so the old value 1500 is no longer acceptable.
    if (!ops->crashed()) {
      EXPECT_EQ(coins, 2);
    }
  }
}

// Theirs replaces ours whenever the field is there, even with a smaller or none value. With
// drop_none set, a -4 from theirs is skipped and ours stays; a field missing from theirs also
// leaves ours alone.
TEST(GamedataMerge, UseTheirs) {
  struct Case {
    const char* ours;
    const char* theirs;
    bool drop_none;
    const char* result;
  };
  const Case cases[] = {
      {"{\"a\":1}", "{\"a\":2}", false, "{\"a\":2}"},
      {"{\"a\":1}", "{\"a\":-4}", false, "{\"a\":-4}"},
      {"{\"a\":1}", "{\"a\":-4}", true, "{\"a\":1}"},
      {"{\"a\":1}", "{\"a\":3}", true, "{\"a\":3}"},
      {"{\"a\":1}", "{}", false, "{\"a\":1}"},
      {"{}", "{\"a\":[1]}", false, "{\"a\":[1]}"},
      {"{\"a\":true}", "{\"a\":0}", false, "{\"a\":0}"},  // truth values are numbers to the game
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ours) + " <- " + c.theirs);
    SaveWorld w;
    eng::Value ours = Parse(c.ours);
    kvl_gamedata_use_theirs(ours, Parse(c.theirs), "a", c.drop_none);
    EXPECT_EQ(Json(ours), c.result);
  }
  SaveWorld w;
  kvl_gamedata_use_theirs(Parse("{}"), Parse("{}"), "coins");
  EXPECT_TRUE(w.world.log().Contains("Cannot find coins in their data; skipping"));
}

// A field changes only to a value of the same kind. Otherwise ours is kept and the reason logged,
// with no exception, unlike the max, and, and array merges.
TEST(GamedataMerge, FieldsOfAnotherKindAreRefused) {
  struct Case {
    const char* ours;
    const char* theirs;
  };
  const Case cases[] = {
      {"{\"a\":1}", "{\"a\":\"x\"}"},
      {"{\"a\":1}", "{\"a\":null}"},
      {"{\"a\":[1]}", "{\"a\":5}"},
      {"{\"a\":[1]}", "{\"a\":{}}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theirs);
    SaveWorld w;
    eng::Value ours = Parse(c.ours);
    kvl_gamedata_use_theirs(ours, Parse(c.theirs), "a");
    EXPECT_EQ(Json(ours), c.ours);
    EXPECT_TRUE(w.world.log().Contains("Cannot take a from their data: "));
  }
}

TEST(GamedataMerge, MaxAndAnd) {
  struct Case {
    const char* ours;
    const char* theirs;
    bool use_and;
    const char* result;
    const char* log;
  };
  // A field missing from ours is not created: {} with 5 stays {} and logs an error, while one
  // missing from theirs is just skipped. The none number takes part as a plain -4, so 0 beats it.
  const Case cases[] = {
      {"{\"a\":3}", "{\"a\":5}", false, "{\"a\":5}", nullptr},
      {"{\"a\":5}", "{\"a\":3}", false, "{\"a\":5}", nullptr},
      {"{\"a\":-4}", "{\"a\":0}", false, "{\"a\":0}", nullptr},
      {"{}", "{\"a\":5}", false, "{}", "Cannot find a in our data; ERROR"},
      {"{\"a\":3}", "{}", false, "{\"a\":3}", "Cannot find a in their data; skipping"},
      {"{\"a\":true}", "{\"a\":true}", true, "{\"a\":true}", nullptr},
      {"{\"a\":true}", "{\"a\":false}", true, "{\"a\":false}", nullptr},
      {"{\"a\":false}", "{\"a\":true}", true, "{\"a\":false}", nullptr},
      {"{}", "{\"a\":true}", true, "{}", "Cannot find a in our data; ERROR"},
      {"{\"a\":true}", "{}", true, "{\"a\":true}", "Cannot find a in their data; skipping"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ours) + (c.use_and ? " and " : " max ") + c.theirs);
    SaveWorld w;
    eng::Value ours = Parse(c.ours);
    if (c.use_and) {
      kvl_gamedata_merge_and(ours, Parse(c.theirs), "a");
    } else {
      kvl_gamedata_merge_max(ours, Parse(c.theirs), "a");
    }
    EXPECT_EQ(Json(ours), c.result);
    // A null log marks a case with no message to look for.
    if (c.log) {
      EXPECT_TRUE(w.world.log().Contains(c.log));
    }
  }
  SaveWorld w;
  // The text "9" is not converted to a number; a wrong kind stops the merge with an exception.
  EXPECT_THROW(kvl_gamedata_merge_max(Parse("{\"a\":1}"), Parse("{\"a\":\"9\"}"), "a"),
               std::runtime_error);
  EXPECT_THROW(kvl_gamedata_merge_and(Parse("{\"a\":true}"), Parse("{\"a\":[]}"), "a"),
               std::runtime_error);
}

TEST(GamedataMerge, CombineArray) {
  struct Case {
    const char* ours;
    const char* theirs;
    const char* result;
  };
  // Our items keep their order, and new ones follow in theirs' order: from [4,9,2,10] the 4 and 2
  // are known, so 9 and 10 are added. Added items count at once, so the second 5 in [5,5,1] is
  // dropped.
  const Case cases[] = {
      {"{\"a\":[1,2,3,4]}", "{\"a\":[4,9,2,10]}", "{\"a\":[1,2,3,4,9,10]}"},
      {"{}", "{\"a\":[2,1]}", "{\"a\":[2,1]}"},
      {"{}", "{}", "{\"a\":[]}"},  // ours gets its array even from nothing
      {"{\"a\":[1]}", "{}", "{\"a\":[1]}"},
      {"{\"a\":[1]}", "{\"a\":[5,5,1]}", "{\"a\":[1,5]}"},
      {"{\"a\":[1]}", "{\"a\":[true,\"1\"]}", "{\"a\":[1,\"1\"]}"},  // true equals 1
      {"{\"a\":[0,\"x\"]}", "{\"a\":[-0,\"y\",\"x\",\"y\",false]}", "{\"a\":[0,\"x\",\"y\"]}"},
      // null equals null; containers are equal only to themselves
      {"{\"a\":[null,[1]]}", "{\"a\":[null,null,[1],{}]}", "{\"a\":[null,[1],[1],{}]}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ours) + " + " + c.theirs);
    SaveWorld w;
    eng::Value ours = Parse(c.ours);
    kvl_gamedata_combine_array(ours, Parse(c.theirs), "a");
    EXPECT_EQ(Json(ours), c.result);
  }
  SaveWorld w;
  EXPECT_THROW(kvl_gamedata_combine_array(Parse("{\"a\":[1]}"), Parse("{\"a\":3}"), "a"),
               std::runtime_error);
}

TEST(GamedataMerge, ArrayMax) {
  struct Case {
    const char* ours;
    const char* theirs;
    int size;
    double def;
    const char* result;
  };
  // Size is the number of slots merged, and def fills an array that ours lacks. For {} with
  // [-4,2], size 3 and def 1, ours starts as [1,1,1]; 1 beats -4, 2 beats 1, and the last slot
  // keeps 1.
  const Case cases[] = {
      {"{\"a\":[3,-4]}", "{\"a\":[1,5,7]}", 3, 0, "{\"a\":[3,5,7]}"},
      {"{\"a\":[3,-4,9,9]}", "{\"a\":[1,5]}", 3, 0, "{\"a\":[3,5,9,9]}"},  // past size: untouched
      {"{}", "{\"a\":[-4,2]}", 3, 1, "{\"a\":[1,2,1]}"},
      {"{\"a\":[-4,-4]}", "{}", 2, 0, "{\"a\":[0,0]}"},
      {"{\"a\":[-4]}", "{\"a\":[]}", 2, 0, "{\"a\":[0,0]}"},  // short arrays grow with zeros
      {"{\"a\":[1,1]}", "{\"a\":[-4,-4]}", 2, 0, "{\"a\":[1,1]}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ours) + " max " + c.theirs);
    SaveWorld w;
    eng::Value ours = Parse(c.ours);
    kvl_gamedata_merge_array_max(ours, Parse(c.theirs), "a", c.size, c.def);
    EXPECT_EQ(Json(ours), c.result);
  }
  SaveWorld w;
  // Theirs is only read: a short array of theirs stays as it came.
  const eng::Value theirs = Parse("{\"a\":[2]}");
  kvl_gamedata_merge_array_max(Parse("{\"a\":[1,0.5]}"), theirs, "a", 3);
  EXPECT_EQ(Json(theirs), "{\"a\":[2]}");
  // Neither a text item nor a map in place of the array is accepted.
  EXPECT_THROW(kvl_gamedata_merge_array_max(Parse("{\"a\":[1]}"), Parse("{\"a\":[\"x\"]}"), "a", 1),
               std::runtime_error);
  EXPECT_THROW(kvl_gamedata_merge_array_max(Parse("{\"a\":[1]}"), Parse("{\"a\":{}}"), "a", 1),
               std::runtime_error);
}

TEST(GamedataMerge, BaseMerge) {
  SaveWorld w;
  eng::Value ours = kvl_gamedata(100);
  ours.Set("version", 3);
  eng::Value theirs = Parse(
      "{\"time_played\":200,\"music_on\":false,\"sound_on\":true,\"lang_idx\":5,"
      "\"analytics\":false,\"version\":2}");
  // Fields follow different rules: version keeps our 3 over their 2, time_played rises to 200,
  // lang_idx takes their 5 over our -4, and switches that are off in theirs end up off.
  kvl_gamedata_merge(ours, theirs);
  EXPECT_EQ(Json(ours),
            "{\"analytics\":false,\"lang_idx\":5,\"music_on\":false,\"sound_on\":true,"
            "\"time_played\":200,\"version\":3}");
}

}  // namespace
