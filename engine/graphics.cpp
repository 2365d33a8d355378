/*
 * Turns drawing requests in room, interface or surface coordinates into target pixels and hands
 * them to the Do* hooks. A frame runs BeginDraw, then BeginPhase for each phase, then EndDraw; the
 * phase and the target stack together decide which surface is drawn into and which transform
 * applies. Changes to either go through UpdateTransform before the backend is told of the new
 * target, so the offset and scale fit what is being drawn into. Sprite draws look the number up in
 * the registered art and then in the run-time sprites, and do nothing when it is unknown. Surfaces
 * are known here by number and size only; their pixels are the backend's business.
 */
#include "engine/graphics.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

int FrameOf(const SpriteDef& s, double frame) {
  // At least one frame, so that the remainder below never divides by zero.
  const int n = std::max(1, s.frames);
  if (!std::isfinite(frame)) return 0;
  // Most draws ask for a frame inside the strip; no division is needed then.
  if (frame >= 0 && frame < n) return static_cast<int>(frame);
  // Wraps both ways: with 4 frames, 5.7 floors to 5 and gives 1, while -0.5 floors to -1, leaves
  // the remainder -1 and gives 3.
  long f = static_cast<long>(std::floor(frame)) % n;
  return static_cast<int>(f < 0 ? f + n : f);
}

}  // namespace

// The views point into `text`, which must outlive them. A trailing newline yields a last empty
// line: "a\n" gives "a" and "".
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  for (;;) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, nl - start));
    start = nl + 1;
  }
}

// Virtual calls made during construction reach the base hooks, so this surface enters the table
// without a derived class's DoSurfaceCreated being run.
Graphics::Graphics() {
  app_surface_ = CreateSurface(display_w_, display_h_);
}

Graphics::~Graphics() = default;

// --- Frame.

void Graphics::BeginDraw(World& world) {
  in_frame_ = true;
  targets_.clear();
  // The game image can be gone by now, through FreeSurface or a failed resize, so it is made again
  // at the current display size.
  if (!SurfaceExists(app_surface_)) app_surface_ = CreateSurface(display_w_, display_h_);
  BeginPhase(DrawPhase::kPreDraw);
  DoClear(kBlack, 1);
}

void Graphics::BeginPhase(DrawPhase phase) {
  // A drawer that forgot to reset its target must not leak into the next phase.
  while (!targets_.empty()) ResetTarget();
  // The finished game image is stretched over the screen before anything of the post-draw phase.
  // The phase is set first so that the transform becomes the identity. A 552-wide image on a
  // 1104-wide display is drawn at scale 2.
  if (phase == DrawPhase::kPostDraw && auto_draw_ && SurfaceExists(app_surface_)) {
    phase_ = DrawPhase::kPostDraw;
    UpdateTransform();
    DoTargetChanged(kNoSurface);
    const Surface& a = surfaces_[app_surface_];
    DoSurface(app_surface_, 0, 0, double(display_w_) / a.w, double(display_h_) / a.h, kWhite, 1);
  }
  phase_ = phase;
  UpdateTransform();
  // Without a game image the draw phase goes to the screen, and is not cleared again.
  if (phase == DrawPhase::kDraw && SurfaceExists(app_surface_)) {
    DoTargetChanged(app_surface_);
    DoClear(kBlack, 1);
  } else {
    DoTargetChanged(kNoSurface);
  }
}

void Graphics::EndDraw(World& world) {
  while (!targets_.empty()) ResetTarget();
  in_frame_ = false;
}

// Rebuilds the transform from scratch. A pushed surface takes plain pixels, even in the draw
// phase. Otherwise a view at x 100 puts room x 130 at pixel 30, and an interface 276 wide on a
// 552-wide display is scaled by 2. SetView only stores its corner, which takes effect at the next
// call here.
void Graphics::UpdateTransform() {
  xf_ = {};
  if (!targets_.empty()) return;
  if (phase_ == DrawPhase::kDraw) {
    xf_.ox = view_x_;
    xf_.oy = view_y_;
  } else if (phase_ == DrawPhase::kDrawGui && gui_w_ > 0 && gui_h_ > 0) {
    xf_.sx = display_w_ / gui_w_;
    xf_.sy = display_h_ / gui_h_;
  }
}

// --- Display.

void Graphics::SetDisplaySize(int w, int h) {
  // Sizes stay at 1 or more, since DisplayToGuiX and DisplayToGuiY divide by them.
  w = std::max(1, w);
  h = std::max(1, h);
  if (w == display_w_ && h == display_h_) return;
  display_w_ = w;
  display_h_ = h;
  DoDisplayResized(w, h);
  // The interface keeps its own size, so its scale to the display has changed.
  UpdateTransform();
}

