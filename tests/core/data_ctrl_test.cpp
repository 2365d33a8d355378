/*
 * Drives the game record through its whole life: the defaults of a first start, the encoded save
 * file or cookie, the merge with a cloud copy, and the saves made while playing and at the end. A
 * typical test builds a CtrlWorld, puts a save in place if it needs one, and then creates
 * Data_Ctrl, because the load and the start-up merge happen inside that creation. After that the
 * record is changed directly through _save_data, and cloud copies come in as events through
 * Fetched. Results are read from the record, from the file decoded with the same key, from the
 * world's log and from the calls that oRecordingGS keeps.
 */
#include "core/Data_Ctrl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/RUQ_GameData.h"
#include "core/audio_fn.h"
#include "core/datetime_utils.h"
#include "core/instant_app.h"
#include "core/kvl_gamedata.h"
#include "core/kvle_events.h"
#include "core/l10n.h"
#include "core/rc4.h"
#include "core/rooms.h"
#include "engine/json.h"
#include "engine/log.h"
#include "save_fixture.h"
#include "services/data_ctrl_links.h"
#include "services/kvl_extension.h"
#include "services/kvl_gs_fn.h"
#include "services/oKVL_GameServicesManager.h"
#include "services/oMissionManager.h"
#include "services/oMsg_data_manager.h"
#include "support/faulty_file_ops.h"

