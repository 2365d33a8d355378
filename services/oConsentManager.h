// Drives the ad-consent form through the native extension: loads it when it
// is available, shows it once per run, and logs the tracking question's
// answer. Its results change none of the privacy slots. One lives from the
// start-up on, across rooms.
#pragma once

#include "engine/instance.h"

// The "id" of the consent form's social results.
inline constexpr int KVL_UMP_RESULT_ID = 9820;
// The tracking question's answer comes with this text as its "id".
inline constexpr const char* KVL_ATT_RESULT_ID = "\"kvl_att\"";

class oConsentManager : public eng::Instance {
  ENG_OBJECT(oConsentManager, eng::Instance)
 public:
  void OnCreate() override;
  void OnRoomStart() override;
  void OnAsync(eng::AsyncKind kind, const eng::Value& data) override;
  void OnUpdate() override;

  double consent_status = 0;
  double consent_type = 0;
  bool form_available = false;
  bool form_loaded = false;
  bool form_shown = false;

  // A failed info update or form load is asked again after 1, 2, 4, 8 and
  // 16 s; after five failures in a row of one kind it is left for the run.
  static constexpr int kMaxRetries = 5;
  struct Retry {
    int failures = 0;
    double due_ms = -1;  // -1: none waiting
    bool given_up = false;
  };
  Retry info_retry;
  Retry load_retry;

 private:
  void ReadStatus(const char* line_start);
  void ShowForm(const char* reason);
  // Schedules the next try after a failure; false once the kind gave up.
  bool ScheduleRetry(Retry& r, const char* what);
  void OnResult(const std::string& type, const eng::Value& data);
};

// Makes the one consent manager when there is none; the start-up does it
// once the device's extension is installed, before the first room.
void consent_manager_init();
