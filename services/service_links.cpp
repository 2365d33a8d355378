/*
 * Answers service questions through the links registered in the current world, falling back to a
 * default or a direct call where a link is empty.
 */
#include "services/service_links.h"

#include "core/Data_Ctrl.h"
#include "engine/world.h"
#include "services/kvl_ads_fn.h"
#include "services/progress_record.h"

ServiceLinks& service_links() {
  return eng::World::Current().Get<ServiceLinks>();
}

eng::Value services_get_ui_cookie(std::string_view key, const eng::Value& def) {
  // Calling an empty std::function throws, so the link is tested first.
  const auto& get = service_links().get_ui_cookie;
  if (!get) return def;
  eng::Value v = get(key);
  // An unset cookie gives the same answer as a missing link.
  return v.IsUndefined() ? def : v;
}

bool services_ad_enabled() {
  return services_get_ui_cookie("ad_enabled", true).AsBool(true);
}

bool services_interstitial_loaded() {
  const auto& loaded = service_links().interstitial_loaded;
  return loaded ? loaded() : Kavelin_IsInterstitialLoaded();
}

int services_my_char_id() {
  const auto& mine = service_links().my_char_id;
  if (mine) return mine();
  return DataCtrlCharacterId(progress_record().Get("char_id"));
}
