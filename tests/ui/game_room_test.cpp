/*
 * Checks the game room's instructions, pause page and game-over page, in behaviour and in layout.
 * GameRoom starts the room directly, with links that only record pause and leave requests, and can
 * swap in real fonts for measuring. DrawnGame goes through the lobby into a running game on a
 * ScreenDevice and measures the pages as drawn. In both, a test shows a page or the instructions,
 * runs enough frames for the fades to end, and then compares widget fields or rectangles in
 * interface units.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/l10n.h"
#include "core/rooms.h"
#include "engine/backend/headless/headless_graphics.h"
#include "engine/files.h"
#include "engine/keys.h"
#include "objects/Btn_Dash.h"
#include "objects/oPlayerSpawnPoint.h"
#include "support/page_geometry.h"
#include "support/screen_device.h"
#include "support/temp_dir.h"
#include "support/tour.h"
#include "support/ui_device.h"
#include "ui/UI_Game_Room_Ctrl.h"
#include "ui/UI_Lobby.h"
#include "ui/screen_links.h"
#include "ui/ui_element_fn.h"
#include "ui/ui_hud_fn.h"
#include "ui/ui_names.h"
#include "ui/ui_openers_fn.h"
#include "ui/ui_rooms.h"
#include "ui/ui_screen_fn.h"
#include "widgets/Btn_Blue.h"
#include "widgets/oUI_Display_Item.h"
#include "widgets/oUI_Display_Number_Score.h"
#include "widgets/oUI_Instruction.h"

namespace {

// Data directory, graphics, language and settings file are all in place before StartRoom, because
// the room takes the saved button offset from the settings as it is set up. A setting written
// after construction would come too late for these tests.
struct GameRoom {
  // `ini`: the settings file's text, none for no file.
  // `drawn`: the room drawn as the desktop draws it, its texts measured in
  // the real fonts of language `lang`.
  explicit GameRoom(std::optional<std::string> ini = {}, bool drawn = false, int lang = 0) : d(-1) {
    d.world.set_data_dir(dir.path());
    // The new graphics replace the device's own, and d.gfx is cleared with them. A drawn room
    // therefore offers no recorded pieces, and the test that reads them builds an undrawn one. The
    // language argument counts only when drawn is set.
    if (drawn) {
      std::string error;
      d.world.set_graphics(eng::MakeHeadlessGraphics(750, 414, &error));
      d.gfx = nullptr;
      l10n_set_curr_lang_idx(lang);
    }
    if (ini) {
      eng::FileOps ops;
      EXPECT_TRUE(eng::WriteFileAtomic(ops, dir.path() / "settings.ini", *ini).ok());
    }
    std::vector<eng::RoomDef> rooms = MakeRoomList();
    ui_fill_rooms(rooms);
    d.world.SetRooms(rooms);
    ScreenLinks& links = d.world.Get<ScreenLinks>();
    // The links only record, so a pause or leave request does not stop the game or change the
    // room, and one page can take several actions in a row.
    links.PauseGame = [this](bool on) { pauses.push_back(on); };
    links.LeaveGame = [this] { ++leaves; };
    d.world.StartRoom(Game);
    d.Run(45);
  }
  oUI* Named(const char* name) { return d.world.FindNamed<oUI>(name); }
  void TapOn(const char* name) {
    oUI* u = Named(name);
    ASSERT_NE(u, nullptr) << name;
    // A widget's touch area can begin away from its x and y, so the tap is aimed 2 units inside
    // the touch area's corner instead.
    d.Tap(u->x + u->touch_area_x_offset + 2, u->y + u->touch_area_y_offset + 2);
  }

  // Declared before the device, so the directory is made first and removed after the device is
  // gone.
  TempDir dir;
  UiDevice d;
  std::vector<bool> pauses;
  int leaves = 0;
};

TEST(GameRoom, SpawnPointsArePlacedForIndexes0213) {
  GameRoom r;
  std::vector<int> order;
  r.d.world.ForEach<oPlayerSpawnPoint>(
      [&](oPlayerSpawnPoint* p) { order.push_back(p->player_index); });
  EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3}));
}

// Each key stands by itself: with only action_offy=12 saved, x falls back to 0 and y is still 12.
// Text that parses to nan or inf counts as 0, so it cannot push a tip to a position that no layout
// can use.
TEST(GameRoom, TheDashInstructionsFollowTheSavedButtonOffset) {
  struct Case {
    const char* name;
    std::optional<std::string> ini;
    double x, y;
  };
  const Case cases[] = {
      {"no settings file", std::nullopt, 0, 0},
      {"a dragged button", "[ui]\naction_offx=-42.5\naction_offy=-30\n", -42.5, -30},
      {"values that are no finite numbers", "[ui]\naction_offx=nan\naction_offy=inf\n", 0, 0},
      {"one missing", "[ui]\naction_offy=12\n", 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRoom r(c.ini);
    for (const char* name : {kGameInstructions[1], kGameInstructions[2]}) {
      oUI* t = r.Named(name);
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->anchor, 8);
      EXPECT_EQ(t->ui_offset_x, c.x);
      EXPECT_EQ(t->ui_offset_y, c.y);
    }
    // The drag tip gets its extra 30 through the sprite offset, which leaves ui_offset_y equal to
    // the saved value for both tips.
    EXPECT_EQ(r.Named(kGameInstructions[2])->spr_offset_y, 30);
  }
}

// Both tips move with the button, so each saved offset is tried with the real fonts of three
// languages. The tips must clear each other, the button and the booster row, and stay on the
// screen.
TEST(GameRoom, TheDashTipsStandApartBesideTheButtonWhereverItWasDragged) {
  struct Case {
    const char* name;
    std::optional<std::string> ini;
  };
  const Case cases[] = {
      {"at its place", std::nullopt},
      {"dragged up", "[ui]\naction_offy=-200\n"},
      {"dragged to the left half", "[ui]\naction_offx=-420\n"},
      {"dragged to the top left", "[ui]\naction_offx=-548\naction_offy=-214\n"},
  };
  for (int lang : {0, 7, 3}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", language " + std::to_string(lang));
      GameRoom r(c.ini, true, lang);
      ui_element_update_positions();
      toggle_instruction_content(true);
      r.d.Run(5);
      const Btn_Dash* button = r.d.world.First<Btn_Dash>();
      ASSERT_NE(button, nullptr);
      // The square around a circle of radius 52. It also covers the corners the circle leaves
      // free, so the check is a little stricter than the button's outline.
      const GuiRect circle{button->x - 52, button->y - 52, button->x + 52, button->y + 52};
      const GuiRect tap = GuiTextRect(*r.Named(kGameInstructions[1]));
      const GuiRect drag = GuiTextRect(*r.Named(kGameInstructions[2]));
      ASSERT_FALSE(tap.empty());
      ASSERT_FALSE(drag.empty());
      EXPECT_FALSE(GuiOverlap(tap, drag)) << tap << " and " << drag;
      // The small allowance lets the two texts touch without a rounding difference failing the
      // test.
      EXPECT_LE(tap.y1, drag.y0 + 0.01) << "the tap tip above the drag tip";
      // A row of all five boosters along the bottom.
      const oUI* row = r.d.world.First<oUI_Display_Item_List>();
      ASSERT_NE(row, nullptr);
      const double icon = eng::SpriteRegistry::Find("s_icon_item_1_m")->height;
      // Worked out from the row's centre rather than from drawn icons, so it covers a full row
      // whatever the player holds. Five icons have four gaps of 16 between them: an icon size of
      // 40 would give 5 * 40 + 4 * 16 = 264.
      const double row_w = 5 * icon + 4 * 16;
      const GuiRect boosters{row->x - row_w / 2, row->y - icon / 2, row->x + row_w / 2,
                             row->y + icon / 2};
      for (const GuiRect& t : {tap, drag}) {
        EXPECT_FALSE(GuiOverlap(t, circle)) << t << " over the button " << circle;
        EXPECT_FALSE(GuiOverlap(t, boosters)) << t << " over the boosters " << boosters;
        EXPECT_TRUE(GuiInside(t, {0, 0, 750, 414}, 2)) << t;
      }
    }
  }
}

TEST(GameRoom, TheHammerInstructionStandsAtOneInterfacePointOnAnyWindow) {
  GameRoom r;
  for (double gw : {552.0, 736.0, 900.0}) {
    SCOPED_TRACE(gw);
    // A new size reaches active_pos through ui_element_update_positions, so the positions are read
    // right after that call, with no frame in between.
    r.d.world.graphics().SetGuiSize(gw, 414);
    ui_element_update_positions();
    oUI* hammer = r.Named(kGameInstructions[6]);
    EXPECT_EQ(hammer->active_pos[0], kHammerInstructionX);
    EXPECT_EQ(hammer->active_pos[1], kHammerInstructionY);
    // The dash text follows its bottom-right anchor instead.
    EXPECT_EQ(r.Named(kGameInstructions[1])->active_pos[0], gw - 150);
  }
}

// The independent flag keeps page switches from showing or hiding these texts, which leaves
// toggle_instruction_content to switch them as a group. They start hidden, and their hiding time
// of 1 makes them go almost at once.
TEST(GameRoom, TheInstructionsIgnorePageSwitchesAndShowTogether) {
  GameRoom r;
  for (const char* name : kGameInstructions) {
    oUI* u = r.Named(name);
    ASSERT_NE(u, nullptr) << name;
    EXPECT_TRUE(u->is_activate_independent) << name;
    EXPECT_EQ(u->state, UI_STATE_HIDDEN) << name;
    // The movement instruction's animation goes with it at once.
    if (std::string(name) != kGameInstructions[5]) {
      EXPECT_EQ(u->deactive_time_len, 1) << name;
    }
  }
  toggle_instruction_content(true);
  r.d.Run(40);
  for (const char* name : kGameInstructions) {
    if (oUI* u = r.Named(name)) {
      EXPECT_EQ(u->state, UI_STATE_ACTIVE) << name;
    }
  }
  // This instruction ends slightly transparent, so reaching the active state does not mean an
  // alpha of 1.
  EXPECT_EQ(r.Named(kGameInstructions[0])->image_alpha, 0.8);
  // The page set-up shows the coin display, which page switches leave alone.
  EXPECT_EQ(r.Named(kGameGoldDisplay)->state, UI_STATE_ACTIVE);
}

// The animation stands at 100 while the button is on the right. With the button dragged to the
// left half it stands 210 from the right edge of the 552 wide interface, at 342.
TEST(GameRoom, TheMoveInstructionPlaysOnTheSideAwayFromTheDashButton) {
  struct Case {
    const char* name;
    std::optional<std::string> ini;
    double x;  // where the animation stands, in interface pixels
  };
  const Case cases[] = {
      {"the button at its place, on the right", std::nullopt, 100},
      {"the button dragged to the left half", "[ui]\naction_offx=-400\n", 552 - 210},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRoom r(c.ini);
    toggle_instruction_content(true);
    r.d.Run(40);
    // Pieces of earlier frames are dropped so that the positions below come from a single frame
    // after the fade.
    r.d.gfx->pieces.clear();
    r.d.Run();
    // Without this flag a frame that draws no ring would pass, because the loop would then compare
    // nothing.
    bool drawn = false;
    for (const DrawnPiece& p : r.d.gfx->pieces) {
      if (p.sprite != "s_instruction_ring") continue;
      drawn = true;
      // The ring is drawn 48 right of and below the animation's place: x is 148 or 390, and y is
      // 207 + 50 + 48 = 305.
      EXPECT_DOUBLE_EQ(p.x, c.x + 48);
      EXPECT_DOUBLE_EQ(p.y, 414 / 2 + 50 + 48);
    }
    EXPECT_TRUE(drawn);
    // Switched off with the others, its animation goes.
    toggle_instruction_content(false);
    r.d.Run(2);
    // The cast relies on index 5 being the movement instruction.
    EXPECT_EQ(static_cast<oUI_Instruction_Move*>(r.Named(kGameInstructions[5]))->anim_seq_id,
              KVL_NONE);
  }
}

TEST(GameRoom, OneGameOverMessageBringsTheTileAndButtonTogether) {
  struct Case {
    int messages;
    double shift;
  };
  // Up to one message closes the gap by 36 from each side, and two use the full spacing. The last
  // row goes back to one message to show that the shift is taken from the resting place and does
  // not add up over calls.
  const Case cases[] = {{0, 36}, {1, 36}, {2, 0}, {1, 36}};
  GameRoom r;
  // Stand-ins for the feed's tile of loader 0.
  oUI* tile = r.d.Widget(kGameOverTile0, 276, 150, "UI_GameOverLayer");
  oUI* button = r.Named(kGameOverContinue);
  // Resting places, read before the first relayout moves anything. The tile goes down from its own
  // and the button up from its own, so they approach each other.
  const double tile_y = tile->y, button_y = button->ystart;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.messages);
    game_over_relayout(c.messages);
    EXPECT_EQ(tile->active_pos[1], tile_y + c.shift);
    EXPECT_EQ(button->active_pos[1], button_y - c.shift);
  }
}

TEST(GameRoom, PauseOnlyWhileThePauseButtonOrTimerIsFullyShown) {
  struct Case {
    const char* name;
    bool shown;
    bool back_key;
  };
  const Case cases[] = {{"the pause button", true, false},
                        {"the back key", true, true},
                        {"after game over: a tap", false, false},
                        {"after game over: the back key", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameRoom r;
    oUI* pause = r.Named(kGamePauseButton);
    oUI* time = r.Named(kGameTimeDisplay);
    // The shown rows bring up the timer and expect the pause button active. The others hide both,
    // since either one being fully shown is enough to allow a pause.
    if (c.shown) {
      ui_element_toggle_active(*time, true);
      r.d.Run(40);
      ASSERT_EQ(pause->state, UI_STATE_ACTIVE);
    } else {
      hide_timer_display();
      ui_element_toggle_active(*pause, false);
      r.d.Run(40);
    }
    // Taken from the button even when it is hidden, so the tap after game over lands exactly where
    // the button used to be.
    const double px = pause->x + 2, py = pause->y + 2;
    if (c.back_key)
      r.d.Key(eng::kKeyBackspace);
    else
      r.d.Tap(px, py);
    // One request when shown, whichever way it was made, and none when hidden.
    EXPECT_EQ(r.pauses, c.shown ? std::vector<bool>{true} : std::vector<bool>{}) << c.name;
  }
}

TEST(GameRoom, ThePausePageResumesOrLeavesAndGameOverGoesToTheLobby) {
  GameRoom r;
  ui_layer_toggle_active("UI_GamePause");
  r.d.Run(40);
  r.TapOn(kGamePauseResume);
  EXPECT_EQ(r.pauses, std::vector<bool>{false});
  // Back on the pause page means resume, just as the button does, so a second false is recorded
  // and no leave.
  r.d.Key(eng::kKeyBackspace);
  EXPECT_EQ(r.pauses, (std::vector<bool>{false, false}));
  r.TapOn(kGamePauseLeave);
  EXPECT_EQ(r.leaves, 1);

  ui_layer_toggle_active("UI_GameOverLayer");
  r.d.Run(40);
  r.TapOn(kGameOverContinue);
  EXPECT_TRUE(r.d.RunUntilRoom(Lobby, 5));
  // The lobby must not keep the game's pages in its back history.
  EXPECT_TRUE(r.d.ui->historys.empty());
}

}  // namespace

// --- The pause and game-over pages of a game alone, as the desktop draws
// them.

namespace {

// Plays the real way into the game, so the pages are measured over a running field. A fatal
// failure in SetUp makes gtest skip the test body, which can therefore count on a started game.
struct DrawnGame : ::testing::Test {
  void SetUp() override {
    std::filesystem::create_directories(dir.path() / "a");
    d = std::make_unique<ScreenDevice>(net, group, "127.0.0.2", dir.path() / "a");
    TourToLobby(*d);
    ASSERT_TRUE(d->TapNamed(kLobbyStart));
    ASSERT_TRUE(d->RunUntilRoom(Game, 300));
    // The room is entered before the game itself starts, so the controller is checked for null and
    // then for its started flag. The 60 frames that follow let the opening settle.
    ASSERT_TRUE(d->RunUntil([&] { return game_ctrl() && game_ctrl()->is_game_started; }, 300));
    d->Run(60);
  }
  oUI& Named(const char* name) {
    oUI* u = d->world.FindNamed<oUI>(name);
    EXPECT_NE(u, nullptr) << name;
    return *u;
  }
  // Every text refreshed in the language, as a room start would.
  void Language(int lang) {
    eng::World::Scope s(d->world);
    l10n_set_curr_lang_idx(lang);
    // The index alone does not rewrite texts that widgets already hold, so every oUI gets the
    // refresh event. Two frames then pass before a caller measures anything.
    d->world.ForEach<oUI>([&](oUI* u) { d->world.RunUserEvent(u, UI_USER_REFRESH_TEXT); });
    d->Run(2);
  }
  // The mean brightness (0-255) of a box of the frame.
  double Brightness(const GuiRect& box) {
    // Frames are kept for this one run only. The pixels are copied into px before keeping is
    // switched off again, so the loop does not depend on the device's buffer.
    d->gfx->SetKeepFrames(true);
    d->Run();
    const std::vector<std::uint32_t> px = d->gfx->last_frame();
    d->gfx->SetKeepFrames(false);
    const int w = static_cast<int>(d->gfx->display_width());
    double sum = 0;
    int n = 0;
    // The box is in interface units and the frame in pixels, so Wx and Wy convert its edges. Rows
    // follow each other at the display's width, and the far edges are left out.
    for (int y = static_cast<int>(d->Wy(box.y0)); y < static_cast<int>(d->Wy(box.y1)); ++y) {
      for (int x = static_cast<int>(d->Wx(box.x0)); x < static_cast<int>(d->Wx(box.x1)); ++x) {
        const std::uint32_t p = px[std::size_t(y) * w + x];
        // Mean of the three low bytes, with the top byte ignored: 0x00FF8040 gives (255 + 128 +
        // 64) / 3 = 149.
        sum += (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3.0;
        ++n;
      }
    }
    // A box that covers no pixel gives 0 instead of a division by zero.
    return n ? sum / n : 0;
  }
  double Middle() const { return d->gfx->gui_width() / 2; }
  GuiRect Screen() const { return {0, 0, d->gfx->gui_width(), d->gfx->gui_height()}; }

  TempDir dir;
  // The network and the group are declared before the device that is built on them, so they are
  // destroyed after it.
  eng::SimNetwork net;
  std::vector<eng::World*> group;
  std::unique_ptr<ScreenDevice> d;
};


// A blue button's label: inside its box, left of its icon at the right end.
void ExpectLabelled(oUI& button, const std::string& name) {
  SCOPED_TRACE(name);
  ASSERT_TRUE(button._text.has_value()) << "a button without its label";
  const GuiRect box = GuiBoxOf(button), text = GuiTextRect(button);
  EXPECT_TRUE(GuiInside(text, box, 2)) << text << " in " << box;
  // The icon belongs to the 200x48 button type, so any other widget passed in fails here before
  // its icon is read.
  const auto* b = dynamic_cast<Btn_Blue_200x48*>(&button);
  ASSERT_NE(b, nullptr);
  // The icon's place is derived from the box, 22 in from its right end and at mid height, so a
  // long translation that still fits the box but reaches the icon is caught.
  const GuiRect icon = GuiSpriteRect(b->icon_spr, box.x1 - 22, box.cy());
  EXPECT_FALSE(GuiOverlap(text, icon)) << text << " over the icon " << icon;
}

TEST_F(DrawnGame, ThePauseDimsTheFieldUnderATitleAndTwoLabelledButtons) {
  // A first game alone opens with the tips over a dark backdrop: a tap
  // anywhere closes them.
  d->TapGui(60, 200);
  d->Run(90);
  // A strip of the field at the left, away from the page's middle column.
  const GuiRect field{0, 140, 150, 260};
  // Measured after the tips and their dark backdrop are gone. Otherwise the starting value would
  // already be dimmed and the comparison below would say little.
  const double before = Brightness(field);
  ASSERT_TRUE(d->TapNamed(kGamePauseButton));
  ASSERT_TRUE(d->RunUntil([&] { return d->ui->OverlayIsActive("UI_GamePause"); }, 60));
  d->Run(40);
  // The page must take away more than 40 percent of the light: a field at 100 has to drop below
  // 60.
  EXPECT_LT(Brightness(field), before * 0.6) << "the field dimmed, from " << before;
  // The page stays open while the language changes, so the same widgets are measured again with
  // each translation.
  for (int lang = 0; lang < 10; ++lang) {
    SCOPED_TRACE("language " + std::to_string(lang));
    Language(lang);
    eng::World::Scope s(d->world);
    oUI& title = Named(kGamePauseTitle);
    ASSERT_TRUE(title._text.has_value());
    // The title is measured by its text and the buttons by their whole box, because a button's
    // edge is what must not touch a neighbour.
    std::vector<std::pair<std::string, GuiRect>> pieces = {{"title", GuiTextRect(title)}};
    for (const char* name : {kGamePauseResume, kGamePauseLeave}) {
      ExpectLabelled(Named(name), name);
      pieces.emplace_back(name, GuiBoxOf(Named(name)));
    }
    for (const auto& [name, r] : pieces) {
      EXPECT_NEAR(r.cx(), Middle(), 1) << name << " " << r;
      EXPECT_TRUE(GuiInside(r, Screen(), 2)) << name << " " << r;
    }
    ExpectApart(pieces);
  }
}

// The tips of a first game: the score's stands above the score in every
// font (a CJK line is taller than a Latin one and grew onto the number).
TEST_F(DrawnGame, TheScoreTipStandsAboveTheScoreInEveryLanguage) {
  // Unlike the pause test, nothing is tapped first: a tap would close the tips this test needs.
  // The state check below fails clearly if they are not up.
  for (int lang = 0; lang < 10; ++lang) {
    SCOPED_TRACE("language " + std::to_string(lang));
    Language(lang);
    eng::World::Scope s(d->world);
    oUI& tip = Named(kGameInstructions[4]);
    ASSERT_TRUE(tip.visible && tip.state == UI_STATE_ACTIVE) << "the tips show";
    const oUI* score = d->world.First<oUI_Display_Number_Score>();
    ASSERT_NE(score, nullptr);
    const GuiRect text = GuiTextRect(tip), number = GuiNumberRect(*score);
    ASSERT_FALSE(number.empty());
    // Y grows downwards, so the tip's lower edge may at most reach the number's upper edge.
    EXPECT_LE(text.y1, number.y0 + 0.01) << text << " above " << number;
    EXPECT_TRUE(GuiInside(text, Screen(), 2)) << text;
  }
}

TEST_F(DrawnGame, TheGameOverPageHeadsItsTilesAndLabelsItsWayOn) {
  {
    // The overlay is shown directly, without playing the game to its end. The scope closes before
    // the frames run, and the loop opens its own.
    eng::World::Scope s(d->world);
    show_gameover_overlay();
  }
  d->Run(60);
  for (int lang = 0; lang < 10; ++lang) {
    SCOPED_TRACE("language " + std::to_string(lang));
    Language(lang);
    eng::World::Scope s(d->world);
    oUI& title = Named(kGameOverTitle);
    ASSERT_TRUE(title._text.has_value());
    const GuiRect heading = GuiTextRect(title);
    EXPECT_NEAR(heading.cx(), Middle(), 1) << heading;
    ExpectLabelled(Named(kGameOverContinue), kGameOverContinue);
    std::vector<std::pair<std::string, GuiRect>> pieces = {
        {"heading", heading}, {"continue", GuiBoxOf(Named(kGameOverContinue))}};
    for (const char* name : {kGameOverTile0, kGameOverTile1}) {
      oUI& tile = Named(name);
      // A tile without content is hidden and takes no part, so the page is also valid with one
      // tile or none.
      if (!tile.visible) continue;
      pieces.emplace_back(name, GuiBoxOf(tile));
      // A text rejoined onto one line after wrapping stays on its card.
      const GuiRect text = GuiTextRect(tile);
      EXPECT_TRUE(GuiInside(text, GuiBoxOf(tile), 2))
          << name << " " << text << ": " << tile._text.value_or("");
    }
    // The displays of the finished game stay readable beside it.
    d->world.ForEach<oUI>([&](oUI* u) {
      const std::string type = u->type().name;
      // Only displays that can be seen at this moment count. One that is hidden or fully
      // transparent may lie under the page without disturbing it.
      if (u->visible && u->state == UI_STATE_ACTIVE && u->image_alpha > 0 &&
          (type == "oUI_Display_Number_Score" || type == "oUI_Display_Number_BestScore" ||
           type == "oGold_display"))
        pieces.emplace_back(type, GuiNumberRect(*u));
    });
    for (const auto& [name, r] : pieces) EXPECT_TRUE(GuiInside(r, Screen(), 2)) << name << " " << r;
    // Heading, button, tiles and number displays are compared together, so a longer translation
    // that pushes one onto another fails under that language's trace.
    ExpectApart(pieces);
  }
}

}  // namespace
