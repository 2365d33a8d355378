// The desktop build's test drivers on two devices built like the app: from
// Init on, every step a tap the UI controller reads as a player's.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/rooms.h"
#include "flow/Game_Ctrl.h"
#include "support/screen_device.h"
#include "support/temp_dir.h"
#include "ui/oDesktopDriver.h"
#include "ui/oPrivacyDriver.h"

namespace {

struct Drive {
  ScreenDevice& device;
  std::vector<int> rooms;  // entered, in order
  void Note() {
    const int room = device.world.room();
    if (rooms.empty() || rooms.back() != room) rooms.push_back(room);
  }
};

void StartDrivers(ScreenDevice& d, const DesktopDriverOptions& o) {
  eng::World::Scope s(d.world);
  privacy_driver_start(20, std::string("accept"));
  desktop_driver_start(o);
}

int Starts(ScreenDevice& d) {
  int n = 0;
  for (const std::string& line : d.world.log().lines())
    n += line.find("Starting with a team of") != std::string::npos;
  return n;
}

TEST(DesktopDriver, AScanningCopyJoinsTheHostThatAcceptsAndBothStartTogether) {
  TempDir dir;
  eng::SimNetwork net;
  std::vector<eng::World*> group;
  std::filesystem::create_directories(dir.path() / "h");
  std::filesystem::create_directories(dir.path() / "c");
  ScreenDevice host(net, group, "127.0.0.2", dir.path() / "h");
  ScreenDevice client(net, group, "127.0.0.3", dir.path() / "c");
  StartDrivers(host, {.accept_joins = true, .start_with = 2});
  client.ext->SetScanText("kvl-ruq://127.0.0.2/team=601");
  StartDrivers(client, {.scan = true});
  Drive h{host, {}}, c{client, {}};
  // The host waits in its lobby for the second player, then starts.
  const bool both_in_game = host.RunUntil(
      [&] {
        h.Note();
        c.Note();
        return host.world.room() == Game && client.world.room() == Game;
      },
      3000);
  ASSERT_TRUE(both_in_game) << "host in " << host.world.room() << ", client in "
                            << client.world.room();
  // The accepted join restarts the host's lobby: one entry here.
  const std::vector<int> host_rooms = {Init, Overlays, Kavel, Privacy, Cover, Lobby, Game};
  EXPECT_EQ(h.rooms, host_rooms);
  const std::vector<int> client_rooms = {Init,        Overlays,  Kavel,       Privacy,
                                         Cover,       Lobby,     Coop_notice, Coop_start,
                                         Coop_qrcode, Coop_wait, Lobby,       Game};
  EXPECT_EQ(c.rooms, client_rooms);
  EXPECT_EQ(Starts(host), 1);
  EXPECT_EQ(Starts(client), 0);
  eng::World::Scope s(host.world);
  ASSERT_NE(game_ctrl(), nullptr);
  EXPECT_EQ(game_ctrl()->team_sprites.size(), 2u);
}

}  // namespace
