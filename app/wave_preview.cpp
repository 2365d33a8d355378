#include "app/wave_preview.h"

#include <cmath>
#include <numbers>

#include "core/helper_fn.h"
#include "core/kvle_events.h"
#include "engine/graphics.h"
#include "engine/paths.h"
#include "flow/networked_create.h"
#include "flow/oPathManager.h"
#include "flow/oSpawner_presets.h"
#include "flow/waves_fn.h"
#include "hostiles/oLoopCircle.h"
#include "hostiles/oLoopPath.h"
#include "hostiles/oSlideIn.h"
#include "hostiles/oWarnedCircle.h"
#include "hostiles/oWarnedFireBall.h"
#include "hostiles/regular_enemies.h"
#include "net/knet_codecs.h"
#include "net/knet_entity.h"
#include "net/oKVL_GameServer.h"
#include "net/oKVL_NetManager.h"
#include "net/oknet_game.h"
#include "objects/oCam.h"
#include "objects/oEnemy.h"

namespace {

// Wire sprite of the medium fireball's look.
constexpr double kFireBodySprite = 6;

// The play field behind everything, and the scene's host side: the game
// clock, the two plain enemies and the wave.
class oWavePreview : public eng::Instance {
  ENG_OBJECT(oWavePreview, eng::Instance)
 public:
  void OnCreate() override {
    depth = 1000;
    kvle_addEventListener(oKVL_NetManager::StaticType(), this);
    // The view on the middle of the field.
    if (oCam* cam = world().First<oCam>()) {
      cam->_follow_x = PLAY_FIELD_WIDTH / 2;
      cam->_follow_y = PLAY_FIELD_HEIGHT / 2;
    }
  }
  void OnCleanUp() override { kvle_removeEventListener(oKVL_NetManager::StaticType(), this); }

  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override {
    if (params.Get("id").AsInt() != EV_ROOM_LOADED || started_) return;
    started_ = true;
    world().Create<oknet_game>()->ToggleTimeline(true, true);
    // Identifiers as the scoreboard will hand them out.
    world().Get<ObjectIdSource>().NewObjectId = [n = 0.0]() mutable { return ++n; };
    MakeEnemies();
    MakeWave();
  }

  void OnDraw() override {
    eng::Graphics& g = world().graphics();
    g.SetColor(eng::MakeColor(38, 52, 84));
    g.DrawRect(0, 0, PLAY_FIELD_WIDTH, PLAY_FIELD_HEIGHT);
    g.SetColor(eng::MakeColor(48, 66, 104));
    for (int x = 0; x <= PLAY_FIELD_WIDTH; x += 60) g.DrawLine(x, 0, x, PLAY_FIELD_HEIGHT);
    for (int y = 0; y <= PLAY_FIELD_HEIGHT; y += 60) g.DrawLine(0, y, PLAY_FIELD_WIDTH, y);
  }

 private:
  void MakeEnemies() {
    // Origin ids 0 and 1: the first two entities of the host. Body settings
    // travel with the enemy; the looks below are this scene's own, as an
    // enemy kind gives its body in its creation.
    auto* plain = knet_instance_create_layer<oEnemy>(330, 260, "Instances");
    auto* fiery = knet_instance_create_layer<oEnemy>(590, 250, "Instances");
    if (!plain || !fiery) return;
    plain->AddEnemyPattern(&oEnemyPattern::StaticType(), PATTERN_REPEAT);
    fiery->AddEnemyPattern(&oEnemyPattern::StaticType(), PATTERN_REPEAT);
    auto* body = world().CreateOnLayer<oWarnedFireBall>(fiery->x, fiery->y, "Instances");
    body->SetPatternConfig(CFG_LIFETIME, CFG_FOREVER);
    body->follower_count = 2;
    fiery->SetCollisionBody(body);
    fiery->SetBodyConfig(CFG_SPRITE, kFireBodySprite);
    Dress(plain->Body(), {1.0, 0.55, 0.35});
    Dress(fiery->Body(), {1.0, 0.4, 0.15});
  }

