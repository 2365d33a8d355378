// The two message cards: the lobby's 96 x 96 card and the game-over page's
// 310 x 80 card with its coloured bar. A card shows one message record; the
// record's layout id picks one of the host's card layouts, which runs its
// steps on the card. Everything a layout or painter works out is a field of
// the card, kept between refreshes and reset by clear_layout_data.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "services/oMsg_ui_view.h"
#include "ui/oUI.h"

class oMsg_card_host;

// A card layout or a background painter: three steps run on the card.
struct CardLayout {
  const char* name;
  void (*create)(oMsg_card_host& card);
  void (*early_update)(oMsg_card_host& card);  // null: none
  void (*draw)(oMsg_card_host& card);
};

class oMsg_card_host : public oUI, public oMsg_ui_view {
  ENG_OBJECT(oMsg_card_host, oUI)
 public:
  void OnCreate() override;
  void OnEarlyUpdate() override;
  void OnCleanUp() override;
  void OnUserEvent(int number) override;
  void OnUIStateChanged(int new_state) override;

  // --- What the message tile gives the card: its loader (create_msg_loader)
  // binds each record through build_card.
  oUI& msg_tile() override { return *this; }
  bool build_card(const eng::Value& record) override;
  void clear_card_fields() override { clear_layout_data(); }
  // Shows the record: the layout of its id, or nothing for an unknown id.
  void bind_record(eng::Value record);
  void refresh_layout();
  void clear_layout_data();
  std::function<void(oMsg_card_host& self)> AfterRefreshLayout;
  // The host's map of layout ids; none for an id it does not know.
  virtual const CardLayout* get_layout_object(int layout_id) const { return nullptr; }

  // The record's value under a key, undefined when absent.
  eng::Value msg_value(int key) const;
  // Where a sprite's origin goes to centre it in the card; 0 for none.
  double get_center_spr_xoffset(int sprite) const;
  double get_center_spr_yoffset(int sprite) const;

  eng::Value msg;  // the record shown
  const CardLayout* olayout = nullptr;
  bool display_only_default = false;

  // --- Layout fields.
  int tag_spr = KVL_NONE, spr_idx = KVL_NONE, sparkle_spr_idx = KVL_NONE;
  const CardLayout* bg_obj = nullptr;
  int spr_idx_anim_curve = KVL_NONE;
  double spr_idx_anim_ts = 0, spr_idx_anim_tl = 2000;
  double spr_idx_xOffset = 0, spr_idx_yOffset = 0;
  double spr_idx_xscale = 1, spr_idx_yscale = 1, spr_idx_angle = 0;
  double spr_idx_xoff = 0, spr_idx_yoff = 0;
  // Where the card's own fitting moved and scaled the main sprite so that its
  // text has room (the lobby card; 1 and 0 elsewhere).
  double spr_idx_fit_scale = 1, spr_idx_fit_dy = 0;
  double tag_spr_offset_x = 10, tag_spr_offset_y = 6;
  std::optional<std::string> _text_key;
  bool lineup_notaion_rm = false;
  bool draws_count_cross = false;
  eng::Color bg_color = eng::MakeColor(0, 255, 255);

  // --- Painter fields.
  int slice_spr_bg = KVL_NONE, slice_spr_line = KVL_NONE;
  eng::Color slice_spr_line_color = eng::kWhite, slice_spr_line_color_light = eng::kWhite;
  int surf = KVL_NONE;  // the shine painter's surface, one per card
  double line_w = 100;
  double line_xstart = 0, line_ystart = 0, line_xend = 0, line_yend = 0;
  double line_xoffset_max = 0;
  double line_xoffset = 0, line_xoffset2 = 0, line_xoffset3 = 0;
  double anim_ts = 0, anim_ts2 = 0, anim_ts3 = 0;
  double anim_tl = 3500, delaytime1 = 800, delaytime2 = 2000;
  int anim_easingfn = 22;
  int surfaces_made = 0;  // how often the card made its surface (the tests read it)

 protected:
  // The body: the layout's drawing; the game-over card puts its bar first.
  virtual void DrawCard();
  // Run once a layout has set the card up; a host that fits its pieces
  // together does it here.
  virtual void AfterLayoutCreate() {}
};
