// Entity messages as a peer writes them, taken in by a lone host or client:
// what the host takes from a client, and states that cannot be read.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/rooms.h"
#include "link_harness.h"
#include "net/knet_entity.h"
#include "net/oKVL_NetManager.h"
#include "support/test_entities.h"

namespace {

using linktest::LoneDevice;
using Bytes = std::vector<std::uint8_t>;

Bytes Update(double master, double origin, int type, const KnetTags& tags,
             const KnetValues& states) {
  eng::Buffer b;
  knet_write_message(b, KNET_ENTITY, KNET_ENTITY_UPDATE, {master, origin, double(type)},
                     std::nullopt);
  knet_write_values(b, tags, states);
  return {b.data(), b.data() + b.tell()};
}
Bytes Destroy(double master, double origin) {
  eng::Buffer b;
  knet_write_message(b, KNET_ENTITY, KNET_ENTITY_DESTROY, {master, origin}, std::nullopt);
  return {b.data(), b.data() + b.tell()};
}
// An avatar at (x, 0), under its own origin id as master.
Bytes Avatar(double origin, double x) {
  return Update(origin, origin, KNET_AVATAR_ENTITY, knet_default_state_types(), {x, 0, 0, 0, 0, 0});
}
const KnetTags kOnceTags = {KNET_U16, KNET_U8, KNET_U32_LIST, KNET_U32};
// An enemy's (type 17): nine fields, a queue and body settings; a timed
// object's, an obstacle's among them (type 5): six fields and two lists.
const KnetTags kEnemyTags = {KNET_U16,      KNET_U8, KNET_U16,     KNET_U16, KNET_U16,
                             KNET_U32,      KNET_U8, KNET_U8,      KNET_U8,  KNET_U8,
                             KNET_U32_LIST, KNET_U8, KNET_U32_LIST};
const KnetTags kObjectTags = {KNET_U16, KNET_U8, KNET_U16,      KNET_U16, KNET_U16,
                              KNET_U32, KNET_U8, KNET_U32_LIST, KNET_U8,  KNET_U32_LIST};
// A tween's: nine fields, then two empty lists.
const KnetTags kTweenTags = {KNET_U16,      KNET_U8,  KNET_U16,     KNET_U16, KNET_U32,
                             KNET_U8,       KNET_U16, KNET_U16,     KNET_U16, KNET_U8,
                             KNET_U32_LIST, KNET_U8,  KNET_U32_LIST};
Bytes Once(double origin, int type, const KnetValues& states) {
  return Update(origin, origin, type, kOnceTags, states);
}

eng::BufferRef Packet(std::initializer_list<Bytes> messages) {
  auto b = std::make_shared<eng::Buffer>();
  b->WriteU32(0);
  b->WriteU16(0);
  for (const Bytes& m : messages) b->WriteBytes(m.data(), m.size());
  b->Seek(0);
  return b;
}

oTestAvatar* AvatarAt(eng::World& w, std::uint32_t origin) {
  oKVL_NetManager* m = w.First<oKVL_NetManager>();
  return dynamic_cast<oTestAvatar*>(m ? m->LocalInstance(origin) : nullptr);
}

// A host whose peers 3 (owner 4) and 4 (owner 5) are in its room, each with
// a live avatar, and which owns one entity of its own (origin 0).
struct Host {
  static constexpr int kSender = 3, kOther = 4;
  static constexpr double kOwn = 4000001, kOthers = 5000000;

  Host() {
    d.world.SetRooms(MakeRoomList());
    d.world.StartRoom(Game);
    UseTestEntities(d.world);
    d.HostWithPeer(kSender);
    d.PostAccept(kOther);
    d.PostData(kOther, linktest::Packet({KNET_STATUS, KNET_STATUS_CONNECTED}));
    for (int s : {kSender, kOther}) {
      d.PostData(s, linktest::Packet({KNET_EVENT, KNET_EVENT_ROOM_ENTERED}));
    }
    d.Deliver();
    own = knet_instance_create_layer<oTestOnce>(0, 0, "Instances");
    own->a = 5;
    d.PostData(kSender, Packet({Avatar(kOwn, 1)}));
    d.PostData(kOther, Packet({Avatar(kOthers, 20)}));
    d.Deliver();
  }
  oKVL_GameServer* server() { return d.world.First<oKVL_GameServer>(); }
  oKVL_NetManager* manager() { return d.world.First<oKVL_NetManager>(); }

