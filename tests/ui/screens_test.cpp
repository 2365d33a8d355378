/*
 * Drives the UI controller of a simulated device through room changes, overlay switches and
 * network room events, then checks where it ends up and what it remembers. Room changes and widget
 * transitions need frames to finish, while room_going_to and overlay_curr can be read right after
 * a call, so the number of frames run before a check is often part of what is tested. Each table
 * case builds a fresh UiDevice, which keeps history, cookies and open overlays from leaking into
 * the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Data_Ctrl.h"
#include "core/audio_fn.h"
#include "core/kvle_events.h"
#include "net/oKVL_NetManager.h"
#include "objects/oCam.h"
#include "services/data_ctrl_links.h"
#include "services/item_fn.h"
#include "services/kvl_extension.h"
#include "services/service_links.h"
#include "support/temp_dir.h"
#include "support/ui_device.h"
#include "ui/UI_Room_Ctrl.h"
#include "ui/ui_calls.h"
#include "ui/ui_names.h"
#include "ui/ui_screen_fn.h"
#include "ui/ui_window_fn.h"
#include "ui/ui_window_parts.h"
#include "widgets/oUI_BG_Color.h"

namespace {

// One step of a scripted walk. The room and force fields count only for kGoto; Back() leaves them
// at their defaults.
struct Op {
  enum Kind { kGoto, kBack, kNetLoading } kind;
  int room = 0;
  bool force = false;
};
Op Goto(int room, bool force = false) {
  return {Op::kGoto, room, force};
}
Op Back() {
  return {Op::kBack};
}

// Sends a room event the way the network manager would, with its type as the sender. The
// parameters are borrowed from the event system and have to be released after the dispatch.
void RaiseRoomEvent(int id, int room) {
  eng::Value p = kvle_getEventParams();
  p.Set("room_id", room);
  kvle_dispatchEvent(id, p, oKVL_NetManager::StaticType());
  kvle_releaseEventParams(p);
}

// Copies the history, oldest entry first, into a plain vector that the tables can compare with.
std::vector<int> History(const UI_Ctrl& ui) {
  return {ui.historys.begin(), ui.historys.end()};
}

TEST(Screens, HistoryCases) {
  struct Case {
    const char* name;
    int start;
    std::vector<Op> ops;
    int room;
    std::vector<int> history;
  };
  // Going to the lobby stores Cover, and each of the 40 visits to the character screen stores
  // Lobby, which the way back does not pop. That makes 41 entries, so the cap pushes out Cover and
  // the oldest Lobby entries, and 32 times Lobby remains.
  std::vector<Op> walk = {Goto(Lobby)};
  for (int k = 0; k < 40; ++k) {
    walk.push_back(Goto(Character));
    walk.push_back(Back());
  }
  // In the first case the lobby stores Cover, the settings store Lobby, and going back pops Lobby
  // again, leaving {Cover}. Screens with a fixed way back skip the pop, so there the history keeps
  // its last entry.
  const Case cases[] = {
      {"a visit to the settings leaves the history as it was",
       Cover,
       {Goto(Lobby), Goto(Setting), Back()},
       Lobby,
       {Cover}},
      {"the character screen goes back by its fixed route",
       Cover,
       {Goto(Lobby), Goto(Character), Back()},
       Lobby,
       {Cover, Lobby}},
      {"the lobby goes back to the title without popping",
       Cover,
       {Goto(Lobby), Back()},
       Cover,
       {Cover}},
      {"co-op start goes back to the lobby", Lobby, {Goto(Coop_start), Back()}, Lobby, {Lobby}},
      {"a forced change empties it",
       Cover,
       {Goto(Lobby), Goto(Setting), Goto(Cover, true)},
       Cover,
       {}},
      {"entering the game empties it", Cover, {Goto(Lobby), Goto(Game)}, Game, {}},
      {"a walk between two screens keeps the newest 32", Cover, walk, Lobby,
       std::vector<int>(kHistoryMax, Lobby)},
      {"back with nothing to return to stays", Setting, {Back()}, Setting, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiDevice d(c.start);
    d.Run();
    for (const Op& op : c.ops) {
      if (op.kind == Op::kGoto) ui_room_goto(op.room, op.force);
      if (op.kind == Op::kBack) ui_go_back();
      // Each step gets its frames before the next one, since a second request made while a change
      // is still waiting would follow other rules.
      d.Run(2);
    }
    EXPECT_EQ(d.world.room(), c.room);
    EXPECT_EQ(History(*d.ui), c.history);
    // Calling back() on an empty vector is undefined, so the empty histories are left out here;
    // the device after the loop covers that side.
    if (!c.history.empty()) {
      EXPECT_EQ(get_prev_room(), c.history.back());
    }
  }
  UiDevice d(Setting);
  EXPECT_FALSE(get_prev_room());
  ui_go_back();
  EXPECT_TRUE(d.world.log().Contains("the history is empty"));
}

TEST(Screens, AForcedDelayedChangeFromTheGameOverPageComesOneFrameLater) {
  UiDevice d(Game);
  d.Run(2);
  // Filled by hand so that the forced change has something to empty.
  d.ui->historys = {Cover, Lobby};
  // The continue button's action runs in the dispatch of a frame.
  ui_set_screen_handling(Game, [](UI_Ctrl&) { ui_room_goto(Lobby, true, 1); });
  d.input->Press(0, 5, 5);
  d.Run();  // the change that would have come at once, at this frame's end
  EXPECT_TRUE(d.ui->historys.empty());
  // With a delay of 1 the target is only noted in this frame. The history is already empty, but
  // the room changes in the next Run.
  EXPECT_EQ(d.ui->room_going_to, Lobby);
  EXPECT_EQ(d.world.room(), Game);
  d.input->Release(0);
  d.Run();
  EXPECT_EQ(d.world.room(), Lobby);
  EXPECT_EQ(d.ui->room_going_to, KVL_NONE);
  // A delayed change while another waits goes at once.
  ui_room_goto(Setting, false, 5);
  ui_room_goto(Character, false, 5);
  // One frame is enough although both calls asked for a delay of 5: the second call found Setting
  // waiting, replaced it and dropped the delay.
  d.Run();
  EXPECT_EQ(d.world.room(), Character);
}

TEST(Screens, APendingRoomThatIsAlreadyCurrentIsNotEnteredAndWaitsNoLonger) {
  UiDevice d(Lobby);
  d.Run(2);
  // The target equals the current room, so no room start will come to clear room_going_to. If it
  // stayed set, the next delayed change would count as a second one and go at once.
  ui_room_goto(Lobby, false, 2);
  d.Run(4);
  EXPECT_EQ(d.world.room(), Lobby);
  EXPECT_EQ(d.ui->room_going_to, KVL_NONE);
  ui_room_goto(Setting, false, 3);
  EXPECT_EQ(d.ui->room_going_to, Setting) << "a later delay waits again";
  EXPECT_TRUE(d.RunUntilRoom(Setting));
}

TEST(Screens, ATeamsRoomChangeEmptiesTheHistoryAndSetsTheBackdrop) {
  struct Case {
    int id, room;
    bool backdrop_on;
  };
  const Case cases[] = {{EV_ROOM_LOADING, Game, false},
                        {EV_ROOM_CLIENT_LOADING, Game, false},
                        {EV_ROOM_CLIENT_LOADING, Lobby, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.id) + " to " + std::to_string(c.room));
    UiDevice d(Setting);
    auto* bg = d.world.Create<oUI_BG_With_Block>();
    // A backdrop that is expected to go has to be shown first, and 40 frames let it finish
    // appearing. In the other case it starts hidden, so UI_STATE_ACTIVATING can only come from the
    // event.
    if (!c.backdrop_on) {
      ui_element_toggle_active(*bg, true);
      d.Run(40);
    }
    d.ui->historys = {Cover, Lobby};
    RaiseRoomEvent(c.id, c.room);
    EXPECT_TRUE(d.ui->historys.empty());
    EXPECT_EQ(d.ui->room_going_to, c.room);
    EXPECT_EQ(bg->state, c.backdrop_on ? UI_STATE_ACTIVATING : UI_STATE_DEACTIVATING);
    // The event empties the history and notes the target, but the room change itself is made here
    // by the test, in the network side's place.
    d.world.RoomGoto(c.room);
    d.Run();
    // Relies on each loaded event being numbered directly after its loading event.
    RaiseRoomEvent(c.id + 1, c.room);  // loaded
    EXPECT_EQ(d.ui->room_going_to, KVL_NONE);
  }
  UiDevice d(Lobby);
  kvle_dispatchEvent(EV_ROOM_LOADING, {}, oKVL_NetManager::StaticType());
  EXPECT_EQ(d.ui->room_going_to, KVL_NONE) << "no room number: ignored";
  // A demo scene of the desktop build is no screen: its picture stays blended.
  auto* cam = d.world.Create<oCam>();
  RaiseRoomEvent(EV_ROOM_LOADING, 103);
  EXPECT_TRUE(cam->ui_surf0_blendenable);
  RaiseRoomEvent(EV_ROOM_LOADING, Lobby);
  EXPECT_FALSE(cam->ui_surf0_blendenable) << "the menu backdrop stands alone";
}

// Placed in the window room as its creation code places the shared windows.
void PlaceMessageWindow(eng::World& w) {
  oUI* text = w.CreateOnLayer<oUI>(276, 180, "Win_msg");
  // The name is how the window's parts are found again later, by the test through FindNamed as
  // well.
  w.NameInstance(kWinMsgText, text->id());
  oUI* button = w.CreateOnLayer<oUI>(276, 260, "Win_msg");
  button->width = button->touch_area_w = 60;
  button->height = button->touch_area_h = 30;
  button->active_time_len = 0;
  w.NameInstance(kWinMsgButton, button->id());
}

TEST(Screens, StartsInitOverlaysKavelAndOpensASharedWindowInALaterRoom) {
  // Started as the app starts, with Init as the first room.
  UiDevice d(-1);
  TempDir dir;
  d.world.set_data_dir(dir.path());
  std::vector<eng::RoomDef> rooms = MakeRoomList();
  // Overlays alone gets a new build function; the other rooms stay as MakeRoomList made them.
  for (eng::RoomDef& r : rooms) {
    if (r.number == Overlays) r.build = PlaceMessageWindow;
  }
  d.world.SetRooms(std::move(rooms));
  audio_init();
  InstallDataCtrlLinks(d.world);
  d.world.Create<Data_Ctrl>();
  d.world.Create<oCam>();
  d.world.StartRoom(Init);
  std::vector<int> seen;
  // The room is noted before each frame runs, so the list reads as three frames in Init, one in
  // Overlays, and Kavel from the fifth on.
  for (int f = 0; f < 6; ++f) {
    seen.push_back(d.world.room());
    d.Run();
  }
  EXPECT_EQ(seen, (std::vector<int>{Init, Init, Init, Overlays, Kavel, Kavel}));
  oUI* text = d.world.FindNamed<oUI>(kWinMsgText);
  ASSERT_TRUE(text) << "the window lives on";
  EXPECT_TRUE(text->persistent);
  EXPECT_EQ(d.ui->overlay_curr, "UI_Page");
  ui_room_goto(Lobby);
  ASSERT_TRUE(d.RunUntilRoom(Lobby));
  oUI* page = d.Widget("page_button", 100, 100);
  // The page button must be fully active before the message opens, or finding it hidden afterwards
  // would prove nothing.
  d.Run(40);
  ASSERT_EQ(page->state, UI_STATE_ACTIVE);
  d.ui->ShowMessageAsync("coop_title_server_lost");
  EXPECT_TRUE(d.world.log().Contains("Trying to show: coop_title_server_lost"));
  EXPECT_TRUE(ui_overlay_is_active("Win_msg"));
  EXPECT_TRUE(ui_overlay_is_active());
  d.Run(40);
  EXPECT_EQ(text->state, UI_STATE_ACTIVE);
  ASSERT_TRUE(text->_text);
  EXPECT_EQ(*text->_text, "The connection to the host was lost.");
  EXPECT_EQ(page->state, UI_STATE_HIDDEN);
  // The button's default closes the window again (coordinates scale with the
  // camera's display).
  oUI* button = d.world.FindNamed<oUI>(kWinMsgButton);
  // Five units inside the corner of the 60 x 30 button, well within its touch area.
  d.Tap(button->x + 5, button->y + 5);
  EXPECT_FALSE(ui_overlay_is_active());
  d.Run(40);
  EXPECT_EQ(page->state, UI_STATE_ACTIVE);
  EXPECT_EQ(text->state, UI_STATE_HIDDEN);
}

// Four widgets show who follows a layer switch: one on the page, one on the pause layer, an
// independent one, and a debug one whose own layer is never opened.
TEST(Screens, LayerSwitches) {
  UiDevice d(Game);
  oUI* page = d.Widget("page", 10, 10);
  oUI* pause = d.Widget("pause", 10, 40, "UI_GamePause");
  oUI* hud = d.Widget("hud", 10, 70);
  hud->is_activate_independent = true;
  oUI* debug = d.Widget("debug", 10, 100, "UI_GameOverLayer");
  debug->is_debug_display = true;
  d.Run(3);
  EXPECT_EQ(page->state, UI_STATE_ACTIVE);
  EXPECT_EQ(debug->state, UI_STATE_ACTIVE) << "debug displays join every switch";
  EXPECT_EQ(hud->state, UI_STATE_HIDDEN) << "independent widgets are left alone";
  EXPECT_FALSE(d.ui->overlay_switching) << "the first switch of a room";
  EXPECT_FALSE(d.world.log().Contains("Switching"));
  // A layer without widgets is refused, and the page stays the current overlay.
  ui_layer_toggle_active("No_such_layer");
  EXPECT_EQ(d.ui->overlay_curr, "UI_Page");
  ui_layer_toggle_active("UI_GamePause");
  EXPECT_TRUE(d.ui->overlay_switching);
  EXPECT_TRUE(d.world.log().Contains("Switching: \nFrom UI_Page"));
  EXPECT_TRUE(d.world.log().Contains("To UI_GamePause"));
  EXPECT_TRUE(ui_overlay_is_active("UI_GamePause"));
  EXPECT_TRUE(ui_overlay_is_active());
  d.Run(3);
  EXPECT_EQ(pause->state, UI_STATE_ACTIVE);
  EXPECT_EQ(page->state, UI_STATE_HIDDEN);
  // With a window open, going back closes that window and leaves the room alone.
  ui_go_back();
  EXPECT_TRUE(d.world.log().Contains("OVERLAY"));
  EXPECT_FALSE(ui_overlay_is_active("UI_GamePause"));
  EXPECT_FALSE(ui_overlay_is_active());
  d.Run(3);
  EXPECT_EQ(page->state, UI_STATE_ACTIVE) << "the page comes back";
  EXPECT_EQ(pause->state, UI_STATE_HIDDEN);
  EXPECT_EQ(d.world.room(), Game) << "closing a window is no room change";
}

class oTestRoomCtrl : public UI_Room_Ctrl {
  ENG_OBJECT(oTestRoomCtrl, UI_Room_Ctrl)
 public:
  // Counts the call and then runs the base version, so the normal page setup still takes place.
  void init_room() override {
    ++runs;
    UI_Room_Ctrl::init_room();
  }
  int runs = 0;
};
ENG_REGISTER(oTestRoomCtrl);

TEST(Screens, RoomStartSetsThePageUpOneFrameLaterThroughTheRoomsController) {
  UiDevice d(Lobby);
  d.Run(2);
  d.ui->ui_freeze_timer = 5;
  auto* rc = d.world.Create<oTestRoomCtrl>();
  // Without this the controller would go with the old room and could not count the setup in the
  // new one.
  rc->persistent = true;
  d.world.StartRoom(Setting);
  EXPECT_EQ(d.ui->ui_freeze_timer, 0) << "a room start lifts the freeze";
  // The freeze is lifted within StartRoom itself, while init_room waits for the first frame.
  EXPECT_EQ(rc->runs, 0);
  d.Run();
  EXPECT_EQ(rc->runs, 1);
  EXPECT_EQ(d.ui->overlay_curr, "UI_Page");
  // Settings without ads: the privacy entry goes.
  set_ui_cookie("ad_enabled", false);
  oUI* entry = d.world.Create<oUI>(0, 0);
  // Persistence carries the entry over the room start, so its absence afterwards is due to the ad
  // setting and not to the room change.
  entry->persistent = true;
  d.world.NameInstance(kSettingPrivacyEntry, entry->id());
  d.world.StartRoom(Setting);
  EXPECT_FALSE(d.world.Exists(entry->id()));
}

TEST(Screens, CookiesHoldValuesBetweenScreensUntilTheGameEnds) {
  UiDevice d(Lobby);
  EXPECT_EQ(get_ui_cookie("data_ready"), eng::Value(false));
  EXPECT_EQ(get_ui_cookie("banner_enabled"), eng::Value(true));
  // An unset cookie reads as undefined, or as the fallback when the caller gives one. The fallback
  // is not stored: a stored value replaces it as soon as there is one.
  EXPECT_TRUE(get_ui_cookie("i_idx").IsUndefined());
  EXPECT_EQ(get_ui_cookie("i_idx", 2), eng::Value(2));
  EXPECT_TRUE(set_ui_cookie("i_idx", 4));
  EXPECT_EQ(get_ui_cookie("i_idx", 2), eng::Value(4));
  ui_room_goto(Character);
  d.Run();
  EXPECT_EQ(get_ui_cookie("i_idx", 2), eng::Value(4)) << "kept across rooms";
  EXPECT_TRUE(delete_ui_cookie("i_idx"));
  // Deleting a cookie that is already gone still returns true.
  EXPECT_TRUE(delete_ui_cookie("i_idx"));
  EXPECT_EQ(get_ui_cookie("i_idx", 2), eng::Value(2));
  // The feed and the boosters reach the same store through their links.
  set_ui_cookie("i_idx", 3);
  EXPECT_EQ(services_get_ui_cookie("i_idx", 2), eng::Value(3));
  get_items_to_game_room();
  EXPECT_TRUE(get_ui_cookie("i_idx").IsUndefined()) << "taken into a game, it goes";
  d.world.EndGame();
  // This cookie was there from the start, so its absence shows that the end of the game clears the
  // preset values too.
  EXPECT_TRUE(get_ui_cookie("banner_enabled").IsUndefined());
}

// Stands in for the real button and keeps each sign-in state it is told, in order.
class oTestServicesButton : public oUI, public UiLoginStatusPart {
  ENG_OBJECT(oTestServicesButton, oUI)
 public:
  void set_login_status(bool is_login) override { told.push_back(is_login); }
  std::vector<bool> told;
};
ENG_REGISTER(oTestServicesButton);

TEST(Screens, TheLobbyTellsItsGameServicesButtonTheSignIn) {
  UiDevice d(Cover);
  auto* b = d.world.Create<oTestServicesButton>();
  b->persistent = true;
  d.world.NameInstance(kLobbyGameServicesButton, b->id());
  d.world.StartRoom(Lobby);
  EXPECT_EQ(b->told, std::vector<bool>{false}) << "no manager: not signed in";
  d.world.StartRoom(Setting);
  // The button is persistent and still exists in the settings, so an unchanged count means that
  // only the lobby's start told it.
  EXPECT_EQ(b->told.size(), 1u);
}

TEST(Screens, TheRefreshFillsTheScreenOnlyWithNoWindowOpen) {
  UiDevice d(Lobby);
  int fills = 0;
  ui_set_screen_refresh(Lobby, [&](UI_Ctrl&) { ++fills; });
  d.Run(2);
  EXPECT_EQ(fills, 1) << "the page switch refreshes";
  d.world.RunUserEvent(d.ui, UI_CTRL_SCREEN_REFRESH);
  EXPECT_EQ(fills, 2);
  ui_layer_toggle_active("Win_yn");
  // Win_yn is open, so this refresh leaves the count at 2.
  d.world.RunUserEvent(d.ui, UI_CTRL_SCREEN_REFRESH);
  EXPECT_EQ(fills, 2);
  // Closing the window adds two fills, which takes the count from 2 to 4.
  ui_go_back();  // the switch and once more
  EXPECT_EQ(fills, 4);
}

class ScreenViews : public KvlExtension {
 public:
  void GaScreenview(const std::string& name) override { names.push_back(name); }
  std::vector<std::string> names;
};

TEST(Screens, EachRefreshReportsTheWindowOrTheScreen) {
  struct Case {
    int room;
    const char* open;  // a window opened after the page
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {Lobby, "", {"Lobby"}},
      {Lobby, "Win_yn", {"Lobby", "Win_yn"}},
      // The privacy screen always opens on the age question.
      {Privacy, "", {"Privacy", "Win_Age"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    // The extension and analytics have to be ready before the room starts, so this device also
    // begins without one; otherwise the first screen name could be missed.
    UiDevice d(-1, eng::OsType::kAndroid);
    auto views = std::make_shared<ScreenViews>();
    SetKvlExtension(d.world, views);
    kvl_ga_init(true);
    d.world.StartRoom(c.room);
    d.Run(2);
    if (*c.open) ui_layer_toggle_active(c.open);
    EXPECT_EQ(views->names, c.names);
  }
  // The age question opens on the default device as well, without any analytics set up.
  UiDevice d(Privacy);
  d.Run(2);
  EXPECT_EQ(d.ui->overlay_curr, "Win_Age");
}

TEST(Screens, ThePlayerIsBusyWhereNoMessageMayOpen) {
  struct Case {
    const char* name;
    int room;
    const char* layer;
    bool busy;
  };
  const Case cases[] = {
      {"lobby page", Lobby, "UI_Page", false},          {"title", Cover, "UI_Page", true},
      {"lottery in the lobby", Lobby, "Lottery", true}, {"game", Game, "UI_GamePause", false},
      {"help in the lobby", Lobby, "Win_wifi", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiDevice d(c.room);
    std::vector<bool> told;
    // Hooked in before the layer changes, so that the switch is reported to the test.
    d.world.Get<UiCalls>().SetLocalPlayerState = [&](bool busy) { told.push_back(busy); };
    ui_layer_toggle_active(c.layer);
    ASSERT_FALSE(told.empty());
    // Only the newest report counts, as more than one may have come in. The lobby gives both
    // answers: free on its page and in the help window, busy in the lottery.
    EXPECT_EQ(told.back(), c.busy);
  }
}

}  // namespace
