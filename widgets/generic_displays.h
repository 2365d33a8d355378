// The plain displays the screens place by hand: a still image, an animated
// start image, the "..." indicator, a text, and a text that exists only
// while banner ads are on.
#pragma once

#include "ui/oUI.h"

class oImg_Center : public oUI {
  ENG_OBJECT(oImg_Center, oUI)
 public:
  void OnCreate() override;
};

// The co-op notice's Wi-Fi picture: a fixed box that fades in a moment after
// the page.
class oImg_Wifi : public oImg_Center {
  ENG_OBJECT(oImg_Wifi, oImg_Center)
 public:
  void OnCreate() override;
};

// Plays its sprite at the sprite's own speed.
class oImg_start : public oImg_Center {
  ENG_OBJECT(oImg_start, oImg_Center)
 public:
  void OnCreate() override;
  void OnUpdate() override;
};

class oDotdotdot : public oImg_start {
  ENG_OBJECT(oDotdotdot, oImg_start)
 public:
  void OnCreate() override;
};

class oUI_Text : public oUI {
  ENG_OBJECT(oUI_Text, oUI)
 public:
  void OnCreate() override;
};

// Gone for good at its creation or at a room start that finds the cookie
// "banner_enabled" false.
class oUI_Text_Banner_RMText : public oUI_Text {
  ENG_OBJECT(oUI_Text_Banner_RMText, oUI_Text)
 public:
  void OnCreate() override;
  void OnRoomStart() override;

 private:
  bool RemoveWithoutBanner();
};
