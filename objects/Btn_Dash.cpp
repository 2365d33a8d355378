/*
 * Draws and places the dash button and lets a separate handle drag it. The handle turns touch
 * drags into events on its own namespace; the button listens there, adds each movement to its
 * offsets, holds them to a range, takes the handle and the texts along, and stores the offsets
 * when the drag ends. Both types read the stored offsets on creation, and a layout of the button
 * holds them to the range again. OnPreDraw takes the avatar's dash state, from which the draw
 * event makes the charge icons.
 */
#include "objects/Btn_Dash.h"

#include <algorithm>
#include <cmath>

#include "core/kvle_events.h"
#include "engine/ini.h"
#include "engine/world.h"
#include "flow/Game_Ctrl.h"
#include "objects/dash_calls.h"
#include "objects/oPlayer.h"
#include "services/item_fn.h"
#include "ui/ui_element_fn.h"
#include "widgets/particles_fn.h"

ENG_REGISTER(Btn_Dash);
ENG_REGISTER(Btn_Dash_Drag);

namespace {

// The avatar reaches the controls of the current world through its seam.
void OfferDashCalls(eng::World& w) {
  // Both calls look the controls up when they are called and capture nothing, so they outlive a
  // destroyed button or handle, and installing them again from the other type changes nothing.
  auto& calls = w.Get<DashControlCalls>();
  calls.DashButtonBurst = [] {
    if (Btn_Dash* b = eng::World::Current().First<Btn_Dash>()) b->part_burst();
  };
  calls.IsDashDragging = [] {
    bool dragging = false;
    eng::World::Current().ForEach<Btn_Dash_Drag>(
        [&](Btn_Dash_Drag* d) { dragging = dragging || d->is_drag; });
    return dragging;
  };
}

constexpr const char* kKeyX = "action_offx";
constexpr const char* kKeyY = "action_offy";

// The icon's own colours and their disabled look, at 0.8 opacity.
const std::vector<eng::ColorReplacement>& DisabledIconColors() {
  static const std::vector<eng::ColorReplacement> pairs = {
      {eng::MakeColor(116, 116, 116), 1, eng::MakeColor(173, 173, 173), 0.8},
      {eng::kWhite, 1, eng::kWhite, 0.8},
      {eng::MakeColor(255, 221, 0), 1, eng::MakeColor(255, 214, 173), 0.8},
  };
  return pairs;
}

}  // namespace

std::filesystem::path settings_ini_path() {
  return eng::World::Current().data_dir() / SETTINGS_INI;
}

std::array<double, 2> read_dash_button_offsets() {
  const eng::IniFile ini = eng::IniFile::Load(settings_ini_path());
  return {ini.ReadReal(SETTINGS_UI_SECTION, kKeyX, 0), ini.ReadReal(SETTINGS_UI_SECTION, kKeyY, 0)};
}

// --- Btn_Dash.

void Btn_Dash::OnCreate() {
  eng::Graphics& g = world().graphics();
  sprite_index = g.FindSprite("s_btn_dash");
  icon_sprite = g.FindSprite("s_btn_dash_charge");
  anchor = 8;
  const auto [ox, oy] = read_dash_button_offsets();
  ui_offset_x = ox;
  ui_offset_y = oy;
  pressed_offset_y_max = 0;
  touch_area_is_circular = true;
  // Half of the 104 set below, which centres the touch circle on x and y.
  touch_area_x_offset = touch_area_y_offset = -52;
  if (const Game_Ctrl* gc = game_ctrl()) {
    dash_count = static_cast<int>(gc->GetPlayerItemLevelValue(gc->my_index, ITEM_DASH_COUNT));
  }
  const double iw = g.SpriteWidth(icon_sprite);
  // Half the row's width to the left of the button; n icons have n - 1 gaps. With icons 20 wide, a
  // pad of -1 and 3 charges, the row is 58 wide and starts at -29. It is worked out once, so a
  // later change of dash_count needs it again.
  icon_row_offset_x = -(iw * dash_count + icon_pad * (dash_count - 1)) / 2;
  oUI::OnCreate();
  // The base takes the sprite's size; the button's circle is its own.
  touch_area_w = touch_area_h = 104;
  ClickHandler = [](oUI&) {
    if (oPlayer* p = local_avatar()) p->ui_attack = true;
  };
  _part_pe = world().particles().CreateEmitter(particles_fn().ui_ps);
  kvle_addEventListener(Btn_Dash_Drag::StaticType(), this);
  OfferDashCalls(world());
}

