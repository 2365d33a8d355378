/*
 * Runs one scene object that starts the game clock, draws the field and, once the clock reaches
 * 1000 ms, makes a single boss from the queue tables. The queue row names a kind, the kind names
 * an object type, and the type is created networked at the row's position and then given the row's
 * phases.
 */
#include "app/boss_fight.h"

#include "bosspatterns/boss_queues.h"
#include "core/helper_fn.h"
#include "engine/graphics.h"
#include "engine/types.h"
#include "flow/networked_create.h"
#include "hostiles/oBoss.h"
#include "net/oknet_game.h"
#include "objects/oCam.h"
#include "objects/oEnemy.h"

namespace {

constexpr int kBoss = 7;
constexpr double kBossAt = 1000;  // game ms

// The field behind everything, the game clock and the boss.
class oBossFightScene : public eng::Instance {
  ENG_OBJECT(oBossFightScene, eng::Instance)
 public:
  void OnCreate() override {
    depth = 1000;
    world().Create<oknet_game>()->ToggleTimeline(true, true);
    if (oCam* cam = world().First<oCam>()) {
      cam->_follow_x = PLAY_FIELD_WIDTH / 2;
      cam->_follow_y = PLAY_FIELD_HEIGHT / 2;
    }
  }
  void OnUpdate() override {
    if (made_ || knet_game_time(world(), 0) < kBossAt) return;
    // Set before the lookups, so a missing row, kind or type ends the attempt for good instead of
    // repeating it every frame.
    made_ = true;
    const BossQueueRow* row = boss_queue_row(kBoss);
    const BossKind* kind = row ? boss_kind(row->kind) : nullptr;
    const eng::TypeInfo* type = kind ? eng::TypeRegistry::Find(kind->boss_object) : nullptr;
    if (!type) return;
    // The cast gives null for an object that is not an oEnemy, and then no phases are queued.
    if (auto* boss = dynamic_cast<oEnemy*>(CreateNetworked(row->x, row->y, "Instances", *type))) {
      queue_boss_phases(*boss, *row);
    }
  }
  void OnDraw() override {
    eng::Graphics& g = world().graphics();
    g.SetColor(eng::MakeColor(255, 226, 226));
    g.DrawRect(0, 0, PLAY_FIELD_WIDTH, PLAY_FIELD_HEIGHT);
  }

 private:
  bool made_ = false;
};
ENG_REGISTER(oBossFightScene);

}  // namespace

eng::RoomDef MakeBossFightRoom() {
  eng::RoomDef r;
  r.number = kBossFightRoom;
  r.name = "Boss_Fight";
  r.width = PLAY_FIELD_WIDTH;
  r.height = PLAY_FIELD_HEIGHT;
  r.layers = {{"Instances", 0}};
  r.build = [](eng::World& w) { w.CreateOnLayer<oBossFightScene>(0, 0, "Instances"); };
  return r;
}
