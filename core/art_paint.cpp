/*
 * Draws characters, enemies, eyes, bullets, boxes, letters and icons from circles, lines, polygons
 * and rounded rectangles, placed mostly as fractions of the canvas so that one routine serves
 * several sizes. Layers go on from back to front: a dark edge, then a slightly smaller shade, then
 * a smaller face, so the order of calls makes the outlines. Template looks end in SnapToPalette,
 * which turns the mixed colours of soft edges back into exact palette colours; details that must
 * keep their own colours are painted after it. Nothing is kept between calls, so a picture depends
 * only on the arguments and on what the canvas already holds.
 */
#include "core/art_paint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace art {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Turns a hue in degrees, with s and v in 0..1, into 0xRRGGBB. The hue is split into a 60-degree
// sector i and a fraction f that blends towards the next sector. For h = -90, s = v = 1: the hue
// wraps to 270, i = 4, f = 0.5, t = 0.5, p = 0, which gives 0x8000FF.
std::uint32_t Hsv(double h, double s, double v) {
  // fmod keeps the sign of its first argument, so a negative hue needs the added 360 and a second
  // fmod to land in 0..360. Without them i would be negative and the switch would treat the colour
  // as sector 0.
  h = std::fmod(std::fmod(h, 360) + 360, 360) / 60;
  const int i = static_cast<int>(h);
  const double f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  // These starting values are sector 0's answer, which is why the default case changes nothing.
  double r = v, g = t, b = p;
  switch (i) {
    case 1:
      r = q, g = v, b = p;
      break;
    case 2:
      r = p, g = v, b = t;
      break;
    case 3:
      r = p, g = q, b = v;
      break;
    case 4:
      r = t, g = p, b = v;
      break;
    case 5:
      r = v, g = p, b = q;
      break;
    default:
      break;
  }
  // No clamp here: s and v have to stay within 0..1, or a channel would spill into its neighbour's
  // bits.
  auto c = [](double x) { return static_cast<std::uint32_t>(std::lround(x * 255)); };
  return (c(r) << 16) | (c(g) << 8) | c(b);
}

// Scales each channel by f and rounds it; bits above the colour are dropped. With f = 0.5,
// 0x3A8AE0 becomes 0x1D4570.
std::uint32_t Darker(std::uint32_t rgb, double f) {
  auto ch = [&](int shift) {
    return static_cast<std::uint32_t>(std::lround(((rgb >> shift) & 255) * f)) << shift;
  };
  return ch(16) | ch(8) | ch(0);
}

// Frame 1 is the blink; every other frame has open eyes.
void PaintCharacter(eng::Canvas& c, std::uint32_t body, int frame) {
  const double w = c.width(), h = c.height();
  const double cx = w / 2, cy = h / 2 + 2;
  c.Ellipse(cx, h - 4, w * 0.32, 3, 0x000000, 0.25);  // shadow
  c.Circle(cx, cy, w * 0.40, Darker(body, 0.55));
  // The inset is in pixels, not a share of the width, so the outline stays 2.5 px thick at any
  // size.
  c.Circle(cx, cy, w * 0.40 - 2.5, body);
  c.Circle(cx - w * 0.12, cy - h * 0.14, w * 0.10, 0xFFFFFF, 0.35);  // shine
  // Flattens the whites and shrinks the pupils with them. On a 64 px canvas the white's
  // half-height goes from 6.4 to 2.24 px while its width stays.
  const double blink = frame == 1 ? 0.35 : 1;
  c.Ellipse(cx - w * 0.13, cy - 1, w * 0.075, w * 0.10 * blink, 0xFFFFFF);
  c.Ellipse(cx + w * 0.13, cy - 1, w * 0.075, w * 0.10 * blink, 0xFFFFFF);
  // The whites sit at -0.13 and +0.13 but the pupils at -0.11 and +0.15, so both look slightly to
  // the right.
  c.Circle(cx - w * 0.11, cy, w * 0.04 * blink, 0x1A1A2E);
  c.Circle(cx + w * 0.15, cy, w * 0.04 * blink, 0x1A1A2E);
  c.Ellipse(cx, cy + h * 0.16, w * 0.08, w * 0.035, Darker(body, 0.4));
}

