// Paces a real-time loop at a fixed frame period. Frames are due one period
// apart, so a frame that ran late is caught up by the next few; after a stall
// of more than a few frames (a window drag, a stopped process) the schedule
// starts again from now instead of running every missed frame back to back.
// What each frame really lasted is measured apart from the schedule, so the
// world's timers still sum real durations.
#pragma once

#include <chrono>

namespace eng {

class FramePacer {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  // Behind by more than this many periods, the schedule starts again.
  static constexpr int kMaxLateFrames = 5;

  FramePacer(std::chrono::nanoseconds period, TimePoint start);

  // Seconds since the previous call (since `start` at the first): what the
  // frame that begins now measures, stalls included.
  double Measure(TimePoint now);
  // After a frame has run: when the next one is due (sleep until then).
  TimePoint NextDue(TimePoint now);
  // How often the schedule started again.
  int restarts() const { return restarts_; }

 private:
  std::chrono::nanoseconds period_;
  TimePoint last_;
  TimePoint next_;
  int restarts_ = 0;
};

}  // namespace eng
