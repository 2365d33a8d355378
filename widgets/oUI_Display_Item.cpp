/*
 * Three widgets show boosters: an icon, the row that owns such icons, and the bag of selected
 * ones. The row creates its icons, lays them out centred on its own x, and hands them position,
 * state and alpha at each update. A use reaches the row through the item_hud_effect hook; the icon
 * then swaps to its large sprite, animates, and raises an event when done, on which the row lays
 * itself out again. The bag rebuilds its list when the booster tiles raise an event, and counts it
 * at each draw.
 */
#include "widgets/oUI_Display_Item.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/kvle_events.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "services/item_fn.h"
#include "services/service_links.h"
#include "widgets/particles_fn.h"
#include "widgets/ui_button_fn.h"

ENG_REGISTER(oUI_Display_Item);
ENG_REGISTER(oUI_Display_Item_List);
ENG_REGISTER(oInBagItem);

// --- One icon.

void oUI_Display_Item::OnCreate() {
  oUI::OnCreate();
  display_only = true;
  _sprs_m = _sprs_l = ui_sprite("s_icon_item_default");
  sprite_index = _sprs_m;
}

double oUI_Display_Item::current_width() const {
  return sprite_index >= 0 ? world().graphics().SpriteWidth(sprite_index) : 0;
}

oUI_Display_Item::Box oUI_Display_Item::DrawnBox() const {
  const eng::SpriteDef* s = sprite_index >= 0 ? world().graphics().sprite(sprite_index) : nullptr;
  const double w = s ? s->width : 0, h = s ? s->height : 0;
  const double left = std::round(x + _item_offset + _ui_list_offset);
  // With y 20 and a sprite 25 high the top is 7.5, rounded to 8, and the bottom 33. Whole pixels
  // keep the icon sharp.
  const double top = std::round(y - h / 2);
  return {left, top, left + w, top + h};
}

// The row sets _item_idx after Create has returned, so OnCreate cannot know the booster yet. The
// first step or the first effect, whichever comes first, loads the real sprites.
void oUI_Display_Item::LoadSprites() {
  if (started_) return;
  started_ = true;
  _item_lvl = std::max(1, get_item_lvl(_item_idx));
  _sprs_m = get_item_sprite(_item_idx, 1, _item_lvl);
  _sprs_l = get_item_sprite(_item_idx, 3, _item_lvl);
  if (const eng::SpriteDef* l = world().graphics().sprite(_sprs_l)) {
    _sprs_l_img_number = l->frames;
    _sprs_l_img_spd = eng::AnimationStep(*l, 1, world().game_speed());
    _sprs_l_w = l->width;
  }
  // One particle type per booster, counted from PT_ITEM_USE_STAR: the types have to stand in
  // booster order without gaps.
  _part_pt_star = PT_ITEM_USE_STAR + _item_idx;
  sprite_index = _effect_is_on ? _sprs_l : _sprs_m;
}

void oUI_Display_Item::StartEffect() {
  // An effect before the first step shows the booster's icon, not the
  // placeholder.
  LoadSprites();
  sprite_index = _sprs_l;
  // A call during a running effect moves only this start time, so the effect lasts longer while
  // its frame counter goes on from where it was.
  _effect_timestamp = world().clock().LocalMs();
  _effect_is_on = true;
}

void oUI_Display_Item::CloseEffect() {
  sprite_index = _sprs_m;
  image_index = 0;
  _effect_timestamp = 0;
  _effect_is_on = false;
  // Sent last: the row measures the icons when it hears this, and must find the medium sprite
  // already back.
  kvle_dispatchEvent(EV_ITEM_DISPLAY_CLOSED, {}, oUI_Display_Item::StaticType(), this);
}

void oUI_Display_Item::OnUpdate() {
  // The row places and shows its icons; an icon only runs its own effect.
  LoadSprites();
  if (!_effect_is_on) return;
  // The animation swings to and fro. With 4 frames at 0.5 a step, the counter turns back at 7
  // (frame 3.5, past 3) and forward again at 1 (frame 0.5, below 1).
  image_index = _frame_elapsed * _sprs_l_img_spd;
  if (!_effect_is_back && image_index > _sprs_l_img_number - 1) _effect_is_back = true;
  if (_effect_is_back && image_index < 1) _effect_is_back = false;
  _frame_elapsed += _effect_is_back ? -1 : 1;
  // A star leaves whenever the counter is a multiple of 3. The emitter is made at the first such
  // step, so an icon that is never used makes none.
  if (_frame_elapsed % _part_star_time_sep == 0) {
    eng::Particles& ps = world().particles();
    if (_part_pe_star == KVL_NONE) _part_pe_star = ps.CreateEmitter(particles_fn().ui_ps);
    const int type = pt_handle(_part_pt_star);
    if (ps.EmitterExists(_part_pe_star) && ps.TypeExists(type)) {
      // From the middle of the large icon.
      const double cx = x + _item_offset + _ui_list_offset + _sprs_l_w / 2;
      ps.SetRegion(_part_pe_star, cx - 15, cx + 15, y - 10, y + 10);
      ps.Burst(_part_pe_star, type, 1);
    }
  }
  if (world().clock().LocalMs() - _effect_timestamp > _effect_time) CloseEffect();
}

