// The shared windows as the window room places them, carried into the
// screens that open them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "core/RUQ_GameData.h"
#include "core/kvl_gamedata.h"
#include "core/rooms.h"
#include "engine/keys.h"
#include "services/item_fn.h"
#include "support/temp_dir.h"
#include "support/ui_device.h"
#include "ui/UI_Lobby.h"
#include "ui/coop_rooms.h"
#include "ui/message_windows.h"
#include "ui/reward_windows.h"
#include "ui/ui_names.h"
#include "ui/ui_openers_fn.h"
#include "ui/ui_rooms.h"
#include "ui/ui_screen_fn.h"
#include "ui/ui_window_fn.h"
#include "widgets/oGiftGold_display.h"
#include "widgets/oPartEmitter.h"
#include "widgets/particle_types.h"

namespace {

// Frames for a window to fade in or out.
constexpr int kSettle = 40;

// A device started as the app starts, so the window room's widgets live on,
// then taken to `room`; with a saved record that can be written.
struct Windows {
  // The data directory is set before the record is opened, so the save lands in the temporary
  // directory. The starting coins are read at once, which lets Coins() report only what a test has
  // won.
  explicit Windows(int room = Lobby) : d(-1) {
    d.world.set_data_dir(dir.path());
    record = kvl_gamedata_init(RUQ_GameData, "DefaultSave.dat", "test-key");
    start_coins = record.Get("coins").AsNumber();
    std::vector<eng::RoomDef> rooms = MakeRoomList();
    // Adds to the room list in place, so it has to come before the list is handed to the world.
    ui_fill_rooms(rooms);
    d.world.SetRooms(rooms);
    d.world.StartRoom(Init);
    EXPECT_TRUE(d.RunUntilRoom(Kavel));
    Enter(room);
  }
  void Enter(int room) {
    d.world.RoomGoto(room);
    d.Run(kSettle);
    // In the Game room the reward windows are opened from the game-over page, so that overlay is
    // shown first. It is the layer the tests expect to come back to.
    if (room == Game) {
      show_gameover_overlay();
      d.Run(kSettle);
    }
  }
  oUI* Named(const char* name) { return d.world.FindNamed<oUI>(name); }
  // A tap inside the widget's touch area, then time to settle.
  void TapOn(const char* name) {
    // Being active is checked before the tap, so a widget that is missing or still fading is
    // reported by name and not later as a puzzling wrong layer. These asserts leave only this
    // helper; the test itself goes on.
    oUI* u = Named(name);
    ASSERT_NE(u, nullptr) << name;
    ASSERT_EQ(u->state, UI_STATE_ACTIVE) << name;
    // Measured from the corner of the touch area and not of the widget, since the two can differ
    // by the offsets.
    d.Tap(u->x + u->touch_area_x_offset + 3, u->y + u->touch_area_y_offset + 3);
    d.Run(kSettle);
  }
  void Key(int key) {
    d.Key(key);
    d.Run(kSettle);
  }
  // Coins won since the record was made.
  double Coins() const { return record.Get("coins").AsNumber() - start_coins; }
  // The layer in front: a window's own layer while it is open, "UI_Page" when the plain page is
  // showing.
  std::string Current() const { return d.ui->overlay_curr; }