void Btn_Dash::OnCleanUp() {
  world().particles().DestroyEmitter(_part_pe);
  _part_pe = KVL_NONE;
  kvle_removeEventListener(Btn_Dash_Drag::StaticType(), this);
}

void Btn_Dash::part_burst() {
  eng::Particles& ps = world().particles();
  if (!ps.EmitterExists(_part_pe)) return;
  ps.SetRegion(_part_pe, x - 40, x + 40, y - 40, y + 40, eng::EmitterShape::kEllipse);
  ps.Burst(_part_pe, pt_handle(_part_pt), 30);
}

std::array<double, 4> Btn_Dash::GetUiOffsetRange() const {
  const eng::Graphics& g = world().graphics();
  const double w = g.gui_width(), h = g.gui_height();
  // Taking the offsets off active_pos gives the button's place at offset 0, and each bound is a
  // distance from there. With a width of 1000, a right padding of 30 and bx at 900, the largest x
  // offset is 70.
  const double bx = active_pos[0] - ui_offset_x, by = active_pos[1] - ui_offset_y;
  return {room_paddings[0] - by, (w - room_paddings[1]) - bx, (h - room_paddings[2]) - by,
          room_paddings[3] - bx};
}

// Where two bounds cross, the later step wins: the largest offset for y, the smallest for x. With
// y bounds of 50 and 20, each y offset ends at 20.
bool Btn_Dash::ClampOffsets(const std::array<double, 4>& r) {
  double ox = ui_offset_x, oy = ui_offset_y;
  // This order decides where a range too small for the button puts it.
  oy = std::max(oy, r[0]);
  ox = std::min(ox, r[1]);
  oy = std::min(oy, r[2]);
  ox = std::max(ox, r[3]);
  if (ox == ui_offset_x && oy == ui_offset_y) return false;
  ui_offset_x = ox;
  ui_offset_y = oy;
  return true;
}

// A given handle is moved alone, while null moves all of them. The type is checked before the cast
// because the event's sender arrives as a plain instance.
void Btn_Dash::MoveFollowers(eng::Instance* handle) {
  auto move = [&](eng::Instance* inst) {
    if (inst && inst->Is<oUI>()) static_cast<oUI*>(inst)->SetUIOffset(ui_offset_x, ui_offset_y);
  };
  if (handle) {
    move(handle);
  } else {
    world().ForEach<Btn_Dash_Drag>([&](Btn_Dash_Drag* d) { move(d); });
  }
  const auto& texts = world().Get<DashInstructionTexts>();
  move(world().Find(texts.instruction_dash_drag_text));
  move(world().Find(texts.instruction_dash_text));
}

void Btn_Dash::SaveOffsets() {
  const eng::WriteResult r = eng::IniWriteSection(
      eng::FileOpsOf(world()), settings_ini_path(), SETTINGS_UI_SECTION,
      {{kKeyX, eng::IniNumber(ui_offset_x)}, {kKeyY, eng::IniNumber(ui_offset_y)}});
  // A failed write is only logged; the button keeps its new place for now, but the next one
  // created reads the old offsets.
  if (!r.ok())
    world().log().Write("### cannot write " + std::string(SETTINGS_INI) + ": " + r.error);
}

void Btn_Dash::OnNamespaceEvent(const eng::TypeInfo& ns, eng::Instance* sender,
                                const eng::Value& params) {
  if (&ns != &Btn_Dash_Drag::StaticType()) return;
  const double id = params.Get("id").AsNumber(-1);
  if (id == EV_DASH_DRAG_MOVED) {
    const double ddx = params.Get("diffX").AsNumber(0), ddy = params.Get("diffY").AsNumber(0);
    // A NaN would pass through the clamping unchanged, stay in the offsets for good and be saved
    // with them.
    if (!std::isfinite(ddx) || !std::isfinite(ddy)) return;
    // The range is the laid-out button's, taken before the offsets move.
    const auto range = GetUiOffsetRange();
    ui_offset_x += ddx;
    ui_offset_y += ddy;
    ClampOffsets(range);
    SetUIOffset(ui_offset_x, ui_offset_y);
    MoveFollowers(sender);
  } else if (id == EV_DASH_DRAG_ENDED) {
    SaveOffsets();
  }
}

