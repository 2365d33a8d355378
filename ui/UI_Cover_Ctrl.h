// The title: the title letters, the sticker collection and the version;
// taps go on to the lobby once the cloud copy is in sync or the wait has
// run out (5 s on phones, at once elsewhere), which the UI cookie
// "data_ready" remembers for the rest of the run.
#pragma once

#include "engine/world.h"
#include "ui/UI_Room_Ctrl.h"

inline constexpr const char* kCoverStartImage = "cover_start_image";
inline constexpr const char* kCoverLoading = "cover_loading";
inline constexpr const char* kCoverCelebration = "cover_celebration";
inline constexpr const char* kCoverVersion = "V.1.1.11";

class UI_Cover_Ctrl : public UI_Room_Ctrl {
  ENG_OBJECT(UI_Cover_Ctrl, UI_Room_Ctrl)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void init_room() override;

  void wait_for_ready();
  void update_ui_layout();
  void start_all_collected_anim();

  bool cloud_ready = false;
  double time_to_next = 0;
  double timer = 0;
  bool is_ready = false;
};

// The title room's creation code.
void build_room_Cover(eng::World& w);
