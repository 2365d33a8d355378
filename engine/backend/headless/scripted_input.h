// Input without a device: tests and headless runs queue touches and keys,
// which arrive at the start of the next frame as real events would.
#pragma once

#include <vector>

#include "engine/input.h"

namespace eng {

class ScriptedInput final : public Input {
 public:
  void BeginFrame(World& world) override;
  bool QuitRequested() const override { return quit_; }

  void Press(int touch, double x, double y);
  void Move(int touch, double x, double y);
  void Release(int touch, double x, double y);
  void Release(int touch);  // where it is
  void KeyDown(int key);
  void KeyUp(int key);
  void RequestQuit() { quit_ = true; }

 private:
  enum class Kind { kDown, kMove, kUp, kUpHere, kKeyDown, kKeyUp };
  struct Event {
    Kind kind;
    int code;
    double x;
    double y;
  };
  std::vector<Event> queue_;
  bool quit_ = false;
};

}  // namespace eng
