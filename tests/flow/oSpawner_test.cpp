#include "flow/oSpawner.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/game_world.h"

namespace {

TEST(Spawner, EndOfTheTimetable) {
  struct Case {
    const char* name;
    double count, per_wave;
    std::optional<double> interval;
    double end;
  };
  // Started at 0 with intro 100, objects 10 ms apart within a wave, outro 50.
  const Case cases[] = {
      {"5 objects, 2 per wave", 5, 2, 200, 100 + 10 + 200 + 10 + 200 + 50},
      {"6 objects in one wave", 6, 6, 200, 100 + 50 + 50},
      {"one object", 1, 1, 200, 150},
      {"none", 0, 1, 200, 150},
      {"no interval runs with 1000 ms", 2, 1, std::nullopt, 100 + 1000 + 50},
      {"a non-positive interval too", 2, 1, -5, 100 + 1000 + 50},
      {"no objects per wave count as one", 2, 0, 200, 100 + 200 + 50},
  };
  GameWorld g;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* s = g.world.Create<oSpawner>();
    s->init_timestamp = 0;
    s->_intro_time = 100;
    s->_obs_interval = 10;
    s->_outro_time = 50;
    s->_num_to_spawn = c.count;
    s->_num_per_wave = c.per_wave;
    s->_interval = c.interval;
    EXPECT_EQ(s->CalculateEndTime(), c.end);
    EXPECT_EQ(s->end_timestamp, c.end);
  }
}

}  // namespace
