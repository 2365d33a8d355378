// The screens as a player meets them, each pictured once its page settles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/rooms.h"
#include "engine/keys.h"
#include "flow/Game_Ctrl.h"
#include "support/qr_read.h"
#include "support/screen_device.h"
#include "support/temp_dir.h"
#include "ui/Btn_player_group.h"
#include "ui/Display_Block_qrcode.h"
#include "ui/UI_Lobby.h"
#include "ui/coop_rooms.h"
#include "ui/join_window.h"
#include "ui/oPrivacyDriver.h"
#include "ui/setting_rooms.h"
#include "ui/ui_screen_fn.h"

namespace {

// Frames for a page to slide and fade in.
constexpr int kSettle = 50;

int coop_team_size(ScreenDevice& d) {
  eng::World::Scope s(d.world);
  const Game_Ctrl* gc = game_ctrl();
  return gc ? static_cast<int>(gc->team_sprites.size()) : 0;
}

struct Tour : ::testing::Test {
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "a");
    a = std::make_unique<ScreenDevice>(net, group, "127.0.0.2", dir.path() / "a");
  }
  // Pictures the screen, loosely checked: not blank, not the last picture.
  void Picture(ScreenDevice& d, const std::string& name) {
    SCOPED_TRACE(name);
    d.Run(kSettle);
    const auto file = dir.path() / (name + ".png");
    ASSERT_TRUE(d.Shoot(file));
    PictureStats now = ReadPicture(file);
    ASSERT_TRUE(now.loaded);
    EXPECT_GT(now.varied, 0.01) << "a blank picture";
    if (last.loaded) {
      EXPECT_GT(PictureDifference(now, last), 0.01) << "the same picture as before";
    }
    last = std::move(now);
    shots.push_back(name);
    // Kept for a look by hand when asked for.
    if (const char* keep = std::getenv("RUQ_TOUR_PICTURES")) {
      std::error_code ec;
      std::filesystem::create_directories(keep, ec);
      std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
  }

  TempDir dir;
  eng::SimNetwork net;
  std::vector<eng::World*> group;
  std::unique_ptr<ScreenDevice> a;
  PictureStats last;
  std::vector<std::string> shots;
};

TEST_F(Tour, EveryScreenThroughItsOwnControls) {
  ScreenDevice& d = *a;
  ASSERT_TRUE(d.RunUntilRoom(Kavel));
  d.Run(20);
  Picture(d, "Kavel");

  // A desktop asks the privacy question at every start; an adult answers.
  ASSERT_TRUE(d.RunUntilRoom(Privacy));
  Picture(d, "Privacy_Win_Age");
  {
    eng::World::Scope s(d.world);
    privacy_driver_start(20, std::string("accept"));
  }
  ASSERT_TRUE(d.RunUntilRoom(Cover, 900));
  Picture(d, "Cover");

  d.TapGui(30, 380);  // nothing there
  ASSERT_TRUE(d.RunUntilRoom(Lobby));
  Picture(d, "Lobby");

  // An empty team slot: the notice the first time.
  ASSERT_TRUE(d.TapNamed(kLobbySlots[1]));
  ASSERT_TRUE(d.RunUntilRoom(Coop_notice));
  Picture(d, "Coop_notice");
  d.Key(eng::kKeySpace);
  ASSERT_TRUE(d.RunUntilRoom(Coop_start));
  Picture(d, "Coop_start");
  ASSERT_TRUE(d.TapNamed(kCoopStartFound));
  ASSERT_TRUE(d.RunUntilRoom(Coop_join));
  Picture(d, "Coop_join");
  d.Key(eng::kKeyBackspace);
  ASSERT_TRUE(d.RunUntilRoom(Coop_start));
  d.Run(kSettle);
  ASSERT_TRUE(d.TapNamed(kCoopStartCode));
  ASSERT_TRUE(d.RunUntilRoom(Coop_qrcode));
  Picture(d, "Coop_qrcode");
  // A camera reads the block on the screen as the exact join code.
  auto* block = d.world.FindNamed<Display_Block_qrcode>(kCoopQrBlock);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->qr_text.rfind("kvl-ruq://", 0), 0u) << block->qr_text;
  EXPECT_EQ(ReadQrCodes(dir.path() / "Coop_qrcode.png"), std::vector<std::string>{block->qr_text});
  EXPECT_EQ(ReadQrCodes(dir.path() / "a" / "temp_qrcode.png"),
            std::vector<std::string>{block->qr_text});

  d.Key(eng::kKeyBackspace);
  ASSERT_TRUE(d.RunUntilRoom(Coop_start));
  d.Key(eng::kKeyBackspace);
  ASSERT_TRUE(d.RunUntilRoom(Lobby));
  d.Run(kSettle);

  // The settings and the two screens behind them.
  ASSERT_TRUE(d.TapNamed(kLobbySettings));
  ASSERT_TRUE(d.RunUntilRoom(Setting));
  Picture(d, "Setting");
  ASSERT_TRUE(d.TapNamed(kSettingLang));
  ASSERT_TRUE(d.RunUntilRoom(Setting_lang));
  Picture(d, "Setting_lang");
  d.Key(eng::kKeyBackspace);
  ASSERT_TRUE(d.RunUntilRoom(Setting));
  d.Run(kSettle);
  ASSERT_TRUE(d.TapNamed(kSettingCredit));
  ASSERT_TRUE(d.RunUntilRoom(Credit));
  Picture(d, "Credit");
  d.Key(eng::kKeyBackspace);
  ASSERT_TRUE(d.RunUntilRoom(Setting));
  d.Run(kSettle);
  d.Key(eng::kKeyBackspace);
  ASSERT_TRUE(d.RunUntilRoom(Lobby));
  d.Run(kSettle);
  // Alone, the start goes straight into a game.
  ASSERT_TRUE(d.TapNamed(kLobbyStart));
  ASSERT_TRUE(d.RunUntilRoom(Game, 300));
  Picture(d, "Game");
}