  LoneDevice d;
  oTestOnce* own = nullptr;
};

TEST(EntityMessages, TheHostTakesFromAClientOnlyItsOwnAvatar) {
  struct Case {
    const char* name;
    Bytes hostile;
    int avatars_after;  // the sender's, which may hold two live ones
  };
  const Case cases[] = {
      {"a once-type of its own", Once(4000002, kTestOnceSlot, {1, 0, 2}), 1},
      {"a tween of its own", Update(4000002, 4000002, 9, kTweenTags, KnetValues(11, 0)), 1},
      {"an enemy of its own",
       Update(4000002, 4000002, 17, kEnemyTags, {1, 0, 0, 400, 300, 0, 1, 1, 0, 1, 0, 0}), 1},
      {"an obstacle of its own",
       Update(4000002, 4000002, 5, kObjectTags, {1, 0, 0, 400, 300, 0, 0, 0}), 1},
      {"another owner's avatar", Avatar(Host::kOthers, 999), 1},
      {"an avatar under the host's number", Avatar(7, 999), 1},
      {"a removal of the host's entity", Destroy(0, 0), 1},
      {"a removal of another client's avatar", Destroy(Host::kOthers, Host::kOthers), 1},
      {"an echo with a forged master id", Update(777, 0, kTestOnceSlot, kOnceTags, {9, 0, 9}), 1},
      {"a third live avatar", {}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Host h;
    const std::size_t relayed_before = h.server()->QueueOf(Host::kOther)->tell();
    Bytes hostile = c.hostile;
    if (hostile.empty()) {
      // A second avatar is taken, a third is not.
      Bytes second = Avatar(4000002, 2), third = Avatar(4000003, 3);
      h.d.PostData(Host::kSender, Packet({second, third, Avatar(Host::kOwn, 123)}));
    } else {
      h.d.PostData(Host::kSender, Packet({hostile, Avatar(Host::kOwn, 123)}));
    }
    h.d.Deliver();

    EXPECT_TRUE(h.own->alive());
    EXPECT_EQ(h.own->a, 5);
    EXPECT_EQ(h.d.world.Count(oTestOnce::StaticType()), 1);
    for (const char* made : {"oEnemy", "oObstacle", "oTween"}) {
      EXPECT_EQ(h.d.world.Count(*eng::TypeRegistry::Find(made)), 0) << made;
    }
    EXPECT_EQ(h.manager()->remote_entity_map.count(0), 0u);
    EXPECT_EQ(h.manager()->SentMasterId(0), 0u);
    ASSERT_NE(AvatarAt(h.d.world, Host::kOthers), nullptr);
    EXPECT_EQ(AvatarAt(h.d.world, Host::kOthers)->x, 20);
    EXPECT_EQ(h.d.world.Count(oTestAvatar::StaticType()), c.avatars_after + 1);
    EXPECT_EQ(AvatarAt(h.d.world, 4000003), nullptr);
    // The message after it is still handled, and relayed to the other peer.
    ASSERT_NE(AvatarAt(h.d.world, Host::kOwn), nullptr);
    EXPECT_EQ(AvatarAt(h.d.world, Host::kOwn)->x, 123);
    const std::size_t relay = Avatar(0, 0).size();
    EXPECT_EQ(h.server()->QueueOf(Host::kOther)->tell() - relayed_before,
              relay * static_cast<std::size_t>(c.avatars_after));
  }
}

TEST(EntityMessages, AnUpdateFromOutsideTheRoomIsAppliedAndItsCopyDestroyed) {
  LoneDevice d;
  UseTestEntities(d.world);
  d.HostWithPeer(3);  // never enters the room
  d.PostData(3, Packet({Avatar(4000000, 10), Avatar(4000000, 20)}));
  d.Deliver();
  EXPECT_EQ(d.world.Get<TestApplies>().avatar, 1);  // the second is skipped
  EXPECT_EQ(d.world.Count(oTestAvatar::StaticType()), 0);
}

// A client whose room has loaded, so that the host's entities count as its room's.
struct Client {
  Client() {
    d.world.SetRooms(MakeRoomList());
    d.world.StartRoom(Lobby);
    UseTestEntities(d.world);
    d.ConnectedClient();
    knet_room_goto(Game);
    d.Deliver();
    d.Deliver();
  }
  void Post(const eng::BufferRef& packet) {
    d.PostData(linktest::ScriptedSockets::kToHost, packet);
  }
  LoneDevice d;
};

TEST(EntityMessages, StatesThatCannotBeReadMakeNothingAndEndOnlyTheirPacket) {
  const Bytes whole = Once(7, kTestOnceSlot, {1, 3, 10, 11, 12, 2});
  // The count behind the ids, the type and the first field says 200.
  Bytes past_the_end = whole;
  past_the_end[14] = 200;
  struct Case {
    std::string name;
    Bytes damaged;
    const char* logged;
  };
  std::vector<Case> cases = {
      {"a count past the end", past_the_end, nullptr},
      {"type 999", Once(7, 999, {1, 0, 2}), "### knet entity type 999 is not in the entity table"},
      {"type 8", Once(7, 8, {1, 0, 2}), "### knet entity type 8 (oknet_spare) has no state list"},
      {"a type not built", Once(7, 24, {1, 0, 2}),
       "### knet entity type 24 (oTestUnbuilt) is not built"},
  };
  for (std::size_t cut = 1; cut < whole.size(); ++cut) {
    cases.push_back({"cut at " + std::to_string(cut),
                     Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)),
                     nullptr});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Client cl;
    // Every type of the game's table is built: slot 24 names one that is not.
    cl.d.world.First<oKVL_NetManager>()->entity_array[24] = "oTestUnbuilt";
    // Whatever follows in its packet is left unread: where it starts is
    // unknown. A cut message ends its packet.
    if (c.logged) {
      cl.Post(Packet({c.damaged, Once(9, kTestOnceSlot, {3, 0, 3})}));
    } else {
      cl.Post(Packet({c.damaged}));
    }
    cl.Post(Packet({Once(8, kTestOnceSlot, {4, 1, 5, 6})}));
    cl.d.Deliver();
    ASSERT_EQ(cl.d.world.Count(oknet_entity::StaticType()), 1);
    const oTestOnce* got = cl.d.world.First<oTestOnce>();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->a, 4);
    EXPECT_EQ(got->list, std::vector<double>{5});
    EXPECT_EQ(cl.d.world.Get<TestApplies>().once, 1);
    if (c.logged) {
      EXPECT_TRUE(cl.d.world.log().Contains(c.logged));
    }
  }
}