void oUI_Display_Item::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  const eng::SpriteDef* s = sprite_index >= 0 ? world().graphics().sprite(sprite_index) : nullptr;
  if (!s) return;
  const Box b = DrawnBox();
  // DrawSprite places the sprite's origin, so the origin is added to the box's corner to bring the
  // left and top edges onto it.
  world().graphics().DrawSprite(sprite_index, image_index, b.x1 + s->xorigin, b.y1 + s->yorigin, 1,
                                1, 0, image_blend, image_alpha);
}

void oUI_Display_Item::OnCleanUp() {
  eng::Particles& ps = world().particles();
  if (particles_fn().ui_ps != KVL_NONE) ps.Clear(particles_fn().ui_ps);
  // The emitter exists only if an effect got as far as its first star.
  if (_part_pe_star != KVL_NONE) ps.DestroyEmitter(_part_pe_star);
  _part_pe_star = KVL_NONE;
}

// --- The row.

void oUI_Display_Item_List::OnCreate() {
  sprite_index = -1;
  oUI::OnCreate();
  display_only = true;
  anchor = 7;
  inactive_offset_type = 2;
  ui_relayout(*this);
  kvle_addEventListener(oUI_Display_Item::StaticType(), this);
  eng::World& w = world();
  // The hook captures the world and not this row, so it reaches whichever rows exist at the time
  // of the call and holds no pointer to a row that is gone.
  service_links().item_hud_effect = [&w](int item) {
    w.ForEach<oUI_Display_Item_List>([&](oUI_Display_Item_List* l) { l->DoEffect(item); });
  };
  InitUI();
}

void oUI_Display_Item_List::InitUI() {
  const Game_Ctrl* gc = game_ctrl();
  const int me = gc ? gc->my_index : 0;
  for (int item = 0; item < 5; ++item) {
    // A negative level means the player did not bring that booster. Without a game controller the
    // row stays empty.
    if (!gc || gc->GetPlayerItemLevel(me, item) < 0) continue;
    auto* icon =
        static_cast<oUI_Display_Item*>(world().Create(oUI_Display_Item::StaticType(), x, y, depth));
    icon->_item_idx = item;
    icon->_ui_list_idx = static_cast<int>(_item_inst_list.size());
    _item_inst_list.push_back(icon->id());
  }
  update_list_position();
}

// Three icons 24 wide with gaps of 16 get the offsets 0, 40 and 80 and a total width of 104. The
// row's offset is then -52, which puts the left edges at x - 52, x - 12 and x + 28.
void oUI_Display_Item_List::update_list_position() {
  std::vector<oUI_Display_Item*> icons;
  for (eng::InstanceId id : _item_inst_list)
    if (auto* i = world().Find<oUI_Display_Item>(id)) icons.push_back(i);
  // The empty row is split off because size() is unsigned and 0 - 1 would wrap to a huge number.
  double width = icons.empty() ? 0 : _list_sep * (icons.size() - 1);
  double offset = 0;
  for (std::size_t k = 0; k < icons.size(); ++k) {
    if (k > 0) offset += icons[k - 1]->current_width() + _list_sep;
    icons[k]->_item_offset = offset;
    width += icons[k]->current_width();
  }
  _list_width = width;
  _list_offsetx = -width / 2;
  for (oUI_Display_Item* i : icons) i->_ui_list_offset = _list_offsetx;
  // Noted on every layout; OnPreDraw compares against it, and a stale list would have it lay the
  // row out again before each draw.
  laid_out_sprites_ = IconSprites();
}

std::vector<int> oUI_Display_Item_List::IconSprites() const {
  std::vector<int> v;
  for (eng::InstanceId id : _item_inst_list)
    if (auto* i = world().Find<oUI_Display_Item>(id)) v.push_back(i->sprite_index);
  return v;
}

void oUI_Display_Item_List::OnPreDraw() {
  // The icons take their own sprites at their first step, after the row has
  // stepped: a change of sprite lays the row out again before it is drawn.
  if (IconSprites() != laid_out_sprites_) update_list_position();
}

