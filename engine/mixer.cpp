/*
 * Mixes playing sounds into a block of float samples, one per frame. AddClip stores clips by id,
 * Play starts a voice that reads one of them at its own fractional position, and Mix moves the
 * voices on, adds them up and removes those that ended. A voice shares ownership of its clip data,
 * so a clip replaced while it sounds plays on from the old samples. Voices stay in the order they
 * started, which Play uses to find the oldest.
 */
#include "engine/mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

// The minimum of 1 keeps Play from dividing by a zero rate and from looking for a voice to drop in
// an empty list.
Mixer::Mixer(int output_rate, int max_voices)
    : output_rate_(std::max(1, output_rate)),
      max_voices_(static_cast<std::size_t>(std::max(1, max_voices))) {}

// A new clip under a known id keeps the pitch set for that id. Null clips are refused, so other
// methods read slot.clip without a check.
void Mixer::AddClip(ClipId id, std::shared_ptr<const Clip> clip) {
  if (id < 0 || !clip) return;
  ClipSlot& slot = clips_[id];
  slot.clip = std::move(clip);
}

const Clip* Mixer::GetClip(ClipId id) const {
  auto it = clips_.find(id);
  return it == clips_.end() ? nullptr : it->second.clip.get();
}

ClipId Mixer::FindClip(std::string_view name) const {
  for (const auto& [id, slot] : clips_) {
    if (slot.clip->name == name) return id;
  }
  return -1;
}

double Mixer::ClipLength(ClipId id) const {
  const Clip* c = GetClip(id);
  if (!c || c->sample_rate <= 0) return 0;
  return static_cast<double>(c->frames) / c->sample_rate;
}

// Reaches only voices started later, since Play folds the pitch into the voice's step.
void Mixer::SetClipPitch(ClipId id, double pitch) {
  auto it = clips_.find(id);
  // A pitch of 0 or less would freeze a voice forever; such values are refused.
  if (it != clips_.end() && pitch > 0 && std::isfinite(pitch)) it->second.pitch = pitch;
}

double Mixer::ClipPitch(ClipId id) const {
  auto it = clips_.find(id);
  return it == clips_.end() ? 1 : it->second.pitch;
}

VoiceId Mixer::Play(ClipId id, double priority, bool loop, double gain) {
  auto it = clips_.find(id);
  if (it == clips_.end()) return kNoVoice;
  const ClipSlot& slot = it->second;
  // Tested before a voice is dropped, so a refused sound silences nothing.
  if (slot.clip->frames == 0 || slot.clip->sample_rate <= 0) return kNoVoice;
  if (voices_.size() >= max_voices_) {
    // The oldest of the lowest priority makes room, unless it outranks this one.
    auto lowest =
        std::min_element(voices_.begin(), voices_.end(),
                         [](const Voice& a, const Voice& b) { return a.priority < b.priority; });
    // On equal priority the newer sound wins the place.
    if (lowest->priority > priority) return kNoVoice;
    voices_.erase(lowest);
  }
  Voice v;
  v.id = next_voice_++;
  v.clip = id;
  v.data = slot.clip;
  // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output moves by 0.5.
  v.step = slot.pitch * slot.clip->sample_rate / output_rate_;
  v.gain = v.target = std::isfinite(gain) ? std::max(0.0, gain) : 1.0;
  v.priority = priority;
  v.loop = loop;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

Mixer::Voice* Mixer::FindVoice(VoiceId voice) {
  for (Voice& v : voices_) {
    if (v.id == voice) return &v;
  }
  return nullptr;
}

const Mixer::Voice* Mixer::FindVoice(VoiceId voice) const {
  return const_cast<Mixer*>(this)->FindVoice(voice);
}

void Mixer::SetGain(VoiceId voice, double gain, double fade_ms) {
  Voice* v = FindVoice(voice);
  if (!v || !std::isfinite(gain)) return;
  gain = std::max(0.0, gain);
  const double frames = std::isfinite(fade_ms) ? fade_ms * output_rate_ / 1000.0 : 0;
  if (frames < 1) {
    v->gain = v->target = gain;
    v->fade_left = 0;
    v->gain_step = 0;
    return;
  }
  v->target = gain;
  v->fade_left = static_cast<std::size_t>(std::llround(frames));
  // A fade of 100 ms at 48000 Hz lasts 4800 frames. It starts from the present gain, so a fade
  // begun during another one does not jump.
  v->gain_step = (gain - v->gain) / static_cast<double>(v->fade_left);
}

double Mixer::Gain(VoiceId voice) const {
  const Voice* v = FindVoice(voice);
  return v ? v->gain : 0;
}

bool Mixer::IsVoicePlaying(VoiceId voice) const {
  return FindVoice(voice) != nullptr;
}

bool Mixer::IsClipPlaying(ClipId id) const {
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.clip == id; });
}

ClipId Mixer::VoiceClip(VoiceId voice) const {
  const Voice* v = FindVoice(voice);
  return v ? v->clip : -1;
}

void Mixer::Stop(VoiceId voice) {
  std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void Mixer::StopClip(ClipId id) {
  std::erase_if(voices_, [&](const Voice& v) { return v.clip == id; });
}

void Mixer::StopAll() {
  voices_.clear();
}

bool Mixer::Run(Voice& v, float* out, std::size_t frames) const {
  const Clip& c = *v.data;
  const double len = static_cast<double>(c.frames);
  const std::size_t have = std::min(c.frames, c.samples.size());
  if (!out || have == 0) {
    // Nothing to hear: move position and fade on in one step.
    if (v.fade_left > 0) {
      const std::size_t n = std::min(v.fade_left, frames);
      v.fade_left -= n;
      v.gain = v.fade_left == 0 ? v.target : v.gain + v.gain_step * static_cast<double>(n);
    }
    v.pos += v.step * static_cast<double>(frames);
    if (v.pos < len) return true;
    if (!v.loop) return false;
    // One call may cover several rounds: position 3500 in a clip of 1000 frames becomes 500.
    v.pos = std::fmod(v.pos, len);
    return true;
  }
  for (std::size_t i = 0; i < frames; ++i) {
    const auto i0 = static_cast<std::size_t>(v.pos);
    std::size_t i1 = i0 + 1;
    // At the last frame a loop blends into its first sample, while a single play holds the last
    // one.
    if (i1 >= c.frames) i1 = v.loop ? 0 : i0;
    const float a = i0 < have ? c.samples[i0] : 0.0f;
    const float b = i1 < have ? c.samples[i1] : 0.0f;
    const double t = v.pos - static_cast<double>(i0);
    // Position 2.25 gives three quarters of sample 2 and one quarter of sample 3. Muting skips
    // only this line, so position and fade keep moving.
    if (!muted_) out[i] += static_cast<float>((a + (b - a) * t) * v.gain);
    if (v.fade_left > 0) {
      --v.fade_left;
      v.gain = v.fade_left == 0 ? v.target : v.gain + v.gain_step;
    }
    v.pos += v.step;
    if (v.pos >= len) {
      if (!v.loop) return false;
      v.pos = std::fmod(v.pos, len);
    }
  }
  return true;
}

void Mixer::Mix(float* out, std::size_t frames) {
  if (out) std::fill(out, out + frames, 0.0f);
  // Run advances the voice it is given, so each voice must pass through it just once per block.
  std::erase_if(voices_, [&](Voice& v) { return !Run(v, out, frames); });
  if (!out) return;
  // Limits the finished sum, not single voices: 0.9 + 0.8 - 0.8 stays 0.9.
  for (std::size_t i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace eng
