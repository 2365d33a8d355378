/*
 * Finds a widget that can be clicked and performs the click from code. The id from
 * find_triggered_ui can go straight to the id overload, which ignores one that matches no widget.
 */
#include "ui/ui_trigger_fn.h"

#include "core/audio_fn.h"
#include "core/helper_fn.h"
#include "engine/world.h"
#include "ui/oUI.h"

eng::InstanceId find_triggered_ui(std::initializer_list<std::string_view> types) {
  eng::World& w = eng::World::Current();
  for (std::string_view name : types) {
    const eng::TypeInfo* t = eng::TypeRegistry::Find(name);
    if (!t || !t->IsA(oUI::StaticType())) continue;
    eng::InstanceId found = KVL_NONE;
    w.ForEach(*t, [&](eng::Instance* i) {
      const auto* u = static_cast<const oUI*>(i);
      // ForEach runs to its end, so the check on `found` keeps the first match; order in `types`
      // decides before order of instances.
      if (found == KVL_NONE && u->visible && u->state == UI_STATE_ACTIVE) found = u->id();
    });
    if (found != KVL_NONE) return found;
  }
  return KVL_NONE;
}

void trigger_touched_ui(oUI& widget) {
  eng::World& w = eng::World::Current();
  // The action may replace the widget's own action: run a copy.
  if (widget.ClickHandler) {
    const auto click = widget.ClickHandler;
    w.RunAs(&widget, [&] { click(widget); });
  }
  try_play_sfx(widget.ui_sound != KVL_NONE ? widget.ui_sound : SFX_CLICK);
}

void trigger_touched_ui(eng::InstanceId id) {
  if (oUI* u = eng::World::Current().Find<oUI>(id)) trigger_touched_ui(*u);
}
