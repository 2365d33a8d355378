/*
 * Tests the desktop's imitation of a cloud save, which keeps the copy in DummyCloud.sav.
 * DesktopWorld runs it together with the data controller to check merging, and DummyWorld drives
 * the manager alone to check its file handling. A fetch is recorded as "cloud 8" with the file's
 * first line as data_string, and a successful save as "cloud 7". A file that holds no usable
 * record is not overwritten: the next save first moves it to a .bad name. A test must write its
 * file before Start, because Start already fetches.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/Data_Ctrl.h"
#include "core/kvl_gamedata.h"
#include "engine/files.h"
#include "engine/json.h"
#include "services/data_ctrl_links.h"
#include "services/kvl_gs_fn.h"
#include "services/oKVL_DummyGSManager.h"
#include "services_world.h"
#include "support/faulty_file_ops.h"

namespace {

using Strings = std::vector<std::string>;
constexpr const char* kCloud = "DummyCloud.sav";

// A desktop started as the app starts it: the data controller, and the
// game services a frame later.
struct DesktopWorld : ServicesWorld {
  DesktopWorld() { InstallDataCtrlLinks(world); }
  // Runs until the imitation has fetched its copy; the recorder listens
  // behind the data controller.
  void Start() {
    // Created before the recorder, so the controller handles each event first.
    dc = world.Create<Data_Ctrl>();
    recorder = world.Create<oGSEventRecorder>();
    world.RunFrame();  // the manager is made and signs in
    // A failed ASSERT leaves only Start, not the test that called it.
    ASSERT_NE(world.First<oKVL_DummyGSManager>(), nullptr);
    EXPECT_TRUE(recorder->events.empty());
    world.RunFrame();  // its fetch
  }
  // The live record as JSON; the cloud file should equal this plus a newline.
  std::string Record() const { return eng::JsonWrite(dc->_save_data); }

  Data_Ctrl* dc = nullptr;
  oGSEventRecorder* recorder = nullptr;
};

// A desktop manager alone, for the file's own rules.
struct DummyWorld : ServicesWorld {
  DummyWorld() {
    gs = world.Create<oKVL_DummyGSManager>();
    recorder = world.Create<oGSEventRecorder>();
  }
  oKVL_DummyGSManager* gs = nullptr;
  oGSEventRecorder* recorder = nullptr;
};

TEST(DummyCloud, TheFirstRunWritesTheLocalRecord) {
  DesktopWorld w;
  w.Start();
  // The answer to an empty copy and its write happen inside the fetch's
  // dispatch: the recorder, behind the controller, hears the commit first.
  EXPECT_EQ(w.recorder->events, (Strings{"cloud 7", "cloud 8"}));
  // Entry 1 belongs to "cloud 8", the fetch. It carries no text because there was no file.
  EXPECT_FALSE(w.recorder->cloud_params[1].Get("data_string").IsText());
  EXPECT_TRUE(w.world.log().Contains("Failed to parse remote JSON: "));
  EXPECT_EQ(w.Read(kCloud), w.Record() + "\n");
  // A missing file is no bad file, so there is nothing to keep.
  EXPECT_FALSE(std::filesystem::exists(w.File("DummyCloud.sav.bad")));
  // Every later save is mirrored.
  w.dc->_save_data.Set("coins", 77);
  ASSERT_GE(kvl_gamedata_save(), 0);
  EXPECT_EQ(w.Read(kCloud), w.Record() + "\n");
  EXPECT_EQ(w.recorder->events.back(), "cloud 7");
}

TEST(DummyCloud, OnlyTheFirstLineIsTheCopy) {
  DesktopWorld w;
  // The long play time lets this copy win over the local record, so its 42 coins are taken over;
  // the 1 on the second line must not show up.
  const std::string first = "{\"time_played\":999999,\"coins\":42}";
  const std::string file = first + "\n{\"time_played\":5,\"coins\":1}\n";
  w.Write(kCloud, file);
  w.Start();
  EXPECT_EQ(w.recorder->events, Strings{"cloud 8"});
  EXPECT_EQ(w.recorder->cloud_params[0].Get("data_string").AsText(), first);
  EXPECT_EQ(w.dc->_save_data.Get("coins").AsNumber(), 42);
  EXPECT_EQ(w.Read(kCloud), file);  // a merge writes nothing
  ASSERT_GE(kvl_gamedata_save(), 0);
  EXPECT_EQ(w.Read(kCloud), w.Record() + "\n");
}

TEST(DummyCloud, AFileThatHoldsNoRecordIsKeptAside) {
  struct Case {
    const char* what;
    std::string text;
    bool kept;
  };
  // The first line alone would be a winning record; the padding pushes the file past the limit, so
  // it is refused for its size only.
  const std::string big =
      "{\"time_played\":999999,\"coins\":3}\n" + std::string(kDummyCloudMaxBytes, 'x');
  // Kept aside are files that cannot be read as a record with a numeric play time. A valid second
  // line does not rescue a broken first one. An empty file holds nothing to lose, and a record
  // that was merely played less is valid, so both are simply overwritten.
  const Case cases[] = {
      {"not JSON", "garbage\n", true},
      {"an array", "[1,2]", true},
      {"a text", "\"x\"\n", true},
      {"a broken first line", "{\"time_played\":\n{\"time_played\":999999}\n", true},
      {"over 16 MiB", big, true},
      {"an object without its play time", "{\"coins\":9}", true},
      {"a play time that is no number", "{\"time_played\":\"9\"}", true},
      {"empty", "", false},
      {"a record played less", "{\"time_played\":0.5,\"coins\":9}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DesktopWorld w;
    w.Write(kCloud, c.text);
    w.Start();
    // The local record's own coins; a 3 or a 9 would mean the refused copy had been merged.
    EXPECT_EQ(w.dc->_save_data.Get("coins").AsNumber(), 1500);
    ASSERT_GE(kvl_gamedata_save(), 0);
    EXPECT_EQ(w.Read(kCloud), w.Record() + "\n");
    EXPECT_EQ(std::filesystem::exists(w.File("DummyCloud.sav.bad")), c.kept);
    if (c.kept) {
      // EXPECT_TRUE avoids printing more than 16 MiB on a failure.
      EXPECT_TRUE(w.Read("DummyCloud.sav.bad") == c.text);
      EXPECT_TRUE(w.world.log().Contains("### Kept the unusable cloud file as "));
    }
  }
}

TEST(DummyCloud, AKeptFileNeverReplacesAnEarlierOne) {
  DummyWorld w;
  w.Write("DummyCloud.sav.bad", "first");
  w.Write(kCloud, "second");
  w.gs->FetchCloudSave();
  ASSERT_TRUE(w.gs->SaveToCloud("{}", "AutoSave"));
  EXPECT_EQ(w.Read("DummyCloud.sav.bad"), "first");
  // The plain .bad name is taken, so a number is added.
  EXPECT_EQ(w.Read("DummyCloud.sav.bad1"), "second");
  EXPECT_EQ(w.Read(kCloud), "{}\n");
  // Kept once is enough: the next write simply replaces the file.
  ASSERT_TRUE(w.gs->SaveToCloud("{\"a\":1}", "AutoSave"));
  // The "{}" written above has no play time either, but no fetch came between the two saves, and
  // it is replaced without being kept.
  EXPECT_FALSE(std::filesystem::exists(w.File("DummyCloud.sav.bad2")));
}

TEST(DummyCloud, NothingIsWrittenUntilTheBadFileIsKeptAside) {
  DummyWorld w;
  w.Write(kCloud, "garbage");
  w.gs->FetchCloudSave();
  // Swapped in after the fetch, so the manager has already read the bad file when moving it
  // becomes impossible.
  eng::SetFileOps(w.world, std::make_shared<FaultyFileOps>(FaultyFileOps::Mode::kReadOnly));
  EXPECT_FALSE(w.gs->SaveToCloud("{}", "AutoSave"));
  // A failed attempt to keep the file does not count as done: the second save is refused as well.
  EXPECT_FALSE(w.gs->SaveToCloud("{}", "AutoSave"));
  EXPECT_EQ(w.Read(kCloud), "garbage");
  EXPECT_TRUE(w.world.log().Contains("### Could not keep the cloud file "));
  // The one event is the fetch's; refused saves report nothing.
  EXPECT_EQ(w.recorder->events, Strings{"cloud 8"});
  // Null brings back the ordinary file operations, and the next save then does both the move and
  // the write.
  eng::SetFileOps(w.world, nullptr);
  EXPECT_TRUE(w.gs->SaveToCloud("{}", "AutoSave"));
  EXPECT_EQ(w.Read("DummyCloud.sav.bad"), "garbage");
  EXPECT_EQ(w.Read(kCloud), "{}\n");
}

TEST(DummyCloud, AWriteThatFailsOrCrashesLeavesTheOldCopyOrTheNewWhole) {
  const std::string old_copy = "{\"time_played\":1}";
  const std::string new_copy = "{\"time_played\":2}";
  {
    DummyWorld w;
    auto ops = std::make_shared<FaultyFileOps>();
    eng::SetFileOps(w.world, ops);
    ASSERT_TRUE(w.gs->SaveToCloud(new_copy, "AutoSave"));
    // A run without faults fixes the order of the steps. The text goes to a temporary file that is
    // synced and closed before the rename puts it in place, so the old copy stays whole until
    // then.
    ASSERT_EQ(ops->steps(),
              (Strings{"mkdir", "open", "write", "sync", "close", "rename", "syncdir"}));
  }
  struct Case {
    const char* step;
    bool written;  // the new copy is in place (and reported)
  };
  // Once renamed the new copy stands, even when the folder cannot be synced.
  const Case cases[] = {{"mkdir", false}, {"open", false},   {"write", false}, {"sync", false},
                        {"close", false}, {"rename", false}, {"syncdir", true}};
  for (auto mode : {FaultyFileOps::Mode::kFail, FaultyFileOps::Mode::kCrash}) {
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(std::string(c.step) +
                   (mode == FaultyFileOps::Mode::kFail ? " fails" : " crashes"));
      DummyWorld w;
      w.Write(kCloud, old_copy + "\n");
      w.gs->FetchCloudSave();
      // Drops the fetch's event, leaving only what the save reports.
      w.recorder->events.clear();
      // The fault strikes at step number i, so the table of cases must stay in the same order as
      // the steps listed above.
      eng::SetFileOps(w.world, std::make_shared<FaultyFileOps>(mode, i));
      EXPECT_EQ(w.gs->SaveToCloud(new_copy, "AutoSave"), c.written);
      EXPECT_EQ(w.recorder->events, c.written ? Strings{"cloud 7"} : Strings{});
      EXPECT_EQ(w.Read(kCloud), (c.written ? new_copy : old_copy) + "\n");
      EXPECT_FALSE(std::filesystem::exists(w.File("DummyCloud.sav.bad")));
      // A failure lets the code remove its temporary file. After a crash no clean-up can run, so a
      // leftover is tolerated there.
      if (mode == FaultyFileOps::Mode::kFail) {
        EXPECT_FALSE(std::filesystem::exists(w.File("DummyCloud.sav.tmp")));
      }
      // The next start reads one whole copy.
      eng::SetFileOps(w.world, nullptr);
      w.gs->FetchCloudSave();
      EXPECT_EQ(w.recorder->cloud_params.back().Get("data_string").AsText(),
                c.written ? new_copy : old_copy);
    }
  }
}

TEST(DummyCloud, TheImitationIsAlwaysSignedInAndInSync) {
  DummyWorld w;
  EXPECT_TRUE(w.gs->HasLoginConsent());
  EXPECT_TRUE(w.gs->IsLoggedIn());
  EXPECT_TRUE(w.gs->IsCloudSaveSupported());
  EXPECT_TRUE(w.gs->IsCloudSaveInSync());
  EXPECT_TRUE(kvl_cloud_is_sync());
  w.Write(kCloud, "{\"a\":1}\n");
  // A sync fetches at once.
  EXPECT_TRUE(kvl_cloud_sync());
  EXPECT_EQ(w.recorder->events, Strings{"cloud 8"});
  EXPECT_EQ(w.gs->GetCachedCloudSaveString().AsText(), "{\"a\":1}");
  kvl_cloud_erase();
  EXPECT_FALSE(std::filesystem::exists(w.File(kCloud)));
  w.gs->FetchCloudSave();
  EXPECT_FALSE(w.recorder->cloud_params.back().Get("data_string").IsText());
  // The fetch after the erase replaces the cached text with the number -4, so the old copy is not
  // served again.
  EXPECT_EQ(w.gs->GetCachedCloudSaveString(), eng::Value(-4));
  kvl_cloud_erase();  // nothing there: nothing happens
}

TEST(DummyCloud, ADeviceWithoutADataFolderKeepsNoCloudFile) {
  // The false gives the world no data folder.
  ServicesWorld w(eng::OsType::kLinux, false);
  auto* gs = w.world.Create<oKVL_DummyGSManager>();
  auto* rec = w.world.Create<oGSEventRecorder>();
  gs->FetchCloudSave();
  // The fetch still answers, only without text, so a listener is not left waiting.
  EXPECT_FALSE(rec->cloud_params.at(0).Get("data_string").IsText());
  EXPECT_FALSE(gs->SaveToCloud("{}", "AutoSave"));
  EXPECT_EQ(rec->events, Strings{"cloud 8"});
}

}  // namespace
