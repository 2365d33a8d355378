// A boss fight on a host and three clients of the simulated network: the
// host makes the boss with its queue, the clients get it replicated, and
// every device builds the phases, minions, small hazards and bullets from
// the shared clock alone. The hits come as the game brings them: the hit
// pause on every device, the damage on the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "bosspatterns/boss_queues.h"
#include "engine/sprites.h"
#include "flow/networked_create.h"
#include "hostiles/oBoss.h"
#include "hostiles/oObstacle.h"
#include "net/knet_tables.h"
#include "net/oknet_game.h"
#include "objects/oEnemy.h"
#include "objects/oObject.h"
#include "objects/oTween.h"
#include "support/net_room.h"

namespace {

void Prepare(eng::World& w) {
  oknet_game* g = w.Create<oknet_game>();
  g->persistent = true;  // across the room change into Game
  g->ToggleTimeline(true, true);
  knet_set_sprite_resolver(w, [](std::string_view name) {
    const eng::SpriteDef* s = eng::SpriteRegistry::Find(name);
    return s ? s->number : -1;
  });
}

// The device's game clock standing at `t`, and one frame there.
void At(eng::World& w, double t) {
  eng::World::Scope scope(w);
  oknet_game* g = w.First<oknet_game>();
  g->_time_start = 1;
  g->_time_paused = true;
  g->_time_now = t;
  w.RunFrame(0);
}

oEnemy* BossOf(eng::World& w) {
  oEnemy* found = nullptr;
  w.ForEach<oEnemy>([&](oEnemy* e) {
    if (!found && e->_is_boss) found = e;
  });
  return found;
}

// What a device shows at one time: every enemy (boss, minions, small
// hazards) and every bullet, keyed by type and start time, in creation order.
using Key = std::tuple<std::string, double>;
using Shown = std::map<Key, std::vector<std::pair<double, double>>>;

Shown Look(eng::World& w) {
  Shown out;
  std::set<eng::InstanceId> bodies;
  w.ForEach<oEnemy>([&](oEnemy* e) {
    if (const oObject* b = e->Body()) bodies.insert(b->id());
    out[{e->type().name, e->GetInitTimestamp()}].emplace_back(e->x, e->y);
  });
  w.ForEach<oObstacle>([&](oObstacle* o) {
    if (bodies.count(o->id())) return;
    out[{o->type().name, o->GetInitTimestamp()}].emplace_back(o->x, o->y);
  });
  return out;
}

class BossFidelity : public ::testing::TestWithParam<int> {};

TEST_P(BossFidelity, EveryDeviceShowsTheSameFightFromTheSharedClock) {
  const BossQueueRow* row = boss_queue_row(GetParam());
  ASSERT_NE(row, nullptr);
  const BossKind* kind = boss_kind(row->kind);
  ASSERT_NE(kind, nullptr);

  NetRoom r(3, Prepare);
  r.net.SetDefaultLink({120, 100, 0});  // one way 20 to 220 ms
  r.On(*r.host, [&] {
    r.host->world.Get<ObjectIdSource>().NewObjectId = [n = 0.0]() mutable { return ++n; };
  });
  r.JoinAndEnter();
  for (eng::World* w : r.worlds()) At(*w, 1000);
  r.On(*r.host, [&] {
    const eng::TypeInfo* type = eng::TypeRegistry::Find(kind->boss_object);
    auto* boss = static_cast<oEnemy*>(CreateNetworked(row->x, row->y, "Instances", *type));
    queue_boss_phases(*boss, *row);
  });
  r.Run(1500);  // every clock stands at 1000 meanwhile
  for (eng::World* w : r.worlds()) {
    SCOPED_TRACE(w == &r.host->world ? "host" : "a client");
    ASSERT_NE(BossOf(*w), nullptr);
  }

  // A hit in each phase, a few seconds in. Frames stand 20 ms apart from
  // 1000; a hit falls a few ms after one, where the phase it cuts has nothing
  // due (its times lie a whole number of 5 ms from its start), so no device
  // has put out a bullet in that gap that the host's damage took away.
  const double first = 1000 + row->slide_in + 1400;
  const std::vector<double> hits = {first + 4003, first + 12001, first + 22002};
  std::size_t next_hit = 0;
  std::size_t samples = 0, compared = 0;
  std::set<std::string> ran;  // the host boss's entries
  std::size_t most = 0;       // objects at the busiest sample
  for (double t = 1020; next_hit < hits.size(); t += 20) {
    if (t > hits[next_hit]) {
      const double h = hits[next_hit++];
      for (eng::World* w : r.worlds()) {
        eng::World::Scope s(*w);
        if (oEnemy* b = BossOf(*w)) b->DoHitAnimation(h);
      }
      if (next_hit == hits.size()) break;  // the defeating hit ends the comparison
      eng::World::Scope s(r.host->world);
      BossOf(r.host->world)->TryTakeDamage(1, 0);
    }
    for (eng::World* w : r.worlds()) At(*w, t);
    if (const oEnemy* b = BossOf(r.host->world); b && b->enemy_pattern_obj) {
      ran.insert(b->enemy_pattern_obj->name);
    }
    if (std::fmod(t - 1000, 500) != 0) continue;
    ++samples;
    const Shown host = Look(r.host->world);
    std::size_t shown = 0;
    for (const auto& [key, v] : host) shown += v.size();
    most = std::max(most, shown);
    for (int c = 0; c < 3; ++c) {
      SCOPED_TRACE("client " + std::to_string(c) + " at " + std::to_string(t));
      const Shown client = Look(r.client(c).world);
      for (const auto& [key, v] : client) {
        EXPECT_TRUE(host.count(key))
            << "only on the client: " << std::get<0>(key) << " from " << std::get<1>(key);
      }
      ASSERT_EQ(host.size(), client.size());
      for (const auto& [key, mine] : host) {
        auto it = client.find(key);
        ASSERT_NE(it, client.end()) << std::get<0>(key) << " from " << std::get<1>(key);
        ASSERT_EQ(mine.size(), it->second.size()) << std::get<0>(key);
        for (std::size_t i = 0; i < mine.size(); ++i) {
          EXPECT_NEAR(mine[i].first, it->second[i].first, 1) << std::get<0>(key);
          EXPECT_NEAR(mine[i].second, it->second[i].second, 1) << std::get<0>(key);
          ++compared;
        }
      }
    }
  }
  RecordProperty("compared", static_cast<int>(compared));
  RecordProperty("most", static_cast<int>(most));
  for (const BossPhase& p : row->phases) EXPECT_TRUE(ran.count(std::string(p.member))) << p.member;
  EXPECT_GT(samples, 40u);
  EXPECT_GT(compared, samples * 3);
  // The defeating hit: the host's boss goes.
  eng::World::Scope s(r.host->world);
  BossOf(r.host->world)->TryTakeDamage(3, 0);
  EXPECT_EQ(BossOf(r.host->world), nullptr);
}

INSTANTIATE_TEST_SUITE_P(NineBosses, BossFidelity, ::testing::Range(1, 10),
                         [](const auto& info) { return "Boss" + std::to_string(info.param); });

}  // namespace
