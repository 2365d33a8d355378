/*
 * Gives each known room the function that builds its screen. ui_fill_rooms walks the list it is
 * handed and picks the builder by room number, changing the entries in place; the builders run
 * later, when a room's `build` is called with a world. The Overlays room is built by a lambda that
 * places the shared windows and the menu backdrop together.
 */
#include "ui/ui_rooms.h"

#include "core/rooms.h"
#include "ui/UI_Cover_Ctrl.h"
#include "ui/UI_Game_Room_Ctrl.h"
#include "ui/UI_Kavel_Ctrl.h"
#include "ui/UI_Lobby.h"
#include "ui/UI_Privacy_Ctrl.h"
#include "ui/coop_rooms.h"
#include "ui/join_window.h"
#include "ui/lottery_window.h"
#include "ui/message_windows.h"
#include "ui/reward_windows.h"
#include "ui/setting_rooms.h"
#include "widgets/Game_BG_Ctrl.h"
#include "widgets/oUI_BG_Color.h"

void ui_fill_rooms(std::vector<eng::RoomDef>& rooms) {
  for (eng::RoomDef& r : rooms) {
    switch (r.number) {
      case Kavel:
        r.build = build_room_Kavel;
        break;
      case Cover:
        r.build = build_room_Cover;
        break;
      case Setting:
        r.build = build_room_Setting;
        break;
      case Setting_lang:
        r.build = build_room_Setting_lang;
        break;
      case Credit:
        r.build = build_room_Credit;
        break;
      case Lobby:
        r.build = build_room_Lobby;
        break;
      // The one case that adds to the room besides setting its builder: a second pass over the
      // same list would append this layer again, while the other cases would just assign the same
      // function.
      case Game:
        // The field's pale cyan, the first theme colour.
        r.layers.push_back({GAME_BG_LAYER, 1000, true, eng::MakeColor(204, 255, 255), 1});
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
        // Places the windows that the openers later fill and make current, so their named widgets
        // have to exist before an opener runs, or its values are skipped.
        r.build = [](eng::World& w) {
          place_window_age(w);
          place_window_join(w);
          place_window_yn(w);
          place_window_msg(w);
          place_window_wifi(w);
          place_window_gift(w);
          place_window_gold(w);
          place_window_itemget(w);
          place_window_itemupgrade(w);
          place_window_lottery(w);
          place_window_new_character(w);
          // The menu backdrop lives across rooms with the shared windows;
          // rooms switch it, not pages.
          auto* bg = w.Create<oUI_BG_With_Block>(0, 0, 100);
          // show_lobby_ui_bg and hide_lobby_ui_bg reach this instance by its type name.
          bg->is_activate_independent = true;
        };
        break;
      // A room with any other number keeps the `build` it came with.
      default:
        break;
    }
  }
}
