/*
 * Walks an enemy along a path one leg at a time. Node and direction live on the enemy's body and
 * carry over between entries, while LoopPathState holds what the drawing needs. Create checks the
 * path and installs ChooseLeg as the start hook; ChooseLeg writes the leg's end points to the
 * body, and Build turns them into tweens from the early update. Without a usable path, valid stays
 * false and updating and drawing do nothing.
 */
#include "hostiles/oLoopPath.h"

#include <algorithm>
#include <cmath>

#include "core/draw_fn.h"
#include "core/helper_fn.h"
#include "engine/paths.h"
#include "engine/world.h"
#include "flow/oPathManager.h"
#include "flow/path_assets.h"
#include "flow/waves_fn.h"
#include "hostiles/action_fn.h"
#include "net/knet_codecs.h"
#include "objects/oEnemy.h"
#include "objects/oMovePatterns.h"
#include "objects/oObject.h"
#include "objects/oTween.h"

namespace {

// The enemy's path: null for a number that names no path with nodes.
const eng::PathDef* PathOf(const oEnemy& e) {
  return eng::PathRegistry::FindWithNodes(e.GetBodyConfig(CFG_PATH, paths::kDefaultPath));
}

bool Absolute(const oEnemy& e) {
  return e.GetBodyConfig(CFG_PATH_ABSOLUTE, 1) != 0;
}

// Whole pixels, as positions travel.
double EncX(double x) {
  return std::round(to_unsigned_x(x));
}
double EncY(double y) {
  return std::round(to_unsigned_y(y));
}

// The leg from the current node to the next, written to the body.
void ChooseLeg(oEnemy& e) {
  const eng::PathDef* path = PathOf(e);
  if (!path) return;
  const int n = path->node_count();
  const int src = path->ClampNode(e.GetBodyConfig(CFG_PATH_NODE, 0));
  bool reversed = e.GetBodyConfig(CFG_PATH_REVERSED, 0) != 0;
  int dst = 0;
  if (!reversed) {
    dst = src + 1;
    if (dst >= n) {
      if (path->closed) {
        dst = 0;
      } else {
        dst = src - 1;
        reversed = !reversed;
      }
    }
  } else {
    dst = src - 1;
    if (dst < 0) {
      if (path->closed) {
        dst = n - 1;
      } else {
        dst = src + 1;
        reversed = !reversed;
      }
    }
  }
  // A path of one node has nowhere to turn to.
  dst = path->ClampNode(dst);
  const eng::PathPoint a = path->Node(src), b = path->Node(dst);
  double fx = a.x, fy = a.y, tx = b.x, ty = b.y;
  // A relative leg keeps only the step between the nodes: nodes at x 100 and 160 take an enemy
  // whose xstart is 300 to 360.
  if (!Absolute(e)) {
    fx = e.xstart;
    fy = e.ystart;
    tx = fx + (b.x - a.x);
    ty = fy + (b.y - a.y);
  }
  e.SetBodyConfig(CFG_FROM_X, EncX(fx));
  e.SetBodyConfig(CFG_FROM_Y, EncY(fy));
  e.SetBodyConfig(CFG_TO_X, EncX(tx));
  e.SetBodyConfig(CFG_TO_Y, EncY(ty));
  e.SetBodyConfig(CFG_PATH_PREV_NODE, src);
  e.SetBodyConfig(CFG_PATH_NODE, dst);
  if (reversed != (e.GetBodyConfig(CFG_PATH_REVERSED, 0) != 0)) {
    e.SetBodyConfig(CFG_PATH_REVERSED, reversed ? 1 : 0);
  }
}

struct LoopPathImpl : EnemyPatternWith<LoopPathState> {
  void Create(oEnemy& e, PatternState* s) const override {
    EnemyPatternImpl::Create(e, s);
    LoopPathState& st = Of(s);
    const eng::PathDef* path = PathOf(e);
    if (!path) {
      // The number came from the host's settings: build nothing and stand.
      e.world().log().Write(e.GetDebugName() + ": oLoopPath has no path " +
                            eng::NumberToString(e.GetBodyConfig(CFG_PATH, paths::kDefaultPath)) +
                            " with nodes, standing");
      return;
    }
    st.valid = true;
    st.path_id = path->number;
    st.path_num = path->node_count();
    st.path_closed = path->closed;
    // The start hook is installed further down, so this is still the node the leg leaves from. An
    // enemy at x 300 with its node at 100 shifts the drawing by 200.
    const eng::PathPoint anchor = path->Node(e.GetBodyConfig(CFG_PATH_NODE, 0));
    if (!Absolute(e)) {
      st.path_offsetx = e.xstart - anchor.x;
      st.path_offsety = e.ystart - anchor.y;
    }
    st.path_fade_in_time = 0.3;
    st.path_fade_in_timer = 0;
    // Behind the layer's objects, so its dotted path lies under them.
    if (const eng::Layer* layer = e.world().FindLayer("Instances");
        layer && e.depth == layer->depth) {
      // Repeated entries do not add up: after one step the depth no longer equals the layer's.
      e.depth += 1;
    }
    e.OnPatternStart = ChooseLeg;
    e.OnPatternEnd = [](oEnemy& en) { en.SnapToBody(); };
  }

