// Small synthesiser for the game's own sounds: enveloped tones of simple
// waves or filtered noise, written into a clip buffer. A looping buffer wraps
// what runs past its end back to its start, so a tune loops without a seam.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace eng::synth {

enum class Wave { kSine, kTriangle, kSquare, kSaw, kNoise };

struct Tone {
  Wave wave = Wave::kSine;
  double hz = 440;
  double hz_end = 0;  // 0: steady; else glides (exponentially) to this by the end
  double at = 0;      // start, seconds into the buffer
  double length = 0.2;
  double attack = 0.005;
  double release = 0.03;  // linear fade at the end
  double decay = 0;       // exponential fall per second after the attack (0: none)
  double gain = 0.5;
  double vibrato_hz = 0;
  double vibrato_semitones = 0;
  double smooth = 0;  // noise only: 0 white .. close to 1 dull (one-pole low-pass)
};

// Frequency of a MIDI note (69 = A4 = 440 Hz).
double NoteHz(double midi);

class Buffer {
 public:
  Buffer(int sample_rate, double seconds, bool loop);
  void Add(const Tone& tone);
  // Scales the buffer to the given peak and hands it over as a clip.
  Clip Finish(std::string name, double peak);
  int sample_rate() const { return rate_; }
  std::size_t frames() const { return data_.size(); }

 private:
  int rate_;
  bool loop_;
  std::vector<float> data_;
  std::uint32_t noise_ = 0x1234567u;
};

}  // namespace eng::synth
