// Hammer hits in a team: the host's word on a hammer two players took at
// once, and a hit that reaches a client before the hammer it names.
#include <gtest/gtest.h>

#include "flow/networked_create.h"
#include "flow/oScoreboard.h"
#include "hostiles/oHammer.h"
#include "hostiles/oHammerVFX.h"
#include "objects/oEnemy.h"
#include "support/lobby_net.h"

namespace {

// A team of three in a game, with an enemy of two health and a hammer aimed
// at it on every device.
struct HitRoom {
  HitRoom() : n(3) {
    n.FormTeam();
    n.StartFromHost();
    n.On(n.host(), [&] {
      auto* e = static_cast<oEnemy*>(
          CreateNetworked(200, 120, "Instances", *eng::TypeRegistry::Find("oCloud_s")));
      e->SetBodyConfig(CFG_WARN_TIME, 0);
      e->SetHealth(2);
      enemy_id = e->_obj_id;
      auto* h =
          static_cast<oHammer*>(CreateNetworked(600, 380, "Instances", oHammer::StaticType()));
      h->SetTargetId(enemy_id);
      hammer_id = h->_obj_id;
    });
    n.Run(400);
  }
  oScoreboard* Board(int i) { return n.dev(i).world().Last<oScoreboard>(); }
  template <class T>
  T* Find(int i, double obj_id) {
    return n.On(n.dev(i), [&]() -> T* {
      for (T* o : n.dev(i).world().All<T>()) {
        if (o->_obj_id == obj_id) return o;
      }
      return nullptr;
    });
  }
  LobbyNet n;
  double enemy_id = 0, hammer_id = 0;
};

TEST(TeamHits, WhoeverTookAHammerFirstEveryDeviceCountsTheHostsClaim) {
  HitRoom r;
  ASSERT_NE(r.Find<oHammer>(1, r.hammer_id), nullptr);
  ASSERT_NE(r.Find<oHammer>(2, r.hammer_id), nullptr);
  // Both take it; the first claim is held up on its way, so the host hears
  // the other one first.
  r.n.net.Stall(r.n.dev(1).address, r.n.host().address, 300);
  r.n.On(r.n.dev(1), [&] { r.Find<oHammer>(1, r.hammer_id)->_collector_index = 1; });
  r.n.Run(1000.0 / 60);
  r.n.On(r.n.dev(2), [&] { r.Find<oHammer>(2, r.hammer_id)->_collector_index = 2; });
  r.n.Run(600);
  const oScoreboard::CountedHit host = r.Board(0)->_hits_by_hammer.at(r.hammer_id);
  EXPECT_EQ(host.player, 2);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const oScoreboard::CountedHit hit = r.Board(i)->_hits_by_hammer.at(r.hammer_id);
    EXPECT_EQ(hit.player, host.player);
    EXPECT_EQ(hit.ts, host.ts);
    // The enemy's hit pause runs from the host's time everywhere.
    const oEnemy* e = r.Find<oEnemy>(i, r.enemy_id);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->enemy_hit_acting);
    EXPECT_EQ(e->enemy_hit_timestamp, host.due);
  }
}

TEST(TeamHits, AHitHeardBeforeItsHammerCountsWhenTheHammerComes) {
  HitRoom r;
  // The host makes a hammer whose state has not left yet; the client hears
  // of its hit first.
  double id = 0;
  r.n.net.Stall(r.n.host().address, r.n.dev(1).address, 300);
  r.n.On(r.n.host(), [&] {
    auto* h = static_cast<oHammer*>(CreateNetworked(300, 380, "Instances", oHammer::StaticType()));
    h->SetTargetId(r.enemy_id);
    id = h->_obj_id;
  });
  const double ts = r.n.On(r.n.dev(1), [&] { return r.Board(1)->GetGameTime(); });
  r.n.On(r.n.dev(1), [&] { EXPECT_FALSE(r.Board(1)->EnqueueProgress(id, 1, ts, 2)); });
  r.n.Run(500);
  const auto it = r.Board(1)->_hits_by_hammer.find(id);
  ASSERT_NE(it, r.Board(1)->_hits_by_hammer.end());
  EXPECT_EQ(it->second.player, 2);
  EXPECT_EQ(it->second.ts, ts);
  EXPECT_EQ(r.Find<oHammer>(1, id), nullptr);
  EXPECT_TRUE(r.Board(1)->_hits_ahead.empty());
}

}  // namespace
