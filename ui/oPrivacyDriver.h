// The privacy screens' test drivers of the desktop build (--age N,
// --agreement accept|settings): each answers once, when its window shows on
// the privacy screen, by a drag and a tap that the UI controller reads as a
// player's.
#pragma once

#include <optional>
#include <string>

#include "engine/instance.h"

class oPrivacyDriver : public eng::Instance {
  ENG_OBJECT(oPrivacyDriver, eng::Instance)
 public:
  void OnEarlyUpdate() override;

  // The age the slider is dragged to; below 3 nothing is tapped.
  std::optional<int> age;
  // "accept" or "settings": the agreement button tapped.
  std::optional<std::string> agreement;

 private:
  bool age_dragged_ = false;
  // Which answer the last tap gave; it is done once its window has gone.
  bool age_tapped_ = false;
  bool agreement_tapped_ = false;
  // Frames until the driver looks again after a tap.
  int wait_ = 0;
};

// Made once after the UI controller; nothing without an answer to give.
void privacy_driver_start(std::optional<int> age, std::optional<std::string> agreement);