void Btn_Dash::OnUserEvent(int number) {
  if (number == UI_USER_LAYOUT) {
    // The base lays the button out first, because the range is measured from active_pos.
    oUI::OnUserEvent(number);
    // Stored offsets come from another screen size or a damaged file as
    // easily as from a drag: held to the range here, so that the button and
    // its handle always stand where a finger can reach them.
    if (!laying_out_ && ClampOffsets(GetUiOffsetRange())) {
      // The flag keeps a layout raised from within SetUIOffset from correcting the offsets a
      // second time.
      laying_out_ = true;
      SetUIOffset(ui_offset_x, ui_offset_y);
      MoveFollowers(nullptr);
      laying_out_ = false;
    }
    return;
  }
  oUI::OnUserEvent(number);
  if (number != UI_USER_DRAW_SPRITE || icon_sprite < 0) return;
  eng::Graphics& g = world().graphics();
  const double iw = g.SpriteWidth(icon_sprite);
  const int frames = g.SpriteFrames(icon_sprite);
  // The replacement stays set on the graphics until it is reset after the loop, so a return added
  // in between would recolour later drawing.
  if (is_disabled) g.SetReplaceColors(DisabledIconColors());
  for (int i = 0; i < dash_count; ++i) {
    // Charges fill the icons from left to right. With curr_count at 1.5 and 5 frames, the first
    // icon shows frame 4, the second frame 2 and a third frame 0.
    const double frame = (frames - 1) * clamp01(curr_count - i);
    g.DrawSprite(icon_sprite, std::floor(frame),
                 std::round(x + icon_row_offset_x + (iw + icon_pad) * i), std::round(y), 1, 1, 0,
                 eng::kWhite, image_alpha);
  }
  if (is_disabled) g.ResetReplaceColors();
}

void Btn_Dash::OnPreDraw() {
  eng::Graphics& g = world().graphics();
  const oPlayer* p = local_avatar();
  // Without an avatar the button counts as disabled and shows no charge.
  is_disabled = !p || p->IsWarningDue();
  curr_count = p ? p->GetDashCount() : 0;
  sprite_index = g.FindSprite(is_disabled ? "s_btn_dash_disabled" : "s_btn_dash");
  // Disabled, it looks pressed down.
  if (state == UI_STATE_ACTIVE) y = active_pos[1] + pressed_offset_y + (is_disabled ? 4 : 0);
}

// --- Btn_Dash_Drag.

void Btn_Dash_Drag::OnCreate() {
  sprite_index = world().graphics().FindSprite("s_btn_dash_drag");
  anchor = 8;
  const auto [ox, oy] = read_dash_button_offsets();
  ui_offset_x = ox;
  ui_offset_y = oy;
  inactive_offset_type = 0;
  // Shown at once, without the sliding entrance.
  state = last_state = UI_STATE_ACTIVE;
  pressed_offset_y_max = 0;
  touch_area_is_circular = true;
  oUI::OnCreate();
  // Set after the base's OnCreate, which takes width and height from the sprite; half of each
  // centres the area on the handle.
  touch_area_x_offset = -width / 2;
  touch_area_y_offset = -height / 2;
  OfferDashCalls(world());
}

void Btn_Dash_Drag::OnEarlyUpdate() {
  for (const eng::DragEvent& e : world().input().drags()) {
    if (e.phase == eng::DragPhase::kStart) {
      // The first touch to land on the handle owns the drag; other touches are ignored until it
      // ends.
      if (!is_drag && state == UI_STATE_ACTIVE && visible && TouchAreaHolds(e.x, e.y)) {
        is_drag = true;
        drag_touch_ = e.touch;
      }
      continue;
    }
    if (!is_drag || e.touch != drag_touch_) continue;
    // The end repeats a movement a move has reported already.
    if (e.phase == eng::DragPhase::kMove) {
      eng::Value p = kvle_getEventParams();
      p.Set("diffX", e.diff_x);
      p.Set("diffY", e.diff_y);
      kvle_dispatchEvent(EV_DASH_DRAG_MOVED, p, Btn_Dash_Drag::StaticType(), this);
      kvle_releaseEventParams(p);
    }
    if (e.phase == eng::DragPhase::kEnd) {
      // Cleared before the event goes out, so a listener that asks IsDashDragging no longer finds
      // this handle dragged.
      is_drag = false;
      drag_touch_ = -1;
      kvle_dispatchEvent(EV_DASH_DRAG_ENDED, {}, Btn_Dash_Drag::StaticType(), this);
    }
    // A handle that moved itself away (a destroyed one) stops here.
    if (!alive()) return;
  }
}
