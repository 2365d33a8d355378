/*
 * Builds the lobby's widgets and registers the two functions that keep them going.
 * build_room_Lobby names each widget that is looked up later; Refresh and Handle then find them by
 * those names, so no pointer outlives the build. Refresh copies the team's state into the slots
 * and the indicator, and Handle turns a click or key into a room change or a call on the game
 * controller. That controller may be absent, and each use of it checks for null.
 */
#include "ui/UI_Lobby.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/rooms.h"
#include "engine/keys.h"
#include "flow/Game_Ctrl.h"
#include "net/knet_tables.h"
#include "services/item_fn.h"
#include "services/oKVL_GameServicesManager.h"
#include "services/oMsg_Ctrl.h"
#include "ui/Btn_player_add.h"
#include "ui/UI_Ctrl.h"
#include "ui/coop_links.h"
#include "ui/oScroll_sprites.h"
#include "ui/ui_element_fn.h"
#include "ui/ui_names.h"
#include "ui/ui_screen_fn.h"
#include "ui/ui_window_fn.h"
#include "ui/ui_window_parts.h"
#include "widgets/Btn_Blue.h"
#include "widgets/Btn_Green.h"
#include "widgets/Btn_cover_96x96_with_loader.h"
#include "widgets/Btn_cover_Item.h"
#include "widgets/generic_displays.h"
#include "widgets/oUI_Display_Item.h"
#include "widgets/ui_button_fn.h"

namespace {

constexpr double kCx = DESIGN_WIDTH / 2;
constexpr double kSlotSep = 82;

// The UI_CLICK_NOTHING test comes first, so a name lookup that yields the same value cannot pass
// for a click.
bool Clicked(UI_Ctrl& ui, const char* name) {
  return ui.clicked_element != UI_CLICK_NOTHING && ui.clicked_element == ui.world().Named(name);
}

oKVL_GameServicesManager* Services() {
  return eng::World::Current().First<oKVL_GameServicesManager>();
}

// The achievements button, whose icon and neighbour follow the sign-in.
class Btn_Lobby_GameServices : public Btn_Blue_48x48, public UiLoginStatusPart {
  ENG_OBJECT(Btn_Lobby_GameServices, Btn_Blue_48x48)
 public:
  // Also shows or hides the leaderboard button, found by name, so that button must be named before
  // the first call here if it is to follow.
  void set_login_status(bool login) override {
    is_login = login;
    icon_spr = ui_sprite(login ? "s_icon_achievement" : "s_icon_signin");
    if (oUI* board = world().FindNamed<oUI>(kLobbyLeaderboard)) board->visible = login;
  }
  bool is_login = false;
};
ENG_REGISTER(Btn_Lobby_GameServices);

// The side entries: a count tag over the icon at 0.7, the check mark below
// a selected one; the tile shows the current entry instead.
void RenderSideEntry(oScroll_sprites& c, int sprite, int index, double px, double py) {
  // The carousel's centre entry is left undrawn, since the item tile stands in its place.
  if (index == c.curr_index) return;
  eng::Graphics& g = c.world().graphics();
  // An index serves as an item id because the build fills sprite_list with ids from 0 upwards
  // without gaps.
  const int item = index;
  const bool selected = get_item_is_selected(item) == 1;
  // The tag hangs from the top edge of the entry's touch square: with py 316 and a half size of
  // 47.5, top is 268.5.
  const double tag_w = 40, top = py - c.sprite_touch_half_wh;
  draw_3slice(ui_sprite("s_num_tag"), px - tag_w / 2, top, px + tag_w / 2);
  c.render_sprite_default(sprite, index, px, py);
  if (selected)
    g.DrawSprite(ui_sprite("s_item_check_on"), 0, px, py + 40, 1, 1, 0, c.image_blend,
                 c.image_alpha);
  const double mid_y = top + g.SpriteHeight(ui_sprite("s_num_tag")) / 2.0;
  if (get_item_is_unlimited_num(item)) {
    g.DrawSprite(ui_sprite("s_icon_unlimited"), 0, px, mid_y, 1, 1, 0, c.image_blend,
                 c.image_alpha);
    return;
  }
  // A selected item is shown as already spent: 3 owned and selected reads 2. The clamp below keeps
  // 0 owned and selected at 0 instead of -1.
  const double left = get_item_num(item) - (selected ? 1 : 0);
  g.SetFont("number");
  g.SetColor(eng::kWhite);
  g.SetAlpha(c.image_alpha);
  g.SetHAlign(eng::HAlign::kCenter);
  g.SetVAlign(eng::VAlign::kMiddle);
  g.DrawText(px, mid_y, std::to_string(static_cast<long long>(std::max(0.0, left))));
  // Alignment and alpha belong to the shared graphics state, so they are put back for whatever
  // draws next.
  g.SetHAlign(eng::HAlign::kLeft);
  g.SetVAlign(eng::VAlign::kTop);
  g.SetAlpha(1);
}

// Brings the page in line with the team. UpdateTeam runs before the sprites are read, so the slots
// don't lag one refresh behind it. Slots past the team's end get KVL_NONE: with two sprites, slots
// 0 and 1 are filled while 2 and 3 become the empty ones that Handle treats as an invitation.
void Refresh(UI_Ctrl& ui) {
  eng::World& w = ui.world();
  Game_Ctrl* gc = game_ctrl();
  if (gc) gc->UpdateTeam();
  const std::vector<int> team = coop_team_sprites();
  for (int i = 0; i < 4; ++i) {
    if (auto* slot = w.FindNamed<Btn_player_add>(kLobbySlots[i]))
      slot->player_sprite =
          i < static_cast<int>(team.size()) ? team[static_cast<std::size_t>(i)] : KVL_NONE;
  }
  if (auto* ind = w.FindNamed<Btn_player_indicator>(kLobbyIndicator)) {
    // Without a game controller the player stands alone: index 0 and a single lobby state.
    ind->player_no = gc ? gc->my_index : 0;
    ind->player_status = gc ? gc->team_states : std::vector<int>{TEAM_STATE_LOBBY};
  }
  for (const char* key : {"char_changed", "c_filter_v", "c_spr"}) delete_ui_cookie(key);
}

// The tests run in order and each match returns, so one call leads to one action at most. Start
// and back are swallowed while an overlay is switching, which keeps a second press from acting in
// the middle of the change.
void Handle(UI_Ctrl& ui) {
  eng::World& w = ui.world();
  eng::Input& in = w.input();
  if (Clicked(ui, kLobbyStart) || in.KeyReleased(eng::kKeySpace)) {
    if (ui.overlay_switching) return;
    if (Game_Ctrl* gc = game_ctrl()) gc->StartGameAction();
    return;
  }
  if (Clicked(ui, kLobbySettings)) {
    ui_room_goto(Setting);
    return;
  }
  if (Clicked(ui, kLobbyBack) || in.BackReleased()) {
    if (ui.overlay_switching) return;
    if (coop_in_team()) {
      // In a team, back only asks. The controller is looked up again inside the answer's callback
      // because it may be gone by the time the player replies.
      open_window_yn("coop_title_leave", [](oUI&) {
        if (Game_Ctrl* gc = game_ctrl()) gc->LeaveGame();
      });
    } else {
      ui_room_goto(Cover);
    }
    return;
  }
  auto* slot = w.Find<Btn_player_add>(ui.clicked_element);
  // Find gives null for a clicked widget of another type, so clicks on the other buttons end here.
  if (ui.clicked_element == UI_CLICK_NOTHING || !slot) return;
  if (slot->player_sprite == KVL_NONE) {
    // The first tap on an empty slot leads to the notice and sets the cookie; later taps go
    // straight to the invitation or the start page while the cookie lasts.
    if (get_ui_cookie("wifi_info_display").IsUndefined()) {
      set_ui_cookie("wifi_info_display", eng::Value(true));
      ui_room_goto(Coop_notice);
    } else {
      ui_room_goto(coop_in_team() ? Coop_invite : Coop_start);
    }
    return;
  }
  const Game_Ctrl* gc = game_ctrl();
  // Only the player's own slot opens the character screen; a tap on a teammate does nothing.
  // Without a controller the own slot is 0.
  if (slot->player_no == (gc ? gc->my_index : 0)) ui_room_goto(Character);
}

}  // namespace

