/*
 * Turns SDL's queued events into key and touch feeds for the base input, one batch per frame.
 * BeginFrame opens the frame, drains the queue through the observer and then Handle, posts a
 * pending background notice, feeds the script and closes the frame. The finger table ties SDL's
 * finger ids to touch slots from press to release, and is emptied whenever everything is released
 * at once.
 */
#include "engine/backend/sdl/sdl_input.h"

#include "engine/world.h"

namespace eng {

// SDL counts subsystem starts, so the destructor's quit undoes just this one and leaves events
// running for other users.
SdlInput::SdlInput() {
  SDL_InitSubSystem(SDL_INIT_EVENTS);
}

SdlInput::~SdlInput() {
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

int SdlInput::KeyCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:  // a phone's back button
      return kKeyBackspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return kKeyEnter;
    case SDLK_ESCAPE:
      return kKeyEscape;
    case SDLK_SPACE:
      return kKeySpace;
    case SDLK_LEFT:
      return kKeyLeft;
    case SDLK_UP:
      return kKeyUp;
    case SDLK_RIGHT:
      return kKeyRight;
    case SDLK_DOWN:
      return kKeyDown;
    default:
      return -1;
  }
}

void SdlInput::BeginFrame(World& world) {
  StartFrame();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (observer_) observer_(e);
    Handle(e);
  }
  // Posted after the queue is drained, so several background events in one frame give a single
  // notice.
  if (to_background_) {
    to_background_ = false;
    world.PostAsync(AsyncKind::kSystem, Value::NewMap({{kSystemEventType, kSystemAppBackground}}));
  }
  FeedScript(world.frame());
  FinishFrame();
}

int SdlInput::FingerSlot(SDL_FingerID finger, bool claim) {
  for (int i = 0; i < kMaxTouches; ++i) {
    if (fingers_[i].used && fingers_[i].id == finger) return i;
  }
  if (!claim) return -1;
  for (int i = 0; i < kMaxTouches; ++i) {
    // A slot with no finger may still have its touch held, for instance touch 0 by the mouse, so
    // both are checked before claiming it.
    if (!fingers_[i].used && !TouchHeld(i)) {
      fingers_[i] = {true, finger};
      return i;
    }
  }
  return -1;  // a sixth finger is not followed
}

// SDL gives finger positions as fractions of the window: 0.5 across a window 800 wide becomes 400.
// With no window found the size stays 1 by 1 and the fractions pass through unchanged.
void SdlInput::FingerToWindow(const SDL_TouchFingerEvent& f, double& x, double& y) {
  SDL_Window* w = SDL_GetWindowFromID(f.windowID);
  if (!w) w = SDL_GetKeyboardFocus();
  int width = 1, height = 1;
  if (w) SDL_GetWindowSize(w, &width, &height);
  x = static_cast<double>(f.x) * width;
  y = static_cast<double>(f.y) * height;
}

void SdlInput::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      // Keys and buttons let go of while away would otherwise stay held.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        FeedReleaseAll();
        // Forgetting the fingers means a later move or lift from one still down finds no slot and
        // is ignored.
        fingers_ = {};
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      FeedReleaseAll();
      fingers_ = {};
      to_background_ = true;
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat) FeedKeyDown(KeyCode(e.key.keysym.sym));
      break;
    case SDL_KEYUP:
      FeedKeyUp(KeyCode(e.key.keysym.sym));
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        FeedTouchDown(0, e.button.x, e.button.y);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
        FeedTouchUp(0, e.button.x, e.button.y);
      }
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID) FeedTouchMove(0, e.motion.x, e.motion.y);
      break;
    case SDL_FINGERDOWN: {
      const int slot = FingerSlot(e.tfinger.fingerId, true);
      if (slot < 0) break;
      double x, y;
      FingerToWindow(e.tfinger, x, y);
      FeedTouchDown(slot, x, y);
      break;
    }
    case SDL_FINGERMOTION: {
      const int slot = FingerSlot(e.tfinger.fingerId, false);
      if (slot < 0) break;
      double x, y;
      FingerToWindow(e.tfinger, x, y);
      FeedTouchMove(slot, x, y);
      break;
    }
    case SDL_FINGERUP: {
      const int slot = FingerSlot(e.tfinger.fingerId, false);
      if (slot < 0) break;
      double x, y;
      FingerToWindow(e.tfinger, x, y);
      FeedTouchUp(slot, x, y);
      // Freed only after the release is fed, so the slot can go to the next finger.
      fingers_[slot].used = false;
      break;
    }
    default:
      break;
  }
}

}  // namespace eng
