/*
 * Keeps a row of images sprite_sep_x apart, placed by scroll_x: 0 puts the first entry at the
 * centre and negative values bring in later ones. Drags, flicks, taps and eased moves all go
 * through set_scroll_x, which clamps the position, works out the current entry and the drawn
 * range, and announces a change. The early update coasts and looks for taps, the update advances
 * an ease, and the late update takes in drags and sets the flick speed that the early update then
 * uses up.
 */
#include "ui/oScroll_sprites.h"

#include <algorithm>
#include <cmath>

#include "core/audio_fn.h"
#include "core/kvle_events.h"
#include "core/twerp.h"
#include "engine/world.h"
#include "net/knet_tables.h"

ENG_REGISTER(oScroll_sprites);

namespace {

// Applied once per frame, not per second: a flick of 10 falls below kCoastStop after seven frames
// (10 * 0.95^7 is about 6.98) and then eases to an entry.
constexpr double kCoastFriction = 0.95;
constexpr double kCoastStop = 7;
constexpr double kCoastEaseSeconds = 0.7;
constexpr double kTapEaseSeconds = 0.5;
constexpr double kDragFactor = 0.7;
constexpr double kFlickMin = 10;
constexpr double kCurrentLift = 16;

}  // namespace

void oScroll_sprites::OnCreate() {
  oUI::OnCreate();
  anchor = 4;
}

int oScroll_sprites::get_index_by_scroll_x(double offset) const {
  // The nearest entry wins: with a separation of 80, an offset of -170 gives 2.125 and so index 2.
  return static_cast<int>(std::round(std::fabs(offset / sprite_sep_x)));
}

double oScroll_sprites::get_scroll_x_by_index(int index) const {
  return -index * sprite_sep_x;
}

void oScroll_sprites::set_scroll_x(double v) {
  if (sprite_list_len <= 0) return;
  // Five entries 80 apart may scroll from -320, the last one centred, to 0.
  const double lo = -sprite_sep_x * (sprite_list_len - 1);
  scroll_x = std::clamp(v, lo, 0.0);
  curr_index = get_index_by_scroll_x(scroll_x);
  const int last = sprite_list_len - 1;
  // Entries whose centres lie within scroll_half_w of the middle are drawn. At scroll_x -160, with
  // 80 between entries and a half width of 200, that is ceil(-0.5) = 0 to floor(4.5) = 4.
  draw_sprite_idx_min =
      std::clamp(static_cast<int>(std::ceil((-scroll_half_w - scroll_x) / sprite_sep_x)), 0, last);
  draw_sprite_idx_max =
      std::clamp(static_cast<int>(std::floor((scroll_half_w - scroll_x) / sprite_sep_x)), 0, last);
  if (curr_index != last_index) {
    // Stored before the dispatch, so a handler that scrolls to the same entry again does not raise
    // the event a second time.
    last_index = curr_index;
    eng::Value params = kvle_getEventParams();
    params.Set("sprite_index", eng::Value(static_cast<double>(get_curr_sprite_index())));
    params.Set("curr_index", eng::Value(static_cast<double>(curr_index)));
    kvle_dispatchEvent(EV_SCROLL_CHANGED, params, oScroll_sprites::StaticType(), this);
    kvle_releaseEventParams(params);
    try_play_sfx(SFX_SCROLL);
  }
}

void oScroll_sprites::set_curr_index(int index, std::optional<double> transition) {
  // A chosen target ends any coasting, which would otherwise go on moving the row against the
  // ease.
  flick_vel_x = 0;
  scroll_time_len = 0.5;
  if (!transition || *transition == 0) {
    is_in_scroll_transition = false;
    set_scroll_x(get_scroll_x_by_index(index));
    return;
  }
  if (*transition != 1) scroll_time_len = *transition;
  is_in_scroll_transition = true;
  scroll_start_x = scroll_x;
  // The index is not limited here. A flick past either end may ask for -1 or for one beyond the
  // last entry, and set_scroll_x then holds the row at its end while the ease runs out.
  scroll_end_x = get_scroll_x_by_index(index);
  scroll_timer = 0;
}

void oScroll_sprites::set_sprite_list(std::optional<std::vector<int>> list, int index) {
  if (list) {
    sprite_list = std::move(*list);
  } else {
    sprite_list = {knet_player_spr_index(1)};
    index = 0;
  }
  sprite_list_len = static_cast<int>(sprite_list.size());
  // Forgets the old entry, so the new list is announced even when the current index stays the
  // same.
  last_index = KVL_NONE;
  // Applied now: the first frame need not apply it (and announce it) again.
  is_init = true;
  set_curr_index(index);
}

int oScroll_sprites::get_curr_sprite_index() const {
  if (sprite_list.empty()) return KVL_NONE;
  return sprite_list[static_cast<std::size_t>(std::clamp(curr_index, 0, sprite_list_len - 1))];
}

