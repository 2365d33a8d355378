#include "engine/frame_pacer.h"

namespace eng {

FramePacer::FramePacer(std::chrono::nanoseconds period, TimePoint start)
    : period_(period), last_(start), next_(start) {}

double FramePacer::Measure(TimePoint now) {
  const double seconds = std::chrono::duration<double>(now - last_).count();
  last_ = now;
  return seconds;
}

FramePacer::TimePoint FramePacer::NextDue(TimePoint now) {
  next_ += period_;
  if (now - next_ > kMaxLateFrames * period_) {
    // The next frame runs at once and the count goes on from there.
    next_ = now;
    ++restarts_;
  }
  return next_;
}

}  // namespace eng
