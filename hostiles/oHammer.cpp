/*
 * Carries a hammer from creation to the flight that replaces it. The late update notices a
 * collector; on the device whose character took the hammer it also raises the game event, queues
 * the progress and sends the hit before destroying the object. Destruction then looks up the
 * target by object id and hands a new flight its aim, looks and timing. The themed and letter
 * hammers reuse this path by changing fields after the base creation, and add their own score or
 * stored letter after the base destruction.
 */
#include "hostiles/oHammer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/art.h"
#include "core/audio_fn.h"
#include "core/kvle_events.h"
#include "core/oGameEvents.h"
#include "engine/graphics.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "hostiles/oHammerVFX.h"
#include "hostiles/oObstacle.h"
#include "net/knet_protocol.h"
#include "net/oKVL_GameClient.h"
#include "net/oknet_game.h"
#include "objects/game_emit.h"
#include "objects/oEnemy.h"
#include "objects/progress_calls.h"
#include "objects/scoreboard_calls.h"
#include "services/cover_fn.h"
#include "widgets/oPartEmitter.h"

ENG_REGISTER(oHammer);
ENG_REGISTER(oHammer_Kiss);
ENG_REGISTER(oHammer_Icecream);
ENG_REGISTER(oHammer_lollipop);
ENG_REGISTER(oHammer_BossOutro);

namespace {

// Degrees in 0..360, counted anticlockwise from the right. Screen y grows downwards, hence the
// negated y difference: a point straight above gives 90, one straight below gives -90 and so 270.
// Equal points give 0.
double Direction(double x0, double y0, double x1, double y1) {
  if (x0 == x1 && y0 == y1) return 0;
  const double d = std::atan2(-(y1 - y0), x1 - x0) * 180 / std::numbers::pi;
  return d < 0 ? d + 360 : d;
}

// A trail or hit emitter that follows `owner`, made on the first particle system.
eng::InstanceId MakeEmitter(eng::Instance& owner, int every, const std::vector<int>& pts, double w,
                            double h, double y_offset) {
  auto* pe = owner.world().Create<oPartEmitter>(owner.x, owner.y, owner.depth);
  pe->frame_interval = every;
  // Far too many frames to run out in play, so the owner must destroy the emitter by the returned
  // id.
  pe->frame_max = 9999999;
  pe->_pts = pts;
  pe->_part_total = 1;
  pe->_pe_w = w;
  pe->_pe_h = h;
  pe->_pe_offset_y = y_offset;
  pe->_snap_obj_id = owner.id();
  return pe->id();
}

}  // namespace

// --- The plain hammer.

void oHammer::OnCreate() {
  oObject::OnCreate();
  const auto& ids = world().Get<ObjectIdSource>();
  // A client takes no id of its own; its copy gets the id through EntityApply.
  if (ids.NewObjectId && !knet_is_client()) _obj_id = ids.NewObjectId();
  vfx_object_idx = &oHammerVFX::StaticType();
  image_blend = eng::kWhite;
  spr_idx_item = world().graphics().FindSprite("s_hammer");
  spr_idx_box = art::kPickupBox;
  sprite_index = mask_index = spr_idx_box;
}

void oHammer::EntityApply(const EntityState& st, double timestamp) {
  const double before = _obj_id;
  oObject::EntityApply(st, timestamp);
  // States that repeat a known id stop here, so an arrival is reported only when the id changes.
  if (_obj_id == before) return;
  if (const auto& arrived = world().Get<ScoreboardCalls>().HammerArrived) arrived(_obj_id);
}

void oHammer::OnLateUpdate() {
  // Patterns still run; the lifetime and the field's edge do not apply.
  RunPatterns(&Pattern::LateUpdate, ev_step, ev_step_end);
  // A pattern may have destroyed the hammer just above.
  if (_destroyed || _collector_index == COLLECTOR_NONE) return;
  const Game_Ctrl* gc = game_ctrl();
  if (gc && _collector_index == gc->my_index) {
    eng::World& w = world();
    const double t = knet_game_time(w, 0);
    kvle_dispatchEvent(EV_GAME_HAMMER, {}, oGameEvents::StaticType(), this);
    // Must be set before Destroy, because OnDestroy starts the flight from it. The queue and the
    // message carry the same time.
    destroy_timestamp = t;
    if (const auto& enqueue = w.Get<ScoreboardCalls>().EnqueueProgress) {
      enqueue(_obj_id, 1, t, _collector_index);
    }
    game_event_emit(KNET_EVENT_HAMMER_HIT, {t, _obj_id, _collector_index, 1});
    // The event, queue or message may already have destroyed this hammer.
    if (_destroyed) return;
  }
  // Reached for another player's collection too, which announces nothing from here.
  world().Destroy(this);
}

