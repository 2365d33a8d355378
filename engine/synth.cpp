/*
 * Mixes synthesised tones into one float buffer and turns the sum into a clip. The constructor
 * fixes the length, each Add sums a tone over what is already there, and Finish scales the whole
 * to a peak and moves the samples out. The noise state lives in the buffer and runs on from tone
 * to tone, so the order of the Add calls shapes the noise.
 */
#include "engine/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng::synth {

// Twelve notes double the frequency: 81 gives 440 * 2^(12/12) = 880.
double NoteHz(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// The size uses the clamped rate_, so rate_ has to be initialised before data_; a negative
// duration gives an empty buffer.
Buffer::Buffer(int sample_rate, double seconds, bool loop)
    : rate_(std::max(1, sample_rate)),
      loop_(loop),
      data_(static_cast<std::size_t>(std::max(0.0, std::round(seconds * rate_))), 0.0f) {}

void Buffer::Add(const Tone& t) {
  if (data_.empty() || t.length <= 0) return;
  const auto start = static_cast<std::int64_t>(std::llround(t.at * rate_));
  const auto count = static_cast<std::int64_t>(std::llround(t.length * rate_));
  const auto size = static_cast<std::int64_t>(data_.size());
  // Glide and decay advance by a fixed factor per sample.
  const double glide = t.hz_end > 0 && t.hz > 0
                           ? std::exp(std::log(t.hz_end / t.hz) / static_cast<double>(count))
                           : 1.0;
  const double fall = t.decay > 0 ? std::exp(-t.decay / rate_) : 1.0;
  double base_hz = t.hz;
  double decayed = 1;
  double phase = 0;
  double low = 0;
  for (std::int64_t i = 0; i < count; ++i, base_hz *= glide) {
    std::int64_t at = start + i;
    if (loop_) {
      // The remainder of a negative position is negative, hence the correction: -1 in 100 samples
      // becomes 99.
      at %= size;
      if (at < 0) at += size;
    } else if (at < 0 || at >= size) {
      continue;
    }
    const double time = static_cast<double>(i) / rate_;
    double hz = base_hz;
    if (t.vibrato_hz > 0) {
      hz *= std::pow(
          2.0, t.vibrato_semitones / 12.0 * std::sin(2 * std::numbers::pi * t.vibrato_hz * time));
    }
    // Summing steps, rather than computing phase from time, lets glide and vibrato bend the pitch
    // without jumps in the wave.
    phase += hz / rate_;
    phase -= std::floor(phase);
    double s = 0;
    switch (t.wave) {
      case Wave::kSine:
        s = std::sin(2 * std::numbers::pi * phase);
        break;
      case Wave::kTriangle:
        s = 1 - 4 * std::abs(phase - 0.5);
        break;
      case Wave::kSquare:
        s = phase < 0.5 ? 0.7 : -0.7;
        break;
      case Wave::kSaw:
        s = (2 * phase - 1) * 0.8;
        break;
      case Wave::kNoise: {
        noise_ = noise_ * 1664525u + 1013904223u;
        // The shift leaves 24 bits, so this spans -1 to just under 1.
        const double white = static_cast<double>(noise_ >> 8) / 8388608.0 - 1.0;
        low = low * t.smooth + white * (1 - t.smooth);
        s = low;
        break;
      }
    }
    double env = t.attack > 0 ? std::min(1.0, time / t.attack) : 1.0;
    if (time > t.attack) {
      decayed *= fall;
      env *= decayed;
    }
    const double left = t.length - time;
    if (t.release > 0 && left < t.release) env *= std::max(0.0, left / t.release);
    data_[static_cast<std::size_t>(at)] += static_cast<float>(s * env * t.gain);
  }
}

Clip Buffer::Finish(std::string name, double peak) {
  float top = 0;
  for (float s : data_) top = std::max(top, std::abs(s));
  // A silent buffer stays as it is, which avoids dividing by zero.
  if (top > 0) {
    const auto scale = static_cast<float>(peak / top);
    for (float& s : data_) s *= scale;
  }
  Clip c;
  c.name = std::move(name);
  c.sample_rate = rate_;
  c.frames = data_.size();
  c.samples = std::move(data_);
  data_.clear();
  return c;
}

}  // namespace eng::synth
