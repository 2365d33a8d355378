#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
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
  return "127." + std::to_string((pid >> 8) & 255) + "." + std::to_string(pid & 255) + "." +
         std::to_string(n);
}

TEST(PrivacyDrivers, TheAgeAndAgreementDriversAnswerTheStartUp) {
  struct Case {
    const char* name;
    std::vector<std::string> drivers;
    std::vector<std::string> lines;  // in the log, in this order
    const char* analytics;           // the analytics log's first line
  };
  const Case cases[] = {
      {"an adult who opens the settings",
       {"--age", "20", "--agreement", "settings"},
       {"Room start: Privacy", "SetPrivacyData admax=0", "SetPrivacyData underage=0",
        "SetPrivacyData ga_enabled=1", "SetPrivacyData npa=0", "Room start: Setting_ads"},
       ""},
      {"a child",
       {"--age", "9"},
       {"Room start: Privacy", "SetPrivacyData admax=1", "SetPrivacyData underage=1",
        "SetPrivacyData npa=0", "SetPrivacyData ga_enabled=0", "Room start: Cover"},
       "[\"init\",0]\n"},
      {"an adult who accepts",
       {"--age", "30", "--agreement", "accept"},
       {"Room start: Privacy", "SetPrivacyData ga_enabled=1", "SetPrivacyData npa=1",
        "Room start: Cover"},
       "[\"init\",1]\n"},
  };
  TempDir dir;
  std::vector<std::unique_ptr<GameProcess>> runs;
  int n = 110;
  for (const Case& c : cases) {
    std::vector<std::string> args{"--headless",
                                  "--frames",
                                  "480",
                                  "--addr",
                                  Address(n),
                                  "--data",
                                  (dir.path() / std::to_string(n)).string()};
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
    std::size_t at = 0;
    for (const std::string& line : c.lines) {
      const std::size_t found = log.find(line, at);
      ASSERT_NE(found, std::string::npos) << line << "\n" << log;
      at = found + line.size();
    }
    const std::string analytics = e2e::ReadText(dir.path() / std::to_string(n) / "analytics.log");
    EXPECT_EQ(analytics.substr(0, analytics.find('\n') + (analytics.empty() ? 0 : 1)), c.analytics);
  }
}

}  // namespace
