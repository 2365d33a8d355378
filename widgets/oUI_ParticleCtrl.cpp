/*
 * Ties a set of particle emitters to the widget's state, clearing before each creation so that
 * repeated activations never stack sets.
 */
#include "widgets/oUI_ParticleCtrl.h"

ENG_REGISTER(oUI_ParticleCtrl);

void oUI_ParticleCtrl::OnCreate() {
  oUI::OnCreate();
  display_only = true;
}

void oUI_ParticleCtrl::OnUIStateChanged(int new_state) {
  if (new_state == UI_STATE_ACTIVE) {
    clearParticleObj();
    CreateCustomParticleObjs(*this);
  } else if (new_state == UI_STATE_DEACTIVATING) {
    clearParticleObj();
  }
}
