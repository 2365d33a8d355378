// The feed's and the missions' tables: the live ones the game uses and the
// quick ones for trying the feed by hand.
#pragma once

class oMissionManager;
class oMsg_data_manager;

// Fills the gift intervals, caps and cap windows (live or test table) and
// sets gift_test to the opposite of live.
void set_gift_intervals(oMsg_data_manager& manager, bool live);
// Fills the mission table and sets test_missions to the opposite of live.
void set_missions(oMissionManager& manager, bool live);
