/*
 * Checks how a sequence track is sampled between its keys, how running sequences keep their time,
 * and how a layer's hooks and rooms bear on them. Sampling needs only a track, the clock test
 * advances a set of sequences by hand, and the last test runs a world with two rooms.
 */
#include "engine/sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world.h"

namespace {

TEST(Sequences, KeysInterpolateLinearlyAndTheLoopWraps) {
  eng::SequenceTrack track;
  // Time comes first, x second, the frame fourth and alpha last. At 250 of 1000 ms a quarter of
  // the way is done: x 25, frame 1, alpha 0.75. Times outside the keys hold the nearest key.
  track.keys = {{0, 0, 0, 0, 1, 1, 1}, {1000, 100, 50, 4, 2, 2, 0}};
  struct Case {
    double t, x, frame, alpha;
  };
  const Case cases[] = {
      {-5, 0, 0, 1}, {0, 0, 0, 1}, {250, 25, 1, 0.75}, {1000, 100, 4, 0}, {1500, 100, 4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const eng::SequenceKey k = eng::SampleTrack(track, c.t);
    EXPECT_DOUBLE_EQ(k.x, c.x);
    EXPECT_DOUBLE_EQ(k.frame, c.frame);
    EXPECT_DOUBLE_EQ(k.alpha, c.alpha);
  }
  eng::Sequences s;
  eng::SequenceDef def;
  def.length_ms = 400;
  const int a = s.Create("L", def, 0, 0);
  // Advance takes seconds: 0.3 + 0.2 is 500 ms, and a loop of 400 ms leaves 100.
  s.Advance(0.3);
  s.Advance(0.2);
  EXPECT_NEAR(s.TimeMs(a), 100, 1e-9);
  const int b = s.Create("L", def, 0, 0);
  EXPECT_NE(a, b);
  s.Destroy(a);
  EXPECT_FALSE(s.Exists(a));
  EXPECT_TRUE(s.AnyOn("L"));
}

TEST(Sequences, AHookedLayerDrawsItsInstancesBetweenItsHooksAndGoesWithTheRoom) {
  eng::World world;
  eng::World::Scope scope(world);
  eng::RoomDef room;
  room.number = 0;
  room.layers = {{"Back", 100}, {"Hooked", 0}};
  eng::RoomDef other = room;
  other.number = 1;
  world.SetRooms({room, other});
  world.StartRoom(0);
  std::vector<std::string> calls;
  eng::Layer* l = world.FindLayer("Hooked");
  ASSERT_NE(l, nullptr);
  l->draw_begin = [&] { calls.push_back("begin"); };
  l->draw_end = [&] { calls.push_back("end"); };
  // Even an empty sequence sets off both hooks, once each.
  world.sequences().Create("Hooked", {}, 0, 0);
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(calls, (std::vector<std::string>{"begin", "end"}));
  world.StartRoom(1);
  EXPECT_FALSE(world.sequences().AnyOn("Hooked")) << "sequences go with their room";
}

}  // namespace
