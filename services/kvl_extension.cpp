/*
 * Forwards the kvl_ calls to the KvlExtension held by the current world, making the base one on
 * first use. Analytics calls also pass a gate kept in that world: kvl_ga_init stores the consent,
 * a begin copies it into open_passes, and the adds and the end follow that copy. Events and
 * property sets share the one copy, so each must be ended before another is begun.
 */
#include "services/kvl_extension.h"

#include <cmath>
#include <limits>

#include "engine/world.h"
#include "net/knet_locks.h"

namespace {

struct ExtensionSlot {
  std::shared_ptr<KvlExtension> ext;
};

// Nothing about a player who has not agreed leaves the device: the gate
// opens only with a consenting start. A begin decides for its whole event,
// so the extension never sees the adds of an event it was not given.
struct AnalyticsGate {
  bool consented = false;
  bool open_passes = false;  // the event or set begun last was let through
};

eng::World& W() {
  return eng::World::Current();
}
KvlExtension& Ext() {
  return KvlExtensionOf(W());
}
AnalyticsGate& Gate() {
  return W().Get<AnalyticsGate>();
}

// As a phone's runtime turns a number into a long.
std::int64_t ToLong(double n) {
  // NaN fails both comparisons below and would reach the cast, whose result is undefined for it.
  if (std::isnan(n)) return 0;
  constexpr double kMax = 9223372036854775807.0;  // rounds up to 2^63
  // Equality must be included, since 2^63 itself does not fit. So 1e19 gives 9223372036854775807
  // and -1e19 gives -9223372036854775808, while 2.9 falls through to the cast and gives 2.
  if (n >= kMax) return std::numeric_limits<std::int64_t>::max();
  if (n <= -kMax) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(n);
}

}  // namespace

KvlExtension& KvlExtensionOf(eng::World& world) {
  ExtensionSlot& slot = world.Get<ExtensionSlot>();
  // Also covers a null pointer handed to SetKvlExtension: the next use puts the base in its place.
  if (!slot.ext) slot.ext = std::make_shared<KvlExtension>();
  return *slot.ext;
}

void SetKvlExtension(eng::World& world, std::shared_ptr<KvlExtension> ext) {
  // The slot gives up its share of the former extension, so a reference taken earlier from
  // KvlExtensionOf may no longer be valid.
  world.Get<ExtensionSlot>().ext = std::move(ext);
  // The network below cannot reach the extension itself.
  KnetLocks& locks = world.Get<KnetLocks>();
  // The lambdas keep the world, not the extension, and look the extension up at each call; one
  // installed later is thus picked up. The world must outlive them.
  eng::World* w = &world;
  locks.acquire_wifi = [w] { KvlExtensionOf(*w).AcquireWifiLock(); };
  locks.release_wifi = [w] { KvlExtensionOf(*w).ReleaseWifiLock(); };
  locks.acquire_multicast = [w] { KvlExtensionOf(*w).MulticastAcquire(); };
  locks.release_multicast = [w] { KvlExtensionOf(*w).MulticastRelease(); };
}

std::string kvl_qr_encode(const std::string& text) {
  return Ext().QrEncode(text);
}
void kvl_init_scan() {
  Ext().InitScan();
}
void kvl_share_text(const std::string& title, const std::string& text) {
  Ext().ShareText(title, text);
}
void kvl_prompt_exit_game() {
  Ext().PromptExitGame();
}

void kvl_ump_update_consent_info() {
  Ext().UmpUpdateConsentInfo();
}
bool kvl_ump_is_consent_form_available() {
  return Ext().UmpIsConsentFormAvailable();
}
bool kvl_ump_is_consent_form_loaded() {
  return Ext().UmpIsConsentFormLoaded();
}
void kvl_ump_load_consent_form() {
  Ext().UmpLoadConsentForm();
}
void kvl_ump_show_consent_form() {
  Ext().UmpShowConsentForm();
}
double kvl_ump_get_consent_status() {
  return Ext().UmpGetConsentStatus();
}
double kvl_ump_get_consent_type() {
  return Ext().UmpGetConsentType();
}

void kvl_ga_verbose(bool on) {
  Ext().GaVerbose(on);
}
void kvl_ga_init(bool allowed) {
  // The extension is started even without consent and told so; only the gate holds the later calls
  // back.
  Gate().consented = allowed;
  Ext().GaInit(allowed);
}
void kvl_ga_screenview(const std::string& name) {
  // A screen view has no begin, so it asks for the consent directly.
  if (Gate().consented) Ext().GaScreenview(name);
}
void kvl_ga_event_begin(const std::string& name) {
  AnalyticsGate& g = Gate();
  // When consent arrives between a begin and its end, the adds are still dropped, because the
  // extension never got that begin.
  g.open_passes = g.consented;
  if (g.open_passes) Ext().GaEventBegin(name);
}
void kvl_ga_event_add_string(const std::string& key, const std::string& text) {
  if (Gate().open_passes) Ext().GaEventAddString(key, text);
}
void kvl_ga_event_add_long(const std::string& key, double number) {
  if (Gate().open_passes) Ext().GaEventAddLong(key, ToLong(number));
}
void kvl_ga_event_add_array(const std::string& key, const std::string& json) {
  if (Gate().open_passes) Ext().GaEventAddArray(key, json);
}
void kvl_ga_event_clear_string(const std::string& key) {
  if (Gate().open_passes) Ext().GaEventClearString(key);
}
void kvl_ga_event_end() {
  AnalyticsGate& g = Gate();
  if (g.open_passes) Ext().GaEventEnd();
  // Lowered so that an add after the end, with no new begin, goes nowhere.
  g.open_passes = false;
}
void kvl_ga_set_begin() {
  AnalyticsGate& g = Gate();
  g.open_passes = g.consented;
  if (g.open_passes) Ext().GaSetBegin();
}
void kvl_ga_set_end() {
  AnalyticsGate& g = Gate();
  if (g.open_passes) Ext().GaSetEnd();
  g.open_passes = false;
}
void kvl_ga_withdraw_consent() {
  Gate().consented = false;
}
bool kvl_ga_has_consent() {
  return Gate().consented;
}

void kvl_acquire_wifi_lock() {
  Ext().AcquireWifiLock();
}
void kvl_release_wifi_lock() {
  Ext().ReleaseWifiLock();
}
void kvl_multicast_acquire() {
  Ext().MulticastAcquire();
}
void kvl_multicast_release() {
  Ext().MulticastRelease();
}
