/*
 * Exercises the conversions that carry room values over the wire: coordinates, depths, packed
 * key/value pairs and instance identifiers. Where a pair of conversions exists, the case tables
 * run it forwards and back, so they show both the encoded number and what a clamped input comes
 * back as. The one-argument depth calls and the identifier lookups work on the world whose Scope
 * is open, so a test opens one before calling them. Identifiers are read through functions
 * registered once by type name, while each identifier test gets a fresh world of instances.
 */
#include "net/knet_codecs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/world.h"
#include "net/knet_obj_id.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Encoding adds 100 and clamps, to 0..1100 for x and 0..720 for y; decoding takes the 100 off
// again. An x of 1200 becomes 1300, is held at 1100 and comes back as 1000. Fractions survive
// (-99.5 gives 0.5), and NaN lands on the lower end.
TEST(Codecs, CoordinatesClampToTheFieldWithItsMargin) {
  struct Case {
    double room;
    double encoded;
    double decoded;
  };
  const Case xs[] = {
      {-250, 0, -100},      {-100, 0, -100},    {-99.5, 0.5, -99.5},
      {0, 100, 0},          {450, 550, 450},    {1000, 1100, 1000},
      {1000.5, 1100, 1000}, {1200, 1100, 1000}, {kNaN, 0, -100},
  };
  for (const Case& c : xs) {
    SCOPED_TRACE(c.room);
    EXPECT_EQ(to_unsigned_x(c.room), c.encoded);
    EXPECT_EQ(to_signed_x(to_unsigned_x(c.room)), c.decoded);
  }
  const Case ys[] = {
      {-101, 0, -100}, {0, 100, 0},     {520, 620, 520},
      {620, 720, 620}, {700, 720, 620}, {kNaN, 0, -100},
  };
  for (const Case& c : ys) {
    SCOPED_TRACE(c.room);
    EXPECT_EQ(to_unsigned_y(c.room), c.encoded);
    EXPECT_EQ(to_signed_y(to_unsigned_y(c.room)), c.decoded);
  }
}

// The encoded value is depth - base + 128, held to 0..255, so both ends must use the same base.
// For -50 over 100 the sum is -22, which is held at 0 and decodes to 0 - 128 + 100 = -28.
TEST(Codecs, DepthTravelsRelativeToTheInstancesLayer) {
  struct Case {
    double depth;
    double base;
    double encoded;
    double decoded;
  };
  const Case cases[] = {
      {-300, 0, 0, -128},
      {-128, 0, 0, -128},
      {0, 0, 128, 0},
      {50, 0, 178, 50},
      {127, 0, 255, 127},
      {128, 0, 255, 127},
      {400, 0, 255, 127},
      // With the layer at 100 the window moves with it.
      {100, 100, 128, 100},
      {0, 100, 28, 0},
      {-50, 100, 0, -28},
      {300, 100, 255, 227},
      {kNaN, 0, 0, -128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.depth << " over " << c.base);
    EXPECT_EQ(to_unsigned_depth_u8(c.depth, c.base), c.encoded);
    EXPECT_EQ(to_signed_depth(to_unsigned_depth_u8(c.depth, c.base), c.base), c.decoded);
  }
}

TEST(Codecs, DepthBaseComesFromTheWorld) {
  eng::World world;
  eng::World::Scope scope(world);
  EXPECT_EQ(to_unsigned_depth_u8(50), 178);  // no manager yet: base 0
  // The one-argument calls pick the new base up from the world at once: -150 + 200 + 128 = 178,
  // the same byte that 50 gives over base 0.
  world.Get<KnetDepthBase>().room_instances_depth = -200;
  EXPECT_EQ(to_unsigned_depth_u8(-150), 178);
  EXPECT_EQ(to_signed_depth(178), -150);
  // These two shift by 128 alone. The base of -200 is still set here and does not enter, or -128
  // would give 200.
  EXPECT_EQ(to_buffer_u8(-128), 0);
  EXPECT_EQ(to_value_f7(255), 127);
}

// The joined number is key + value * 256, as in 4 + 2 * 256 = 516. The largest case passes the
// signed 32-bit range, hence the 64-bit fields.
TEST(Codecs, PairsKeepTheKeyInTheLowByte) {
  struct Case {
    std::int64_t key, value, joined;
  };
  const Case cases[] = {
      {4, 2, 516},       {255, 255, 65535},           // the end mark of the item pairs
      {0, 0, 0},         {60, 16777215, 4294967100},  // the largest configuration entry
      {7, 1000, 256007},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.joined);
    EXPECT_EQ(kvp_join(c.key, c.value), c.joined);
    const auto split = kvp_split(c.joined);
    EXPECT_EQ(split[0], c.key);
    EXPECT_EQ(split[1], c.value);
  }
  // Any u32 from the wire splits into a byte key and a 24-bit value.
  const auto top = kvp_split(4294967295);
  EXPECT_EQ(top[0], 255);
  EXPECT_EQ(top[1], 16777215);
}

