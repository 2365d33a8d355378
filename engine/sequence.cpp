/*
 * Runs looping keyframed sprites. Create files a sequence under a new id, Advance moves each one's
 * clock, and Draw samples the tracks at that clock through SampleTrack. Drawing does not change
 * the clock, so a sequence stands still unless Advance is called.
 */
#include "engine/sequence.h"

#include <cmath>

#include "engine/graphics.h"

namespace eng {

// Before the first key and after the last one the nearest key holds; there is no blend from the
// last key back to the first.
SequenceKey SampleTrack(const SequenceTrack& track, double t) {
  const auto& k = track.keys;
  if (k.empty()) return {};
  if (t <= k.front().t_ms) return k.front();
  for (std::size_t i = 1; i < k.size(); ++i) {
    if (t > k[i].t_ms) continue;
    const SequenceKey& a = k[i - 1];
    const SequenceKey& b = k[i];
    const double span = b.t_ms - a.t_ms;
    // With keys at 0 and 200 ms and x of 10 and 30, t = 50 gives f = 0.25 and x = 15.
    const double f = span > 0 ? (t - a.t_ms) / span : 1;
    auto mix = [f](double p, double q) { return p + (q - p) * f; };
    return {t,
            mix(a.x, b.x),
            mix(a.y, b.y),
            mix(a.frame, b.frame),
            mix(a.xscale, b.xscale),
            mix(a.yscale, b.yscale),
            mix(a.alpha, b.alpha)};
  }
  return k.back();
}

int Sequences::Create(std::string_view layer, SequenceDef def, double x, double y) {
  const int id = next_++;
  running_[id] = {std::string(layer), std::move(def), x, y, 0};
  return id;
}

void Sequences::Destroy(int id) {
  running_.erase(id);
}

double Sequences::TimeMs(int id) const {
  auto it = running_.find(id);
  return it == running_.end() ? 0 : it->second.t_ms;
}

void Sequences::Advance(double seconds) {
  for (auto& [id, r] : running_) {
    // fmod needs a divisor above 0, so a length of 0 or less counts as 1 ms.
    const double len = r.def.length_ms > 0 ? r.def.length_ms : 1;
    // The excess carries over the loop's end: at 990 of 1000 ms, a step of 0.016 s leads to 6.
    r.t_ms = std::fmod(r.t_ms + seconds * 1000, len);
  }
}

bool Sequences::AnyOn(std::string_view layer) const {
  for (const auto& [id, r] : running_)
    if (r.layer == layer) return true;
  return false;
}

void Sequences::Draw(std::string_view layer, Graphics& g) const {
  // The map walks ids upwards and ids only grow, so later sequences are drawn over earlier ones.
  for (const auto& [id, r] : running_) {
    if (r.layer != layer) continue;
    for (const SequenceTrack& track : r.def.tracks) {
      if (track.sprite < 0 || track.keys.empty()) continue;
      const SequenceKey s = SampleTrack(track, r.t_ms);
      g.DrawSprite(track.sprite, s.frame, r.x + s.x, r.y + s.y, s.xscale, s.yscale, 0, kWhite,
                   s.alpha);
    }
  }
}

}  // namespace eng
