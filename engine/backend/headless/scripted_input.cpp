/*
 * Turns calls made between frames into input events. Each call only appends to one queue, and
 * BeginFrame feeds the queue to the Input base in call order, between StartFrame and FinishFrame,
 * then empties it.
 */
#include "engine/backend/headless/scripted_input.h"

#include "engine/world.h"

namespace eng {

void ScriptedInput::Press(int touch, double x, double y) {
  queue_.push_back({Kind::kDown, touch, x, y});
}
void ScriptedInput::Move(int touch, double x, double y) {
  queue_.push_back({Kind::kMove, touch, x, y});
}
void ScriptedInput::Release(int touch, double x, double y) {
  queue_.push_back({Kind::kUp, touch, x, y});
}
void ScriptedInput::Release(int touch) {
  queue_.push_back({Kind::kUpHere, touch, 0, 0});
}
void ScriptedInput::KeyDown(int key) {
  queue_.push_back({Kind::kKeyDown, key, 0, 0});
}
void ScriptedInput::KeyUp(int key) {
  queue_.push_back({Kind::kKeyUp, key, 0, 0});
}

void ScriptedInput::BeginFrame(World& world) {
  StartFrame();
  for (const Event& e : queue_) {
    switch (e.kind) {
      case Kind::kDown:
        FeedTouchDown(e.code, e.x, e.y);
        break;
      case Kind::kMove:
        FeedTouchMove(e.code, e.x, e.y);
        break;
      case Kind::kUp:
        FeedTouchUp(e.code, e.x, e.y);
        break;
      case Kind::kUpHere:
        // The position is looked up now, not when Release was queued, so a Move queued just before
        // it counts: Move to 5,5 then Release lifts at 5,5.
        FeedTouchUp(e.code, TouchX(e.code), TouchY(e.code));
        break;
      case Kind::kKeyDown:
        FeedKeyDown(e.code);
        break;
      case Kind::kKeyUp:
        FeedKeyUp(e.code);
        break;
    }
  }
  queue_.clear();
  FeedScript(world.frame());
  FinishFrame();
}

}  // namespace eng
