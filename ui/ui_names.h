// Names that the rooms' creation code gives the widgets it places
// (World::NameInstance), so that the controller and the openers find them.
// A name that no widget carries is skipped.
#pragma once

// The message window "Win_msg" and the yes/no window "Win_yn".
inline constexpr const char* kWinMsgText = "win_msg_text";
inline constexpr const char* kWinMsgButton = "win_msg_button";
inline constexpr const char* kWinYnText = "win_yn_text";
inline constexpr const char* kWinYnYesButton = "win_yn_yes_button";
inline constexpr const char* kWinYnNoButton = "win_yn_no_button";

// The join window "May_I_Join_U": its one-slot host entry.
inline constexpr const char* kJoinRequestDisplay = "join_request_display";

// The lottery window "Lottery".
inline constexpr const char* kLotteryDrawButton = "lottery_draw_button";
inline constexpr const char* kLotteryCoinSource = "lottery_coin_source";
inline constexpr const char* kLotteryRedrawButton = "lottery_redraw_button";
inline constexpr const char* kLotteryCloseButton = "lottery_close_button";

// The character window "Character_new".
inline constexpr const char* kCharacterNewTitle = "character_new_title";
inline constexpr const char* kCharacterNewName = "character_new_name";
inline constexpr const char* kCharacterNewImage = "character_new_image";
inline constexpr const char* kCharacterNewDuplicate = "character_new_duplicate";
inline constexpr const char* kCharacterNewUseButton = "character_new_use_button";

// The item window "ItemGet".
inline constexpr const char* kItemGetImage = "itemget_image";
inline constexpr const char* kItemGetCount = "itemget_count";
inline constexpr const char* kItemGetName = "itemget_name";
inline constexpr const char* kItemGetDescr = "itemget_descr";
inline constexpr const char* kItemGetButton = "itemget_get_button";

// The upgrade window "ItemUpgrade".
inline constexpr const char* kItemUpgradeImage = "itemupgrade_image";
inline constexpr const char* kItemUpgradeName = "itemupgrade_name";
inline constexpr const char* kItemUpgradeDescr = "itemupgrade_descr";
inline constexpr const char* kItemUpgradeBadge = "itemupgrade_level_badge";

// The game room: its coin display (the fourth of the basic displays) and the
// seven instruction widgets that switch together.
inline constexpr const char* kGameGoldDisplay = "game_gold_display";
inline constexpr const char* kGameInstructions[] = {
    "instruction_bg",         "instruction_dash_text",  "instruction_dash_drag_text",
    "instruction_gold_text",  "instruction_score_text", "instruction_move",
    "instruction_hammer_text"};

// The lobby's game-services button (achievements or sign-in).
inline constexpr const char* kLobbyGameServicesButton = "lobby_game_services_button";

// The settings screen's privacy entry, removed while ads are off.
inline constexpr const char* kSettingPrivacyEntry = "setting_privacy_entry";
