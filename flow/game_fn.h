// Game rules shared by the character, the session controller and the
// scoreboard.
#pragma once

// True when every spawn point that has a player is respawning and drifting,
// and also when no spawn point has a player: then nobody is left to rescue
// anybody and a boss phase is lost.
bool is_psp_all_drifting();
