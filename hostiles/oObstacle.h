// Hazards: anything on the field that knocks a character out on contact. A
// hazard is shown and harmful only once its own clock has passed its init
// time; it is drawn with a shadow and, with a colour pair, recoloured; where
// it dies it may leave an effect and change the score.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/helper_fn.h"
#include "objects/oObject.h"
#include "widgets/particle_types.h"

class oObstacle : public oObject {
  ENG_OBJECT(oObstacle, oObject)
 public:
  void OnDestroy() override;
  void OnLateUpdate() override;
  void OnDraw() override;

  // Whether the character's hazard test counts it: active and not negative.
  bool Harmful() const { return _active && _threat_level >= 0; }

  // At or above 0 it hurts; a level other than 0 scores 5 times itself when
  // the hazard dies on the field (the start gate has -1).
  double _threat_level = 0;
  eng::InstanceId _owner_enemy_inst = KVL_NONE;
  double _offset_x = 0, _offset_y = 0;  // from the owner's body when spawned
  bool _active = false;
  double _shadow_y_offset = 4;
  // The effect made where the hazard dies (null: none) and the particle types
  // it takes when it is a particle emitter.
  const eng::TypeInfo* vfx_object_idx = nullptr;
  std::optional<std::vector<int>> vfx_pts;

 protected:
  // The sprite drawn: the own one, else the 4 x 4 stand-in.
  int DrawnSprite() const;
  // `spr` with the instance's frame, scales and angle, in black.
  void DrawShadow(int spr, double alpha);
  // A shader colour (fractions of 1) as the colour replacement takes it.
  static std::uint32_t ToColor(const ShaderColor& c);
};
