// Settings files: forgiving reads, numbers that read back the same, and a
// section written whole without losing the rest.
#include "engine/ini.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "support/faulty_file_ops.h"
#include "support/temp_dir.h"

namespace {

TEST(Ini, ReadsNumbersAndSkipsWhatDoesNotParse) {
  // The unclosed "[ broken" line is skipped without ending [ui], so the keys after it still belong
  // there. A key before the first section belongs to none, not even to the section with an empty
  // name.
  const eng::IniFile ini = eng::IniFile::Parse(
      "; a comment\n"
      "stray=1\n"
      "[ui]\r\n"
      "  action_offx =  -12.25  \n"
      "action_offy=\"7\"\n"
      "bad\n"
      "=3\n"
      "[ broken\n"
      "word=left\n"
      "huge=1e999\n"
      "nan=nan\n"
      "twice=1\n"
      "twice=2\n"
      "[other]\n"
      "action_offx=99\n");
  struct Case {
    const char* section;
    const char* key;
    double want;  // with a default of -1
  };
  // The default of -1 occurs nowhere in the text, so getting it back means the value was refused
  // or absent. Overflowing and NaN values are refused, and of a repeated key the last one wins.
  const Case cases[] = {
      {"ui", "action_offx", -12.25},
      {"ui", "action_offy", 7},
      {"ui", "word", -1},
      {"ui", "huge", -1},
      {"ui", "nan", -1},
      {"ui", "twice", 2},
      {"other", "action_offx", 99},
      {"ui", "stray", -1},
      {"", "stray", -1},
      {"ui", "missing", -1},
      {"none", "action_offx", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(ini.ReadReal(c.section, c.key, -1), c.want);
  }
}

TEST(Ini, NumbersReadBackAsTheSameNumber) {
  // Values such as 0.1 and 1/3 have no exact short decimal form, so they come back equal only if
  // enough digits are written. None of the values is 42, so falling back to the default cannot
  // pass.
  for (double v : {0.0, -0.0, 1.0, -120.5, 0.1, 1.0 / 3, 123456789.125, -1e-300}) {
    SCOPED_TRACE(v);
    eng::IniFile ini;
    ini.SetSection("s", {{"k", eng::IniNumber(v)}});
    EXPECT_EQ(eng::IniFile::Parse(ini.Text()).ReadReal("s", "k", 42), v);
  }
  // The reader refuses NaN, so a number it can read is written instead.
  EXPECT_EQ(eng::IniNumber(std::numeric_limits<double>::quiet_NaN()), "0");
}

TEST(Ini, WritingASectionKeepsTheOthersAndReplacesItWhole) {
  TempDir dir;
  const auto path = dir.path() / "settings.ini";
  std::ofstream(path) << "[sound]\nvolume=3\n[ui]\nold=1\naction_offx=5\n";
  eng::FileOps ops;
  ASSERT_TRUE(eng::IniWriteSection(ops, path, "ui", {{"action_offx", "-2"}}).ok());
  const eng::IniFile back = eng::IniFile::Load(path);
  EXPECT_EQ(back.ReadReal("sound", "volume", 0), 3);
  EXPECT_EQ(back.ReadReal("ui", "action_offx", 0), -2);
  // The new section did not list this key, so it must be gone: the sections are not merged.
  EXPECT_FALSE(back.Read("ui", "old"));
}

TEST(Ini, AFailedWriteLeavesTheOldFile) {
  TempDir dir;
  const auto path = dir.path() / "settings.ini";
  std::ofstream(path) << "[ui]\naction_offx=5\n";
  // Setup and reading back do not go through ops, so only the section write meets the read-only
  // fault.
  FaultyFileOps ops(FaultyFileOps::Mode::kReadOnly);
  EXPECT_FALSE(eng::IniWriteSection(ops, path, "ui", {{"action_offx", "-2"}}).ok());
  EXPECT_EQ(eng::IniFile::Load(path).ReadReal("ui", "action_offx", 0), 5);
}

TEST(Ini, AMissingOrOversizedFileReadsAsEmpty) {
  TempDir dir;
  EXPECT_FALSE(eng::IniFile::Load(dir.path() / "none.ini").Read("ui", "action_offx"));
  const auto path = dir.path() / "big.ini";
  // The padding is one long comment, so only the size, 2019 bytes, matters. Over the limit the
  // file is refused whole, even though the key lies within the first 1024 bytes.
  std::ofstream(path) << "[ui]\naction_offx=5\n" << std::string(2000, ';');
  EXPECT_FALSE(eng::IniFile::Load(path, 1024).Read("ui", "action_offx"));
  EXPECT_TRUE(eng::IniFile::Load(path, 4096).Read("ui", "action_offx"));
}

}  // namespace
