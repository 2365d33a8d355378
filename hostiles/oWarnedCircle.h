// The default enemy body: hidden, harmless and immune to lifetime and field
// exit for its warning time on its own clock, then shown once with the enemy's
// body sprite, its eyes, an optional sound and screen shake. Its look state
// (normal, hit, attack) changes eyes and colours.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "hostiles/oObstacle.h"

// Three colours of the recolour draw, matched by index.
using ColorTriple = std::array<ShaderColor, 3>;
using EyeOffsets = std::vector<std::array<double, 2>>;

class oWarnedCircle : public oObstacle {
  ENG_OBJECT(oWarnedCircle, oObstacle)
 public:
  void OnCreate() override;
  void OnDestroy() override;
  void OnLateUpdate() override;
  void OnDraw() override;

  // One eye per offset, one depth step in front of the body.
  void CreateEnemyEyes();
  // Eyes follow the body's position and look.
  void UpdateEnemyEyes();
  // ENEMY_STATE_*: the look, with its eye offsets, eye scales and colours
  // where the per-state lists are set.
  void SetEnemyObjState(int state) override;
  // The sound and shake of activation.
  void ActivateAfterWarning();
  // A boss script's call through a call tween; nothing here.
  virtual void DoMainObjFn(const eng::Value& v) {}

  int _state = 0;
  int _is_boss = 0;
  bool _active_toggled = false;
  EyeOffsets _eye_offset_list;
  std::vector<double> _eye_image_xscale_list{1, 1};  // -1 mirrors that eye
  std::optional<std::vector<eng::InstanceId>> _eye_list;
  std::optional<std::array<EyeOffsets, 3>> _eye_state_offset_list;
  std::optional<std::array<std::vector<double>, 3>> _eye_state_image_xscale_list;
  std::optional<int> _active_sfx;  // SFX_* played at activation
  bool _active_screen_shake = false;
  // The recolour draw replaces the colours of `f_color` by those of `b_color`.
  // This target triple hides the base's fill/border pair: a body that only has
  // a CFG_COLOR pair is drawn plainly.
  std::optional<ColorTriple> f_color;
  std::optional<ColorTriple> b_color;
  // Per look state, a target triple or none (a plain draw in that state).
  std::optional<std::array<std::optional<ColorTriple>, 3>> _b_color_state_list;

 protected:
  // The sprite named by CFG_SPRITE (sprite asset 232 when absent).
  int ConfiguredSprite() const;
};
