// The UI controller's input side: the early-update scan that clicks widgets,
// the queued join requests and messages, the update's dispatch to the open
// window or the screen, and the message and yes/no windows.
#include <algorithm>

#include "core/init.h"
#include "core/rooms.h"
#include "engine/keys.h"
#include "engine/platform.h"
#include "engine/world.h"
#include "net/oKVL_GameServer.h"
#include "ui/UI_Ctrl.h"
#include "ui/oUI.h"
#include "ui/ui_calls.h"
#include "ui/ui_names.h"
#include "ui/ui_trigger_fn.h"
#include "ui/ui_window_parts.h"

namespace {

// Windows over which no message opens (the reward windows, the questions
// and a join request), and the shorter list that even the lost host's
// message respects during a game.
constexpr std::string_view kHoldMessages[] = {"Lottery",   "Character_new", "Gold",
                                              "Gift_open", "May_I_Join_U",  "Win_msg",
                                              "Win_yn",    "ItemGet",       "ItemUpgrade"};
// Shorter by the join request, message and yes/no windows: during a game the lost host's message
// may take the place of any of those three.
constexpr std::string_view kHoldInGame[] = {"Lottery",   "Character_new", "Gold",
                                            "Gift_open", "ItemGet",       "ItemUpgrade"};

template <std::size_t N>
bool Holds(const std::string_view (&list)[N], std::string_view layer) {
  return std::find(std::begin(list), std::end(list), layer) != std::end(list);
}

// The default click of a window button. A click handler gets only the widget, so the controller is
// looked up when the click comes.
void CloseWindow(oUI&) {
  if (UI_Ctrl* ui = ui_ctrl()) ui->GoBack();
}

}  // namespace

void UI_Ctrl::OnEarlyUpdate() {
  ScanInput();
}

// Every path sets `clicked_element` afresh, so a click lasts one frame. A frozen or blocked frame
// returns before the queues are looked at, so waiting windows stay waiting too.
void UI_Ctrl::ScanInput() {
  eng::World& w = world();
  input_dropped_ = false;
  if (ui_freeze_timer > 0) {
    clicked_element = UI_CLICK_NOTHING;
    // Microseconds to seconds, stopped at zero: with 0.01 s left, a 16,667 us frame gives 0, not
    // -0.0067. The frame that uses up the timer is still dropped; input counts again from the next
    // one.
    ui_freeze_timer = std::max(0.0, ui_freeze_timer - w.delta_time_us() / 1e6);
    input_dropped_ = true;
    return;
  }
  if (all_ui_disabled) {
    clicked_element = UI_CLICK_NOTHING;
    input_dropped_ = true;
    return;
  }
  clicked_element = UI_CLICK_NOTHING;
  const eng::Input& in = w.input();
  // Phones read five fingers; the desktop its mouse.
  const int pointers = eng::IsPhone(w.os_type()) ? eng::kMaxTouches : 1;
  bool pointer_down = false;
  for (int p = 0; p < pointers; ++p) {
    if (!in.TouchPressed(p)) continue;
    pointer_down = true;
    // Set before the hit test, so that a tap on empty space still reaches the handling in OnUpdate
    // and holds the queues back for this frame.
    clicked_element = UI_CLICK_MISSED;
    const eng::GuiPoint at = in.TouchGui(p);
    const eng::InstanceId hit = find_touched_ui(at.x, at.y);
    if (hit != UI_CLICK_NOTHING) {
      clicked_element = hit;
      // The first finger that hits a widget ends the scan; a finger that missed lets the next one
      // try.
      break;
    }
  }
  if (!pointer_down) {
    if (in.BackReleased()) {
      // The search by name reports failure as KVL_NONE, whereas find_touched_ui reports it as
      // UI_CLICK_NOTHING.
      const eng::InstanceId found =
          find_triggered_ui({"Btn_Back", "Btn_close", "Btn_home", "Btn_Back_Home"});
      if (found != KVL_NONE) {
        clicked_element = found;
        trigger_touched_ui(found);
      }
    }
    // Not an alternative to the back key: if both are released in one frame both buttons are
    // triggered, and `clicked_element` keeps the green one.
    if (in.KeyReleased(eng::kKeySpace)) {
      const eng::InstanceId found = find_triggered_ui({"Btn_Green"});
      if (found != KVL_NONE) {
        clicked_element = found;
        trigger_touched_ui(found);
      }
    }
  }
  // Only a frame without a press or a triggered button opens a queued window, so it cannot cover
  // what a click has just opened.
  if (clicked_element == UI_CLICK_NOTHING) TakeQueues();
}

