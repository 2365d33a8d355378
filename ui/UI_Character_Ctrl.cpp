/*
 * Runs a page where filter tabs choose the list on a carousel and a button takes the entry shown.
 * The room's builder registers the widgets by name, and the controller looks them up by name at
 * each use, so a missing one is skipped. A tab press starts a fade-out; the carousel's hidden
 * state then comes back as an event, which loads the new list, and the entry announced by the
 * carousel sets the name and the button. Filter and entry are kept in UI cookies, from which the
 * next visit starts. Clicks and keys take a separate path through Handle.
 */
#include "ui/UI_Character_Ctrl.h"

#include <algorithm>
#include <string>

#include "core/kvle_events.h"
#include "core/rooms.h"
#include "engine/keys.h"
#include "flow/Game_Ctrl.h"
#include "net/knet_tables.h"
#include "services/character_fn.h"
#include "ui/UI_Ctrl.h"
#include "ui/UI_Lobby.h"
#include "ui/oScroll_sprites.h"
#include "ui/oUI.h"
#include "ui/ui_screen_fn.h"
#include "widgets/Btn_Blue.h"
#include "widgets/Btn_Green.h"
#include "widgets/Btn_list_48x48.h"
#include "widgets/generic_displays.h"

ENG_REGISTER(UI_Character_Ctrl);

namespace {

constexpr double kCx = DESIGN_WIDTH / 2;

bool FullyShown(const oUI* u) {
  return u && u->visible && u->state == UI_STATE_ACTIVE;
}

// The unlock check takes the player id that belongs to the sprite, not the sprite number itself.
bool IsLocked(int sprite) {
  return !is_char_already_unlocked(static_cast<int>(knet_player_spr_id(sprite)));
}

template <class T = oUI>
T* Named(const char* name) {
  return eng::World::Current().FindNamed<T>(name);
}

// Acts only on an element in the active state, so one that is hidden or still fading is not
// toggled again.
void HideIfShown(const char* name) {
  if (oUI* u = Named(name); u && u->state == UI_STATE_ACTIVE) ui_element_toggle_active(*u, false);
}

void Handle(UI_Ctrl& ui) {
  eng::World& w = ui.world();
  eng::Input& in = w.input();
  const eng::InstanceId clicked = ui.clicked_element;
  auto is = [&](const char* name) {
    return clicked != UI_CLICK_NOTHING && clicked == w.Named(name);
  };
  // Space takes the same path as a click, so the visibility test below guards both.
  if (is(kCharSelect) || in.KeyReleased(eng::kKeySpace)) {
    // Not while it fades in, and never for a locked character (it is hidden then).
    if (!FullyShown(w.FindNamed<oUI>(kCharSelect))) return;
    const auto* carousel = w.FindNamed<oScroll_sprites>(kCharCarousel);
    const int sprite = carousel ? carousel->get_curr_sprite_index() : KVL_NONE;
    // With no carousel or no usable sprite the character stays as it is, but the player still goes
    // to the lobby.
    if (sprite != 0 && sprite != KVL_NONE) {
      if (Game_Ctrl* gc = game_ctrl()) gc->ChangeCharacter(sprite);
    }
    ui_room_goto(Lobby);
    return;
  }
  if (is(kCharBack) || in.BackReleased()) ui_go_back();
}

}  // namespace

void UI_Character_Ctrl::OnCreate() {
  UI_Room_Ctrl::OnCreate();
  // Listeners are registered by widget type, so events arrive from other instances too and the
  // handlers compare the sender. Each one added here is removed in OnCleanUp.
  kvle_addEventListener(oScroll_sprites::StaticType(), this);
  kvle_addEventListener(Btn_list_48x48::StaticType(), this);
  kvle_addEventListener(oUI::StaticType(), this);
}

void UI_Character_Ctrl::OnCleanUp() {
  kvle_removeEventListener(oScroll_sprites::StaticType(), this);
  kvle_removeEventListener(Btn_list_48x48::StaticType(), this);
  kvle_removeEventListener(oUI::StaticType(), this);
}

void UI_Character_Ctrl::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                                         const eng::Value& params) {
  const double id = params.Get("id").AsNumber(-1);
  if (&ns == &Btn_list_48x48::StaticType()) {
    if (id == EV_LIST_PRESSED) OnFilterPressed(static_cast<int>(params.Get("value").AsNumber(0)));
  } else if (&ns == &oUI::StaticType()) {
    OnWidgetState(sender, static_cast<int>(id));
  } else if (&ns == &oScroll_sprites::StaticType()) {
    if (id == EV_SCROLL_CHANGED && sender && sender->id() == world().Named(kCharCarousel))
      OnCarouselChanged(static_cast<int>(params.Get("sprite_index").AsNumber(KVL_NONE)));
  }
}

