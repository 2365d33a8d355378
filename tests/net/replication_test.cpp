// Entity replication between a host and two clients on the simulated network.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "net/knet_entity.h"
#include "support/net_room.h"
#include "support/test_entities.h"

namespace {

// A host and two clients in room Game, with the test entity table.
struct Room : NetRoom {
  Room() : NetRoom(2, UseTestEntities) {}

  oTestOnce* MakeOnce(double a, std::vector<double> list, double b) {
    return On(*host, [&] {
      auto* e = knet_instance_create_layer<oTestOnce>(100, 100, "Instances");
      e->a = a;
      e->list = std::move(list);
      e->b = b;
      return e;
    });
  }
  // States of once-types a device has applied so far.
  int Updates(Device& d) { return d.world.Get<TestApplies>().once; }
};

TEST(Replication, OwnerNumbersComeWithTheJoin) {
  Room r;
  r.Join();
  EXPECT_EQ(r.host->manager().entity_owner_number, 0);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const int expected = r.peer(i) + 1;
    EXPECT_EQ(r.client(i).manager().entity_owner_number, expected);
    EXPECT_TRUE(r.client(i).world.log().Contains(
        "%%% [NetMgr] Joined successfully: entity_owner_number is now " +
        std::to_string(expected)));
  }
  // A refusal takes the number back; a join request sets the host's to 0.
  r.On(*r.host, [&] {
    knet_server_emit(r.peer(0), KNET_OP_RESULT, KNET_OP_RESULT_JOIN, {0, 0});
    knet_init()->entity_owner_number = 9;
  });
  r.On(r.client(1), [] { knet_client_emit(KNET_OPERATION, KNET_OP_JOIN, {1, 0, 0, 0, 0}); });
  r.Run(300);
  EXPECT_EQ(r.client(0).manager().entity_owner_number, 0);
  EXPECT_EQ(r.host->manager().entity_owner_number, 0);
}

