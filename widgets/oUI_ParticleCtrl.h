// A display-only widget that runs its set of emitters while it is shown: a
// fresh set each time it becomes active, cleared when it starts to hide.
#pragma once

#include "ui/oUI.h"
#include "widgets/oPartEffectInterface.h"

class oUI_ParticleCtrl : public oUI, public oPartEffectInterface {
  ENG_OBJECT(oUI_ParticleCtrl, oUI)
 public:
  void OnCreate() override;
  void OnUIStateChanged(int new_state) override;
};