  void EarlyUpdate(oEnemy& e, PatternState* s) const override {
    LoopPathState& st = Of(s);
    if (!st.valid) return;
    if (!e._pattern_started) Build(e);
    // The flag sits on the enemy, not in the per-leg state, so a finished fade is not replayed
    // while it stays set. Half way, at 0.15 s of 0.3 s, the alpha is 0.5.
    if (!e._path_drawed) {
      // The frame's real time: a look, not a course.
      st.path_fade_in_timer += e.world().delta_time_us() / 1e6;
      const double u = clamp01(st.path_fade_in_timer / st.path_fade_in_time);
      e.image_alpha = u;
      if (u >= 1) e._path_drawed = true;
    }
  }

  void Draw(oEnemy& e, PatternState* s) const override {
    const LoopPathState& st = Of(s);
    if (!st.valid) return;
    const eng::PathDef* path = eng::PathRegistry::Find(st.path_id);
    if (!path) return;
    for (int i = 0; i < st.path_num; ++i) {
      int j = i + 1;
      if (j >= st.path_num) {
        // An open path gets no closing line: four nodes give three lines, or four when closed.
        // Below two nodes the closing line would join a node to itself.
        if (!st.path_closed || st.path_num < 2) break;
        j = 0;
      }
      const eng::PathPoint a = path->Node(i), b = path->Node(j);
      draw_line_dotted(a.x + st.path_offsetx, a.y + st.path_offsety, b.x + st.path_offsetx,
                       b.y + st.path_offsety);
    }
  }

  void Destroy(oEnemy& e, PatternState* s) const override {
    // The path the walk took, also when the body went first.
    const LoopPathState& st = Of(s);
    const int path = st.valid ? st.path_id : body_whole(e, CFG_PATH, paths::kDefaultPath);
    if (oPathManager* registry = path_registry(e.world())) registry->TryRemovePath(path);
  }

 private:
  static void Build(oEnemy& e) {
    const double leg = GetLoopPathTime();
    const double warn = GetBulletWarnTime();
    const double fx = body_x(e, CFG_FROM_X, e.xstart), fy = body_y(e, CFG_FROM_Y, e.ystart);
    const double tx = body_x(e, CFG_TO_X, e.xstart), ty = body_y(e, CFG_TO_Y, e.ystart);
    double t = e.GetActionEndTime();
    if (oTween* go = get_tween_goto(e.x, e.y, fx, fy, t)) t = e.AddTween(go);
    const double pause = e.GetBodyConfig(CFG_PAUSE_BEFORE_MOVE, 0);
    if (pause > 0) t = e.AddTween(make_hold_tween(e, t, true, pause));
    const double move = e.GetBodyConfig(CFG_MOVE_TIME, 0.9 * leg);
    // The tween can outlast the move, and the enemy then stands at the target: with a leg of 2000
    // the default move takes 1800 and leaves 200. A move longer than the leg extends the tween
    // instead.
    oTween* tw = make_action_tween(e, oMoveToTarget::StaticType(), t, true, std::max(move, leg));
    tw->SetPatternConfig(CFG_FROM_X, to_unsigned_x(fx));
    tw->SetPatternConfig(CFG_FROM_Y, to_unsigned_y(fy));
    tw->SetPatternConfig(CFG_TO_X, to_unsigned_x(tx));
    tw->SetPatternConfig(CFG_TO_Y, to_unsigned_y(ty));
    tw->SetPatternConfig(CFG_MOVE_EASE, e.GetBodyConfig(CFG_PATH_EASE, 1));
    tw->SetPatternConfig(CFG_MOVE_TIME, move);
    e.AddTween(tw);
    const double skip = e.GetBodyConfig(CFG_PATH_SKIP, 0);
    // Once ChooseLeg has run, the node is the leg's destination. A skip of 3 with offset 1
    // silences the legs to nodes 2 and 5, as 3 and 6 divide evenly; a skip of 0 or 1 silences
    // none.
    const bool quiet = skip > 1 && std::fmod(e.GetBodyConfig(CFG_PATH_NODE, 0) +
                                                 e.GetBodyConfig(CFG_PATH_SKIP_OFFSET, 0),
                                             skip) == 0;
    if (!quiet) add_leg_spawners(e, t, warn, 200);
    e._pattern_started = true;
  }
};

}  // namespace

RUQ_ENEMY_PATTERN(oLoopPath, LoopPathImpl);
