/*
 * Shows each nearby team as a pill of character slots and keeps the stack of pills in step with
 * the hosts in view. update_gp_btn matches the new address list against the pills it holds,
 * reuses, destroys or creates them, and then Place stacks them. A pill notices a changed number of
 * sprites in its own update and resizes itself there, before the base step. The control owns its
 * pills and destroys them in its clean-up.
 */
#include "ui/Btn_player_group.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"
#include "ui/coop_links.h"
#include "ui/ui_element_fn.h"

ENG_REGISTER(Btn_player_group);
ENG_REGISTER(Btn_player_group_ctrl);

namespace {

constexpr double kRowGap = 10;
constexpr double kEndWidth = 4;
constexpr double kCharX = 36, kCharY = 36;

}  // namespace

void Btn_player_group::OnCreate() {
  oUI::OnCreate();
  anchor = 1;
  inactive_offset_type = 0;
  width = touch_area_w = kPillSlotWidth * kPillSlots + kEndWidth;
  height = touch_area_h = 72;
}

// A pill that takes taps has the full number of slots, so free places show; a display-only one
// shrinks to its players but keeps at least one slot.
int Btn_player_group::SlotsFor(std::size_t sprites) const {
  if (!display_only) return kPillSlots;
  return static_cast<int>(std::clamp<std::size_t>(sprites, 1, kPillSlots));
}

void Btn_player_group::OnUpdate() {
  const int n = SlotsFor(player_sprites.size());
  if (n != list_length) {
    // The unshifted start is remembered once, so repeated changes of length do not add up their
    // shifts. With two of four slots shown the pill moves right by one slot width.
    if (!list_xstart) list_xstart = xstart;
    last_list_length = list_length;
    list_length = n;
    // A shorter pill stays centred where four slots would stand.
    xstart = *list_xstart + (kPillSlots - list_length) * kPillSlotWidth / 2;
    width = touch_area_w = kPillSlotWidth * list_length + kEndWidth;
    Layout();
  }
  oUI::OnUpdate();
}

void Btn_player_group::OnUserEvent(int number) {
  if (number == UI_USER_DRAW_SPRITE) {
    DrawPill();
    return;
  }
  oUI::OnUserEvent(number);
}

void Btn_player_group::DrawPill() {
  eng::Graphics& g = world().graphics();
  const double x0 = std::round(x), y0 = std::round(y + pressed_offset_y);
  const int left = g.FindSprite("s_pill_left"), sep = g.FindSprite("s_pill_sep");
  const int slot = g.FindSprite("s_pill_slot"), right = g.FindSprite("s_pill_right");
  for (int i = 0; i < list_length; ++i) {
    const double sx = x0 + i * kPillSlotWidth;
    g.DrawSprite(i == 0 ? left : sep, 0, sx, y0, 1, 1, 0, image_blend, image_alpha);
    g.DrawSprite(slot, 0, sx + kEndWidth, y0, 1, 1, 0, image_blend, image_alpha);
  }
  g.DrawSprite(right, 0, x0 + list_length * kPillSlotWidth, y0, 1, 1, 0, image_blend, image_alpha);
  // The sprite list may change between updates and be longer than the slots drawn, or shorter,
  // which leaves the last slots empty.
  const std::size_t shown = std::min<std::size_t>(player_sprites.size(), list_length);
  for (std::size_t i = 0; i < shown; ++i) {
    g.DrawSprite(coop_safe_sprite(player_sprites[i]), 0, x0 + kCharX + kPillSlotWidth * i,
                 y0 + kCharY, 1, 1, 0, image_blend, image_alpha);
  }
}

void Btn_player_group_ctrl::OnCreate() {
  oUI::OnCreate();
  display_only = true;
  anchor = 1;
  height = 72;
}

void Btn_player_group_ctrl::OnCleanUp() {
  for (eng::InstanceId id : gp_btns) world().Destroy(id);
  gp_btns.clear();
  oUI::OnCleanUp();
}

// Returns false on a list it can't use and then leaves the present pills and the label as they
// were. Surviving pills keep their order and new ones follow: hosts A, B and then C, B give B, C.
bool Btn_player_group_ctrl::update_gp_btn(const std::vector<std::string>& ips,
                                          const std::vector<std::vector<int>>& sprites) {
  // Up to four: the refresh passes four when four hosts are in view.
  if (ips.empty() || ips.size() > 4 || ips.size() != sprites.size()) return false;
  eng::World& w = world();
  std::vector<bool> pending(ips.size(), true);
  std::vector<eng::InstanceId> kept;
  for (eng::InstanceId id : gp_btns) {
    auto* b = w.Find<Btn_player_group>(id);
    if (!b) continue;
    // A pill without an address matches no host and is destroyed like one whose host has gone.
    auto it = b->ip ? std::find(ips.begin(), ips.end(), *b->ip) : ips.end();
    if (it == ips.end()) {
      w.Destroy(id);
      continue;
    }
    const std::size_t k = static_cast<std::size_t>(it - ips.begin());
    b->player_sprites = sprites[k];
    pending[k] = false;
    kept.push_back(id);
  }
  for (std::size_t k = 0; k < ips.size(); ++k) {
    if (!pending[k]) continue;
    auto* b = w.CreateOnLayer<Btn_player_group>(xstart, ystart, "UI_Page");
    b->ip = ips[k];
    b->player_sprites = sprites[k];
    kept.push_back(b->id());
  }
  gp_btns = std::move(kept);
  Place();
  return true;
}

void Btn_player_group_ctrl::Place() {
  eng::World& w = world();
  for (std::size_t i = 0; i < gp_btns.size(); ++i) {
    auto* b = w.Find<Btn_player_group>(gp_btns[i]);
    if (!b) continue;
    b->xstart = xstart;
    // Rows are 72 + 10 = 82 apart, counted from the control's own start.
    b->ystart = ystart + (height + kRowGap) * static_cast<double>(i);
    b->anchor = anchor;
    b->list_xstart.reset();
    w.RunAs(b, [&] { w.RunUserEvent(b, UI_USER_LAYOUT); });
    ui_element_toggle_active(*b, true);
  }
  if (oUI* label = w.Find<oUI>(empty_label)) {
    label->visible = gp_btns.empty();
  }
}
