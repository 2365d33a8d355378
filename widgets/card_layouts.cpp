/*
 * Builds and draws message cards from sets of functions: a layout's create fills the card's fields
 * from its message, its early update moves what is animated, and its draw paints the result. A
 * background painter has the same form and is kept in the card's bg_obj, which the base update and
 * draw call first. The creates build on one another, and their order matters: base, painter,
 * game-over placing, then sparkle, number or particles, because later steps overwrite or test what
 * earlier ones set. fit_lobby_card works on a card already created and adds its own scale and
 * shift on top.
 */
#include "widgets/card_layouts.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/draw_fn.h"
#include "core/helper_fn.h"
#include "core/init.h"
#include "core/l10n.h"
#include "core/twerp.h"
#include "engine/anim_curve.h"
#include "engine/world.h"
#include "services/msg_fn.h"
#include "ui/ui_element_fn.h"
#include "widgets/particle_types.h"
#include "widgets/particles_fn.h"
#include "widgets/ui_button_fn.h"

namespace card {

namespace {

using Card = oMsg_card_host;

constexpr eng::Color kBlue = eng::MakeColor(0, 187, 255);
constexpr eng::Color kYellow = eng::MakeColor(255, 221, 0);
constexpr double kCountScale = 0.8;

double Now(Card& c) {
  return c.world().clock().LocalMs();
}

// A message value that is not a number becomes KVL_NONE, so a message may leave a picture out.
int SpriteOf(const eng::Value& v) {
  return v.IsNumber() ? static_cast<int>(v.AsNumber()) : KVL_NONE;
}

void Sprite(Card& c, int spr, double x, double y, double xs = 1, double ys = 1, double a = 0) {
  // A negative or unknown sprite draws nothing, so callers pass optional pictures without a test.
  if (spr < 0 || !c.world().graphics().sprite(spr)) return;
  draw_sprite_ext_rounded(spr, 0, x, y, xs, ys, a, c.image_blend, c.image_alpha);
}

// --- Painters.

void NormalCreate(Card& c) {
  c.slice_spr_bg = ui_sprite("s_card_bg");
  c.slice_spr_line = ui_sprite("s_card_line");
  c.slice_spr_line_color = kBlue;
}
void NormalDraw(Card& c) {
  draw_9slice(c.slice_spr_bg, c.x, c.y, c.x + c.width, c.y + c.height, eng::kWhite, c.image_alpha);
  // The line takes its own colour, while the background above stays untinted.
  draw_9slice(c.slice_spr_line, c.x, c.y, c.x + c.width, c.y + c.height, c.slice_spr_line_color,
              c.image_alpha);
}

void TextCreate(Card& c) {
  c.slice_spr_bg = ui_sprite("s_card_text_bg");
}
void TextDraw(Card& c) {
  draw_9slice(c.slice_spr_bg, c.x, c.y, c.x + c.width, c.y + c.height, c.image_blend,
              c.image_alpha);
}

// Prepares three slanted light bands that sweep across the outline. ShineEarly moves their offsets
// and ShineDraw paints them, both from the values set here.
void ShineCreate(Card& c, eng::Color line, eng::Color light) {
  c.slice_spr_bg = ui_sprite("s_card_bg");
  c.slice_spr_line = ui_sprite("s_card_line");
  c.slice_spr_line_color = line;
  c.slice_spr_line_color_light = light;
  c.line_xoffset = c.line_xoffset2 = c.line_xoffset3 = 0;
  c.line_w = 100;
  // The axis at 240 degrees and the sweep are taken once, at this width.
  c.line_xstart = c.line_ystart = -c.line_w;
  // The line is long enough to cross the card at a slant: for a height of 120 it is 320 long and
  // runs from (-100, -100) to (-260, 177), which starts above the card and ends below it.
  const double len = 2 * c.line_w + c.height;
  c.line_xend = c.line_xstart - len / 2;
  c.line_yend = c.line_ystart + len * std::sqrt(3.0) / 2;
  // At a width of 200 the sweep is 500, which takes the line's upper end from x -100 to 400.
  c.line_xoffset_max = 3 * c.line_w + c.width;
  // Set back 2000 of the 3500 ms, so a new card's first band is already on its way and needs only
  // 1500 ms more.
  c.anim_ts = Now(c) - 2000;
  c.anim_tl = 3500;
  // The other two bands run the same sweep, shifted by their delays; while a start still lies
  // ahead, ShineEarly's clamp holds the progress at 0.
  c.anim_ts2 = c.anim_ts + c.delaytime1;
  c.anim_ts3 = c.anim_ts + c.delaytime2;
  c.anim_easingfn = EASE_IN_QUAD;
}
void YellowCreate(Card& c) {
  ShineCreate(c, eng::MakeColor(255, 230, 0), eng::MakeColor(255, 255, 0));
}
void BlueCreate(Card& c) {
  ShineCreate(c, kBlue, eng::MakeColor(0, 255, 255));
}

void ShineEarly(Card& c) {
  const double now = Now(c);
  // Both arguments are references: the sweep's start time and its offset are written back to the
  // card.
  auto band = [&](double& start, double& offset) {
    const double p = clamp01((now - start) / c.anim_tl);
    if (p < 1)
      offset = twerp(c.anim_easingfn, 0, c.line_xoffset_max, p);
    else
      start = now;  // over again; the offset keeps its value this frame
  };
  band(c.anim_ts, c.line_xoffset);
  band(c.anim_ts2, c.line_xoffset2);
  band(c.anim_ts3, c.line_xoffset3);
}

// Paints the outline and its light on a surface of the card's own, then draws the background and
// that surface over it.
void ShineDraw(Card& c) {
  eng::Graphics& g = c.world().graphics();
  const int w = static_cast<int>(c.width), h = static_cast<int>(c.height);
  // The surface is kept between frames and made again when it no longer exists; the count records
  // how often.
  if (!g.SurfaceExists(c.surf)) {
    c.surf = g.CreateSurface(w, h);
    ++c.surfaces_made;
  }
  if (g.SetTarget(c.surf)) {
    // Cleared to full transparency, since the last frame's outline and light are still on the
    // surface.
    g.Clear(eng::kBlack, 0);
    draw_9slice(c.slice_spr_line, 0, 0, c.width, c.height, c.slice_spr_line_color, c.image_alpha);
    // Only the outline's pixels take the light: the alpha stays as drawn.
    g.SetAlphaWrite(false);
    g.SetColor(c.slice_spr_line_color_light);
    // The bands share one slant but differ in width: a line_w of 100 gives 100, 20 and 50.
    const double widths[3] = {c.line_w, 0.2 * c.line_w, 0.5 * c.line_w};
    const double offsets[3] = {c.line_xoffset, c.line_xoffset2, c.line_xoffset3};
    for (int k = 0; k < 3; ++k) {
      g.DrawLineWidth(c.line_xstart + offsets[k], c.line_ystart, c.line_xend + offsets[k],
                      c.line_yend, widths[k]);
    }
    // Alpha writing and the draw colour are shared graphics state, so both are put back before
    // other things are drawn.
    g.SetAlphaWrite(true);
    g.SetColor(eng::kWhite);
    g.ResetTarget();
  }
  confirm_ui_surface0();
  draw_9slice(c.slice_spr_bg, c.x, c.y, c.x + c.width, c.y + c.height, c.image_blend,
              c.image_alpha);
  // The outline already carries the card's alpha from the surface pass, so none is applied here.
  if (g.SurfaceExists(c.surf)) g.DrawSurface(c.surf, c.x, c.y);
}

// --- The base.

void BasicCreate(Card& c) {
  // Puts the card into the state the other picture layouts start from: no shift, unit scale, no
  // curve, no painter, and text centred near the bottom. It must run first in a create, or it
  // would undo the layout's own settings.
  c.spr_idx_xOffset = c.spr_idx_yOffset = 0;
  c.spr_idx_xscale = c.spr_idx_yscale = 1;
  c.spr_idx_angle = 0;
  c.spr_idx_anim_curve = KVL_NONE;
  c.spr_idx_anim_ts = Now(c);
  c.spr_idx_anim_tl = 2000;
  c.tag_spr_offset_x = 10;
  c.tag_spr_offset_y = 6;
  c.tag_spr = SpriteOf(c.msg_value(MSG_KEY_TAG_SPRITE));
  c.spr_idx = SpriteOf(c.msg_value(MSG_KEY_SPRITE));
  c.sparkle_spr_idx = KVL_NONE;
  // These offsets centre the picture and depend on its sprite, so spr_idx is read first; the
  // similar xOffset and yOffset are the layout's own shift on top.
  c.spr_idx_xoff = c.get_center_spr_xoffset(c.spr_idx);
  c.spr_idx_yoff = c.get_center_spr_yoffset(c.spr_idx);
  const eng::Value key = c.msg_value(MSG_KEY_TEXT);
  c._text_key = key.IsText() ? std::optional<std::string>(key.AsText()) : std::nullopt;
  // Cleared here, so a layout chooses its painter after this call.
  c.bg_obj = nullptr;
  c._halign = UI_ALIGN_CENTER;
  c._valign = UI_ALIGN_MIDDLE;
  c._text_offset_x = c.width / 2;
  c._text_offset_y = c.height - 23;
  c._font_size = 0;
  c._text_width = c.width - 16;
  c._textbox_halign_center = false;
  c._color = eng::kBlack;
  c.set_text_key(c._text_key);
}

void BasicEarly(Card& c) {
  // Runs before the curve test below, which returns early: a card without a curve must still get
  // its moving light.
  if (c.bg_obj && c.bg_obj->early_update) c.bg_obj->early_update(c);
  const eng::AnimCurve* curve = eng::CurveRegistry::Find(c.spr_idx_anim_curve);
  if (!curve) return;
  const double now = Now(c);
  // The curve runs over 2000 ms, so 500 ms after the start it is sampled at 0.25.
  const double p = std::clamp((now - c.spr_idx_anim_ts) / c.spr_idx_anim_tl, 0.0, 1.0);
  if (p < 1) {
    auto ch = [&](const char* n, double def) {
      // A curve may lack a channel; the picture then keeps a scale of 1 or an angle of 0.
      const eng::CurveChannel* k = curve->Channel(n);
      return k ? k->Sample(p) : def;
    };
    c.spr_idx_xscale = ch("x", 1);
    c.spr_idx_yscale = ch("y", 1);
    c.spr_idx_angle = ch("angle", 0);
  } else {
    c.spr_idx_anim_ts = now;  // the restart frame keeps the last values
  }
}

// Paints from back to front: background, tag, picture, sparkle.
void BasicDraw(Card& c) {
  if (c.bg_obj && c.bg_obj->draw) c.bg_obj->draw(c);
  Sprite(c, c.tag_spr, c.x + c.tag_spr_offset_x, c.y + c.tag_spr_offset_y);
  // The fit is multiplied in here and kept apart from the curve's scale, which BasicEarly
  // overwrites while it runs.
  const double fit = c.spr_idx_fit_scale;
  Sprite(c, c.spr_idx, c.x + c.spr_idx_xoff + c.spr_idx_xOffset,
         c.y + c.spr_idx_yoff + c.spr_idx_yOffset + c.spr_idx_fit_dy, c.spr_idx_xscale * fit,
         c.spr_idx_yscale * fit, c.spr_idx_angle);
  // The sparkle follows the layout's shift and the fit's dy, but not the picture's scale or angle.
  Sprite(c, c.sparkle_spr_idx, c.x + c.width / 2 + c.spr_idx_xOffset,
         c.y + c.height / 2 + c.spr_idx_yOffset + c.spr_idx_fit_dy);
}

// --- Pieces the family shares.

void Painter(Card& c, const CardLayout& painter) {
  // The card keeps this address and uses it on later frames, so the painter must outlive the card;
  // the constants below do.
  c.bg_obj = &painter;
  painter.create(c);
}
void Sparkle(Card& c) {
  c.sparkle_spr_idx = ui_sprite("s_card_sparkle");
}
void NoText(Card& c) {
  c.set_text_key(std::nullopt);
}

// Fills the number text from a translated string with the message's numbers put in. It runs after
// the base create, whose text offset the lobby form replaces; the other form leaves the text where
// GameOver put it.
void NumberLine(Card& c, bool lobby) {
  const eng::Value key = c.msg_value(MSG_KEY_NUMBER_TEXT);
  // Stays empty when the key or its translation is not text.
  std::string text;
  if (key.IsText()) {
    const eng::Value t = l10n_get_string(0, key.AsText());
    if (t.IsText()) text = t.AsText();
  }
  c._number_text = replace_string_from_array_value(text, c.msg_value(MSG_KEY_NUMBER));
  c._number_color = {eng::kBlack};
  if (lobby) {
    c._number_font = {"number_s"};
    c._number_halign = UI_ALIGN_CENTER;
    c._number_valign = UI_ALIGN_BOTTOM;
    c._number_offset_x = c.width / 2;
    c._number_offset_y = c.height - kLobbyNumberBottom;
    // The text moves to the top, which leaves the bottom to the number; fit_lobby_card sees this
    // offset and takes the text as lying above the picture.
    c._text_offset_y = 20;
  } else {
    c._number_font = {"number"};
    c._number_halign = UI_ALIGN_RIGHT;
    c._number_valign = UI_ALIGN_MIDDLE;
    c._number_offset_x = c.width - 80;
    c._number_offset_y = c.height / 2;
  }
}

void Count(Card& c) {
  const eng::Value n = c.msg_value(MSG_KEY_NUMBER);
  // An undefined number gives empty text.
  c._number_text = n.IsUndefined() ? std::string() : n.ToString();
  c._number_font = {"number"};
  c._number_color = {eng::kBlack};
  c._number_halign = UI_ALIGN_LEFT;
  c._number_valign = UI_ALIGN_BOTTOM;
  c._number_offset_x = c.width - 24;
  c._number_offset_y = c.height - 16;
  // A little smaller than the face's full size, so that the digit stands on
  // the card's face, clear of its line, beside its cross.
  c._number_xscale = c._number_yscale = kCountScale;
  // Makes DrawNumber add the cross, and tells fit_lobby_card that this is a count and not a number
  // line.
  c.draws_count_cross = true;
}

void DrawNumber(Card& c) {
  if (c.draws_count_cross) {
    // Plain: fully opaque and untinted, also while the card fades.
    const int cross = ui_sprite("s_icon_cross_s");
    if (cross >= 0) {
      draw_sprite_ext_rounded(cross, 0, c.x + c.width - 30, c.y + c.height - 20, 1, 1, 0,
                              eng::kWhite, 1);
    }
  }
  c.draw_number_text();
}

// Rearranges a card as a wide bar with text on the left and picture on the right. Call it after
// the painter is chosen, as it tests bg_obj.
void GameOver(Card& c, eng::Color bar) {
  c._halign = UI_ALIGN_LEFT;
  c._valign = UI_ALIGN_MIDDLE;
  c._text_offset_x = 16;
  c._text_offset_y = c.height / 2;
  c._text_width = c.width - 80;
  c.set_font_size(1);
  // The shift is from the centre: at a width of 400 it is 144, which puts the sparkle at x 344, 56
  // from the right edge.
  c.spr_idx_xOffset = c.width / 2 - 56;
  c.spr_idx_yOffset = 0;
  if (c.bg_obj == &Layout_BG_Shinny_Yellow || c.bg_obj == &Layout_BG_Shinny_Blue) {
    // Changes the bands' thickness to 200, 40 and 100 but leaves the path computed by ShineCreate.
    // If the painter were created afterwards, it would set 100 and the milder easing again.
    c.line_w = 200;
    c.anim_easingfn = EASE_IN_QUINT;
  }
  c.bg_color = bar;
}

void CardParticles(Card& c, std::vector<int> types, int every, double w, double h, double drop) {
  // The lambda outlives this call, so it holds copies of the arguments. The card's offsets are
  // read when it runs, so a later change of layout or fit still moves the particles.
  c.CreateCustomParticleObjs = [types, every, w, h, drop](oPartEffectInterface& host) {
    // The cast holds because this function is installed on cards alone.
    auto& card = static_cast<Card&>(host);
    card.create_particle_object(
        particles_fn().ui_ps, types, every, 99999999, 1, w, h,
        card.spr_idx_xoff + card.spr_idx_xOffset,
        card.spr_idx_yoff + card.spr_idx_yOffset + card.spr_idx_fit_dy + drop, card.x, card.y);
  };
}

void DrawWithNumber(Card& c) {
  BasicDraw(c);
  DrawNumber(c);
}

// --- Text layouts.

void TextCardCreate(Card& c) {
  // This layout stands by itself, without BasicCreate: it sets the text fields it needs and leaves
  // the picture fields alone, which its draw does not read.
  c.display_only = true;
  c._halign = UI_ALIGN_CENTER;
  c._valign = UI_ALIGN_MIDDLE;
  c._text_offset_x = c.width / 2;
  c._text_offset_y = c.height / 2;
  c._font_size = 0;
  c._text_width = c.width - 16;
  c._textbox_halign_center = false;
  // Off by default; Layout_G_T turns it on after this call, which works because the lambda below
  // reads it at each rendering.
  c.lineup_notaion_rm = false;
  Painter(c, Layout_BG_Text);
  c.renderFn = [](oUI& self) {
    auto& card = static_cast<Card&>(self);
    std::string text = replace_string_from_array_value(self._text.value_or(""), self._value);
    // After wrapping: the first break is the wrapped text's.
    if (card.lineup_notaion_rm) {
      // A single break goes and the length stays the same: "A\nB\nC" becomes "A B\nC".
      if (const auto at = text.find('\n'); at != std::string::npos) text[at] = ' ';
    }
    return text;
  };
  const eng::Value values = c.msg_value(MSG_KEY_TEXT_VALUES);
  // Values that are not an array become an empty one, so the replacement gets an array in either
  // case.
  c._value = values.IsArray() ? values : eng::Value::NewArray();
  const eng::Value key = c.msg_value(MSG_KEY_TEXT);
  c._text_key = key.IsText() ? std::optional<std::string>(key.AsText()) : std::nullopt;
  c.set_text_key(c._text_key);
}
void TextCardDraw(Card& c) {
  if (c.bg_obj && c.bg_obj->draw) c.bg_obj->draw(c);
}

const std::vector<int> kLobbyConfetti = {
    PT_CELEBRATION_PINK, PT_CELEBRATION_YELLOW, PT_CELEBRATION_BLUE, PT_CELEBRATION2_PINK,
    PT_CELEBRATION_PINK, PT_CELEBRATION_YELLOW, PT_CELEBRATION_PINK, PT_CELEBRATION_YELLOW,
    PT_CELEBRATION_BLUE, PT_CELEBRATION2_PINK,  PT_CELEBRATION2_NAVY};
const std::vector<int> kGameOverConfetti = {
    PT_CELEBRATION_PINK,  PT_CELEBRATION_YELLOW, PT_CELEBRATION_BLUE,
    PT_CELEBRATION2_PINK, PT_CELEBRATION_PINK,   PT_CELEBRATION_YELLOW,
    PT_CELEBRATION_BLUE,  PT_CELEBRATION2_PINK,  PT_CELEBRATION2_NAVY};

}  // namespace

// Painters fill the same four slots as layouts: name, create, early update and draw. An empty
// early update is allowed, as BasicEarly tests for it.
const CardLayout Layout_BG_Normal{"Layout_BG_Normal", NormalCreate, nullptr, NormalDraw};
const CardLayout Layout_BG_Text{"Layout_BG_Text", TextCreate, nullptr, TextDraw};
const CardLayout Layout_BG_Shinny_Yellow{"Layout_BG_Shinny_Yellow", YellowCreate, ShineEarly,
                                         ShineDraw};
const CardLayout Layout_BG_Shinny_Blue{"Layout_BG_Shinny_Blue", BlueCreate, ShineEarly, ShineDraw};

// The bare base has no painter, so it draws no background.
const CardLayout Layout_Basic{"Layout_Basic", BasicCreate, BasicEarly, BasicDraw};

const CardLayout Layout_LB_Spr_T{"Layout_LB_Spr_T",
                                 [](Card& c) {
                                   BasicCreate(c);
                                   Painter(c, Layout_BG_Normal);
                                   // Lifts the picture by 13 to leave room for the text at the
                                   // bottom; a sparkle added later rises with it.
                                   c.spr_idx_yOffset = -13;
                                 },
                                 BasicEarly, BasicDraw};
const CardLayout Layout_LB_Spr_T_S{"Layout_LB_Spr_T_S",
                                   [](Card& c) {
                                     // Builds on the finished layout and adds one piece; the
                                     // functions for update and drawing must still be named, as
                                     // they are not taken over.
                                     Layout_LB_Spr_T.create(c);
                                     Sparkle(c);
                                   },
                                   BasicEarly, BasicDraw};
const CardLayout Layout_LB_Spr_S{"Layout_LB_Spr_S",
                                 [](Card& c) {
                                   BasicCreate(c);
                                   Painter(c, Layout_BG_Normal);
                                   // Must follow BasicCreate, which has just set the message's
                                   // text.
                                   NoText(c);
                                   Sparkle(c);
                                 },
                                 BasicEarly, BasicDraw};
const CardLayout Layout_LB_Spr_Num_S{"Layout_LB_Spr_Num_S",
                                     [](Card& c) {
                                       Layout_LB_Spr_S.create(c);
                                       // A count needs DrawWithNumber below; BasicDraw alone would
                                       // not show it.
                                       Count(c);
                                     },
                                     BasicEarly, DrawWithNumber};
const CardLayout Layout_LY_Spr_T_S{"Layout_LY_Spr_T_S",
                                   [](Card& c) {
                                     BasicCreate(c);
                                     Painter(c, Layout_BG_Shinny_Yellow);
                                     c.spr_idx_yOffset = -13;
                                     // Replaces the KVL_NONE set by BasicCreate, which is what
                                     // makes BasicEarly animate the picture.
                                     c.spr_idx_anim_curve = kCurveCardSprite;
                                     CardParticles(c, kLobbyConfetti, 60, 80, 60, 20);
                                   },
                                   BasicEarly, BasicDraw};
const CardLayout Layout_LY_Spr_S{"Layout_LY_Spr_S",
                                 [](Card& c) {
                                   BasicCreate(c);
                                   Painter(c, Layout_BG_Shinny_Yellow);
                                   NoText(c);
                                   c.spr_idx_yOffset = -3;
                                   Sparkle(c);
                                 },
                                 BasicEarly, BasicDraw};
const CardLayout Layout_LY_Spr_Num_S{"Layout_LY_Spr_Num_S",
                                     [](Card& c) {
                                       Layout_LY_Spr_S.create(c);
                                       Count(c);
                                     },
                                     BasicEarly, DrawWithNumber};
const CardLayout Layout_LY_Spr_T2_S{"Layout_LY_Spr_T2_S",
                                    [](Card& c) {
                                      BasicCreate(c);
                                      Painter(c, Layout_BG_Shinny_Yellow);
                                      Sparkle(c);
                                      // The lobby form: text at the top, number line at the
                                      // bottom, picture between them.
                                      NumberLine(c, true);
                                    },
                                    BasicEarly, DrawWithNumber};
const CardLayout Layout_L_Spr_T2{"Layout_L_Spr_T2",
                                 [](Card& c) {
                                   BasicCreate(c);
                                   Painter(c, Layout_BG_Text);
                                   NumberLine(c, true);
                                   c.display_only = true;
                                 },
                                 BasicEarly, DrawWithNumber};
const CardLayout Layout_L_T{"Layout_L_T", TextCardCreate, nullptr, TextCardDraw};

const CardLayout Layout_GB_Spr_T{"Layout_GB_Spr_T",
                                 [](Card& c) {
                                   BasicCreate(c);
                                   Painter(c, Layout_BG_Shinny_Blue);
                                   // After Painter, so that the wide bands of the game-over bar
                                   // are applied.
                                   GameOver(c, kBlue);
                                 },
                                 BasicEarly, BasicDraw};
const CardLayout Layout_GB_Spr_T_S{"Layout_GB_Spr_T_S",
                                   [](Card& c) {
                                     Layout_GB_Spr_T.create(c);
                                     Sparkle(c);
                                   },
                                   BasicEarly, BasicDraw};
const CardLayout Layout_GB_Spr_T_Num_S{"Layout_GB_Spr_T_Num_S",
                                       [](Card& c) {
                                         Layout_GB_Spr_T_S.create(c);
                                         Count(c);
                                       },
                                       BasicEarly, DrawWithNumber};
const CardLayout Layout_GY_Spr_T_S{"Layout_GY_Spr_T_S",
                                   [](Card& c) {
                                     BasicCreate(c);
                                     Painter(c, Layout_BG_Shinny_Yellow);
                                     GameOver(c, kYellow);
                                     c.spr_idx_anim_curve = kCurveCardSprite;
                                     // Compared with the lobby's yellow card, the area is wider,
                                     // 110 against 80, and sits 10 below the picture's place, not
                                     // 20.
                                     CardParticles(c, kGameOverConfetti, 40, 110, 60, 10);
                                   },
                                   BasicEarly, BasicDraw};
const CardLayout Layout_GY_Spr_T_Num_S{"Layout_GY_Spr_T_Num_S",
                                       [](Card& c) {
                                         BasicCreate(c);
                                         Painter(c, Layout_BG_Shinny_Yellow);
                                         GameOver(c, kYellow);
                                         Sparkle(c);
                                         Count(c);
                                       },
                                       BasicEarly, DrawWithNumber};
const CardLayout Layout_GY_Spr_T2_S{"Layout_GY_Spr_T2_S",
                                    [](Card& c) {
                                      BasicCreate(c);
                                      Painter(c, Layout_BG_Shinny_Yellow);
                                      GameOver(c, kYellow);
                                      Sparkle(c);
                                      // The bar form puts the number right-aligned 80 from the
                                      // right edge, which keeps it to the left of the picture.
                                      NumberLine(c, false);
                                    },
                                    BasicEarly, DrawWithNumber};
const CardLayout Layout_G_Spr_T2{"Layout_G_Spr_T2",
                                 [](Card& c) {
                                   BasicCreate(c);
                                   Painter(c, Layout_BG_Text);
                                   // With the text painter there are no bands to widen, so this
                                   // sets only the placing, the font and the bar colour.
                                   GameOver(c, kBlue);
                                   NumberLine(c, false);
                                 },
                                 BasicEarly, DrawWithNumber};
const CardLayout Layout_G_T{"Layout_G_T",
                            [](Card& c) {
                              TextCardCreate(c);
                              // Set after TextCardCreate, which clears it.
                              c.lineup_notaion_rm = true;
                              c.bg_color = kBlue;
                              c.set_font_size(1);
                            },
                            nullptr, TextCardDraw};

// --- The lobby card's fitting.

namespace {

// Inside the card's edge, and between text, picture and number.
constexpr double kFitEdge = 4, kFitGap = 2;

// The top and bottom of the card's text block as the text pass lays it out,
// in card pixels.
struct Span {
  double top = 0, bottom = 0;
};
// Measures the text without drawing it, and makes the text's font the current one. Gives nothing
// when there is no text or the font cannot be set.
std::optional<Span> TextSpan(Card& c) {
  if (!c._text || c._text->empty()) return std::nullopt;
  eng::Graphics& g = c.world().graphics();
  if (!g.SetFont(c._font)) return std::nullopt;
  // Font heights are divided by this to get card pixels; a scale that is not positive counts as 1,
  // which avoids a division by zero.
  const double ds = ruq_globals().display_scale > 0 ? ruq_globals().display_scale : 1;
  const double line = g.TextHeight("M") * c._scale / ds;
  const double sep = c._lineheight_in_guisurface.value_or(g.TextHeight("M")) * c._scale / ds;
  const double lines =
      1.0 + static_cast<double>(std::count(c._text->begin(), c._text->end(), '\n'));
  const double total = sep * lines;
  // Placed by the full line steps: two lines with a step of 24 make 48, so text centred on 20
  // starts at -4.
  const double top = c._text_offset_y - (c._valign == UI_ALIGN_MIDDLE   ? total / 2
                                         : c._valign == UI_ALIGN_BOTTOM ? total
                                                                        : 0);
  // The last line counts by its glyph height, not by its step: with a step of 24 and a height of
  // 20, a top of -4 gives a bottom of 40.
  return Span{top, top + sep * (lines - 1) + line};
}

// The lobby number line under the picture (bottom-aligned at its offset).
bool HasNumberLine(Card& c) {
  // A count is bottom-aligned too, so the cross flag has to rule it out. The font list must not be
  // empty because fit_lobby_card takes its last entry.
  return c._number_text && !c._number_text->empty() && c._number_valign == UI_ALIGN_BOTTOM &&
         !c.draws_count_cross && !c._number_font.empty();
}

}  // namespace

// Makes text, picture and number line share the card without overlap. It first tries the normal
// places; if the picture does not fit, it pushes the texts to the edges, then shrinks and centres
// the picture in the room left. False means that the picture came out too small.
bool fit_lobby_card(oMsg_card_host& c) {
  const double ds = ruq_globals().display_scale > 0 ? ruq_globals().display_scale : 1;
  eng::Graphics& g = c.world().graphics();
  const bool number = HasNumberLine(c);
  if (number) c._number_offset_y = c.height - kLobbyNumberBottom;
  // Earlier results are cleared first, so calling this again starts from the layout's own places
  // and does not add up.
  c._textbox_display_offset_y = 0;
  c.spr_idx_fit_scale = 1;
  c.spr_idx_fit_dy = 0;
  // Decides which side the picture's room lies on: at a height of 200 a text offset of 20 is
  // above, and the usual 177 is below.
  const bool text_above = c._text_offset_y < c.height / 2;
  const std::optional<Span> text = TextSpan(c);
  const double number_h =
      number && g.SetFont(c._number_font.back()) ? g.TextHeight(*c._number_text) : 0;
  // The text at its place, held inside the card; `to_edge` pushes text and
  // number line to the card's edges to give the picture all the room.
  double text_top = c.height, text_bottom = 0;
  auto place = [&](bool to_edge) {
    if (number && to_edge) c._number_offset_y = c.height - kFitEdge;
    if (!text) return;
    double dy = 0;
    if (to_edge) {
      dy = text_above ? kFitEdge - text->top : c.height - kFitEdge - text->bottom;
    } else {
      // The bottom is corrected first and the top last, so text too tall for the card keeps its
      // beginning in view. At a height of 200, text from 185 to 205 moves up by 9.
      if (text->bottom > c.height - kFitEdge) dy = c.height - kFitEdge - text->bottom;
      if (text->top + dy < kFitEdge) dy = kFitEdge - text->top;
    }
    // Back to display pixels, the reverse of the division in TextSpan.
    c._textbox_display_offset_y = dy * ds;
    text_top = text->top + dy;
    text_bottom = text->bottom + dy;
  };
  // The room the picture may take: between the text and the far edge, or
  // the number line under it.
  auto room = [&](double& top, double& bottom) {
    top = kFitEdge;
    bottom = c.height - kFitEdge;
    // The text bounds one side only: the top if it lies above the picture, otherwise the bottom.
    if (text) (text_above ? top : bottom) = text_above ? text_bottom + kFitGap : text_top - kFitGap;
    // The number is bottom-aligned, so its offset less its height is its upper edge.
    if (number) bottom = std::min(bottom, c._number_offset_y - number_h - kFitGap);
  };
  place(false);
  const eng::SpriteDef* s = g.sprite(c.spr_idx);
  // Without a picture the text is already held inside the card, and nothing remains to fit.
  if (!s) return true;
  const double oy = c.spr_idx_yoff + c.spr_idx_yOffset;
  // The sprite is drawn from its origin, so its upper edge lies yorigin above the drawing point.
  const double top = oy - s->yorigin, bottom = top + s->height;
  double room_top = 0, room_bottom = 0;
  room(room_top, room_bottom);
  if (top >= room_top && bottom <= room_bottom) return true;
  place(true);
  // Measured again, because place has just moved the text and the number line.
  room(room_top, room_bottom);
  // Text and number may leave no room at all; without the limit a negative height would turn the
  // picture over.
  const double h = std::max(0.0, room_bottom - room_top);
  // Example: height 200, text from 165 to 189, picture 180 high with its origin in the middle at
  // 87. It spans -3 to 177 and misses the room of 4 to 163. The text moves down by 7, the room
  // becomes 4 to 170, and 166 / 180 gives a scale of about 0.92 if the width allows it. The limit
  // of 1 means that a picture is not enlarged.
  const double scale =
      std::min({1.0, h / s->height, (c.width - 2 * kFitEdge) / std::max(1, s->width)});
  c.spr_idx_fit_scale = scale;
  // Centred in the room, scaled about its origin.
  c.spr_idx_fit_dy = (room_top + room_bottom) / 2 - (s->height / 2.0 - s->yorigin) * scale - oy;
  // A picture that is smaller than kFitPictureMin by nature passes if it was not shrunk.
  return s->height * scale >= std::min<double>(kFitPictureMin, s->height);
}

}  // namespace card
