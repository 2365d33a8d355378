/*
 * Answers the privacy windows in the player's place: while the Privacy room is up, each frame
 * checks which overlay the UI controller shows and acts on the answer held for it. The age takes
 * two steps in separate frames, the slider move and then the button tap, and the agreement waits
 * until the age has been reset. A tapped answer is dropped only once its window has gone, so a tap
 * that closes nothing is repeated after the wait.
 */
#include "ui/oPrivacyDriver.h"

#include <algorithm>

#include "core/rooms.h"
#include "engine/world.h"
#include "ui/UI_Ctrl.h"
#include "ui/UI_Privacy_Ctrl.h"
#include "ui/oUI.h"
#include "ui/ui_driver_fn.h"
#include "widgets/Btn_Age.h"
#include "widgets/oUI_Slider.h"

ENG_REGISTER(oPrivacyDriver);

namespace {

// Long enough for a tap to land and its window to switch.
constexpr int kTapWait = 20;

}  // namespace

void privacy_driver_start(std::optional<int> age, std::optional<std::string> agreement) {
  if (!age && !agreement) return;
  auto* d = eng::World::Current().Create<oPrivacyDriver>();
  d->persistent = true;
  d->age = age;
  d->agreement = std::move(agreement);
}

void oPrivacyDriver::OnEarlyUpdate() {
  eng::World& w = world();
  UI_Ctrl* ui = ui_ctrl();
  if (!ui || w.room() != Privacy) return;
  if (wait_ > 0) {
    --wait_;
    return;
  }
  const bool asking_age = ui->OverlayIsActive("Win_Age");
  if (age && age_tapped_ && !asking_age) age.reset();
  if (age && asking_age) {
    auto* slider = w.FindNamed<oUI_Slider>(kAgeSlider);
    auto* button = w.FindNamed<Btn_Age>(kAgeButton);
    if (!slider || !button || slider->state != UI_STATE_ACTIVE) return;
    if (!age_dragged_) {
      // As a drag would: the knob moves by the distance to the age's place.
      const double target =
          std::clamp(*age, 0, 80) * slider->slider_width / (slider->max_value - slider->min_value);
      slider->set_slider_x(slider->slider_x + (target - slider->slider_x));
      age_dragged_ = true;
      return;
    }
    if (*age < AGE_MIN_ANSWER) {
      // Dropped without a tap, so this window stays open and the agreement no longer waits for it.
      age.reset();
    } else if (ui_driver_tap(*button)) {
      age_tapped_ = true;
      wait_ = kTapWait;
    }
    return;
  }
  if (!agreement || age) return;
  const bool asking_agreement = ui->OverlayIsActive("UI_Agreement");
  if (agreement_tapped_ && !asking_agreement) {
    agreement.reset();
    return;
  }
  if (!asking_agreement) return;
  const char* name = *agreement == "accept" ? kAgreementAccept : kAgreementSettings;
  auto* button = w.FindNamed<oUI>(name);
  if (button && ui_driver_tap(*button)) {
    agreement_tapped_ = true;
    wait_ = kTapWait;
  }
}
