// Raises EV_SAVE_WRITTEN on oKVL_SaveEvents with "data_format" 0 and the
// record's plain JSON as "data_string".
#pragma once

#include <string>

void RaiseSaveWritten(const std::string& json);
