// Gives a world the audio and input backends of the desktop build: SDL's
// device and events with a window, silent audio and scripted input without.
#pragma once

namespace eng {

class World;

void InstallAudioAndInput(World& world, bool headless);

}  // namespace eng