void Graphics::SetAppSurfaceSize(int w, int h) {
  if (!SurfaceExists(app_surface_))
    app_surface_ = CreateSurface(w, h);
  else
    ResizeSurface(app_surface_, w, h);
}

void Graphics::SetGuiSize(double w, double h) {
  // Zero, negative and NaN sizes all become 1, because UpdateTransform divides by them.
  gui_w_ = w > 0 ? w : 1;
  gui_h_ = h > 0 ? h : 1;
  UpdateTransform();
}

// --- Sprites.

const SpriteDef* Graphics::sprite(int number) const {
  // A dotted line draws one sprite many times over.
  if (number == last_sprite_number_ && last_sprite_) return last_sprite_;
  // Registered art wins over a run-time sprite of the same number. Only hits are remembered, so a
  // number that was absent can be found once it is added. The kept pointer survives later
  // insertions, as an unordered_map does not move its elements.
  const SpriteDef* found = SpriteRegistry::Find(number);
  if (!found && !dynamic_sprites_.empty()) {
    auto it = dynamic_sprites_.find(number);
    if (it != dynamic_sprites_.end()) found = &it->second;
  }
  if (found) {
    last_sprite_number_ = number;
    last_sprite_ = found;
  }
  return found;
}

int Graphics::FindSprite(std::string_view name) const {
  if (const SpriteDef* s = SpriteRegistry::Find(name)) return s->number;
  return kNoSprite;
}

int Graphics::SpriteWidth(int number) const {
  const SpriteDef* s = sprite(number);
  return s ? s->width : 0;
}

int Graphics::SpriteHeight(int number) const {
  const SpriteDef* s = sprite(number);
  return s ? s->height : 0;
}

int Graphics::SpriteFrames(int number) const {
  const SpriteDef* s = sprite(number);
  return s ? s->frames : 0;
}

std::string Graphics::SpriteName(int number) const {
  const SpriteDef* s = sprite(number);
  return s ? s->name : std::string();
}

// The paint function owns the pixels and copies all of them to the canvas, so `px` must hold
// exactly w * h entries; both callers see to that.
int Graphics::AddDynamicSprite(std::vector<std::uint32_t> px, int w, int h) {
  SpriteDef def;
  def.number = next_dynamic_sprite_++;
  def.name = "__runtime_" + std::to_string(def.number);
  def.width = w;
  def.height = h;
  def.paint = [px = std::move(px)](Canvas& c, int) { std::copy(px.begin(), px.end(), c.data()); };
  // Read before `def` is moved into the table.
  int number = def.number;
  dynamic_sprites_.emplace(number, std::move(def));
  return number;
}

int Graphics::SpriteFromSurface(int surface, int x, int y, int w, int h) {
  if (!SurfaceExists(surface) || w <= 0 || h <= 0) return kNoSprite;
  std::vector<std::uint32_t> px = DoReadSurface(surface, x, y, w, h);
  // A backend that cannot read the surface still yields a sprite, filled with transparent pixels.
  // The cast comes first so that the product is not computed in int.
  if (px.size() != static_cast<std::size_t>(w) * h) px.assign(static_cast<std::size_t>(w) * h, 0);
  return AddDynamicSprite(std::move(px), w, h);
}

int Graphics::SpriteFromFile(const std::string& path) {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px = DoLoadImage(path, &w, &h);
  // Unlike a surface that cannot be read, an image that cannot be loaded gives no sprite.
  if (w <= 0 || h <= 0 || px.size() != static_cast<std::size_t>(w) * h) return kNoSprite;
  return AddDynamicSprite(std::move(px), w, h);
}

void Graphics::PrepareSprite(int number) {
  if (const SpriteDef* s = sprite(number)) DoPrepareSprite(*s);
}

void Graphics::DeleteSprite(int number) {
  // Erasing the entry would leave the remembered pointer dangling, so it is dropped first. For
  // registered art this merely costs one new lookup.
  if (number == last_sprite_number_) last_sprite_ = nullptr;
  if (dynamic_sprites_.erase(number)) DoSpriteDeleted(number);
}

