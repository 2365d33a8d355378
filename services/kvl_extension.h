// The game's own native extension: the camera scanner, text sharing, the exit
// prompt, the ad-consent form, analytics and the network locks. The game
// calls the kvl_ functions below; each device installs its extension, the
// base of which does nothing (a system without one). Results come back as
// the world's asynchronous social results.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {
class World;
}

class KvlExtension {
 public:
  virtual ~KvlExtension() = default;

  // The path of a picture of the text as a QR code (the phones' encoder);
  // empty when there is none.
  virtual std::string QrEncode(const std::string& text) { return {}; }
  // The scan arrives later as a social result: "type" "kvl_qr_scan", "result".
  virtual void InitScan() {}
  virtual void ShareText(const std::string& title, const std::string& text) {}
  virtual void PromptExitGame() {}

  // The consent form; each result arrives as a social result with a "type".
  virtual void UmpUpdateConsentInfo() {}
  virtual bool UmpIsConsentFormAvailable() { return false; }
  virtual bool UmpIsConsentFormLoaded() { return false; }
  virtual void UmpLoadConsentForm() {}
  virtual void UmpShowConsentForm() {}
  virtual double UmpGetConsentStatus() { return 0; }
  virtual double UmpGetConsentType() { return 0; }

  // Analytics: a begin opens one event (or one property set), the adds fill
  // it, the end sends it.
  virtual void GaVerbose(bool on) {}
  virtual void GaInit(bool allowed) {}
  virtual void GaScreenview(const std::string& name) {}
  virtual void GaEventBegin(const std::string& name) {}
  virtual void GaEventAddString(const std::string& key, const std::string& text) {}
  virtual void GaEventAddLong(const std::string& key, std::int64_t number) {}
  virtual void GaEventAddArray(const std::string& key, const std::string& json) {}
  virtual void GaEventClearString(const std::string& key) {}
  virtual void GaEventEnd() {}
  virtual void GaSetBegin() {}
  virtual void GaSetEnd() {}

  virtual void AcquireWifiLock() {}
  virtual void ReleaseWifiLock() {}
  virtual void MulticastAcquire() {}
  virtual void MulticastRelease() {}
};

// The device's extension: the one installed (the app installs the desktop
// one), else the base.
KvlExtension& KvlExtensionOf(eng::World& world);
// Installs it, and hands the network's lock calls (net/knet_locks.h) to it.
void SetKvlExtension(eng::World& world, std::shared_ptr<KvlExtension> ext);

// The calls as the game makes them, on the current world's extension.
std::string kvl_qr_encode(const std::string& text);
void kvl_init_scan();
void kvl_share_text(const std::string& title, const std::string& text);
void kvl_prompt_exit_game();

void kvl_ump_update_consent_info();
bool kvl_ump_is_consent_form_available();
bool kvl_ump_is_consent_form_loaded();
void kvl_ump_load_consent_form();
void kvl_ump_show_consent_form();
double kvl_ump_get_consent_status();
double kvl_ump_get_consent_type();

// Analytics pass a gate first: events, property sets and screen views go to
// the extension only while the latest start (kvl_ga_init) had the player's
// consent and it has not been withdrawn since.
void kvl_ga_verbose(bool on);
void kvl_ga_init(bool allowed);
void kvl_ga_screenview(const std::string& name);
void kvl_ga_event_begin(const std::string& name);
void kvl_ga_event_add_string(const std::string& key, const std::string& text);
// Whole numbers; a fraction is cut off, out-of-range values are held at the
// ends and NaN counts as 0.
void kvl_ga_event_add_long(const std::string& key, double number);
void kvl_ga_event_add_array(const std::string& key, const std::string& json);
void kvl_ga_event_clear_string(const std::string& key);
void kvl_ga_event_end();
void kvl_ga_set_begin();
void kvl_ga_set_end();
// Closes the gate at once, before the next start tells the extension.
void kvl_ga_withdraw_consent();
// Whether events pass the gate now.
bool kvl_ga_has_consent();

void kvl_acquire_wifi_lock();
void kvl_release_wifi_lock();
void kvl_multicast_acquire();
void kvl_multicast_release();