void UI_Character_Ctrl::OnFilterPressed(int value) {
  // Has to be stored before the fade starts: OnWidgetState reads filter_v when the carousel
  // reports that it is hidden, and so uses the latest press.
  filter_v = value;
  set_ui_cookie("c_filter_v", eng::Value(static_cast<double>(value)));
  if (auto* carousel = Named<oScroll_sprites>(kCharCarousel)) {
    // An active carousel has to fade first. One that is not active, as when init_room presses a
    // tab before the page is shown, gets its list at once.
    if (carousel->state == UI_STATE_ACTIVE) {
      // The new list follows once the old one has faded out.
      ui_element_toggle_active(*carousel, false);
    } else {
      update_scroll_data(filter_v);
    }
  }
  for (const char* name : {kCharName, kCharEmptyText, kCharSelect}) HideIfShown(name);
}

void UI_Character_Ctrl::OnWidgetState(eng::Instance* sender, int state) {
  // A window hides the page; what it hid comes back with the page.
  if (!sender || state != UI_STATE_HIDDEN || ui_overlay_is_active()) return;
  const eng::World& w = world();
  // update_scroll_data shows the hidden carousel again itself, so no toggle is needed here.
  if (sender->id() == w.Named(kCharCarousel)) {
    update_scroll_data(filter_v);
    return;
  }
  for (const char* name : {kCharName, kCharSelect, kCharEmptyText}) {
    if (sender->id() != w.Named(name)) continue;
    // Back in, shown or not by its visibility.
    ui_element_toggle_active(*static_cast<oUI*>(sender), true);
    return;
  }
}

void UI_Character_Ctrl::OnCarouselChanged(int sprite) {
  // get_curr_char_idx_in_spr_arr reads this cookie, so a filter change or a later visit reopens on
  // the same image if the list holds it.
  set_ui_cookie("c_spr", eng::Value(static_cast<double>(sprite)));
  update_display_char_layout(IsLocked(sprite));
  if (oUI* name = Named(kCharName)) {
    name->text_cashe_id = 1;
    // The sprite's name doubles as the text key, as in "s_p01" set by the room's builder.
    name->set_text_key(world().graphics().SpriteName(sprite));
  }
}

void UI_Character_Ctrl::init_room() {
  std::vector<Btn_list_48x48*> tabs;
  for (const char* name : kCharFilterTabs) {
    if (auto* tab = Named<Btn_list_48x48>(name)) tabs.push_back(tab);
  }
  // Must come before set_filter_btn_value, which searches the filter_btns filled here.
  set_filter_btns(tabs);
  // The stored filter is taken only if a tab has that value; a missing or unknown one leaves all
  // characters shown.
  filter_v = CHAR_FILTER_ALL;
  const eng::Value stored = get_ui_cookie("c_filter_v");
  if (stored.IsNumber()) {
    for (const Btn_list_48x48* tab : tabs) {
      if (tab->value == stored.AsNumber()) filter_v = static_cast<int>(tab->value);
    }
  }
  set_filter_btn_value(filter_v);
  ui_layer_toggle_active("UI_Page");
}

void UI_Character_Ctrl::set_filter_btns(const std::vector<Btn_list_48x48*>& tabs) {
  world().ForEach<Btn_list_48x48>([](Btn_list_48x48* t) { t->visible = false; });
  filter_btns.clear();
  const int count = static_cast<int>(tabs.size());
  for (int i = 0; i < count; ++i) {
    Btn_list_48x48* tab = tabs[static_cast<std::size_t>(i)];
    filter_btns.push_back(tab->id());
    tab->visible = true;
    tab->set_btn_list_idx_len(i, count);
    // Numbered and placed here: its first update has nothing left to do, and
    // an unpressed tab would announce nothing anyway.
    tab->_init = true;
  }
}

void UI_Character_Ctrl::set_filter_btn_value(int value) {
  for (eng::InstanceId id : filter_btns) {
    // Tabs are held by id and looked up again, so one that no longer exists is passed over.
    auto* tab = world().Find<Btn_list_48x48>(id);
    if (!tab || tab->value != value) continue;
    if (tab->ClickHandler) world().RunAs(tab, [&] { tab->ClickHandler(*tab); });
    return;
  }
}

