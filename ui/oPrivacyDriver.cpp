#include "ui/oPrivacyDriver.h"

#include <algorithm>

#include "core/rooms.h"
#include "engine/world.h"
#include "ui/UI_Ctrl.h"
#include "ui/UI_Privacy_Ctrl.h"
#include "ui/oUI.h"
#include "widgets/Btn_Age.h"
#include "widgets/oUI_Slider.h"

ENG_REGISTER(oPrivacyDriver);

void privacy_driver_start(std::optional<int> age, std::optional<std::string> agreement) {
  if (!age && !agreement) return;
  auto* d = eng::World::Current().Create<oPrivacyDriver>();
  d->persistent = true;
  d->age = age;
  d->agreement = std::move(agreement);
}

bool oPrivacyDriver::Tap(oUI& u) {
  UI_Ctrl* ui = ui_ctrl();
  if (!ui || !u.visible || u.state != UI_STATE_ACTIVE || ui->all_ui_disabled) return false;
  const double cx = u.x + (u.touch_area_x_offset + u.touch_area_w) / 2;
  const double cy = u.y + (u.touch_area_y_offset + u.touch_area_h) / 2;
  const eng::InstanceId hit = ui->find_touched_ui(cx, cy);
  if (hit == UI_CLICK_NOTHING) return false;
  ui->clicked_element = hit;
  return true;
}

void oPrivacyDriver::OnEarlyUpdate() {
  eng::World& w = world();
  UI_Ctrl* ui = ui_ctrl();
  if (!ui || w.room() != Privacy) return;
  if (age && ui->OverlayIsActive("Win_Age")) {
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
    if (*age < AGE_MIN_ANSWER || Tap(*button)) age.reset();
    return;
  }
  if (agreement && !age && ui->OverlayIsActive("UI_Agreement")) {
    const char* name = *agreement == "accept" ? kAgreementAccept : kAgreementSettings;
    auto* button = w.FindNamed<oUI>(name);
    if (button && Tap(*button)) agreement.reset();
  }
}
