// The patterns that change how their host looks: frame, scale, opacity,
// rotation, and the growing warning line.
#include <algorithm>
#include <cmath>

#include "core/helper_fn.h"
#include "core/twerp.h"
#include "engine/graphics.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "net/knet_codecs.h"
#include "net/knet_tables.h"
#include "objects/oMovePatterns.h"
#include "objects/oObject.h"
#include "objects/oTween.h"

namespace {

double Cfg(const oObject& h, int key, double def) {
  return h.GetPatternConfig(key, def);
}
// A span of 0 or less counts as complete, which also avoids dividing by zero.
double Progress(double e, double span) {
  return span > 0 ? clamp01(e / span) : 1.0;
}
// Position within a repeating cycle, 0..1.
double Cycle(double e, double period) {
  // At 1250 ms with a period of 500 this gives 250 / 500 = 0.5. Each full period drops back to 0,
  // so callers see a jump from the end value to the start value. A period of 0 or less holds at 1.
  return period > 0 ? clamp01(std::fmod(e, period) / period) : 1.0;
}

struct SpriteAnim {
  int frames = 1;
  double speed = 0;
  bool per_second = true;
};

// A sprite that is not in the art has one still frame.
SpriteAnim AnimOf(const oObject& h, int sprite) {
  const eng::SpriteDef* s = h.world().graphics().sprite(sprite);
  if (!s) return {};
  return {std::max(s->frames, 1), s->speed, s->speed_unit == eng::SpeedUnit::kPerSecond};
}

struct AlertSpriteAnimateImpl : Pattern {
  void Create(oObject& h, PatternState*) const override {
    h.SetPatternConfig(CFG_ANIM_TIME, 500);
    h.SetPatternConfig(CFG_ANIM_EASE, EASE_OUT_CUBIC);
    h.SetPatternConfig(CFG_ANIM_REVERSE, 0);
  }
  void EarlyUpdate(oObject& h, PatternState*) const override {
    // The configuration holds a network number, not a sprite index, so it is mapped before the
    // lookup.
    const int sprite = knet_sprite_index(WireInt(Cfg(h, CFG_SPRITE, 10)));
    // The last frame index: a sprite of 5 frames runs from 0 to 4, or from 4 to 0 in reverse, and
    // then stays on the final frame.
    const double n = std::max(AnimOf(h, sprite).frames - 1, 0);
    const bool reverse = Cfg(h, CFG_ANIM_REVERSE, 0) != 0;
    const double t = Progress(h.Elapsed(), Cfg(h, CFG_ANIM_TIME, 500));
    const double frame = std::round(twerp(static_cast<int>(Cfg(h, CFG_ANIM_EASE, EASE_OUT_CUBIC)),
                                          reverse ? n : 0, reverse ? 0 : n, t));
    h._img_idx = frame;
    // Only the tween children hand a frame to their target.
    if (h.IsA(oTween::StaticType()) && &h.type() != &oTween::StaticType()) h._tween_arg = frame;
  }
};

struct WarnLineToTargetImpl : PatternWith<WarnLineState> {
  void Create(oObject& h, PatternState*) const override {
    // Of the patterns here, this one alone has a Draw handler and sets this flag.
    h.perform_pattern_draw = true;
    // Coordinates are stored in unsigned form, so LateUpdate has to turn each one back, defaults
    // included.
    h.SetPatternConfig(CFG_FROM_X, to_unsigned_x(0));
    h.SetPatternConfig(CFG_FROM_Y, to_unsigned_y(0));
    h.SetPatternConfig(CFG_TO_X, to_unsigned_x(PLAY_FIELD_WIDTH));
    h.SetPatternConfig(CFG_TO_Y, to_unsigned_y(PLAY_FIELD_HEIGHT));
    h.SetPatternConfig(CFG_LIFETIME, 1000);
    h.SetPatternConfig(CFG_WARN_LINE_EASE, EASE_OUT_BACK);
  }
  // Rebuilds the line from configuration and elapsed time on each call and leaves the result in
  // the state for Draw. The host's own position is not touched.
  void LateUpdate(oObject& h, PatternState* s) const override {
    WarnLineState& st = Of(s);
    const double e = h.Elapsed();
    st.sx = to_signed_x(Cfg(h, CFG_FROM_X, to_unsigned_x(0)));
    st.sy = to_signed_y(Cfg(h, CFG_FROM_Y, to_unsigned_y(0)));
    st.dx = to_signed_x(Cfg(h, CFG_TO_X, to_unsigned_x(PLAY_FIELD_WIDTH)));
    st.dy = to_signed_y(Cfg(h, CFG_TO_Y, to_unsigned_y(PLAY_FIELD_HEIGHT)));
    const double t = Progress(e, Cfg(h, CFG_LIFETIME, 1000));
    const int ease = static_cast<int>(Cfg(h, CFG_WARN_LINE_EASE, EASE_OUT_BACK));
    // Both axes share one t and one ease, which keeps the tip on the straight line. The default
    // ease runs past the target before settling on it.
    st.draw_x = twerp(ease, st.sx, st.dx, t);
    st.draw_y = twerp(ease, st.sy, st.dy, t);
    st.alert_icon = knet_sprite_index(WireInt(Cfg(h, CFG_ALERT_ICON, 40)));
    const SpriteAnim anim = AnimOf(h, st.alert_icon);
    // A speed that is not per second counts per step, at 60 steps a second: 0.2 at 500 ms gives
    // 0.5 * 12 = 6 frames, the same as 12 per second.
    const double frames = e / 1000 * (anim.per_second ? anim.speed : 60 * anim.speed);
    // Rounding comes before the wrap so that the result stays below the frame count: with 4
    // frames, 3.7 becomes 4 and wraps to 0. AnimOf returns at least 1 frame, so the divisor is
    // never 0.
    st.img_num = std::fmod(std::round(frames), anim.frames);
  }
  void Draw(oObject& h, PatternState* s) const override {
    const WarnLineState& st = Of(s);
    eng::Graphics& g = h.world().graphics();
    const eng::Color color = g.color();
    // The border goes first and 6 wide; the 4 wide fill on top leaves one pixel of it showing
    // along each side.
    g.SetColor(st.border_color);
    g.DrawLineWidth(st.sx, st.sy, st.draw_x, st.draw_y, 6);
    g.SetColor(st.fill_color);
    g.DrawLineWidth(st.sx, st.sy, st.draw_x, st.draw_y, 4);
    g.SetColor(color);
    g.DrawSprite(st.alert_icon, st.img_num, st.draw_x, st.draw_y);
  }
};

// Repeats a rest, a growth and a shrink, the last two of equal length. With the defaults a cycle
// is 100 + 2 * 200 = 500 ms: at 650 ms p is 150, a quarter into the growth, and at 950 ms p is
// 450, three quarters into the shrink.
struct ScalePunchImpl : Pattern {
  void Create(oObject& h, PatternState*) const override {
    h.SetPatternConfig(CFG_PUNCH_SCALE_MIN, 1);
    h.SetPatternConfig(CFG_PUNCH_SCALE_MAX, 3);
    h.SetPatternConfig(CFG_PUNCH_REST, 100);
    h.SetPatternConfig(CFG_PUNCH_TIME, 200);
  }
  void EarlyUpdate(oObject& h, PatternState*) const override {
    const double rest = Cfg(h, CFG_PUNCH_REST, 100);
    const double phase = Cfg(h, CFG_PUNCH_TIME, 200);
    const double lo = Cfg(h, CFG_PUNCH_SCALE_MIN, 1);
    const double hi = Cfg(h, CFG_PUNCH_SCALE_MAX, 3);
    const double cycle = rest + 2 * phase;
    const double p = cycle > 0 ? std::fmod(h.Elapsed(), cycle) : 0;
    // Kept during the rest, and throughout when the phase is not positive, so the divisions below
    // never see a zero phase.
    double scale = 1;
    if (p >= rest && phase > 0) {
      scale = p < rest + phase ? twerp(EASE_OUT_EXPO, lo, hi, (p - rest) / phase)
                               : twerp(EASE_OUT_EXPO, hi, lo, (p - rest - phase) / phase);
    }
    h.image_xscale = h.image_yscale = scale;
  }
};

struct AlphaBlinkImpl : PatternWith<AlphaBlinkState> {
  void EarlyUpdate(oObject& h, PatternState* s) const override {
    const AlphaBlinkState& st = Of(s);
    // Fades from the maximum to the minimum, then jumps back as the cycle restarts. The ease
    // overshoots at both ends, so the opacity briefly passes either limit.
    h.image_alpha =
        twerp(EASE_INOUT_BACK, st.alpha_max, st.alpha_min, Cycle(h.Elapsed(), st.alpha_interval));
  }
};

struct ScaleXImpl : PatternWith<ScaleXState> {
  void EarlyUpdate(oObject& h, PatternState* s) const override {
    const ScaleXState& st = Of(s);
    // Stretches the width only, from minimum to maximum, and snaps back each interval. An interval
    // of 0 holds the maximum.
    h.image_xscale = twerp(EASE_INOUT_BACK, st.xscale_min, st.xscale_max,
                           Cycle(h.Elapsed(), st.xscale_interval));
  }
};

struct ImageSpinImpl : PatternWith<ImageSpinState> {
  // The angle and the host's lifetime count from game time 0.
  void Create(oObject& h, PatternState*) const override { h.SetInitTimestamp(0); }
  void EarlyUpdate(oObject& h, PatternState* s) const override {
    const ImageSpinState& st = Of(s);
    // At 360 degrees a second, 250 ms adds 90 degrees. The angle is not wrapped and keeps growing.
    h.image_angle = st.init_angle + st.spin_speed * h.Elapsed() / 1000.0;
  }
};

}  // namespace

RUQ_PATTERN(oAlertSpriteAnimate, AlertSpriteAnimateImpl);
RUQ_PATTERN(oWarnLineToTarget, WarnLineToTargetImpl);
RUQ_PATTERN(oScalePunch, ScalePunchImpl);
RUQ_PATTERN(oAlphaBlink, AlphaBlinkImpl);
RUQ_PATTERN(oScaleX, ScaleXImpl);
RUQ_PATTERN(oImageSpin, ImageSpinImpl);
