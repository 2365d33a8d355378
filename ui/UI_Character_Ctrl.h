// The character screen: the 68 characters on the carousel, filtered by all,
// unlocked or locked, and the pick of an unlocked one as the own character.
// A filter change fades the page's content out; the carousel takes the new
// list once it has gone, and each element fades back in.
#pragma once

#include <vector>

#include "core/helper_fn.h"
#include "engine/world.h"
#include "ui/UI_Room_Ctrl.h"

class Btn_list_48x48;

// The filter values: the tabs' `value`, the cookie "c_filter_v" and the mode
// of get_character_spr_list.
inline constexpr int CHAR_FILTER_ALL = 0;
inline constexpr int CHAR_FILTER_UNLOCKED = 1;
inline constexpr int CHAR_FILTER_LOCKED = 2;

inline constexpr const char* kCharName = "char_name";
inline constexpr const char* kCharSelect = "char_select";
inline constexpr const char* kCharEmptyText = "char_empty_text";
inline constexpr const char* kCharCarousel = "char_carousel";
inline constexpr const char* kCharBack = "char_back";
// In display order: all, unlocked, locked.
inline constexpr const char* kCharFilterTabs[3] = {"char_filter_all", "char_filter_unlocked",
                                                   "char_filter_locked"};

class UI_Character_Ctrl : public UI_Room_Ctrl {
  ENG_OBJECT(UI_Character_Ctrl, UI_Room_Ctrl)
 public:
  void OnCreate() override;
  void OnCleanUp() override;
  // The carousel's changes, the tabs' presses and the widgets' states.
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;
  // The tabs, the filter of the last visit pressed (which fills the carousel
  // while the page is still hidden), then the page.
  void init_room() override;

  // Hides every tab, then shows and numbers the given ones.
  void set_filter_btns(const std::vector<Btn_list_48x48*>& tabs);
  // Presses the tab of that value as a click would.
  void set_filter_btn_value(int value);
  // Where the carousel opens: the image last shown, else the own character,
  // else the first entry; none for an empty list.
  int get_curr_char_idx_in_spr_arr(const std::vector<int>& list) const;
  void update_scroll_data(int filter);
  void update_display_char_layout(bool locked);
  void update_display_no_char_layout(int filter);

  std::vector<eng::InstanceId> filter_btns;
  int filter_v = KVL_NONE;

 private:
  void OnFilterPressed(int value);
  void OnWidgetState(eng::Instance* sender, int state);
  void OnCarouselChanged(int sprite);
};

// The room's creation code.
void build_room_Character(eng::World& w);
