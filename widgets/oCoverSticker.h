// The title's stickers: shown plain once collected, else whitened (or as an
// image of their own for the uncollected look). Character stickers take their
// picture from their key; title-letter stickers sparkle once collected.
#pragma once

#include "ui/oUI.h"

class oCoverSticker : public oUI {
  ENG_OBJECT(oCoverSticker, oUI)
 public:
  void OnRoomStart() override;
  void OnUserEvent(int number) override;

  int ref = 0;  // key of the saved flags, 0-23
  int is_collected = 0;
  int uncollected_sprite_index = -1;
  double uncollected_white_alpha = 0.7;
};

class oCoverSticker2 : public oCoverSticker {
  ENG_OBJECT(oCoverSticker2, oCoverSticker)
 public:
  void SetCharRef(int key);
};

class oCoverStickWord : public oCoverSticker {
  ENG_OBJECT(oCoverStickWord, oCoverSticker)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;

  double anim_time = 0;  // seconds to the next sparkle
  double anim_ts = 0;
};
