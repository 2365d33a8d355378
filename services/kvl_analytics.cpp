#include "services/kvl_analytics.h"

#include "engine/json.h"
#include "engine/platform.h"
#include "engine/world.h"
#include "services/kvl_extension.h"

void kvl_analytics_init(bool allowed) {
  const eng::OsType os = eng::World::Current().os_type();
  // The desktop imitation starts as the phone's service does: it has to know
  // the consent to keep to it.
  if (os != eng::OsType::kAndroid && !eng::IsDesktop(os)) return;
  kvl_ga_verbose(true);
  kvl_ga_init(allowed);
}

void kvl_analytics_screenview(const std::string& name) {
  if (eng::World::Current().os_type() == eng::OsType::kAndroid) kvl_ga_screenview(name);
}

std::string kvl_analytics_json(const eng::Value& value) {
  if (!value.IsArray()) return {};
  eng::Value wrap = eng::Value::NewMap();
  wrap.Set("array", value);
  return eng::JsonWrite(wrap);
}
