/*
 * Plays the effects that end a boss fight and the boss music. Both effect families share the
 * particle start and the drawing; the defeat family holds still, then blinks ever faster, while
 * the failure family fades out at once. Each cloud effect sets all values, and its wind and
 * fireball variants run that set-up first and then replace what differs. Updates measure local
 * time from creation and destroy the effect when its time is over. The music object plays the
 * intro, then starts the loop and removes itself.
 */
#include "hostiles/oBoss_VFX.h"

#include <algorithm>

#include "core/audio_fn.h"
#include "core/sound_bank.h"
#include "core/twerp.h"
#include "engine/graphics.h"
#include "engine/world.h"
#include "objects/oCam.h"
#include "widgets/oPartEmitter.h"
#include "widgets/particle_types.h"

ENG_REGISTER(oCloud_XL_VFX_1);
ENG_REGISTER(oWind_XL_VFX_1);
ENG_REGISTER(oFireBall_XL_VFX_1);
ENG_REGISTER(oCloud_XL_VFX_2);
ENG_REGISTER(oWind_XL_VFX_2);
ENG_REGISTER(oFireBall_XL_VFX_2);
ENG_REGISTER(oBossMusicPlay);

namespace {

// The boss's body picture, or the boss's own when it has no body sprite.
int BossPicture(eng::World& w, const char* boss_sprite) {
  eng::Graphics& g = w.graphics();
  const int body = g.FindSprite(std::string(boss_sprite) + "_body");
  return body != eng::kNoSprite ? body : g.FindSprite(boss_sprite);
}

}  // namespace

// --- Both families.

void BossEndVFX::StartParticles() {
  // Raised here because both updates test it each frame; it limits the sound and the emitter to
  // one start.
  is_particle_start = true;
  try_play_sfx(SFX_BOSS_BLAST);
  // The emitter is an object of its own and the effect keeps no reference to it after this set-up.
  auto* pe = world().Create<oPartEmitter>(x, y, depth);
  pe->frame_interval = _part_frame_interval;
  pe->frame_max = _part_frame_max;
  pe->_pts = _part_pts;
  pe->_part_total = _part_total;
  pe->_pe_w = _part_pe_w;
  pe->_pe_h = _part_pe_h;
}

void BossEndVFX::OnDraw() {
  eng::Graphics& g = world().graphics();
  // Opacity past 0..1 (the fade's back curve) draws as its nearest bound.
  const double a = std::clamp(image_alpha, 0.0, 1.0);
  if (g.SpriteExists(picture_)) {
    // The shadow is the same picture in black, drawn first so that the body covers all but its
    // offset edge.
    g.DrawSprite(picture_, image_index, x, y + _shadow_y_offset, image_xscale, image_yscale, 0,
                 eng::kBlack, a);
    g.DrawSprite(picture_, image_index, x, y, image_xscale, image_yscale, 0, eng::kWhite, a);
  }
  if (!g.SpriteExists(_eye_sprite)) return;
  // All eye shadows are drawn before the first eye, so no shadow can fall on a neighbouring eye.
  for (const auto& [dx, dy] : _eye_offset_list) {
    g.DrawSprite(_eye_sprite, 0, x + dx, y + dy + _shadow_y_offset, 1, 1, 0, eng::kBlack, a);
  }
  for (const auto& [dx, dy] : _eye_offset_list) {
    g.DrawSprite(_eye_sprite, 0, x + dx, y + dy, 1, EyeYScale(), 0, eng::kWhite, a);
  }
}

// --- Defeat.

void oCloud_XL_VFX_1::OnCreate() {
  eng::World& w = world();
  init_timestamp = w.clock().LocalMs();
  delay_time = 1000;
  // Lies one delay ahead, which keeps the effect still at first: the first blink is due at 1000 +
  // 150 = 1150 ms.
  blink_ts = init_timestamp + delay_time;
  blink_interval = 150;
  blink_count = 0;
  // Does not include the delay, so the effect lasts about 4000 ms in all.
  anim_time = 3000;
  is_particle_start = false;
  _shadow_y_offset = 4;
  _eye_offset_list = {{23, 0}, {-23, 0}};
  _eye_sprite = 484;
  _part_frame_interval = 20;
  _part_frame_max = 80;
  _part_pts = {PT_CLOUD_BOSS_DEFEAT};
  _part_total = 5;
  _part_pe_w = 900;
  _part_pe_h = 520;
  picture_ = BossPicture(w, "s_cloud_xl");
  image_alpha = 1;
  // The music fades while the effect stands still; a boss intro that still
  // plays never switches to the loop.
  const AudioState& s = audio_state();
  if (s.music_id != eng::kNoVoice && w.audio().IsVoicePlaying(s.music_id)) {
    // The fade takes as long as the standstill, so the music is silent when the blinking begins.
    w.audio().SetGain(s.music_id, 0, delay_time);
  }
  for (oBossMusicPlay* m : w.All<oBossMusicPlay>()) w.Destroy(m);
  ScreenShake();
}

