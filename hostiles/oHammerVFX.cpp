#include "hostiles/oHammerVFX.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/art.h"
#include "core/audio_fn.h"
#include "core/twerp.h"
#include "engine/collision.h"
#include "engine/graphics.h"
#include "engine/world.h"
#include "net/oKVL_GameClient.h"
#include "net/oknet_game.h"
#include "objects/oCam.h"
#include "objects/oEnemy.h"
#include "objects/scoreboard_calls.h"
#include "widgets/oPartEmitter.h"

ENG_REGISTER(oHammerVFX);
ENG_REGISTER(oHammer_BossOutroVFX);
ENG_REGISTER(oHammer_Kiss_VFX2);
ENG_REGISTER(oHammer_Icecream_VFX2);
ENG_REGISTER(oHammer_lollipop_VFX2);

namespace {

constexpr double kReach = 32;  // px between the flight's box and its target that end it

double Rad(double deg) {
  return deg * std::numbers::pi / 180;
}

double Direction(double x0, double y0, double x1, double y1) {
  if (x0 == x1 && y0 == y1) return 0;
  const double d = std::atan2(-(y1 - y0), x1 - x0) * 180 / std::numbers::pi;
  return d < 0 ? d + 360 : d;
}

// Where a flight aims at an instance: an enemy's body, else the instance.
bool AimPoint(eng::World& w, eng::InstanceId id, double& px, double& py) {
  eng::Instance* inst = w.Find(id);
  if (!inst) return false;
  if (auto* enemy = dynamic_cast<oEnemy*>(inst)) {
    if (const oObject* body = enemy->Body()) inst = const_cast<oObject*>(body);
  }
  px = inst->x;
  py = inst->y;
  return true;
}

}  // namespace

// --- The flight.

void oHammerVFX::OnCreate() {
  init_timestamp = knet_game_time(world(), 0);
  dst_x = x;
  dst_y = y - 500;
  spr_idx_box = art::kBoxOpening;
  sprite_index = mask_index = spr_idx_box;
  try_play_sfx(SFX_COLLECT);
}

void oHammerVFX::OnEarlyUpdate() {
  eng::World& w = world();
  const auto& calls = w.Get<ScoreboardCalls>();
  // Tracking needs a scoreboard: without one the flight keeps its point.
  if (calls.GameEnded) {
    // A target that went keeps its last point; only a flight without one
    // turns to the focal object.
    eng::InstanceId fo = dst_inst;
    if (fo == KVL_NONE && calls.WaveFocalInst) fo = calls.WaveFocalInst();
    if (AimPoint(w, fo, dst_x, dst_y)) dst_inst = fo;
  }
  move_dir = Direction(x, y, dst_x, dst_y);
  move_dist = std::hypot(dst_x - xstart, dst_y - ystart);
  const double elapsed = std::max(0.0, knet_game_time(w, init_timestamp) - init_timestamp);
  // Not clamped: past its time the item goes on along its line.
  const double u = elapsed / anim_time;
  const double d = twerp(EASE_IN_BACK, 0, move_dist, u, 1.65);
  x = xstart + d * std::cos(Rad(move_dir));
  y = ystart - d * std::sin(Rad(move_dir));
}

void oHammerVFX::OnLateUpdate() {
  eng::World& w = world();
  const double elapsed = std::max(0.0, knet_game_time(w, init_timestamp) - init_timestamp);
  const std::optional<eng::Box> box = eng::CollisionBox(*this);
  const bool there = box ? eng::BoxPointDistance(*box, dst_x, dst_y) < kReach
                         : std::hypot(dst_x - x, dst_y - y) < kReach;
  const bool off = !point_in_screen_rect(x, y, FIELD_MARGIN, FIELD_MARGIN);
  if (!(there && elapsed > anim_time_min) && !off) return;
  // The host takes enemies away through its own damage; a client removes
  // what this hit finishes, at the hit's own time as the host does: until
  // then the target goes on (and may still fire) on every device alike.
  const bool finishes = knet_is_client() && dst_destroyed && w.Exists(dst_inst);
  if (finishes && elapsed < anim_time) return;
  if (finishes) {
    // The target goes with the hit's pause, which the host's word on the
    // hit may have moved from this flight's own time.
    auto* e = dynamic_cast<oEnemy*>(w.Find(dst_inst));
    if (!e || !e->RemoveAtHit()) w.Destroy(dst_inst);
  }
  w.Destroy(this);
}

void oHammerVFX::OnDestroy() {
  if (end_extra_vfx) world().Create(*end_extra_vfx, x, y, depth - 10);
}

void oHammerVFX::DrawBox() {
  eng::Graphics& g = world().graphics();
  if (const eng::SpriteDef* s = g.sprite(spr_idx_box)) {
    eng::AdvanceAnimation(*s, image_index, image_speed, world().game_speed());
  }
  draw_hammer_box(world(), spr_idx_box, image_index, xstart, ystart, item_box_color);
}

