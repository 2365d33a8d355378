#include "ui/UI_Ctrl.h"

#include "engine/world.h"
#include "ui/ui_element_fn.h"
#include "widgets/particles_fn.h"

ENG_REGISTER(UI_Ctrl);

void UI_Ctrl::OnCreate() {
  persistent = true;
  kvl_particles_init();
}

void UI_Ctrl::OnDraw() {
  const int sys = particles_fn().ui_ps;
  eng::Particles& ps = world().particles();
  if (!ps.SystemExists(sys)) return;
  confirm_ui_surface2();
  eng::Graphics& g = world().graphics();
  if (ui_surface().size() > 2 && g.SetTarget(ui_surface()[2])) {
    ps.Draw(sys, g);
    g.ResetTarget();
  }
}

void UI_Ctrl::OnGameEnd() {
  kvl_particles_destroy();
}
