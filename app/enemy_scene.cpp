#include "app/enemy_scene.h"

#include "core/helper_fn.h"
#include "core/kvle_events.h"
#include "engine/graphics.h"
#include "hostiles/oObstacle.h"
#include "hostiles/oWarnedCircle.h"
#include "hostiles/oWarnedFireBall.h"
#include "net/knet_entity.h"
#include "net/oKVL_GameServer.h"
#include "net/oKVL_NetManager.h"
#include "net/oknet_game.h"
#include "objects/oCam.h"
#include "objects/oEnemy.h"
#include "objects/oMovePatterns.h"

namespace {

constexpr double kObstacleEveryMs = 2000;
// Wire sprites: the medium fireball's look, and the regular bullet.
constexpr double kFireBodySprite = 6;
constexpr double kObstacleSprite = 13;

// The play field behind everything, and the scene's host side: the game
// clock, the two enemies and the stream of obstacles.
class oEnemyScene : public eng::Instance {
  ENG_OBJECT(oEnemyScene, eng::Instance)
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
  }

  void OnUpdate() override {
    if (!started_) return;
    const double now = knet_game_time(0);
    if (now < next_obstacle_) return;
    next_obstacle_ = now + kObstacleEveryMs;
    MakeObstacle(now);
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

  // From the left or the right edge in turn, along a slanted line, gone once
  // it has left the field.
  void MakeObstacle(double now) {
    const bool from_left = count_++ % 2 == 0;
    const double y = 80 + (count_ * 97) % 360;
    auto* o = knet_instance_create_layer<oObstacle>(from_left ? -60 : PLAY_FIELD_WIDTH + 60, y,
                                                    "Instances");
    if (!o) return;
    o->SetInitTimestamp(now);
    o->InitPattern(&oMoveAlongAngle::StaticType());
    o->BatchSetPatternConfigs({CFG_DIRECTION, from_left ? 10.0 : 190.0, CFG_SPEED, 160, CFG_SPRITE,
                               kObstacleSprite, CFG_COLOR, 3.0 + count_ % 20});
  }

  bool started_ = false;
  double next_obstacle_ = 0;
  int count_ = 0;
};
ENG_REGISTER(oEnemyScene);

}  // namespace

eng::RoomDef MakeEnemySceneRoom() {
  eng::RoomDef r;
  r.number = kEnemySceneRoom;
  r.name = "Enemies";
  r.width = PLAY_FIELD_WIDTH;
  r.height = PLAY_FIELD_HEIGHT;
  r.layers = {{"Instances", 0}};
  r.build = [](eng::World& w) { w.CreateOnLayer<oEnemyScene>(0, 0, "Instances"); };
  return r;
}

void StartEnemyScene(eng::World& world) {
  eng::World::Scope scope(world);
  knet_start_server();
  knet_room_goto(kEnemySceneRoom);
}
