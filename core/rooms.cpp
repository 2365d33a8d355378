/*
 * Builds the engine's room definitions from one table of numbers and names: MakeRoomList gives
 * each row the play field's size and the layers that LayersOf picks by room number. The order of
 * play is kept apart from that table, in kRunOrder, which room_next follows.
 */
#include "core/rooms.h"

#include "core/helper_fn.h"

namespace {

// Widgets draw into the interface surfaces, so layer depths only order them:
// windows over everything, the move instruction's animation over the page
// (whose instruction backdrop it plays on), the page over the play field.
constexpr double kInstancesDepth = 0;
constexpr double kPageDepth = -100;
constexpr double kSequenceDepth = -150;
constexpr double kWindowDepth = -200;

struct RoomRow {
  int number;
  const char* name;
};

// A room without a row here gets no RoomDef and fails room_is_listed.
constexpr RoomRow kRooms[] = {
    {Coop_notice, "Coop_notice"},
    {Coop_start, "Coop_start"},
    {Game, "Game"},
    {Coop_qrcode, "Coop_qrcode"},
    {Coop_wait, "Coop_wait"},
    {Setting_lang, "Setting_lang"},
    {Lobby, "Lobby"},
    {Coop_invite, "Coop_invite"},
    {Setting_ads, "Setting_ads"},
    {Init, "Init"},
    {Kavel, "Kavel"},
    {Setting, "Setting"},
    {Cover, "Cover"},
    {Character, "Character"},
    {Credit, "Credit"},
    {Coop_join, "Coop_join"},
    {Overlays, "Overlays"},
    {Privacy, "Privacy"},
};

// The windows every screen can open; they are placed in `Overlays`.
constexpr const char* kSharedWindows[] = {
    "Win_yn",    "Win_msg", "Win_Age",       "Win_wifi", "May_I_Join_U", "Lottery",
    "Gift_open", "Gold",    "Character_new", "ItemGet",  "ItemUpgrade",
};

// Game ends up with five layers, Overlays with twelve (the page and one for each of the eleven
// shared windows), and a room such as Lobby with the page alone.
std::vector<eng::LayerDef> LayersOf(int room) {
  std::vector<eng::LayerDef> layers = {{"UI_Page", kPageDepth}};
  switch (room) {
    case Game:
      layers.push_back({"Instances", kInstancesDepth});
      layers.push_back({"UI_GamePause", kWindowDepth});
      layers.push_back({"UI_GameOverLayer", kWindowDepth});
      layers.push_back({"Sequence", kSequenceDepth});
      break;
    case Overlays:
      for (const char* w : kSharedWindows) layers.push_back({w, kWindowDepth});
      break;
    case Privacy:
      layers.push_back({"UI_Agreement", kWindowDepth});
      break;
    default:
      break;
  }
  return layers;
}

}  // namespace

int room_next(int room) {
  // The bound on i + 1 keeps the look-ahead inside the array, so the last room of the run, like a
  // room outside it, falls through to KVL_NONE.
  for (std::size_t i = 0; i + 1 < kRunOrder.size(); ++i) {
    if (kRunOrder[i] == room) return kRunOrder[i + 1];
  }
  return KVL_NONE;
}

bool room_is_listed(int room) {
  for (const RoomRow& row : kRooms) {
    if (row.number == room) return true;
  }
  return false;
}

const std::vector<std::string>& room_shared_windows() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::string> names(std::begin(kSharedWindows), std::end(kSharedWindows));
  return names;
}

std::vector<eng::RoomDef> MakeRoomList() {
  std::vector<eng::RoomDef> rooms;
  for (const RoomRow& row : kRooms) {
    eng::RoomDef r;
    r.number = row.number;
    r.name = row.name;
    r.width = PLAY_FIELD_WIDTH;
    r.height = PLAY_FIELD_HEIGHT;
    r.layers = LayersOf(row.number);
    rooms.push_back(std::move(r));
  }
  return rooms;
}
