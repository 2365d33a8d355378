/*
 * Manages the interface surfaces, draws stretchable sprites and sends user events to widgets.
 * Surface ids and sizes live in the world's UiSurfaceState: set_ui_surface_sizes stores the sizes,
 * and the confirm and resize calls then create or adjust the surfaces from them. Until sizes are
 * set, those calls create nothing. Most functions work on the current world, so one must be
 * current when they are called.
 */
#include "ui/ui_element_fn.h"

#include <cmath>
#include <iterator>

#include "core/helper_fn.h"
#include "core/init.h"
#include "engine/world.h"

namespace {

// The interface surfaces exist (as none) before the first room.
[[maybe_unused]] const bool init_step_registered = [] {
  init_register_step([] { init_ui_surfaces(3); });
  return true;
}();

eng::World& W() {
  return eng::World::Current();
}

// Grows the list on demand, filling new slots with KVL_NONE. The reference points into the vector,
// so it must not be kept across another call that may resize the list.
int& Slot(int index) {
  std::vector<int>& s = ui_surface();
  if (static_cast<int>(s.size()) <= index) s.resize(index + 1, KVL_NONE);
  return s[index];
}

// Sizes of the three surfaces: logical, display, logical.
bool SurfaceSize(int index, int* w, int* h) {
  // Without sizes, w and h stay untouched and false tells the caller to stop.
  const std::optional<UiSurfaceSizes>& sizes = W().Get<UiSurfaceState>().sizes;
  if (!sizes) return false;
  *w = index == 1 ? sizes->display_width : sizes->logical_width;
  *h = index == 1 ? sizes->display_height : sizes->logical_height;
  return true;
}

void Confirm(int index) {
  int& id = Slot(index);
  eng::Graphics& g = W().graphics();
  // The surface itself is checked rather than the stored id alone, so an id whose surface is gone
  // gets replaced by a new one.
  if (g.SurfaceExists(id)) return;
  int w = 0, h = 0;
  if (!SurfaceSize(index, &w, &h)) return;
  id = g.CreateSurface(w, h);
}

void Resize(int index) {
  // Confirming first makes sure the slot holds a surface to resize whenever sizes are known.
  Confirm(index);
  int w = 0, h = 0;
  if (!SurfaceSize(index, &w, &h)) return;
  W().graphics().ResizeSurface(Slot(index), w, h);
}

void WarnIfNotThirds(const eng::Graphics& g, int sprite, bool both) {
  const int w = g.SpriteWidth(sprite), h = g.SpriteHeight(sprite);
  // A 3-slice keeps its height whole, so just its width must divide by 3. This only logs; the
  // drawing goes on with fractional pieces, such as 32 / 3 = 10.67 px.
  if (w % 3 != 0 || (both && h % 3 != 0)) {
    W().log().Write("WARNING: Sprite is not a multiple of 3.");
  }
}

}  // namespace

std::vector<int>& ui_surface() {
  return W().Get<UiSurfaceState>().ui_surface;
}

void init_ui_surfaces(int n) {
  if (n <= 0) return;
  W().graphics().SetAutoDrawAppSurface(false);
  ui_surface().assign(n, KVL_NONE);
}

void set_ui_surface_sizes(eng::World& world, const std::optional<UiSurfaceSizes>& sizes) {
  // Existing surfaces keep their old size until a resize call; an empty value makes the confirm
  // and resize calls leave sizes alone.
  world.Get<UiSurfaceState>().sizes = sizes;
}

void confirm_ui_surface0() {
  Confirm(0);
}
void confirm_ui_surface1() {
  Confirm(1);
}
void confirm_ui_surface2() {
  Confirm(2);
}
void resize_ui_surface0() {
  Resize(0);
}
void resize_ui_surface1() {
  Resize(1);
}
void resize_ui_surface2() {
  Resize(2);
}

