// The analytics events the interface sends; with no analytics client on
// this machine they are dropped.
#pragma once

#include <string>

void ga_level_up(const std::string& character, double level);
