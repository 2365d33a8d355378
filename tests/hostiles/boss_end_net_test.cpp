// A boss's end effect on a host and its client: the boss wave's outcome
// reaches the client with the boss mode message, so both show the same end.
#include <gtest/gtest.h>

#include "flow/networked_create.h"
#include "flow/oScoreboard.h"
#include "hostiles/oBoss_VFX.h"
#include "hostiles/oCloud_XL.h"
#include "support/play_net.h"

namespace {

TEST(BossEndAcrossDevices, HostAndClientShowTheEndOfTheWavesOutcome) {
  enum class End { kDuringBossMode, kAfterAWin, kAfterAFailure };
  struct Case {
    End end;
    const eng::TypeInfo* effect;
  };
  const Case cases[] = {
      {End::kDuringBossMode, &oCloud_XL_VFX_1::StaticType()},
      {End::kAfterAWin, &oCloud_XL_VFX_1::StaticType()},
      {End::kAfterAFailure, &oCloud_XL_VFX_2::StaticType()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect->name);
    PlayNet n{1, {}, true};
    n.On(*n.host, [&] { n.host->world().Last<oScoreboard>()->ToggleBossMode(true); });
    n.Run(500);
    double boss_id = 0;
    n.On(*n.host, [&] {
      boss_id =
          static_cast<oEnemy*>(CreateNetworked(300, 260, "Instances", oCloud_XL::StaticType()))
              ->_obj_id;
    });
    n.Run(1500);
    n.On(*n.host, [&] {
      eng::World& w = n.host->world();
      oScoreboard* sb = w.Last<oScoreboard>();
      if (c.end == End::kAfterAWin) sb->ToggleBossMode(false, true);
      if (c.end == End::kAfterAFailure) sb->ToggleBossMode(false, false);
      for (oCloud_XL* b : w.All<oCloud_XL>()) {
        if (b->_obj_id == boss_id) w.Destroy(b);
      }
    });
    n.Run(600);
    // Every boss of the wave ends alike on both devices: the effect of the
    // outcome, none of the other.
    const eng::TypeInfo& other = c.effect == &oCloud_XL_VFX_1::StaticType()
                                     ? oCloud_XL_VFX_2::StaticType()
                                     : oCloud_XL_VFX_1::StaticType();
    const int on_host = n.On(*n.host, [&] { return n.host->world().Count(*c.effect); });
    EXPECT_GE(on_host, 1);
    for (PlayNet::Device* d : n.all()) {
      SCOPED_TRACE(d->address);
      n.On(*d, [&] {
        EXPECT_EQ(d->world().Count(*c.effect), on_host);
        EXPECT_EQ(d->world().Count(other), 0);
      });
    }
  }
}

}  // namespace