void draw_3slice(int sprite, double x1, double y1, double x2, std::optional<std::uint32_t> blend,
                 std::optional<double> alpha) {
  eng::Graphics& g = W().graphics();
  if (sprite < 0 || !g.SpriteExists(sprite)) return;
  const eng::Instance* self = W().self();
  // Colour and alpha not passed in come from the instance now running, or are white and opaque
  // when there is none.
  const std::uint32_t col = blend.value_or(self ? self->image_blend : eng::kWhite);
  const double a = alpha.value_or(self ? self->image_alpha : 1.0);
  const double frame = self ? self->image_index : 0;
  x1 = std::round(x1);
  y1 = std::round(y1);
  x2 = std::round(x2);
  WarnIfNotThirds(g, sprite, false);
  const double s = g.SpriteWidth(sprite) / 3.0;
  const double sh = g.SpriteHeight(sprite);
  const double w = std::abs(x2 - x1);
  g.DrawSpritePart(sprite, frame, 0, 0, s, sh, x1, y1, 1, 1, col, a);
  // Only the middle stretches. A 30 px wide sprite drawn from 10 to 110 has s = 10 and w = 100, so
  // the middle is scaled by 8 and fills 20 to 100. The span must be at least 2 * s, or this scale
  // turns negative.
  g.DrawSpritePart(sprite, frame, s, 0, s, sh, x1 + s, y1, (w - 2 * s) / s, 1, col, a);
  g.DrawSpritePart(sprite, frame, 2 * s, 0, s, sh, x2 - s, y1, 1, 1, col, a);
}

void draw_9slice(int sprite, double x1, double y1, double x2, double y2,
                 std::optional<std::uint32_t> blend, std::optional<double> alpha) {
  eng::Graphics& g = W().graphics();
  if (sprite < 0 || !g.SpriteExists(sprite)) return;
  const eng::Instance* self = W().self();
  const std::uint32_t col = blend.value_or(self ? self->image_blend : eng::kWhite);
  const double a = alpha.value_or(self ? self->image_alpha : 1.0);
  x1 = std::round(x1);
  y1 = std::round(y1);
  x2 = std::round(x2);
  y2 = std::round(y2);
  WarnIfNotThirds(g, sprite, true);
  const double s = g.SpriteWidth(sprite) / 3.0, t = g.SpriteHeight(sprite) / 3.0;
  const double w = std::abs(x2 - x1), h = std::abs(y2 - y1);
  // Corners keep their size, edges stretch along one axis and the centre along both. A 30 x 30
  // sprite over a 100 x 60 box gives mx = 8 and my = 4.
  const double mx = (w - 2 * s) / s, my = (h - 2 * t) / t;
  auto piece = [&](int col_i, int row_i, double x, double y, double xs, double ys) {
    return eng::Graphics::SpritePart{col_i * s, row_i * t, s, t, x, y, xs, ys};
  };
  // One picture: the renderer may keep it whole.
  const eng::Graphics::SpritePart pieces[] = {
      piece(0, 0, x1, y1, 1, 1),          piece(2, 0, x2 - s, y1, 1, 1),
      piece(0, 2, x1, y2 - t, 1, 1),      piece(2, 2, x2 - s, y2 - t, 1, 1),
      piece(1, 0, x1 + s, y1, mx, 1),     piece(1, 2, x1 + s, y2 - t, mx, 1),
      piece(0, 1, x1, y1 + t, 1, my),     piece(2, 1, x2 - s, y1 + t, 1, my),
      piece(1, 1, x1 + s, y1 + t, mx, my)};
  g.DrawSpriteParts(sprite, 0, pieces, std::size(pieces), col, a);
}

void ui_element_run_user_event(eng::World& world, int number) {
  // The widget base is found by name, so the relayout works before (and
  // without) any widget type being linked.
  const eng::TypeInfo* widget = eng::TypeRegistry::Find("oUI");
  if (!widget) return;
  world.ForEach(*widget, [&](eng::Instance* i) { world.RunUserEvent(i, number); });
}

void ui_element_update_positions() {
  // Each widget works out its own place in answer to this event; nothing is moved here directly.
  ui_element_run_user_event(W(), UI_USER_LAYOUT);
}
