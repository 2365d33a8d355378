#include "ui/ui_rooms.h"

#include "core/rooms.h"
#include "ui/UI_Cover_Ctrl.h"
#include "ui/UI_Kavel_Ctrl.h"
#include "ui/UI_Privacy_Ctrl.h"

void ui_fill_rooms(std::vector<eng::RoomDef>& rooms) {
  for (eng::RoomDef& r : rooms) {
    switch (r.number) {
      case Kavel:
        r.build = build_room_Kavel;
        break;
      case Cover:
        r.build = build_room_Cover;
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
