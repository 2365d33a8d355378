/*
 * Paints one rectangle over the whole interface on the draw event, and in the derived class
 * drifting blocks over it. A room start sets two HSV ends and a countdown, OnUpdate mixes them
 * into bg_color, and the next draw shows the result.
 */
#include "widgets/oUI_BG_Color.h"

#include "core/rooms.h"
#include "engine/world.h"
#include "ui/ui_element_fn.h"

ENG_REGISTER(oUI_BG_Color);
ENG_REGISTER(oUI_BG_With_Block);

void oUI_BG_Color::OnCreate() {
  oUI::OnCreate();
  display_only = true;
  inactive_offset_type = 0;
  active_time_len = 0;
  layer_depth_offset = 1;
  _gw = world().graphics().gui_width();
  _gh = world().graphics().gui_height();
}

void oUI_BG_Color::DrawFill() {
  eng::Graphics& g = world().graphics();
  g.SetColor(bg_color);
  g.SetAlpha(image_alpha);
  g.DrawRect(0, 0, _gw, _gh);
  // Colour and alpha are shared drawing state, so they go back to white and opaque for whatever
  // draws next.
  g.SetColor(eng::kWhite);
  g.SetAlpha(1);
}

void oUI_BG_Color::OnUserEvent(int number) {
  if (number == UI_USER_DRAW_SPRITE) DrawFill();
  if (number == UI_USER_RESIZE) {
    _gw = world().graphics().gui_width();
    _gh = world().graphics().gui_height();
  }
  oUI::OnUserEvent(number);
}

void oUI_BG_With_Block::OnCreate() {
  oUI_BG_Color::OnCreate();
  is_activate_independent = true;
  layer_depth_offset = 0;
  bg_color = bg_color_1_hsv.ToColor();
  prev_color_hsv = curr_color_hsv = bg_color_1_hsv;
  blocks.Create(world().cosmetic_random());
}

void oUI_BG_With_Block::OnUpdate() {
  oUI::OnUpdate();
  const double dt = world().delta_time_us() / 1e6;
  blocks.Update(dt);
  if (bg_fade > 0) {
    bg_fade -= dt;
    // With 0.25 s left of 0.5, p is 0.5. The last step may take bg_fade below zero; the clamp then
    // holds p at 1, so the fade lands exactly on its target.
    const double p = twerp(EASE_LINEAR, 0, 1, clamp01((bg_fade_time - bg_fade) / bg_fade_time));
    const HsvColor c{twerp(EASE_LINEAR, prev_color_hsv.hue, curr_color_hsv.hue, p),
                     twerp(EASE_LINEAR, prev_color_hsv.saturation, curr_color_hsv.saturation, p),
                     twerp(EASE_LINEAR, prev_color_hsv.value, curr_color_hsv.value, p)};
    bg_color = c.ToColor();
  }
}

void oUI_BG_With_Block::OnUserEvent(int number) {
  if (number == UI_USER_DRAW_SPRITE) {
    DrawFill();
    blocks.Draw(world().graphics(), image_alpha);
    oUI::OnUserEvent(number);
    // Going on to the parent's handler would paint the fill again, over the blocks.
    return;
  }
  oUI_BG_Color::OnUserEvent(number);
}

void oUI_BG_With_Block::OnRoomStart() {
  oUI_BG_Color::OnRoomStart();
  // From the last fade's target, not from the colour on screen.
  if (world().room() == Lobby) DoBgColorFade(curr_color_hsv, bg_color_2_hsv, 0.5);
  if (world().room() == Cover) DoBgColorFade(curr_color_hsv, bg_color_1_hsv, 0.5);
}

void oUI_BG_With_Block::DoBgColorFade(HsvColor from, HsvColor to, double seconds) {
  prev_color_hsv = from;
  curr_color_hsv = to;
  // The mix divides by bg_fade_time, which is not set here: seconds has to equal it, as the 0.5 of
  // both callers does.
  bg_fade = seconds;
}
