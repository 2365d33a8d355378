/*
 * Binds a feed tile to a loader and rebuilds its card for each message. create_msg_loader keeps
 * the loader's id and gives the loader the tile's; a message then comes through show_msg to
 * refresh_layout, which strips the old card before build_card makes the new one. Activation runs
 * the emitter hook and deactivation clears the emitters.
 */
#include "services/oMsg_ui_view.h"

#include <string>

#include "engine/world.h"
#include "services/oMsg_Ctrl.h"
#include "services/oMsg_ui_loader.h"
#include "ui/oUI.h"

void oMsg_ui_view::create_msg_loader(int idx) {
  oUI& tile = msg_tile();
  eng::World& w = tile.world();
  // One loader per tile: a second call replaces the first.
  if (msg_view.msg_loader != eng::kNoInstance) w.Destroy(msg_view.msg_loader);
  auto* loader = w.Create<oMsg_ui_loader>(tile.x, tile.y, tile.depth);
  loader->msg_idx = idx;
  loader->ui_el = tile.id();
  msg_view.msg_loader = loader->id();
  // Tiles are set up after their page's controller, which holds its list
  // already; the next refresh would come only with a back step or game over.
  if (const auto* feed = w.First<oMsg_Ctrl>()) {
    loader->load_msg(feed->msg_at(idx), static_cast<int>(feed->msg_list.Size()));
  }
}

oMsg_ui_loader* oMsg_ui_view::loader() const {
  // msg_tile() is not const, hence the cast; refresh_layout takes a null result as a tile without
  // a loader.
  auto* self = const_cast<oMsg_ui_view*>(this);
  return self->msg_tile().world().Find<oMsg_ui_loader>(msg_view.msg_loader);
}

void oMsg_ui_view::clear_layout_data() {
  oUI& tile = msg_tile();
  clear_card_fields();
  tile._lang = -4;
  tile.set_text_key(std::nullopt);
  tile._number_text.reset();
  tile.display_only = false;
  tile._color = 0;
  // An empty function rather than null, since msg_view_state_changed calls it unchecked.
  CreateCustomParticleObjs = [](oPartEffectInterface&) {};
  tile.renderFn = nullptr;
  tile._value = eng::Value::NewArray();
  clearParticleObj();
}

void oMsg_ui_view::refresh_layout(const eng::Value& m) {
  oUI& tile = msg_tile();
  clear_layout_data();
  // Hidden before the checks, so that either early return leaves no stale card on show.
  tile.visible = false;
  if (!loader()) {
    tile.world().log().Write("### refresh_layout: " + tile.DebugName() + " has no msg_loader");
    return;
  }
  if (!m.IsArray()) {
    tile.world().log().Write("### refresh_layout: " + tile.DebugName() + " got an invalid msg " +
                             m.ToString());
    return;
  }
  tile.visible = build_card(m);
}

void oMsg_ui_view::msg_view_state_changed(int new_state) {
  if (new_state == UI_STATE_ACTIVE) {
    // Cleared first, or a second activation would add to the emitters of the one before.
    clearParticleObj();
    CreateCustomParticleObjs(*this);
  } else if (new_state == UI_STATE_DEACTIVATING) {
    clearParticleObj();
  }
}