void oHammer::OnDestroy() {
  eng::World& w = world();
  // A hammer that goes without a collector leaves no flight.
  if (_collector_index < 0 || !vfx_object_idx) {
    oObject::OnDestroy();
    return;
  }
  auto* vfx = dynamic_cast<oHammerVFX*>(w.Create(*vfx_object_idx, x, y, depth));
  if (!vfx) {
    oObject::OnDestroy();
    return;
  }
  // While the time is still none (-4), the flight keeps the start time it took at its own
  // creation.
  if (destroy_timestamp > 0) vfx->init_timestamp = destroy_timestamp;
  vfx->anim_time = vfx_anim_time;
  vfx->anim_time_min = vfx_anim_time_min;
  vfx->spr_idx_item = spr_idx_item;
  vfx->spr_idx_box = vfx_spr_idx_box;
  vfx->sprite_index = vfx->mask_index = vfx_spr_idx_box;
  vfx->item_box_color = item_box_color;
  vfx->end_extra_vfx = end_extra_vfx;
  vfx->vfx_type_idx = vfx_type_idx;

  const double target = GetTargetId();
  eng::InstanceId inst = KVL_NONE;
  // The aim when no target is found: straight up, past the top edge. The flight may still turn to
  // the focal instance later, since its dst_inst stays none.
  double tx = vfx->x, ty = -100;
  bool finishes = true;
  // 0 is none on the wire too.
  if (target > 0) {
    for (oEnemy* e : w.All<oEnemy>()) {
      if (e->_obj_id != target || e->_destroyed) continue;
      inst = e->id();
      const oObject* body = e->Body();
      tx = body ? body->x : e->x;
      ty = body ? body->y : e->y;
      // A hit takes 1 health: at 1 it leaves 0 and finishes the enemy, at 2 it leaves 1 and does
      // not. On a client the flight removes the target only when this is true.
      finishes = e->_cur_health - 1 <= 0;
      break;
    }
    // Obstacles are searched only when no enemy has the id. `finishes` stays true for them, so one
    // hit is enough.
    if (inst == KVL_NONE) {
      for (oObstacle* o : w.All<oObstacle>()) {
        if (o->_obj_id != target || o->_destroyed) continue;
        inst = o->id();
        tx = o->x;
        ty = o->y;
        break;
      }
    }
    if (inst == KVL_NONE) {
      // Only logged: the flight is still made, with the upward aim.
      w.log().Write("oHammer found no oObstacle nor oEnemy with _obj_id=" +
                    eng::NumberToString(target));
    }
  } else {
    w.log().Write("Found oHammer with GetTargetId() == noone");
  }
  vfx->dst_inst = inst;
  vfx->dst_x = tx;
  vfx->dst_y = ty;
  vfx->dst_destroyed = finishes;
  // Just the starting direction; the flight works it out again in each early update as its target
  // moves.
  vfx->move_dir = Direction(vfx->x, vfx->y, tx, ty);
  oObject::OnDestroy();
}

void oHammer::OnDraw() {
  draw_hammer_box(world(), spr_idx_box, image_index, x, y, item_box_color);
  eng::Graphics& g = world().graphics();
  if (g.SpriteExists(spr_idx_item)) g.DrawSprite(spr_idx_item, image_index, x, y);
}

// --- The themed hammers.

void ThemedHammer::SetUpTheme(const char* item_sprite, const BoxColors& box, const Trail& trail,
                              const eng::TypeInfo& hit_effect) {
  // Needs oHammer::OnCreate to have run, since that sets the plain item, box and mask replaced
  // here.
  spr_idx_item = world().graphics().FindSprite(item_sprite);
  spr_idx_box = art::kGiftBox;
  sprite_index = mask_index = spr_idx_box;
  vfx_spr_idx_box = art::kFlightBox;
  item_box_color = box;
  end_extra_vfx = &hit_effect;
  MakeTrail(trail);
}

void ThemedHammer::MakeTrail(const Trail& trail) {
  part_obj = MakeEmitter(*this, trail.every, trail.pts, trail.w, trail.h, trail.y_offset);
}

