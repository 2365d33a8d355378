#include "engine/frame_pacer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using std::chrono::milliseconds;
using TimePoint = eng::FramePacer::TimePoint;

const TimePoint kStart{std::chrono::hours(1)};

TimePoint At(int ms) {
  return kStart + milliseconds(ms);
}

TEST(FramePacer, CatchesUpSmallDelaysAndStartsAgainAfterAStall) {
  // One frame per line: when it begins (measured), when it ends, and when the
  // next is due. Times in ms from the start; the period is 10 ms.
  struct Frame {
    int begin, end;
    int due;
  };
  const Frame frames[] = {
      {0, 3, 10},         {10, 12, 20},
      {20, 45, 30},                          // 1.5 periods late: the schedule holds ...
      {45, 47, 40},                          // ... and the next frames run at once to catch up
      {47, 49, 50},       {50, 1050, 1050},  // a one-second stall: counting starts again now
      {1050, 1052, 1060}, {1060, 1061, 1070},
  };
  eng::FramePacer pacer(milliseconds(10), kStart);
  int previous = 0;
  double measured = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE("frame at " + std::to_string(f.begin));
    const double dt = pacer.Measure(At(f.begin));
    // The world gets what the frame lasted, the stall too.
    EXPECT_DOUBLE_EQ(dt, (f.begin - previous) / 1000.0);
    measured += dt;
    previous = f.begin;
    EXPECT_EQ(pacer.NextDue(At(f.end)), At(f.due));
  }
  EXPECT_NEAR(measured, 1.060, 1e-9);
  EXPECT_EQ(pacer.restarts(), 1);
}

TEST(FramePacer, StartsAgainOnlyPastTheLateLimit) {
  struct Case {
    int late_ms;  // how far past its due time the first frame ends
    bool restarts;
  };
  const int limit = eng::FramePacer::kMaxLateFrames * 10;
  const Case cases[] = {{0, false}, {limit, false}, {limit + 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.late_ms);
    eng::FramePacer pacer(milliseconds(10), kStart);
    pacer.Measure(kStart);
    const TimePoint end = At(10 + c.late_ms);
    EXPECT_EQ(pacer.NextDue(end), c.restarts ? end : At(10));
    EXPECT_EQ(pacer.restarts(), c.restarts ? 1 : 0);
  }
}

}  // namespace
