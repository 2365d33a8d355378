// Input from SDL2's event queue, read once per frame in BeginFrame (nothing
// else in the program polls events). The mouse's first button is touch 0;
// touch-screen fingers take touches 0..4 in the order they go down (the mouse
// events SDL makes from fingers are ignored). Positions are window pixels.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>

#include "engine/input.h"

namespace eng {

class SdlInput final : public Input {
 public:
  SdlInput();
  ~SdlInput() override;
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  void BeginFrame(World& world) override;
  bool QuitRequested() const override { return quit_; }

  // Sees every event first (the graphics backend follows window resizes here).
  void SetEventObserver(std::function<void(const SDL_Event&)> observer) {
    observer_ = std::move(observer);
  }

  // Our key code for an SDL key, or -1.
  static int KeyCode(SDL_Keycode key);

 private:
  void Handle(const SDL_Event& e);
  int FingerSlot(SDL_FingerID finger, bool claim);
  static void FingerToWindow(const SDL_TouchFingerEvent& f, double& x, double& y);

  std::function<void(const SDL_Event&)> observer_;
  struct Finger {
    bool used = false;
    SDL_FingerID id = 0;
  };
  std::array<Finger, kMaxTouches> fingers_{};
  bool quit_ = false;
  bool to_background_ = false;  // reported as a system result once the events are read
};

}  // namespace eng
