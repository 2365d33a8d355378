// A tile's loader: binds the message at the tile's list position to the tile,
// gates it behind an ad when the message carries an ad tag, and runs the
// message's action when the tile is clicked (or its ad has paid).
//
// An ad request keeps the message it was made for and pays it at most once,
// however many show events come, and whatever the tile is bound to meanwhile.
#pragma once

#include <optional>
#include <string>

#include "core/helper_fn.h"
#include "engine/instance.h"

class oUI;

// What a loader needs of its tile; the tile mix-in (oMsg_ui_view) gives it.
class MsgLoaderTile {
 public:
  virtual ~MsgLoaderTile() = default;
  virtual oUI& msg_tile() = 0;
  // The tile's refresh_layout.
  virtual void show_msg(const eng::Value& msg) = 0;
};

// Where the share action points; a setting of the device.
struct MsgSettings {
  std::string share_url = "https://play.google.com/store/apps/details?id=com.kavel.ruq";
};

class oMsg_ui_loader : public eng::Instance {
  ENG_OBJECT(oMsg_ui_loader, eng::Instance)
 public:
  void OnCleanUp() override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;
  void OnAsync(eng::AsyncKind kind, const eng::Value& data) override;

  // Binds a message (none past the end of the list) and the list's size.
  void load_msg(const eng::Value& msg, int total = KVL_NONE);
  // The click handlers of ad-gated tiles.
  void ShowAD();
  void ShowVideo();
  // Runs the bound message's action.
  void MsgHandler();
  // The analytics placement of an action: room name + "_ad_" + gift/gold/item/unknown.
  std::string get_ad_msg_name(int action) const;

  // The actions, each on the message it pays.
  void open_gift_overlay(const eng::Value& m);
  void open_gold_gift(const eng::Value& m);
  void open_lottery_overlay(const eng::Value& m);
  void open_itemget_overlay(const eng::Value& m);
  void open_mission_reward(const eng::Value& m);
  void open_character_page(const eng::Value& m);
  void open_more_game(const eng::Value& m);
  void share_game(const eng::Value& m);
  void review_game(const eng::Value& m);

  int msg_idx = KVL_NONE;
  eng::Value msg = eng::Value::NewArray();
  eng::InstanceId ui_el = eng::kNoInstance;
  bool is_ad = false;
  bool is_ad_30 = false;
  int msg_total_num = KVL_NONE;
  std::string ad_msg_name;

  // The ad asked for by this loader and not yet ended.
  struct AdRequest {
    eng::Value msg;  // what it pays: the message bound when it was asked
    bool rewarded = false;
    bool paid = false;
  };
  std::optional<AdRequest> _ad_request;

 private:
  MsgLoaderTile* Tile() const;
  void SetTileEnabled(bool on) const;
  void RunAction(const eng::Value& m);
  void Request(bool rewarded);
  void PayRequest();
  void EndRequest();
  void OnAdLoad(int id);
  void OnAdShow(int id);
};
