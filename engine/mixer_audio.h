// The audio interface over our mixer, shared by the real and the silent
// backend. Every call takes the lock, since a device pulls samples from the
// mixer on its own thread. Until a device does that, the voices move on with
// the world's local clock at the start of each frame, unheard.
#pragma once

#include <cstdint>
#include <mutex>

#include "engine/audio.h"
#include "engine/mixer.h"

namespace eng {

class MixerAudio : public Audio {
 public:
  explicit MixerAudio(int output_rate = 44100, int max_voices = 32);

  void BeginFrame(World& world) override;

  void RegisterClip(ClipId id, std::shared_ptr<const Clip> clip) override;
  bool HasClip(ClipId id) const override;
  double ClipLength(ClipId id) const override;
  ClipId FindClip(std::string_view name) const override;
  void SetClipPitch(ClipId id, double pitch) override;
  double ClipPitch(ClipId id) const override;

  VoiceId Play(ClipId id, double priority, bool loop, double gain = 1) override;
  void SetGain(VoiceId voice, double gain, double fade_ms = 0) override;
  double Gain(VoiceId voice) const override;
  bool IsVoicePlaying(VoiceId voice) const override;
  bool IsClipPlaying(ClipId id) const override;
  ClipId VoiceClip(VoiceId voice) const override;
  void Stop(VoiceId voice) override;
  void StopClip(ClipId id) override;
  void StopAll() override;
  void SetMuted(bool muted) override;
  bool Muted() const override;

 protected:
  // A device that pulls samples takes over the timing from the clock.
  void set_clock_driven(bool on) { clock_driven_ = on; }
  bool clock_driven() const { return clock_driven_; }
  // For the device's thread.
  void MixLocked(float* out, std::size_t frames);
  int output_rate() const { return mixer_.output_rate(); }
  void ResetMixer(int output_rate, int max_voices);

 private:
  mutable std::mutex mutex_;
  Mixer mixer_;
  bool clock_driven_ = true;
  bool started_ = false;
  double start_ms_ = 0;
  std::uint64_t frames_done_ = 0;
};

}  // namespace eng
