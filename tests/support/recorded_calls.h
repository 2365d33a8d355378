// Records what enemies and hazards ask of the scoreboard and the progress
// services, by filling the per-world seams with recorders.
#pragma once

#include <utility>
#include <vector>

#include "engine/world.h"
#include "objects/progress_calls.h"
#include "objects/scoreboard_calls.h"

struct RecordedCalls {
  struct Demand {
    double time;
    eng::Value x, y, object;
  };
  std::vector<double> scores;
  std::vector<std::pair<eng::InstanceId, double>> wave_ends;  // instance, player
  std::vector<Demand> demands;
  std::vector<std::pair<int, double>> covers;
  std::vector<int> item_effects;

  RecordedCalls(const RecordedCalls&) = delete;  // the seams hold this one
  RecordedCalls& operator=(const RecordedCalls&) = delete;
  void Clear() {
    scores.clear();
    wave_ends.clear();
    demands.clear();
    covers.clear();
    item_effects.clear();
  }

  // With `wave_end_destroys`, DoWaveEndEffects destroys as the default does.
  explicit RecordedCalls(eng::World& w, bool wave_end_destroys = true) {
    auto& sb = w.Get<ScoreboardCalls>();
    sb.AddScore = [this](double a) { scores.push_back(a); };
    sb.DoWaveEndEffects = [this, &w, wave_end_destroys](eng::InstanceId i, double p) {
      wave_ends.emplace_back(i, p);
      if (wave_end_destroys) w.Destroy(i);
    };
    sb.EnqueueHammerDemand = [this](double t, const eng::Value& x, const eng::Value& y,
                                    const eng::Value& o) {
      demands.push_back({t, x, y, o});
    };
    auto& pc = w.Get<ProgressCalls>();
    pc.SetCoverData = [this](int k, double v) { covers.emplace_back(k, v); };
    pc.DoItemUIEffect = [this](int item) { item_effects.push_back(item); };
  }
};
