/*
 * Takes a page from message data to bound tiles: a list is fetched from the data manager, cut to
 * the controller's limit and kept, and then every loader in the room is given the entry at its own
 * position. The list has to be rebuilt before the loaders are updated, because they are served
 * from the kept copy. Creation, room start and the global refresh all follow this path.
 */
#include "services/oMsg_Ctrl.h"

#include <algorithm>
#include <string>

#include "engine/world.h"
#include "services/oMsg_data_manager.h"
#include "services/oMsg_ui_loader.h"
#include "ui/ui_calls.h"

ENG_REGISTER(oMsg_Ctrl);
ENG_REGISTER(oMsg_Ctrl_Lobby);
ENG_REGISTER(oMsg_Ctrl_Gameover);

void oMsg_Ctrl::OnCreate() {
  eng::Instance::OnCreate();
  // The back step, the game-over page and the game's end reach every feed
  // controller through the interface's hook.
  world().Get<UiCalls>().refresh_messages = msg_refresh_all;
  get_curr_msg_list();
  update_msg_loader();
}

void oMsg_Ctrl::OnRoomStart() {
  eng::Instance::OnRoomStart();
  get_curr_msg_list();
  update_msg_loader();
}

eng::Value oMsg_Ctrl::get_curr_msg_list() {
  eng::Value list;
  if (auto* data = world().First<oMsg_data_manager>()) list = data->get_message_list(&type());
  eng::Value kept = eng::Value::NewArray();
  // A negative limit is raised to 0 first, as it would otherwise turn into a huge unsigned count.
  // With a limit of 2 and four messages, entries 0 and 1 are kept.
  const std::size_t n = std::min<std::size_t>(list.Size(), std::max(msg_max_num, 0));
  for (std::size_t i = 0; i < n; ++i) kept.Push(list.At(i));
  msg_list = kept;
  return msg_list;
}

eng::Value oMsg_Ctrl::msg_at(int idx) const {
  if (idx < 0 || static_cast<std::size_t>(idx) >= msg_list.Size()) return KVL_NONE;
  return msg_list.At(static_cast<std::size_t>(idx));
}

void oMsg_Ctrl::update_msg_loader() {
  const int total = static_cast<int>(msg_list.Size());
  world().ForEach<oMsg_ui_loader>(
      [&](oMsg_ui_loader* loader) { loader->load_msg(msg_at(loader->msg_idx), total); });
}

void oMsg_Ctrl::refresh_messages() {
  world().log().Write("Refreshing messages: " + type().name);
  get_curr_msg_list();
  update_msg_loader();
}

void msg_refresh_all() {
  eng::World::Current().ForEach<oMsg_Ctrl>([](oMsg_Ctrl* c) { c->refresh_messages(); });
}
