// The lottery window and the drawn character's window as the window room
// places them, reached on a device built like the app and worked through
// taps and keys on their own widgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/rooms.h"
#include "engine/keys.h"
#include "flow/Game_Ctrl.h"
#include "net/knet_tables.h"
#include "services/character_fn.h"
#include "support/screen_device.h"
#include "support/temp_dir.h"
#include "support/tour.h"
#include "ui/lottery_window.h"
#include "ui/ui_names.h"
#include "ui/ui_openers_fn.h"
#include "ui/ui_screen_fn.h"
#include "widgets/Lottery_Anim_Ctrl.h"
#include "widgets/ui_button_fn.h"

namespace {

// Fixture around a single live device. Start rebuilds the world, so a widget or controller pointer
// taken before it must not be used after it; the helpers therefore look things up afresh on each
// call.
struct LotteryScreens : ::testing::Test {
  void SetUp() override { Start(); }
  // A fresh device in the lobby, with coins and two characters to win.
  void Start() {
    // The old device goes before its successor joins the same network and group. Clearing the last
    // picture keeps the new device's first picture from being compared with one of the old.
    d.reset();
    last = {};
    const auto data = dir.path() / std::to_string(++devices);
    std::filesystem::create_directories(data);
    d = std::make_unique<ScreenDevice>(net, group, "127.0.0." + std::to_string(1 + devices), data);
    ASSERT_TRUE(d->RunUntilRoom(Kavel));
    Goto(Lobby);
    SetCoins(5000);
    Lock({60, 61});
  }
  void Goto(int room) {
    d->world.RoomGoto(room);
    ASSERT_TRUE(d->RunUntilRoom(room));
    d->Run(45);
  }
  // Writes straight into the saved record, so a test must call it after Start, which puts 5000
  // back.
  void SetCoins(double coins) { ui_saved_record().Set("coins", coins); }
  double Coins() { return ui_saved_record().Get("coins").AsNumber(); }
  // Every character unlocked but these.
  void Lock(const std::vector<int>& locked) {
    // The list is built whole and replaces the old one. Lock({60}) leaves 60 to be won; Lock({})
    // unlocks everyone, which leaves a draw nothing to give.
    eng::Value list = eng::Value::NewArray();
    for (int id = 1; id <= get_all_char_count(); ++id) {
      if (std::find(locked.begin(), locked.end(), id) == locked.end()) list.Push(id);
    }
    ui_saved_record().Set("char_unlocked", list);
  }
  // As the feed's lottery card or the redraw offer opens it.
  void OpenLottery(bool repeat) {
    open_window_lottery(repeat);
    // Time for the widgets to slide in: Shown and the taps that follow want them active, not
    // merely created.
    d->Run(60);
  }
  oUI* Named(const char* name) { return d->world.FindNamed<oUI>(name); }
  // A widget still sliding in or fading out does not count as shown, nor does a name that finds
  // nothing.
  bool Shown(const char* name) {
    oUI* u = Named(name);
    return u && u->visible && u->state == UI_STATE_ACTIVE;
  }
  // Null when no draw is running, which the tests take as the end of a draw.
  Lottery_Anim_Ctrl* Ctrl() {
    Lottery_Anim_Ctrl* c = nullptr;
    d->world.ForEach<Lottery_Anim_Ctrl>([&](Lottery_Anim_Ctrl* l) { c = l; });
    return c;
  }
  double Now() { return d->world.clock().LocalMs(); }
  // Frames of 100 ms until 100 ms before `ms` after `start`: the timeline
  // keeps to its times at any frame rate, and the pictures take long to draw.
  void Skip(double start, double ms) {
    while (Now() - start < ms - 100) net.Step(group, 0.1);
  }
  // A picture of the next frame, loosely checked: not blank, not the last one.
  PictureStats Picture(const std::string& name) {
    SCOPED_TRACE(name);
    const auto file = dir.path() / (name + ".png");
    EXPECT_TRUE(d->Shoot(file));
    PictureStats now = ReadPicture(file);
    EXPECT_TRUE(now.loaded);
    EXPECT_GT(now.varied, 0.01) << "a blank picture";
    // The first picture after Start has nothing to be compared with.
    if (last.loaded) {
      EXPECT_GT(PictureDifference(now, last), 0.01) << "the same picture as before";
    }
    last = now;
    // Kept for a look by hand when asked for.
    if (const char* keep = std::getenv("RUQ_TOUR_PICTURES")) {
      // The error code overloads do not throw for a file error, so a folder that cannot be written
      // does not fail the test.
      std::error_code ec;
      std::filesystem::create_directories(keep, ec);
      std::filesystem::copy_file(file, std::filesystem::path(keep) / file.filename(),
                                 std::filesystem::copy_options::overwrite_existing, ec);
    }
    return now;
  }
  // Averages the three low bytes of each pixel and leaves the top one out, giving 0 to 255: an
  // all-white picture gives 765 / 3 = 255. No pixels give 0 instead of a division by zero.
  static double MeanBrightness(const PictureStats& p) {
    double sum = 0;
    for (std::uint32_t px : p.pixels) {
      sum += ((px >> 16) & 0xFF) + ((px >> 8) & 0xFF) + (px & 0xFF);
    }
    return p.pixels.empty() ? 0 : sum / (3.0 * p.pixels.size());
  }

