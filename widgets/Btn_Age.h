// The age question's confirm button and the age's number: both follow the
// age slider (namespace oUI_Slider). The button shows only from age 3; the
// number reads "80+" at the slider's end.
#pragma once

#include <optional>

#include "engine/collision.h"
#include "widgets/Btn_Green.h"
#include "widgets/Btn_close.h"

// Below this age the question has no answer yet.
inline constexpr int AGE_MIN_ANSWER = 3;

class Btn_Age : public Btn_Green {
  ENG_OBJECT(Btn_Age, Btn_Green)
 public:
  void OnCreate() override;
  void OnCleanUp() override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;

  int age = 0;  // read by the age window's handling when clicked
};

class oUI_Age_Display : public oUI {
  ENG_OBJECT(oUI_Age_Display, oUI)
 public:
  void OnCreate() override;
  void OnCleanUp() override;
  void OnUserEvent(int number) override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;
  // Where the plus is drawn, in interface pixels: its left edge `plus_gap`
  // right of the number's end, centred on the number's height; none while
  // it does not show.
  std::optional<eng::Box> plus_box() const;

  int value = 0;
  bool is_max = false;
  int plus_spr = KVL_NONE;
  double plus_scale = 1.8;
  double plus_gap = 13;  // px right of the number's end
};

// The age window's close button: there only on the settings screen, so the
// question cannot be skipped on the privacy screen.
class Btn_close_Age : public Btn_close {
  ENG_OBJECT(Btn_close_Age, Btn_close)
 public:
  void OnCreate() override;
  void OnRoomStart() override;
};
