// The desktop build's test drivers that go on from the splash (--scan,
// --accept-joins, --start-with). Each taps what a player would tap, once the
// widget is fully shown: the splash and the title on nothing, then
//   --scan: an empty team slot, the notice's confirm button, the join-code
//     button, and on the join-code page the desktop camera reads its text
//     once (the game controller then joins the host the code names);
//   --accept-joins: the accept button of each join request's window;
//   --start-with N: the lobby's start button once the team has N players
//     and all of them are ready, once in the run.
// The privacy answers on the way are the privacy driver's.
#pragma once

#include "engine/instance.h"

struct DesktopDriverOptions {
  bool scan = false;
  bool accept_joins = false;
  int start_with = 0;  // 0: never
};

class oDesktopDriver : public eng::Instance {
  ENG_OBJECT(oDesktopDriver, eng::Instance)
 public:
  void OnUpdate() override;

  DesktopDriverOptions options;

 private:
  // One step on the current screen; true when it tapped or acted.
  bool Step();
  bool TapNamed(const char* name);
  bool TapNothing();
  bool splash_tapped_ = false;
  bool scanned_ = false;
  bool started_ = false;
  // Frames until the driver looks again after a tap.
  int wait_ = 0;
};

// Made once after the UI controller; nothing when no driver is asked for.
void desktop_driver_start(const DesktopDriverOptions& options);