TEST(Replication, IdsRunFromTheOwnerNumberAndWrap) {
  struct Case {
    int owner, index;
    std::vector<double> ids;
  };
  const Case cases[] = {
      {0, 0, {0, 1, 2}},
      {2, 0, {2000000, 2000001}},
      {0, 999999, {999999, 0}},
      {3, 999999, {3999999, 3000000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    eng::World w;
    eng::World::Scope s(w);
    EXPECT_EQ(knet_entity_id_generate(), -1);  // no manager yet
    oKVL_NetManager* m = knet_init();
    m->entity_owner_number = c.owner;
    m->entity_index = c.index;
    for (double id : c.ids) EXPECT_EQ(knet_entity_id_generate(), id);
  }
}

TEST(Replication, AnEntityArrivesOnceWithEveryFieldAndALateClientGetsItAlone) {
  Room r;
  r.Join();
  r.Goto(*r.host);
  r.Goto(r.client(0));
  oTestOnce* sent = r.MakeOnce(7, {}, 40000);  // an empty list takes nothing
  oTestOnce* with_list = r.MakeOnce(8, {1, 2, 4294967295.0}, 9);
  r.Run(1000);
  ASSERT_EQ(r.client(0).world.Count(oTestOnce::StaticType()), 2);
  const auto got = r.client(0).world.All<oTestOnce>();
  for (const oTestOnce* want : {sent, with_list}) {
    auto it = std::find_if(got.begin(), got.end(), [&](auto* g) { return g->a == want->a; });
    ASSERT_NE(it, got.end());
    EXPECT_EQ((*it)->list, want->list);
    EXPECT_EQ((*it)->b, want->b);
  }
  EXPECT_EQ(r.Updates(r.client(0)), 2);

  // Client 1 enters later: it alone receives them, and only once.
  r.Goto(r.client(1));
  r.Run(1000);
  EXPECT_EQ(r.client(1).world.Count(oTestOnce::StaticType()), 2);
  EXPECT_EQ(r.Updates(r.client(1)), 2);
  EXPECT_EQ(r.Updates(r.client(0)), 2);
}

TEST(Replication, AnAvatarIsRelayedToTheOthersNeverBackAndItsEchoGivesTheMasterId) {
  Room r;
  r.JoinAndEnter();
  const double owner = r.peer(0) + 1;
  auto* avatar = r.On(r.client(0), [] {
    return knet_instance_create_layer<oTestAvatar>(50, 60, "Instances", KNET_CREATE_CLIENT);
  });
  const double origin = owner * KNET_OWNER_SPAN;
  EXPECT_EQ(r.client(0).manager().local_entity_map.count(static_cast<std::uint32_t>(origin)), 1u);
  r.Run(500);
  // The host holds a relay; client 1 a copy that follows the avatar.
  auto puppets = r.host->world.All<oTestAvatar>();
  ASSERT_EQ(puppets.size(), 1u);
  EXPECT_TRUE(puppets[0]->knet_entity.is_proxied);
  EXPECT_TRUE(r.host->manager().IsOwned(static_cast<std::uint32_t>(origin)));
  avatar->x = 300;
  r.Run(500);
  auto copies = r.client(1).world.All<oTestAvatar>();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0]->x, 300);
  EXPECT_FALSE(copies[0]->knet_entity.is_proxied);
  // Never back to its owner.
  EXPECT_EQ(r.client(0).world.Count(oTestAvatar::StaticType()), 1);
  EXPECT_EQ(r.client(0).world.Get<TestApplies>().avatar, 0);
  const std::uint32_t master =
      r.host->manager().remote_entity_map.at(static_cast<std::uint32_t>(origin));
  EXPECT_EQ(knet_entity_owner(master), 0u);
  EXPECT_EQ(r.client(1).manager().remote_entity_map.at(static_cast<std::uint32_t>(origin)), master);

  // Entering again, client 0 gets every entity the host sends, its own
  // avatar among them: it keeps the host's master id for its later updates
  // and nothing else.
  r.On(r.client(0), [] { knet_client_emit(KNET_EVENT, KNET_EVENT_ROOM_ENTERED); });
  r.Run(500);
  EXPECT_EQ(r.client(0).world.Count(oTestAvatar::StaticType()), 1);
  EXPECT_EQ(r.client(0).world.Get<TestApplies>().avatar, 0);
  EXPECT_EQ(r.client(0).manager().SentMasterId(static_cast<std::uint32_t>(origin)), master);
  EXPECT_EQ(r.host->world.Count(oTestAvatar::StaticType()), 1);
}

TEST(Replication, RemovalsReachEveryCopy) {
  Room r;
  r.JoinAndEnter();
  oTestOnce* once = r.MakeOnce(1, {}, 2);
  auto* avatar = r.On(r.client(0), [] {
    return knet_instance_create_layer<oTestAvatar>(50, 60, "Instances", KNET_CREATE_CLIENT);
  });
  r.Run(500);
  ASSERT_EQ(r.client(0).world.Count(oTestOnce::StaticType()), 1);
  ASSERT_EQ(r.client(1).world.Count(oTestOnce::StaticType()), 1);
  ASSERT_EQ(r.client(1).world.Count(oTestAvatar::StaticType()), 1);
  r.On(*r.host, [&] { knet_entity_destroy(*once); });
  r.On(r.client(0), [&] { knet_entity_destroy(*avatar); });
  r.Run(500);
  for (NetRoom::Device* d : {r.host.get(), &r.client(0), &r.client(1)}) {
    SCOPED_TRACE(d->address);
    EXPECT_EQ(d->world.Count(oknet_entity::StaticType()), 0);
    EXPECT_TRUE(d->manager().owned_entity_list.empty());
  }
  EXPECT_TRUE(r.host->manager().local_entity_map.empty());
}

