// A game alone as a player plays it from the lobby: a booster chosen on the
// carousel, the start, the gate's hammer reached with the arrow keys, a
// dash, the pause page, the last seconds and the game-over page, each page
// pictured and each display checked in its box while it shows what it is for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "flow/oScoreboard.h"
#include "hostiles/oHammer.h"
#include "objects/oCoin.h"
#include "objects/oPlayer.h"
#include "services/progress_record.h"
#include "support/tour.h"
#include "ui/UI_Game_Room_Ctrl.h"
#include "ui/UI_Lobby.h"
#include "ui/oScroll_sprites.h"
#include "ui/ui_names.h"
#include "widgets/Btn_Setting_Toggle.h"
#include "widgets/Btn_cover_Item.h"
#include "widgets/Btn_gameover.h"
#include "widgets/oGold_display.h"
#include "widgets/oUI_Display_Collection.h"
#include "widgets/oUI_Display_Item.h"
#include "widgets/oUI_Display_Number_BestScore.h"
#include "widgets/oUI_Display_Number_Score.h"
#include "widgets/oUI_Display_Number_Time.h"
#include "widgets/oUI_Instruction.h"

namespace {

struct GameTour : ::testing::Test {
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "a");
    d = std::make_unique<ScreenDevice>(net, group, "127.0.0.2", dir.path() / "a");
  }
  oScoreboard* Board() { return d->world.Last<oScoreboard>(); }
  // One frame with the arrow keys held toward the nearest hammer or coin.
  void Steer() {
    eng::ScriptedInput& in = *d->input;
    for (int k : {eng::kKeyLeft, eng::kKeyRight, eng::kKeyUp, eng::kKeyDown}) in.KeyUp(k);
    const oPlayer* me = d->world.First<oPlayer>();
    if (me) {
      double best = std::numeric_limits<double>::max(), tx = me->x, ty = me->y;
      auto consider = [&](const eng::TypeInfo& type, double bias) {
        d->world.ForEach(type, [&](eng::Instance* i) {
          if (i->x < 0 || i->x > 900 || i->y < 0 || i->y > 520) return;
          const double dist = std::hypot(i->x - me->x, i->y - me->y) - bias;
          if (dist < best) best = dist, tx = i->x, ty = i->y;
        });
      };
      consider(oHammer::StaticType(), 200);
      consider(oCoin::StaticType(), 0);
      if (tx > me->x + 6) in.KeyDown(eng::kKeyRight);
      if (tx < me->x - 6) in.KeyDown(eng::kKeyLeft);
      if (ty > me->y + 6) in.KeyDown(eng::kKeyDown);
      if (ty < me->y - 6) in.KeyDown(eng::kKeyUp);
    }
    d->Run();
  }
  void LetGo() {
    for (int k : {eng::kKeyLeft, eng::kKeyRight, eng::kKeyUp, eng::kKeyDown}) d->input->KeyUp(k);
  }
  bool SteerUntil(const std::function<bool()>& done, int limit) {
    for (int k = 0; k < limit && !done(); ++k) Steer();
    LetGo();
    return done();
  }
  void ExpectDrawn(oUI* u, const char* what, int at_least = 20) {
    SCOPED_TRACE(what);
    ASSERT_NE(u, nullptr);
    EXPECT_GT(TourShownByWidget(*d, *u), at_least) << "its box shows what it draws";
  }

  TempDir dir;
  eng::SimNetwork net;
  std::vector<eng::World*> group;
  std::unique_ptr<ScreenDevice> d;
  // The booster row draws by its icons, which are widgets of their own.
  // The booster row draws by its icons, which are widgets of their own; the
  // move instruction by its animation on the sequence layer (looked at there).
  TourAlbum album{dir.path(), {"oUI_Display_Item_List", "oUI_Instruction_Move"}};
};

