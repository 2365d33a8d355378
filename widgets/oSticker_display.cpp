/*
 * Bursts confetti when the state becomes active, on no other change.
 */
#include "widgets/oSticker_display.h"

#include "widgets/particles_fn.h"

ENG_REGISTER(oSticker_display);

void oSticker_display::OnUIStateChanged(int new_state) {
  if (new_state == UI_STATE_ACTIVE) kvlp_confetti_burst();
}
