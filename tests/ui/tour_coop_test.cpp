// Two devices on the simulated network form a team through the screens: the
// joiner finds the host in the list, waits, the host takes it in through the
// join window, and both lobbies show the team; each page pictured.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/qr_read.h"
#include "support/tour.h"
#include "ui/Btn_player_add.h"
#include "ui/Btn_player_group.h"
#include "ui/Display_Block_qrcode.h"
#include "ui/UI_Lobby.h"
#include "ui/coop_rooms.h"
#include "ui/join_window.h"
#include "ui/message_windows.h"
#include "ui/ui_names.h"
#include "widgets/Btn_Blue.h"

namespace {

struct CoopTour : ::testing::Test {
  void SetUp() override {
    for (const char* sub : {"a", "b"}) std::filesystem::create_directories(dir.path() / sub);
    // The host first, so that it listens before the joiner looks.
    host = std::make_unique<ScreenDevice>(net, group, "127.0.0.3", dir.path() / "b");
    joiner = std::make_unique<ScreenDevice>(net, group, "127.0.0.2", dir.path() / "a");
  }
  // Settled where it is, both devices taking the frames.
  void Settle(int frames = kTourSettle) { joiner->Run(frames); }

  TempDir dir;
  eng::SimNetwork net;
  std::vector<eng::World*> group;
  std::unique_ptr<ScreenDevice> host, joiner;
  TourAlbum album{dir.path()};
};

TEST_F(CoopTour, TwoDevicesFormATeamThroughTheHostListAndTheJoinWindow) {
  ScreenDevice& d = *joiner;
  ScreenDevice& b = *host;
  TourToLobby(b);
  TourToLobby(d);

  // The joiner looks for hosts and picks the other device.
  ASSERT_TRUE(d.TapNamed(kLobbySlots[1]));
  ASSERT_TRUE(d.RunUntilRoom(Coop_notice));
  Settle();
  d.Key(eng::kKeySpace);
  ASSERT_TRUE(d.RunUntilRoom(Coop_start));
  // The found-hosts button counts the other device.
  auto* found = d.world.FindNamed<Btn_Blue_200x80>(kCoopStartFound);
  ASSERT_NE(found, nullptr);
  ASSERT_TRUE(TourRunUntil(d, [&] { return found->_player_found_no == 1; }));
  album.Picture(d, "Coop_start_one_host");
  ASSERT_TRUE(d.TapNamed(kCoopStartFound));
  ASSERT_TRUE(d.RunUntilRoom(Coop_join));
  auto* list = d.world.FindNamed<Btn_player_group_ctrl>(kCoopHostList);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(TourRunUntil(d, [&] { return !list->gp_btns.empty(); }));
  album.Picture(d, "Coop_join_host_found");
  auto* entry = d.world.Find<Btn_player_group>(list->gp_btns[0]);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(*entry->ip, "127.0.0.3");
  d.Tap(*entry);
  ASSERT_TRUE(d.RunUntilRoom(Coop_wait));
  album.Picture(d, "Coop_wait");

  // The host is asked, and refuses the first time: the joiner is told.
  ASSERT_TRUE(TourRunUntil(d, [&] { return TourWindowOpen(b, kJoinWindow); }));
  album.Picture(b, "May_I_Join_U");
  ASSERT_TRUE(b.TapNamed(kJoinRefuse));
  ASSERT_TRUE(TourRunUntil(d, [&] { return TourWindowOpen(d, kWinMsg); }));
  album.Picture(d, "Win_msg");
  ASSERT_TRUE(d.TapNamed(kWinMsgButton));
  ASSERT_TRUE(d.RunUntilRoom(Lobby));
  Settle();
  EXPECT_EQ(TourTeamSize(d), 1);

  // Asked again (the notice only shows once), the host takes the player in.
  ASSERT_TRUE(d.TapNamed(kLobbySlots[1]));
  ASSERT_TRUE(d.RunUntilRoom(Coop_start));
  Settle();
  ASSERT_TRUE(d.TapNamed(kCoopStartFound));
  ASSERT_TRUE(d.RunUntilRoom(Coop_join));
  list = d.world.FindNamed<Btn_player_group_ctrl>(kCoopHostList);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(TourRunUntil(d, [&] { return !list->gp_btns.empty(); }));
  Settle();
  entry = d.world.Find<Btn_player_group>(list->gp_btns[0]);
  ASSERT_NE(entry, nullptr);
  d.Tap(*entry);
  ASSERT_TRUE(d.RunUntilRoom(Coop_wait));
  ASSERT_TRUE(TourRunUntil(d, [&] { return TourWindowOpen(b, kJoinWindow); }));
  Settle();
  ASSERT_TRUE(b.TapNamed(kJoinAccept));
  ASSERT_TRUE(TourRunUntil(d, [&] { return d.world.room() == Lobby && TourTeamSize(d) == 2; }));
  ASSERT_TRUE(TourRunUntil(d, [&] { return TourTeamSize(b) == 2; }));
  // The indicator marks the own slot, the second, beyond its own box.
  album.Picture(d, "Lobby_team", kTourSettle, {"Btn_player_indicator"});
  auto* indicator = d.world.FindNamed<Btn_player_indicator>(kLobbyIndicator);
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(indicator->player_no, 1);
  EXPECT_GT(TourShownByWidget(d, *indicator,
                              TourBox{indicator->x - 16, indicator->y - 16,
                                      indicator->x + 4 * indicator->p_btn_sep, indicator->y + 48}),
            50)
      << "the own slot's mark";
  album.Picture(b, "Lobby_team_host", 1);

  // The lobby's back in a team asks first; no keeps the team.
  ASSERT_TRUE(d.TapNamed(kLobbyBack));
  ASSERT_TRUE(TourRunUntil(d, [&] { return TourWindowOpen(d, kWinYn); }));
  album.Picture(d, "Win_yn");
  ASSERT_TRUE(d.TapNamed(kWinYnNoButton));
  ASSERT_TRUE(TourRunUntil(d, [&] { return !TourWindowOpen(d, kWinYn); }));
  EXPECT_EQ(d.world.room(), Lobby);
  EXPECT_EQ(TourTeamSize(d), 2);
  Settle();

  // In a team, an empty slot shows the code for a third player.
  ASSERT_TRUE(d.TapNamed(kLobbySlots[2]));
  ASSERT_TRUE(d.RunUntilRoom(Coop_invite));
  album.Picture(d, "Coop_invite");
  auto* block = d.world.FindNamed<Display_Block_qrcode>(kCoopQrBlock);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->qr_text.rfind("kvl-ruq://127.0.0.3/team=", 0), 0u) << block->qr_text;
  EXPECT_EQ(ReadQrCodes(dir.path() / "Coop_invite.png"), std::vector<std::string>{block->qr_text});
  d.Key(eng::kKeyBackspace);
  ASSERT_TRUE(d.RunUntilRoom(Lobby));
  Settle();
}

}  // namespace
