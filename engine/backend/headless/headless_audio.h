// Silent audio: no device, but voices start, loop, fade and end on the
// world's clock exactly as they would be heard, so the game's sound rules can
// be tested and a headless run behaves like a windowed one.
#pragma once

#include "engine/mixer_audio.h"

namespace eng {

class HeadlessAudio final : public MixerAudio {
 public:
  HeadlessAudio() = default;
};

}  // namespace eng