TEST(Replication, ARoomChangeForgetsTheRecordsWithoutAMessage) {
  Room r;
  r.JoinAndEnter();
  r.MakeOnce(1, {}, 2);
  r.Run(500);
  const int index = r.host->manager().entity_index;
  r.Goto(*r.host, Lobby);
  oKVL_NetManager& m = r.host->manager();
  EXPECT_TRUE(m.local_entity_map.empty());
  EXPECT_TRUE(m.owned_entity_list.empty());
  EXPECT_EQ(m.entity_index, index);  // ids are not given twice
  // No removal went out: the copies stay until their own device changes room.
  r.Run(500);
  EXPECT_EQ(r.client(0).world.Count(oTestOnce::StaticType()), 1);
}

TEST(Replication, ASnapshotThatSaysUnchangedIsSentOnlyWhenForced) {
  Room r;
  r.Join();
  r.Goto(*r.host);
  r.Goto(r.client(0));
  oTestOnce* quiet = r.MakeOnce(3, {5}, 4);
  quiet->quiet = true;
  r.Run(500);
  EXPECT_EQ(r.client(0).world.Count(oTestOnce::StaticType()), 0);
  // A room entry forces a full state; the schedule stays as it was.
  r.Goto(r.client(1));
  EXPECT_EQ(r.client(1).world.Count(oTestOnce::StaticType()), 1);
  EXPECT_EQ(quiet->knet_entity.state_timestamp, -EntityState::kOnce);
  // Forcing one entity that is not owned writes nothing.
  KnetQueue* q = r.server().QueueOf(r.peer(0));
  const std::size_t before = q->tell();
  r.On(*r.host, [&] { knet_entity_force_sync(r.peer(0), 3000000); });
  EXPECT_EQ(q->tell(), before);
}

TEST(Replication, MoreThanOnePacketOfEntitiesArrivesWhole) {
  // Enough that one pass, and one room entry, outgrow the 64 KiB a packet
  // may carry.
  constexpr int kCount = 1200;
  Room r;
  r.Join();
  r.Goto(*r.host);
  r.Goto(r.client(0));
  for (int i = 0; i < kCount; ++i) r.MakeOnce(i, std::vector<double>(30, i), i);
  r.Run(500);
  r.Goto(r.client(1));
  r.Run(500);
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(r.client(c).world.Count(oTestOnce::StaticType()), kCount);
    EXPECT_EQ(r.Updates(r.client(c)), kCount);
  }
}

// Placed by the room, it makes an entity in its room-start handler.
class oTestRoomStarter : public eng::Instance {
  ENG_OBJECT(oTestRoomStarter, eng::Instance)
 public:
  void OnRoomStart() override { made = knet_instance_create_layer<oTestOnce>(0, 0, "Instances"); }
  oTestOnce* made = nullptr;
};
ENG_REGISTER(oTestRoomStarter);

TEST(Replication, TheRoomRegistersWhatItHoldsOnce) {
  eng::World w;
  eng::World::Scope s(w);
  std::vector<eng::RoomDef> rooms = MakeRoomList();
  rooms[Game].build = [](eng::World& world) {
    world.CreateOnLayer<oTestRoomStarter>(0, 0, "Instances");
    world.CreateOnLayer<oTestOnce>(10, 10, "Instances");
  };
  w.SetRooms(std::move(rooms));
  w.StartRoom(Lobby);
  UseTestEntities(w);
  knet_room_goto(Game);
  w.RunFrame(0.02);
  w.RunFrame(0.02);
  oKVL_NetManager* m = knet_init();
  ASSERT_EQ(w.Count(oTestOnce::StaticType()), 2);
  ASSERT_EQ(m->owned_entity_list.size(), 2u);
  EXPECT_NE(m->owned_entity_list[0].instance, m->owned_entity_list[1].instance);
  EXPECT_TRUE(w.log().Contains("###### room Instances layer depth=0"));
}

}  // namespace
