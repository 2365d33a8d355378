// The lobby: the co-op team's slots and indicator, the booster carousel with
// its tile and labels, the side buttons, and the start and back actions.
#pragma once

#include "engine/world.h"

inline constexpr const char* kLobbyStart = "lobby_start";
inline constexpr const char* kLobbySettings = "lobby_settings";
inline constexpr const char* kLobbyBack = "lobby_back";
inline constexpr const char* kLobbyLeaderboard = "lobby_leaderboard";
inline constexpr const char* kLobbyCarousel = "lobby_carousel";
inline constexpr const char* kLobbyItemTile = "lobby_item_tile";
inline constexpr const char* kLobbyItemName = "lobby_item_name";
inline constexpr const char* kLobbyItemDescr = "lobby_item_descr";
inline constexpr const char* kLobbyIndicator = "lobby_indicator";
inline constexpr const char* kLobbySlots[4] = {"lobby_slot_0", "lobby_slot_1", "lobby_slot_2",
                                               "lobby_slot_3"};
inline constexpr const char* kLobbyBag = "lobby_bag";
// The message tiles by their list position: 2 and 3 on the left, 0 and 1 on
// the right.
inline constexpr const char* kMsgTiles[4] = {"msg_tile_0", "msg_tile_1", "msg_tile_2",
                                             "msg_tile_3"};

void build_room_Lobby(eng::World& w);

// The page's feed and its four tiles, as the lobby and the character screen
// place them on "UI_Page".
void place_lobby_msg_tiles(eng::World& w);
