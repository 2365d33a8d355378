/*
 * Moves the consent form along between the native extension and the game. Loading and showing are
 * only started here; their outcomes come back through OnAsync, which hands them to OnResult by
 * type. A failed info update or form load sets a timer there, and OnUpdate repeats the request
 * once it is due. Room start and the load result can both open the form, and form_shown, set in
 * ShowForm, keeps them from opening it twice.
 */
#include "services/oConsentManager.h"

#include <cmath>
#include <string>

#include "engine/json.h"
#include "engine/world.h"
#include "services/kvl_extension.h"

ENG_REGISTER(oConsentManager);

namespace {
// Drops the fraction toward zero, so 2.7 gives 2; infinity and NaN count as 0.
std::string Whole(double v) {
  return eng::JsonNumber(std::isfinite(v) ? std::trunc(v) : 0);
}

std::string MessageOf(const eng::Value& data) {
  const eng::Value& m = data.Get("message");
  return m.IsText() ? m.AsText() : std::string("reason unknown");
}
}  // namespace

void consent_manager_init() {
  eng::World& w = eng::World::Current();
  // A second call finds the first manager and leaves it alone, so no result is handled twice.
  if (w.First<oConsentManager>()) return;
  w.Create<oConsentManager>()->persistent = true;
}

void oConsentManager::OnCreate() {
  ReadStatus(">>>> ConsentInfo init :: Status:");
  form_available = kvl_ump_is_consent_form_available();
  form_loaded = kvl_ump_is_consent_form_loaded();
  form_shown = false;
}

void oConsentManager::ReadStatus(const char* line_start) {
  consent_status = kvl_ump_get_consent_status();
  consent_type = kvl_ump_get_consent_type();
  world().log().Write(std::string(line_start) + Whole(consent_status) +
                      " Ads:" + Whole(consent_type));
}

void oConsentManager::ShowForm(const char* reason) {
  // Set before the native call and not cleared by a failed show, so neither the next room start
  // nor a later load result tries the form again.
  form_shown = true;
  world().log().Write(std::string(">>>> Consent: Show Form ") + reason + " <<<<");
  kvl_ump_show_consent_form();
}

void oConsentManager::OnRoomStart() {
  if (form_available) {
    if (!form_loaded) {
      kvl_ump_load_consent_form();
    } else if (!form_shown) {
      ShowForm("at Room Start");
    }
  }
  ReadStatus(">>>> ConsentInfo :: Status:");
}

bool oConsentManager::ScheduleRetry(Retry& r, const char* what) {
  if (r.given_up) return false;
  if (r.failures >= kMaxRetries) {
    r.given_up = true;
    r.due_ms = -1;
    world().log().Write(std::string(">>>> Consent: ") + what + " failed " +
                        std::to_string(kMaxRetries) + " times, not asking again this run");
    return false;
  }
  // The wait doubles with the failures counted so far: the first gives 1000 x 2^0 = 1 s, the fifth
  // 1000 x 2^4 = 16 s. The next one finds the count at kMaxRetries and gives up.
  r.due_ms = world().clock().LocalMs() + 1000.0 * std::pow(2.0, r.failures);
  ++r.failures;
  return true;
}

void oConsentManager::OnUpdate() {
  const double now = world().clock().LocalMs();
  if (info_retry.due_ms >= 0 && now >= info_retry.due_ms) {
    // Cleared before the request, or it would go out again on every frame.
    info_retry.due_ms = -1;
    kvl_ump_update_consent_info();
  }
  if (load_retry.due_ms >= 0 && now >= load_retry.due_ms) {
    load_retry.due_ms = -1;
    // The form may have gone during the wait, so its availability is read again; without a form
    // the retry ends here.
    form_available = kvl_ump_is_consent_form_available();
    if (form_available) kvl_ump_load_consent_form();
  }
}

void oConsentManager::OnAsync(eng::AsyncKind kind, const eng::Value& data) {
  if (kind != eng::AsyncKind::kSocial || !data.IsMap()) return;
  const eng::Value& id = data.Get("id");
  const eng::Value& type = data.Get("type");
  if (!type.IsText()) return;
  if (id.IsText() && id.AsText() == KVL_ATT_RESULT_ID) {
    if (type.AsText() != "auth_result") return;
    const eng::Value& status = data.Get("status");
    world().log().Write("ATTrackingManager dialog returned: " +
                        (status.IsNumber() ? Whole(status.AsNumber()) : status.ToString()));
    return;
  }
  // Social results of other services arrive here too, so only this numeric id goes on to OnResult.
  if (!id.IsNumber() || id.AsNumber() != KVL_UMP_RESULT_ID) return;
  OnResult(type.AsText(), data);
}

void oConsentManager::OnResult(const std::string& type, const eng::Value& data) {
  eng::Log& log = world().log();
  if (type == "consent_info_update_success") {
    // A fresh record, so a later failure starts again from the 1 s wait.
    info_retry = {};
    ReadStatus(">>>> ConsentInfo :: Status:");
  } else if (type == "consent_info_update_failure") {
    log.Write(">>>> Consent info update failed: " + MessageOf(data));
    ScheduleRetry(info_retry, "info update");
  } else if (type == "consent_form_load_success") {
    load_retry = {};
    form_loaded = kvl_ump_is_consent_form_loaded();
    if (!form_shown) {
      ShowForm("from callback");
    } else {
      ReadStatus(">>>> ConsentInfo :: Status:");
    }
  } else if (type == "consent_form_load_failure") {
    log.Write(">>>> Consent form load failed: " + MessageOf(data));
    form_available = kvl_ump_is_consent_form_available();
    if (form_available) ScheduleRetry(load_retry, "form load");
  } else if (type == "consent_form_show_success") {
    ReadStatus(">>>> ConsentInfo :: Status:");
  } else if (type == "consent_form_show_failure") {
    log.Write(">>>> Consent form show failed: " + MessageOf(data));
  }
}
