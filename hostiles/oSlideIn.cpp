/*
 * Queues an enemy's entrance as two tweens with the same end points, a warning line and then a
 * bouncing slide. Update builds both in one go, guarded by _pattern_started, from the position the
 * enemy has at that moment. The end hook only writes a log line.
 */
#include "hostiles/oSlideIn.h"

#include <array>

#include "core/art.h"
#include "core/twerp.h"
#include "engine/world.h"
#include "flow/waves_fn.h"
#include "hostiles/action_fn.h"
#include "net/knet_codecs.h"
#include "net/knet_tables.h"
#include "objects/oEnemy.h"
#include "objects/oMovePatterns.h"
#include "objects/oObject.h"
#include "objects/oTween.h"

namespace {

constexpr double kSlideTime = 1500;

struct SlideInImpl : EnemyPatternImpl {
  void Create(oEnemy& e, PatternState* s) const override {
    EnemyPatternImpl::Create(e, s);
    // No snap: the slide leaves the enemy where it was placed.
    e.OnPatternEnd = [](oEnemy& en) {
      en.world().log().Write(en.GetDebugName() + ": slide-in over");
    };
  }
  void Update(oEnemy& e, PatternState*) const override {
    if (e._pattern_started) return;
    double t = e.GetActionEndTime();
    const std::array<double, 2> entry = GetSlideInPosition(e.x, e.y);
    const double ex = entry[0], ey = entry[1];
    const double icon =
        e.GetBodyConfig(CFG_ALERT_ICON, static_cast<double>(knet_spr_id(art::kAlertIcon)));
    const double warn = e.GetBodyConfig(CFG_WARN_TIME, 1000);
    // Both tweens need the same end points, or the slide would leave the drawn line.
    auto leg = [&](oTween* tw) {
      tw->SetPatternConfig(CFG_FROM_X, to_unsigned_x(ex));
      tw->SetPatternConfig(CFG_FROM_Y, to_unsigned_y(ey));
      tw->SetPatternConfig(CFG_TO_X, to_unsigned_x(e.x));
      tw->SetPatternConfig(CFG_TO_Y, to_unsigned_y(e.y));
    };
    // No mover: the line holds the enemy at its place while it grows.
    oTween* line = make_action_tween(e, oWarnLineToTarget::StaticType(), t, false, warn);
    leg(line);
    line->SetPatternConfig(CFG_ALERT_ICON, icon);
    line->SetPatternConfig(CFG_WARN_LINE_EASE, EASE_OUT_BACK);
    e.AddTween(line);

    // The action end now includes the line. With the default warning of 1000 counted from 0, the
    // line ends at 1000 and the slide runs from 900 to 2400. A warning below 100 gets no overlap,
    // since the slide would then start before its line.
    t = e.GetActionEndTime() - (warn >= 100 ? 100 : 0);
    oTween* slide = make_action_tween(e, oMoveToTarget::StaticType(), t, false, kSlideTime);
    leg(slide);
    slide->SetPatternConfig(CFG_MOVE_TIME, kSlideTime);
    slide->SetPatternConfig(CFG_MOVE_EASE, EASE_OUT_BOUNCE);
    e.AddTween(slide);
    e._pattern_started = true;
  }
};

}  // namespace

RUQ_ENEMY_PATTERN(oSlideIn, SlideInImpl);
