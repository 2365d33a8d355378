/*
 * Checks how a font request, by family, by file or by both, becomes a font file and a face number,
 * and what line is logged on the way. The lookups run against the real Fontconfig and the fonts
 * installed on the machine, except where OneRegularFace points the whole process at a private
 * folder for the length of one test. The last test goes one step further and has the headless
 * renderer open and measure the fonts that were found.
 */
#include "engine/font_lookup.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_graphics.h"
#include "support/temp_dir.h"

namespace {

// Results are compared with these paths as text, so the tests need the fonts installed at exactly
// these places.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

eng::FontDef Asking(std::string family, bool bold, std::string file = "", int face = 0) {
  eng::FontDef d;
  d.name = "t_font";
  d.family = std::move(family);
  d.bold = bold;
  d.file = std::move(file);
  d.face = face;
  return d;
}

TEST(FontLookup, FamiliesComeFromFontconfigAndThePackagedFileStandsIn) {
  struct Case {
    const char* name;
    eng::FontDef def;
    std::optional<std::string> file;  // none: nothing is found
    int face;
    std::string line;  // what the line starts with
  };
  const std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
  const Case cases[] = {
      {"a family asked for bold", Asking("DejaVu Sans", true), kDejaVuBold, 0,
       "font: asked for \"DejaVu Sans\" bold, found \"DejaVu Sans\" Bold in " + kDejaVuBold},
      {"its regular", Asking("dejavu sans", false), kDejaVu, 0,
       "font: asked for \"dejavu sans\", found \"DejaVu Sans\" Book in " + kDejaVu},
      {"a face inside a collection", Asking("Noto Sans CJK TC", true), cjk, 3,
       "font: asked for \"Noto Sans CJK TC\" bold, found \"Noto Sans CJK TC\" Bold in " + cjk +
           " (face 3)"},
      {"a family that does not exist, with its packaged file",
       Asking("No Such Family Of Ruq", true, kDejaVuBold), kDejaVuBold, 0,
       "font: asked for \"No Such Family Of Ruq\" bold, fontconfig has no such family; found "
       "the packaged " +
           kDejaVuBold},
      {"a family that does not exist, its file missing too",
       Asking("No Such Family Of Ruq", true, "/nonexistent/ruq.ttf"), std::nullopt, 0,
       "FATAL ERROR: font: asked for \"No Such Family Of Ruq\" bold, fontconfig has no such "
       "family and /nonexistent/ruq.ttf is missing"},
      {"a file alone", Asking("", false, kDejaVu), kDejaVu, 0, "font: asked for " + kDejaVu},
      {"a missing file alone", Asking("", false, "/nonexistent/ruq.ttf"), std::nullopt, 0,
       "FATAL ERROR: font: asked for /nonexistent/ruq.ttf, which is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string line;
    const std::optional<eng::FontFile> got = eng::FindFontFile(c.def, &line);
    // Only the beginning is compared, so the lookup may add more after the expected text.
    EXPECT_EQ(line.substr(0, c.line.size()), c.line);
    // This must stop the test on a mismatch: once both sides agree, a found font guarantees that
    // c.file can be dereferenced below.
    ASSERT_EQ(got.has_value(), c.file.has_value());
    if (!got) continue;
    EXPECT_EQ(got->file, *c.file);
    EXPECT_EQ(got->face, c.face);
  }
}

// Fontconfig pointed at a folder of its own that holds one regular face.
class OneRegularFace {
 public:
  // The order matters: the font and the configuration must be on disk before Fontconfig is started
  // again, because that is when it reads them.
  OneRegularFace() {
    const std::filesystem::path fonts = dir_.path() / "fonts";
    std::filesystem::create_directories(fonts);
    std::filesystem::copy_file(kDejaVu, fonts / "DejaVuSans.ttf");
    std::ofstream(dir_.path() / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << fonts.string() << "</dir><cachedir>"
        << (dir_.path() / "cache").string() << "</cachedir></fontconfig>\n";
    const char* old = getenv("FONTCONFIG_FILE");
    // Copied before setenv runs, since setenv may invalidate the string that getenv returned. An
    // empty old_ means the variable was not set at all, which the destructor restores as such.
    if (old) old_ = old;
    setenv("FONTCONFIG_FILE", (dir_.path() / "fonts.conf").c_str(), 1);
    // Changing the variable does not affect a configuration already loaded; this makes Fontconfig
    // load it anew.
    FcInitReinitialize();
  }
  // Runs before dir_ is destroyed, so Fontconfig has left the private folder by the time the
  // folder goes. Without this, later tests would look for fonts in the wrong place.
  ~OneRegularFace() {
    if (old_)
      setenv("FONTCONFIG_FILE", old_->c_str(), 1);
    else
      unsetenv("FONTCONFIG_FILE");
    FcInitReinitialize();
  }
  std::filesystem::path file() const { return dir_.path() / "fonts" / "DejaVuSans.ttf"; }

 private:
  TempDir dir_;
  std::optional<std::string> old_;
};

TEST(FontLookup, AFamilyWithoutBoldGivesItsRegular) {
  OneRegularFace fc;
  std::string line;
  // The packaged bold file exists and would match the requested weight, so this shows that a
  // family which is found wins over the packaged file even when it lacks bold.
  const std::optional<eng::FontFile> got =
      eng::FindFontFile(Asking("DejaVu Sans", true, kDejaVuBold), &line);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->file, fc.file().string()) << "the family's own regular, not the packaged bold";
  EXPECT_NE(line.find("(the family has no bold)"), std::string::npos) << line;
}

TEST(FontLookup, TheRendererOpensEveryFontOrSaysWhichIsMissing) {
  std::string error;
  auto g = eng::MakeHeadlessGraphics(64, 32, &error);
  ASSERT_TRUE(g) << error;
  std::vector<std::string> lines;
  EXPECT_TRUE(g->OpenFonts(eng::FontRegistry::All(), &lines)) << "the game's own fonts";
  for (const std::string& l : lines) EXPECT_EQ(l.find("FATAL ERROR"), std::string::npos) << l;

  const std::vector<eng::FontDef> fonts = {Asking("DejaVu Sans", true),
                                           Asking("No Such Family Of Ruq", true, "/nonexistent")};
  // Cleared so that the count below is one line for each requested font. The missing one makes the
  // call fail, yet the found one is still reported, in the order asked.
  lines.clear();
  EXPECT_FALSE(g->OpenFonts(fonts, &lines));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].rfind("FATAL ERROR: ", 0), 0u) << lines[1];

  // A font found only by its family draws real glyphs: a wide letter is wider.
  eng::FontDef by_family = Asking("DejaVu Sans", true);
  by_family.name = "t_by_family";
  by_family.size = 20;
  // Registered after both OpenFonts calls, so SetFont has to find it through the registry.
  eng::FontRegistry::Add(by_family);
  ASSERT_TRUE(g->SetFont("t_by_family"));
  // Measuring without a backend gives every letter the same width, which would make the two texts
  // equal; the factor of 1.5 can be met only with real glyph widths.
  EXPECT_GT(g->TextWidth("WWW"), g->TextWidth("iii") * 1.5);
}

}  // namespace
