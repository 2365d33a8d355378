// The UI controller, made once at start-up and living across rooms.
//
// Screens: a screen is a room; its pages and windows are named layers, one of
// them current at a time ("UI_Page", the base page, means no window is open).
// The windows placed in `Overlays` are shared: their names resolve in every
// room. Moving between screens keeps a back history of at most 32 rooms.
// Each room start plays the room's music and, one frame later, has the room's
// controller (a `UI_Room_Ctrl`) set its page up. UI cookies hand values from
// screen to screen.
//
// Input: the early update reads the pointers and the back and space keys and
// runs the clicked widgets' handlers at once; then at most one queued join
// request or message opens. The update hands the frame's click to the open
// window's handling or, with no window open, to the screen's; screens and
// windows register their handling here by room or by layer name.
//
// Particles: the three systems from its creation, the interface particles
// drawn into UI surface 2 every frame, destroyed when the game ends.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/helper_fn.h"
#include "engine/instance.h"
#include "engine/value.h"

class oUI;
class UI_Ctrl;

// User event 0: the screen refresh.
inline constexpr int UI_CTRL_SCREEN_REFRESH = 0;

// `clicked_element` besides a widget's id: nothing, or a tap on no widget.
inline constexpr eng::InstanceId UI_CLICK_NOTHING = 0;
inline constexpr eng::InstanceId UI_CLICK_MISSED = 1;

// The back history keeps this many rooms, dropping the oldest.
inline constexpr std::size_t kHistoryMax = 32;
// Join requests waiting at once, one per socket.
inline constexpr std::size_t kJoinQueueMax = 32;

// A click action given to a window button.
using UiClickFn = std::function<void(oUI& self)>;
// A screen's or window's handling of the frame's click and key releases.
using UiHandling = std::function<void(UI_Ctrl& ui)>;

// What screens and windows register, per world, by room number or layer name.
struct UiHandlings {
  std::map<int, UiHandling> screens;
  std::map<std::string, UiHandling, std::less<>> windows;
  // The screen refresh's per-room fill (team slots, host lists ...).
  std::map<int, UiHandling> refresh_fills;
};
void ui_set_screen_handling(int room, UiHandling handling);
void ui_set_window_handling(std::string layer, UiHandling handling);
void ui_set_screen_refresh(int room, UiHandling fill);

class UI_Ctrl : public eng::Instance {
  ENG_OBJECT(UI_Ctrl, eng::Instance)
 public:
  void OnCreate() override;
  void OnRoomStart() override;
  void OnAlarm(int index) override;
  void OnUserEvent(int number) override;
  void OnEarlyUpdate() override;
  void OnUpdate() override;
  void OnDraw() override;
  void OnGameEnd() override;
  // oKVL_NetManager: the networked room change; oKVL_Ads: the input block.
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;

  // --- Screens, layers and history.
  void BeforeGoingToRoom(int room, bool force_clear = false);
  void RoomGoto(int room, bool force_clear = false, int delay = 0);
  void GoBack();
  // Makes the layer the current page or window; a name that is neither a
  // layer of the room nor a shared window changes nothing.
  void LayerToggleActive(std::string_view layer);
  // Whether the layer resolves here: a layer of the room or a shared window.
  bool LayerExists(std::string_view layer) const;
  // With a layer: whether it is current. Without: whether a window is open.
  bool OverlayIsActive(std::optional<std::string_view> layer = {}) const;
  bool WindowOpen() const;
  void ScreenRefresh();
  // The cookie store: undefined for an absent key (and once the game ended).
  eng::Value Cookie(std::string_view key) const;
  void DeleteCookie(std::string_view key);

  // --- Input and queues.
  // Clicks every active, visible, clickable widget under the point; the last
  // one hit, or UI_CLICK_NOTHING.
  eng::InstanceId find_touched_ui(double x, double y);
  void ShowMessageAsync(std::string key, UiClickFn callback = {});
  bool CanShowMessage(std::string_view key = "") const;
  void ShowJoinRequestAsync(int socket, int sprite);
  // The join window's tick (accept) or cross: the answer goes to the game
  // controller, and the window closes unless the answer moved on.
  void AnswerJoinRequest(bool accept);
  // A peer that left: its waiting request goes, and the window showing it closes.
  void DropJoinRequest(int socket);
  // A game is coming or the listener stops: every request waiting or shown
  // is refused, each once, through `answer` when given (a controller that is
  // going can no longer be reached through the seam), else the seam.
  void RefuseJoinRequests(
      const std::function<void(int socket, int sprite, bool accept)>& answer = {});
  bool CanShowJoinRequest() const { return CanShowMessage() && PageReady(); }
  // The room's page has been set up: a window opened before would be closed
  // by that set-up a frame later.
  bool PageReady() const { return alarm[kInitRoomAlarm] <= 0; }
  void OpenWindowMsg(std::string key, UiClickFn ok = {});
  void OpenWindowYn(std::string key, UiClickFn yes, UiClickFn no = {});

  // --- Fields of the screens.
  std::string overlay_curr;  // empty: none before the first switch
  bool overlay_switching = false;
  int room_going_to = KVL_NONE;
  std::deque<int> historys;              // back history, newest at the back
  eng::Value ui_cookies;                 // a map; undefined once the game has ended
  std::uint64_t room_visit = 0;          // counts room starts
  std::uint64_t overlay_curr_visit = 0;  // the visit its layer was found in

  // --- Fields of the input.
  eng::InstanceId clicked_element = UI_CLICK_NOTHING;
  bool all_ui_disabled = false;
  double ui_freeze_timer = 0;
  // One waiting message (a newer one replaces it) and the waiting join requests.
  struct QueuedMessage {
    std::string key;
    UiClickFn callback;
  };
  std::optional<QueuedMessage> _msg_queue;
  struct JoinRequest {
    int socket;
    int sprite;  // the peer's character number, shown as given
  };
  std::deque<JoinRequest> _join_queue;
  // The request the join window shows, while it is open.
  std::optional<JoinRequest> _join_shown;

 private:
  // Alarms: the start-up timer, the delayed room change, the page set-up.
  static constexpr int kStartAlarm = 0;
  static constexpr int kRoomGotoAlarm = 1;
  static constexpr int kInitRoomAlarm = 2;

  bool CurrentLayerExists() const;
  void ScanInput();
  void TakeQueues();
  void ShowJoinRequest(const JoinRequest& r);
  // One request per socket waits; `front` puts it first (one whose window
  // closed unanswered), otherwise it goes last.
  void QueueJoinRequest(const JoinRequest& r, bool front);
  // The shown request's window closed without its answer: it waits again, first.
  void RequeueShownJoinRequest();
  // The frame's input was dropped by a freeze or an ad.
  bool input_dropped_ = false;
};

// The world's UI controller, or null before it is made.
UI_Ctrl* ui_ctrl();
