/*
 * Guards one Mixer with a mutex and passes the audio calls on to it, so the game and a device's
 * thread never touch its voices at once. Time reaches the voices by one of two routes: BeginFrame
 * turns the world's clock into a count of output frames and mixes them to a null buffer, or, with
 * the clock switched off, a device calls MixLocked. The mutex is not recursive, so a method here
 * must not call another locking one while it holds the lock.
 */
#include "engine/mixer_audio.h"

#include <cmath>

#include "engine/world.h"

namespace eng {

MixerAudio::MixerAudio(int output_rate, int max_voices) : mixer_(output_rate, max_voices) {}

void MixerAudio::ResetMixer(int output_rate, int max_voices) {
  std::lock_guard lock(mutex_);
  // The new mixer starts empty: clips, pitches, voices and the mute setting are gone, and voice
  // numbers begin again at kFirstVoice.
  mixer_ = Mixer(output_rate, max_voices);
}

void MixerAudio::BeginFrame(World& world) {
  if (!clock_driven_) return;
  const double now = world.clock().LocalMs();
  if (!started_) {
    started_ = true;
    start_ms_ = now;
    return;
  }
  // Counted from the start, so rounding never adds up over a long run.
  const double due = std::floor((now - start_ms_) * mixer_.output_rate() / 1000.0);
  // At 44100 Hz, 16 ms after the start gives 705 frames and 32 ms gives 1411, so the second step
  // mixes 706. A clock that stands still or runs back stops here, which also keeps the unsigned
  // subtraction below from wrapping.
  if (due <= static_cast<double>(frames_done_)) return;
  const auto target = static_cast<std::uint64_t>(due);
  std::lock_guard lock(mutex_);
  mixer_.Mix(nullptr, static_cast<std::size_t>(target - frames_done_));
  frames_done_ = target;
}

void MixerAudio::MixLocked(float* out, std::size_t frames) {
  std::lock_guard lock(mutex_);
  mixer_.Mix(out, frames);
}

void MixerAudio::RegisterClip(ClipId id, std::shared_ptr<const Clip> clip) {
  std::lock_guard lock(mutex_);
  mixer_.AddClip(id, std::move(clip));
}

bool MixerAudio::HasClip(ClipId id) const {
  std::lock_guard lock(mutex_);
  // The pointer is only compared under the lock, never handed out.
  return mixer_.GetClip(id) != nullptr;
}

double MixerAudio::ClipLength(ClipId id) const {
  std::lock_guard lock(mutex_);
  return mixer_.ClipLength(id);
}

ClipId MixerAudio::FindClip(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return mixer_.FindClip(name);
}

void MixerAudio::SetClipPitch(ClipId id, double pitch) {
  std::lock_guard lock(mutex_);
  mixer_.SetClipPitch(id, pitch);
}

double MixerAudio::ClipPitch(ClipId id) const {
  std::lock_guard lock(mutex_);
  return mixer_.ClipPitch(id);
}

VoiceId MixerAudio::Play(ClipId id, double priority, bool loop, double gain) {
  std::lock_guard lock(mutex_);
  return mixer_.Play(id, priority, loop, gain);
}

void MixerAudio::SetGain(VoiceId voice, double gain, double fade_ms) {
  std::lock_guard lock(mutex_);
  mixer_.SetGain(voice, gain, fade_ms);
}

double MixerAudio::Gain(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  return mixer_.Gain(voice);
}

bool MixerAudio::IsVoicePlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  return mixer_.IsVoicePlaying(voice);
}

bool MixerAudio::IsClipPlaying(ClipId id) const {
  std::lock_guard lock(mutex_);
  return mixer_.IsClipPlaying(id);
}

ClipId MixerAudio::VoiceClip(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  return mixer_.VoiceClip(voice);
}

void MixerAudio::Stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  mixer_.Stop(voice);
}

void MixerAudio::StopClip(ClipId id) {
  std::lock_guard lock(mutex_);
  mixer_.StopClip(id);
}

void MixerAudio::StopAll() {
  std::lock_guard lock(mutex_);
  mixer_.StopAll();
}

void MixerAudio::SetMuted(bool muted) {
  std::lock_guard lock(mutex_);
  mixer_.SetMuted(muted);
}

bool MixerAudio::Muted() const {
  std::lock_guard lock(mutex_);
  return mixer_.Muted();
}

}  // namespace eng
