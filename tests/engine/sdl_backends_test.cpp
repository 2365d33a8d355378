/*
 * Drives the SDL input and audio back ends through a world. The input tests put hand-made events
 * on SDL's own queue, run one frame and then ask the back end what it made of them, so events have
 * to be pushed before RunFrame. Each test moves its back end into the world and keeps a plain
 * pointer for the questions, which is good only while the world holds the back end.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/backend/sdl/sdl_audio.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/world.h"

namespace {

// SDL_PushEvent gives 1 only for a queued event; 0 means a filter dropped it and a negative value
// is an error. A failed ASSERT leaves this helper, not the test that called it.
void Push(SDL_Event e) {
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 0.25f;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  return e;
}

TEST(SdlInput, MouseIsTouchZeroAndFingersTakeFreeTouches) {
  eng::World world;
  auto owned = std::make_unique<eng::SdlInput>();
  eng::SdlInput* in = owned.get();
  world.set_input(std::move(owned));

  Push(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 40, 30));
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 1, 1));  // made from a finger
  Push(Finger(SDL_FINGERDOWN, 77));
  Push(Finger(SDL_FINGERDOWN, 78));
  world.RunFrame();
  EXPECT_TRUE(in->TouchPressed(0));
  // Still 40, not 1: the mouse event made from a finger is ignored, or that finger would count
  // twice.
  EXPECT_DOUBLE_EQ(in->TouchX(0), 40);
  EXPECT_DOUBLE_EQ(in->TouchY(0), 30);
  EXPECT_TRUE(in->TouchPressed(1));
  EXPECT_TRUE(in->TouchPressed(2));
  EXPECT_FALSE(in->TouchHeld(3));

  // Finger 77 holds touch 1 as the first to arrive. Lifting it must leave finger 78 on touch 2,
  // not move it down.
  Push(Finger(SDL_FINGERUP, 77));
  Push(MouseButton(SDL_MOUSEBUTTONUP, 0, 41, 31));
  world.RunFrame();
  EXPECT_TRUE(in->TouchReleased(1));
  EXPECT_TRUE(in->TouchHeld(2));
  EXPECT_TRUE(in->TouchReleased(0));
  EXPECT_FALSE(in->QuitRequested());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  world.RunFrame();
  EXPECT_TRUE(in->QuitRequested());
}

TEST(SdlInput, KeysMapToTheGamesCodes) {
  struct Case {
    SDL_Keycode sdl;
    int code;
  };
  // Two SDL keys may share one code, as Backspace and the back key do; a key without a code gives
  // -1.
  const Case cases[] = {{SDLK_ESCAPE, eng::kKeyEscape},
                        {SDLK_BACKSPACE, eng::kKeyBackspace},
                        {SDLK_AC_BACK, eng::kKeyBackspace},
                        {SDLK_SPACE, eng::kKeySpace},
                        {SDLK_LEFT, eng::kKeyLeft},
                        {SDLK_UP, eng::kKeyUp},
                        {SDLK_RIGHT, eng::kKeyRight},
                        {SDLK_DOWN, eng::kKeyDown},
                        {SDLK_a, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(eng::SdlInput::KeyCode(c.sdl), c.code);
  }
  eng::World world;
  auto owned = std::make_unique<eng::SdlInput>();
  eng::SdlInput* in = owned.get();
  world.set_input(std::move(owned));
  Push(Key(SDL_KEYDOWN, SDLK_SPACE));
  world.RunFrame();
  EXPECT_TRUE(in->KeyPressed(eng::kKeySpace));
  // Losing the window lets go of what was held.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  world.RunFrame();
  EXPECT_TRUE(in->KeyReleased(eng::kKeySpace));
  EXPECT_FALSE(in->KeyHeld(eng::kKeySpace));
}

TEST(SdlAudio, OpensAndPlaysOrFallsBackToTheClock) {
  eng::World world;
  auto owned = std::make_unique<eng::SdlAudio>(&world.log());
  eng::SdlAudio* audio = owned.get();
  world.set_audio(std::move(owned));
  auto clip = std::make_shared<eng::Clip>();
  clip->frames = 2205;
  clip->samples.assign(clip->frames, 0.25f);
  audio->RegisterClip(3, clip);
  // Holds with or without a sound device: only the wish for samples depends on it, while the voice
  // below must count as playing either way.
  EXPECT_EQ(audio->WantsSamples(), audio->has_device());
  const eng::VoiceId v = audio->Play(3, 0, true);
  EXPECT_TRUE(audio->IsVoicePlaying(v));
  audio->SetGain(v, 0.5, 100);
  world.RunFrame();
  audio->StopAll();
  EXPECT_FALSE(audio->IsClipPlaying(3));
}

}  // namespace
