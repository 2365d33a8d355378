// The boosters on screen: the game's row of the local player's boosters,
// each icon with its one-second use effect, and the lobby's bag that counts
// the boosters picked for the next game.
#pragma once

#include <vector>

#include "ui/oUI.h"

// Raised on the namespace oUI_Display_Item when an icon's effect ends.
inline constexpr int EV_ITEM_DISPLAY_CLOSED = 0;

class oUI_Display_Item : public oUI {
  ENG_OBJECT(oUI_Display_Item, oUI)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnCleanUp() override;
  void OnUserEvent(int number) override;

  void StartEffect();
  void CloseEffect();
  // The width the icon takes in the row now.
  double current_width() const;
  // Where the icon is drawn now: its left edge is its place in the row, and
  // it stands centred on the row's line, whatever its sprite's origin.
  struct Box {
    double x1, y1, x2, y2;
  };
  Box DrawnBox() const;

  int _item_idx = 0;
  int _item_lvl = 1;
  int _ui_list_idx = 0;
  int _sprs_m = KVL_NONE, _sprs_l = KVL_NONE;
  double _sprs_l_img_number = 1, _sprs_l_img_spd = 0, _sprs_l_w = 0;
  double _effect_time = 1000;
  double _effect_timestamp = 0;
  bool _effect_is_on = false, _effect_is_back = false;
  int _frame_elapsed = 0;
  double _ui_list_offset = 0, _item_offset = 0;
  int _part_pt_star = KVL_NONE;
  int _part_pe_star = KVL_NONE;
  int _part_star_time_sep = 3;

 private:
  // The booster's own icons, once; until then the placeholders stand.
  void LoadSprites();
  bool started_ = false;
};

class oUI_Display_Item_List : public oUI {
  ENG_OBJECT(oUI_Display_Item_List, oUI)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnPreDraw() override;
  void OnCleanUp() override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;

  // One icon per booster the local player took into the game, in id order.
  void InitUI();
  void update_list_position();
  // That booster's icon (re)starts its effect; nothing without one.
  void DoEffect(int item);

  double _list_sep = 16;
  double _list_width = 0;
  double _list_offsetx = 0;
  std::vector<eng::InstanceId> _item_inst_list;

 private:
  // The icons' sprites the row was last laid out with.
  std::vector<int> laid_out_sprites_;
  std::vector<int> IconSprites() const;
};

class oInBagItem : public oUI {
  ENG_OBJECT(oInBagItem, oUI)
 public:
  void OnCreate() override;
  void OnDraw() override;
  void OnUserEvent(int number) override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;

  void UpdateItemBag();

  int _item_max = 5;
  int _item_num = 0;
  std::vector<int> _item_img_list;
  int _item_empty_img = KVL_NONE;
  double _item_w = 24, _item_sep = 2;
  int _bag_icon_spr = KVL_NONE;
};
