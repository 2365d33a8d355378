// The message tile: the mix-in that a card host takes on beside the widget
// base, so that the card gets a loader of its own, rebuilds itself for each
// message the loader binds and owns the particle emitters its layout makes.
//
// A host derives from oUI (or a widget of it) and from oMsg_ui_view, and
// supplies what the tile needs of it: itself as a widget, its map from
// layout ids to its layouts, and the reset of the fields its layouts fill.
// Its OnUIStateChanged passes the state on to msg_view_state_changed.
#pragma once

#include <functional>

#include "engine/value.h"
#include "widgets/oPartEffectInterface.h"

class oUI;
class oMsg_ui_loader;
class oMsg_ui_view;

// A card layout as the tile runs it: its creation on the card. What a layout
// does every frame and draws is the host's business.
class MsgLayout {
 public:
  virtual ~MsgLayout() = default;
  virtual void Create(oMsg_ui_view& tile) const = 0;
};

// The mix-in's own fields.
struct MsgViewFields {
  eng::InstanceId msg_loader = eng::kNoInstance;  // the tile's loader
  const MsgLayout* olayout = nullptr;             // the current message's layout
  int spr_idx_anim_curve = -4;                    // the icon's curve, set by a layout
};

class oMsg_ui_view : public oPartEffectInterface {
 public:
  // --- What the host supplies.
  virtual oUI& msg_tile() = 0;
  // The host's layout for a MSG_LAYOUT_* id; none for an id it does not map.
  virtual const MsgLayout* get_layout_object(int layout_id) { return nullptr; }
  // Puts the fields its layouts fill (tag_spr, spr_idx, sparkle_spr_idx,
  // bg_obj and its own) back to none.
  virtual void clear_card_fields() {}
  // Run after every refresh that found a message; replaced by the room's code.
  std::function<void(oMsg_ui_view& tile)> AfterRefreshLayout = [](oMsg_ui_view&) {};

  // --- The mix-in.
  // Makes the tile's loader at the tile's position and depth, bound to list
  // position idx; it takes its message at once when the room's feed has a list.
  void create_msg_loader(int idx);
  // Rebuilds the card for a message (none or an empty record hides it).
  void refresh_layout(const eng::Value& msg);
  // The card back to no layout: widget fields, hooks and emitters.
  void clear_layout_data();
  // The card's emitters follow its activation.
  void msg_view_state_changed(int new_state);

  oMsg_ui_loader* loader() const;
  // The message the loader holds (what a layout reads); an empty array without one.
  eng::Value msg() const;

  MsgViewFields msg_view;
};