  // Members are destroyed from the last to the first, so the device goes before the group, the
  // network and the directory it was built on. Keep it declared after them.
  TempDir dir;
  eng::SimNetwork net;
  std::vector<eng::World*> group;
  std::unique_ptr<ScreenDevice> d;
  int devices = 0;
  PictureStats last;
};

// The coins leave from a coin beside the draw button: whole, as wide as it is
// high, whenever the window is looked at.
TEST_F(LotteryScreens, TheCoinsSourceShowsAWholeCoin) {
  OpenLottery(false);
  oUI* source = Named(kLotteryCoinSource);
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(Shown(kLotteryCoinSource));
  // The row length of the frame, needed to turn a pixel index into a column (i % w) and a row (i /
  // w).
  const int w = static_cast<int>(d->gfx->display_width());
  // Several looks at different moments, so that a coin seen narrow or cut off for part of the time
  // is caught.
  for (int look = 0; look < 8; ++look) {
    SCOPED_TRACE("look " + std::to_string(look));
    d->Run(5);
    const std::vector<std::uint32_t> px = TourFrame(*d);
    // Starts as an inside-out box: with no gold pixel found, x1 stays below x0 and the assertion
    // stops the test before a size is worked out.
    int x0 = w, x1 = -1, y0 = 1 << 20, y1 = -1;
    TourForBox(*d, {source->x - 40, source->y - 40, source->x + 40, source->y + 40},
               [&](std::size_t i) {
                 const int r = (px[i] >> 16) & 255, g = (px[i] >> 8) & 255, b = px[i] & 255;
                 if (!(r > 150 && g > 90 && b < 90)) return;  // the coin's golds
                 const int x = static_cast<int>(i % w), y = static_cast<int>(i / w);
                 x0 = std::min(x0, x), x1 = std::max(x1, x);
                 y0 = std::min(y0, y), y1 = std::max(y1, y);
               });
    ASSERT_GE(x1, x0) << "a coin is drawn";
    // Both ends are included, hence the 1: columns 10 to 29 are 20 wide. For a coin 20 high,
    // widths of 17 to 24 pass.
    const double cw = x1 - x0 + 1, ch = y1 - y0 + 1;
    EXPECT_GT(cw, 0.8 * ch);
    EXPECT_LT(cw, 1.25 * ch);
  }
}

TEST_F(LotteryScreens, APaidDrawRevealsAt12100WithNoWayOut) {
  OpenLottery(false);
  ASSERT_TRUE(ui_overlay_is_active(kLotteryWindow));
  ASSERT_TRUE(Shown(kLotteryCloseButton));
  ASSERT_TRUE(Shown(kLotteryDrawButton));
  EXPECT_FALSE(Named(kLotteryRedrawButton)->visible);

  oUI* close = Named(kLotteryCloseButton);
  // Kept now, so that the spot can still be tapped once the button has gone.
  const double close_x = close->x, close_y = close->y;
  ASSERT_TRUE(d->TapNamed(kLotteryDrawButton));
  Lottery_Anim_Ctrl* ctrl = Ctrl();
  ASSERT_NE(ctrl, nullptr);
  EXPECT_FALSE(ctrl->key_action_called[LOTTERY_KEY_HANDLE]) << "started at the payment";
  EXPECT_EQ(Coins(), 3000);
  EXPECT_NE(close->state, UI_STATE_ACTIVE) << "the close button goes with the start";
  // Copied out, because the controller is gone by the time the last checks measure against its
  // start.
  const double start = ctrl->anim_ts;

  bool tried_to_leave = false;
  // The limit of 13000 ends the loop if the draw never does; the null check after it then fails.
  while (Ctrl() && Now() - start < 13000) {
    if (!tried_to_leave && Now() - start > 4000) {
      tried_to_leave = true;
      d->Key(eng::kKeyBackspace);
      d->TapGui(close_x + 20, close_y + 20);
      EXPECT_TRUE(ui_overlay_is_active(kLotteryWindow)) << "the back key does nothing in a draw";
      EXPECT_NE(Ctrl(), nullptr);
      EXPECT_EQ(d->world.room(), Lobby);
      // Stops somewhere from 11900 to 12000, short of the reveal, so the remaining time passes in
      // ordinary frames and the reveal can be pinned to a single one.
      Skip(start, 12000);
      continue;
    }
    EXPECT_TRUE(ui_overlay_is_active(kLotteryWindow));
    d->Run();
  }
  EXPECT_EQ(Ctrl(), nullptr);
  EXPECT_GE(Now() - start, 12100);
  EXPECT_LT(Now() - start, 12100 + 17) << "revealed in the first frame at 12100";
  EXPECT_TRUE(ui_overlay_is_active(kCharacterNewWindow));
  EXPECT_EQ(Coins(), 3000) << "paid once";
}

TEST_F(LotteryScreens, ADrawThatCannotBeWonIsRefusedAndTheWindowStays) {
  struct Case {
    const char* name;
    double coins;
    std::vector<int> locked;
  };
  // Each case breaks one condition alone: the first is one coin short of 2000 with a character to
  // win, the second has coins enough but no character left.
  const Case cases[] = {
      {"1999 coins", 1999, {60}},
      {"nothing locked", 5000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Start comes first because it sets its own coins and locks, and because a new world's log
    // cannot hold the refusal of the case before.
    Start();
    SetCoins(c.coins);
    Lock(c.locked);
    OpenLottery(false);
    ASSERT_TRUE(d->TapNamed(kLotteryDrawButton));
    d->Run(5);
    EXPECT_EQ(Ctrl(), nullptr);
    EXPECT_TRUE(Shown(kLotteryCloseButton));
    EXPECT_TRUE(Shown(kLotteryDrawButton)) << "still offered";
    EXPECT_EQ(Coins(), c.coins);
    // Both refusals leave this same message, even the one where the coins would do.
    EXPECT_TRUE(d->world.log().Contains("lottery: a paid draw needs 2000 coins"));
    // The window can still be left.
    d->Key(eng::kKeyBackspace);
    d->Run(30);
    EXPECT_FALSE(ui_overlay_is_active(kLotteryWindow));
  }
}

TEST_F(LotteryScreens, ARedrawOfferOpensWithoutAWayOutAndNeverPays) {
  OpenLottery(true);
  EXPECT_FALSE(Named(kLotteryCloseButton)->visible);
  EXPECT_FALSE(Named(kLotteryDrawButton)->visible);
  EXPECT_FALSE(Named(kLotteryCoinSource)->visible);
  ASSERT_TRUE(Shown(kLotteryRedrawButton));
  d->Key(eng::kKeyBackspace);
  EXPECT_TRUE(ui_overlay_is_active(kLotteryWindow)) << "no close button to take";

  ASSERT_TRUE(d->TapNamed(kLotteryRedrawButton));
  Lottery_Anim_Ctrl* ctrl = Ctrl();
  ASSERT_NE(ctrl, nullptr);
  // A redraw joins the timeline after the payment: the handle step has already been called here,
  // while a paid draw still waits for it at the same moment.
  EXPECT_FALSE(ctrl->key_action_called[LOTTERY_KEY_PAY]);
  EXPECT_TRUE(ctrl->key_action_called[LOTTERY_KEY_HANDLE]);
  Skip(ctrl->anim_ts, 12000);
  ASSERT_TRUE(d->RunUntil([&] { return Ctrl() == nullptr; }, 60 * 11));
  EXPECT_TRUE(ui_overlay_is_active(kCharacterNewWindow));
  EXPECT_EQ(Coins(), 5000);
}

TEST_F(LotteryScreens, TheCharacterWindowsButtons) {
  struct Case {
    const char* name;
    int result;
    const char* tap;  // none: a tap on nothing
    double coins_after;
    bool changes_character;
    bool to_lobby;
  };
  // The 100 coins for a duplicate come with the button, not with the opening of the window: a tap
  // on nothing leaves 5000, either button makes it 5100.
  const Case cases[] = {
      {"use on a new one", LOTTERY_RESULT_NEW, kCharacterNewUseButton, 5000, true, true},
      {"OK on a new one", LOTTERY_RESULT_NEW, kCharacterNewOkButton, 5000, false, true},
      {"OK on a duplicate", LOTTERY_RESULT_DUPLICATE, kCharacterNewOkButton, 5100, false, true},
      {"the coins offer", LOTTERY_RESULT_DUPLICATE_AGAIN, kCharacterNewToGold, 5100, false, true},
      {"a tap on nothing", LOTTERY_RESULT_DUPLICATE, nullptr, 5000, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    // Opened away from the lobby, so that going there shows.
    Goto(Setting);
    // Start leaves 60 locked and 7 unlocked, so 60 is truly new and 7 truly a duplicate.
    const int id = c.result == LOTTERY_RESULT_NEW ? 60 : 7;
    const int sprite = knet_player_spr_index(id);
    const int before = game_ctrl()->my_sprite;
    // If the player already wore this sprite, the check for a changed character would prove
    // nothing.
    ASSERT_NE(before, sprite);
    open_window_new_character(sprite, c.result);
    d->Run(60);
    ASSERT_TRUE(ui_overlay_is_active(kCharacterNewWindow));
    EXPECT_EQ(Shown(kCharacterNewUseButton), c.result == LOTTERY_RESULT_NEW);
    EXPECT_EQ(Shown(kCharacterNewToGold), c.result != LOTTERY_RESULT_NEW);
    EXPECT_EQ(Shown(kCharacterNewDuplicate), c.result != LOTTERY_RESULT_NEW);
    EXPECT_TRUE(Shown(kCharacterNewOkButton));
    // Checked before any tap: the character is already unlocked while the window is open,
    // whichever button is then chosen.
    if (c.result == LOTTERY_RESULT_NEW) {
      EXPECT_TRUE(is_char_already_unlocked(id));
    }

    if (c.tap) {
      ASSERT_TRUE(d->TapNamed(c.tap));
    } else {
      d->TapGui(6, 408);
    }
    d->Run(5);
    EXPECT_EQ(Coins(), c.coins_after);
    EXPECT_EQ(game_ctrl()->my_sprite == sprite, c.changes_character);
    if (c.changes_character) {
      // The choice has to reach the saved record as well as the running game.
      EXPECT_EQ(ui_saved_record().Get("char_id").AsNumber(), id);
    }
    // For the tap on nothing the wait has to run out without the lobby, which shows that the
    // window did not leave late.
    EXPECT_EQ(d->RunUntilRoom(Lobby, 60), c.to_lobby);
    if (!c.to_lobby) {
      EXPECT_TRUE(ui_overlay_is_active(kCharacterNewWindow));
    }
  }
}

TEST_F(LotteryScreens, PicturesAtRestAt7sWhiteAt119sAndADuplicate) {
  OpenLottery(false);
  Picture("lottery_rest");
  ASSERT_TRUE(d->TapNamed(kLotteryDrawButton));
  const double start = Ctrl()->anim_ts;
  Skip(start, 7000);
  // Skip may stop up to 100 ms early; ordinary frames cover the rest, so the picture is taken at
  // 7000 or just after.
  ASSERT_TRUE(d->RunUntil([&] { return Now() - start >= 7000; }, 60 * 8));
  Picture("lottery_7s");
  Skip(start, 11900);
  ASSERT_TRUE(d->RunUntil([&] { return Now() - start >= 11900; }, 60 * 6));
  const PictureStats white = Picture("lottery_white");
  EXPECT_GT(MeanBrightness(white), 180) << "the flash covers the screen";
  // The draw has to finish and open its own result before the duplicate's window is opened by
  // hand.
  ASSERT_TRUE(d->RunUntil([&] { return Ctrl() == nullptr; }, 60));

  open_window_new_character(knet_player_spr_index(7), LOTTERY_RESULT_DUPLICATE);
  d->Run(60);
  Picture("character_new_duplicate");
}

}  // namespace