eng::InstanceId UI_Ctrl::find_touched_ui(double px, double py) {
  eng::InstanceId last = UI_CLICK_NOTHING;
  // Every widget under the point is clicked, not only the top one.
  world().ForEach<oUI>([&](oUI* u) {
    // Tested at each widget's own turn, after the handlers of those before it have run: a widget
    // that an earlier handler hid or deactivated is not clicked.
    if (!u->visible || u->display_only || u->state != UI_STATE_ACTIVE) return;
    if (!u->TouchAreaHolds(px, py)) return;
    u->pressed_offset_y = u->pressed_offset_y_max;
    u->_pressed_timer = 0;
    trigger_touched_ui(*u);
    last = u->id();
  });
  return last;
}

void UI_Ctrl::TakeQueues() {
  // Requests of peers that have gone since are dropped unseen.
  std::erase_if(_join_queue, [](const JoinRequest& r) { return !knet_is_listed_peer(r.socket); });
  // Join requests come before the message, which waits for a later frame whenever a request opens.
  if (!_join_queue.empty() && CanShowJoinRequest()) {
    const JoinRequest r = _join_queue.front();
    _join_queue.pop_front();
    ShowJoinRequest(r);
    return;
  }
  if (_msg_queue && PageReady() && CanShowMessage(_msg_queue->key)) {
    // Taken out and the slot emptied before the window opens, so a message queued during the
    // opening is not wiped by the reset.
    QueuedMessage m = std::move(*_msg_queue);
    _msg_queue.reset();
    OpenWindowMsg(std::move(m.key), std::move(m.callback));
  }
}

void UI_Ctrl::OnUpdate() {
  eng::World& w = world();
  // A frozen or blocked frame's keys are dropped with its touches.
  if (input_dropped_) return;
  if (clicked_element == UI_CLICK_NOTHING && !w.input().AnyKeyReleased()) return;
  const UiHandlings& h = w.Get<UiHandlings>();
  if (WindowOpen()) {
    auto it = h.windows.find(overlay_curr);
    if (it != h.windows.end() && it->second) {
      // Runs from a copy: a handling that registers another for the same layer would otherwise
      // destroy the function it is running in.
      const UiHandling handling = it->second;
      handling(*this);
    }
    // Returns even if the window has no handling, so the screen beneath never acts on input meant
    // for a window.
    return;
  }
  auto it = h.screens.find(w.room());
  if (it != h.screens.end() && it->second) {
    const UiHandling handling = it->second;
    handling(*this);
  }
  overlay_switching = false;
}

bool UI_Ctrl::CanShowMessage(std::string_view key) const {
  const int room = world().room();
  const bool window = WindowOpen();
  if (room == Game && key == "coop_title_server_lost") {
    // With "Win_yn" open in the Game room this message passes, since only the longer list holds
    // that window; with "Gold" open it waits.
    return !window || !Holds(kHoldInGame, overlay_curr);
  }
  if (!is_room_lobby_room(room) || room == Cover || room_going_to == Game) return false;
  return !window || !Holds(kHoldMessages, overlay_curr);
}

void UI_Ctrl::ShowMessageAsync(std::string key, UiClickFn callback) {
  if (CanShowMessage(key) && PageReady()) {
    world().log().Write("Trying to show: " + key);
    OpenWindowMsg(std::move(key), std::move(callback));
    return;
  }
  world().log().Write("Failing to show: " + key);
  // Replaces a waiting message together with its callback, which then never runs. The key is
  // logged first because it is moved from here.
  _msg_queue = QueuedMessage{std::move(key), std::move(callback)};
}

void UI_Ctrl::ShowJoinRequestAsync(int socket, int sprite) {
  // A peer that asks again while its request is shown keeps that window.
  if (_join_shown && _join_shown->socket == socket) {
    // The answer passes on this stored request, so it carries the latest character number.
    _join_shown->sprite = sprite;
    return;
  }
  if (CanShowJoinRequest()) {
    ShowJoinRequest({socket, sprite});
    return;
  }
  QueueJoinRequest({socket, sprite}, false);
}