  // Eyes, and the body's white recoloured to `fill` with a darker border.
  static void Dress(oObject* body, ShaderColor fill) {
    auto* circle = dynamic_cast<oWarnedCircle*>(body);
    if (!circle) return;
    circle->_eye_offset_list = {{0, 0}};
    const ShaderColor border{fill.r * 0.75, fill.g * 0.75, fill.b * 0.75};
    circle->f_color = ColorTriple{ShaderColor{1, 1, 1}, ShaderColor{0.8, 0.8, 0.8}, ShaderColor{}};
    circle->b_color = ColorTriple{fill, border, ShaderColor{0.2, 0.1, 0.1}};
  }

  // As the scoreboard makes them: the registry 20 px below, and the
  // transition spawner, made networked so that its obstacles travel. Then
  // one enemy of each kind, placed as the wave director places them.
  void MakeWave() {
    const eng::Layer* layer = world().FindLayer("Instances");
    world().Create<oPathManager>(0, 20, layer ? layer->depth : 0);
    if (auto* bg = dynamic_cast<oSpawner*>(
            CreateNetworked(0, 0, "Instances", oSpawner_Background::StaticType()))) {
      bg->spawn_networked_obs = true;
    }
    OnPath(oCloud_s::StaticType(), 19, 0);
    OnPath(oCloud_m::StaticType(), 46, 2);
    OnPath(oWind_s::StaticType(), 18, 1);
    OnPath(oWind_m::StaticType(), 23, 1);
    OnCircle(oFireBall_s::StaticType(), 31, 90);
    OnCircle(oFireBall_m::StaticType(), 48, 270);
  }

  static oEnemy* Entering(const eng::TypeInfo& kind, double x, double y) {
    auto* e = dynamic_cast<oEnemy*>(CreateNetworked(x, y, "Instances", kind));
    if (!e) return nullptr;
    e->SetBodyConfig(CFG_WARN_TIME, GetSlideInTime());
    e->AddEnemyPattern(&oSlideIn::StaticType(), PATTERN_ONCE);
    return e;
  }

  // Slides in to node `node` of polyline `path` and walks it.
  void OnPath(const eng::TypeInfo& kind, int path, int node) {
    const eng::PathDef* p = eng::PathRegistry::FindWithNodes(path);
    if (!p) return;
    const eng::PathPoint at = p->Node(node);
    oEnemy* e = Entering(kind, at.x, at.y);
    if (!e) return;
    if (auto* registry = world().First<oPathManager>()) {
      registry->AddPath(path);
      registry->GetNodesMap(path)->insert(node);
    }
    e->BatchSetBodyConfig({CFG_PATH, static_cast<double>(path), CFG_PATH_EASE, 20, CFG_PATH_NODE,
                           static_cast<double>(node)});
    e->AddEnemyPattern(&oLoopPath::StaticType(), PATTERN_REPEAT);
  }

  // Slides in to `angle` on circle path `path` and orbits it.
  static void OnCircle(const eng::TypeInfo& kind, int path, double angle) {
    const auto c = get_circle_center_xy(path);
    const double r = get_circle_radius(path);
    const double rad = angle * std::numbers::pi / 180;
    oEnemy* e = Entering(kind, c[0] + r * std::cos(rad), c[1] - r * std::sin(rad));
    if (!e) return;
    e->BatchSetBodyConfig({CFG_CENTER_X, to_unsigned_x(c[0]), CFG_CENTER_Y, to_unsigned_y(c[1]),
                           CFG_RADIUS, r, CFG_ANGLE_FROM, angle});
    e->AddEnemyPattern(&oLoopCircle::StaticType(), PATTERN_REPEAT);
  }

  bool started_ = false;
};
ENG_REGISTER(oWavePreview);

}  // namespace

eng::RoomDef MakeWavePreviewRoom() {
  eng::RoomDef r;
  r.number = kWavePreviewRoom;
  r.name = "Wave_Preview";
  r.width = PLAY_FIELD_WIDTH;
  r.height = PLAY_FIELD_HEIGHT;
  r.layers = {{"Instances", 0}};
  r.build = [](eng::World& w) { w.CreateOnLayer<oWavePreview>(0, 0, "Instances"); };
  return r;
}

void StartWavePreview(eng::World& world) {
  eng::World::Scope scope(world);
  knet_start_server();
  knet_room_goto(kWavePreviewRoom);
}