  // Declared first and so destroyed last, after the device and the record that use the directory.
  TempDir dir;
  UiDevice d;
  // Shares its contents with the running game, so Coins() sees a payment without fetching the
  // record again.
  eng::Value record;
  double start_coins = 0;
};

TEST(GiftWindow, OpensOnItsButtonOrATapOnNothingIntoTheGoldWindow) {
  struct Case {
    const char* name;
    bool tap_button;
    bool is_free;
    const char* source;
  };
  const Case cases[] = {
      {"the open button, a free gift", true, true, "free gift"},
      {"a tap on nothing, an ad gift", false, false, "ad gift"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Windows win;
    // The amount travels in this cookie from the gift window to the gold window, where it must
    // turn up as gold_num.
    set_ui_cookie("gift_gold_num", 1000);
    set_ui_cookie("gift_is_free", c.is_free);
    open_window_gift(c.is_free);
    win.d.Run(kSettle);
    ASSERT_EQ(win.Current(), kGiftWindow);
    if (c.tap_button) {
      win.TapOn(kGiftOpenButton);
    } else {
      // A point near the left edge, away from the open button. In the gift window a tap that hits
      // no widget counts as opening the gift.
      win.d.Tap(4, 404);
      win.d.Run(kSettle);
    }
    ASSERT_EQ(win.Current(), kGoldWindow);
    auto* gold = win.d.world.FindNamed<oGiftGold_display>(kGoldAmount);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->gold_num, 1000);
    // The source text follows from whether the gift was free, not from the way the window was
    // opened.
    EXPECT_EQ(gold->gold_src, c.source);
    EXPECT_EQ(win.Named(kGoldIcon)->visible, c.is_free);
    EXPECT_EQ(win.Coins(), 0) << "nothing paid before the collect";
  }
}

// Where the collect leads depends on two things: the room the player is in and the char_changed
// cookie. Only the Game room without that cookie leads back to the game-over layer.
TEST(GoldWindow, TheCollectPaysOnceAndGoesOnByWhereThePlayerIs) {
  struct Case {
    const char* name;
    int room;
    bool char_changed;
    int room_after;
    const char* layer_after;
  };
  const Case cases[] = {
      {"in the game-over page it returns there", Game, false, Game, "UI_GameOverLayer"},
      {"in the lobby the window closes", Lobby, false, Lobby, "UI_Page"},
      {"after a character change: the lobby", Game, true, Lobby, "UI_Page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Windows win(c.room);
    // Set after the room has been entered and before the collect, which then has to leave the Game
    // room for the lobby.
    if (c.char_changed) set_ui_cookie("char_changed", true);
    set_ui_cookie("gift_gold_num", 300);
    set_ui_cookie("gift_is_free", true);
    open_window_gift(true);
    win.d.Run(kSettle);
    win.TapOn(kGiftOpenButton);
    ASSERT_EQ(win.Current(), kGoldWindow);
    win.TapOn(kGoldCollect);
    EXPECT_EQ(win.Coins(), 300);
    EXPECT_EQ(win.d.world.room(), c.room_after);
    EXPECT_EQ(win.Current(), c.layer_after);
    // Paying puts the source back to "unknown", which shows that the window no longer holds an
    // amount.
    EXPECT_EQ(win.d.world.FindNamed<oGiftGold_display>(kGoldAmount)->gold_src, "unknown");
    // One tap clicks every widget under it: a second collect pays nothing.
    gold_window_collect();
    EXPECT_EQ(win.Coins(), 300);
  }
}

// Leaving by the back key must not cost the player the reward. Gold and gift use different
// amounts, 700 from the opener and 300 from the cookie, so a window paying from the wrong place
// shows at once.
TEST(RewardWindows, TheBackKeyPaysWhatTheWindowHoldsOnceAndLeaves) {
  struct Case {
    const char* window;
    int room;
    double coins;  // added
    double items;  // added to booster 1
    const char* layer_after;
  };
  const Case cases[] = {
      {kGoldWindow, Lobby, 700, 0, "UI_Page"},         {kGiftWindow, Lobby, 300, 0, "UI_Page"},
      {kItemGetWindow, Lobby, 0, 4, "UI_Page"},        {kItemUpgradeWindow, Lobby, 0, 4, "UI_Page"},
      {kGoldWindow, Game, 700, 0, "UI_GameOverLayer"},
  };
  const char* closes[] = {kGoldClose, kGiftClose, kItemGetClose, kItemUpgradeClose};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + (c.room == Game ? " in a game" : ""));
    Windows win(c.room);
    // Starts booster 1 at a count other than zero, so that adding 4 to reach 6 can be told from
    // overwriting the count with 4.
    set_item_num(1, 2);
    set_ui_cookie("gift_gold_num", 300);
    set_ui_cookie("gift_is_free", false);
    // Held as a std::string because == on two const char pointers would compare addresses and not
    // the text.
    const std::string w = c.window;
    if (w == kGoldWindow) open_window_gold(700, false, "ad gold");
    if (w == kGiftWindow) open_window_gift(false);
    if (w == kItemGetWindow) open_window_itemget(1, 4);
    if (w == kItemUpgradeWindow) open_window_itemupgrade(1, 4);
    win.d.Run(kSettle);
    ASSERT_EQ(win.Current(), w);
    win.Key(eng::kKeyBackspace);
    EXPECT_EQ(win.Coins(), c.coins);
    EXPECT_EQ(get_item_num(1), 2 + c.items);
    EXPECT_EQ(win.d.world.room(), c.room);
    EXPECT_EQ(win.Current(), c.layer_after);
    // Clicks the close buttons of all four windows, not only of the one just left. The gift cookie
    // still says 300 in the gold case, for example, and the gift's close button must not pay it,
    // as that window was never opened.
    for (const char* name : closes) {
      oUI* close = win.Named(name);
      // Calls the handler directly, so neither the widget's state nor its touch area can hold the
      // click back.
      close->ClickHandler(*close);
    }
    EXPECT_EQ(win.Coins(), c.coins) << "paid once";
    EXPECT_EQ(get_item_num(1), 2 + c.items) << "paid once";
  }
}

