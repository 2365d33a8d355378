// Audio interface. Sounds are clips registered by number (the game's sound
// assets); playing one gives a voice. The base class plays nothing: every
// Play gives kNoVoice and nothing is ever playing.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend.h"

namespace eng {

// Clip numbers are small integers >= 0; voice numbers start at kFirstVoice
// and are never reused in a run, so a number says which of the two it is.
using ClipId = int;
using VoiceId = int;
inline constexpr VoiceId kNoVoice = -4;
inline constexpr VoiceId kFirstVoice = 100000;
inline bool IsVoiceId(int id) {
  return id >= kFirstVoice;
}

// One mono clip. `frames` is its length; the samples may be left empty where
// nothing is heard (a silent backend needs only the length).
struct Clip {
  std::string name;
  int sample_rate = 22050;
  std::size_t frames = 0;
  std::vector<float> samples;  // -1..1, `frames` long or empty
};

class Audio : public Backend {
 public:
  // Whether clips must carry their samples (false: their lengths are enough).
  virtual bool WantsSamples() const { return false; }

  // --- Clips.
  virtual void RegisterClip(ClipId id, std::shared_ptr<const Clip> clip) {}
  virtual bool HasClip(ClipId id) const { return false; }
  // Seconds; 0 for an unknown clip.
  virtual double ClipLength(ClipId id) const { return 0; }
  virtual ClipId FindClip(std::string_view name) const { return -1; }
  // Pitch (speed factor) of the voices the clip starts from now on. It stays
  // until set again.
  virtual void SetClipPitch(ClipId id, double pitch) {}
  virtual double ClipPitch(ClipId id) const { return 1; }

  // --- Voices.
  // Starts the clip from its beginning. With every voice busy, the voice of
  // the lowest priority gives way when it is not above this one's; otherwise
  // nothing starts and the result is kNoVoice. The voice is heard at `gain`
  // from its first sample: a device thread may mix before any later call.
  virtual VoiceId Play(ClipId id, double priority, bool loop, double gain = 1) { return kNoVoice; }
  // Moves the voice's gain to `gain` over `fade_ms` (at once for 0).
  virtual void SetGain(VoiceId voice, double gain, double fade_ms = 0) {}
  virtual double Gain(VoiceId voice) const { return 0; }
  virtual bool IsVoicePlaying(VoiceId voice) const { return false; }
  virtual bool IsClipPlaying(ClipId id) const { return false; }
  // The clip of a playing voice; -1 once it has ended.
  virtual ClipId VoiceClip(VoiceId voice) const { return -1; }
  virtual void Stop(VoiceId voice) {}
  virtual void StopClip(ClipId id) {}
  virtual void StopAll() {}

  // Silences the output as a whole; voices go on (and end) unheard.
  virtual void SetMuted(bool muted) {}
  virtual bool Muted() const { return false; }
};

}  // namespace eng
