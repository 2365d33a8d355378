/*
 * Keeps the state of touches and keys, and derives from it what changed in a frame. StartFrame
 * clears the per-frame flags and drag list, the Feed* calls update the state, and FeedScript sends
 * scripted and injected events through those same calls. FinishFrame must follow the last feed, as
 * it compares each touch's final position with the stored ones to report drags.
 */
#include "engine/input.h"

#include <cmath>

namespace eng {

// Null for an index out of range, which the queries turn into false or 0.
const Input::Touch* Input::GetTouch(int touch) const {
  return touch >= 0 && touch < kMaxTouches ? &touches_[touch] : nullptr;
}

const Input::Key* Input::GetKey(int key) const {
  return key >= 0 && key < kKeyCount ? &keys_[key] : nullptr;
}

bool Input::TouchHeld(int touch) const {
  const Touch* t = GetTouch(touch);
  return t && t->held;
}

bool Input::TouchPressed(int touch) const {
  const Touch* t = GetTouch(touch);
  return t && t->pressed;
}

bool Input::TouchReleased(int touch) const {
  const Touch* t = GetTouch(touch);
  return t && t->released;
}

double Input::TouchX(int touch) const {
  const Touch* t = GetTouch(touch);
  return t ? t->x : 0;
}

double Input::TouchY(int touch) const {
  const Touch* t = GetTouch(touch);
  return t ? t->y : 0;
}

// Calling an empty std::function throws, so no mapping means the coordinates pass through.
GuiPoint Input::ToGui(double window_x, double window_y) const {
  return mapping_ ? mapping_(window_x, window_y) : GuiPoint{window_x, window_y};
}

GuiPoint Input::TouchGui(int touch) const {
  return ToGui(TouchX(touch), TouchY(touch));
}

bool Input::KeyHeld(int key) const {
  const Key* k = GetKey(key);
  return k && k->held;
}

bool Input::KeyPressed(int key) const {
  const Key* k = GetKey(key);
  return k && k->pressed;
}

bool Input::KeyReleased(int key) const {
  const Key* k = GetKey(key);
  return k && k->released;
}

bool Input::AnyKeyReleased() const {
  for (const Key& k : keys_) {
    if (k.released) return true;
  }
  return false;
}

// Held state, positions and unfinished gestures carry over; just the per-frame flags and reports
// go.
void Input::StartFrame() {
  for (Touch& t : touches_) t.pressed = t.released = false;
  for (Key& k : keys_) k.pressed = k.released = false;
  drags_.clear();
}

void Input::FeedTouchDown(int touch, double x, double y) {
  if (touch < 0 || touch >= kMaxTouches) return;
  Touch& t = touches_[touch];
  t.x = x;
  t.y = y;
  // A second down on a held touch updates its position but starts no new press.
  if (t.held) return;
  if (t.dragging) {
    // Up and down again within one frame: the first gesture ends here.
    drags_.push_back(
        {DragPhase::kEnd, touch, t.reported.x, t.reported.y, t.last_move.x, t.last_move.y});
    t.dragging = false;
  }
  t.held = true;
  t.pressed = true;
  // Outlives `held`, so FinishFrame still handles a touch that went down and up within one frame.
  t.down_seen = true;
  // Stored already mapped, so a later change of mapping does not shift the press point.
  t.press = t.reported = ToGui(x, y);
  t.last_move = {};
}

// Only the position is stored; several moves in one frame become a single drag report in
// FinishFrame.
void Input::FeedTouchMove(int touch, double x, double y) {
  if (touch < 0 || touch >= kMaxTouches) return;
  touches_[touch].x = x;
  touches_[touch].y = y;
}

void Input::FeedTouchUp(int touch, double x, double y) {
  if (touch < 0 || touch >= kMaxTouches) return;
  Touch& t = touches_[touch];
  // A repeated up reports no second release.
  if (!t.held) return;
  t.x = x;
  t.y = y;
  t.held = false;
  // `pressed` is left set, so a tap within one frame reads as both pressed and released. An open
  // drag ends in FinishFrame.
  t.released = true;
}

void Input::FeedKeyDown(int key) {
  if (key < 0 || key >= kKeyCount) return;
  Key& k = keys_[key];
  if (k.held) return;  // auto-repeat is not a new press
  k.held = true;
  k.pressed = true;
}

void Input::FeedKeyUp(int key) {
  if (key < 0 || key >= kKeyCount) return;
  Key& k = keys_[key];
  if (!k.held) return;
  k.held = false;
  k.released = true;
}

// Goes through the normal up calls, so held touches and keys report a release and the device's own
// late up is then ignored.
void Input::FeedReleaseAll() {
  for (int i = 0; i < kMaxTouches; ++i) FeedTouchUp(i, touches_[i].x, touches_[i].y);
  for (int k = 0; k < kKeyCount; ++k) FeedKeyUp(k);
}

void Input::SetScript(InputScript script) {
  script_ = std::move(script);
  script_next_ = 0;
}

void Input::Inject(const ScriptedInputEvent& event) {
  injected_.push_back(event);
}

void Input::FeedEvent(const ScriptedInputEvent& e) {
  using Kind = ScriptedInputEvent::Kind;
  switch (e.kind) {
    case Kind::kDown:
      FeedTouchDown(0, e.x, e.y);
      break;
    case Kind::kMove:
      FeedTouchMove(0, e.x, e.y);
      break;
    case Kind::kUp:
      FeedTouchUp(0, e.x, e.y);
      break;
    case Kind::kKeyDown:
      FeedKeyDown(e.key);
      break;
    case Kind::kKeyUp:
      FeedKeyUp(e.key);
      break;
  }
}

void Input::FeedScript(std::uint64_t frame) {
  // Stops at the first event of a later frame, so the script has to be in frame order. With events
  // at frames 3 and 5, a call for frame 4 feeds the first and leaves the second.
  for (; script_next_ < script_.size() && script_[script_next_].frame <= frame; ++script_next_) {
    FeedEvent(script_[script_next_]);
  }
  // Injected events follow the script's. Only the front is tested: one for frame 9 holds back one
  // for frame 4 queued behind it.
  while (!injected_.empty() && injected_.front().frame <= frame) {
    // Copied because pop_front destroys the element.
    const ScriptedInputEvent e = injected_.front();
    injected_.pop_front();
    FeedEvent(e);
  }
}

void Input::FinishFrame() {
  for (int i = 0; i < kMaxTouches; ++i) {
    Touch& t = touches_[i];
    // Skips a hovering mouse and touches whose gesture is over.
    if (!t.down_seen) continue;
    const GuiPoint now = ToGui(t.x, t.y);
    GuiPoint moved;
    if (!t.dragging) {
      // The distance must exceed the threshold. With a threshold of 6 and a press at (10, 10),
      // reaching (16, 10) reports nothing; (17, 10) gives a start at (10, 10) and then a move by
      // (7, 0).
      if (std::hypot(now.x - t.press.x, now.y - t.press.y) > drag_threshold_) {
        t.dragging = true;
        drags_.push_back({DragPhase::kStart, i, t.press.x, t.press.y, 0, 0});
        moved = {now.x - t.press.x, now.y - t.press.y};
      }
    } else {
      moved = {now.x - t.reported.x, now.y - t.reported.y};
    }
    const bool has_moved = moved.x != 0 || moved.y != 0;
    if (t.dragging && has_moved) {
      drags_.push_back({DragPhase::kMove, i, now.x, now.y, moved.x, moved.y});
      t.reported = now;
    }
    // Runs after the start and move reports, so a quick flick can yield start, move and end in one
    // frame.
    if (!t.held) {
      if (t.dragging) {
        // A finger often lifts where it last moved to. If the previous frame moved it by 4 and
        // this one by 0, the end carries 4.
        const GuiPoint last = has_moved ? moved : t.last_move;
        drags_.push_back({DragPhase::kEnd, i, now.x, now.y, last.x, last.y});
      }
      t.dragging = false;
      t.down_seen = false;
    }
    // Stored even when zero, so a frame at rest clears the movement an end would carry.
    t.last_move = moved;
  }
}

}  // namespace eng
