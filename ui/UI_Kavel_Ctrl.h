// The splash: the studio logo for two seconds of real time, or until a tap
// on nothing or Space; once the logo has faded out, the privacy screen on a
// first run, else the stored choices re-applied, analytics and ads started
// and the title.
#pragma once

#include "engine/world.h"
#include "ui/UI_Room_Ctrl.h"

inline constexpr const char* kKavelLogo = "kavel_logo";

class UI_Kavel_Ctrl : public UI_Room_Ctrl {
  ENG_OBJECT(UI_Kavel_Ctrl, UI_Room_Ctrl)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                        const eng::Value& params) override;
  // A fade-out that began first keeps the logo hidden.
  void init_room() override;

  void Fadeout();

  double time_to_next = 2;
  double timer = 0;
  bool isFadeout = false;

 private:
  void Leave();
  bool left_ = false;
};

// The splash room's creation code.
void build_room_Kavel(eng::World& w);
