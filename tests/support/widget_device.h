// A device for the widgets' tests: the UI device with a saved record that can
// be written, a listener for one event namespace, and helpers that place a
// real widget kind on a layer and wait until it is fully shown.
#pragma once

#include <string>
#include <vector>

#include "core/RUQ_GameData.h"
#include "core/kvl_gamedata.h"
#include "core/kvle_events.h"
#include "support/temp_dir.h"
#include "support/ui_device.h"
#include "ui/ui_element_fn.h"

// Notes the events of the namespaces it is subscribed to.
class oWidgetEventLog : public eng::Instance {
  ENG_OBJECT(oWidgetEventLog, eng::Instance)
 public:
  struct Heard {
    std::string ns;
    int id;
    eng::Value params;
  };
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance*,
                        const eng::Value& params) override {
    heard.push_back(
        {ns.name, static_cast<int>(params.Get("id").AsNumber()), kvle_getEventParams(params)});
  }
  std::vector<Heard> heard;
};

struct WidgetDevice : UiDevice {
  explicit WidgetDevice(int room = Lobby) : UiDevice(room) {
    world.set_data_dir(dir.path());
    record = kvl_gamedata_init(RUQ_GameData, "DefaultSave.dat", "test-key");
    log = world.Create<oWidgetEventLog>();
    // The surfaces a camera would hand over, at the design size.
    if (ui_surface().empty()) init_ui_surfaces(3);
    set_ui_surface_sizes(world, UiSurfaceSizes{552, 414, 552, 414});
  }
  void Listen(const eng::TypeInfo& ns) { kvle_addEventListener(ns, log); }
  // A widget of the kind on the layer, moved in at once.
  template <class T>
  T* Place(double x, double y, const std::string& layer = "UI_Page") {
    auto* u = static_cast<T*>(world.CreateOnLayer(T::StaticType(), x, y, layer));
    u->active_time_len = u->deactive_time_len = 0;
    u->time_delay = 0;
    return u;
  }
  // Frames until the widget is fully shown (false when it never is).
  bool Shown(oUI* u, int limit = 10) {
    for (int k = 0; k < limit && u->state != UI_STATE_ACTIVE; ++k) Run();
    return u->state == UI_STATE_ACTIVE;
  }
  double Coins() const { return record.Get("coins").AsNumber(); }

  TempDir dir;
  eng::Value record;
  oWidgetEventLog* log = nullptr;
};
