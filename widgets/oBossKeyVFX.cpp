/*
 * Both effects live for one animation pass: OnEarlyUpdate first asks _pass whether it has ended,
 * destroys the instance if so, and otherwise advances it. The small effect also owns a spark
 * emitter through part_obj, which OnCleanUp destroys. The large one draws onto the interface
 * surface instead.
 */
#include "widgets/oBossKeyVFX.h"

#include "core/art.h"
#include "core/art_effects.h"
#include "core/audio_fn.h"
#include "engine/world.h"
#include "ui/ui_element_fn.h"
#include "widgets/oPartEmitter.h"
#include "widgets/particles_fn.h"

ENG_REGISTER(oBossKeyVFX);
ENG_REGISTER(oBossKeyVFX_L);

void oBossKeyVFX::OnCreate() {
  sprite_index = world().graphics().FindSprite("s_boss_key");
  image_index = 0;
  depth = -100;  // in front of the play field
  auto* e = world().Create<oPartEmitter>(x, y, depth);
  e->_part_sys = particles_fn().app_ps0;
  e->_pts = {PT_COLLECT_RISE};
  e->frame_interval = 5;
  e->frame_max = 60;
  e->_part_total = 1;
  e->_pe_w = e->_pe_h = 60;
  part_obj = e->id();
  spr_idx_item = sprite_index;
  spr_idx_box = art::kBoxOpening;
  // The box becomes the instance's own sprite, while the key's index is kept in spr_idx_item for
  // drawing.
  sprite_index = spr_idx_box;
  try_play_sfx(SFX_BOSS_BLAST);
}

void oBossKeyVFX::OnEarlyUpdate() {
  if (sprite_index >= 0 && _pass.Ended(*this, 0.5)) {
    world().Destroy(this);
    return;
  }
  _pass.Advance(*this);
}

void oBossKeyVFX::OnDraw() {
  eng::Graphics& g = world().graphics();
  // The box is drawn only during the pass and within its frames; the key follows, so it lies on
  // top.
  if (!_pass.passed && image_index < g.SpriteFrames(spr_idx_box)) {
    g.DrawSprite(spr_idx_box, image_index, x, y);
  }
  g.DrawSprite(spr_idx_item, image_index, x, y);
}

void oBossKeyVFX::OnCleanUp() {
  // The sparks stop with the box, even before the emitter's 60 frames.
  world().Destroy(part_obj);
}

void oBossKeyVFX_L::OnCreate() {
  sprite_index = art::kBossKeyLarge;
  image_xscale = image_yscale = 5;
  // The position given at creation is replaced by the centre of the particle view.
  x = xstart = particles_view_width() / 2;
  y = ystart = particles_view_height() / 2;
}

void oBossKeyVFX_L::OnEarlyUpdate() {
  if (_pass.Ended(*this, 0.5)) {
    image_index = 0;
    world().Destroy(this);
    return;
  }
  _pass.Advance(*this);
}

void oBossKeyVFX_L::OnDraw() {
  eng::Graphics& g = world().graphics();
  confirm_ui_surface0();
  // Without a surface, or if it cannot become the target, nothing is drawn and no target needs
  // resetting.
  if (ui_surface().empty() || !g.SetTarget(ui_surface()[0])) return;
  g.DrawSprite(sprite_index, _pass.DrawnFrame(*this), x, y, 5, 5);
  g.ResetTarget();
}
