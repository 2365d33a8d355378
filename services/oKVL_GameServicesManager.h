// Game services (sign-in, the cloud copy, achievements, leaderboards): the
// base manager, whose operations are the safe defaults of a system without
// services, and the sign-in namespace (the cloud-save one is the framework's,
// core/cloud_save_events.h). One manager lives for the whole run; its kind
// follows the system (services/kvl_gs_fn.h).
#pragma once

#include <string>

#include "core/cloud_save_events.h"
#include "engine/instance.h"

class oKVL_GSEvents_Login : public eng::Instance {
  ENG_OBJECT(oKVL_GSEvents_Login, eng::Instance)
};
inline constexpr int EV_LOGIN_SUCCEEDED = 0;
inline constexpr int EV_LOGIN_CANCELLED = 1;
inline constexpr int EV_LOGIN_FAILED = 2;

// The social result id of a sign-in, on Play Games and Game Center alike.
inline constexpr int KVL_GS_SIGN_IN_RESULT_ID = 1002;

class oKVL_GameServicesManager : public eng::Instance {
  ENG_OBJECT(oKVL_GameServicesManager, eng::Instance)
 public:
  void OnCreate() override;
  // Every platform result reaches every manager: the intake keeps the fields
  // below and hands what it could read to the child's handling.
  void OnAsync(eng::AsyncKind kind, const eng::Value& data) final;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;

  virtual bool HasLoginConsent() { return true; }
  // Silent sign-in, or an interactive one when `manual`.
  virtual void Login(bool manual = false) {}
  virtual void Logout() {}
  virtual bool IsLoggedIn() { return false; }
  virtual bool IsCloudSaveSupported() { return false; }
  virtual bool IsCloudSaveInSync() { return true; }
  virtual void FetchCloudSave() {}
  // Whether the data went to the service.
  virtual bool SaveToCloud(const std::string& data, const std::string& description) {
    return false;
  }
  // The cloud copy's text last fetched, or none (-4).
  virtual eng::Value GetCachedCloudSaveString() { return _cloud_savedata; }
  virtual void EraseCloud() {}
  // Boards and achievements are the platform's identifiers.
  virtual void PostLeaderboardScore(const std::string& board, double score) {}
  virtual void ShowLeaderboards() {}
  virtual void IncrementAchievement(const std::string& achievement, double steps) {}
  // Progress in percent; 100 unlocks.
  virtual void PostAchievement(const std::string& achievement, double percent) {}
  virtual void ShowAchievements() {}

  eng::Value _social_event_id;   // "id" of the social result being handled
  eng::Value _cloud_event_type;  // its "type" when it has no "id"
  eng::Value _cloud_event_status;
  bool _cloud_synchronized = false;
  eng::Value _cloud_savedata = -4;
  double _sync_interval_min = 5000;
  double _sync_timestamp = -5000;  // so the first write is never held back

 protected:
  // The child's handling, after the intake accepted the result.
  virtual void OnSocialResult(const eng::Value& data) {}
  virtual void OnCloudResult(const eng::Value& data) {}
  // The phones' capped write: signed in and more than the interval since the
  // last write, else dropped (not queued) with the cap line. True when the
  // write may go out; the timestamp is then taken.
  bool PassCloudWriteCap();
  void RaiseLogin(int event);
  void RaiseCloudSave(int event, eng::Value params = {});
  void Log(const std::string& line);
};

// A field of a platform result, or undefined when it is missing or of
// another kind than `kind_ok` accepts; a wrong kind is logged.
const eng::Value& AsyncField(const eng::Value& data, const char* key,
                             bool (*kind_ok)(const eng::Value&));
bool AsyncIsText(const eng::Value& v);
bool AsyncIsNumber(const eng::Value& v);