namespace {
// Lays down one body in three colours, without eyes. Shape numbers wrap by five, so 7 is the cloud
// again; remainder 3, and the negative remainders of negative numbers, fall to the drop.
void BodyShape(eng::Canvas& c, int shape, std::uint32_t fill, std::uint32_t shade,
               std::uint32_t edge) {
  const double w = c.width(), h = c.height();
  const double cx = w / 2, cy = h / 2;
  switch (shape % 5) {
    case 0:  // round blob
      c.Circle(cx, cy, w * 0.44, edge);
      c.Circle(cx, cy, w * 0.44 - 3, shade);
      // The face is 3 px smaller than the shade and moved about 3.6 px up and left, so the shade
      // shows only as a crescent at the lower right.
      c.Circle(cx - 2, cy - 3, w * 0.44 - 6, fill);
      break;
    case 4: {  // whirl: a round blob with curls of its shade
      c.Circle(cx, cy, w * 0.44, edge);
      c.Circle(cx, cy, w * 0.44 - 3, shade);
      c.Circle(cx - 2, cy - 3, w * 0.44 - 6, fill);
      const double t = std::max(2.0, w * 0.035);
      for (const auto& [ox, oy, r0, a0] : {std::array<double, 4>{0.16, 0.22, 0.16, 200},
                                           {-0.18, 0.2, 0.13, -20},
                                           {0.0, -0.29, 0.11, 110}}) {
        // A curl: a spiral arc of a little under a full turn, growing outwards.
        double px = 0, py = 0;
        for (int k = 0; k <= 14; ++k) {
          // Fourteen steps of 22 degrees make 308 degrees, while the radius grows from 35 % to 100
          // % of r0 * w: at w = 64 and r0 = 0.16, from about 3.6 to 10.2 px.
          const double a = (a0 + k * 22) * kPi / 180, r = r0 * w * (0.35 + 0.65 * k / 14.0);
          const double qx = cx + ox * w + r * std::cos(a), qy = cy + oy * h - r * std::sin(a);
          // The first point has no predecessor, so it only sets the start of the curl.
          if (k > 0) c.Line(px, py, qx, qy, t, shade);
          px = qx, py = qy;
        }
      }
      break;
    }
    case 1:  // rounded square
      c.RoundRect(w * 0.08, h * 0.08, w * 0.92, h * 0.92, w * 0.2, edge);
      c.RoundRect(w * 0.08 + 3, h * 0.08 + 3, w * 0.92 - 3, h * 0.92 - 3, w * 0.17, shade);
      c.RoundRect(w * 0.08 + 5, h * 0.08 + 4, w * 0.92 - 6, h * 0.92 - 8, w * 0.15, fill);
      break;
    case 2:  // cloud: three lobes
      // The edges of all lobes go down before any shade or face; lobe by lobe, a later dark edge
      // would cut across an earlier face.
      for (auto [dx, dy, r] :
           {std::array<double, 3>{-0.2, 0.05, 0.27}, {0.2, 0.05, 0.27}, {0, -0.1, 0.32}}) {
        c.Circle(cx + dx * w, cy + dy * h, r * w, edge);
      }
      for (auto [dx, dy, r] :
           {std::array<double, 3>{-0.2, 0.05, 0.27}, {0.2, 0.05, 0.27}, {0, -0.1, 0.32}}) {
        // Here shade and face do alternate, so a later lobe's shade falls on its neighbour's face
        // and leaves a crease between them.
        c.Circle(cx + dx * w, cy + dy * h, r * w - 3, shade);
        c.Circle(cx + dx * w - 1, cy + dy * h - 2, r * w - 5, fill);
      }
      break;
    default:  // drop: its bulb wide at the middle, where a body's eyes stand
      // Point and bulb are finished in one colour before the next colour starts. That way they
      // merge into one outline, with no edge line where the bulb overlaps the point.
      c.Polygon({cx, h * 0.01, w * 0.88, cy + 4, w * 0.12, cy + 4}, edge);
      c.Circle(cx, cy + h * 0.08, w * 0.41, edge);
      c.Polygon({cx, h * 0.01 + 4, w * 0.88 - 4, cy + 4, w * 0.12 + 4, cy + 4}, shade);
      c.Circle(cx, cy + h * 0.08, w * 0.41 - 3, shade);
      c.Polygon({cx - 1, h * 0.01 + 9, w * 0.88 - 9, cy + 3, w * 0.12 + 7, cy + 3}, fill);
      c.Circle(cx - 1, cy + h * 0.06, w * 0.41 - 6, fill);
      break;
  }
}

// Returns a signed int so that SnapToPalette can subtract two channels and get a negative
// difference.
int Channel(std::uint32_t rgb, int shift) {
  return static_cast<int>((rgb >> shift) & 255);
}

// Paints `layer` over the canvas where `mask` has coverage.
void BlendMasked(eng::Canvas& c, const eng::Canvas& layer, const eng::Canvas& mask) {
  // Both other canvases are read at c's coordinates, so they should have c's size.
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const std::uint32_t p = layer.at(x, y);
      // The two coverages multiply, so soft rims stay soft: half-covered paint under a
      // half-covered mask blends at a quarter.
      const double a = ((p >> 24) / 255.0) * ((mask.at(x, y) >> 24) / 255.0);
      c.Blend(x, y, p & 0xFFFFFF, a);
    }
  }
}

