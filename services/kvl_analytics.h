// Screen views for analytics; they go out on Android only, and no analytics
// client is on this machine, so they are dropped here.
#pragma once

#include <string>

void kvl_analytics_screenview(const std::string& name);