// From level 2 the upgrade reaches the top and there is no count left to hand out, so OK goes to
// the lobby. From level 1 it goes on to the item window, which grants the boosters.
TEST(ItemWindows, TheUpgradeOkGoesToTheLobbyAtTheTopElseToTheItemWindow) {
  struct Case {
    const char* name;
    int from;
    int room_after;
    const char* layer_after;
  };
  const Case cases[] = {
      {"now unlimited: the lobby", 2, Lobby, "UI_Page"},
      {"a level short: the boosters granted", 1, Game, kItemGetWindow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Windows win(Game);
    set_item_lvl(3, c.from);
    set_item_num(3, 1);
    open_window_itemupgrade(3, 5);
    win.d.Run(kSettle);
    EXPECT_EQ(win.Named(kItemUpgradeBadge)->visible, c.from == 2);
    win.TapOn(kItemUpgradeOk);
    EXPECT_EQ(win.d.world.room(), c.room_after);
    EXPECT_EQ(win.Current(), c.layer_after);
    // The lobby case is finished. Only the other one has an item window to go through.
    if (c.room_after != Game) continue;
    // Shows the 5 being granted and not the new total; the total of 1 + 5 = 6 is checked only
    // after the button has paid.
    EXPECT_EQ(*win.Named(kItemGetCount)->_number_text, "5");
    win.TapOn(kItemGetButton);
    EXPECT_EQ(get_item_num(3), 6);
    EXPECT_EQ(win.d.world.room(), Lobby);
  }
}

// The gold window hides its own icon when the gold is not free. The lobby's tile must stay as it
// was while the window is open and after it closes.
TEST(GoldWindow, ItsCentreIconLeavesTheLobbysItemTileAlone) {
  Windows win(Lobby);
  oUI* tile = win.Named(kLobbyItemTile);
  ASSERT_NE(tile, nullptr);
  ASSERT_TRUE(tile->visible);
  // Not free, because that is the case in which something gets hidden and a mix-up between the two
  // widgets would show.
  open_window_gold(100, false, "ad gold");
  win.d.Run(kSettle);
  EXPECT_FALSE(win.Named(kGoldIcon)->visible);
  EXPECT_TRUE(tile->visible);
  win.TapOn(kGoldCollect);
  EXPECT_EQ(win.Current(), "UI_Page");
  EXPECT_TRUE(tile->visible);
  EXPECT_EQ(tile->state, UI_STATE_ACTIVE);
}

// A handler given by the opener replaces going back: the window then stays open, and closing it is
// up to the handler. Without one, the button closes the window and leaves the room alone.
TEST(MessageWindows, ButtonsRunTheOpenersHandlersOrGoBack) {
  struct Case {
    const char* name;
    bool yn;            // the question, else the message
    bool with_handler;  // the opener gives the button's action
    const char* tap;    // the button tapped
    std::vector<std::string> ran;
    bool stays_open;
  };
  const Case cases[] = {
      {"yes runs its handler", true, false, kWinYnYesButton, {"yes"}, true},
      {"no without a handler goes back", true, false, kWinYnNoButton, {}, false},
      {"no with a handler runs it", true, true, kWinYnNoButton, {"no"}, true},
      {"the message's button without a handler goes back", false, false, kWinMsgButton, {}, false},
      {"the message's button with a handler runs it", false, true, kWinMsgButton, {"ok"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Windows win(Lobby);
    const char* window = c.yn ? kWinYn : kWinMsg;
    const char* text = c.yn ? kWinYnText : kWinMsgText;
    // The text the window holds before it is opened. It differs from the one passed below, so the
    // later check proves that the opener changed it.
    EXPECT_EQ(*win.Named(text)->text_key, c.yn ? "coop_title_leave" : "coop_title_server_lost");
    std::vector<std::string> ran;
    // Builds a handler that records its label. It refers to ran, which therefore has to outlive
    // the window's use of the handler, while the label pointer is copied and points to a literal.
    auto note = [&ran](const char* what) { return [&ran, what](oUI&) { ran.push_back(what); }; };
    if (c.yn) {
      // An empty UiClickFn stands for no handler given.
      open_window_yn("coop_title_join_failed", note("yes"),
                     c.with_handler ? note("no") : UiClickFn{});
    } else {
      open_window_msg("coop_title_join_failed", c.with_handler ? note("ok") : UiClickFn{});
    }
    win.d.Run(kSettle);
    ASSERT_EQ(win.Current(), window);
    EXPECT_EQ(*win.Named(text)->text_key, "coop_title_join_failed");
    win.TapOn(c.tap);
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(win.Current() == window, c.stays_open);
    EXPECT_EQ(win.d.world.room(), Lobby);
  }
}

// Both ways of closing run one after the other on the same device, so the second round also shows
// that the link works again after the window has closed.
TEST(HelpWindow, OpensFromTheHelpLinkAndClosesByItsButtonOrTheBackKey) {
  Windows win(Lobby);
  // Entered as a screen change, so that a back would have somewhere to go.
  ui_room_goto(Coop_join);
  win.d.Run(kSettle);
  ASSERT_EQ(win.d.world.room(), Coop_join);
  for (bool by_key : {false, true}) {
    SCOPED_TRACE(by_key ? "the back key" : "the close button");
    win.TapOn(kCoopHelp);
    ASSERT_EQ(win.Current(), kWinWifi);
    EXPECT_EQ(win.Named(kWinWifiBody)->state, UI_STATE_ACTIVE);
    EXPECT_EQ(win.Named(kWinWifiBody)->_text_width, 367);
    if (by_key) {
      win.Key(eng::kKeyBackspace);
    } else {
      win.TapOn(kWinWifiClose);
    }
    EXPECT_EQ(win.Current(), "UI_Page");
    EXPECT_EQ(win.d.world.room(), Coop_join) << "the key that closed it is not a back as well";
    EXPECT_EQ(win.Named(kCoopHelp)->state, UI_STATE_ACTIVE);
  }
}

// What an emitter gives off and where.
using Emitter = std::tuple<std::vector<int>, int, int, double, double, double, double>;

// Turns each live emitter into a tuple of its settings. Sorting them makes the result independent
// of the order in which the world lists its instances.
std::vector<Emitter> Emitters(eng::World& w) {
  std::vector<Emitter> out;
  for (oPartEmitter* e : w.All<oPartEmitter>()) {
    out.emplace_back(e->_pts, e->frame_interval, e->_part_total, e->_pe_w, e->_pe_h,
                     e->_pe_offset_x, e->_pe_offset_y);
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(RewardWindows, TheirParticlesRunWhileTheyShowAndWidgetsComeInPlace) {
  // Entries that appear twice are meant to: the lists are compared whole, so both the repeats and
  // their order have to match.
  const std::vector<int> mix = {PT_CELEBRATION_PINK,  PT_CELEBRATION_YELLOW, PT_CELEBRATION_BLUE,
                                PT_CELEBRATION2_PINK, PT_CELEBRATION_PINK,   PT_CELEBRATION_YELLOW,
                                PT_CELEBRATION_BLUE,  PT_CELEBRATION2_PINK,  PT_CELEBRATION2_NAVY};
  const std::vector<int> stars = {PT_RISING_STAR_GREEN, PT_RISING_STAR_ORANGE,
                                  PT_RISING_STAR_VIOLET};
  // The side emitters mirror each other, 150 px to the left and right of their base position and
  // alike in everything else.
  const Emitter left{mix, 20, 1, 120, 200, -150, -50};
  const Emitter right{mix, 20, 1, 120, 200, 150, -50};
  const Emitter rising{stars, 5, 1, 400, 300, 0, -50};
  struct Case {
    const char* window;
    std::vector<Emitter> emitters;
  };
  const Case cases[] = {
      {kGiftWindow, {rising}},
      {kGoldWindow, {left, right, rising}},
      {kItemGetWindow, {left, right, rising}},
      {kItemUpgradeWindow, {rising}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    Windows win(Lobby);
    // The cases list their emitters in reading order, while Emitters() returns them sorted, so the
    // expected list is sorted the same way before the comparison.
    std::vector<Emitter> expect = c.emitters;
    std::sort(expect.begin(), expect.end());
    ASSERT_TRUE(Emitters(win.d.world).empty());
    const std::string w = c.window;
    if (w == kGoldWindow) open_window_gold(100, true, "free gold");
    if (w == kGiftWindow) open_window_gift(true);
    if (w == kItemGetWindow) open_window_itemget(0, 1);
    if (w == kItemUpgradeWindow) open_window_itemupgrade(0, 1);
    // Halfway in, nothing but the gift box has moved from its place.
    win.d.Run(5);
    // Only widgets visible at this point are collected; parts the window leaves out would never
    // reach the active state. The pointers stay in use after the window closes, as its widgets are
    // hidden and not destroyed.
    std::vector<oUI*> widgets;
    win.d.world.ForEach<oUI>([&](oUI* u) {
      if (u->layer_name == w && u->visible) widgets.push_back(u);
    });
    ASSERT_FALSE(widgets.empty());
    for (oUI* u : widgets) {
      // The gift box is the one exception. It travels, so half way it must still be above its
      // final place, which means a smaller y.
      if (u->id() == win.d.world.Named(kGiftBox)) {
        EXPECT_LT(u->y, u->active_pos[1]) << "the gift box comes down from above";
        continue;
      }
      EXPECT_EQ(u->state, UI_STATE_ACTIVATING) << u->type().name;
      EXPECT_EQ(u->y, u->active_pos[1]) << u->type().name << " fades in place";
    }
    win.d.Run(kSettle);
    for (oUI* u : widgets) EXPECT_EQ(u->state, UI_STATE_ACTIVE) << u->type().name;
    EXPECT_EQ(Emitters(win.d.world), expect);
    ui_go_back();
    win.d.Run(kSettle);
    EXPECT_TRUE(Emitters(win.d.world).empty()) << "cleared as the window hides";
    for (oUI* u : widgets) EXPECT_EQ(u->state, UI_STATE_HIDDEN) << u->type().name;
  }
}

}  // namespace
