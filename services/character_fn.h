// The roster: which of the 68 playable characters (ids 1-68 of the network's
// character table) are unlocked, and which are non-animal ones. The saved
// char_unlocked holds the unlocked ids in the order of unlocking.
#pragma once

#include <vector>

// 68: the character table without its placeholder entry and the one beyond.
int get_all_char_count();
// The unlocked ids as saved, each once, leaving out anything that is no
// playable character.
std::vector<int> get_unlocked_char_ids();
std::vector<int> get_char_spr_list_all();
// The sprites of the locked (true) or unlocked (false) characters in id
// order; listing the locked ones clears the stickers of locked cover characters.
std::vector<int> get_char_spr_list(bool locked);
// 1: unlocked, 2: locked, otherwise all.
std::vector<int> get_character_spr_list(int mode);
bool is_char_already_unlocked(int id);
// Unlocks a character, sets its cover sticker and saves the record.
void unlock_char(int id);
bool is_nonanimal(int id);
