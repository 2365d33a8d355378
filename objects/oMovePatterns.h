// Movement patterns: each sets its host's position, scale, rotation, opacity
// or frame as a pure function of the host's elapsed game time and its
// configuration, so every device computes the same course. Absolute patterns
// set the position, additive ones add to what the patterns before them set.
// The first ten travel by number (the tween pattern table); the others have
// no number and arrive as oStatic.
#pragma once

#include <cstdint>

#include "objects/oPattern.h"

inline constexpr double FIELD_CENTER_X = 446;
inline constexpr double FIELD_CENTER_Y = 224;

#define RUQ_PATTERN_TYPE(Type)   \
  class Type : public oPattern { \
    ENG_OBJECT(Type, oPattern)   \
  }

RUQ_PATTERN_TYPE(oStatic);
RUQ_PATTERN_TYPE(oAcceleration);
RUQ_PATTERN_TYPE(oAlertSpriteAnimate);
RUQ_PATTERN_TYPE(oMoveAlongAngle);
RUQ_PATTERN_TYPE(oMoveAround);
RUQ_PATTERN_TYPE(oMoveToStart);
RUQ_PATTERN_TYPE(oMoveToTarget);
RUQ_PATTERN_TYPE(oOrbitToAngle);
RUQ_PATTERN_TYPE(oPatrolOrthoAngle);
RUQ_PATTERN_TYPE(oWarnLineToTarget);
RUQ_PATTERN_TYPE(oPauseOrbitAngle);
RUQ_PATTERN_TYPE(oScalePunch);
RUQ_PATTERN_TYPE(oAlphaBlink);
RUQ_PATTERN_TYPE(oCircleAroundCenter);
RUQ_PATTERN_TYPE(oOrbitAroundObject);
RUQ_PATTERN_TYPE(oScaleX);
RUQ_PATTERN_TYPE(oImageSpin);

#undef RUQ_PATTERN_TYPE

// --- Per-host state of the patterns that keep any (host->GetPatternState<S>(type)).
struct MoveAlongAngleState : PatternState {
  bool snapping = false;  // wrapped and not yet back inside the field
  int snapped = 0;        // wraps so far
};
struct WarnLineState : PatternState {
  double sx = 0, sy = 0, dx = 0, dy = 0;  // line start and end
  double draw_x = 0, draw_y = 0;          // current tip
  int alert_icon = -1;                    // sprite of the tip icon
  double img_num = 0;                     // its frame
  std::uint32_t border_color = 0xFFFFFF;
  std::uint32_t fill_color = 0xFF6262;
};
struct AlphaBlinkState : PatternState {
  double alpha_min = 0.5, alpha_max = 1, alpha_interval = 500;
};
struct CircleAroundCenterState : PatternState {
  double interval = 2000, radius = 16;
  double init_angle = 0, init_dir = 0;  // kept for creators; not read
};
struct OrbitAroundObjectState : PatternState {
  double orbit_distance = 50, orbit_a_start = 0, orbit_a_speed = 30;
  bool orbit_clockwise = true;
};
struct ScaleXState : PatternState {
  double xscale_min = 1, xscale_max = 1.5, xscale_interval = 500;
};
struct ImageSpinState : PatternState {
  double init_angle = 0, spin_speed = 360;
};