// Colours of eyes and other details on looks that a recolour reaches: far
// enough from the source colours that the recolour leaves them alone.
constexpr std::uint32_t kEyeWhite = 0xF2F2F2;
constexpr std::uint32_t kEyeDark = 0x1A1A2E;
constexpr std::uint32_t kEyeRed = 0xD01010;
}  // namespace

// Derives shade and edge from the body colour: 0x64C800 gets the shade 0x50A000 (80 %) and the
// edge 0x234600 (35 %).
Palette KindPalette(std::uint32_t body) {
  return {body, Darker(body, 0.8), Darker(body, 0.35)};
}

// Gives each visible pixel the nearest of the three colours, by squared RGB distance, and keeps
// its alpha, so outer edges stay smooth. With face, shade and edge at grey 255, 204 and 89, a grey
// of 240 is 675 from the face and 3888 from the shade, so it becomes face.
void SnapToPalette(eng::Canvas& c, const Palette& p) {
  const std::uint32_t colors[3] = {p.face, p.shade, p.edge};
  std::uint32_t* px = c.data();
  for (int i = 0; i < c.width() * c.height(); ++i) {
    const std::uint32_t a = px[i] & 0xFF000000u;
    if (!a) continue;
    std::uint32_t best = colors[0];
    // Larger than the greatest possible distance, 3 * 255 * 255 = 195075, so the first colour
    // compared is taken.
    int best_d = 1 << 30;
    for (std::uint32_t k : colors) {
      int d = 0;
      for (int shift : {16, 8, 0}) {
        const int e = Channel(px[i], shift) - Channel(k, shift);
        d += e * e;
      }
      // The strict comparison settles a tie for the earlier colour: face before shade before edge.
      if (d < best_d) best_d = d, best = k;
    }
    px[i] = a | best;
  }
}

// Body only, for looks whose eyes are separate. Unsnapped, it keeps the mixed colours along the
// borders between face, shade and edge.
void PaintEnemyBody(eng::Canvas& c, const Palette& p, int shape, bool snapped) {
  BodyShape(c, shape, p.face, p.shade, p.edge);
  if (snapped) SnapToPalette(c, p);
}

// The eyes must come after the snap, which would otherwise pull their white and dark to the
// nearest body colour.
void PaintEnemy(eng::Canvas& c, const Palette& p, int shape, bool template_look) {
  PaintEnemyBody(c, p, shape, template_look);
  PaintEyes(c, 0);
}

// Paints both eyes onto a whole body canvas. State 1 is squeezed shut and 2 is the attack look;
// other values give the plain open eyes.
void PaintEyes(eng::Canvas& c, int state) {
  const double w = c.width(), h = c.height();
  const double cy = h / 2 - h * 0.04;
  for (double side : {-1.0, 1.0}) {
    const double ex = w / 2 + side * w * 0.16;
    if (state == 1) {  // hit: squeezed shut
      c.Line(ex - w * 0.07, cy - h * 0.05, ex + w * 0.07, cy, 3, kEyeDark);
      c.Line(ex - w * 0.07, cy + h * 0.05, ex + w * 0.07, cy, 3, kEyeDark);
      continue;
    }
    c.Circle(ex, cy, w * 0.10 + 1.5, kEyeDark);
    c.Circle(ex, cy, w * 0.10, kEyeWhite);
    c.Circle(ex, cy + 1, w * 0.05, state == 2 ? kEyeRed : kEyeDark);
    if (state == 2) {  // attack: angry brows
      c.Line(ex - side * w * 0.12, cy - h * 0.16, ex + side * w * 0.05, cy - h * 0.09, 3, kEyeDark);
    }
  }
}

