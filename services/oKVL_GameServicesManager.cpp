/*
 * Common ground of the game service managers: it checks raw async results, keeps their id, type or
 * status in fields, and then calls OnSocialResult or OnCloudResult of the derived class. A derived
 * class reports a sign-in with RaiseLogin, and that event returns to OnNamespaceEvent, which
 * fetches the cloud copy. Cloud writes go through PassCloudWriteCap first.
 */
#include "services/oKVL_GameServicesManager.h"

#include <utility>

#include "core/kvle_events.h"
#include "engine/world.h"

ENG_REGISTER(oKVL_GSEvents_Login);
ENG_REGISTER(oKVL_GameServicesManager);

bool AsyncIsText(const eng::Value& v) {
  return v.IsText();
}
bool AsyncIsNumber(const eng::Value& v) {
  return v.IsNumber();
}

const eng::Value& AsyncField(const eng::Value& data, const char* key,
                             bool (*kind_ok)(const eng::Value&)) {
  // Static because the function returns a reference, which must outlive the call.
  static const eng::Value kMissing;
  const eng::Value& v = data.Get(key);
  if (v.IsUndefined()) return kMissing;
  if (kind_ok(v)) return v;
  // A value we cannot read counts as no value, or a text id from another
  // client would be taken for one of ours.
  eng::World::Current().log().Write(std::string("FATAL ::: wrong kind of ") + key +
                                    " in async_load");
  return kMissing;
}

namespace {
// Ids are numbers, or texts for some extension results.
bool IsId(const eng::Value& v) {
  return v.IsNumber() || v.IsText();
}
}  // namespace

void oKVL_GameServicesManager::OnCreate() {
  eng::Instance::OnCreate();
  persistent = true;
  // The manager listens to its own login events; without this no sign-in would fetch the cloud
  // copy.
  kvle_addEventListener(oKVL_GSEvents_Login::StaticType(), this);
}

void oKVL_GameServicesManager::OnAsync(eng::AsyncKind kind, const eng::Value& data) {
  if (kind == eng::AsyncKind::kSocial) {
    if (!data.IsMap()) {
      Log("FATAL ::: no async_load");
      return;
    }
    _social_event_id = AsyncField(data, "id", IsId);
    // Cleared so that a type from an earlier result is not taken for this one's; it is read only
    // when there is no id.
    _cloud_event_type = eng::Value();
    if (_social_event_id.IsUndefined()) {
      _cloud_event_type = AsyncField(data, "type", AsyncIsText);
      if (_cloud_event_type.IsUndefined()) {
        Log("FATAL ::: no id, nor type in async_load");
        return;
      }
    }
    OnSocialResult(data);
  } else if (kind == eng::AsyncKind::kCloud) {
    if (!data.IsMap()) {
      Log("FATAL ::: no async_load");
      return;
    }
    // A cloud result without a numeric status stops here and does not reach OnCloudResult.
    _cloud_event_status = AsyncField(data, "status", AsyncIsNumber);
    if (_cloud_event_status.IsUndefined()) {
      Log("FATAL ::: no status in async_load");
      return;
    }
    OnCloudResult(data);
  }
}

void oKVL_GameServicesManager::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                                                const eng::Value& params) {
  if (&ns != &oKVL_GSEvents_Login::StaticType()) return;
  const eng::Value& id = params.Get("id");
  // Each sign-in brings the cloud copy; cancel and failure change nothing.
  if (id.IsNumber() && id.AsNumber() == EV_LOGIN_SUCCEEDED && IsCloudSaveSupported()) {
    FetchCloudSave();
  }
}

bool oKVL_GameServicesManager::PassCloudWriteCap() {
  const double now = world().clock().LocalMs();
  // The gap must be longer than the interval: with 1000 ms and a write at 5000, a try at 6000 is
  // refused and one at 6001 passes. A refusal leaves the timestamp alone, so repeated tries do not
  // push the next write back.
  if (IsLoggedIn() && now - _sync_timestamp > _sync_interval_min) {
    _sync_timestamp = now;
    return true;
  }
  Log("SaveToCloud ::: skipped due to frequency cap");
  return false;
}

void oKVL_GameServicesManager::RaiseLogin(int event) {
  kvle_dispatchEvent(event, {}, oKVL_GSEvents_Login::StaticType(), this);
}

void oKVL_GameServicesManager::RaiseCloudSave(int event, eng::Value params) {
  kvle_dispatchEvent(event, std::move(params), oKVL_GSEvents_CloudSave::StaticType(), this);
}

void oKVL_GameServicesManager::Log(const std::string& line) {
  world().log().Write(line);
}
