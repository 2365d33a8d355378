// The first game's help: the move animation on the room layer "Sequence"
// (drawn into the interface), shown on the stick's side, and the labels.
#pragma once

#include "ui/oUI.h"

inline constexpr const char* kSequenceLayer = "Sequence";

class oUI_Instruction_Move : public oUI {
  ENG_OBJECT(oUI_Instruction_Move, oUI)
 public:
  void OnCreate() override;
  void OnRoomStart() override;
  void OnCleanUp() override;
  void OnUIStateChanged(int new_state) override;

  int anim_seq_id = KVL_NONE;
};

class oUI_Instruction_Text : public oUI {
  ENG_OBJECT(oUI_Instruction_Text, oUI)
 public:
  void OnCreate() override;
  void AfterSetPosition() override;

  // Set for a label that explains a widget standing this far right of the
  // label's point (the dash button): the label keeps to the widget's side
  // that faces the interface's middle, aligned away from it, so that it
  // never covers the widget wherever the player has dragged it.
  double beside_dx = 0;
};

// Sends the layer's own drawing into UI surface 0 (ensured first).
void hook_layer_into_ui_surface0(std::string_view layer);