// Paints a single eye that fills its own canvas, with the same state numbers as PaintEyes, except
// that here any value besides 0 and 1 gives the attack look.
void PaintEnemyEye(eng::Canvas& c, int state) {
  const double w = c.width(), h = c.height();
  const double cx = w / 2, cy = h / 2, r = w * 0.47;
  // The floor of 1 px keeps the rim visible on tiny eyes: at w = 10 the share alone would be 0.7
  // px.
  const double rim = std::max(1.0, w * 0.07);
  if (state == 1) {  // hit: squeezed shut, the same on either side
    const double t = std::max(1.5, w * 0.16);
    c.Line(w * 0.14, cy + h * 0.12, cx, cy - h * 0.12, t, kEyeDark);
    c.Line(cx, cy - h * 0.12, w * 0.86, cy + h * 0.12, t, kEyeDark);
    return;
  }
  c.Circle(cx, cy, r, kEyeDark);
  c.Circle(cx, cy, r - rim, kEyeWhite);
  if (state == 0) {
    c.Circle(cx, cy + h * 0.05, w * 0.22, kEyeDark);
    c.Circle(cx - w * 0.08, cy - h * 0.04, std::max(0.8, w * 0.07), kEyeWhite);
    return;
  }
  // Attack: a red iris glaring right under a lid that slopes down to the
  // right, both kept inside the eye.
  eng::Canvas eye(c.width(), c.height());
  // Serves only as a mask: BlendMasked reads its alpha and ignores the colour. Its radius leaves
  // out the rim, so the dark ring stays whole.
  eye.Circle(cx, cy, r - rim, 0xFFFFFF);
  eng::Canvas look(c.width(), c.height());
  look.Circle(cx + w * 0.12, cy + h * 0.08, w * 0.22, kEyeRed);
  look.Circle(cx + w * 0.12, cy + h * 0.08, w * 0.09, kEyeDark);
  // The lid runs out to the canvas corners, which the mask cuts away. It has to follow the iris to
  // cover its top: at the iris's centre column the lid reaches down to about 0.41 h, while on a
  // square canvas the iris starts at 0.36 h.
  look.Polygon({0, 0, w, 0, w, h * 0.52, 0, h * 0.22}, kEyeDark);
  BlendMasked(c, look, eye);
}

void PaintEye(eng::Canvas& c, std::uint32_t iris) {
  const double w = c.width(), h = c.height();
  c.Circle(w / 2, h / 2, w * 0.45, kEyeDark);
  c.Circle(w / 2, h / 2, w * 0.45 - 2, 0xFFFFFF);
  c.Circle(w / 2, h / 2 + 1, w * 0.22, iris);
  // The highlight goes on last because it lies within the iris.
  c.Circle(w / 2 - w * 0.08, h / 2 - h * 0.08, w * 0.07, 0xFFFFFF);
}

// The long shape fills the middle half of the height and runs along x; the other is a round shot.
void PaintBullet(eng::Canvas& c, bool long_shape) {
  const double w = c.width(), h = c.height();
  if (long_shape) {
    c.RoundRect(2, h * 0.25, w - 2, h * 0.75, h * 0.25, kEdge);
    c.RoundRect(4, h * 0.25 + 2, w - 4, h * 0.75 - 2, h * 0.2, kShade);
    // The face sits 1 px below the shade's top but ends 3 px above its bottom, so the shade is
    // heavier underneath.
    c.RoundRect(6, h * 0.25 + 3, w - 7, h * 0.75 - 5, h * 0.12, kFace);
  } else {
    c.Circle(w / 2, h / 2, w * 0.45, kEdge);
    c.Circle(w / 2, h / 2, w * 0.45 - 2, kShade);
    c.Circle(w / 2 - 0.5, h / 2 - 1, w * 0.45 - 4.5, kFace);
  }
  SnapToPalette(c, kTemplate);
}

void PaintDrop(eng::Canvas& c) {
  const double w = c.width(), h = c.height();
  // On a square canvas the bulb ends at 0.62 + 0.36 = 0.98 of the height, just inside the sprite.
  const double cx = w / 2, cy = h * 0.62, r = w * 0.36;
  c.Polygon({cx, h * 0.04, cx + r, cy, cx - r, cy}, kEdge);
  c.Circle(cx, cy, r, kEdge);
  c.Polygon({cx, h * 0.04 + 3, cx + r - 2, cy, cx - r + 2, cy}, kShade);
  c.Circle(cx, cy, r - 2, kShade);
  c.Circle(cx - 1, cy - 1, r - 4, kFace);
  SnapToPalette(c, kTemplate);
}

// All insets are in pixels, so the border stays equally thick whatever the hazard's size. The face
// spans 4 to w - 6, so each side needs more than 10 px for it to show.
void PaintHazardRect(eng::Canvas& c) {
  const double w = c.width(), h = c.height();
  c.RoundRect(1, 1, w - 1, h - 1, 4, kEdge);
  c.RoundRect(3, 3, w - 3, h - 3, 3, kShade);
  c.RoundRect(4, 4, w - 6, h - 6, 2, kFace);
  SnapToPalette(c, kTemplate);
}

// Only the parity of the frame matters: odd frames lower the tip by 1.5 px and the bulb stays put,
// which makes the flame flicker.
void PaintFireball(eng::Canvas& c, int frame) {
  const double w = c.width(), h = c.height();
  const double flick = frame % 2 ? 1.5 : 0;
  const double cx = w / 2, cy = h * 0.6, r = w * 0.36;
  // The base lies 0.3 r above the bulb's centre, where the circle is about 0.954 r wide to either
  // side. A half-width of 0.95 r therefore meets the rim almost exactly and leaves no step.
  c.Polygon({cx, 1 + flick, cx + r * 0.95, cy - r * 0.3, cx - r * 0.95, cy - r * 0.3}, kEdge);
  c.Circle(cx, cy, r, kEdge);
  c.Polygon({cx, 4 + flick, cx + r * 0.95 - 2, cy - r * 0.3, cx - r * 0.95 + 2, cy - r * 0.3},
            kShade);
  c.Circle(cx, cy, r - 2, kShade);
  c.Circle(cx, cy + h * 0.03, r * 0.55, kFace);
  SnapToPalette(c, kTemplate);
}

