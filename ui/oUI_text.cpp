// The widget base's texts: the refresh that picks the font, wraps and
// measures (only here, never while drawing), the localised text drawn into
// UI surface 1 at display resolution, and the number text drawn with the
// sprite at game resolution.
#include <algorithm>
#include <cmath>

#include "core/init.h"
#include "core/l10n.h"
#include "core/str_wordwrap_width.h"
#include "engine/sprites.h"
#include "engine/world.h"
#include "ui/oUI.h"

namespace {

// Splits text work into a refresh and a draw: the setters store a value and raise the refresh
// event, RefreshText leaves the font, scale, final string and measures in members, and DrawOwnText
// uses them as they stand. A font size, language or wrap width written straight into its field
// therefore has no effect until the next refresh. Positions and text offsets are logical and get
// multiplied by the display scale, while the measures and text box offsets are already display
// pixels. The number text needs no refresh, as it is measured while being drawn.
eng::HAlign HAlignOf(int a) {
  return a == UI_ALIGN_CENTER  ? eng::HAlign::kCenter
         : a == UI_ALIGN_RIGHT ? eng::HAlign::kRight
                               : eng::HAlign::kLeft;
}

eng::VAlign VAlignOf(int a) {
  return a == UI_ALIGN_MIDDLE   ? eng::VAlign::kMiddle
         : a == UI_ALIGN_BOTTOM ? eng::VAlign::kBottom
                                : eng::VAlign::kTop;
}

double DisplayScale() {
  const double d = ruq_globals().display_scale;
  // The result is used as a divisor, so a scale that is not positive counts as 1.
  return d > 0 ? d : 1;
}

}  // namespace

void oUI::set_text_key(std::optional<std::string> key) {
  text_key = std::move(key);
  // With neither key nor text left, the refresh below returns at once and its two hooks do not
  // run.
  if (!text_key) _text.reset();
  world().RunUserEvent(this, UI_USER_REFRESH_TEXT);
}

void oUI::set_text(std::string text) {
  _text = std::move(text);
  world().RunUserEvent(this, UI_USER_REFRESH_TEXT);
}

void oUI::set_font_size(int size_class) {
  _font_size = size_class;
  world().RunUserEvent(this, UI_USER_REFRESH_TEXT);
}

void oUI::RefreshText() {
  if (!_text && !text_key) return;
  // Runs before the font is chosen, so a child can still change the size class, language, fit
  // factor or key.
  BeforeRefreshText();
  const FontChoice choice = get_font(_font_size, _lang);
  _font = choice.font;
  _scale = (choice.scale > 0 ? choice.scale : 1) * (text_fit_scale > 0 ? text_fit_scale : 1);
  if (text_key) {
    const eng::Value found = l10n_get_string(text_cashe_id, *text_key);
    // A key missing from the table shows nothing.
    if (found.IsText())
      _text = found.AsText();
    else
      _text.reset();
  }
  if (_text) {
    eng::Graphics& g = world().graphics();
    const double ds = DisplayScale();
    // The measuring calls below work with the font that is set, so it has to be chosen first.
    g.SetFont(_font);
    // The limit is converted into unscaled font pixels: a width of 200 at display scale 2 and font
    // scale 0.5 allows 800.
    if (_text_width != 0)
      *_text = str_wordwrap_width(*_text, _text_width * ds / _scale, "\n", true);
    if (renderFn) _text = renderFn(*this);
    _text_length = static_cast<int>(eng::DecodeUtf8(*_text).size());
    _text_w_curr = g.TextWidth(*_text) * _scale;
    _text_h_curr = g.TextHeight(*_text) * _scale;
    _text_w_curr_in_appsurface = _text_w_curr / ds;
    _text_h_curr_in_appsurface = _text_h_curr / ds;
    // Centring in the box replaces the alignment with left and shifts the start by half the free
    // space: a width of 100 at scale 2 with a text of 120 gives (200 - 120) / 2 = 40.
    if (_textbox_halign_center) {
      _halign = UI_ALIGN_LEFT;
      _textbox_display_offset_x = (width * ds - _text_w_curr) / 2;
    }
    if (_textbox_valign_center) {
      _valign = UI_ALIGN_TOP;
      _textbox_display_offset_y = (height * ds - _text_h_curr) / 2;
    }
    if (_lineheight) _lineheight_in_guisurface = std::round(get_font_height(_font) * *_lineheight);
  }
  AfterRefreshText();
}

