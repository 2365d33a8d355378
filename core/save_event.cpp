#include "core/save_event.h"

#include "core/kvl_gamedata.h"
#include "engine/world.h"

void RaiseSaveWritten(const std::string& json) {
  eng::World& world = eng::World::Current();
  eng::Value params = eng::Value::NewMap();
  params.Set("id", EV_SAVE_WRITTEN);
  params.Set("data_format", 0);
  params.Set("data_string", json);
  // Stand-in delivery until the event bus is in: every instance hears it.
  world.ForEach(eng::Instance::StaticType(), [&](eng::Instance* i) {
    i->_kvlev_params = params;
    i->OnNamespaceEvent(oKVL_SaveEvents::StaticType(), world.self());
    i->_kvlev_params = eng::Value();
  });
}