void PaintGust(eng::Canvas& c, int frame) {
  const double w = c.width(), h = c.height();
  for (int i = 0; i < 3; ++i) {
    const double y = h * (0.25 + 0.25 * i);
    // Each streak is one step out of phase with the next, and the pattern repeats after three
    // frames: frame 0 shifts them by 0, 0.05 w and 0.1 w, frame 1 by 0.05 w, 0.1 w and 0.
    const double shift = ((frame + i) % 3) * w * 0.05;
    c.Line(w * 0.1 + shift, y, w * 0.8 + shift, y, 5, kShade);
    // The centre is one radius above the line, so the ring touches the streak's end and reads as
    // its curl.
    c.Ring(w * 0.8 + shift, y - h * 0.1, h * 0.1, 4, kShade);
  }
  // The light cores wait for a second pass so that no shade is painted over them. Position and
  // shift must match the first loop.
  for (int i = 0; i < 3; ++i) {
    const double y = h * (0.25 + 0.25 * i);
    const double shift = ((frame + i) % 3) * w * 0.05;
    c.Line(w * 0.1 + shift + 1, y, w * 0.8 + shift, y, 2, kFace);
  }
  SnapToPalette(c, kTemplate);
}

// Fills a rounded rectangle and then cuts out its middle. The cut lowers the alpha of whatever the
// canvas holds there, so this has to run before anything is painted inside the frame.
void PaintOutline(eng::Canvas& c, std::uint32_t color, double radius, double width) {
  const double w = c.width(), h = c.height();
  eng::Canvas inner(c.width(), c.height());
  // Reducing the corner radius by the width keeps the band even around the corners: radius 8 and
  // width 3 leave an inner radius of 5.
  inner.RoundRect(width, width, w - width, h - width, std::max(0.0, radius - width), 0xFFFFFF);
  c.RoundRect(0, 0, w, h, radius, color);
  std::uint32_t* px = c.data();
  for (int i = 0; i < c.width() * c.height(); ++i) {
    // Alpha is multiplied by the part the inner shape leaves free: 255 under an inner alpha of 64
    // becomes 191, which keeps the inner border smooth.
    const double a = (px[i] >> 24) * (1 - (inner.data()[i] >> 24) / 255.0);
    px[i] = (static_cast<std::uint32_t>(std::lround(a)) << 24) | (px[i] & 0xFFFFFF);
  }
}

void PaintBox(eng::Canvas& c, std::uint32_t box, std::uint32_t ribbon, bool open) {
  const double w = c.width(), h = c.height();
  // An open box starts lower, leaving a gap below the raised lid, which ends at 0.3 h. On a 50 px
  // canvas that gap runs from 15 to 21 px.
  const double top = open ? h * 0.42 : h * 0.3;
  c.RoundRect(w * 0.12, top, w * 0.88, h * 0.92, 5, Darker(box, 0.5));
  c.RoundRect(w * 0.12 + 2, top + 2, w * 0.88 - 2, h * 0.92 - 2, 4, box);
  c.Rect(w * 0.44, top, w * 0.56, h * 0.92, ribbon);
  if (open) {
    c.RoundRect(w * 0.05, h * 0.08, w * 0.95, h * 0.3, 4, Darker(box, 0.5));
    c.RoundRect(w * 0.05 + 2, h * 0.08 + 2, w * 0.95 - 2, h * 0.3 - 2, 3, Darker(box, 1.15));
  } else {
    // The closed lid reaches down to 0.36 h, past the box's top at 0.3 h, and hides the joint. It
    // also hides the ribbon there, so the ribbon is painted again on the lid.
    c.RoundRect(w * 0.06, h * 0.2, w * 0.94, h * 0.36, 4, Darker(box, 0.5));
    c.RoundRect(w * 0.06 + 2, h * 0.2 + 2, w * 0.94 - 2, h * 0.36 - 2, 3, box);
    c.Rect(w * 0.44, h * 0.2, w * 0.56, h * 0.36, ribbon);
    c.Ellipse(w * 0.38, h * 0.15, w * 0.1, h * 0.06, ribbon);
    c.Ellipse(w * 0.62, h * 0.15, w * 0.1, h * 0.06, ribbon);
  }
}