void oScroll_sprites::OnEarlyUpdate() {
  if (state != UI_STATE_ACTIVE) return;
  if (flick_vel_x != 0) {
    const double dir = flick_vel_x;
    set_scroll_x(scroll_x + std::round(flick_vel_x));
    flick_vel_x *= kCoastFriction;
    if (std::fabs(flick_vel_x) < kCoastStop) {
      // Moving right brings the lower entries in.
      const int target = get_index_by_scroll_x(scroll_x) + (dir > 0 ? -1 : 1);
      set_curr_index(target, kCoastEaseSeconds);
    }
  }
  eng::Input& in = world().input();
  // is_drag is cleared in the late update, so it is still set here when a drag is released, and
  // letting go does not count as a tap.
  if (in.TouchReleased(0) && !is_drag) {
    const double px = in.GuiX(0), py = in.GuiY(0);
    for (int i = draw_sprite_idx_min; i <= draw_sprite_idx_max && i < sprite_list_len; ++i) {
      if (i == curr_index) continue;
      const double cx = x + sprite_sep_x * i + scroll_x;
      if (std::fabs(px - cx) <= sprite_touch_half_wh && std::fabs(py - y) <= sprite_touch_half_wh) {
        set_curr_index(i, kTapEaseSeconds);
        break;
      }
    }
  }
}

void oScroll_sprites::OnUpdate() {
  oUI::OnUpdate();
  // The base update runs hooks and event handlers, which can destroy the widget.
  if (!alive()) return;
  if (!is_init) {
    is_init = true;
    // Applies a list and index that were written straight into the fields.
    set_sprite_list(sprite_list, curr_index);
  }
  if (state != UI_STATE_ACTIVE || !is_in_scroll_transition) return;
  scroll_timer += world().delta_time_us() / 1e6;
  // A length of zero or less finishes at once instead of dividing by it.
  const double t = scroll_time_len > 0 ? std::clamp(scroll_timer / scroll_time_len, 0.0, 1.0) : 1;
  set_scroll_x(twerp(EASE_OUT_SINE, scroll_start_x, scroll_end_x, t));
  if (t >= 1) is_in_scroll_transition = false;
}

void oScroll_sprites::OnLateUpdate() {
  if (state != UI_STATE_ACTIVE) return;
  for (const eng::DragEvent& e : world().input().drags()) {
    if (e.touch != 0) continue;
    if (e.phase == eng::DragPhase::kEnd) {
      if (!is_in_scroll_transition) flick_vel_x = std::fabs(e.diff_x) >= kFlickMin ? e.diff_x : 0;
      is_drag = false;
      continue;
    }
    // A drag during an ease does not move the row, but it still sets is_drag, so its release picks
    // no entry.
    if (!is_in_scroll_transition) set_scroll_x(scroll_x + kDragFactor * e.diff_x);
    is_drag = true;
  }
}

void oScroll_sprites::OnUserEvent(int number) {
  if (number == UI_USER_DRAW_SPRITE) {
    DrawEntries();
    return;
  }
  oUI::OnUserEvent(number);
}

void oScroll_sprites::render_sprite_default(int sprite, int index, double px, double py) {
  eng::Graphics& g = world().graphics();
  const eng::SpriteDef* s = g.sprite(sprite);
  // Moves the draw point so that the origin cancels out: a 64 wide image with its origin at 10 is
  // shifted by -22, which puts its left edge 32 left of px.
  if (!s) return;
  // Centred whatever the image's own origin.
  const double ox = s->xorigin - s->width / 2.0, oy = s->yorigin - s->height / 2.0;
  const double a = index == curr_index ? 1.0 : 0.7;
  g.DrawSprite(sprite, 0, std::round(px + ox), std::round(py + oy), 1, 1, 0, image_blend,
               image_alpha * a);
}

void oScroll_sprites::DrawEntries() {
  if (sprite_list_len <= 0) return;
  for (int i = draw_sprite_idx_min; i <= draw_sprite_idx_max && i < sprite_list_len; ++i) {
    const int spr = sprite_list[static_cast<std::size_t>(i)];
    const bool current = i == curr_index;
    // The current image stays fixed at the centre, lifted by 16, while its neighbours slide; it
    // changes places when the rounded index does.
    const double px = current ? x : x + sprite_sep_x * i + scroll_x;
    const double py = current ? y - kCurrentLift : y;
    if (renderSprite)
      renderSprite(*this, spr, i, px, py);
    else
      render_sprite_default(spr, i, px, py);
  }
  if (!is_debug) return;
  eng::Graphics& g = world().graphics();
  for (int i = draw_sprite_idx_min; i <= draw_sprite_idx_max && i < sprite_list_len; ++i) {
    const double cx = x + sprite_sep_x * i + scroll_x;
    g.DrawRect(cx - sprite_touch_half_wh, y - sprite_touch_half_wh, cx + sprite_touch_half_wh,
               y + sprite_touch_half_wh, true);
    g.DrawRect(cx - 1, y - 1, cx + 1, y + 1, false);
  }
}
