// Our software mixer: clips by number, voices with gain (and gain fades),
// pitch and looping, mixed into one mono stream at the output rate. It knows
// no device and no thread; the audio backends put it behind a lock.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio.h"

namespace eng {

class Mixer {
 public:
  explicit Mixer(int output_rate = 44100, int max_voices = 32);

  int output_rate() const { return output_rate_; }

  void AddClip(ClipId id, std::shared_ptr<const Clip> clip);
  const Clip* GetClip(ClipId id) const;
  ClipId FindClip(std::string_view name) const;
  double ClipLength(ClipId id) const;
  void SetClipPitch(ClipId id, double pitch);
  double ClipPitch(ClipId id) const;

  VoiceId Play(ClipId id, double priority, bool loop, double gain = 1);
  void SetGain(VoiceId voice, double gain, double fade_ms);
  double Gain(VoiceId voice) const;
  bool IsVoicePlaying(VoiceId voice) const;
  bool IsClipPlaying(ClipId id) const;
  ClipId VoiceClip(VoiceId voice) const;
  void Stop(VoiceId voice);
  void StopClip(ClipId id);
  void StopAll();
  std::size_t voice_count() const { return voices_.size(); }

  void SetMuted(bool muted) { muted_ = muted; }
  bool Muted() const { return muted_; }

  // Writes the next `frames` output samples to `out` (overwritten, clipped to
  // -1..1). With a null `out` the voices move on exactly as far, unheard:
  // this is how a silent backend keeps time.
  void Mix(float* out, std::size_t frames);

 private:
  struct ClipSlot {
    std::shared_ptr<const Clip> clip;
    double pitch = 1;
  };
  struct Voice {
    VoiceId id = kNoVoice;
    ClipId clip = -1;
    std::shared_ptr<const Clip> data;
    double pos = 0;   // in clip frames
    double step = 1;  // clip frames per output frame
    double gain = 1;
    double target = 1;
    double gain_step = 0;
    std::size_t fade_left = 0;  // output frames
    double priority = 0;
    bool loop = false;
  };

  Voice* FindVoice(VoiceId voice);
  const Voice* FindVoice(VoiceId voice) const;
  // Moves one voice on by `frames`, adding its sound to `out` when given.
  // False when the voice has ended.
  bool Run(Voice& v, float* out, std::size_t frames) const;

  int output_rate_;
  std::size_t max_voices_;
  bool muted_ = false;
  std::unordered_map<ClipId, ClipSlot> clips_;
  std::vector<Voice> voices_;
  VoiceId next_voice_ = kFirstVoice;
};

}  // namespace eng
