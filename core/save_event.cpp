/*
 * Takes an event parameter map, fills it with the save, dispatches it and releases it only after
 * the dispatch.
 */
#include "core/save_event.h"

#include "core/kvle_events.h"

ENG_REGISTER(oKVL_SaveEvents);

void RaiseSaveWritten(const std::string& json) {
  eng::Value params = kvle_getEventParams();
  params.Set("data_format", 0);
  params.Set("data_string", json);
  kvle_dispatchEvent(EV_SAVE_WRITTEN, params, oKVL_SaveEvents::StaticType());
  kvle_releaseEventParams(params);
}
