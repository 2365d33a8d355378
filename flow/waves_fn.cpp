#include "flow/waves_fn.h"

#include <cmath>
#include <utility>

#include "core/helper_fn.h"
#include "engine/paths.h"
#include "engine/world.h"

namespace {

struct WaveIndexSource {
  eng::InstanceId scoreboard = KVL_NONE;
  std::function<double(const eng::Instance&)> read;
};

double lerp(double a, double b, double t) {
  return a + (b - a) * t;
}

// `step` × (value div `step`), div truncating.
double RoundDownTo(double value, double step) {
  return step * std::trunc(value / step);
}

}  // namespace

void SetWaveIndexSource(eng::InstanceId scoreboard,
                        std::function<double(const eng::Instance&)> read) {
  WaveIndexSource& s = eng::World::Current().Get<WaveIndexSource>();
  s.scoreboard = scoreboard;
  s.read = std::move(read);
}

double CurrentWaveIndex() {
  eng::World& w = eng::World::Current();
  const WaveIndexSource& s = w.Get<WaveIndexSource>();
  const eng::Instance* board = s.read ? w.Find(s.scoreboard) : nullptr;
  return board ? s.read(*board) : 0;
}

double GetDifficulty01(double steps) {
  // clamp01 alone would let the NaN of 0 / 0 through.
  const double d = CurrentWaveIndex() / steps;
  return std::isnan(d) ? 0 : clamp01(d);
}

double GetSlideInTime() {
  return RoundDownTo(lerp(3000, 2000, GetDifficulty01()), 100);
}

double GetLoopPathTime() {
  const double d = GetDifficulty01();
  return RoundDownTo(lerp(4000, 2000, d * d), 100);
}

double GetBulletWarnTime() {
  return RoundDownTo(lerp(2000, 1200, GetDifficulty01()), 50);
}

std::array<double, 2> GetSlideInPosition(double x, double y) {
  const double distances[4] = {std::abs(x), std::abs(y), std::abs(PLAY_FIELD_WIDTH - x),
                               std::abs(PLAY_FIELD_HEIGHT - y)};
  double nearest = PLAY_FIELD_WIDTH;
  int edge = -1;
  for (int i = 0; i < 4; ++i) {
    if (distances[i] < nearest) {
      nearest = distances[i];
      edge = i;
    }
  }
  switch (edge) {
    case 0:
      return {-30, y};
    case 1:
      return {x, -30};
    case 2:
      return {PLAY_FIELD_WIDTH + 30, y};
    case 3:
      return {x, PLAY_FIELD_HEIGHT + 30};
    default:
      // Farther than a field width from every edge: no edge to come from.
      return {x, y};
  }
}

bool is_a_circle(double path) {
  const eng::PathDef* p = eng::PathRegistry::FindWithNodes(path);
  return p && p->node_count() == 2 && !p->name.empty() && p->name.back() == 'c';
}

std::array<double, 2> get_circle_center_xy(double path) {
  const eng::PathDef* p = eng::PathRegistry::FindWithNodes(path);
  if (!p) return {0, 0};
  const eng::PathPoint a = p->Node(0), b = p->Node(1);
  return a.x < b.x ? std::array<double, 2>{a.x, a.y} : std::array<double, 2>{b.x, b.y};
}

double get_circle_radius(double path) {
  const eng::PathDef* p = eng::PathRegistry::FindWithNodes(path);
  return p && p->length > 0 ? p->length : 50;
}
