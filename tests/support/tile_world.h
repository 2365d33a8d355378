// A device for the message tiles: the data controller with the feed and the
// missions on a manual clock, the rooms and the UI controller (cookies,
// windows, room changes), tiles on a small fixture host, and the ad client
// and the review prompt as switches the test holds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Data_Ctrl.h"
#include "core/init.h"
#include "core/kvl_array_map.h"
#include "core/kvl_gamedata.h"
#include "core/kvle_events.h"
#include "core/rooms.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "net/knet_tables.h"
#include "services/data_ctrl_links.h"
#include "services/desktop_extension.h"
#include "services/kvl_ads_fn.h"
#include "services/kvl_extension.h"
#include "services/msg_fn.h"
#include "services/oKVL_Ads.h"
#include "services/oMissionManager.h"
#include "services/oMsg_Ctrl.h"
#include "services/oMsg_data_manager.h"
#include "services/oMsg_ui_loader.h"
#include "services/oMsg_ui_view.h"
#include "services/service_links.h"
#include "support/progress_world.h"
#include "support/recording_graphics.h"
#include "support/ui_device.h"
#include "ui/UI_Ctrl.h"
#include "ui/oUI.h"
#include "ui/ui_window_parts.h"

// An ad manager whose readiness the test sets; a show raises what the test
// asks for inside the request and nothing else.
class oTestAds : public oKVL_Ads {
  ENG_OBJECT(oTestAds, oKVL_Ads)
 public:
  bool IsInterstitialLoaded() override { return interstitial_loaded; }
  bool IsRewardedVideoLoaded() override { return rewarded_loaded; }
  void ShowInterstitial() override {
    ++shows;
    for (int id : answers) kvl_ads_show_event(id);
  }
  void ShowRewardedVideo() override { ShowInterstitial(); }

  bool interstitial_loaded = true;
  bool rewarded_loaded = true;
  std::vector<int> answers;  // show events raised inside the request
  int shows = 0;
};

// The least card host: every card layout id (5 to 14) has a layout, which
// notes the messages it was built for; AfterRefreshLayout as a room sets it.
class oTestTile : public oUI, public oMsg_ui_view {
  ENG_OBJECT(oTestTile, oUI)
 public:
  oUI& msg_tile() override { return *this; }
  bool build_card(const eng::Value& msg) override {
    const eng::Value id = array_map_find_value(msg, MSG_KEY_LAYOUT);
    const bool known = id.IsNumber() && id.AsNumber() >= 5 && id.AsNumber() <= 14;
    if (known) made.push_back(msg);
    if (AfterRefreshLayout) AfterRefreshLayout(*this);
    return known;
  }
  void clear_card_fields() override { ++cleared; }
  void OnUIStateChanged(int state) override { msg_view_state_changed(state); }

  std::vector<eng::Value> made;
  int cleared = 0;
  std::function<void(oTestTile&)> AfterRefreshLayout;
};

// The gold window's amount until its widget is built.
class oTestGoldAmount : public oStandInWidget, public UiGoldAmountPart {};

struct TileWorld {
  explicit TileWorld(eng::OsType os = eng::OsType::kLinux)
      : world(Options(os, &clock)), scope(world) {
    world.set_graphics(std::make_unique<RecordingGraphics>());
    world.SetRooms(MakeRoomList());
    init_globals();
    InstallDataCtrlLinks(world);
    knet_set_sprite_resolver(world, [](std::string_view name) {
      const eng::SpriteDef* s = eng::SpriteRegistry::Find(name);
      return s ? s->number : -1;
    });
    SetKvlExtension(world, std::make_shared<DesktopKvlExtension>(world));
    world.Create<Data_Ctrl>();
    ui = world.Create<UI_Ctrl>();
    world.StartRoom(Lobby);
    ads = world.Create<oTestAds>();
    kvl_ads_prep();
    world.Get<ServiceLinks>().request_review = [this] { ++reviews; };
    feed = world.First<oMsg_data_manager>();
    missions = world.First<oMissionManager>();
    gold = dynamic_cast<UiGoldAmountPart*>(
        world.Create(StandInType<oTestGoldAmount>("oGiftGold_display"), 0, 0));
  }

  // Tiles with their loaders at positions 0..n-1, made after the controller.
  std::vector<oTestTile*> Tiles(int n) {
    std::vector<oTestTile*> out;
    for (int i = 0; i < n; ++i) {
      auto* t = world.Create<oTestTile>(10.0 * i, 0);
      t->create_msg_loader(i);
      out.push_back(t);
    }
    return out;
  }
  static oMsg_ui_loader* Loader(oTestTile* t) { return t->loader(); }

  void RaiseShow(int id) { kvl_ads_show_event(id); }
  void RaiseLoad(int id) { kvl_ads_load_event(id); }
  eng::Value Record() { return kvl_gamedata_init(); }
  double GiftCount(int type) { return Record().Get("gift_counts").At(type).AsNumber(); }
  bool Listens(const eng::TypeInfo& ns, const eng::Instance* inst) {
    oKVL_EventManager* m = kvle_manager(false);
    if (!m) return false;
    auto it = m->_event_listeners.find(&ns);
    if (it == m->_event_listeners.end()) return false;
    for (eng::InstanceId id : it->second) {
      if (id == inst->id()) return true;
    }
    return false;
  }

  eng::ManualClock* clock = nullptr;
  eng::World world;
  eng::World::Scope scope;
  UI_Ctrl* ui = nullptr;
  oMsg_data_manager* feed = nullptr;
  oMissionManager* missions = nullptr;
  UiGoldAmountPart* gold = nullptr;  // the gold window's amount
  oTestAds* ads = nullptr;
  int reviews = 0;

 private:
  static eng::WorldOptions Options(eng::OsType os, eng::ManualClock** out) {
    eng::WorldOptions o;
    o.os_type = os;
    o.seed = 7;
    auto c = std::make_unique<eng::ManualClock>(WallMs(2026, 3, 10, 10, 0), 0);
    *out = c.get();
    o.clock = std::move(c);
    return o;
  }
};
