/*
 * Drives the UI without a window: a test builds a UiDevice, places named widgets, feeds in
 * touches, keys or queued requests and steps the frames itself. Results are read back from
 * d.clicks, which lists the widgets whose click ran, and from Dispatches, which records what the
 * screen's or window's handling was given. The later tests follow messages, join requests and a
 * toast, where the room, the open overlay and a pending room change decide whether a window may
 * open or has to wait. JoinHost adds a listening host whose peers are posted as events.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/audio_fn.h"
#include "core/kvle_events.h"
#include "core/rooms.h"
#include "engine/backend/headless/headless_audio.h"
#include "engine/keys.h"
#include "engine/sockets.h"
#include "net/oKVL_GameServer.h"
#include "services/oKVL_Ads.h"
#include "support/ui_device.h"
#include "ui/oUI_Tip_Msg.h"
#include "ui/ui_calls.h"
#include "ui/ui_names.h"
#include "ui/ui_screen_fn.h"
#include "ui/ui_trigger_fn.h"
#include "ui/ui_window_fn.h"
#include "ui/ui_window_parts.h"

namespace {

// Notes what each frame's dispatch handed the screen (or a window).
struct Dispatches {
  void Listen(int room) {
    ui_set_screen_handling(room, [this](UI_Ctrl& ui) { Note("screen", ui); });
  }
  void ListenWindow(const std::string& layer) {
    ui_set_window_handling(layer, [this, layer](UI_Ctrl& ui) { Note(layer, ui); });
  }
  void Note(const std::string& where, UI_Ctrl& ui) {
    // The values are copied during the dispatch because they do not last: the screen's dispatch
    // has cleared overlay_switching by the time a test looks after the frame.
    seen.push_back(
        {where, ui.clicked_element, ui.overlay_switching, ui.world().input().BackReleased()});
  }
  struct Seen {
    std::string where;
    eng::InstanceId clicked;
    bool switching;
    bool back;
  };
  std::vector<Seen> seen;
};

// Widgets are 40 wide, so first spans x 100-140 and second 120-160, and a tap at x 130 lies in
// both. Both clicks run, in creation order, but clicked_element holds a single id and ends up with
// the later widget's.
TEST(UiInput, OverlappingButtonsAreAllClickedAndHeardAndTheLastCounts) {
  UiDevice d;
  auto a = std::make_unique<eng::HeadlessAudio>();
  eng::HeadlessAudio* audio = a.get();
  d.world.set_audio(std::move(a));
  audio_init();
  Dispatches disp;
  disp.Listen(Lobby);
  oUI* first = d.Widget("first", 100, 100);
  oUI* second = d.Widget("second", 120, 110);
  second->ui_sound = SFX_CONFIRM;
  d.Run(3);
  d.Tap(130, 115);
  EXPECT_EQ(d.clicks, (std::vector<std::string>{"first", "second"}));
  ASSERT_EQ(disp.seen.size(), 1u);
  EXPECT_EQ(disp.seen[0].clicked, second->id());
  EXPECT_TRUE(audio->IsClipPlaying(sfx_entry(SFX_CLICK)->clip));
  EXPECT_TRUE(audio->IsClipPlaying(sfx_entry(SFX_CONFIRM)->clip));
  EXPECT_EQ(first->pressed_offset_y, 4) << "both dip";
  EXPECT_EQ(second->pressed_offset_y, 4);
}

TEST(UiInput, OnlyShownVisibleClickableWidgetsAreHitAndAMissCountsOne) {
  UiDevice d;
  Dispatches disp;
  disp.Listen(Lobby);
  // Three widgets share one spot, each ruled out for a different reason, so a tap at (110, 105)
  // that reached one of them would put its name into clicks.
  d.Widget("display", 100, 100)->display_only = true;
  d.Widget("invisible", 100, 100)->visible = false;
  d.Widget("window", 100, 100, "Win_yn");  // hidden with its window
  d.Widget("disabled", 300, 100)->is_disabled = true;
  d.Run(3);
  d.Tap(110, 105);
  EXPECT_TRUE(d.clicks.empty());
  ASSERT_EQ(disp.seen.size(), 1u);
  // A pointer that hits no widget still causes a dispatch, with UI_CLICK_MISSED in place of an id.
  EXPECT_EQ(disp.seen[0].clicked, UI_CLICK_MISSED);
  d.Tap(310, 105);
  EXPECT_EQ(d.clicks, (std::vector<std::string>{"disabled"})) << "greyed, still clicked";
  d.Run(5);
  EXPECT_EQ(disp.seen.size(), 2u) << "frames without input dispatch nothing";
}

TEST(UiInput, FingersInIndexOrderOnPhonesAndOnlyTheMouseOnDesktop) {
  struct Case {
    const char* name;
    eng::OsType os;
    double finger0_x, finger1_x;  // the button spans x 100-140
    const char* clicks;
    bool hit;
  };
  // With the button at x 100-140, x 10 misses and x 110 hits. On phones one hitting finger is
  // enough, whichever index it has. On desktop the hit at index 1 is not read and index 0 misses,
  // so the frame reports UI_CLICK_MISSED.
  const Case cases[] = {
      {"phone: the second finger finds it", eng::OsType::kAndroid, 10, 110, "button", true},
      {"phone: a finger on nothing does not undo the first", eng::OsType::kIos, 110, 10, "button",
       true},
      {"desktop reads the mouse only", eng::OsType::kLinux, 10, 110, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiDevice d(Lobby, c.os);
    Dispatches disp;
    disp.Listen(Lobby);
    oUI* button = d.Widget("button", 100, 100);
    d.Run(3);
    d.input->Press(0, c.finger0_x, 105);
    d.input->Press(1, c.finger1_x, 105);
    d.Run();
    std::string clicks;
    for (const std::string& s : d.clicks) clicks += s;
    EXPECT_EQ(clicks, c.clicks);
    ASSERT_EQ(disp.seen.size(), 1u);
    EXPECT_EQ(disp.seen[0].clicked, c.hit ? button->id() : UI_CLICK_MISSED);
  }
}

TEST(UiInput, AFreezeOrAnAdDropsTouchesAndKeysForGood) {
  UiDevice d;
  Dispatches disp;
  disp.Listen(Lobby);
  d.Widget("button", 100, 100);
  d.Run(3);
  // The freeze drops input instead of delaying it. Tap and Key together take four frames, which
  // leaves 0.5 - 4/60, about 0.433 s. The 30 frames run later last 0.5 s, so the timer runs out
  // and stops at exactly 0.
  d.ui->ui_freeze_timer = 0.5;
  d.Tap(110, 105);
  d.Key(eng::kKeyBackspace);
  EXPECT_TRUE(d.clicks.empty());
  EXPECT_TRUE(disp.seen.empty()) << "nothing reaches the screen, keys neither";
  EXPECT_NEAR(d.ui->ui_freeze_timer, 0.5 - 4.0 / 60, 1e-9) << "real time counts it down";
  d.Run(30);
  EXPECT_EQ(d.ui->ui_freeze_timer, 0);
  EXPECT_TRUE(disp.seen.empty()) << "nor later";
  d.Tap(110, 105);
  EXPECT_EQ(d.clicks.size(), 1u);

  struct Case {
    int id;
    bool blocked;
  };
  // The rows run in order on one device and the blocked state carries over, so reordering them
  // changes what they prove. A watched reward or a shown banner leaves the block in place, while a
  // failed or closed ad lifts it. The repeated starting and opened rows put the block back for the
  // next row to lift.
  const Case cases[] = {
      {EV_ADSHOW_REWARDED_STARTING, true},     {EV_ADSHOW_REWARDED_OPENED, true},
      {EV_ADSHOW_INTERSTITIAL_STARTING, true}, {EV_ADSHOW_INTERSTITIAL_OPENED, true},
      {EV_ADSHOW_REWARDED_WATCHED, true},      {EV_ADSHOW_BANNER_SHOWN, true},
      {EV_ADSHOW_REWARDED_FAILED, false},      {EV_ADSHOW_INTERSTITIAL_OPENED, true},
      {EV_ADSHOW_REWARDED_CLOSED, false},      {EV_ADSHOW_INTERSTITIAL_STARTING, true},
      {EV_ADSHOW_INTERSTITIAL_FAILED, false},  {EV_ADSHOW_INTERSTITIAL_OPENED, true},
      {EV_ADSHOW_INTERSTITIAL_CLOSED, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    kvle_dispatchEvent(c.id, {}, oKVL_Ads::StaticType());
    EXPECT_EQ(d.ui->all_ui_disabled, c.blocked);
    const std::size_t before = d.clicks.size();
    d.Tap(110, 105);
    EXPECT_EQ(d.clicks.size(), before + (c.blocked ? 0 : 1));
  }
}

TEST(UiInput, KeysFindTheFirstShownButtonOfTheirKinds) {
  const eng::TypeInfo& back = StandInType("Btn_Back");
  const eng::TypeInfo& close = StandInType("Btn_close");
  const eng::TypeInfo& green = StandInType("Btn_Green");
  UiDevice d;
  Dispatches disp;
  disp.Listen(Lobby);
  oUI* close_button = d.Widget(close, "close", 200, 10);
  d.Run(3);
  EXPECT_EQ(find_triggered_ui({"Btn_Back", "Btn_close"}), close_button->id());
  EXPECT_EQ(find_triggered_ui({"No_such_type", "oStateListener", "Btn_close"}), close_button->id())
      << "unknown kinds are skipped";
  d.Key(eng::kKeyBackspace);
  EXPECT_EQ(d.clicks, (std::vector<std::string>{"close"}));
  ASSERT_EQ(disp.seen.size(), 1u);
  EXPECT_EQ(disp.seen[0].clicked, close_button->id());
  oUI* back_button = d.Widget(back, "back", 10, 10);
  ui_element_toggle_active(*back_button, true);
  d.Run(2);
  d.Key(eng::kKeyBackspace);
  EXPECT_EQ(d.clicks.back(), "back") << "Btn_Back is looked for first";
  oUI* go = d.Widget(green, "green", 300, 300);
  go->ui_sound = SFX_CONFIRM;
  ui_element_toggle_active(*go, true);
  d.Run(2);
  d.Key(eng::kKeySpace);
  EXPECT_EQ(d.clicks.back(), "green");
  // With none of the back kinds shown, the screen still hears the key.
  ui_element_toggle_active(*back_button, false);
  ui_element_toggle_active(*close_button, false);
  d.Run(2);
  const std::size_t clicks = d.clicks.size();
  d.Key(eng::kKeyBackspace);
  EXPECT_EQ(d.clicks.size(), clicks);
  // UI_CLICK_NOTHING marks a key that found no button, as opposed to UI_CLICK_MISSED for a pointer
  // that hit no widget. The back flag is what lets the screen act on the key itself.
  EXPECT_EQ(disp.seen.back().clicked, UI_CLICK_NOTHING);
  EXPECT_TRUE(disp.seen.back().back);
  // A key in a frame where a pointer went down is not looked at.
  d.input->KeyDown(eng::kKeySpace);
  d.Run();
  // The release of space and the new press fall into one frame. The green button is still shown
  // and would take the key, and the press at (500, 400) is away from it, so an unchanged count
  // means the key was skipped.
  d.input->Press(0, 500, 400);
  d.input->KeyUp(eng::kKeySpace);
  d.Run();
  EXPECT_EQ(d.clicks.size(), clicks);
}

TEST(UiInput, AWindowClosedByItsButtonMeetsTheScreensDispatchSwitching) {
  UiDevice d;
  Dispatches disp;
  disp.Listen(Lobby);
  disp.ListenWindow("Win_yn");
  oUI* no = d.Widget(kWinYnNoButton, 100, 100, "Win_yn");
  d.Run(3);
  open_window_yn("coop_title_leave", [](oUI&) {});
  d.Run(2);
  d.Tap(110, 105);  // the no button's default: back
  // The button's click runs before the dispatch: its default closes the window, and with no window
  // left the dispatch goes to the screen. There overlay_switching tells the handler that the
  // clicked id belongs to a window that has just closed, not to its own page.
  ASSERT_EQ(disp.seen.size(), 1u);
  EXPECT_EQ(disp.seen[0].where, "screen");
  EXPECT_EQ(disp.seen[0].clicked, no->id());
  EXPECT_TRUE(disp.seen[0].switching);
  EXPECT_FALSE(d.ui->overlay_switching) << "cleared by the screen's dispatch";
  // With the window open the window's handling runs and the flag stays.
  open_window_yn("coop_title_leave", [](oUI&) {});
  d.Run(2);
  // The tap hits no widget, so the window stays open and its own handling is served. That dispatch
  // leaves overlay_switching as the opening set it.
  d.Tap(400, 300);
  ASSERT_EQ(disp.seen.size(), 2u);
  EXPECT_EQ(disp.seen[1].where, "Win_yn");
  EXPECT_TRUE(d.ui->overlay_switching);
}

TEST(UiInput, EachOpeningSetsItsButtonsAgain) {
  UiDevice d;
  // The same three widgets serve all the openings, so a handler left over from an earlier question
  // would run for a later one. The word added to ran tells which handler was in place.
  oUI* ok = d.Widget(kWinMsgButton, 100, 100, "Win_msg");
  oUI* yes = d.Widget(kWinYnYesButton, 100, 200, "Win_yn");
  oUI* no = d.Widget(kWinYnNoButton, 200, 200, "Win_yn");
  d.Run(3);
  std::vector<std::string> ran;
  open_window_yn(
      "coop_title_leave", [&](oUI&) { ran.push_back("leave"); },
      [&](oUI&) { ran.push_back("stay"); });
  d.Run(2);
  d.Tap(210, 205);
  EXPECT_EQ(ran, (std::vector<std::string>{"stay"}));
  EXPECT_TRUE(ui_overlay_is_active("Win_yn")) << "the given no handler stays put";
  // A later question without a no handler goes back instead of staying.
  open_window_yn("coop_title_leave", [&](oUI&) { ran.push_back("leave2"); });
  d.Run(2);
  d.Tap(210, 205);
  EXPECT_EQ(ran.size(), 1u);
  EXPECT_FALSE(ui_overlay_is_active());
  d.Tap(110, 205);  // hidden now
  open_window_yn("coop_title_leave", [&](oUI&) { ran.push_back("yes"); });
  d.Run(2);
  d.Tap(110, 205);
  EXPECT_EQ(ran.back(), "yes");
  // The message window: a handler once, then none closes the window.
  open_window_msg("coop_title_join_failed", [&](oUI&) { ran.push_back("ok"); });
  d.Run(2);
  d.Tap(110, 105);
  EXPECT_EQ(ran.back(), "ok");
  open_window_msg("coop_title_join_failed");
  d.Run(2);
  d.Tap(110, 105);
  EXPECT_EQ(ran.back(), "ok");
  EXPECT_FALSE(ui_overlay_is_active());
  (void)ok;
  (void)yes;
  (void)no;
}

TEST(UiInput, MessagesWaitForAScreenWhereTheyMayOpen) {
  UiDevice d(Cover);
  // The widget is created in the title's room and read in the lobby, so it has to survive the room
  // change.
  d.Widget(kWinMsgText, 200, 100, "Win_msg")->persistent = true;
  d.Run(3);
  // The title allows no messages, so the call logs the key, keeps it and opens nothing. One
  // message can wait at a time.
  d.ui->ShowMessageAsync("coop_title_server_lost");
  EXPECT_TRUE(d.world.log().Contains("Failing to show: coop_title_server_lost"));
  d.ui->ShowMessageAsync("coop_title_join_failed");  // replaces the waiting one
  EXPECT_FALSE(ui_overlay_is_active());
  d.Run(10);
  EXPECT_FALSE(ui_overlay_is_active()) << "never on the title";
  ui_room_goto(Lobby);
  d.Run();
  EXPECT_EQ(d.world.room(), Lobby);
  d.input->Press(0, 5, 5);  // a frame with a click takes nothing from the queues
  d.Run();
  EXPECT_FALSE(ui_overlay_is_active("Win_msg"));
  d.input->Release(0);
  d.Run();
  EXPECT_TRUE(ui_overlay_is_active("Win_msg"));
  EXPECT_EQ(*d.world.FindNamed<oUI>(kWinMsgText)->text_key, "coop_title_join_failed");
  EXPECT_FALSE(d.ui->_msg_queue);
}

TEST(UiInput, WhereAMessageMayOpen) {
  struct Case {
    const char* name;
    int room;
    const char* layer;
    const char* key;
    int going_to;
    bool may;
  };
  // In the game room the lost-host message may open, though not over the lottery, and another
  // message is refused. Elsewhere the layer counts: the lobby's page and the age and Wi-Fi windows
  // may be covered, an open message or join request may not. The title, privacy and splash rooms
  // refuse, and so does the lobby once the game is the pending destination.
  const Case cases[] = {
      {"lost host over the pause window", Game, "UI_GamePause", "coop_title_server_lost", KVL_NONE,
       true},
      {"lost host over the game-over page", Game, "UI_GameOverLayer", "coop_title_server_lost",
       KVL_NONE, true},
      {"lost host waits for the lottery", Game, "Lottery", "coop_title_server_lost", KVL_NONE,
       false},
      {"other messages never in a game", Game, "UI_Page", "coop_title_join_failed", KVL_NONE,
       false},
      {"lobby", Lobby, "UI_Page", "", KVL_NONE, true},
      {"over the age window", Setting, "Win_Age", "", KVL_NONE, true},
      {"over the Wi-Fi help", Lobby, "Win_wifi", "", KVL_NONE, true},
      {"not over another message", Lobby, "Win_msg", "", KVL_NONE, false},
      {"not over a join request", Lobby, "May_I_Join_U", "", KVL_NONE, false},
      {"not while the game is coming", Lobby, "UI_Page", "", Game, false},
      {"not on the title", Cover, "UI_Page", "", KVL_NONE, false},
      {"not on the privacy screen", Privacy, "UI_Agreement", "", KVL_NONE, false},
      {"not on the splash", Kavel, "UI_Page", "", KVL_NONE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiDevice d(c.room);
    ui_layer_toggle_active(c.layer);
    d.ui->room_going_to = c.going_to;
    EXPECT_EQ(d.ui->CanShowMessage(c.key), c.may);
  }
}

// Sockets that grant the host's listener; accepted peers are posted by hand.
class GrantingSockets : public eng::Sockets {
 public:
  // JoinHost::Accept posts its connect events with this same id, 900, so that they belong to the
  // host's listener.
  eng::SocketId TcpListen(std::uint16_t, int) override { return 900; }
  bool Send(eng::SocketId, const eng::Buffer&, std::size_t) override { return true; }
};

// The join window's host entry.
class oTestJoinDisplay : public oUI, public UiPlayerSlots {
  ENG_OBJECT(oTestJoinDisplay, oUI)
};
ENG_REGISTER(oTestJoinDisplay);

// The sockets must be in place before knet_start_server, which needs them for its listener. The
// display has to carry the name kJoinRequestDisplay, because the tests read from it which request
// is on show.
struct JoinHost {
  JoinHost() {
    d.world.set_sockets(std::make_unique<GrantingSockets>());
    knet_start_server();
    display = d.world.Create<oTestJoinDisplay>(200, 200);
    display->persistent = true;  // a shared window's, as in the app
    d.world.NameInstance(kJoinRequestDisplay, display->id());
    d.Run(3);
  }
  // Makes a socket a peer by posting a connect event and running one frame to handle it. A request
  // from a socket that skipped this step is dropped when its turn comes.
  void Accept(int socket) {
    d.world.PostAsync(
        eng::AsyncKind::kNetworking,
        eng::Value::NewMap({{"type", eng::kNetTypeConnect}, {"id", 900}, {"socket", socket}}));
    d.Run();
  }
  UiDevice d;
  oTestJoinDisplay* display = nullptr;
};

TEST(UiInput, JoinRequestsWaitInOrderOnePerSocketAndOnlyWhileThePeerStays) {
  JoinHost h;
  for (int s : {3, 4, 5}) h.Accept(s);
  ui_layer_toggle_active("Lottery");
  h.d.ui->ShowJoinRequestAsync(3, 31);
  h.d.ui->ShowJoinRequestAsync(4, 41);
  h.d.ui->ShowJoinRequestAsync(3, 32);  // asks again: the newer sprite, its place kept
  h.d.ui->ShowJoinRequestAsync(9, 90);  // never a peer of ours
  EXPECT_TRUE(h.d.world.log().Contains("Cannot ShowJoinRequest for now; queued for later."));
  // The two calls for socket 3 share one entry, so the queue holds 3, 4 and 9. Socket 9 is queued
  // although it is no peer, since that is checked at its turn and not when it asks.
  EXPECT_EQ(h.d.ui->_join_queue.size(), 3u);
  h.d.Run(5);
  EXPECT_TRUE(ui_overlay_is_active("Lottery")) << "waits while the lottery is open";
  ui_go_back();
  h.d.Run();
  EXPECT_TRUE(ui_overlay_is_active("May_I_Join_U"));
  EXPECT_EQ(h.display->player_sockets, (std::vector<int>{3}));
  EXPECT_EQ(h.display->player_sprites, (std::vector<int>{32}));
  h.d.ui->AnswerJoinRequest(false);
  h.d.Run();
  EXPECT_EQ(h.display->player_sockets, (std::vector<int>{4}));
  h.d.ui->AnswerJoinRequest(false);
  h.d.Run(3);
  EXPECT_FALSE(ui_overlay_is_active()) << "the one of a socket that is no peer is dropped";
  EXPECT_TRUE(h.d.ui->_join_queue.empty());
  // A flood waits no longer than the cap.
  ui_layer_toggle_active("Lottery");
  // The sockets are all different, so no entries merge and five more requests arrive than the
  // queue can hold.
  for (int s = 10; s < 10 + int(kJoinQueueMax) + 5; ++s) h.d.ui->ShowJoinRequestAsync(s, 1);
  EXPECT_EQ(h.d.ui->_join_queue.size(), kJoinQueueMax);
  EXPECT_TRUE(h.d.world.log().Contains("dropped"));
}

TEST(UiInput, AJoinWindowClosedUnansweredShowsItsRequestAgainFirst) {
  struct Case {
    const char* name;
    std::function<void()> close;
  };
  const Case cases[] = {
      {"another window opens", [] { ui_layer_toggle_active("Win_wifi"); }},
      {"the room starts again", [] { ui_room_goto(Lobby); }},
      {"a go back", [] { ui_go_back(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JoinHost h;
    std::vector<int> answered;
    h.d.world.Get<UiCalls>().AnswerJoinRequest = [&](int socket, int, bool) {
      answered.push_back(socket);
    };
    for (int s : {3, 4}) h.Accept(s);
    h.d.ui->ShowJoinRequestAsync(3, 31);
    h.d.ui->ShowJoinRequestAsync(4, 41);
    ASSERT_TRUE(ui_overlay_is_active("May_I_Join_U"));
    c.close();
    h.d.Run(5);
    ASSERT_TRUE(ui_overlay_is_active("May_I_Join_U"));
    // Socket 4 was already waiting, yet 3 has to come back: an unanswered request returns to the
    // head of the queue. The final list {3, 4} shows that closing the window sent no answer and
    // that each socket got exactly one.
    EXPECT_EQ(h.display->player_sockets, (std::vector<int>{3}));
    h.d.ui->AnswerJoinRequest(true);
    h.d.Run(5);
    EXPECT_EQ(h.display->player_sockets, (std::vector<int>{4}));
    h.d.ui->AnswerJoinRequest(false);
    h.d.Run(5);
    EXPECT_EQ(answered, (std::vector<int>{3, 4}));
    EXPECT_FALSE(ui_overlay_is_active("May_I_Join_U"));
  }
}

TEST(UiInput, AJoinRequestWaitsForTheRoomsPageAndAGameRefusesEveryOneWaiting) {
  JoinHost h;
  std::vector<std::pair<int, bool>> answered;
  h.d.world.Get<UiCalls>().AnswerJoinRequest = [&](int socket, int, bool accept) {
    answered.push_back({socket, accept});
  };
  for (int s : {3, 4, 5}) h.Accept(s);
  ui_room_goto(Cover);
  h.d.Run(3);
  for (int s : {3, 4, 5}) h.d.ui->ShowJoinRequestAsync(s, 1);
  // The first frame of the lobby sets its page up: the window opens after it
  // and stays.
  ui_room_goto(Lobby);
  h.d.Run(2);
  // Checked after each frame, because a page set up late could close the window for a moment that
  // a single check at the end would miss.
  for (int k = 0; k < 30; ++k) {
    h.d.Run();
    ASSERT_TRUE(ui_overlay_is_active("May_I_Join_U")) << k;
  }
  EXPECT_EQ(h.display->player_sockets, (std::vector<int>{3}));
  // The request on show is answered first, then the waiting ones in order, all within the call, so
  // the list is complete before another frame runs. The queue is left empty and later frames open
  // nothing.
  h.d.ui->RefuseJoinRequests();
  EXPECT_EQ(answered, (std::vector<std::pair<int, bool>>{{3, false}, {4, false}, {5, false}}));
  EXPECT_FALSE(ui_overlay_is_active("May_I_Join_U"));
  h.d.Run(5);
  EXPECT_FALSE(ui_overlay_is_active());
}

TEST(UiInput, AToastFadesInStaysAndFadesOutInTwoAndAHalfSeconds) {
  UiDevice d;
  d.world.graphics().SetGuiSize(552, 414);
  open_tip_msg("err_ads");
  open_tip_msg("err_ready");
  ASSERT_EQ(d.world.Count(oUI_Tip_Msg::StaticType()), 1) << "only the second";
  oUI_Tip_Msg* tip = d.world.First<oUI_Tip_Msg>();
  EXPECT_EQ(*tip->_text, "Not everyone is ready yet.");
  EXPECT_DOUBLE_EQ(tip->y, 414 / 2.0 - 1);
  // The toast goes away by itself, so its id is kept and Exists is asked before tip is read again.
  const eng::InstanceId id = tip->id();
  int frames = 0;
  double band_alpha = 0;
  // Steps of 0.01 s turn 2.5 s into about 250 frames. The limit of 400 ends the loop if the toast
  // does not go away.
  while (d.world.Exists(id) && frames < 400) {
    d.Run(1, 0.01);
    ++frames;
    if (d.world.Exists(id)) band_alpha = std::max(band_alpha, tip->_bg_alpha);
  }
  EXPECT_NEAR(frames, 250, 3);
  EXPECT_DOUBLE_EQ(band_alpha, 0.85) << "the band at most 85 %";
}

}  // namespace