void Graphics::DrawSprite(int spr, double frame, double x, double y, double xscale, double yscale,
                          double angle, Color blend, double alpha) {
  const SpriteDef* s = sprite(spr);
  if (!s) return;
  ++stats_.sprites;
  DoSprite(*s, FrameOf(*s, frame), 0, 0, s->width, s->height, (x - xf_.ox) * xf_.sx,
           (y - xf_.oy) * xf_.sy, xscale * xf_.sx, yscale * xf_.sy, angle, s->xorigin, s->yorigin,
           blend, alpha, false);
}

bool Graphics::PreparePart(const SpriteDef& s, SpritePart& p) const {
  // Written as a negated test so that a NaN size is rejected too.
  if (!(p.w > 0 && p.h > 0)) return false;
  // Frames sit side by side in one texture, so a part reaching past its frame
  // would show a neighbour's pixels: clip it to the frame, moving the drawn
  // corner by what was cut at the left and top.
  const double l = std::max(p.left, 0.0), t = std::max(p.top, 0.0);
  const double r = std::min(p.left + p.w, static_cast<double>(s.width));
  const double b = std::min(p.top + p.h, static_cast<double>(s.height));
  if (!(r > l && b > t)) return false;
  // With a 16-wide frame, a part at left -4, 10 wide, drawn at x 100 with scale 2, keeps columns 0
  // to 6 and moves to x 108.
  const double x = p.x + (l - p.left) * p.xscale, y = p.y + (t - p.top) * p.yscale;
  // From here `p` is in target pixels, so it must not be prepared a second time.
  p = {l,
       t,
       r - l,
       b - t,
       (x - xf_.ox) * xf_.sx,
       (y - xf_.oy) * xf_.sy,
       p.xscale * xf_.sx,
       p.yscale * xf_.sy};
  return true;
}

void Graphics::DrawSpritePart(int spr, double frame, double left, double top, double w, double h,
                              double x, double y, double xscale, double yscale, Color blend,
                              double alpha) {
  const SpriteDef* s = sprite(spr);
  SpritePart p{left, top, w, h, x, y, xscale, yscale};
  if (!s || !PreparePart(*s, p)) return;
  ++stats_.parts;
  DoSprite(*s, FrameOf(*s, frame), p.left, p.top, p.w, p.h, p.x, p.y, p.xscale, p.yscale, 0, 0, 0,
           blend, alpha, false);
}

void Graphics::DrawSpriteParts(int spr, double frame, const SpritePart* parts, std::size_t n,
                               Color blend, double alpha) {
  const SpriteDef* s = sprite(spr);
  if (!s) return;
  // The array below has a fixed size, so a longer list is drawn part by part, without the chance
  // to be one picture.
  if (n > kMaxSpriteParts) {
    for (std::size_t i = 0; i < n; ++i) {
      const SpritePart& p = parts[i];
      DrawSpritePart(spr, frame, p.left, p.top, p.w, p.h, p.x, p.y, p.xscale, p.yscale, blend,
                     alpha);
    }
    return;
  }
  std::array<SpritePart, kMaxSpriteParts> ready;
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    ready[count] = parts[i];
    // A rejected part does not advance `count`, so the next one overwrites its slot and the array
    // stays dense.
    if (PreparePart(*s, ready[count])) ++count;
  }
  if (count == 0) return;
  stats_.parts += static_cast<long>(count);
  DoSpriteParts(*s, FrameOf(*s, frame), ready.data(), count, blend, alpha);
}

void Graphics::DoSpriteParts(const SpriteDef& s, int frame, const SpritePart* parts, std::size_t n,
                             Color blend, double alpha) {
  for (std::size_t i = 0; i < n; ++i) {
    const SpritePart& p = parts[i];
    DoSprite(s, frame, p.left, p.top, p.w, p.h, p.x, p.y, p.xscale, p.yscale, 0, 0, 0, blend, alpha,
             false);
  }
}

void Graphics::DrawInstance(const Instance& i) {
  DrawSprite(i.sprite_index, i.image_index, i.x, i.y, i.image_xscale, i.image_yscale, i.image_angle,
             i.image_blend, i.image_alpha);
}

void Graphics::DrawSpriteFlat(int spr, double frame, double x, double y, double xscale,
                              double yscale, double angle, Color color, double alpha) {
  const SpriteDef* s = sprite(spr);
  if (!s) return;
  ++stats_.sprites;
  // The same placement as DrawSprite, but the last argument asks the backend for a silhouette in
  // `color` instead of a tint.
  DoSprite(*s, FrameOf(*s, frame), 0, 0, s->width, s->height, (x - xf_.ox) * xf_.sx,
           (y - xf_.oy) * xf_.sy, xscale * xf_.sx, yscale * xf_.sy, angle, s->xorigin, s->yorigin,
           color, alpha, true);
}

