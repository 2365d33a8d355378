// The best score of the team size playing, on a number plate after the
// team-size icon, and the new-record label that blinks just right of the
// score once the score passes it.
#pragma once

#include <array>
#include <string>

#include "ui/oUI.h"

class oUI_Display_Number_BestScore : public oUI {
  ENG_OBJECT(oUI_Display_Number_BestScore, oUI)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;

  // n held to 1..4: its icon and the saved best of that team size (0 when
  // the record lacks it), here and on every new-record label.
  void set_game_player_num(double n);
  void set_hiscore(double v);

  double _hiscroe = 0;
  int _game_players = 1;
  std::array<int, 4> gps_sprs{KVL_NONE, KVL_NONE, KVL_NONE, KVL_NONE};
  int gp_icon = KVL_NONE;
  int gp_frame = 0;
};

class oUI_Display_Text_NewRecord : public oUI {
  ENG_OBJECT(oUI_Display_Text_NewRecord, oUI)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnCleanUp() override;
  void OnUserEvent(int number) override;
  void AfterRefreshText() override;

  // A best of 0 removes the label for the rest of the room.
  void set_hiscore(double v);
  void active_element();

  int plate_spr = -1;  // the badge under the text, over the label's box
  double _fade_time = 1;
  double _fade_time_elased = 0;
  double _fade_postion = 0;

 private:
  // The score's number as last measured, in the widest of its fonts.
  std::string measured_score_;
  double measured_score_width_ = 0;
};