// The limit binds only requests that go last. With 32 waiting, a new socket is dropped, but a
// request coming back from its window goes in front as the 33rd.
void UI_Ctrl::QueueJoinRequest(const JoinRequest& r, bool front) {
  // Peers decide how often they ask: one request per socket waits, the
  // latest character replacing the one before, and only so many at once.
  auto same = std::find_if(_join_queue.begin(), _join_queue.end(),
                           [&](const JoinRequest& q) { return q.socket == r.socket; });
  if (same != _join_queue.end()) {
    if (front) {
      _join_queue.erase(same);
      _join_queue.push_front(r);
    } else {
      same->sprite = r.sprite;
    }
  } else if (!front && _join_queue.size() >= kJoinQueueMax) {
    world().log().Write("Join request of socket " + std::to_string(r.socket) +
                        " dropped: " + std::to_string(kJoinQueueMax) + " already wait");
    return;
  } else if (front) {
    _join_queue.push_front(r);
  } else {
    _join_queue.push_back(r);
  }
  world().log().Write("Cannot ShowJoinRequest for now; queued for later.");
}

void UI_Ctrl::RequeueShownJoinRequest() {
  if (!_join_shown) return;
  // A copy, because the reset destroys the original while QueueJoinRequest takes its argument by
  // reference.
  const JoinRequest r = *_join_shown;
  _join_shown.reset();
  QueueJoinRequest(r, true);
}

void UI_Ctrl::ShowJoinRequest(const JoinRequest& r) {
  eng::World& w = world();
  if (auto* slots = dynamic_cast<UiPlayerSlots*>(w.Find(w.Named(kJoinRequestDisplay)))) {
    slots->player_sockets = {r.socket};
    slots->player_sprites = {r.sprite};
  }
  _join_shown = r;
  LayerToggleActive("May_I_Join_U");
}

void UI_Ctrl::AnswerJoinRequest(bool accept) {
  if (!_join_shown) return;
  const JoinRequest r = *_join_shown;
  // Cleared before the answer is given: a second call finds nothing to answer, and
  // RequeueShownJoinRequest has nothing to put back when the window closes.
  _join_shown.reset();
  if (const auto& answer = world().Get<UiCalls>().AnswerJoinRequest) {
    answer(r.socket, r.sprite, accept);
  }
  // Checked after the answer, which may have changed the current layer; GoBack would then leave
  // the wrong place.
  if (OverlayIsActive("May_I_Join_U")) GoBack();
}

// No answer is sent here, neither for a waiting request nor for the shown one.
void UI_Ctrl::DropJoinRequest(int socket) {
  std::erase_if(_join_queue, [&](const JoinRequest& r) { return r.socket == socket; });
  if (!_join_shown || _join_shown->socket != socket) return;
  _join_shown.reset();
  if (OverlayIsActive("May_I_Join_U")) GoBack();
}

void UI_Ctrl::RefuseJoinRequests(
    const std::function<void(int socket, int sprite, bool accept)>& given) {
  std::deque<JoinRequest> all;
  // The queue is emptied before any answer runs, so a request that arrives during the loop cannot
  // disturb it. With socket 7 shown and 3 and 5 waiting, the refusals go to 7, 3, 5.
  all.swap(_join_queue);
  if (_join_shown) all.push_front(*_join_shown);
  _join_shown.reset();
  const auto answer = given ? given : world().Get<UiCalls>().AnswerJoinRequest;
  for (const JoinRequest& r : all) {
    if (answer) answer(r.socket, r.sprite, false);
  }
  if (OverlayIsActive("May_I_Join_U")) GoBack();
}

void UI_Ctrl::OpenWindowMsg(std::string key, UiClickFn ok) {
  eng::World& w = world();
  // Each opening sets the button again: a question asked without an action
  // never runs the action of an earlier one.
  if (oUI* button = w.FindNamed<oUI>(kWinMsgButton)) {
    // A given action replaces the closing default, so closing the window is then up to that
    // action.
    button->ClickHandler = ok ? std::move(ok) : UiClickFn(CloseWindow);
  }
  if (oUI* text = w.FindNamed<oUI>(kWinMsgText)) text->set_text_key(std::move(key));
  LayerToggleActive("Win_msg");
}

void UI_Ctrl::OpenWindowYn(std::string key, UiClickFn yes, UiClickFn no) {
  eng::World& w = world();
  if (oUI* button = w.FindNamed<oUI>(kWinYnNoButton)) {
    button->ClickHandler = no ? std::move(no) : UiClickFn(CloseWindow);
  }
  if (oUI* text = w.FindNamed<oUI>(kWinYnText)) text->set_text_key(std::move(key));
  // Yes has no closing default as No has; the caller's action is set as it is, replacing that of
  // the previous question.
  if (oUI* button = w.FindNamed<oUI>(kWinYnYesButton)) button->ClickHandler = std::move(yes);
  LayerToggleActive("Win_yn");
}
