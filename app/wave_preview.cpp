#include "app/wave_preview.h"

#include <cmath>
#include <numbers>

#include "core/helper_fn.h"
#include "engine/paths.h"
#include "flow/networked_create.h"
#include "flow/oPathManager.h"
#include "flow/oSpawner_presets.h"
#include "flow/waves_fn.h"
#include "hostiles/oLoopCircle.h"
#include "hostiles/oLoopPath.h"
#include "hostiles/oSlideIn.h"
#include "hostiles/oWarnedFireBall.h"
#include "hostiles/regular_enemies.h"
#include "net/knet_codecs.h"
#include "net/oknet_game.h"
#include "objects/oCam.h"
#include "widgets/Game_BG_Ctrl.h"
#include "widgets/oBG_Inst01.h"

namespace {

oEnemy* MakeEnemy(const eng::TypeInfo& kind, double x, double y) {
  return dynamic_cast<oEnemy*>(CreateNetworked(x, y, "Instances", kind));
}

// An enemy that slides in to node `node` of polyline `path` and walks it.
void OnPath(eng::World& w, const eng::TypeInfo& kind, int path, int node) {
  const eng::PathDef* p = eng::PathRegistry::FindWithNodes(path);
  if (!p) return;
  const eng::PathPoint at = p->Node(node);
  oEnemy* e = MakeEnemy(kind, at.x, at.y);
  if (!e) return;
  if (auto* registry = w.First<oPathManager>()) {
    registry->AddPath(path);
    registry->GetNodesMap(path)->insert(node);
  }
  e->SetBodyConfig(CFG_WARN_TIME, GetSlideInTime());
  e->AddEnemyPattern(&oSlideIn::StaticType(), PATTERN_ONCE);
  e->BatchSetBodyConfig({CFG_PATH, static_cast<double>(path), CFG_PATH_EASE, 20, CFG_PATH_NODE,
                         static_cast<double>(node)});
  e->AddEnemyPattern(&oLoopPath::StaticType(), PATTERN_REPEAT);
}

// An enemy that slides in to angle `angle` of circle path `path` and orbits it.
void OnCircle(const eng::TypeInfo& kind, int path, double angle) {
  const auto c = get_circle_center_xy(path);
  const double r = get_circle_radius(path);
  const double rad = angle * std::numbers::pi / 180;
  oEnemy* e = MakeEnemy(kind, c[0] + r * std::cos(rad), c[1] - r * std::sin(rad));
  if (!e) return;
  e->SetBodyConfig(CFG_WARN_TIME, GetSlideInTime());
  e->AddEnemyPattern(&oSlideIn::StaticType(), PATTERN_ONCE);
  e->BatchSetBodyConfig({CFG_CENTER_X, to_unsigned_x(c[0]), CFG_CENTER_Y, to_unsigned_y(c[1]),
                         CFG_RADIUS, r, CFG_ANGLE_FROM, angle});
  e->AddEnemyPattern(&oLoopCircle::StaticType(), PATTERN_REPEAT);
}

void Build(eng::World& w) {
  w.Create<oknet_game>()->ToggleTimeline(true, true);
  w.Create<Game_BG_Ctrl>();
  // No avatar to follow: the view rests on the middle of the field.
  if (oCam* cam = w.First<oCam>()) {
    cam->_follow_x = PLAY_FIELD_WIDTH / 2;
    cam->_follow_y = PLAY_FIELD_HEIGHT / 2;
  }
  const double spots[4][2] = {{120, 110}, {780, 420}, {470, 470}, {640, 80}};
  for (const auto& s : spots) {
    auto* d = w.CreateOnLayer<oBG_Inst01>(s[0], s[1], "Instances");
    d->depth = 500;
    d->image_xscale = d->image_yscale = 1.5;
  }

  // Two plain enemies, one with a fireball body of two rings.
  for (int i = 0; i < 2; ++i) {
    oEnemy* e = MakeEnemy(oEnemy::StaticType(), i == 0 ? 90 : 810, 470);
    if (!e) continue;
    if (i == 1) {
      auto* body = w.Create<oWarnedFireBall>(e->x, e->y, e->depth);
      body->SetPatternConfig(CFG_LIFETIME, CFG_FOREVER);
      body->follower_count = 2;
      e->SetCollisionBody(body);
    }
    e->AddEnemyPattern(&oEnemyPattern::StaticType(), PATTERN_REPEAT);
  }

  // As the scoreboard makes them: the registry 20 px below and the
  // transition spawner, made networked so that its obstacles travel.
  const eng::Layer* layer = w.FindLayer("Instances");
  w.Create<oPathManager>(0, 20, layer ? layer->depth : 0);
  if (auto* bg = dynamic_cast<oSpawner*>(
          CreateNetworked(0, 0, "Instances", oSpawner_Background::StaticType()))) {
    bg->spawn_networked_obs = true;
  }

  OnPath(w, oCloud_s::StaticType(), 19, 0);
  OnPath(w, oCloud_m::StaticType(), 46, 2);
  OnPath(w, oWind_s::StaticType(), 18, 1);
  OnPath(w, oWind_m::StaticType(), 23, 1);
  OnCircle(oFireBall_s::StaticType(), 31, 90);
  OnCircle(oFireBall_m::StaticType(), 48, 270);
}

}  // namespace

eng::RoomDef MakeWavePreviewRoom() {
  eng::RoomDef r;
  r.number = kWavePreviewRoom;
  r.name = "Wave_Preview";
  r.width = PLAY_FIELD_WIDTH;
  r.height = PLAY_FIELD_HEIGHT;
  r.layers = {{GAME_BG_LAYER, 1000, true, eng::MakeColor(204, 255, 255), 1}, {"Instances", 0}};
  r.build = Build;
  return r;
}