TEST(EntityMessages, AListOfNoValuesTakesNoBytes) {
  Client cl;
  cl.Post(Packet({Once(7, kTestOnceSlot, {1, 0, 70000}), Once(8, kTestOnceSlot, {2, 0, 3})}));
  cl.d.Deliver();
  ASSERT_EQ(cl.d.world.Count(oTestOnce::StaticType()), 2);
  EXPECT_EQ(dynamic_cast<oTestOnce*>(cl.d.world.First<oKVL_NetManager>()->LocalInstance(7))->b,
            70000);
}

TEST(EntityMessages, ATypeOutsideTheTableWithAListOfItsOwnIsNoEntity) {
  LoneDevice d;
  oKVL_NetManager* m = knet_init();
  // The once-type is not in the real table; the default-list avatar neither.
  auto* unlisted = d.world.Create<oTestOnce>();
  auto* plain = d.world.Create<oTestAvatar>();
  knet_entity_init(*unlisted);
  knet_entity_init(*plain);
  ASSERT_EQ(m->owned_entity_list.size(), 1u);
  EXPECT_EQ(m->owned_entity_list[0].instance, plain->id());
  EXPECT_EQ(plain->knet_entity._entity_index, 0);  // travels as the default entity
  EXPECT_TRUE(d.world.log().Contains("### knet entity oTestOnce is not in the entity table"));
  // Registered once only.
  knet_entity_init(*plain);
  EXPECT_EQ(m->owned_entity_list.size(), 1u);
}

