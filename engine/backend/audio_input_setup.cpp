/*
 * Chooses both backends by one flag and gives the world ownership of them, so silent audio is
 * paired with scripted input and SDL audio with SDL input.
 */
#include "engine/backend/audio_input_setup.h"

#include <memory>

#include "engine/backend/headless/headless_audio.h"
#include "engine/backend/headless/scripted_input.h"
#include "engine/backend/sdl/sdl_audio.h"
#include "engine/backend/sdl/sdl_input.h"
#include "engine/world.h"

namespace eng {

void InstallAudioAndInput(World& world, bool headless) {
  if (headless) {
    world.set_audio(std::make_unique<HeadlessAudio>());
    world.set_input(std::make_unique<ScriptedInput>());
    return;
  }
  world.set_audio(std::make_unique<SdlAudio>(&world.log()));
  world.set_input(std::make_unique<SdlInput>());
}

}  // namespace eng
