// The characters the player owns, as far as the lottery needs them: the
// saved char_unlocked holds the unlocked ids (1-68 of the network's
// character table) in the order of unlocking.
#pragma once

#include <vector>

// 68: the character table without its placeholder entry and the one beyond.
int get_all_char_count();
// The sprites of the locked (true) or unlocked (false) characters in id order.
std::vector<int> get_char_spr_list(bool locked);
bool is_char_already_unlocked(int id);
// Adds the character to the unlocked ones and saves the record.
void unlock_char(int id);