void place_lobby_msg_tiles(eng::World& w) {
  // The feed first: each tile's loader binds at once to what it holds.
  w.Create<oMsg_Ctrl_Lobby>();
  struct Place {
    int idx;
    int anchor;
    double x, y;
  };
  constexpr double kEdge = 10, kTop = 100, kSep = 104;
  // List position and place differ: entry 0 is at the top right, 1 below it, 2 at the top left and
  // 3 below that. The rows stand at y 100 and 204.
  const Place places[] = {
      {2, 3, kEdge, kTop},
      {3, 3, kEdge, kTop + kSep},
      {1, 5, DESIGN_WIDTH - kEdge - 96, kTop + kSep},
      {0, 5, DESIGN_WIDTH - kEdge - 96, kTop},
  };
  for (const Place& p : places) {
    auto* tile = w.CreateOnLayer<Btn_cover_96x96_with_loader>(p.x, p.y, "UI_Page");
    tile->anchor = p.anchor;
    w.NameInstance(kMsgTiles[p.idx], tile->id());
    tile->create_msg_loader(p.idx);
  }
}

void build_room_Lobby(eng::World& w) {
  eng::Graphics& g = w.graphics();
  auto* start = w.CreateOnLayer<Btn_Green>(kCx - 95, 134, "UI_Page");
  start->icon_spr = g.FindSprite("s_icon_start");
  start->ui_sound = KVL_NONE;
  w.NameInstance(kLobbyStart, start->id());

  // The slots start at kCx - 159 and step by 82, giving offsets of -159, -77, 5 and 87 from the
  // middle.
  for (int i = 0; i < 4; ++i) {
    auto* slot =
        w.CreateOnLayer<Btn_player_add>(kCx - 2 * kSlotSep + kSlotSep * i + 5, 20, "UI_Page");
    slot->player_no = i;
    // The first slot has a figure from the start, before any refresh has filled in the team.
    if (i == 0) slot->player_sprite = knet_player_spr_index(1);
    w.NameInstance(kLobbySlots[i], slot->id());
  }
  auto* ind = w.CreateOnLayer<Btn_player_indicator>(kCx - 2 * kSlotSep + 5, 120, "UI_Page");
  w.NameInstance(kLobbyIndicator, ind->id());

  auto* name = w.CreateOnLayer<oUI_Text>(kCx, 200, "UI_Page");
  name->inactive_offset_type = 1;
  w.NameInstance(kLobbyItemName, name->id());
  auto* descr = w.CreateOnLayer<oUI_Text>(kCx, 220, "UI_Page");
  descr->inactive_offset_type = 1;
  descr->_font_size = 0;
  w.NameInstance(kLobbyItemDescr, descr->id());

  auto* carousel = w.CreateOnLayer<oScroll_sprites>(kCx, 316, "UI_Page");
  carousel->sprite_sep_x = 95;
  carousel->sprite_touch_half_wh = 47.5;
  carousel->scroll_half_w = 200;
  carousel->layer_depth_offset = 2;
  // The bound is inclusive, and the order must stay that of the ids: RenderSideEntry reads its
  // index as an item id.
  for (int id = 0; id <= ITEM_DASH_TIME; ++id)
    carousel->sprite_list.push_back(get_item_sprite(id, 2, get_item_lvl(id)));
  // A cookie that is missing or holds no number gives entry 2.
  carousel->curr_index = static_cast<int>(get_ui_cookie("i_idx", eng::Value(2.0)).AsNumber(2));
  carousel->renderSprite = RenderSideEntry;
  w.NameInstance(kLobbyCarousel, carousel->id());

  auto* tile = w.CreateOnLayer<Btn_cover_Item>(kCx - 48, 316 - 48 - 16, "UI_Page");
  // The labels are handed over as ids, so both have to exist before the tile is wired up.
  tile->name_label = name->id();
  tile->descr_label = descr->id();
  tile->ClickHandler = [](oUI& self) {
    auto& t = static_cast<Btn_cover_Item&>(self);
    if (t.is_ad) {
      t.ShowAD();
    } else {
      t.BtnClickHandler();
    }
  };
  w.NameInstance(kLobbyItemTile, tile->id());
  // At the top right, clear of the banner at the bottom; it hears the
  // tile's toggles by itself.
  auto* bag = w.CreateOnLayer<oInBagItem>(DESIGN_WIDTH - 186, 60, "UI_Page");
  bag->anchor = 2;
  // Its count stands on the pale backdrop beside the bag: the screens' dark
  // blue reads there.
  bag->_number_color = {eng::MakeColor(0, 78, 144)};
  w.NameInstance(kLobbyBag, bag->id());

  place_lobby_msg_tiles(w);

  auto* board = w.CreateOnLayer<Btn_Blue_48x48>(16, DESIGN_HEIGHT - 64, "UI_Page");
  board->anchor = 6;
  board->icon_spr = g.FindSprite("s_icon_leaderboard");
  // Hidden until set_login_status reports a sign-in.
  board->visible = false;
  board->ClickHandler = [](oUI& self) {
    self.world().log().Write("open playgame leaderboards");
    if (auto* gs = Services()) gs->ShowLeaderboards();
  };
  w.NameInstance(kLobbyLeaderboard, board->id());
  auto* games = w.CreateOnLayer<Btn_Lobby_GameServices>(72, DESIGN_HEIGHT - 64, "UI_Page");
  games->anchor = 6;
  // Runs after the leaderboard button has its name, so this call finds it and sets both buttons to
  // the signed-out look.
  games->set_login_status(false);
  games->ClickHandler = [](oUI& self) {
    auto& b = static_cast<Btn_Lobby_GameServices&>(self);
    auto* gs = Services();
    // One button serves both states: achievements when signed in, a login attempt otherwise.
    if (b.is_login) {
      self.world().log().Write("open playgame achievement");
      if (gs) gs->ShowAchievements();
    } else {
      self.world().log().Write("try to login playgames");
      if (gs) gs->Login(true);
    }
  };
  w.NameInstance(kLobbyGameServicesButton, games->id());

  auto* settings =
      w.CreateOnLayer<Btn_Blue_48x48>(DESIGN_WIDTH - 64, DESIGN_HEIGHT - 64, "UI_Page");
  settings->anchor = 8;
  settings->icon_spr = g.FindSprite("s_icon_settings");
  w.NameInstance(kLobbySettings, settings->id());
  auto* back = w.CreateOnLayer<Btn_Back_Delegated>(16, 16, "UI_Page");
  back->anchor = 0;
  w.NameInstance(kLobbyBack, back->id());

  ui_set_screen_refresh(Lobby, Refresh);
  ui_set_screen_handling(Lobby, Handle);
}
