/*
 * Keeps the ad client and the settings per world and returns references, so callers install either
 * by assignment.
 */
#include "services/ad_client.h"

#include "engine/world.h"

namespace {
struct AdClientSlot {
  std::shared_ptr<MobileAdsClient> client;
};
}  // namespace

std::shared_ptr<MobileAdsClient>& MobileAdsClientOf(eng::World& world) {
  return world.Get<AdClientSlot>().client;
}

AdSettings& AdSettingsOf(eng::World& world) {
  return world.Get<AdSettings>();
}
