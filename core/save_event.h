// Raises EV_SAVE_WRITTEN on oKVL_SaveEvents with "data_format" 0 and the
// record's plain JSON as "data_string".
#pragma once

#include <string>

#include "engine/instance.h"

// Namespace of the save event.
class oKVL_SaveEvents : public eng::Instance {
  ENG_OBJECT(oKVL_SaveEvents, eng::Instance)
};
inline constexpr int EV_SAVE_WRITTEN = 0;  // "data_format" 0, "data_string" the plain JSON

void RaiseSaveWritten(const std::string& json);
