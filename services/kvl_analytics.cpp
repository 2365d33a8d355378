#include "services/kvl_analytics.h"

#include "engine/json.h"
#include "services/kvl_extension.h"
#include "services/kvl_os.h"

void kvl_analytics_init(bool allowed) {
  const KvlOs os = kvl_os_type();
  // The desktop imitation starts as the phone's service does: it has to know
  // the consent to keep to it.
  if (os != KvlOs::kAndroid && os != KvlOs::kWindows && os != KvlOs::kMacos &&
      os != KvlOs::kLinux) {
    return;
  }
  kvl_ga_verbose(true);
  kvl_ga_init(allowed);
}

void kvl_analytics_screenview(const std::string& name) {
  if (kvl_os_type() == KvlOs::kAndroid) kvl_ga_screenview(name);
}

std::string kvl_analytics_json(const eng::Value& value) {
  if (!value.IsArray()) return {};
  eng::Value wrap = eng::Value::NewMap();
  wrap.Set("array", value);
  return eng::JsonWrite(wrap);
}
