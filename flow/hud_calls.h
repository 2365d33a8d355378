// What the scoreboard asks of the game's displays. The widgets fill these per
// world when they exist (world.Get<HudCalls>()); unset, a call does nothing.
#pragma once

#include <functional>

struct HudCalls {
  // `SetNumber` of `oUI_Display_Number_Score`: the number it moves toward.
  std::function<void(double score)> ScoreSetNumber;
  // `DoPunch` of `oUI_Display_Number_Score`.
  std::function<void()> ScoreDoPunch;
  // `active_element` of `oUI_Display_Text_NewRecord`: the new-record label shows.
  std::function<void()> NewRecordShow;
};