namespace {

// Must equal the game key the save settings start with: only TheGameKeyIsASetting sets that key,
// and the other tests encode and decode on the assumption that the two agree.
constexpr const char* kKey = "net.quarzel.vim";

// A device wired to the layers above the framework as the app wires it.
struct CtrlWorld : SaveWorld {
  // The base class has built world before this body runs, so the links are in place before a test
  // can create Data_Ctrl.
  CtrlWorld() { InstallDataCtrlLinks(world); }
};
// 2026-01-01 00:00, the manual clock's start, in seconds since 2020-01-01.
constexpr double kNowSeconds = 189388800;

struct CloudCall {
  std::string data;
  std::string description;
};

// Takes the place of the real cloud: it accepts a save, reports success and keeps both texts in
// the order they came. The tests that use it run no frame, because Data_Ctrl starts its own game
// services manager on the first one.
class oRecordingGS : public oKVL_GameServicesManager {
  ENG_OBJECT(oRecordingGS, oKVL_GameServicesManager)
 public:
  bool SaveToCloud(const std::string& data, const std::string& description) override {
    calls.push_back({data, description});
    return true;
  }
  std::vector<CloudCall> calls;
};
ENG_REGISTER(oRecordingGS);

// Puts json where the game looks for its save, encoded as the game encodes it. It has to run
// before Data_Ctrl is created, since the file is read at that moment.
void WriteSave(const SaveWorld& w, const std::string& json) {
  w.Write(rc4_encode_string(json, kKey));
}

// Delivers a cloud copy the way game services do. An undefined value leaves data_string out of the
// event, which is the case of no copy in the cloud; other values go in as they are, even a number.
// The event is handled before this returns, so tests check the record straight after it without
// running a frame.
void Fetched(const eng::Value& data_string) {
  eng::Value p = kvle_getEventParams();
  if (!data_string.IsUndefined()) p.Set("data_string", data_string);
  kvle_dispatchEvent(EV_CLOUD_SAVE_FETCHED, p, oKVL_GSEvents_CloudSave::StaticType());
}

TEST(DataCtrl, FirstStartWritesTheDefaults) {
  CtrlWorld w;
  auto* dc = w.world.Create<Data_Ctrl>();
  // While a Data_Ctrl exists, kvl_gamedata_init hands out its running record and not fresh
  // defaults; LivesAcrossRoomsFromBeforeTheFirstRoom reads the play time through it.
  EXPECT_EQ(dc->_save_data, kvl_gamedata_init());
  ASSERT_TRUE(std::filesystem::exists(w.File()));
  eng::Value expected = RUQ_GameData(0);
  // The install time is the one field a first start fills in: it goes from -4, the record's sign
  // for none, to the clock's 189388800.
  expected.Set("time_install", kNowSeconds);
  EXPECT_EQ(Json(dc->_save_data), Json(expected));
  EXPECT_EQ(rc4_decode_string(w.Read(), kKey), Json(expected));
  EXPECT_TRUE(w.world.log().Contains("Initialized local savedata @189388800"));
  EXPECT_EQ(w.world.Count(oMissionManager::StaticType()), 1);
  EXPECT_EQ(w.world.Count(oMsg_data_manager::StaticType()), 1);
}

// What was played since the last save is kept when the game ends, and when
// the app goes to the background, where a phone may end it without a word.
TEST(DataCtrl, TheRecordIsSavedAtTheEndAndInTheBackground) {
  struct Case {
    const char* what;
    bool background;
    const char* line;
  };
  const Case cases[] = {
      {"the game ends", false, "Saved the record: the game ends"},
      {"to the background", true, "Saved the record: the app goes to the background"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CtrlWorld w;
    auto* dc = w.world.Create<Data_Ctrl>();
    // Half a second of play is 500 in time_played, which counts milliseconds. If the 0.25 second
    // frame below counted its time before it delivered the event, the saved value would be 750.
    w.world.RunFrame(0.5);
    dc->_save_data.Set("coins", 7);
    if (c.background) {
      // Posting only queues the event; the handler that saves runs in the next frame.
      w.world.PostAsync(eng::AsyncKind::kSystem,
                        eng::Value::NewMap({{eng::kSystemEventType, eng::kSystemAppBackground}}));
      w.world.RunFrame(0.25);  // delivered before the frame counts its time
    } else {
      w.world.EndGame();
    }
    const eng::Value saved = Parse(rc4_decode_string(w.Read(), kKey));
    EXPECT_EQ(saved.Get("coins").AsNumber(), 7);
    EXPECT_EQ(saved.Get("time_played").AsNumber(), 500);
    EXPECT_TRUE(w.world.log().Contains(c.line));
  }
}

// A save is written to DefaultSave.dat.tmp and then renamed over the old one, so a fault at any of
// these steps leaves the old file as it was. The temporary file must be gone afterwards too.
TEST(DataCtrl, AnEndSaveThatFailsLeavesTheLastSaveWhole) {
  struct Case {
    const char* what;
    int step;  // of the write: folder, open, write, flush, close, rename
  };
  // Steps count from 0, the folder, which makes open 1, write 2 and rename 5. The name doubles as
  // the verb expected in the log, as in "cannot open".
  const Case cases[] = {{"open", 1}, {"write", 2}, {"rename", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CtrlWorld w;
    auto* dc = w.world.Create<Data_Ctrl>();
    const std::string before = w.Read();
    dc->_save_data.Set("coins", 7);
    // Goes in after Data_Ctrl has written its first save, so that before holds a whole file to
    // compare with.
    eng::SetFileOps(w.world, std::make_shared<FaultyFileOps>(FaultyFileOps::Mode::kFail, c.step));
    w.world.EndGame();
    EXPECT_EQ(w.Read(), before);
    EXPECT_FALSE(std::filesystem::exists(w.File("DefaultSave.dat.tmp")));
    EXPECT_TRUE(w.world.log().Contains("kvl_gamedata_save: cannot " + std::string(c.what)));
    EXPECT_TRUE(w.world.log().Contains("### Could not save the record as the game ends"));
  }
}

TEST(DataCtrl, LivesAcrossRoomsFromBeforeTheFirstRoom) {
  CtrlWorld w;
  w.world.SetRooms(MakeRoomList());
  auto* dc = w.world.Create<Data_Ctrl>();
  const eng::InstanceId id = dc->id();
  w.world.StartRoom(Init);
  w.world.RunFrame(0.5);
  w.world.RoomGoto(Lobby);
  w.world.RunFrame(0.5);
  w.world.RunFrame(0.5);
  ASSERT_TRUE(w.world.Exists(id));
  // Three frames of 0.5 seconds, one before the change of room and two after it: the count runs on
  // and does not start again in the new room.
  EXPECT_EQ(kvl_gamedata_init().Get("time_played").AsNumber(), 1500);
  EXPECT_TRUE(w.world.Exists(dc->gs_manager));
  EXPECT_EQ(w.world.Count(oMissionManager::StaticType()), 1);
}

// The argument becomes time_played, here 7, and -4 marks a field that has no value yet. Keys come
// out in alphabetical order, which lets the whole text be compared at once; a changed default or a
// new field has to be entered here as well.
TEST(DataCtrl, DefaultsOfTheGameRecord) {
  CtrlWorld w;
  EXPECT_EQ(Json(RUQ_GameData(7)),
            "{\"achievement_steps\":[0,0,0,0,0,0,0,0,0,0,0],\"analytics\":true,\"char_id\":1,"
            "\"char_unlocked\":[1,2,3,4],\"coins\":1500,\"cover_data\":[0,0,0,0,0,0,0,0,0,0,0,0,"
            "0,0,0,0,0,0,0,0,0,0,0,0],\"games_entered\":0,\"games_played\":0,\"gift_caps\":[-4,-4,"
            "-4,-4,-4,-4,-4,-4,-4,-4,-4,-4,-4,-4],\"gift_counts\":[0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
            "\"gifts\":[-4,-4,-4,-4,-4,-4,-4,-4,-4,-4,-4,-4,-4,-4],\"hiscore\":[0,0,0,0],"
            "\"item_count\":[0,0,0,0,0],\"item_level\":[1,1,1,1,1],\"item_selected\":[0,0,0,0,0],"
            "\"lang_idx\":-4,\"mission\":[-4,-4],\"mission_count\":0,\"mission_ts\":-4,"
            "\"music_on\":true,\"sound_on\":true,\"time_install\":-4,\"time_played\":7,"
            "\"version\":0}");
}

TEST(DataCtrl, GameServicesStartAFrameLaterAndPlayTimeCounts) {
  CtrlWorld w;
  auto* dc = w.world.Create<Data_Ctrl>();
  // Creating Data_Ctrl does not start game services yet; the first frame does, and the last check
  // shows that later frames do not start a second one.
  EXPECT_EQ(w.world.Count(oKVL_GameServicesManager::StaticType()), 0);
  w.world.RunFrame(0.02);
  EXPECT_NE(dc->gs_manager, eng::kNoInstance);
  EXPECT_TRUE(w.world.Exists(dc->gs_manager));
  w.world.RunFrame(0.0305);
  // 20 ms and 30.5 ms: the record keeps fractions, and rounding happens later, when the cloud
  // description is made.
  EXPECT_DOUBLE_EQ(dc->_save_data.Get("time_played").AsNumber(), 50.5);
  w.world.RunFrame();
  EXPECT_EQ(w.world.Count(oKVL_GameServicesManager::StaticType()), 1);
}

TEST(DataCtrl, StartUpMergesAFilePlayedLonger) {
  CtrlWorld w;
  WriteSave(w,
            "{\"time_played\":5000,\"coins\":42,\"char_unlocked\":[7,2],\"item_level\":[0,3],"
            "\"time_install\":1000,\"music_on\":false,\"lang_idx\":3}");
  auto* dc = w.world.Create<Data_Ctrl>();
  const eng::Value& r = dc->_save_data;
  EXPECT_EQ(r.Get("time_played").AsNumber(), 5000);
  EXPECT_EQ(r.Get("coins").AsNumber(), 42);
  // The two lists are united, sorted and freed of doubles: 1 to 4 from the defaults with 7 and 2
  // from the file gives one new entry, 7.
  EXPECT_EQ(Json(r.Get("char_unlocked")), "[1,2,3,4,7]");
  // Compared place by place, the greater level wins: 1 against 0 stays 1, and 1 against 3 becomes
  // 3. The file's list has two entries, and the places it lacks keep the default.
  EXPECT_EQ(Json(r.Get("item_level")), "[1,3,1,1,1]");  // never below the default
  EXPECT_EQ(r.Get("time_install").AsNumber(), 1000);
  EXPECT_FALSE(r.Get("music_on").AsBool(true));
  EXPECT_EQ(r.Get("lang_idx").AsNumber(), 3);
  EXPECT_TRUE(w.world.log().Contains("Loaded gamedata from file: {"));
  // A field the file does not hold is skipped with a line in the log; it does not end the merge as
  // a faulty value would.
  EXPECT_TRUE(w.world.log().Contains("Cannot find mission in their data; skipping"));
}

// At start-up ours holds nothing but the defaults: whatever the file holds
// wins, also a first start's save, whose play time is 0.
TEST(DataCtrl, TheFileWinsOverTheBareDefaults) {
  struct Case {
    const char* what;
    const char* file;
    double coins;
    double install;
  };
  // Between two played records an equal play time loses, as the cloud cases below show. Under that
  // rule the first case, 0 against 0, would throw away the player's 42 coins, so start-up has to
  // treat bare defaults differently. Without an install time in the file, the one just taken from
  // the clock stays.
  const Case cases[] = {
      {"a first start's save", "{\"time_played\":0,\"coins\":42,\"time_install\":1000}", 42, 1000},
      {"played a little", "{\"time_played\":0.5,\"coins\":43,\"time_install\":1000}", 43, 1000},
      {"no install time", "{\"time_played\":0,\"coins\":44}", 44, kNowSeconds},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CtrlWorld w;
    const std::string file = rc4_encode_string(c.file, kKey);
    w.Write(file);
    auto* dc = w.world.Create<Data_Ctrl>();
    EXPECT_EQ(dc->_save_data.Get("coins").AsNumber(), c.coins);
    EXPECT_EQ(dc->_save_data.Get("time_install").AsNumber(), c.install);
    EXPECT_FALSE(w.world.log().Contains("Rejected remote data"));
    EXPECT_EQ(w.Read(), file);  // the merge writes nothing
    EXPECT_FALSE(std::filesystem::exists(w.File("DefaultSave.dat.bad")));
  }
}

// What a first start writes is what the second one runs on, install time and all.
TEST(DataCtrl, TheSecondStartKeepsTheFirstStartsRecord) {
  // Lives outside the lambda so that both starts use one folder; each start has a world of its own
  // that is gone when the lambda returns.
  TempDir dir;
  // The later start comes a minute later on the calendar.
  auto start = [&](double seconds_later) {
    eng::World world(SaveWorld::Options(dir.path()));
    // Save functions such as kvl_gamedata_save take no world and work on the one in scope.
    // Declared after the world, the scope ends before the world is destroyed.
    eng::World::Scope scope(world);
    // Runs before Data_Ctrl exists, so the minute moves the clock without counting as play. A
    // second start that stamped its own install time would give 189388860 and fail the comparison.
    world.RunFrame(seconds_later);
    InstallDataCtrlLinks(world);
    return Json(world.Create<Data_Ctrl>()->_save_data);
  };
  const std::string first = start(0);
  EXPECT_NE(first.find("\"time_install\":189388800"), std::string::npos);
  EXPECT_EQ(start(60), first);
}

TEST(DataCtrl, UnreadableSavesAreKeptAside) {
  struct Case {
    const char* what;
    std::string file;
  };
  // The cases fail at different stages: the decoding, the parsing, or the check that the parsed
  // value is a record, which 42 is not. RC4 does not notice a wrong key, so that case only shows
  // as text that does not parse.
  const Case cases[] = {
      {"wrong key", rc4_encode_string("{\"time_played\":9,\"coins\":3}", "org.example.other")},
      {"damaged base64", "%%%not base64%%%"},
      {"invalid JSON", rc4_encode_string("{\"time_played\":9,", kKey)},
      {"not a record", rc4_encode_string("42", kKey)},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CtrlWorld w;
    w.Write(c.file);
    auto* dc = w.world.Create<Data_Ctrl>();
    EXPECT_EQ(dc->_save_data.Get("coins").AsNumber(), 1500);
    // The copy holds the file's exact bytes, even when there are none. Only after it exists are
    // the defaults written over the save, which the next check confirms.
    EXPECT_EQ(w.Read("DefaultSave.dat.bad"), c.file);
    EXPECT_EQ(rc4_decode_string(w.Read(), kKey), Json(dc->_save_data));
    EXPECT_TRUE(w.world.log().Contains("Kept the unreadable save as"));
  }
}

TEST(DataCtrl, AnUnreadableCookieIsKeptAside) {
  CtrlWorld w;
  // An instant app loads its record from the cookie and not from the file, so both the flag and
  // the cookie have to be set before Data_Ctrl is created.
  w.world.Get<InstantAppState>().is_instant_app = true;
  ia_set_cookie("%%%not base64%%%");
  auto* dc = w.world.Create<Data_Ctrl>();
  EXPECT_EQ(w.Read("DefaultSave.dat.bad"), "%%%not base64%%%");
  // In an instant app a save goes to both places, and cookie and file end up with the same encoded
  // text.
  EXPECT_EQ(ia_get_cookie().AsText(), w.Read());
  EXPECT_EQ(rc4_decode_string(w.Read(), kKey), Json(dc->_save_data));
}

// There is no file to copy: the cookie's own text is what the next save replaces.
TEST(DataCtrl, ACookieThatFailsToMergeIsKeptAside) {
  CtrlWorld w;
  w.world.Get<InstantAppState>().is_instant_app = true;
  // The play time is a number, so the copy passes the first check and is merged until
  // games_played, where a list cannot be compared with a number.
  const std::string cookie = rc4_encode_string("{\"time_played\":50,\"games_played\":[]}", kKey);
  ia_set_cookie(cookie);
  w.world.Create<Data_Ctrl>();
  EXPECT_EQ(w.Read("DefaultSave.dat.bad"), cookie);
  EXPECT_TRUE(w.world.log().Contains("### Kept the cookie's text as "));
}

// A save that cannot be kept aside (every ".bad" name taken, a folder that
// cannot be written) is never replaced; each later save tries again first.
TEST(DataCtrl, ASaveThatCannotBeKeptAsideIsNeverReplaced) {
  struct Case {
    const char* what;
    std::string file;
    bool read_only;  // else every ".bad" name is taken
    // True when the text does not even parse, in which case the log says that the game runs on the
    // defaults without saving. The other two cases parse and fail later, at a field that cannot be
    // merged or for want of a play time.
    bool unreadable;
  };
  const Case cases[] = {
      {"unreadable, names taken", "%%%not base64%%%", false, true},
      {"unreadable, read-only", rc4_encode_string("{\"time_played\":9", kKey), true, true},
      {"fails to merge, names taken",
       rc4_encode_string("{\"time_played\":900,\"games_played\":\"x\"}", kKey), false, false},
      {"no play time, read-only", rc4_encode_string("{\"coins\":3}", kKey), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CtrlWorld w;
    w.Write(c.file);
    std::string kept_as = "DefaultSave.dat.bad";
    if (c.read_only) {
      eng::SetFileOps(w.world, std::make_shared<FaultyFileOps>(FaultyFileOps::Mode::kReadOnly));
    } else {
      w.Write("older", "DefaultSave.dat.bad");
      // With the plain ".bad" name written above, this takes 1000 names, up to ".bad999". Number 7
      // is freed further down, which shows that the next try finds a gap in the middle of the
      // range.
      for (int i = 1; i < 1000; ++i) w.Write("older", "DefaultSave.dat.bad" + std::to_string(i));
      kept_as = "DefaultSave.dat.bad7";
    }
    auto* dc = w.world.Create<Data_Ctrl>();
    EXPECT_TRUE(w.world.log().Contains("; nothing is saved until it is"));
    EXPECT_EQ(w.world.log().Contains("### Running on the defaults without saving"), c.unreadable);
    EXPECT_EQ(dc->_save_data.Get("coins").AsNumber(), 1500);
    dc->_save_data.Set("coins", 5);
    // -1 tells the caller that nothing was saved, where a save that worked returns 0 or more. The
    // old file is checked next: it has to be byte for byte what it was, even though the record in
    // memory has moved on to 5 coins.
    EXPECT_EQ(kvl_gamedata_save(), -1);
    EXPECT_EQ(w.Read(), c.file);
    EXPECT_TRUE(w.world.log().Contains("kvl_gamedata_save: the old save is not kept aside yet"));

    if (c.read_only) {
      eng::SetFileOps(w.world, nullptr);
    } else {
      std::filesystem::remove(w.File(kept_as));
    }
    // One call does both jobs now that a name or the folder is free: it first copies the old save
    // aside and then writes the running record. In the other order the old save would be lost
    // before it was copied.
    ASSERT_GE(kvl_gamedata_save(), 0);
    EXPECT_EQ(w.Read(kept_as), c.file);
    EXPECT_EQ(Parse(rc4_decode_string(w.Read(), kKey)).Get("coins").AsNumber(), 5);
  }
}

// A copy whose play time is missing or no number is broken, not played less.
TEST(DataCtrl, AFileWithoutAUsablePlayTimeIsKeptAside) {
  // A play time has to be a number already: the text "9000" is not converted, and null and true do
  // not count as 0 or 1.
  const char* const cases[] = {
      "{\"coins\":3}",
      "{\"time_played\":\"9000\",\"coins\":3}",
      "{\"time_played\":null,\"coins\":3}",
      "{\"time_played\":true,\"coins\":3}",
  };
  for (const char* json : cases) {
    SCOPED_TRACE(json);
    CtrlWorld w;
    const std::string file = rc4_encode_string(json, kKey);
    w.Write(file);
    auto* dc = w.world.Create<Data_Ctrl>();
    EXPECT_EQ(dc->_save_data.Get("coins").AsNumber(), 1500);
    // The refusal comes before any field is merged, so the 3 coins are not taken and the install
    // time is still the clock's.
    EXPECT_EQ(dc->_save_data.Get("time_install").AsNumber(), kNowSeconds);
    EXPECT_TRUE(w.world.log().Contains("Rejected remote data: it holds no number in time_played."));
    EXPECT_EQ(w.Read("DefaultSave.dat.bad"), file);
  }
}

// A start logs the loaded record up to three times, a cloud merge twice more:
// whatever the copy holds, each line stays short and shows no raw bytes.
TEST(DataCtrl, RecordsInTheLogAreCutAndEscaped) {
  // Far longer than a log line may be, so a single place that logs the record uncut breaks the
  // length check below.
  const std::string big(100000, 'x');
  const std::string record = "\"mission\":[\"" + big + "\"]";
  struct Case {
    const char* what;
    std::string file;
    std::string cloud;
    bool cut;  // a wrong key deciphers to bytes that end at the first zero
  };
  const Case cases[] = {
      {"wrong key", rc4_encode_string("{\"time_played\":9," + record + "}", "org.example.other"),
       "", false},
      {"played longer", rc4_encode_string("{\"time_played\":9," + record + "}", kKey), "", true},
      {"played less", rc4_encode_string("{\"time_played\":0," + record + "}", kKey), "", true},
      {"fails to merge",
       rc4_encode_string("{\"time_played\":9,\"games_played\":\"x\"," + record + "}", kKey), "",
       true},
      {"from the cloud", "", "{\"time_played\":100," + record + "}", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CtrlWorld w;
    if (!c.file.empty()) w.Write(c.file);
    w.world.Create<Data_Ctrl>();
    if (!c.cloud.empty()) {
      Fetched(eng::Value(c.cloud));
      Fetched(eng::Value("{oops"));  // answered with ours, which now holds the long text
    }
    EXPECT_EQ(w.world.log().Contains(" more bytes left out)"), c.cut);
    for (const std::string& line : w.world.log().lines()) {
      // The 200 bytes on top are room for the words around the cut text, such as the note of how
      // many bytes were left out.
      EXPECT_LE(line.size(), eng::kLogTextLimit + 200) << line.substr(0, 80);
      // Read as unsigned, because with a signed char the bytes of UTF-8 letters would be negative
      // and count as control characters. Line breaks are let through, since some messages put the
      // record on a line of its own.
      for (unsigned char b : line) {
        if (b < 0x20 && b != '\n')
          ADD_FAILURE() << "raw byte " << int(b) << " in " << line.substr(0, 80);
      }
    }
  }
}

TEST(DataCtrl, TheGameKeyIsASetting) {
  CtrlWorld w;
  // Has to be set before Data_Ctrl reads the file. With another key the text would not parse, and
  // coins would be the default 1500 and not 3.
  w.world.Get<kvl_save_settings>().game_key = "org.example.key";
  w.Write(rc4_encode_string("{\"time_played\":9,\"coins\":3}", "org.example.key"));
  auto* dc = w.world.Create<Data_Ctrl>();
  EXPECT_EQ(dc->_save_data.Get("coins").AsNumber(), 3);
}

TEST(DataCtrl, EverySaveGoesToTheCloudWithItsOwnText) {
  CtrlWorld w;
  auto* gs = w.world.Create<oRecordingGS>();
  auto* dc = w.world.Create<Data_Ctrl>();
  // Creating Data_Ctrl has already saved the defaults; with the list emptied, the count below
  // covers the one explicit save.
  gs->calls.clear();
  dc->_save_data.Set("coins", 77);
  dc->_save_data.Set("time_played", 1234.6);
  ASSERT_GE(kvl_gamedata_save(), 0);
  ASSERT_EQ(gs->calls.size(), 1u);
  EXPECT_EQ(gs->calls[0].data, Json(dc->_save_data));
  // Only the description rounds the play time, 1234.6 to 1235; the data next to it carries the
  // record with its fraction.
  EXPECT_EQ(gs->calls[0].description, "{\"description\":\"AutoSave\",\"playedTime\":1235}");
}

// The last two arguments are the play time and the progress. Without them the description goes out
// as plain text; with them it becomes JSON that holds just the values given, so a play time of 0
// is left out while 2.4 is rounded to 2.
TEST(DataCtrl, CloudDescriptionNeedsAPlayTime) {
  CtrlWorld w;
  auto* gs = w.world.Create<oRecordingGS>();
  kvl_cloud_string_save("d", "AutoSave");
  kvl_cloud_string_save("d", "AutoSave", 0, 2.4);
  ASSERT_EQ(gs->calls.size(), 2u);
  EXPECT_EQ(gs->calls[0].description, "AutoSave");
  EXPECT_EQ(gs->calls[1].description, "{\"description\":\"AutoSave\",\"progressValue\":2}");
}

TEST(DataCtrl, CloudCopiesAreMergedByTheRules) {
  struct Case {
    const char* what;
    const char* local;  // fields set on the running record
    const char* cloud;
    const char* field;
    const char* result;
  };
  // The cloud copy has to be played strictly longer, so 100 against 100 is refused like 99. Once
  // it is accepted, each field has its own rule. Coins, missions and booster stock are taken even
  // when they are lower, 900 becoming 10. Scores and games played keep the greater value, place by
  // place in lists, so [3,8,0,0] and [5,0,0,0] give [5,8,0,0]. For music and consent a no on
  // either side wins.
  const Case cases[] = {
      {"coins taken", "{\"coins\":900}", "{\"time_played\":100,\"coins\":10}", "coins", "10"},
      {"hiscore max", "{\"hiscore\":[3,8,0,0]}", "{\"time_played\":100,\"hiscore\":[5,0,0,0]}",
       "hiscore", "[5,8,0,0]"},
      {"music off wins", "{\"music_on\":true}", "{\"time_played\":100,\"music_on\":false}",
       "music_on", "false"},
      {"music on never wins", "{\"music_on\":false}", "{\"time_played\":100,\"music_on\":true}",
       "music_on", "false"},
      {"equal play time rejected", "{\"coins\":900,\"time_played\":100}",
       "{\"time_played\":100,\"coins\":10}", "coins", "900"},
      {"shorter play rejected", "{\"coins\":900,\"time_played\":100}",
       "{\"time_played\":99,\"coins\":10}", "coins", "900"},
      {"games by maximum", "{\"games_played\":7}", "{\"time_played\":100,\"games_played\":3}",
       "games_played", "7"},
      {"mission taken", "{\"mission\":[1,2]}", "{\"time_played\":100,\"mission\":[-4,-4]}",
       "mission", "[-4,-4]"},
      {"characters united", "{\"char_unlocked\":[1,2,3,4,9]}",
       "{\"time_played\":100,\"char_unlocked\":[1,12]}", "char_unlocked", "[1,2,3,4,9,12]"},
      {"install kept when theirs is none", "{\"time_install\":500}",
       "{\"time_played\":100,\"time_install\":-4}", "time_install", "189388800"},
      // A short copy is lengthened with zeros, which then beat none.
      {"gift times by maximum", "{}", "{\"time_played\":100,\"gifts\":[5,-4]}", "gifts",
       "[5,-4,0,0,0,0,0,0,0,0,0,0,0,0]"},
      {"booster stock taken", "{\"item_count\":[3,3,3,3,3]}",
       "{\"time_played\":100,\"item_count\":[1000,0,0,0,0]}", "item_count", "[1000,0,0,0,0]"},
      // A copy from another device never turns a no back into a yes.
      {"consent: our no stays", "{\"analytics\":false}", "{\"time_played\":100,\"analytics\":true}",
       "analytics", "false"},
      {"consent: their no wins", "{\"analytics\":true}",
       "{\"time_played\":100,\"analytics\":false}", "analytics", "false"},
      {"consent: their 0 wins", "{\"analytics\":true}", "{\"time_played\":100,\"analytics\":0}",
       "analytics", "false"},
      {"consent: both say yes", "{\"analytics\":true}", "{\"time_played\":100,\"analytics\":1}",
       "analytics", "true"},
      {"consent: no yes in theirs", "{\"analytics\":true}",
       "{\"time_played\":100,\"analytics\":\"yes\"}", "analytics", "false"},
      {"consent: theirs holds none", "{\"analytics\":false}", "{\"time_played\":100}", "analytics",
       "false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CtrlWorld w;
    auto* dc = w.world.Create<Data_Ctrl>();
    // Below the 100 in the cloud copies, so these count as played longer. The two refusal cases
    // replace it with 100 of their own in the loop that follows.
    dc->_save_data.Set("time_played", 50);
    const eng::Value local = Parse(c.local);
    // Iterates over the named value, which keeps the map alive until the loop is done.
    for (const auto& [k, v] : *local.AsMap()) dc->_save_data.Set(k, v);
    Fetched(eng::Value(std::string(c.cloud)));
    EXPECT_EQ(Json(dc->_save_data.Get(c.field)), c.result);
  }
}

// A no that a merge brings in holds at once, not from the next start on.
TEST(DataCtrl, AMergedNoStopsAnalyticsAtOnce) {
  CtrlWorld w;
  w.world.Create<Data_Ctrl>();
  // Consent is given first, so that the merge has something to take back; the merge itself has to
  // pass the no on, because no restart follows.
  kvl_ga_init(true);
  Fetched(eng::Value("{\"time_played\":100,\"analytics\":false}"));
  EXPECT_FALSE(kvl_ga_has_consent());
}

TEST(DataCtrl, UnreadableCloudCopiesAreAnsweredWithOurs) {
  struct Case {
    const char* what;
    eng::Value data;
    // Stands for the cases that give no reason of their own, a missing copy and a number in place
    // of text included.
    const char* why = "Failed to parse remote JSON: ";
  };
  // A copy without a play time cannot be weighed against ours: it is pushed over too.
  const char* const no_time = "Rejected remote data: it holds no number in time_played.\n{";
  const Case cases[] = {
      {"no cloud copy", eng::Value()},
      {"not JSON", eng::Value("{oops")},
      {"empty", eng::Value("")},
      {"not a record", eng::Value("[1,2]")},
      {"not a text", eng::Value(5)},
      {"no play time", eng::Value("{\"coins\":10}"), no_time},
      {"a text for play time", eng::Value("{\"time_played\":\"900\",\"coins\":10}"), no_time},
      {"null for play time", eng::Value("{\"time_played\":null,\"coins\":10}"), no_time},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CtrlWorld w;
    auto* gs = w.world.Create<oRecordingGS>();
    auto* dc = w.world.Create<Data_Ctrl>();
    dc->_save_data.Set("time_played", 300);
    gs->calls.clear();
    Fetched(c.data);
    ASSERT_EQ(gs->calls.size(), 1u);
    // Ours is pushed so that the cloud holds a usable copy again, and nothing is taken from
    // theirs: the 10 coins in three of the cases never reach the record, which still has 1500.
    EXPECT_EQ(gs->calls[0].data, Json(dc->_save_data));
    EXPECT_EQ(gs->calls[0].description, "{\"description\":\"AutoSave\",\"playedTime\":300}");
    EXPECT_TRUE(w.world.log().Contains(c.why));
    EXPECT_TRUE(w.world.log().Contains("Preparing to save JSON to cloud: {"));
    EXPECT_EQ(dc->_save_data.Get("coins").AsNumber(), 1500);
  }
}

TEST(DataCtrl, MergedSettingsTakeEffect) {
  struct Case {
    bool local_music, local_sound;
    const char* cloud;
    bool music, sound;
  };
  const Case cases[] = {
      {true, true, "{\"time_played\":100,\"music_on\":false,\"sound_on\":true}", false, true},
      {false, true, "{\"time_played\":100,\"music_on\":true,\"sound_on\":false}", false, false},
      {true, true, "{\"time_played\":100}", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cloud);
    CtrlWorld w;
    auto* dc = w.world.Create<Data_Ctrl>();
    dc->_save_data.Set("music_on", c.local_music);
    dc->_save_data.Set("sound_on", c.local_sound);
    // The live switches are brought in line with the record by hand, so a difference seen after
    // the merge comes from the merge. In the second case music is off here and on in the cloud,
    // and it has to stay off.
    toggle_music(c.local_music);
    toggle_sound(c.local_sound);
    Fetched(eng::Value(std::string(c.cloud)));
    EXPECT_EQ(is_music_on(), c.music);
    EXPECT_EQ(is_sound_on(), c.sound);
  }
}

TEST(DataCtrl, MergedLanguageTakesEffect) {
  struct Case {
    const char* cloud;
    int lang;
  };
  // An index that cannot be used, such as 12 or 2.5, counts as none, just like -4.
  const Case cases[] = {
      {"{\"time_played\":100,\"lang_idx\":3}", 3},
      {"{\"time_played\":100,\"lang_idx\":-4}", -4},
      {"{\"time_played\":100,\"lang_idx\":12}", -4},
      {"{\"time_played\":100,\"lang_idx\":2.5}", -4},
      {"{\"time_played\":100}", -4},  // ours stays none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cloud);
    CtrlWorld w;
    w.world.Create<Data_Ctrl>();
    // Starting from 5 makes even a result of none visible. In the last case the cloud names no
    // language, and the record's own none still replaces the running 5.
    l10n_set_curr_lang_idx(5);
    Fetched(eng::Value(std::string(c.cloud)));
    EXPECT_EQ(l10n_state().lang_idx, c.lang);
  }
}

TEST(DataCtrl, OtherCloudEventsAreIgnored) {
  CtrlWorld w;
  auto* gs = w.world.Create<oRecordingGS>();
  auto* dc = w.world.Create<Data_Ctrl>();
  gs->calls.clear();
  const std::string before = Json(dc->_save_data);
  for (int id : {EV_CLOUD_SYNC_COMPLETE, EV_CLOUD_SYNC_CONFLICT, EV_CLOUD_SAVE_COMMITTED}) {
    eng::Value p = kvle_getEventParams();
    // This copy would win a merge with ease, 99999 against 0, so an unchanged record proves that
    // the three events do not merge. Nor are they answered with a push of ours.
    p.Set("data_string", "{\"time_played\":99999,\"coins\":1}");
    kvle_dispatchEvent(id, p, oKVL_GSEvents_CloudSave::StaticType());
  }
  EXPECT_TRUE(gs->calls.empty());
  EXPECT_EQ(Json(dc->_save_data), before);
}

TEST(DataCtrl, ACorruptCopyKeepsWhatWasMergedBeforeTheFault) {
  CtrlWorld w;
  auto* dc = w.world.Create<Data_Ctrl>();
  // In the merge, lang_idx, coins and char_id come before games_entered, and games_played comes
  // after it. What was merged before the fault is not rolled back, so the record ends up as a mix
  // of both copies.
  Fetched(
      eng::Value("{\"time_played\":100,\"lang_idx\":2,\"coins\":\"lots\",\"char_id\":9,"
                 "\"games_entered\":\"many\",\"games_played\":4}"));
  const eng::Value& r = dc->_save_data;
  // A field of another kind is only skipped; a value that cannot be compared ends the merge.
  EXPECT_TRUE(w.world.log().Contains("Cannot take coins from their data: \"lots\""));
  EXPECT_TRUE(w.world.log().Contains("Failed merging data: corrupted?\ngames_entered"));
  EXPECT_EQ(r.Get("lang_idx").AsNumber(), 2);
  EXPECT_EQ(r.Get("char_id").AsNumber(), 9);
  EXPECT_EQ(r.Get("coins").AsNumber(), 1500);
  EXPECT_EQ(r.Get("games_played").AsNumber(), 0);  // after the fault: not merged
}

// The first save after a faulty start-up merge replaces the file with what
// merged before the fault; the whole file must survive somewhere.
TEST(DataCtrl, AFileThatFailsToMergeIsKeptAside) {
  CtrlWorld w;
  const std::string file = rc4_encode_string(
      "{\"time_played\":5000,\"coins\":42,\"games_entered\":\"many\","
      "\"cover_data\":[1,1,1],\"char_unlocked\":[1,2,3,4,30]}",
      kKey);
  w.Write(file);
  auto* dc = w.world.Create<Data_Ctrl>();
  EXPECT_TRUE(w.world.log().Contains("Failed merging data: corrupted?\ngames_entered"));
  // Shows that the running record already differs from the file: the 42 coins came over before the
  // fault, while what follows games_entered did not.
  EXPECT_EQ(dc->_save_data.Get("coins").AsNumber(), 42);
  EXPECT_EQ(w.Read("DefaultSave.dat.bad"), file);
  ASSERT_GE(kvl_gamedata_save(), 0);
  // Checked again because the save has just replaced DefaultSave.dat with the partly merged
  // record; by now the copy is the only place that holds the whole file.
  EXPECT_EQ(w.Read("DefaultSave.dat.bad"), file);
  EXPECT_TRUE(w.world.log().Contains("Kept a copy of the save that failed to merge as"));
}

TEST(DataCtrl, MergeHandsTheResultToTheFeedAndMissions) {
  CtrlWorld w;
  auto* dc = w.world.Create<Data_Ctrl>();
  auto* msg = w.world.First<oMsg_data_manager>();
  auto* missions = w.world.First<oMissionManager>();
  ASSERT_NE(msg, nullptr);
  dc->_save_data.Set("mission_count", 3);
  Fetched(
      eng::Value("{\"time_played\":100,\"gifts\":[10,-4],\"gift_caps\":[-4],\"mission\":[2,5],"
                 "\"mission_ts\":100000,\"mission_count\":3}"));
  EXPECT_EQ(msg->gift_timestamps[0], datetime_from_secs_since_ruq_epoch(10));
  EXPECT_EQ(msg->gift_timestamps[1], eng::kNone);
  EXPECT_EQ(msg->gift_cap_timestamps[0], eng::kNone);
  // The cloud's list has one entry and is filled up with zeros. 0 beats our -4, so the second cap
  // becomes the start of the epoch and not none.
  EXPECT_EQ(msg->gift_cap_timestamps[1], datetime_from_secs_since_ruq_epoch(0));
  EXPECT_EQ(missions->current_mission_id, 2);
  EXPECT_EQ(missions->current_progress_count, 3);  // held to the goal
  // 100000 seconds are one day, 3:46:40 after the start of the epoch, which is 2020-01-02.
  EXPECT_EQ(missions->mission_start_timestamp, datetime_from_secs_since_ruq_epoch(100000));
  // The cap time lies years back, on another day of the year: the count starts again.
  EXPECT_EQ(dc->_save_data.Get("mission_count").AsNumber(), 0);
}

// A mission's start lies one minute after the claim that set it, and the count belongs to the day
// of the claim. LoadMissionCap therefore keeps the count if the minute before the given start
// falls on the clock's day, and otherwise sets it to 0.
TEST(DataCtrl, MissionCountStaysOnTheSameDay) {
  CtrlWorld w;
  auto* dc = w.world.Create<Data_Ctrl>();
  dc->_save_data.Set("mission_count", 2);
  w.world.First<oMissionManager>()->LoadMissionCap(eng::Value(kNowSeconds - 60));
  EXPECT_EQ(dc->_save_data.Get("mission_count").AsNumber(), 0);  // 23:59 yesterday
  // A start at midnight was set by a claim before it, yesterday.
  dc->_save_data.Set("mission_count", 2);
  w.world.First<oMissionManager>()->LoadMissionCap(eng::Value(kNowSeconds));
  EXPECT_EQ(dc->_save_data.Get("mission_count").AsNumber(), 0);
  // A claim at 00:00 today put the start at 00:01.
  static_cast<eng::ManualClock&>(w.world.clock()).AdvanceMs(120000);
  // The clock now stands at 00:02. A start at 00:01 has passed, and the claim behind it falls at
  // 00:00 today, so the count of 2 stays.
  dc->_save_data.Set("mission_count", 2);
  w.world.First<oMissionManager>()->LoadMissionCap(eng::Value(kNowSeconds + 60));
  EXPECT_EQ(dc->_save_data.Get("mission_count").AsNumber(), 2);
  w.world.First<oMissionManager>()->LoadMissionCap(eng::Value(kNowSeconds + 3600));
  EXPECT_EQ(dc->_save_data.Get("mission_count").AsNumber(), 2);  // not yet due
}

TEST(DataCtrl, CharacterIdStaysInTheRoster) {
  CtrlWorld w;  // the roster is the network's
  struct Case {
    eng::Value in;
    int out;
  };
  // Ids are held to 1 through 68 and lose their fraction, 7.9 becoming 7; a text or an undefined
  // value gives 1. The two huge numbers need the limit applied before the conversion to int, which
  // C++ leaves undefined for values that do not fit.
  const Case cases[] = {{0, 1},      {1, 1},     {5, 5},   {68, 68},          {69, 68},
                        {80, 68},    {-4, 1},    {"x", 1}, {eng::Value(), 1}, {7.9, 7},
                        {1e300, 68}, {-1e300, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.ToString());
    EXPECT_EQ(DataCtrlCharacterId(c.in), c.out);
  }
}

}  // namespace