// --- Colour replacement.

bool Graphics::ShaderAvailable(std::string_view name) {
  return name == "sh_replace_color" || name == "sh_replace_color5" || name == "sh_smooth_scaling";
}

void Graphics::SetReplaceColors(const std::vector<ColorReplacement>& pairs) {
  replace_ = pairs;
}

std::uint32_t Graphics::ReplacePixel(std::uint32_t argb,
                                     const std::vector<ColorReplacement>& pairs) {
  // The art is drawn in flat colours, so a small tolerance only has to absorb
  // rounding; soft edges keep their own coverage as alpha.
  constexpr int kTolerance = 6;
  const int a = (argb >> 24) & 255;
  if (a == 0) return argb;
  const int r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
  for (const ColorReplacement& p : pairs) {
    if (std::abs(r - ColorRed(p.src)) <= kTolerance &&
        std::abs(g - ColorGreen(p.src)) <= kTolerance &&
        std::abs(b - ColorBlue(p.src)) <= kTolerance) {
      const double da = std::clamp(p.dst_alpha, 0.0, 1.0);
      const auto na = static_cast<std::uint32_t>(std::lround(a * da));
      return (na << 24) | (p.dst & 0xFFFFFF);
    }
  }
  return argb;
}

// --- Surfaces.

int Graphics::CreateSurface(int w, int h) {
  w = std::max(1, w);
  h = std::max(1, h);
  // The number is used up even when the backend refuses the surface, which keeps numbers from
  // being reused.
  int id = next_surface_++;
  // Entered before the hook runs, so a backend can already find the surface's size; taken out
  // again if the hook fails.
  surfaces_[id] = {w, h};
  ++stats_.surfaces;
  if (!DoSurfaceCreated(id, w, h)) {
    surfaces_.erase(id);
    return kNoSurface;
  }
  return id;
}

bool Graphics::SurfaceExists(int id) const {
  return surfaces_.count(id) != 0;
}

// The surface may sit in the stack several times, and all of those entries go. Whatever is then on
// top, or the phase's own target, becomes current and is announced to the backend.
void Graphics::FreeSurface(int id) {
  if (!SurfaceExists(id)) return;
  // A freed surface cannot stay a target.
  std::erase(targets_, id);
  surfaces_.erase(id);
  DoSurfaceFreed(id);
  if (id == app_surface_) app_surface_ = kNoSurface;
  UpdateTransform();
  DoTargetChanged(target());
}

void Graphics::ResizeSurface(int id, int w, int h) {
  auto it = surfaces_.find(id);
  if (it == surfaces_.end()) return;
  w = std::max(1, w);
  h = std::max(1, h);
  // An equal size leaves the surface and its contents untouched.
  if (it->second.w == w && it->second.h == h) return;
  it->second = {w, h};
  if (!DoSurfaceResized(id, w, h)) {
    FreeSurface(id);
    return;
  }
  // Announced again although the number is the same, so that a backend can bind what the resize
  // may have replaced.
  if (target() == id) DoTargetChanged(id);
}

int Graphics::SurfaceWidth(int id) const {
  auto it = surfaces_.find(id);
  return it == surfaces_.end() ? 0 : it->second.w;
}

int Graphics::SurfaceHeight(int id) const {
  auto it = surfaces_.find(id);
  return it == surfaces_.end() ? 0 : it->second.h;
}

// Targets nest: each successful call needs one ResetTarget, which brings back the target before
// it. BeginPhase and EndDraw pop whatever is left over.
bool Graphics::SetTarget(int id) {
  if (!SurfaceExists(id)) return false;
  targets_.push_back(id);
  UpdateTransform();
  DoTargetChanged(id);
  return true;
}

bool Graphics::ResetTarget() {
  if (targets_.empty()) return false;
  targets_.pop_back();
  UpdateTransform();
  DoTargetChanged(target());
  return true;
}

// With nothing pushed, the game image is the target only inside a frame's draw phase; at other
// times it is the screen.
int Graphics::target() const {
  if (!targets_.empty()) return targets_.back();
  if (phase_ == DrawPhase::kDraw && in_frame_ && SurfaceExists(app_surface_)) return app_surface_;
  return kNoSurface;
}

void Graphics::Clear(Color color, double alpha) {
  ++stats_.clears;
  DoClear(color, std::clamp(alpha, 0.0, 1.0));
}