void oUI::DrawOwnText() {
  if (!_text) return;
  eng::Graphics& g = world().graphics();
  const double ds = DisplayScale();
  g.SetFont(_font);
  g.SetHAlign(HAlignOf(_halign));
  g.SetVAlign(VAlignOf(_valign));
  g.SetColor(_color);
  g.SetAlpha(image_alpha);
  const double tx = (x + _text_offset_x) * ds + _textbox_display_offset_x;
  const double ty = (y + _text_offset_y) * ds + _textbox_display_offset_y;
  g.DrawText(tx, ty, *_text, _scale, _scale, 0, _lineheight_in_guisurface.value_or(-1));
  if (_text_strikethrough && !_text->empty()) {
    // The measures of the last refresh already carry the font's scale.
    const double len = _text_w_curr + 4, h = _text_h_curr;
    // The line starts at the text's left edge, which depends on the alignment: half its length
    // before tx when centred, the full length when right-aligned.
    const double lx = tx - (_halign == UI_ALIGN_CENTER  ? len / 2
                            : _halign == UI_ALIGN_RIGHT ? len
                                                        : 0);
    // From a top or bottom anchor, half the height leads to the middle of the text; a middle
    // anchor is already there.
    const double ly = ty + (_valign == UI_ALIGN_TOP      ? h / 2
                            : _valign == UI_ALIGN_BOTTOM ? -h / 2
                                                         : 0);
    g.DrawLineWidth(lx, ly, lx + len, ly, 2 * _scale);
  }
  // The drawing state is shared, so alignment, colour and alpha go back to plain values for
  // whatever is drawn next.
  g.SetHAlign(eng::HAlign::kLeft);
  g.SetVAlign(eng::VAlign::kTop);
  g.SetColor(eng::kWhite);
  g.SetAlpha(1);
}

void oUI::draw_number_text() {
  if (!_number_text) return;
  eng::Graphics& g = world().graphics();
  g.SetAlpha(image_alpha);
  g.SetHAlign(HAlignOf(_number_halign));
  g.SetVAlign(VAlignOf(_number_valign));
  const double nx = x + _number_offset_x, ny = y + _number_offset_y;
  const std::size_t fonts = _number_font.size();
  for (std::size_t i = 0; i < fonts; ++i) {
    // A font that cannot be set is skipped; if it is the last one, the earlier measures stay.
    if (!g.SetFont(_number_font[i])) continue;
    // A colour list shorter than the fonts goes on with its last colour.
    g.SetColor(_number_color.empty() ? eng::kBlack
                                     : _number_color[std::min(i, _number_color.size() - 1)]);
    g.DrawText(nx, ny, *_number_text, _number_xscale, _number_yscale, _number_angle);
    // What the last font measures stays; it is taken again only on a change.
    if (i + 1 == fonts &&
        (measured_number_ != *_number_text || measured_number_font_ != _number_font[i])) {
      measured_number_ = *_number_text;
      measured_number_font_ = _number_font[i];
      // Taken without _number_xscale and _number_yscale, so a user of these sizes has to apply the
      // scales.
      _number_text_width = g.TextWidth(*_number_text);
      _number_text_height = g.TextHeight(*_number_text);
    }
  }
  g.SetColor(eng::kBlack);
  g.SetAlpha(1);
  g.SetHAlign(eng::HAlign::kLeft);
  g.SetVAlign(eng::VAlign::kTop);
}