void PaintHammer(eng::Canvas& c, std::uint32_t head, std::uint32_t handle) {
  const double w = c.width(), h = c.height();
  c.Line(w * 0.5, h * 0.35, w * 0.5, h * 0.92, w * 0.14, Darker(handle, 0.5));
  // The fixed 3 px leaves a rim of 1.5 px on either side; the canvas has to be wider than about 22
  // px for any handle colour to remain.
  c.Line(w * 0.5, h * 0.35, w * 0.5, h * 0.9, w * 0.14 - 3, handle);
  // Painted after the handle, whose upper end at 0.35 h disappears behind the head.
  c.RoundRect(w * 0.12, h * 0.1, w * 0.88, h * 0.42, 6, Darker(head, 0.5));
  c.RoundRect(w * 0.12 + 2, h * 0.1 + 2, w * 0.88 - 2, h * 0.42 - 2, 5, head);
  c.Rect(w * 0.2, h * 0.14, w * 0.8, h * 0.2, 0xFFFFFF, 0.45);
}

void PaintAlert(eng::Canvas& c, std::uint32_t color, int frame) {
  const double w = c.width(), h = c.height();
  // Even frames push only the dark triangle out by 1.5 px, so the outline pulses around a still
  // centre. At full size it stays half a pixel inside the top and the sides.
  const double grow = frame % 2 ? 0 : 1.5;
  c.Polygon({w / 2, 2 - grow, w - 2 + grow, h - 3 + grow, 2 - grow, h - 3 + grow}, 0x1A1A2E);
  c.Polygon({w / 2, 6, w - 6, h - 5, 6, h - 5}, color);
  c.Line(w / 2, h * 0.35, w / 2, h * 0.62, w * 0.1, 0x1A1A2E);
  c.Circle(w / 2, h * 0.76, w * 0.06, 0x1A1A2E);
}

void PaintCoin(eng::Canvas& c, int frame) {
  const double w = c.width(), h = c.height();
  // Fakes a spin by narrowing the coin: full width at frame 0, edge-on at frame 4 and full again
  // at frame 8, so eight frames loop.
  const double squeeze = std::abs(std::cos(frame * kPi / 8));
  // Edge-on the cosine is about zero; the floor keeps a sliver 4 px wide instead of letting the
  // coin vanish.
  const double rx = std::max(2.0, w * 0.44 * squeeze);
  c.Ellipse(w / 2, h / 2, rx, h * 0.44, 0xB07800);
  c.Ellipse(w / 2, h / 2, std::max(1.0, rx - 2.5), h * 0.44 - 2.5, 0xFFC824);
  // The inner shine is left out while the coin is narrow, which is frames 3 to 5 of the eight.
  if (squeeze > 0.5) c.Ellipse(w / 2, h / 2, rx * 0.45, h * 0.22, 0xFFE37A);
}

void PaintClock(eng::Canvas& c) {
  const double w = c.width(), h = c.height();
  c.Circle(w / 2, h / 2, w * 0.45, 0x1A4F8A);
  c.Circle(w / 2, h / 2, w * 0.45 - 3, 0xFFFFFF);
  c.Line(w / 2, h / 2, w / 2, h * 0.2, 3, 0x1A1A2E);
  c.Line(w / 2, h / 2, w * 0.72, h / 2, 3, 0x1A1A2E);
  c.Circle(w / 2, h / 2, 2.5, 0xD01010);
}

// Builds a letter from straight strokes in 0..1 coordinates with y pointing down. Any character
// without a case of its own is drawn as '2'.
void PaintLetter(eng::Canvas& c, char letter, std::uint32_t color) {
  const double w = c.width(), h = c.height();
  const double t = w * 0.16;  // stroke
  const std::uint32_t edge = Darker(color, 0.45);
  auto stroke = [&](double x1, double y1, double x2, double y2) {
    // The extra 3 px of thickness leaves 1.5 px of edge on each side of the fill.
    c.Line(x1 * w, y1 * h, x2 * w, y2 * h, t + 3, edge);
  };
  auto fill = [&](double x1, double y1, double x2, double y2) {
    c.Line(x1 * w, y1 * h, x2 * w, y2 * h, t, color);
  };
  std::vector<std::array<double, 4>> segs;
  switch (letter) {
    case 'R':
      segs = {{0.25, 0.15, 0.25, 0.85}, {0.25, 0.15, 0.6, 0.15}, {0.6, 0.15, 0.72, 0.32},
              {0.72, 0.32, 0.6, 0.5},   {0.6, 0.5, 0.25, 0.5},   {0.45, 0.5, 0.75, 0.85}};
      break;
    case 'U':
      segs = {{0.25, 0.15, 0.25, 0.7},
              {0.25, 0.7, 0.4, 0.85},
              {0.4, 0.85, 0.6, 0.85},
              {0.6, 0.85, 0.75, 0.7},
              {0.75, 0.7, 0.75, 0.15}};
      break;
    case 'Q':
      segs = {{0.3, 0.15, 0.7, 0.15}, {0.7, 0.15, 0.78, 0.5}, {0.78, 0.5, 0.7, 0.8},
              {0.7, 0.8, 0.3, 0.8},   {0.3, 0.8, 0.22, 0.5},  {0.22, 0.5, 0.3, 0.15},
              {0.55, 0.62, 0.82, 0.9}};
      break;
    case '4':
      segs = {{0.6, 0.15, 0.2, 0.62}, {0.2, 0.62, 0.8, 0.62}, {0.6, 0.15, 0.6, 0.85}};
      break;
    default:  // '2'
      segs = {{0.25, 0.28, 0.4, 0.15},
              {0.4, 0.15, 0.65, 0.15},
              {0.65, 0.15, 0.75, 0.32},
              {0.75, 0.32, 0.25, 0.85},
              {0.25, 0.85, 0.78, 0.85}};
      break;
  }
  // All edges come before all fills; stroke by stroke, each new edge would draw a dark bar across
  // the joint with the previous one.
  for (const auto& s : segs) stroke(s[0], s[1], s[2], s[3]);
  for (const auto& s : segs) fill(s[0], s[1], s[2], s[3]);
}

