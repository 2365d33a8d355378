#include "services/analytics_fn.h"

void ga_level_up(const std::string& character, double level) {}
