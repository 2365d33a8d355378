/*
 * Builds the six co-op pages and registers what each does while shown. A builder places its
 * widgets on UI_Page, names those to be found again, and sets a handling function for clicks and
 * keys; the start, host list and waiting pages also set a refresh that copies the current hosts
 * into their widgets. These functions capture nothing and look widgets up by name, so they hold no
 * pointer into a page that is gone. The notice leads to the invite or start page, and the start
 * page to the host list or the join code.
 */
#include "ui/coop_rooms.h"

#include <string>
#include <vector>

#include "core/rooms.h"
#include "engine/keys.h"
#include "engine/platform.h"
#include "services/kvl_extension.h"
#include "ui/Btn_player_group.h"
#include "ui/Display_Block_qrcode.h"
#include "ui/UI_Ctrl.h"
#include "ui/coop_links.h"
#include "ui/oUI.h"
#include "ui/ui_screen_fn.h"
#include "widgets/Btn_Blue.h"
#include "widgets/Btn_Green.h"
#include "widgets/Btn_question.h"
#include "widgets/generic_displays.h"
#include "widgets/ui_button_fn.h"

namespace {

constexpr double kCx = DESIGN_WIDTH / 2;

bool Clicked(UI_Ctrl& ui, const char* name) {
  // The first test keeps a frame without a click from matching, whatever Named gives for a name
  // that is not placed.
  return ui.clicked_element != UI_CLICK_NOTHING && ui.clicked_element == ui.world().Named(name);
}

// The back button or the device's back key; not the key that has just
// closed the help window.
bool Back(UI_Ctrl& ui) {
  if (Clicked(ui, kCoopBack)) return true;
  return ui.world().input().BackReleased() && !ui.overlay_switching;
}

oUI_Text* Text(eng::World& w, const char* key, double y, int size = 1, int anchor = 1) {
  auto* t = w.CreateOnLayer<oUI_Text>(kCx, y, "UI_Page");
  t->set_text_key(std::string(key));
  t->_font_size = size;
  t->anchor = anchor;
  // The anchor was changed after creation, so the layout has to be done again with the new one.
  ui_relayout(*t);
  return t;
}

void BackButton(eng::World& w) {
  auto* back = w.CreateOnLayer<Btn_Back_Delegated>(16, 16, "UI_Page");
  back->anchor = 0;
  ui_relayout(*back);
  w.NameInstance(kCoopBack, back->id());
}

Display_Block_qrcode* QrBlock(eng::World& w, double y) {
  auto* block = w.CreateOnLayer<Display_Block_qrcode>(kCx - 82, y, "UI_Page");
  w.NameInstance(kCoopQrBlock, block->id());
  return block;
}

}  // namespace

void build_room_Coop_notice(eng::World& w) {
  Text(w, "coop_title_welcome", 40);
  Text(w, "coop_title", 80, 2);
  auto* wifi = w.CreateOnLayer<oImg_Wifi>(kCx, 190, "UI_Page");
  wifi->sprite_index = w.graphics().FindSprite("s_wifi");
  auto* ok = w.CreateOnLayer<Btn_Green>(kCx - 95, 290, "UI_Page");
  ok->icon_spr = w.graphics().FindSprite("s_icon_start");
  w.NameInstance(kCoopNoticeConfirm, ok->id());
  ui_set_screen_handling(Coop_notice, [](UI_Ctrl& ui) {
    // Back is looked at first and returns, so it wins over a confirm in the same frame.
    if (ui.world().input().BackReleased()) {
      ui_go_back();
      return;
    }
    // Space confirms just as the button does; anything else leaves the notice up.
    if (!Clicked(ui, kCoopNoticeConfirm) && !ui.world().input().KeyReleased(eng::kKeySpace)) return;
    // A player already in a team of two or more can only invite others; one alone gets to choose
    // how to join.
    ui_room_goto(coop_in_team() ? Coop_invite : Coop_start);
  });
}

void build_room_Coop_start(eng::World& w) {
  // Wide enough for the longest label with its count.
  constexpr double kScale = 1.3, kGap = 20;
  auto* found = w.CreateOnLayer<Btn_Blue_200x80>(0, 170, "UI_Page");
  // The scale comes before the position because the width is read to place the button. A width of
  // 260, say, gives xstart = kCx - 270 and a right edge at kCx - 10; the other button begins at
  // kCx + 10, which leaves the gap of 20.
  found->set_width_scale(kScale);
  found->xstart = kCx - kGap / 2 - found->width;
  ui_relayout(*found);
  w.NameInstance(kCoopStartFound, found->id());
  auto* code = w.CreateOnLayer<Btn_Blue_200x80>(kCx + kGap / 2, 170, "UI_Page");
  code->set_width_scale(kScale);
  code->text_key = "coop_qr";
  // The count of found hosts belongs to the other button alone.
  code->shows_found_no = false;
  code->icon_spr = w.graphics().FindSprite("s_icon_qr");
  w.NameInstance(kCoopStartCode, code->id());
  BackButton(w);
  ui_set_screen_refresh(Coop_start, [](UI_Ctrl& ui) {
    if (auto* b = ui.world().FindNamed<Btn_Blue_200x80>(kCoopStartFound))
      b->_player_found_no = static_cast<int>(coop_server_candidates().size());
  });
  ui_set_screen_handling(Coop_start, [](UI_Ctrl& ui) {
    if (Clicked(ui, kCoopStartFound)) {
      ui_room_goto(Coop_join);
    } else if (Clicked(ui, kCoopStartCode)) {
      ui_room_goto(Coop_qrcode);
    } else if (Back(ui)) {
      ui_go_back();
    }
  });
}

