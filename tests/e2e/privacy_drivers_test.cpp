/*
 * Starts the game once per case, with command-line drivers standing in for the player at the age
 * question and the agreement, and judges each run by what it leaves behind. The first loop starts
 * all the runs before the second waits for any, so they overlap. A number counted up from 110
 * keeps their addresses, data folders, screenshots and logs apart, and both loops must count it
 * the same way. Each finished run is checked for its exit code, the order of its log lines, its
 * analytics log and one pixel of its screenshot.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "e2e/game_process.h"
#include "support/temp_dir.h"

namespace {

using e2e::GameProcess;
using e2e::Ms;

// Loopback addresses of this run's own (see the desktop tests).
std::string Address(int n) {
  const auto pid = static_cast<unsigned>(getpid());
  // The low two bytes of the process id become the middle of the address: pid 4660 is 0x1234, so n
  // = 110 gives 127.18.52.110.
  return "127." + std::to_string((pid >> 8) & 255) + "." + std::to_string(pid & 255) + "." +
         std::to_string(n);
}

// The colour of one pixel of a PNG, as 0xRRGGBB; none when it cannot be read.
std::optional<std::uint32_t> PixelAt(const std::filesystem::path& path, int x, int y) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return std::nullopt;
  // One fixed format makes every pixel a 32-bit 0xAARRGGBB value, whatever the PNG stored; the
  // mask below then drops the alpha.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!s) return std::nullopt;
  std::optional<std::uint32_t> out;
  if (x >= 0 && y >= 0 && x < s->w && y < s->h) {
    // The pitch counts bytes and may be more than four times the width, so the row is found in
    // bytes before the cast to pixels.
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
    out = row[x] & 0xFFFFFF;
  }
  SDL_FreeSurface(s);
  return out;
}

TEST(PrivacyDrivers, TheAgeAndAgreementDriversAnswerTheStartUp) {
  struct Case {
    const char* name;
    std::vector<std::string> drivers;
    std::vector<std::string> lines;  // in the log, in this order
    const char* analytics;           // the analytics log's first line (none without consent)
    bool banner;                     // the last frame shows it
  };
  // Only the run that accepts expects an analytics line. The child's run gets no agreement driver
  // and must still reach the cover.
  const Case cases[] = {
      {"an adult who opens the settings",
       {"--age", "20", "--agreement", "settings"},
       {"Room start: Privacy", "SetPrivacyData admax=0", "SetPrivacyData underage=0",
        "SetPrivacyData ga_enabled=1", "SetPrivacyData npa=0", "Room start: Setting_ads"},
       "",
       true},
      {"a child",
       {"--age", "9"},
       {"Room start: Privacy", "SetPrivacyData admax=1", "SetPrivacyData underage=1",
        "SetPrivacyData npa=0", "SetPrivacyData ga_enabled=0", "Room start: Cover"},
       "",
       false},
      {"an adult who accepts",
       {"--age", "30", "--agreement", "accept"},
       {"Room start: Privacy", "SetPrivacyData ga_enabled=1", "SetPrivacyData npa=1",
        "Room start: Cover"},
       "[\"init\",1]\n",
       false},
  };
  TempDir dir;
  // Declared after the folder, so the process objects are destroyed before it.
  std::vector<std::unique_ptr<GameProcess>> runs;
  int n = 110;
  for (const Case& c : cases) {
    std::vector<std::string> args{"--headless",
                                  "--frames",
                                  "480",
                                  "--addr",
                                  Address(n),
                                  "--data",
                                  (dir.path() / std::to_string(n)).string(),
                                  "--screenshot",
                                  (dir.path() / (std::to_string(n) + ".png")).string()};
    args.insert(args.end(), c.drivers.begin(), c.drivers.end());
    runs.push_back(
        std::make_unique<GameProcess>(args, dir.path() / ("ruq" + std::to_string(n) + ".log")));
    ++n;
  }
  n = 110;
  for (std::size_t i = 0; i < runs.size(); ++i, ++n) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(runs[i]->started());
    ASSERT_EQ(runs[i]->WaitExit(Ms(90000)), 0) << runs[i]->Log();
    const std::string log = runs[i]->Log();
    // Each search goes on from the end of the last match, so a line that occurs only earlier in
    // the log fails the case.
    std::size_t at = 0;
    for (const std::string& line : c.lines) {
      const std::size_t found = log.find(line, at);
      ASSERT_NE(found, std::string::npos) << line << "\n" << log;
      at = found + line.size();
    }
    const std::string analytics = e2e::ReadText(dir.path() / std::to_string(n) / "analytics.log");
    // Every menu but the title shows the banner: the imitation's white panel
    // on the bottom edge.
    const std::optional<std::uint32_t> banner =
        PixelAt(dir.path() / (std::to_string(n) + ".png"), 260, 410);
    ASSERT_TRUE(banner) << IMG_GetError();
    const bool white =
        (*banner >> 16 & 255) > 200 && (*banner >> 8 & 255) > 200 && (*banner & 255) > 200;
    EXPECT_EQ(white, c.banner) << std::hex << *banner;
    // The first line is compared with its newline: for the accepting adult that is at index 10, so
    // 11 characters are taken. Empty text has no newline to add.
    EXPECT_EQ(analytics.substr(0, analytics.find('\n') + (analytics.empty() ? 0 : 1)), c.analytics);
  }
}

}  // namespace
