// The on-screen dash button of room Game, anchored bottom right: one charge
// icon per dash charge with its refill, a disabled look while no dash can be
// made, a burst when a dash starts. Before the first wave its drag handle
// moves it (with the handle and the two dash instructions); the offset is kept
// in "settings.ini" so that the button keeps its place in later games.
#pragma once

#include <array>
#include <filesystem>

#include "core/helper_fn.h"
#include "ui/oUI.h"
#include "widgets/particle_types.h"

// Raised on the namespace Btn_Dash_Drag by the handle.
inline constexpr int EV_DASH_DRAG_MOVED = 3;  // "diffX", "diffY": px since the last one
inline constexpr int EV_DASH_DRAG_ENDED = 4;

class Btn_Dash : public oUI {
  ENG_OBJECT(Btn_Dash, oUI)
 public:
  void OnCreate() override;
  void OnCleanUp() override;
  void OnPreDraw() override;
  // UI_USER_LAYOUT also holds the offsets to their range; UI_USER_DRAW_SPRITE
  // draws the charge icons over the button.
  void OnUserEvent(int number) override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;

  // 30 particles in a circle of 40 px around the button, on the interface's system.
  void part_burst();
  // [smallest y offset, largest x offset, largest y offset, smallest x offset]
  // that keep the button's centre inside the paddings.
  std::array<double, 4> GetUiOffsetRange() const;

  std::array<double, 4> room_paddings{100, 30, 30, 30};  // top, right, bottom, left
  int dash_count = 0;
  double curr_count = 2;
  double icon_pad = -1;
  double icon_row_offset_x = 0;
  int icon_sprite = -1;
  int _part_pt = PT_DASH_BUTTON_BURST;
  int _part_pe = KVL_NONE;

 private:
  // Holds the offsets to the range in the drag's order; true when they changed.
  bool ClampOffsets(const std::array<double, 4>& range);
  // The handles and the instruction texts stand at the button's offsets.
  void MoveFollowers(eng::Instance* handle);
  void SaveOffsets();
  bool laying_out_ = false;
};

class Btn_Dash_Drag : public oUI {
  ENG_OBJECT(Btn_Dash_Drag, oUI)
 public:
  void OnCreate() override;
  // The drags of the frame that started on the handle.
  void OnEarlyUpdate() override;

  bool is_drag = false;

 private:
  int drag_touch_ = -1;
};

// The two instruction texts of room Game, once its set-up makes them; the
// drag moves them with the button. Per world: world.Get<DashInstructionTexts>().
struct DashInstructionTexts {
  eng::InstanceId instruction_dash_text = eng::kNoInstance;
  eng::InstanceId instruction_dash_drag_text = eng::kNoInstance;
};

// The settings file of the device and the button's keys in it.
std::filesystem::path settings_ini_path();
inline constexpr const char* SETTINGS_INI = "settings.ini";
inline constexpr const char* SETTINGS_UI_SECTION = "ui";
// The offsets stored, 0 for what is missing or unreadable.
std::array<double, 2> read_dash_button_offsets();
