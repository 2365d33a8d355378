#include "core/save_event.h"

#include "core/kvl_gamedata.h"
#include "core/kvle_events.h"

void RaiseSaveWritten(const std::string& json) {
  eng::Value params = kvle_getEventParams();
  params.Set("data_format", 0);
  params.Set("data_string", json);
  kvle_dispatchEvent(EV_SAVE_WRITTEN, params, oKVL_SaveEvents::StaticType());
  kvle_releaseEventParams(params);
}