void oUI_Display_Item_List::DoEffect(int item) {
  for (eng::InstanceId id : _item_inst_list) {
    auto* icon = world().Find<oUI_Display_Item>(id);
    if (!icon || icon->_item_idx != item) continue;
    icon->StartEffect();
    // The large icon may be wider than the medium one, so its neighbours move at once.
    update_list_position();
    return;
  }
}

void oUI_Display_Item_List::OnUpdate() {
  oUI::OnUpdate();
  for (eng::InstanceId id : _item_inst_list) {
    auto* icon = world().Find<oUI_Display_Item>(id);
    if (!icon) continue;
    // An icon's OnUpdate does not run the base step, so the row passes its own values down.
    // Setting state and last_state together leaves no difference between them on the icon.
    icon->x = x;
    icon->y = y;
    icon->state = icon->last_state = state;
    icon->image_alpha = image_alpha;
  }
}

void oUI_Display_Item_List::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                                             const eng::Value& params) {
  if (&ns == &oUI_Display_Item::StaticType()) update_list_position();
}

void oUI_Display_Item_List::OnCleanUp() {
  kvle_removeEventListener(oUI_Display_Item::StaticType(), this);
  // The row owns its icons, and they go with it.
  for (eng::InstanceId id : _item_inst_list) world().Destroy(id);
  _item_inst_list.clear();
  bool other = false;
  world().ForEach<oUI_Display_Item_List>(
      [&](oUI_Display_Item_List* l) { other = other || (l != this && l->alive()); });
  // The hook serves all rows, so it is cleared only when no other one is alive.
  if (!other) service_links().item_hud_effect = nullptr;
}

// --- The bag.

void oInBagItem::OnCreate() {
  if (sprite_index < 0) sprite_index = ui_sprite("s_bag_panel");
  oUI::OnCreate();
  display_only = true;
  anchor = 4;
  _item_empty_img = ui_sprite("s_item_slot_empty");
  _item_w = world().graphics().SpriteWidth(_item_empty_img);
  _bag_icon_spr = ui_sprite("s_bag");
  _number_font = {"number_s"};
  _number_color = {eng::kWhite};
  _number_offset_x = width + 3;
  _number_offset_y = 8;
  // The lobby's booster tiles raise on their own namespace; a build without
  // them has nothing to hear.
  if (const eng::TypeInfo* tiles = eng::TypeRegistry::Find("Btn_cover_Item")) {
    kvle_addEventListener(*tiles, this);
  }
  // Filled once here, since the listener hears only later changes.
  UpdateItemBag();
  ui_relayout(*this);
}

// Built anew from the selection each time, so nothing is left of a booster that was deselected.
// The level is held to at least 1 for the choice of sprite.
void oInBagItem::UpdateItemBag() {
  _item_img_list.clear();
  for (int item = 0; item < 5; ++item) {
    if (get_item_is_selected(item) == 1) {
      _item_img_list.push_back(get_item_sprite(item, 0, std::max(1, get_item_lvl(item))));
    }
  }
}

void oInBagItem::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance*, const eng::Value&) {
  if (ns.name == "Btn_cover_Item") UpdateItemBag();
}

void oInBagItem::OnDraw() {
  // Counted before the base draw, so that the text, the bag's frame and the slots agree. The slot
  // loop relies on _item_num not exceeding the list's length.
  _item_num = static_cast<int>(_item_img_list.size());
  _number_text = std::to_string(_item_num) + "/" + std::to_string(_item_max);
  oUI::OnDraw();
}

void oInBagItem::OnUserEvent(int number) {
  if (number != UI_USER_DRAW_SPRITE) return oUI::OnUserEvent(number);
  DrawOwnSprite();
  eng::Graphics& g = world().graphics();
  const eng::SpriteDef* s = g.sprite(sprite_index);
  const double left = x - (s ? s->xorigin : 0), top = y - (s ? s->yorigin : 0);
  // The bag's frame follows the count and stops at the last: with 4 frames, 5 boosters show frame
  // 3.
  if (const eng::SpriteDef* bag = g.sprite(_bag_icon_spr)) {
    // At that point by its own origin.
    g.DrawSprite(_bag_icon_spr, std::min(_item_num, bag->frames - 1), left - 3, top + 3, 1, 1, 0,
                 image_blend, image_alpha);
  }
  double sx = left + 2;
  for (int k = 0; k < _item_max; ++k) {
    const int spr = k < _item_num ? _item_img_list[k] : _item_empty_img;
    if (const eng::SpriteDef* d = g.sprite(spr)) {
      g.DrawSprite(spr, 0, sx + d->xorigin, top + 2 + d->yorigin, 1, 1, 0, image_blend,
                   image_alpha);
    }
    // The step is taken even when a sprite is not found, so later slots keep their places. With an
    // empty slot 24 wide they start at left + 2, + 28, + 54 and so on.
    sx += _item_w + _item_sep;
  }
}
