/*
 * Checks the file helpers on real files: where data goes by default, atomic replacement,
 * size-limited reads, and setting a bad file aside under a free name. The fault test first records
 * the steps of one good write, then repeats the write with a fault at each recorded step, so it
 * follows the writer if its steps change. Tests that touch the disk make their own TempDir and
 * share no files.
 */
#include "engine/files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/faulty_file_ops.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A failed read marks the test as failed but does not stop it; the caller then compares whatever
// text the read left in s.
std::string Slurp(const fs::path& p) {
  std::string s;
  EXPECT_TRUE(eng::ReadTextFile(p, s));
  return s;
}

TEST(Files, DefaultDataDir) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* out;
  };
  const Case cases[] = {
      {"/x/data", "/home/a", "/x/data/ruq"},
      {nullptr, "/home/a", "/home/a/.local/share/ruq"},
      {"", "/home/a", "/home/a/.local/share/ruq"},
      {"relative/path", "/home/a", "/home/a/.local/share/ruq"},  // not absolute: ignored
      {nullptr, nullptr, "ruq-data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(eng::DefaultDataDir("ruq", c.xdg, c.home), fs::path(c.out));
  }
}

TEST(Files, AtomicWriteCreatesFolderAndReplaces) {
  TempDir t;
  eng::FileOps ops;
  const fs::path p = t.path() / "sub" / "f.txt";
  ASSERT_TRUE(eng::WriteFileAtomic(ops, p, "one").ok());
  ASSERT_TRUE(eng::WriteFileAtomic(ops, p, "two").ok());
  EXPECT_EQ(Slurp(p), "two");
  EXPECT_FALSE(fs::exists(t.path() / "sub" / "f.txt.tmp"));
}

// Every step of a write, failed or crashed in turn: the file holds the old
// text or the new one, never a mixture or nothing.
TEST(Files, AFaultAtAnyStepLeavesOldOrNew) {
  eng::FileOps plain;
  FaultyFileOps probe;
  {
    TempDir t;
    ASSERT_TRUE(eng::WriteFileAtomic(probe, t.path() / "f", "x").ok());
  }
  // The probe, built without a fault, only lists the steps, and their number bounds the loop
  // below. The minimum of 6 catches a recording that came back short, which would let the loop
  // pass having tested little.
  const int step_count = static_cast<int>(probe.steps().size());
  ASSERT_GE(step_count, 6);
  for (auto mode : {FaultyFileOps::Mode::kFail, FaultyFileOps::Mode::kCrash}) {
    for (int step = 0; step < step_count; ++step) {
      SCOPED_TRACE((mode == FaultyFileOps::Mode::kFail ? "fail at " : "crash at ") +
                   probe.steps()[step]);
      TempDir t;
      const fs::path p = t.path() / "f";
      // The old text goes in through the plain operations, so the fault can strike only the second
      // write.
      ASSERT_TRUE(eng::WriteFileAtomic(plain, p, "old text").ok());
      FaultyFileOps ops(mode, step);
      eng::WriteResult r = eng::WriteFileAtomic(ops, p, "the new text");
      const std::string now = Slurp(p);
      EXPECT_TRUE(now == "old text" || now == "the new text") << now;
      // The result must agree with the disk: a fault that comes after the new text is in place may
      // not be reported as an error.
      if (r.ok()) {
        EXPECT_EQ(now, "the new text");
      } else {
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(now, "old text");
      }
      // After a crash the temporary file may stay behind, so only a write that failed and returned
      // is held to this.
      if (mode == FaultyFileOps::Mode::kFail && !r.ok()) {
        EXPECT_FALSE(fs::exists(t.path() / "f.tmp")) << "a failed write cleans up";
      }
    }
  }
}

TEST(Files, ReadRefusesMissingAndOversizedFiles) {
  TempDir t;
  // Starts non-empty so that the check below proves a failed read clears the string.
  std::string s = "x";
  EXPECT_FALSE(eng::ReadTextFile(t.path() / "missing", s));
  EXPECT_TRUE(s.empty());
  std::ofstream(t.path() / "big") << std::string(100, 'a');
  // The limit is inclusive: 100 bytes are refused at 99 and accepted at 100.
  EXPECT_FALSE(eng::ReadTextFile(t.path() / "big", s, 99));
  EXPECT_TRUE(eng::ReadTextFile(t.path() / "big", s, 100));
  EXPECT_EQ(s.size(), 100u);
}

TEST(Files, MoveAsideTakesAFreeName) {
  TempDir t;
  eng::FileOps ops;
  const fs::path p = t.path() / "Save.dat";
  std::ofstream(p) << "first";
  EXPECT_EQ(eng::MoveAside(ops, p), t.path() / "Save.dat.bad");
  std::ofstream(p) << "second";
  EXPECT_EQ(eng::MoveAside(ops, p), t.path() / "Save.dat.bad1");
  EXPECT_FALSE(fs::exists(p));
  EXPECT_EQ(Slurp(t.path() / "Save.dat.bad"), "first");
  EXPECT_EQ(Slurp(t.path() / "Save.dat.bad1"), "second");
}

TEST(Files, CopyAsideKeepsTheFileAndEveryEarlierCopy) {
  TempDir t;
  eng::FileOps ops;
  const fs::path p = t.path() / "Save.dat";
  std::ofstream(t.path() / "Save.dat.bad") << "older";
  std::ofstream(p) << "current";
  // The name ending in .bad is taken, so the copy goes to the next free one and the older copy is
  // not overwritten.
  EXPECT_EQ(eng::CopyAside(ops, p), t.path() / "Save.dat.bad1");
  EXPECT_EQ(Slurp(p), "current");
  EXPECT_EQ(Slurp(t.path() / "Save.dat.bad"), "older");
  EXPECT_EQ(Slurp(t.path() / "Save.dat.bad1"), "current");
  EXPECT_TRUE(eng::CopyAside(ops, t.path() / "missing").empty());
}

}  // namespace