void PaintFrame(eng::Canvas& c, std::uint32_t fill, std::uint32_t edge, double radius,
                double edge_width) {
  const double w = c.width(), h = c.height();
  c.RoundRect(0, 0, w, h, radius, edge);
  c.RoundRect(edge_width, edge_width, w - edge_width, h - edge_width,
              std::max(0.0, radius - edge_width), fill);
  // A faint gloss over the upper part, 1 px inside the fill, with its corner radius reduced to
  // match: radius 10 and edge 3 give the fill 7 and the gloss 6.
  c.RoundRect(edge_width + 1, edge_width + 1, w - edge_width - 1, h * 0.45,
              std::max(0.0, radius - edge_width - 1), 0xFFFFFF, 0.18);
}

void PaintWireless(eng::Canvas& c, double cx, double cy, double r0, double step, int rings,
                   double width, double dot, std::uint32_t color) {
  // Whole rings go onto a canvas of their own, so that only their upper quarter is copied and the
  // picture already on c is left alone elsewhere.
  eng::Canvas arcs(c.width(), c.height());
  for (int k = 0; k < rings; ++k) arcs.Ring(cx, cy, r0 + k * step, width, color);
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      // Within 45 degrees of straight up: the rings' round ends, not cut ones.
      if (std::abs(x + 0.5 - cx) > cy - (y + 0.5)) continue;
      const std::uint32_t p = arcs.at(x, y);
      c.Blend(x, y, p & 0xFFFFFF, ((p >> 24) & 255) / 255.0);
    }
  }
  // Raised by its own radius, so the dot's lowest point is at cy, the point the arcs spread from.
  c.Circle(cx, cy - dot, dot, color);
}