TEST(EntityMessages, ACopyDroppedWhileTheRoomLoadedIsMadeByTheRoomsFullStates) {
  LoneDevice d;
  d.world.SetRooms(MakeRoomList());
  d.world.StartRoom(Lobby);
  UseTestEntities(d.world);
  d.ConnectedClient();
  knet_room_goto(Game);
  d.Deliver();  // the room changes at the end of this frame
  const eng::BufferRef update = Packet({Once(9, kTestOnceSlot, {4, 0, 5})});
  // Before the room's first early update: from outside the room.
  d.PostData(linktest::ScriptedSockets::kToHost, update);
  d.Deliver();
  EXPECT_EQ(d.world.Get<TestApplies>().once, 1);
  EXPECT_EQ(d.world.Count(oTestOnce::StaticType()), 0);
  // The same state again, as the room's entry brings it.
  d.PostData(linktest::ScriptedSockets::kToHost, update);
  d.Deliver();
  EXPECT_EQ(d.world.Count(oTestOnce::StaticType()), 1);
}

TEST(EntityMessages, AClientWithoutItsNumberYetDoesNotTakeTheHostsEntitiesForItsOwn) {
  Client cl;  // never told its owner number: 0, as the host's
  ASSERT_EQ(cl.d.world.First<oKVL_NetManager>()->entity_owner_number, 0);
  cl.Post(Packet({Once(5, kTestOnceSlot, {4, 0, 5})}));
  cl.d.Deliver();
  oKVL_NetManager* m = cl.d.world.First<oKVL_NetManager>();
  ASSERT_EQ(cl.d.world.Count(oTestOnce::StaticType()), 1);
  EXPECT_TRUE(m->owned_entity_list.empty());
  EXPECT_EQ(m->entity_buffer.tell(), 0u);  // nothing goes back
  // Its later states still reach the copy.
  cl.Post(Packet({Once(5, kTestOnceSlot, {6, 0, 5})}));
  cl.d.Deliver();
  EXPECT_EQ(cl.d.world.First<oTestOnce>()->a, 6);
}

TEST(EntityMessages, AnUpdateUnderAnotherTypeIsReadByThatTypesListAndSkipped) {
  Client cl;
  cl.Post(Packet({Once(7, kTestOnceSlot, {4, 0, 5})}));
  cl.d.Deliver();
  // Origin 7 again, now as the default entity; then a whole message.
  cl.Post(Packet({Update(7, 7, 0, knet_default_state_types(), {300, 300, 0, 0, 0, 0}),
                  Once(8, kTestOnceSlot, {9, 0, 9})}));
  cl.d.Deliver();
  EXPECT_EQ(cl.d.world.Get<TestApplies>().once, 2);
  const oTestOnce* seven =
      dynamic_cast<oTestOnce*>(cl.d.world.First<oKVL_NetManager>()->LocalInstance(7));
  ASSERT_NE(seven, nullptr);
  EXPECT_EQ(seven->a, 4);
  EXPECT_EQ(seven->x, -30);  // where copies are made, untouched
  EXPECT_EQ(cl.d.world.Count(oknet_entity::StaticType()), 2);
}

TEST(EntityMessages, AListIsAsLongAsItsCountAsItWentOut) {
  // A count of 258 goes out in a u8 as 2: two values follow, not 258.
  eng::Buffer out;
  KnetValues sent = {258};
  for (int i = 0; i < 258; ++i) sent.push_back(i + 1);
  knet_write_values(out, {KNET_U8, KNET_U32_LIST}, sent);
  EXPECT_EQ(out.tell(), 1u + 2 * 4);
  out.Seek(0);
  KnetValues got;
  ASSERT_TRUE(knet_read_tagged(out, out.size(), {KNET_U8, KNET_U32_LIST}, &got));
  EXPECT_EQ(got, (KnetValues{2, 1, 2}));
}

TEST(EntityMessages, ThePositionOfTheDefaultEntityIsTakenOnlyWhenItIsANumber) {
  Client cl;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  cl.Post(Packet({Update(5, 5, 0, knet_default_state_types(), {40, 50, 0, 0, 0, 0}),
                  Update(5, 5, 0, knet_default_state_types(), {nan, 60, 0, 0, 0, 0})}));
  cl.d.Deliver();
  const eng::Instance* e = cl.d.world.First<oknet_entity>();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->x, 40);
  EXPECT_EQ(e->y, 60);
}

}  // namespace
