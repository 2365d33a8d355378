// What the avatar asks of the dash button and its drag handle. They fill
// these per world when they are made (world.Get<DashControlCalls>()); unset,
// a call does what is said beside it.
#pragma once

#include <functional>

struct DashControlCalls {
  // The button's burst when a dash starts. Unset: nothing.
  std::function<void()> DashButtonBurst;
  // A drag handle is being dragged. Unset: false.
  std::function<bool()> IsDashDragging;
};
