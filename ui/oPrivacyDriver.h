// The privacy screens' test drivers of the desktop build (--age N,
// --agreement accept|settings): each acts once, when its window shows, and
// goes through the same code as a player's drag and tap.
#pragma once

#include <optional>
#include <string>

#include "engine/instance.h"

class oUI;

class oPrivacyDriver : public eng::Instance {
  ENG_OBJECT(oPrivacyDriver, eng::Instance)
 public:
  void OnEarlyUpdate() override;

  // The age the slider is dragged to; below 3 nothing is tapped.
  std::optional<int> age;
  // "accept" or "settings": the agreement button tapped.
  std::optional<std::string> agreement;

 private:
  // Taps the widget's centre as a touch would; false while it cannot be hit.
  bool Tap(oUI& u);
  bool age_dragged_ = false;
};

// Made once after the UI controller, so its taps follow the controller's
// own reading of the frame's input.
void privacy_driver_start(std::optional<int> age, std::optional<std::string> agreement);
