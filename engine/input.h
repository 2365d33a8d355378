// Input interface: touches, keys and drag gestures as the game reads them in
// a frame. A backend reads its events at the start of each frame and feeds
// them through the protected Feed* calls, between StartFrame and FinishFrame;
// the bookkeeping (pressed and released this frame, drags) is shared here.
// The base class is never fed, so it reports no touches and no keys.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <vector>

#include "engine/backend.h"
#include "engine/input_script.h"
#include "engine/keys.h"

namespace eng {

// Touches 0..4; on desktop the mouse's first button is touch 0.
inline constexpr int kMaxTouches = 5;

struct GuiPoint {
  double x = 0;
  double y = 0;
};
// Window pixels to interface (GUI) coordinates; the camera installs it.
using GuiMapping = std::function<GuiPoint(double window_x, double window_y)>;

enum class DragPhase { kStart, kMove, kEnd };

// One report of a drag gesture, in GUI coordinates. A touch becomes a drag
// once it is more than the drag threshold away from where it went down; the
// start is reported at that point, followed in the same frame by a move from
// the press point, so no movement is lost. Moves come at most once per frame
// per touch, with the movement since the previous report. The end carries the
// last frame's movement (0 when the finger rested a frame before lifting).
struct DragEvent {
  DragPhase phase = DragPhase::kMove;
  int touch = 0;
  double x = 0;  // position now (for the start: where the touch went down)
  double y = 0;
  double diff_x = 0;
  double diff_y = 0;
};

class Input : public Backend {
 public:
  // True once the user asked the app to close (the window's close button).
  virtual bool QuitRequested() const { return false; }

  // --- Touches (an index outside 0..4 is never held).
  bool TouchHeld(int touch) const;
  bool TouchPressed(int touch) const;   // went down this frame
  bool TouchReleased(int touch) const;  // went up this frame
  // Last known position in window pixels.
  double TouchX(int touch) const;
  double TouchY(int touch) const;
  // The same position in interface coordinates.
  GuiPoint TouchGui(int touch) const;
  double GuiX(int touch) const { return TouchGui(touch).x; }
  double GuiY(int touch) const { return TouchGui(touch).y; }

  // --- Keys by code (kKey*).
  bool KeyHeld(int key) const;
  bool KeyPressed(int key) const;
  bool KeyReleased(int key) const;
  // Whether any key went up this frame.
  bool AnyKeyReleased() const;
  // The back key: the device's back button, Backspace or Escape.
  bool BackPressed() const { return KeyPressed(kKeyBackspace) || KeyPressed(kKeyEscape); }
  bool BackReleased() const { return KeyReleased(kKeyBackspace) || KeyReleased(kKeyEscape); }

  // --- Drag gestures reported this frame, in order.
  const std::vector<DragEvent>& drags() const { return drags_; }

  // Identity when empty.
  void SetGuiMapping(GuiMapping mapping) { mapping_ = std::move(mapping); }
  GuiPoint ToGui(double window_x, double window_y) const;
  // GUI pixels a touch must travel before it counts as a drag.
  void set_drag_threshold(double gui_px) { drag_threshold_ = gui_px; }

  // Replays a script: each event is fed at its frame after the device's own
  // events, as touch 0 (the mouse) and the keys, so the game cannot tell it
  // from a player. Events of frames already run come at the next frame.
  void SetScript(InputScript script);
  // Feeds one more event as a script line would, at its frame or, when that
  // frame has run, at the next one; in the order given. The desktop build's
  // test drivers tap through it, so their taps are read like a player's.
  void Inject(const ScriptedInputEvent& event);

 protected:
  // Forgets what happened in the previous frame.
  void StartFrame();
  void FeedTouchDown(int touch, double x, double y);
  // Also moves a touch that is not held (the mouse hovering).
  void FeedTouchMove(int touch, double x, double y);
  void FeedTouchUp(int touch, double x, double y);
  void FeedKeyDown(int key);
  void FeedKeyUp(int key);
  // Lets go of every touch and key (the window lost focus).
  void FeedReleaseAll();
  // Feeds the script's events up to this frame.
  void FeedScript(std::uint64_t frame);
  // Works out this frame's drag reports.
  void FinishFrame();

 private:
  struct Touch {
    bool held = false;
    bool pressed = false;
    bool released = false;
    double x = 0;
    double y = 0;
    bool down_seen = false;  // went down and has not finished its gesture
    bool dragging = false;
    GuiPoint press;     // where it went down
    GuiPoint reported;  // position of the last drag report
    GuiPoint last_move;
  };
  struct Key {
    bool held = false;
    bool pressed = false;
    bool released = false;
  };
  void FeedEvent(const ScriptedInputEvent& e);
  const Touch* GetTouch(int touch) const;
  const Key* GetKey(int key) const;

  std::array<Touch, kMaxTouches> touches_{};
  std::array<Key, kKeyCount> keys_{};
  std::vector<DragEvent> drags_;
  GuiMapping mapping_;
  double drag_threshold_ = 6;
  InputScript script_;
  std::size_t script_next_ = 0;
  std::deque<ScriptedInputEvent> injected_;
};

}  // namespace eng
