/*
 * Reads and writes fields of the saved record by name, with defaults where a read finds no usable
 * number.
 */
#include "services/progress_record.h"

#include <cmath>

#include "core/kvl_gamedata.h"
#include "engine/world.h"

eng::Value progress_record() {
  return eng::World::Current().Get<kvl_gamedata_globals>()._kvl_save_data_;
}

double progress_number(std::string_view field, double def) {
  const eng::Value rec = progress_record();
  const eng::Value& v = rec.Get(field);
  return v.IsNumber() && std::isfinite(v.AsNumber()) ? v.AsNumber() : def;
}

double progress_entry(std::string_view field, int index, double def) {
  if (index < 0) return def;
  const eng::Value rec = progress_record();
  const eng::Value& v = rec.Get(field).At(static_cast<std::size_t>(index));
  return v.IsNumeric() && std::isfinite(v.AsNumber()) ? v.AsNumber() : def;
}

void set_progress_entry(std::string_view field, int index, double value, int size, double fill) {
  eng::Value rec = progress_record();
  // Checked before the field is touched, as a negative index would turn into a huge one in the
  // cast below.
  if (!rec.IsMap() || index < 0) return;
  if (!rec.Get(field).IsArray()) {
    rec.Set(field, eng::Value::NewArray(eng::Array(static_cast<std::size_t>(size), fill)));
  }
  eng::Array& a = *rec.Get(field).AsArray();
  const auto i = static_cast<std::size_t>(index);
  // `size` is no upper limit: index 5 in an array of 3 lengthens it to 6, with `fill` in entries 3
  // and 4.
  if (a.size() <= i) a.resize(i + 1, eng::Value(fill));
  a[i] = eng::Value(value);
}
