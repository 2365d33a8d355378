// The flying icons of the pickup feedback: a coin into the HUD coin counter
// and a clock into the HUD timer. Each flies 600 ms of the device's monotonic
// clock (the game clock's pauses do not hold it) from where the pickup was on
// screen to where its target stood when it started, draws its sprite's first
// frame into UI surface 0 and punches the target on arrival.
#pragma once

#include "core/twerp.h"
#include "engine/instance.h"

class FlyingIcon : public eng::Instance {
  ENG_OBJECT(FlyingIcon, eng::Instance)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;
  void OnDraw() override;

  double init_timestamp = 0;  // ms of the monotonic clock
  double anim_time = 600;
  double target_x = 0, target_y = 0;  // interface coordinates; (0, 0) without a target

 protected:
  // The target widget now, or null.
  virtual eng::Instance* Target() const { return nullptr; }
  virtual void Punch(eng::Instance& target) {}
  virtual int YEasing() const { return EASE_IN_QUART; }
};

class oCoinVFX : public FlyingIcon {
  ENG_OBJECT(oCoinVFX, FlyingIcon)
 public:
  void OnCreate() override;

 protected:
  eng::Instance* Target() const override;
  void Punch(eng::Instance& target) override;
};

class oClockVFX_2 : public FlyingIcon {
  ENG_OBJECT(oClockVFX_2, FlyingIcon)
 public:
  void OnCreate() override;

 protected:
  eng::Instance* Target() const override;
  void Punch(eng::Instance& target) override;
  int YEasing() const override { return EASE_OUT_QUART; }
};

// The camera view's top-left corner in the room ((0, 0) without a camera).
void pickup_view_origin(double* x, double* y);