// With the list {4, 9, 12}, a cookie of 9 gives 1. A cookie of 7 is not found, so an own character
// of 12 gives 2; if that is missing too, the result is 0.
int UI_Character_Ctrl::get_curr_char_idx_in_spr_arr(const std::vector<int>& list) const {
  if (list.empty()) return KVL_NONE;
  auto position = [&](double sprite) -> int {
    auto it = std::find(list.begin(), list.end(), sprite);
    return it == list.end() ? KVL_NONE : static_cast<int>(it - list.begin());
  };
  const eng::Value shown = get_ui_cookie("c_spr");
  if (shown.IsNumber()) {
    if (const int at = position(shown.AsNumber()); at != KVL_NONE) return at;
  }
  if (const Game_Ctrl* gc = game_ctrl()) {
    if (const int at = position(gc->my_sprite); at != KVL_NONE) return at;
  }
  return 0;
}

void UI_Character_Ctrl::update_scroll_data(int filter) {
  auto* carousel = Named<oScroll_sprites>(kCharCarousel);
  if (!carousel) return;
  const std::vector<int> list = get_character_spr_list(filter);
  // An empty list is still handed over and the carousel shown, so no images of the previous filter
  // remain behind the message.
  if (list.empty()) {
    carousel->set_sprite_list(list, 0);
    if (carousel->state == UI_STATE_HIDDEN) ui_element_toggle_active(*carousel, true);
    update_display_no_char_layout(filter);
    return;
  }
  // Read before set_sprite_list, whose announcement overwrites the "c_spr" cookie. The list is not
  // empty here, so the index is always valid for the lookup below.
  const int at = get_curr_char_idx_in_spr_arr(list);
  const bool locked = IsLocked(list[static_cast<std::size_t>(at)]);
  // Announces the entry, which names it and sets the layout.
  carousel->set_sprite_list(list, at);
  if (carousel->state == UI_STATE_HIDDEN) ui_element_toggle_active(*carousel, true);
  update_display_char_layout(locked);
}

// Changes visibility only; fading is a separate state. Hiding the select button also blocks Space,
// because Handle demands a visible button.
void UI_Character_Ctrl::update_display_char_layout(bool locked) {
  if (oUI* select = Named(kCharSelect)) select->visible = !locked;
  if (oUI* name = Named(kCharName)) name->visible = true;
  if (oUI* empty = Named(kCharEmptyText)) empty->visible = false;
}

void UI_Character_Ctrl::update_display_no_char_layout(int filter) {
  if (oUI* select = Named(kCharSelect)) select->visible = false;
  if (oUI* name = Named(kCharName)) name->visible = false;
  if (oUI* empty = Named(kCharEmptyText)) {
    // An empty locked list means that nothing is left to unlock, so it gets its own text.
    empty->set_text_key(filter == CHAR_FILTER_LOCKED ? "iap_no_char_locked" : "no_data");
    empty->visible = true;
  }
}

void build_room_Character(eng::World& w) {
  eng::Graphics& g = w.graphics();
  auto* name = w.CreateOnLayer<oUI_Text>(kCx, 84, "UI_Page");
  name->_font_size = 2;
  name->text_cashe_id = 1;
  name->set_text_key("s_p01");
  w.NameInstance(kCharName, name->id());

  static const char* kTabIcons[3] = {"s_icon_filter_all", "s_icon_filter_unlocked",
                                     "s_icon_filter_locked"};
  // The filter value is also the index into the icons and the tab names, so the constants must
  // stay 0 to 2 in the order of both arrays.
  for (int v = CHAR_FILTER_ALL; v <= CHAR_FILTER_LOCKED; ++v) {
    // All three start at the same spot; set_btn_list_idx_len spreads them out when init_room runs.
    auto* tab = w.CreateOnLayer<Btn_list_48x48>(255, 20, "UI_Page");
    tab->value = v;
    tab->icon_spr = g.FindSprite(kTabIcons[v]);
    w.NameInstance(kCharFilterTabs[v], tab->id());
  }

  place_lobby_msg_tiles(w);

  auto* empty = w.CreateOnLayer<oUI_Text>(kCx, 190, "UI_Page");
  empty->_font_size = 2;
  empty->inactive_offset_type = 1;
  empty->visible = false;
  w.NameInstance(kCharEmptyText, empty->id());

  auto* carousel = w.CreateOnLayer<oScroll_sprites>(kCx, 210, "UI_Page");
  w.NameInstance(kCharCarousel, carousel->id());

  auto* select = w.CreateOnLayer<Btn_Green>(kCx - 95, 300, "UI_Page");
  select->icon_spr = g.FindSprite("s_icon_confirm");
  // Stays hidden until the first entry is known to be unlocked.
  select->visible = false;
  w.NameInstance(kCharSelect, select->id());

  auto* back = w.CreateOnLayer<Btn_Back_Delegated>(16, 16, "UI_Page");
  back->anchor = 0;
  w.NameInstance(kCharBack, back->id());

  w.Create<UI_Character_Ctrl>();
  ui_set_screen_handling(Character, Handle);
}
