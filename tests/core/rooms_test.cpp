/*
 * Checks the list of rooms as data: numbers, names, layers in order, drawing depths and the order
 * in which the rooms run at start. Most checks load the list into a world and look rooms up there,
 * by number or by name. The numbers are pinned, because the start-game operation carries them.
 */
#include "core/rooms.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/helper_fn.h"

namespace {

// Keeps the order of the definition, so the comparison in the test also pins the order of the
// layers.
std::vector<std::string> LayerNames(const eng::RoomDef& r) {
  std::vector<std::string> out;
  for (const eng::LayerDef& l : r.layers) out.push_back(l.name);
  return out;
}

// The pointer leads into the given room, so it is valid as long as that room is. A name that is
// not found gives nullptr.
const eng::LayerDef* FindLayer(const eng::RoomDef& r, const std::string& name) {
  for (const eng::LayerDef& l : r.layers) {
    if (l.name == name) return &l;
  }
  return nullptr;
}

TEST(Rooms, NumbersNamesAndLayers) {
  using L = std::vector<std::string>;
  struct Case {
    int number;
    const char* name;
    L layers;
  };
  const Case cases[] = {
      {0, "Coop_notice", {"UI_Page"}},
      {1, "Coop_start", {"UI_Page"}},
      {2, "Game", {"UI_Page", "Instances", "UI_GamePause", "UI_GameOverLayer", "Sequence"}},
      {3, "Coop_qrcode", {"UI_Page"}},
      {4, "Coop_wait", {"UI_Page"}},
      {5, "Setting_lang", {"UI_Page"}},
      {6, "Lobby", {"UI_Page"}},
      {7, "Coop_invite", {"UI_Page"}},
      {8, "Setting_ads", {"UI_Page"}},
      {9, "Init", {"UI_Page"}},
      {10, "Kavel", {"UI_Page"}},
      {11, "Setting", {"UI_Page"}},
      {12, "Cover", {"UI_Page"}},
      {13, "Character", {"UI_Page"}},
      {14, "Credit", {"UI_Page"}},
      {15, "Coop_join", {"UI_Page"}},
      {16,
       "Overlays",
       {"UI_Page", "Win_yn", "Win_msg", "Win_Age", "Win_wifi", "May_I_Join_U", "Lottery",
        "Gift_open", "Gold", "Character_new", "ItemGet", "ItemUpgrade"}},
      {18, "Privacy", {"UI_Page", "UI_Agreement"}},
  };
  eng::World w;
  w.SetRooms(MakeRoomList());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const eng::RoomDef* r = w.FindRoom(c.number);
    // Stops the test here, since the following lines dereference the pointer.
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->name, c.name);
    // Comparing pointers shows that both lookups reach the same entry and not two equal ones.
    EXPECT_EQ(w.FindRoom(c.name), r);
    EXPECT_EQ(LayerNames(*r), c.layers);
  }
  // The loop shows that each expected room exists, and the equal count shows that there are no
  // others.
  EXPECT_EQ(MakeRoomList().size(), std::size(cases));
  // The room that is never entered is not there to enter.
  EXPECT_EQ(w.FindRoom(17), nullptr);
  // The enum names the same numbers the start-game operation carries.
  EXPECT_EQ(Game, 2);
  EXPECT_EQ(Init, 9);
  EXPECT_EQ(Overlays, 16);
  EXPECT_EQ(Privacy, 18);
}

TEST(Rooms, WindowsDrawOverThePageAndThePageOverThePlayField) {
  for (const eng::RoomDef& r : MakeRoomList()) {
    SCOPED_TRACE(r.name);
    // Dereferenced unchecked: the rule is that each room has a "UI_Page", which the layer table in
    // the test above spells out.
    const double page = FindLayer(r, "UI_Page")->depth;
    for (const eng::LayerDef& l : r.layers) {
      if (l.name == "UI_Page") continue;
      // A greater depth lies further back and is drawn earlier. The play field therefore needs a
      // greater depth than the page, and windows a smaller one.
      if (l.name == "Instances")
        EXPECT_GT(l.depth, page);
      else
        EXPECT_LT(l.depth, page) << l.name;
    }
  }
  // The move instruction plays over the page, under the pause and game-over windows.
  eng::World w;
  w.SetRooms(MakeRoomList());
  const eng::RoomDef& game = *w.FindRoom(Game);
  EXPECT_GT(FindLayer(game, "Sequence")->depth, FindLayer(game, "UI_GamePause")->depth);
}

// A room's successor is the next entry in kRunOrder. The last entry, rooms outside that order and
// the unused number 17 give KVL_NONE.
TEST(Rooms, RunOrderStartsInitOverlaysKavel) {
  EXPECT_EQ(std::vector<int>(kRunOrder.begin(), kRunOrder.end()),
            (std::vector<int>{Init, Overlays, Kavel}));
  struct Case {
    int room;
    int next;
  };
  const Case cases[] = {{Init, Overlays},  {Overlays, Kavel}, {Kavel, KVL_NONE},
                        {Cover, KVL_NONE}, {Game, KVL_NONE},  {17, KVL_NONE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    EXPECT_EQ(room_next(c.room), c.next);
  }
}

}  // namespace
