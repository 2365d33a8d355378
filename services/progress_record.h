// The saved record as the feed and progress code read and write it. Reads
// give a default for anything a file or a cloud copy left missing or of
// another kind; writes repair the field's shape first. Before the data
// controller has made the record there is none: reads give their defaults and
// writes do nothing (making it here would fix the record's type wrongly).
#pragma once

#include <string_view>

#include "engine/value.h"

// The run's record, or undefined before it is made.
eng::Value progress_record();
// A finite number of the record, else `def`.
double progress_number(std::string_view field, double def = 0);
// Entry `index` of an array field as a finite number (a truth value as 0 or
// 1), else `def`.
double progress_entry(std::string_view field, int index, double def);
// Writes entry `index`: a field that is no array becomes `size` entries of
// `fill`, and a short one is lengthened with `fill`.
void set_progress_entry(std::string_view field, int index, double value, int size, double fill);
