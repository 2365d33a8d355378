// The message tile: the mix-in that a card host takes on beside the widget
// base, so that the card gets a loader of its own, is rebuilt for each
// message the loader binds and owns the particle emitters its layout makes.
//
// A host derives from oUI (or a widget of it) and from oMsg_ui_view, and
// supplies what the tile needs of it: itself as a widget and the building of
// its card from a message with its own layouts. Its OnUIStateChanged passes
// the state on to msg_view_state_changed unless it runs its emitters itself.
#pragma once

#include "engine/value.h"
#include "services/oMsg_ui_loader.h"
#include "widgets/oPartEffectInterface.h"

// The mix-in's own fields.
struct MsgViewFields {
  eng::InstanceId msg_loader = eng::kNoInstance;  // the tile's loader
};

class oMsg_ui_view : public oPartEffectInterface, public MsgLoaderTile {
 public:
  // --- What the host supplies: msg_tile (itself as a widget), and this:
  // builds the card for a message record with the host's layout for its
  // MSG_LAYOUT_* id (the host's get_layout_object) and runs the host's
  // AfterRefreshLayout; false when the host has no layout for it.
  virtual bool build_card(const eng::Value& msg) = 0;
  // Drops the host's layout and the fields its layouts fill (tag_spr,
  // spr_idx, sparkle_spr_idx, bg_obj and its own), so that a hidden card
  // runs no layout code.
  virtual void clear_card_fields() {}

  // --- The mix-in.
  // Makes the tile's loader at the tile's position and depth, bound to list
  // position idx; it takes its message at once when the room's feed has a list.
  void create_msg_loader(int idx);
  // Rebuilds the card for a message: none past the end of the list (or a
  // tile without a loader) leaves it hidden, with an error line.
  void refresh_layout(const eng::Value& msg);
  void show_msg(const eng::Value& msg) override { refresh_layout(msg); }
  // The widget base's card fields, the layout hooks and the emitters back to
  // none.
  void clear_layout_data();
  // The card's emitters follow its activation.
  void msg_view_state_changed(int new_state);

  oMsg_ui_loader* loader() const;

  MsgViewFields msg_view;
};