void oCloud_XL_VFX_1::OnUpdate() {
  const double now = world().clock().LocalMs();
  const double dt = now - init_timestamp;
  // A second after the standstill ends, so about 2000 ms after creation.
  if (!is_particle_start && dt > delay_time + 1000) StartParticles();
  if (dt > anim_time + delay_time) world().Destroy(this);
  // At most one step per update; the interval shrinks by 10 after the fifth
  // step and never below 50, while the time stamp moves by the new interval.
  if (now - blink_ts >= blink_interval) {
    image_alpha = image_alpha == 0 ? 1 : 0;
    if (blink_interval > 50) {
      blink_count += 1;
      // Four steps keep 150 ms, the fifth sets 140, and the fourteenth reaches 50, after which the
      // counting stops.
      if (blink_count > 4) blink_interval = std::max(50.0, blink_interval - 10);
    }
    // Advances from the old stamp and not from now, so late frames do not add up. The fifth step
    // is due at 1750 ms and moves the stamp from 1600 to 1740, which makes the sixth due at 1880.
    blink_ts += blink_interval;
  }
}

void oWind_XL_VFX_1::OnCreate() {
  // Must come first, since it writes all the fields that are replaced below; it also fades the
  // music and shakes the screen.
  oCloud_XL_VFX_1::OnCreate();
  _eye_sprite = 278;
  _part_pts = {PT_WIND_BOSS_DEFEAT};
  _part_total = 8;
  picture_ = BossPicture(world(), "s_wind_xl");
}

void oFireBall_XL_VFX_1::OnCreate() {
  oCloud_XL_VFX_1::OnCreate();
  _eye_offset_list = {{34, 4}, {-34, 4}};
  _eye_sprite = 280;
  _part_pts = {PT_FIREBALL_BOSS_DEFEAT_A, PT_FIREBALL_BOSS_DEFEAT_B};
  _part_total = 8;
  picture_ = BossPicture(world(), "s_fireball_xl");
}

// --- Failure.

void oCloud_XL_VFX_2::OnCreate() {
  eng::World& w = world();
  init_timestamp = w.clock().LocalMs();
  // With no delay the particles start in the first update that sees any time pass, and the effect
  // ends after 1500 ms.
  delay_time = 0;
  anim_ts = init_timestamp;
  anim_time = 1500;
  is_particle_start = false;
  _shadow_y_offset = 4;
  _eye_offset_list = {{21, -8}, {-21, -8}};
  _eye_sprite = 484;
  _part_frame_interval = 20;
  _part_frame_max = 40;
  _part_pts = {PT_BOSS_FAIL};
  _part_total = 3;
  _part_pe_w = 200;
  _part_pe_h = 200;
  picture_ = BossPicture(w, "s_cloud_xl");
  image_alpha = 1;
  ScreenShake();
}

void oCloud_XL_VFX_2::OnUpdate() {
  const double now = world().clock().LocalMs();
  const double dt = now - init_timestamp;
  if (!is_particle_start && dt > delay_time) StartParticles();
  if (dt > anim_time + delay_time) world().Destroy(this);
  // Progress is clamped so that a frame past the end stays at the curve's last value; 750 ms gives
  // 0.5.
  image_alpha = twerp(EASE_INOUT_BACK, 1, 0, std::clamp((now - anim_ts) / anim_time, 0.0, 1.0));
}

void oWind_XL_VFX_2::OnCreate() {
  // The cloud's eyes and offsets are kept; only the picture changes.
  oCloud_XL_VFX_2::OnCreate();
  picture_ = BossPicture(world(), "s_wind_xl");
}

void oFireBall_XL_VFX_2::OnCreate() {
  oCloud_XL_VFX_2::OnCreate();
  _eye_offset_list = {{34, 4}, {-34, 4}};
  _eye_sprite = 142;
  picture_ = BossPicture(world(), "s_fireball_xl");
}

// --- Boss music.

void oBossMusicPlay::OnCreate() {
  init_timestamp = world().clock().LocalMs();
  // Both tracks are copied now, so a later change of the shared choice does not affect the music
  // already started.
  intro_music = boss_intro_music;
  loop_music = boss_loop_music;
  try_play_music(intro_music);
  inro_sound_length = world().audio().ClipLength(intro_music);
}

void oBossMusicPlay::OnUpdate() {
  // The clip length is in seconds and the clock in milliseconds: an intro of 12.5 s holds the loop
  // back for 12500 ms. A length of 0 starts the loop at the next update.
  if (world().clock().LocalMs() - init_timestamp < inro_sound_length * 1000) return;
  try_play_music(loop_music);
  world().Destroy(this);
}