void ThemedHammer::OnDestroy() {
  // The base goes first, so the flight exists before the trail is removed.
  oHammer::OnDestroy();
  world().Destroy(part_obj);
  part_obj = KVL_NONE;
  // Tests for any collector, not just this device's own character.
  if (_collector_index >= 0) {
    if (const auto& add = world().Get<ScoreboardCalls>().AddScore) add(5);
  }
}

void oHammer_Kiss::OnCreate() {
  oHammer::OnCreate();
  SetUpTheme("s_hammer_kiss",
             {ShaderColor{1, 0.35294117647058826, 1}, ShaderColor{1, 0.7843137254901961, 1}},
             {5, {PT_KISS_TRAIL}, 80, 40, 10}, oHammer_Kiss_VFX2::StaticType());
}

void oHammer_Icecream::OnCreate() {
  oHammer::OnCreate();
  // The second colour's green of 20 shows at full intensity.
  SetUpTheme("s_hammer_icecream", {ShaderColor{0, 0.7764705882352941, 1}, ShaderColor{0, 20, 1}},
             {3, {PT_ICECREAM_TRAIL}, 150, 80, -40}, oHammer_Icecream_VFX2::StaticType());
}

void oHammer_lollipop::OnCreate() {
  oHammer::OnCreate();
  SetUpTheme("s_hammer_lollipop",
             {ShaderColor{0.06274509803921569, 0.9137254901960784, 0}, ShaderColor{1, 1, 0}},
             {3, {PT_LOLLIPOP_TRAIL_A, PT_LOLLIPOP_TRAIL_B}, 150, 80, 0},
             oHammer_lollipop_VFX2::StaticType());
}

// --- The letter hammer.

const std::array<std::optional<BoxColors>, 5>& oHammer_BossOutro::word_box_color() {
  // Shares its index with word_spr_idx and word_cover_key: index 2 means these pink colours,
  // sprite 19 and key 11. Index 3 has no colours, so its box colour stays empty.
  static const std::array<std::optional<BoxColors>, 5> colors = {
      BoxColors{ShaderColor{0, 0.8235294117647058, 0.39215686274509803},
                ShaderColor{0, 1, 0.47058823529411764}},
      BoxColors{ShaderColor{0, 0.8, 1}, ShaderColor{0.6078431372549019, 0.9725490196078431, 1}},
      BoxColors{ShaderColor{1, 0.35294117647058826, 1}, ShaderColor{1, 0.7843137254901961, 1}},
      std::nullopt,
      BoxColors{ShaderColor{1, 0.4, 0}, ShaderColor{1, 0.7294117647058823, 0}},
  };
  return colors;
}

void oHammer_BossOutro::OnCreate() {
  oHammer::OnCreate();
  eng::World& w = world();
  vfx_object_idx = &oHammer_BossOutroVFX::StaticType();
  // The letter flight ends by this minimum time, so it is the value that sets how long the letter
  // travels, in milliseconds.
  vfx_anim_time_min = 500;
  vfx_anim_time = 2000;
  // Position 0 without a scoreboard; 4 when it has no letter (a key outside 9..13).
  const auto& letter = w.Get<ScoreboardCalls>().GetBossLetter;
  vfx_type_idx = letter ? CoverDataToWordIdx(static_cast<int>(letter())) : 0;
  // The table lookups below are unchecked, so the position has to lie in 0..4.
  const auto idx = static_cast<std::size_t>(vfx_type_idx);
  vfx_spr_idx_box = art::kFlightBox;
  spr_idx_box = art::kGiftBox;
  sprite_index = mask_index = spr_idx_box;
  item_box_color = word_box_color()[idx];
  spr_idx_item = word_spr_idx[idx];
  try_play_sfx(SFX_BOSS_OUTRO);
  try_play_sfx(SFX_OUTRO_LOOP);
  part_obj = MakeEmitter(*this, 5, {PT_BOSS_OUTRO_SPARKLE}, 80, 80, 0);
}

void oHammer_BossOutro::OnDestroy() {
  // Runs first because the flight copies vfx_type_idx and the item sprite from this hammer.
  oHammer::OnDestroy();
  world().Destroy(part_obj);
  part_obj = KVL_NONE;
  // Keeps the index inside the key table even for none: -4 becomes 0. Position 3 stores 1 under
  // key 12.
  const auto idx = static_cast<std::size_t>(std::clamp(vfx_type_idx, 0.0, 4.0));
  if (const auto& set = world().Get<ProgressCalls>().SetCoverData) set(word_cover_key[idx], 1);
}
