// The feed controllers, one per page: each asks the data manager for its
// page's list, keeps the first few messages and binds the room's tiles to
// them. The lobby and character pages keep four, the game-over page two.
#pragma once

#include "core/helper_fn.h"
#include "engine/instance.h"

class oMsg_Ctrl : public eng::Instance {
  ENG_OBJECT(oMsg_Ctrl, eng::Instance)
 public:
  // Both build the list and bind the loaders there are.
  void OnCreate() override;
  void OnRoomStart() override;

  // The page's list from the data manager, cut to msg_max_num.
  eng::Value get_curr_msg_list();
  // Every loader of the room takes the message at its position.
  void update_msg_loader();
  void refresh_messages();
  // The kept message at a list position; none outside the list.
  eng::Value msg_at(int idx) const;

  int msg_max_num = 0;
  eng::Value msg_list = eng::Value::NewArray();
};

class oMsg_Ctrl_Lobby : public oMsg_Ctrl {
  ENG_OBJECT(oMsg_Ctrl_Lobby, oMsg_Ctrl)
 public:
  oMsg_Ctrl_Lobby() { msg_max_num = 4; }
};

class oMsg_Ctrl_Gameover : public oMsg_Ctrl {
  ENG_OBJECT(oMsg_Ctrl_Gameover, oMsg_Ctrl)
 public:
  oMsg_Ctrl_Gameover() { msg_max_num = 2; }
};

// refresh_messages on every feed controller.
void msg_refresh_all();