// Stand-ins for the types that carry identifiers, under names of their own.
class tIdObject : public eng::Instance {
  ENG_OBJECT(tIdObject, eng::Instance)
 public:
  // A double, so that the cases can store NaN, negatives and numbers above 65535.
  double _obj_id = 0;
};
// Has no reader under its own name; its identifier is reached through the one registered for its
// parent.
class tIdObjectChild : public tIdObject {
  ENG_OBJECT(tIdObjectChild, tIdObject)
};
class tIdEnemy : public eng::Instance {
  ENG_OBJECT(tIdEnemy, eng::Instance)
 public:
  double _obj_id = 0;
};
class tIdOther : public eng::Instance {
  ENG_OBJECT(tIdOther, eng::Instance)
};
ENG_REGISTER(tIdObject);
ENG_REGISTER(tIdObjectChild);
ENG_REGISTER(tIdEnemy);
ENG_REGISTER(tIdOther);

class ObjIdTest : public testing::Test {
 protected:
  // Runs once, before the first test of the suite, so the readers outlast each test's world. Their
  // static_casts are unchecked and hold only while a reader is given instances of the named type
  // or of a type derived from it.
  static void SetUpTestSuite() {
    // The last argument decides whether find_ruq_inst may return the type. Both kinds answer
    // find_ruq_obj_id, but an enemy registered with false is passed over in the search.
    knet_register_obj_id_reader(
        "tIdObject",
        [](const eng::Instance& i) { return static_cast<const tIdObject&>(i)._obj_id; }, true);
    knet_register_obj_id_reader(
        "tIdEnemy", [](const eng::Instance& i) { return static_cast<const tIdEnemy&>(i)._obj_id; },
        false);
  }
  ObjIdTest() : scope_(world_) {}
  eng::World world_;
  // Declared after world_, so it opens once the world exists and closes before the world goes.
  eng::World::Scope scope_;
};

TEST_F(ObjIdTest, IdentifierOfAnInstance) {
  struct Case {
    double obj_id;
    double wire;
  };
  // The identifier is held to 0..65535, and NaN becomes 0.
  const Case cases[] = {{17, 17}, {0, 0}, {65535, 65535}, {70000, 65535}, {-4, 0}, {kNaN, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.obj_id);
    auto* o = world_.Create<tIdObjectChild>();
    o->_obj_id = c.obj_id;
    EXPECT_EQ(find_ruq_obj_id(o->id()), c.wire);
    auto* e = world_.Create<tIdEnemy>();
    e->_obj_id = c.obj_id;
    EXPECT_EQ(find_ruq_obj_id(e->id()), c.wire);
  }
  // A type without a reader gives 0, the same answer as an identifier of 0.
  EXPECT_EQ(find_ruq_obj_id(world_.Create<tIdOther>()->id()), 0);
  auto* gone = world_.Create<tIdObject>();
  gone->_obj_id = 5;
  // The id is copied first, since the pointer must not be used after Destroy.
  const eng::InstanceId id = gone->id();
  world_.Destroy(id);
  EXPECT_EQ(find_ruq_obj_id(id), 0);
  EXPECT_EQ(find_ruq_obj_id(eng::kNoInstance), 0);
}

TEST_F(ObjIdTest, InstanceOfAnIdentifier) {
  auto* zero = world_.Create<tIdObject>();  // identifier 0: never found
  auto* enemy = world_.Create<tIdEnemy>();
  enemy->_obj_id = 9;
  auto* first = world_.Create<tIdObjectChild>();
  first->_obj_id = 9;
  auto* second = world_.Create<tIdObject>();
  second->_obj_id = 9;
  auto* other = world_.Create<tIdObject>();
  other->_obj_id = 12;

  EXPECT_EQ(find_ruq_inst(0), eng::kNoInstance);
  EXPECT_EQ(find_ruq_inst(9), first->id());  // the body, not the enemy; first in order
  EXPECT_EQ(find_ruq_inst(12), other->id());
  EXPECT_EQ(find_ruq_inst(13), eng::kNoInstance);
  // With the first match gone, the search moves on to the next body with identifier 9 instead of
  // returning the old one.
  world_.Destroy(first);
  EXPECT_EQ(find_ruq_inst(9), second->id());
  (void)zero;
}

}  // namespace
