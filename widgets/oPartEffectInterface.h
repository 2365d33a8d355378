// The mix-in of widgets that own particle emitters for as long as they are
// shown: it keeps the emitters it made and clears them. The host supplies
// CreateCustomParticleObjs, which its room code or card layout replaces.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/value.h"

class oPartEffectInterface {
 public:
  virtual ~oPartEffectInterface() = default;

  // An oPartEmitter at depth -1000 at (x, y) when both are given, else at the
  // centre of the interface (in the UI particle system's coordinates).
  void create_particle_object(int system, std::vector<int> types, int frame_interval,
                              int max_frames, int per_burst, double width, double height,
                              double offset_x, double offset_y, std::optional<double> x = {},
                              std::optional<double> y = {});
  // Destroys the emitters that still exist; particles already out live on.
  void clearParticleObj();

  int partObj_idx = 0;
  std::vector<eng::InstanceId> partObjArray;
  std::function<void(oPartEffectInterface& host)> CreateCustomParticleObjs =
      [](oPartEffectInterface&) {};
};
