#include "app/boss_fight.h"

#include "bosspatterns/boss_queues.h"
#include "engine/types.h"
#include "flow/networked_create.h"
#include "flow/oScoreboard.h"
#include "hostiles/oBoss.h"
#include "net/oknet_game.h"
#include "objects/oEnemy.h"

namespace {

constexpr int kBoss = 7;
constexpr double kAfterStart = 1000;  // game ms

class oPlayTestBoss : public eng::Instance {
  ENG_OBJECT(oPlayTestBoss, eng::Instance)
 public:
  void OnUpdate() override {
    if (made_) return;
    oScoreboard* sb = world().Last<oScoreboard>();
    if (!sb || !sb->IsGameRunning()) return;
    if (knet_game_time(world(), 0) < kAfterStart) return;
    made_ = true;
    const BossQueueRow* row = boss_queue_row(kBoss);
    const BossKind* kind = row ? boss_kind(row->kind) : nullptr;
    const eng::TypeInfo* type = kind ? eng::TypeRegistry::Find(kind->boss_object) : nullptr;
    if (!type) return;
    if (auto* boss = dynamic_cast<oEnemy*>(CreateNetworked(row->x, row->y, "Instances", *type))) {
      queue_boss_phases(*boss, *row);
    }
  }

 private:
  bool made_ = false;
};
ENG_REGISTER(oPlayTestBoss);

}  // namespace

void AddPlayRoomBossFight(eng::World& world) {
  world.CreateOnLayer<oPlayTestBoss>(0, 0, "Instances");
}
