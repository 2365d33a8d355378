/*
 * Runs the first game's help: an animated hand and ring on a room layer, and labels that place
 * themselves beside a widget. The move widget creates its sequence on becoming active and destroys
 * it on any other state change or at clean-up, with anim_seq_id as the only record of what it
 * owns. The layer's draw hooks redirect its drawing into UI surface 0. The label chooses its
 * alignment and offset each time its position is set.
 */
#include "widgets/oUI_Instruction.h"

#include <memory>

#include "engine/sequence.h"
#include "engine/world.h"
#include "objects/Btn_Dash.h"
#include "ui/ui_element_fn.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(oUI_Instruction_Move);
ENG_REGISTER(oUI_Instruction_Text);

namespace {

// A finger circling inside the stick's ring, once every 2 s.
eng::SequenceDef MoveAnimation() {
  eng::SequenceDef d;
  d.length_ms = 2000;
  eng::SequenceTrack ring;
  ring.sprite = ui_sprite("s_instruction_ring");
  ring.keys = {{0, 48, 48, 0, 1, 1, 0.8}, {2000, 48, 48, 0, 1, 1, 0.8}};
  eng::SequenceTrack hand;
  hand.sprite = ui_sprite("s_instruction_hand");
  hand.keys = {{0, 48, 48},    {400, 78, 48},  {800, 48, 18},
               {1200, 18, 48}, {1600, 48, 78}, {2000, 48, 48}};
  d.tracks = {ring, hand};
  return d;
}

}  // namespace

void hook_layer_into_ui_surface0(std::string_view name) {
  eng::World& w = eng::World::Current();
  eng::Layer* l = w.FindLayer(name);
  if (!l) return;
  // Without a surface the layer draws where it would have.
  auto pushed = std::make_shared<bool>(false);
  // Both hooks share one flag, so the end resets the target only if the begin managed to set it.
  l->draw_begin = [&w, pushed] {
    confirm_ui_surface0();
    *pushed = !ui_surface().empty() && w.graphics().SetTarget(ui_surface()[0]);
  };
  l->draw_end = [&w, pushed] {
    if (*pushed) w.graphics().ResetTarget();
    *pushed = false;
  };
}

void oUI_Instruction_Move::OnCreate() {
  oUI::OnCreate();
  display_only = true;
  inactive_offset_type = 0;
  hook_layer_into_ui_surface0(kSequenceLayer);
}

void oUI_Instruction_Move::OnRoomStart() {
  oUI::OnRoomStart();
  // The hooks sit on the layer object found at creation, so each room start looks the name up
  // again.
  hook_layer_into_ui_surface0(kSequenceLayer);
}

void oUI_Instruction_Move::OnUIStateChanged(int new_state) {
  eng::Sequences& seq = world().sequences();
  if (new_state != UI_STATE_ACTIVE) {
    if (anim_seq_id != KVL_NONE) seq.Destroy(anim_seq_id);
    anim_seq_id = KVL_NONE;
    return;
  }
  // A repeated activation keeps a running sequence, while an id whose sequence has gone falls
  // through to a new one.
  if (anim_seq_id != KVL_NONE && seq.Exists(anim_seq_id)) return;
  const eng::Graphics& g = world().graphics();
  // The stick's side: opposite the dash button.
  bool dash_left = false;
  world().ForEach<Btn_Dash>(
      [&](Btn_Dash* b) { dash_left = dash_left || b->x < g.gui_width() / 2; });
  // Without a dash button the left side is used. On a 1280 px wide interface a button at x 200
  // gives 1070, one at 1100 gives 100.
  const double ax = dash_left ? g.gui_width() - 210 : 100;
  const double ay = g.gui_height() / 2 + 50;
  anim_seq_id = seq.Create(kSequenceLayer, MoveAnimation(), ax, ay);
}

void oUI_Instruction_Move::OnCleanUp() {
  if (anim_seq_id != KVL_NONE) world().sequences().Destroy(anim_seq_id);
  anim_seq_id = KVL_NONE;
}

void oUI_Instruction_Text::OnCreate() {
  oUI::OnCreate();
  anchor = 4;
  display_only = true;
  inactive_offset_type = 0;
  _halign = UI_ALIGN_CENTER;
  _valign = UI_ALIGN_TOP;
  _font_size = 1;
  spr_offset_y = -10;
  ui_relayout(*this);
}

void oUI_Instruction_Text::AfterSetPosition() {
  if (beside_dx == 0) return;
  const double widget_x = active_pos[0] + beside_dx;
  if (widget_x < world().graphics().gui_width() / 2) {
    // The widget is on the left: the label mirrored to its right.
    _halign = UI_ALIGN_LEFT;
    // With the label's point at 500 and beside_dx 100, the widget is at 600; on a 1280 px
    // interface that is left of 640, so the text starts at 700, as far right of the widget as the
    // point is left of it.
    _text_offset_x = 2 * beside_dx;
  } else {
    _halign = UI_ALIGN_RIGHT;
    _text_offset_x = 0;
  }
}
