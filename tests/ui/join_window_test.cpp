/*
 * Runs the app's real room list up to the lobby, lets a request from socket 7 open the join window
 * there, and checks which answer a tap or key sends. AnswerJoinRequest is replaced by a recorder
 * before the request is made, so an answer sent at any point ends up in answers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rooms.h"
#include "engine/keys.h"
#include "support/ui_device.h"
#include "ui/join_window.h"
#include "ui/ui_calls.h"
#include "ui/ui_rooms.h"
#include "ui/ui_screen_fn.h"

namespace {

struct JoinWindow {
  JoinWindow() : d(-1) {
    std::vector<eng::RoomDef> rooms = MakeRoomList();
    ui_fill_rooms(rooms);
    d.world.SetRooms(rooms);
    d.world.StartRoom(Init);
    EXPECT_TRUE(d.RunUntilRoom(Kavel));
    d.world.RoomGoto(Lobby);
    d.Run(45);
    d.world.Get<UiCalls>().AnswerJoinRequest = [this](int socket, int sprite, bool accept) {
      answers.push_back({socket, accept});
    };
    d.ui->ShowJoinRequestAsync(7, 0);
    d.Run(45);
  }
  oUI* Named(const char* n) { return d.world.FindNamed<oUI>(n); }
  struct Answer {
    int socket;
    bool accept;
    bool operator==(const Answer&) const = default;
  };
  UiDevice d;
  std::vector<Answer> answers;
};

TEST(JoinRequestWindow, AcceptTakesThePlayerInAndAnythingElseRefuses) {
  struct Case {
    const char* name;
    const char* tap;  // a widget, or none
    int key;          // a key instead, or 0
    std::vector<JoinWindow::Answer> expect;
    bool stays_open;
  };
  // Space is the key that could press the accept button, yet here it refuses like the other keys.
  // A tap beside both buttons is no answer at all: nothing is recorded and the window stays.
  const Case cases[] = {
      {"accept", kJoinAccept, 0, {{7, true}}, false},
      {"the refuse button", kJoinRefuse, 0, {{7, false}}, false},
      {"a tap on nothing", nullptr, 0, {}, true},
      {"the back key", nullptr, eng::kKeyBackspace, {{7, false}}, false},
      {"space, which would press accept", nullptr, eng::kKeySpace, {{7, false}}, false},
      {"any other key", nullptr, eng::kKeyLeft, {{7, false}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JoinWindow j;
    ASSERT_TRUE(ui_overlay_is_active(kJoinWindow));
    if (c.tap) {
      oUI* u = j.Named(c.tap);
      ASSERT_NE(u, nullptr);
      // The point lies 6 px inside the widget's top left corner, taken from its position on the
      // finished page.
      j.d.Tap(u->x + 6, u->y + 6);
    } else if (c.key) {
      j.d.Key(c.key);
    } else {
      j.d.Tap(4, 400);
    }
    EXPECT_EQ(j.answers, c.expect);
    EXPECT_EQ(ui_overlay_is_active(kJoinWindow), c.stays_open);
  }
}

}  // namespace