void build_room_Coop_join(eng::World& w) {
  Text(w, "coop_title_join", 24);
  auto* list = w.CreateOnLayer<Btn_player_group_ctrl>(kCx - 146, 80, "UI_Page");
  w.NameInstance(kCoopHostList, list->id());
  // Shown while no host has been listed.
  auto* none = Text(w, "coop_searching", 200, 1, 4);
  list->empty_label = none->id();
  // Help for when the friends' game does not show up: below the third
  // host's row, its touch area clear of the banner.
  w.NameInstance(kCoopHelp, w.CreateOnLayer<Btn_question>(kCx, 326, "UI_Page")->id());
  BackButton(w);
  coop_restart_discovery();
  ui_set_screen_refresh(Coop_join, [](UI_Ctrl& ui) {
    auto* list = ui.world().FindNamed<Btn_player_group_ctrl>(kCoopHostList);
    if (!list) return;
    std::vector<std::string> ips;
    std::vector<std::vector<int>> sprites;
    for (const CoopHost& h : coop_server_candidates()) {
      // Only the first four hosts are listed. Both vectors grow together, so the same index means
      // the same host in each; with no host, both go to the list empty.
      if (ips.size() == 4) break;
      ips.push_back(h.ip);
      sprites.push_back(h.sprites);
    }
    list->update_gp_btn(ips, sprites);
  });
  ui_set_screen_handling(Coop_join, [](UI_Ctrl& ui) {
    if (Back(ui)) {
      ui_go_back();
      return;
    }
    // The click may be on the help button or on nothing, so the entry and its address are both
    // checked before the address is read. Joining does not change the room here.
    auto* entry = ui.world().Find<Btn_player_group>(ui.clicked_element);
    if (ui.clicked_element == UI_CLICK_NOTHING || !entry || !entry->ip) return;
    coop_join_server(*entry->ip);
  });
}

void build_room_Coop_qrcode(eng::World& w) {
  QrBlock(w, 56);
  auto* camera = w.CreateOnLayer<Btn_Blue_200x48>(kCx - 100, 256, "UI_Page");
  camera->text_key = "coop_qr_camera";
  camera->icon_spr = w.graphics().FindSprite("s_icon_camera");
  // The desktop has no camera; the --scan driver stands in for one elsewhere.
  camera->ClickHandler = [](oUI& self) {
    if (eng::IsPhone(self.world().os_type())) kvl_init_scan();
  };
  w.NameInstance(kCoopCamera, camera->id());
  Text(w, "coop_qr_tip", 322, 0);
  BackButton(w);
  ui_set_screen_handling(Coop_qrcode, [](UI_Ctrl& ui) {
    if (Back(ui)) ui_go_back();
  });
}

void build_room_Coop_invite(eng::World& w) {
  Text(w, "coop_title_invite", 24);
  Text(w, "coop_qr_invite_tip", 256, 0);
  QrBlock(w, 70);
  BackButton(w);
  ui_set_screen_handling(Coop_invite, [](UI_Ctrl& ui) {
    if (Back(ui)) ui_go_back();
  });
}

void build_room_Coop_wait(eng::World& w) {
  Text(w, "coop_title_wait", 60);
  auto* pill = w.CreateOnLayer<Btn_player_group>(kCx - 146, 170, "UI_Page");
  pill->display_only = true;
  w.NameInstance(kCoopWaitPill, pill->id());
  BackButton(w);
  ui_set_screen_refresh(Coop_wait, [](UI_Ctrl& ui) {
    auto* pill = ui.world().FindNamed<Btn_player_group>(kCoopWaitPill);
    if (!pill) return;
    const std::string host = coop_host_ip();
    pill->ip = host;
    std::vector<int> sprites;
    bool found = false;
    // The host's team is taken from the found hosts while its address is among them, and otherwise
    // from the scanned team list. The flag, not an empty list, decides this: a found host with no
    // sprites stays without any.
    for (const CoopHost& h : coop_server_candidates()) {
      if (h.ip != host) continue;
      sprites = h.sprites;
      found = true;
      break;
    }
    if (!found) sprites = coop_server_team_sprites();
    pill->player_sprites = sprites;
  });
  ui_set_screen_handling(Coop_wait, [](UI_Ctrl& ui) {
    if (!Back(ui)) return;
    // The leave request goes out before the room changes. This page goes straight to the lobby
    // instead of back, so the player does not land on the page the join came from.
    coop_send_leave();
    ui_room_goto(Lobby);
  });
}