// Draws in one colour and adds no background, which lets PaintItemIcon lay the glyph over a badge.
// Unknown glyph numbers give the dash.
void PaintIcon(eng::Canvas& c, int glyph, std::uint32_t color) {
  const double w = c.width(), h = c.height(), t = std::max(2.0, w * 0.16);
  switch (glyph) {
    case kGlyphCross:
      c.Line(w * 0.25, h * 0.25, w * 0.75, h * 0.75, t, color);
      c.Line(w * 0.75, h * 0.25, w * 0.25, h * 0.75, t, color);
      break;
    case kGlyphPlus:
      c.Line(w * 0.5, h * 0.2, w * 0.5, h * 0.8, t, color);
      c.Line(w * 0.2, h * 0.5, w * 0.8, h * 0.5, t, color);
      break;
    case kGlyphMinus:
      c.Line(w * 0.2, h * 0.5, w * 0.8, h * 0.5, t, color);
      break;
    case kGlyphCheck:
      c.Line(w * 0.2, h * 0.55, w * 0.42, h * 0.75, t, color);
      c.Line(w * 0.42, h * 0.75, w * 0.8, h * 0.28, t, color);
      break;
    case kGlyphStar: {
      std::vector<double> pts;
      for (int i = 0; i < 10; ++i) {
        // Starts straight up, since y points down, and turns 36 degrees per point, alternating
        // between the outer radius 0.46 w and the inner 0.2 w.
        const double a = -kPi / 2 + i * kPi / 5, r = (i % 2 ? 0.2 : 0.46) * w;
        pts.push_back(w / 2 + r * std::cos(a));
        pts.push_back(h / 2 + r * std::sin(a));
      }
      // Five triangles from the centre keep the convex fill honest.
      for (int i = 0; i < 10; ++i) {
        // Wraps so that the last triangle joins point 9 to point 0 and closes the star.
        const int j = (i + 1) % 10;
        c.Polygon({w / 2, h / 2, pts[2 * i], pts[2 * i + 1], pts[2 * j], pts[2 * j + 1]}, color);
      }
      break;
    }
    case kGlyphQuestion:
      c.Line(w * 0.32, h * 0.32, w * 0.42, h * 0.18, t, color);
      c.Line(w * 0.42, h * 0.18, w * 0.62, h * 0.2, t, color);
      c.Line(w * 0.62, h * 0.2, w * 0.66, h * 0.38, t, color);
      c.Line(w * 0.66, h * 0.38, w * 0.5, h * 0.5, t, color);
      c.Line(w / 2, h * 0.5, w / 2, h * 0.64, t, color);
      c.Circle(w / 2, h * 0.82, t * 0.6, color);
      break;
    case kGlyphHeart:
      c.Circle(w * 0.35, h * 0.38, w * 0.2, color);
      c.Circle(w * 0.65, h * 0.38, w * 0.2, color);
      c.Polygon({w * 0.16, h * 0.45, w * 0.84, h * 0.45, w * 0.5, h * 0.85}, color);
      break;
    case kGlyphBolt:
      // The halves overlap between 0.45 h and 0.55 h, which joins them into one bolt.
      c.Polygon({w * 0.58, h * 0.08, w * 0.28, h * 0.55, w * 0.52, h * 0.55}, color);
      c.Polygon({w * 0.42, h * 0.92, w * 0.72, h * 0.45, w * 0.48, h * 0.45}, color);
      break;
    case kGlyphShield:
      c.Polygon({w * 0.2, h * 0.15, w * 0.8, h * 0.15, w * 0.8, h * 0.5, w * 0.5, h * 0.9, w * 0.2,
                 h * 0.5},
                color);
      break;
    case kGlyphMagnet:
      c.Line(w * 0.25, h * 0.2, w * 0.25, h * 0.6, t * 1.3, color);
      c.Line(w * 0.75, h * 0.2, w * 0.75, h * 0.6, t * 1.3, color);
      c.Line(w * 0.25, h * 0.6, w * 0.5, h * 0.8, t * 1.3, color);
      c.Line(w * 0.75, h * 0.6, w * 0.5, h * 0.8, t * 1.3, color);
      break;
    default:  // dash: two chevrons
      c.Line(w * 0.2, h * 0.25, w * 0.45, h * 0.5, t, color);
      c.Line(w * 0.45, h * 0.5, w * 0.2, h * 0.75, t, color);
      c.Line(w * 0.5, h * 0.25, w * 0.75, h * 0.5, t, color);
      c.Line(w * 0.75, h * 0.5, w * 0.5, h * 0.75, t, color);
      break;
  }
}

void PaintItemIcon(eng::Canvas& c, int item, int level) {
  // Coins drawn in, a second life sooner, more dashes, a quicker recharge.
  static constexpr int kGlyphs[5] = {kGlyphMagnet, kGlyphDash, kGlyphHeart, kGlyphBolt,
                                     kGlyphShield};
  static constexpr std::uint32_t kRims[3] = {0x5A7FA8, 0xC8CDD6, 0xF2C230};
  const double w = c.width(), h = c.height();
  // Levels count from 1; those below take the first rim and those above 3 the last.
  const std::uint32_t rim = kRims[std::clamp(level, 1, 3) - 1];
  c.Circle(w / 2, h / 2, w * 0.47, Darker(rim, 0.55));
  c.Circle(w / 2, h / 2, w * 0.47 - std::max(1.5, w * 0.05), rim);
  // Five items 72 degrees apart share out the whole colour circle; Hsv wraps the larger hues, so
  // item 3 at 416 gets 56.
  c.Circle(w / 2, h / 2, w * 0.36, Hsv(item * 72 + 200, 0.55, 0.85));
  eng::Canvas inner(c.width(), c.height());
  PaintIcon(inner, kGlyphs[std::clamp(item, 0, 4)], 0xFFFFFF);
  // The glyph at 70 % size, centred.
  const double s = 0.7;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      // Works backwards from each target pixel to its source, so the shrunken glyph has no holes.
      // At w = 40, x = 25 reads column 27, while x = 35 would read 41, outside the canvas, and is
      // skipped.
      const int sx = static_cast<int>((x - w / 2) / s + w / 2);
      const int sy = static_cast<int>((y - h / 2) / s + h / 2);
      if (sx < 0 || sy < 0 || sx >= c.width() || sy >= c.height()) continue;
      const std::uint32_t p = inner.at(sx, sy);
      c.Blend(x, y, p & 0xFFFFFF, ((p >> 24) & 255) / 255.0);
    }
  }
}

}  // namespace art
