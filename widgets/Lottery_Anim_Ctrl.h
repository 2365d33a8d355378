// The lottery draw: a fixed 12.1 s timeline of key actions on the wall clock
// (pay, handle, shake, fall, scale up, bounce, white), the coin stream and
// the tick phase, then the reveal. A redraw starts at the handle and pays
// nothing.
#pragma once

#include <array>

#include "engine/instance.h"

inline constexpr int LOTTERY_KEY_PAY = 0;
inline constexpr int LOTTERY_KEY_HANDLE = 1;
inline constexpr int LOTTERY_KEY_SHAKE = 2;
inline constexpr int LOTTERY_KEY_FALL = 3;
inline constexpr int LOTTERY_KEY_SCALE_UP = 4;
inline constexpr int LOTTERY_KEY_BOUNCE = 5;
inline constexpr int LOTTERY_KEY_FADE_WHITE = 6;

// What a paid draw costs.
inline constexpr double LOTTERY_PRICE = 2000;

class Lottery_Anim_Ctrl : public eng::Instance {
  ENG_OBJECT(Lottery_Anim_Ctrl, eng::Instance)
 public:
  void OnCreate() override;
  void OnUpdate() override;

  void SetStartKeyActionIndex(int k);

  int startKeyActionIndex = 0;
  std::array<double, 7> key_ts{0, 2300, 3200, 5200, 6500, 7550, 11000};
  std::array<bool, 7> key_action_called{};
  double anim_ts = 0;
  double end_ts = 12100;
  double _coin_xstart = 0, _coin_ystart = 0;
  double _coin_vfx_init_ts = -4;
  double _coin_vfx_ts = 0;
  double _coin_vfx_time = 2000, _coin_vfx_interval = 100;
  bool _sfx_isplay = false;
  double _sfx_ts_init = 0, _sfx_ts = 0;
  double _sfx_interval = 1000, _sfx_tl = 5000;
  int coins_made = 0, ticks = 0;  // what the stream and the tick phase gave (the tests read them)

 private:
  void KeyAction(int k);
  void End();
  bool ended_ = false;
};

// Whether a paid draw can be won: the price in coins and a character still
// locked. The card that offered it may be stale, so it is asked again.
bool lottery_can_start_paid_draw();
// The draw buttons' handling: a paid draw only when it can be won (a refusal
// is logged and nothing changes), the close button hidden, the controller
// made. False when refused.
bool lottery_start_draw(bool paid);