// Both devices take each frame, so the network moves on for both.
bool Both(ScreenDevice& a, ScreenDevice& b, const std::function<bool()>& done, int limit = 900) {
  for (int k = 0; k < limit && !done(); ++k) a.Run();
  return done();
}

// From the start to the lobby as a player gets there.
void ToLobby(ScreenDevice& d, ScreenDevice& other) {
  ASSERT_TRUE(Both(d, other, [&] { return d.world.room() == Privacy; }));
  {
    eng::World::Scope s(d.world);
    privacy_driver_start(20, std::string("accept"));
  }
  ASSERT_TRUE(Both(d, other, [&] { return d.world.room() == Cover; }));
  Both(
      d, other, [] { return false; }, kSettle);
  d.TapGui(30, 380);
  ASSERT_TRUE(Both(d, other, [&] { return d.world.room() == Lobby; }));
  Both(
      d, other, [] { return false; }, kSettle);
}

TEST_F(Tour, TwoDevicesFormATeamThroughTheHostListAndTheJoinWindow) {
  std::filesystem::create_directories(dir.path() / "b");
  ScreenDevice b(net, group, "127.0.0.3", dir.path() / "b");
  ScreenDevice& d = *a;
  ToLobby(b, d);
  ToLobby(d, b);

  // The joiner looks for hosts and picks the other device.
  ASSERT_TRUE(d.TapNamed(kLobbySlots[1]));
  ASSERT_TRUE(Both(d, b, [&] { return d.world.room() == Coop_notice; }));
  Both(
      d, b, [] { return false; }, kSettle);
  d.Key(eng::kKeySpace);
  ASSERT_TRUE(Both(d, b, [&] { return d.world.room() == Coop_start; }));
  Both(
      d, b, [] { return false; }, kSettle);
  ASSERT_TRUE(d.TapNamed(kCoopStartFound));
  ASSERT_TRUE(Both(d, b, [&] { return d.world.room() == Coop_join; }));
  auto* list = d.world.FindNamed<Btn_player_group_ctrl>(kCoopHostList);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(Both(d, b, [&] { return !list->gp_btns.empty(); }));
  Picture(d, "Coop_join_host_found");
  auto* entry = d.world.Find<Btn_player_group>(list->gp_btns[0]);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(*entry->ip, "127.0.0.3");
  d.Tap(*entry);
  ASSERT_TRUE(Both(d, b, [&] { return d.world.room() == Coop_wait; }));
  Picture(d, "Coop_wait");

  // The host is asked and takes the player in.
  ASSERT_TRUE(Both(d, b, [&] {
    eng::World::Scope s(b.world);
    return ui_overlay_is_active(kJoinWindow);
  }));
  Both(
      d, b, [] { return false; }, 1);
  Picture(b, "May_I_Join_U");
  ASSERT_TRUE(b.TapNamed(kJoinAccept));
  ASSERT_TRUE(Both(d, b, [&] { return d.world.room() == Lobby && coop_team_size(d) == 2; }));
  ASSERT_TRUE(Both(d, b, [&] { return coop_team_size(b) == 2; }));
  Both(
      d, b, [] { return false; }, kSettle);
  Picture(d, "Lobby_team");

  // In a team, an empty slot shows the code for a third player.
  ASSERT_TRUE(d.TapNamed(kLobbySlots[2]));
  ASSERT_TRUE(Both(d, b, [&] { return d.world.room() == Coop_invite; }));
  Both(
      d, b, [] { return false; }, kSettle);
  Picture(d, "Coop_invite");
  auto* block = d.world.FindNamed<Display_Block_qrcode>(kCoopQrBlock);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->qr_text.rfind("kvl-ruq://127.0.0.3/team=", 0), 0u) << block->qr_text;
  EXPECT_EQ(ReadQrCodes(dir.path() / "Coop_invite.png"), std::vector<std::string>{block->qr_text});
}

}  // namespace
