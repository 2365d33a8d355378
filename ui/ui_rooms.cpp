#include "ui/ui_rooms.h"

#include "core/rooms.h"
#include "ui/UI_Cover_Ctrl.h"
#include "ui/UI_Game_Room_Ctrl.h"
#include "ui/UI_Kavel_Ctrl.h"
#include "ui/UI_Privacy_Ctrl.h"
#include "ui/coop_rooms.h"

void ui_fill_rooms(std::vector<eng::RoomDef>& rooms) {
  for (eng::RoomDef& r : rooms) {
    switch (r.number) {
      case Kavel:
        r.build = build_room_Kavel;
        break;
      case Cover:
        r.build = build_room_Cover;
        break;
      case Game:
        r.build = build_room_Game;
        break;
      case Coop_notice:
        r.build = build_room_Coop_notice;
        break;
      case Coop_start:
        r.build = build_room_Coop_start;
        break;
      case Coop_join:
        r.build = build_room_Coop_join;
        break;
      case Coop_qrcode:
        r.build = build_room_Coop_qrcode;
        break;
      case Coop_invite:
        r.build = build_room_Coop_invite;
        break;
      case Coop_wait:
        r.build = build_room_Coop_wait;
        break;
      case Privacy:
        r.build = build_room_Privacy;
        break;
      case Setting_ads:
        r.build = build_room_Setting_ads;
        break;
      case Overlays:
        r.build = place_window_age;
        break;
      default:
        break;
    }
  }
}