TEST_F(GameTour, AGameAloneFromTheStartToTheGameOverPage) {
  TourToLobby(*d);
  // The dash-time booster, flicked to, paid by a watched ad and so selected.
  TourDrag(*d, 420, 220, 320, 220, 4);
  d->Run(90);
  auto* tile = d->world.FindNamed<Btn_cover_Item>(kLobbyItemTile);
  ASSERT_NE(tile, nullptr);
  ASSERT_EQ(tile->item_idx, 4);
  d->Tap(*tile);
  d->Run(30);
  TourCloseAd(*d);
  ASSERT_TRUE(tile->item_is_selected);
  // A best of 3 for one player, as an earlier game would have left it, so
  // that the best shows and the record label comes once the score passes it.
  {
    eng::World::Scope s(d->world);
    set_progress_entry("hiscore", 0, 3, 4, 0);
  }

  ASSERT_TRUE(d->TapNamed(kLobbyStart));
  ASSERT_TRUE(d->RunUntilRoom(Game, 300));
  // A first game alone opens with the instructions on, over the gate.
  album.Picture(*d, "Game");
  auto* box = d->world.FindNamed<Btn_Setting_Toggle_Intruction>(kGameInstructionToggle);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->_v, 1) << "the checkbox is ticked";
  ExpectDrawn(box, "checked box");
  for (const char* name : kGameInstructions) {
    oUI* u = d->world.FindNamed<oUI>(name);
    if (!u) {
      ADD_FAILURE() << name << " is not in the room";
      continue;
    }
    if (&u->type() == &oUI_Instruction_Move::StaticType()) {
      // Its animation plays on the room's sequence layer.
      eng::Layer* seq = d->world.FindLayer("Sequence");
      ASSERT_NE(seq, nullptr);
      const std::vector<std::uint32_t> with = TourFrame(*d);
      seq->visible = false;
      const std::vector<std::uint32_t> without = TourFrame(*d);
      seq->visible = true;
      int n = 0;
      TourForBox(*d, {0, 0, d->gfx->gui_width(), d->gfx->gui_height()},
                 [&](std::size_t i) { n += (with[i] & 0xFFFFFF) != (without[i] & 0xFFFFFF); });
      EXPECT_GT(n, 200) << "the move animation";
      continue;
    }
    ExpectDrawn(u, name);
  }
  ExpectDrawn(d->world.FindNamed<oUI>(kGamePauseButton), "pause button");
  ExpectDrawn(d->world.FindNamed<oUI>(kGameGoldDisplay), "coins");
  ExpectDrawn(d->world.First<oUI_Display_Number_Score>(), "score");
  ExpectDrawn(d->world.First<oUI_Display_Number_BestScore>(), "best");

  // Before the first wave the view goes with the avatar: walked to the far
  // corner of the field, beyond the part the view first shows, it is in sight.
  d->input->KeyDown(eng::kKeyRight);
  d->input->KeyDown(eng::kKeyDown);
  d->Run(300);
  LetGo();
  d->Run(60);
  {
    ASSERT_FALSE(Board()->IsWaveStarted());
    const oPlayer* me = d->world.First<oPlayer>();
    ASSERT_NE(me, nullptr);
    EXPECT_GT(me->x, d->gfx->gui_width()) << "walked beyond the first view";
    EXPECT_GT(me->y, d->gfx->gui_height()) << "walked beyond the first view";
    const double vx = d->gfx->view_x(), vy = d->gfx->view_y();
    EXPECT_GT(me->x, vx + 8);
    EXPECT_LT(me->x, vx + d->gfx->gui_width() - 8);
    EXPECT_GT(me->y, vy + 8);
    EXPECT_LT(me->y, vy + d->gfx->gui_height() - 8);
  }

  // To the gate's hammer: the walk starts the clock and the first wave, and
  // the instructions go.
  ASSERT_TRUE(SteerUntil([&] { return Board() && Board()->IsWaveStarted(); }, 1200));
  d->Run(70);  // the instructions fade out over a second
  album.Picture(*d, "Game_started");
  ExpectDrawn(d->world.FindNamed<oUI>(kGameTimeDisplay), "timer");

  // A dash spends the booster: its icon in the row plays its effect. The
  // avatar may be down or between dashes, so the key goes again until it is.
  auto* row = d->world.First<oUI_Display_Item_List>();
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->_item_inst_list.size(), 1u);
  auto* icon = d->world.Find<oUI_Display_Item>(row->_item_inst_list[0]);
  ASSERT_NE(icon, nullptr);
  for (int k = 0; k < 20 && !icon->_effect_is_on; ++k) {
    d->Key(eng::kKeySpace);
    d->Run(icon->_effect_is_on ? 0 : 20);
  }
  ASSERT_TRUE(icon->_effect_is_on);
  ExpectDrawn(icon, "item row in effect");

  // The boss theme as the scoreboard sets it when a boss key comes: the
  // timer gives way to the letter row, two letters already collected and a
  // third in its collect effect. (A 30 s game reaches no boss of its own.)
  auto* letters = d->world.First<oUI_Display_Collection>();
  ASSERT_NE(letters, nullptr);
  {
    eng::World::Scope s(d->world);
    Board()->ChangeTheme(THEME_BOSS);
    letters->_collect_data = {1, 1, 0, 0, 0};
  }
  d->Run(70);
  {
    eng::World::Scope s(d->world);
    letters->SetColletionEnabled(2);
  }
  d->Run(5);
  EXPECT_TRUE(letters->effect_running()) << "the third letter in its collect effect";
  ExpectDrawn(letters, "boss letter row");
  album.Picture(*d, "Game_boss_theme");
  {
    eng::World::Scope s(d->world);
    Board()->ChangeTheme(THEME_NORMAL);
  }
  d->Run(70);

  // The pause page, through a tap on the timer, and back.
  ASSERT_TRUE(d->TapNamed(kGameTimeDisplay));
  ASSERT_TRUE(TourRunUntil(
      *d, [&] { return TourWindowOpen(*d, "UI_GamePause"); }, 120));
  album.Picture(*d, "UI_GamePause");
  ASSERT_TRUE(d->TapNamed(kGamePauseResume));
  ASSERT_TRUE(TourRunUntil(
      *d, [&] { return TourWindowOpen(*d, "UI_Page"); }, 120));

  // Hammers and coins until nine seconds are left.
  auto* timer = d->world.FindNamed<oUI_Display_Number_Time>(kGameTimeDisplay);
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(SteerUntil([&] { return timer->_time_number == 9; }, 60 * 40));
  d->Run(8);  // the counter's pulse at its widest
  album.Picture(*d, "Game_last_seconds", 0);
  ExpectDrawn(timer, "timer at 9");
  {
    // The big counter stands under the timer's box.
    const std::vector<std::uint32_t> with = TourFrame(*d);
    timer->visible = false;
    const std::vector<std::uint32_t> without = TourFrame(*d);
    timer->visible = true;
    int n = 0;
    TourForBox(*d, {timer->x - 40, timer->y + 50, timer->x + 40, timer->y + 130},
               [&](std::size_t i) { n += (with[i] & 0xFFFFFF) != (without[i] & 0xFFFFFF); });
    EXPECT_GT(n, 200) << "the big counter";
  }
  if (Board()->_score_earned > 3) {
    auto* label = d->world.First<oUI_Display_Text_NewRecord>();
    ASSERT_NE(label, nullptr);
    ExpectDrawn(label, "new record label");
  } else {
    ADD_FAILURE() << "no score, so no record label to see";
  }

  // The time runs out: the game-over page.
  ASSERT_TRUE(TourRunUntil(
      *d, [&] { return TourWindowOpen(*d, "UI_GameOverLayer"); }, 60 * 15));
  album.Picture(*d, "UI_GameOverLayer", 90);
  {
    // Each card's bar runs across the whole screen, one blue, one yellow.
    const std::vector<std::uint32_t> px = TourFrame(*d);
    const int w = static_cast<int>(d->gfx->display_width());
    auto rows_across = [&](eng::Color c) {
      int rows = 0;
      for (int y = 0; y < static_cast<int>(d->gfx->display_height()); ++y) {
        int n = 0;
        for (int x = 0; x < w; ++x) {
          const std::uint32_t p = px[std::size_t(y) * w + x];
          n += std::abs(int((p >> 16) & 255) - eng::ColorRed(c)) < 30 &&
               std::abs(int((p >> 8) & 255) - eng::ColorGreen(c)) < 30 &&
               std::abs(int(p & 255) - eng::ColorBlue(c)) < 30;
        }
        rows += n > w / 2 && (px[std::size_t(y) * w] & 0xFFFFFF) == (c & 0xFFFFFF);
      }
      return rows;
    };
    EXPECT_GT(rows_across(eng::MakeColor(0, 187, 255)), 30) << "the blue bar";
    EXPECT_GT(rows_across(eng::MakeColor(255, 221, 0)), 30) << "the yellow bar";
  }
  for (const char* name : {kGameOverTile0, kGameOverTile1}) {
    auto* card = d->world.FindNamed<Btn_gameover>(name);
    ASSERT_NE(card, nullptr);
    if (card->visible) ExpectDrawn(card, name);
  }
  ASSERT_TRUE(d->TapNamed(kGameOverContinue));
  ASSERT_TRUE(d->RunUntilRoom(Lobby));
  album.Picture(*d, "Lobby_after_game");
}

}  // namespace
