#include "widgets/Btn_cover_96x96_with_loader.h"

#include "engine/world.h"
#include "widgets/card_layouts.h"
#include "widgets/msg_layouts.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(Btn_cover_96x96_with_loader);

void Btn_cover_96x96_with_loader::OnCreate() {
  oMsg_card_host::OnCreate();
  ui_set_box(*this, 96, 96);
  display_only = display_only_default = false;
  _lineheight = 0.8;
  visible = false;
  ui_relayout(*this);
}

const CardLayout* Btn_cover_96x96_with_loader::get_layout_object(int id) const {
  switch (id) {
    case MSG_LAYOUT_FREE_CARD:
      return &card::Layout_LY_Spr_T_S;
    case MSG_LAYOUT_FREE_GOLD:
      return &card::Layout_LY_Spr_S;
    case MSG_LAYOUT_FREE_ITEM:
      return &card::Layout_LY_Spr_Num_S;
    case MSG_LAYOUT_MISSION_DONE:
      return &card::Layout_LY_Spr_T2_S;
    case MSG_LAYOUT_AD_CARD:
      return &card::Layout_LB_Spr_T_S;
    case MSG_LAYOUT_AD_GOLD:
      return &card::Layout_LB_Spr_S;
    case MSG_LAYOUT_AD_ITEM:
      return &card::Layout_LB_Spr_Num_S;
    case MSG_LAYOUT_LINK:
      return &card::Layout_LB_Spr_T;
    case MSG_LAYOUT_TEXT:
      return &card::Layout_L_T;
    case MSG_LAYOUT_MISSION_PROGRESS:
      return &card::Layout_L_Spr_T2;
    default:
      return nullptr;
  }
}
