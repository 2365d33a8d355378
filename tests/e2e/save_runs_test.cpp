// One data folder through several runs of the built game, each ended another way.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/rc4.h"
#include "e2e/game_process.h"
#include "engine/json.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using e2e::Clock;
using e2e::GameProcess;
using e2e::Ms;

// Start-up under the sanitizers on a busy machine can take seconds.
constexpr Ms kStartUp(20000);

// Loopback addresses of this run's own (see the desktop tests).
std::string Address(int n) {
  const auto pid = static_cast<unsigned>(getpid());
  return "127." + std::to_string((pid >> 8) & 255) + "." + std::to_string(pid & 255) + "." +
         std::to_string(n);
}

// The record the save file holds (the README's save format).
eng::Value SavedRecord(const fs::path& dir) {
  const std::string line = e2e::ReadText(dir / "DefaultSave.dat");
  const eng::JsonResult r = eng::JsonParse(rc4_decode_string(line, "net.quarzel.vim"));
  EXPECT_TRUE(r.ok) << r.error;
  return r.value;
}

// Play time counts from the record's load to the game's end; whatever way a
// run ends, what it played is in the file afterwards, and the first start's
// record (its install time) is the one every later start goes on with.
TEST(SaveRuns, EveryEndingKeepsThePlayTimeAndTheFirstStartsRecordStays) {
  struct Run {
    const char* what;
    int signal;  // 0: the run ends after its frames
  };
  const Run runs[] = {{"--frames", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
  TempDir dir;
  const fs::path data = dir.path() / "data";
  double played = 0;
  double installed = 0;
  int n = 0;
  for (const Run& r : runs) {
    SCOPED_TRACE(r.what);
    std::vector<std::string> args{"--headless", "--data", data.string(), "--addr", Address(20)};
    if (!r.signal) args.insert(args.end(), {"--frames", "150"});
    GameProcess game(args, dir.path() / ("ruq" + std::to_string(n++) + ".log"));
    ASSERT_TRUE(game.started());
    // Both lines come as the data controller takes the record up.
    ASSERT_TRUE(e2e::WaitFor(
        [&] {
          return game.LogHas("Initialized local savedata @") ||
                 game.LogHas("Loaded gamedata from file: ");
        },
        kStartUp))
        << game.Log();
    const auto start = Clock::now();
    if (r.signal) {
      std::this_thread::sleep_for(Ms(2500));
      game.Signal(r.signal);
    }
    ASSERT_EQ(game.WaitExit(Ms(60000)), 0) << game.Log();
    const double lasted = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    EXPECT_TRUE(game.LogHas("Saved the record: the game ends")) << game.Log();

    const eng::Value saved = SavedRecord(data);
    const double time_played = saved.Get("time_played").AsNumber();
    EXPECT_NEAR(time_played - played, lasted, 1000);
    played = time_played;
    const double install = saved.Get("time_install").AsNumber();
    if (!installed) installed = install;
    EXPECT_GT(install, 0);
    EXPECT_EQ(install, installed);
    // Nobody answered the age question: nothing about the player is written.
    EXPECT_FALSE(fs::exists(data / "analytics.log"));
  }
}

}  // namespace
