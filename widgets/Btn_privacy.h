// The privacy-policy link: a small text button that opens the policy page in
// the system browser. The address is a setting of the device.
#pragma once

#include <string>

#include "ui/oUI.h"

struct PrivacySettings {
  std::string privacy_policy_url = "https://kavelin.example/ruq/privacy";
};

class Btn_privacy : public oUI {
  ENG_OBJECT(Btn_privacy, oUI)
 public:
  void OnCreate() override;
  void OnUserEvent(int number) override;

  int slice_spr = KVL_NONE;
};