void oHammerVFX::OnDraw() {
  DrawBox();
  eng::Graphics& g = world().graphics();
  if (g.SpriteExists(spr_idx_item)) g.DrawSprite(spr_idx_item, image_index, x, y);
}

// --- The letter flight.

void oHammer_BossOutroVFX::OnCreate() {
  oHammerVFX::OnCreate();
  init_timestamp = world().clock().LocalMs();
  anim_time_min = 400;
  vfx_type_idx = 0;
  const oCam* cam = world().First<oCam>();
  org_x = x - (cam ? cam->view_x : 0);
  org_y = y - (cam ? cam->view_y : 0);
  letter_x = org_x;
  letter_y = org_y;
  target_x = target_y = 0;
  spr_idx_box = art::kFlightBox;
  sprite_index = mask_index = spr_idx_box;
  _init = false;
}

void oHammer_BossOutroVFX::OnEarlyUpdate() {
  eng::World& w = world();
  const double now = w.clock().LocalMs();
  const int idx = static_cast<int>(std::clamp(vfx_type_idx, 0.0, 4.0));
  const auto& display = w.Get<LetterDisplayCalls>();
  if (!_init) {
    if (vfx_type_idx == KVL_NONE) return;
    init_timestamp = now;
    // Without a letter display the flight ends at (0, 0).
    if (display.SlotPosition) {
      const auto p = display.SlotPosition(idx);
      target_x = p[0];
      target_y = p[1];
    }
    image_index = 0;
    _init = true;
  }
  const double dt = now - init_timestamp;
  if (dt < anim_time_min) {
    const double p = dt / anim_time_min;
    letter_x = twerp(EASE_LINEAR, org_x, target_x, p);
    letter_y = twerp(EASE_IN_QUART, org_y, target_y, p);
    return;
  }
  w.Destroy(this);
  if (display.SetColletionEnabled) display.SetColletionEnabled(idx);
  try_play_sfx(SFX_LETTER_COLLECTED);
}

void oHammer_BossOutroVFX::OnDraw() {
  DrawBox();
}

void oHammer_BossOutroVFX::OnDrawGui() {
  eng::Graphics& g = world().graphics();
  if (_init && g.SpriteExists(spr_idx_item)) g.DrawSprite(spr_idx_item, 0, letter_x, letter_y);
}

// --- Hit effects.

void HammerHitVFX::Start(const Look& look) {
  look_ = &look;
  init_timestamp = world().clock().LocalMs();
  try_play_sfx(look.sfx);
  ScreenShake();
}

void HammerHitVFX::OnEarlyUpdate() {
  eng::World& w = world();
  time_elapsed = w.clock().LocalMs() - init_timestamp;
  const double u = std::clamp(time_elapsed / anim_time, 0.0, 1.0);
  const int frames = w.graphics().SpriteFrames(sprite_index);
  image_speed = 0;
  image_index = twerp(EASE_LINEAR, 0, std::max(0, frames) - 0.5, u);
  if (time_elapsed > total_time) {
    w.Destroy(this);
    return;
  }
  if (time_elapsed > anim_time && part_obj == KVL_NONE && look_) {
    auto* pe = w.Create<oPartEmitter>(x, y, depth);
    pe->frame_interval = look_->every;
    pe->frame_max = 9999999;
    pe->_pts = look_->pts;
    pe->_part_total = 1;
    pe->_pe_w = look_->w;
    pe->_pe_h = look_->h;
    pe->_pe_offset_y = look_->y_offset;
    pe->_snap_obj_id = id();
    part_obj = pe->id();
  }
}

void HammerHitVFX::OnDestroy() {
  world().Destroy(part_obj);
  part_obj = KVL_NONE;
}

void oHammer_Kiss_VFX2::OnCreate() {
  static const Look look{
      SFX_HAMMER_KISS, 5, {PT_KISS_HIT, PT_KISS_HIT, PT_KISS_HIT, PT_KISS_HIT_ALT}, 200, 100, 10};
  Start(look);
}

void oHammer_Icecream_VFX2::OnCreate() {
  static const Look look{SFX_HAMMER_ICECREAM,
                         3,
                         {PT_ICECREAM_HIT, PT_ICECREAM_HIT, PT_ICECREAM_HIT, PT_ICECREAM_HIT_ALT},
                         300,
                         50,
                         -100};
  Start(look);
}

void oHammer_lollipop_VFX2::OnCreate() {
  static const Look look{SFX_HAMMER_LOLLIPOP,
                         3,
                         {PT_LOLLIPOP_HIT_A, PT_LOLLIPOP_HIT_C, PT_LOLLIPOP_HIT_B,
                          PT_LOLLIPOP_HIT_A, PT_LOLLIPOP_HIT_B, PT_LOLLIPOP_HIT_C},
                         300,
                         50,
                         30};
  Start(look);
}