void Graphics::DrawSurface(int id, double x, double y, double xscale, double yscale, Color blend,
                           double alpha) {
  // A surface is never drawn onto itself.
  if (!SurfaceExists(id) || id == target()) return;
  ++stats_.surfaces;
  DoSurface(id, (x - xf_.ox) * xf_.sx, (y - xf_.oy) * xf_.sy, xscale * xf_.sx, yscale * xf_.sy,
            blend, alpha);
}

void Graphics::LoseSurfaces() {
  // The numbers are gathered first because FreeSurface erases from `surfaces_`, which would
  // invalidate the running iterator.
  std::vector<int> lost;
  for (const auto& [id, s] : surfaces_) {
    if (id != app_surface_) lost.push_back(id);
  }
  for (int id : lost) FreeSurface(id);
}

// --- Primitives.

void Graphics::DrawRect(double x1, double y1, double x2, double y2, bool outline) {
  ++stats_.rects;
  DoRect((x1 - xf_.ox) * xf_.sx, (y1 - xf_.oy) * xf_.sy, (x2 - xf_.ox) * xf_.sx,
         (y2 - xf_.oy) * xf_.sy, outline);
}

void Graphics::DrawCircle(double x, double y, double r, bool outline) {
  ++stats_.circles;
  // The radius follows the horizontal scale alone, so a circle stays round when the two scales
  // differ.
  DoCircle((x - xf_.ox) * xf_.sx, (y - xf_.oy) * xf_.sy, r * xf_.sx, outline);
}

void Graphics::DrawLine(double x1, double y1, double x2, double y2) {
  ++stats_.lines;
  // The width stays one target pixel whatever the scale; DrawLineWidth scales its width instead.
  DoLine((x1 - xf_.ox) * xf_.sx, (y1 - xf_.oy) * xf_.sy, (x2 - xf_.ox) * xf_.sx,
         (y2 - xf_.oy) * xf_.sy, 1);
}

void Graphics::DrawLineWidth(double x1, double y1, double x2, double y2, double width) {
  ++stats_.lines;
  DoLine((x1 - xf_.ox) * xf_.sx, (y1 - xf_.oy) * xf_.sy, (x2 - xf_.ox) * xf_.sx,
         (y2 - xf_.oy) * xf_.sy, width * xf_.sx);
}

// --- Text.

bool Graphics::SetFont(std::string_view name) {
  const FontDef* f = FontRegistry::Find(name);
  if (!f) return false;
  font_ = f->name;
  font_def_ = f;
  return true;
}

// Null only when no font is registered; then DrawText draws nothing and both measures are 0.
const FontDef* Graphics::CurrentFont() const {
  if (!font_def_) {
    // No font chosen yet: the first registered one, as engines do.
    const auto& all = FontRegistry::All();
    if (!all.empty()) font_def_ = &all.front();
  }
  return font_def_;
}

void Graphics::DrawText(double x, double y, std::string_view text, double xscale, double yscale,
                        double angle, double line_sep) {
  const FontDef* f = CurrentFont();
  if (!f || text.empty()) return;
  ++stats_.texts;
  DoText(*f, (x - xf_.ox) * xf_.sx, (y - xf_.oy) * xf_.sy, text, xscale * xf_.sx, yscale * xf_.sy,
         angle, line_sep);
}

// The width of the widest line, each measured by the backend without its newline.
double Graphics::TextWidth(std::string_view text) {
  const FontDef* f = CurrentFont();
  if (!f) return 0;
  double w = 0;
  for (std::size_t start = 0;;) {
    const std::size_t nl = text.find('\n', start);
    const std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    w = std::max(w, DoTextWidth(*f, line));
    if (nl == std::string_view::npos) return w;
    start = nl + 1;
  }
}

double Graphics::TextHeight(std::string_view text, double line_sep) {
  const FontDef* f = CurrentFont();
  if (!f) return 0;
  const double lh = line_sep >= 0 ? line_sep : DoLineHeight(*f);
  // Lines are newlines plus one, so "a\nb" at a separation of 20 is 40 high and an empty text is
  // one line high. A separation of 0 is taken as given.
  return lh * static_cast<double>(1 + std::count(text.begin(), text.end(), '\n'));
}

double Graphics::DoTextWidth(const FontDef& f, std::string_view line) {
  // Counts code points, not bytes: five characters at size 20 give 50, however many bytes each
  // takes.
  return 0.5 * f.size * static_cast<double>(DecodeUtf8(line).size());
}

double Graphics::DoLineHeight(const FontDef& f) {
  return f.size;
}

}  // namespace eng
