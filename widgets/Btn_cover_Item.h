// The lobby's booster tile under the item carousel: the current booster's
// icon with its count tag, check mark and, at count 0, the offer of an
// interstitial that pays one more. It follows the carousel, and tells the
// booster bag on its own namespace when its selection changes.
#pragma once

#include <optional>

#include "widgets/Btn_panels.h"

// Raised on the tile's namespace, no parameters.
inline constexpr int EV_ITEM_TILE_TOGGLED = 0;

inline constexpr eng::Color kItemFrameSelected = eng::MakeColor(83, 255, 126);
inline constexpr eng::Color kItemFrameUnselected = eng::MakeColor(0, 187, 255);

class Btn_cover_Item : public Btn_cover_96x96 {
  ENG_OBJECT(Btn_cover_Item, Btn_cover_96x96)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnCleanUp() override;
  void OnUserEvent(int number) override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;

  void UpdateItem(int id);
  void UpdateItemTag(bool sel);
  void toggle(std::optional<bool> sel = std::nullopt);
  void BtnClickHandler();
  void ShowAD();

  // Names of the labels the tile fills when the carousel moves.
  eng::InstanceId name_label = 0, descr_label = 0;

  int item_idx = KVL_NONE;
  int item_lvl = 1;
  double item_num = 0;
  bool item_unlimited = false;
  bool item_is_selected = false;
  int item_num_used = 0;
  int num_tag_spr = KVL_NONE;
  double num_tag_width = 0;
  int tag_spr = KVL_NONE;
  bool is_ad = false;
  int check_icon_spr = KVL_NONE;
  eng::Color frame_color = kItemFrameUnselected;
  std::string num_text;
  int frame_elapsed = 0;
  int _part_star_time_sep = 60;

 private:
  void FollowAdLoads(bool on);
  void FollowAdShows(bool on);
  void Sparkle();
  void DrawTile();
  bool following_loads_ = false, following_shows_ = false;
  int emitters_[3] = {KVL_NONE, KVL_NONE, KVL_NONE};
};
