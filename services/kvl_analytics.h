// Starting analytics and screen views. The service starts on Android and,
// as its imitation, on the desktop builds; screen views go out on Android
// only. Consent is kept by the extension's gate (services/kvl_extension.h).
#pragma once

#include <string>

#include "engine/value.h"

void kvl_analytics_init(bool allowed);
void kvl_analytics_screenview(const std::string& name);
// For an array: the JSON text of {"array": value}; otherwise the empty text.
std::string kvl_analytics_json(const eng::Value& value);
