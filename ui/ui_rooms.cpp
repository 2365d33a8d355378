#include "ui/ui_rooms.h"

#include "core/rooms.h"
#include "ui/UI_Cover_Ctrl.h"
#include "ui/UI_Game_Room_Ctrl.h"
#include "ui/UI_Kavel_Ctrl.h"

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
      default:
        break;
    }
  }
}
