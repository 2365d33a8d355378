// One SDL2 audio device fed by our mixer from SDL's audio thread. When no
// device can be opened the backend stays silent and keeps time by the clock.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/mixer_audio.h"

namespace eng {

class Log;

class SdlAudio final : public MixerAudio {
 public:
  // `log` (optional) gets a line when the device cannot be opened.
  explicit SdlAudio(Log* log = nullptr);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool WantsSamples() const override { return device_ != 0; }
  bool has_device() const { return device_ != 0; }

 private:
  static void Callback(void* user, Uint8* stream, int len);
  void Fill(float* out, int frames);

  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  int channels_ = 1;
  std::vector<float> mono_;  // sized at open; the callback never allocates
};

}  // namespace eng
