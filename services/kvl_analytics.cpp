#include "services/kvl_analytics.h"

void kvl_analytics_screenview(const std::string& name) {}
