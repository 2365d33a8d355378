#include "objects/oCoin.h"

#include <cmath>

#include "engine/world.h"
#include "net/knet_protocol.h"
#include "net/oKVL_GameClient.h"
#include "net/oknet_game.h"
#include "objects/oCoinVFX.h"
#include "objects/scoreboard_calls.h"

ENG_REGISTER(oCoin);

namespace {

bool InRect(double x, double y, double mx, double my) {
  return x >= -mx && x <= PLAY_FIELD_WIDTH + mx && y >= -my && y <= PLAY_FIELD_HEIGHT + my;
}

}  // namespace

void oCoin::OnCreate() {
  oObject::OnCreate();
  SetPatternConfig(CFG_LIFETIME, 4000);
  coin_sprite = sprite_index = world().graphics().FindSprite("s_coin");
  image_blend = eng::kWhite;
  image_alpha = 1;
  // Each device draws its own frame: a look, not a part of play.
  const int frames = world().graphics().SpriteFrames(sprite_index);
  image_index =
      static_cast<double>(world().cosmetic_random().Index(static_cast<std::size_t>(frames)));
}

void oCoin::EntityApply(const EntityState& st, double timestamp) {
  oObject::EntityApply(st, timestamp);
  sprite_index = mask_index = coin_sprite;
}

void oCoin::OnLateUpdate() {
  // A coin carried off the field untouched goes to the players' purse too.
  if (_collector_index != COLLECTOR_NONE || !InRect(x, y, 64, 100)) {
    if (knet_is_client()) {
      knet_client_emit(KNET_EVENT, KNET_EVENT_COIN,
                       {knet_game_time(world(), 0), _obj_id, _collector_index});
    } else if (const auto& add = world().Get<ScoreboardCalls>().AddCoin) {
      add(1);
    }
    world().Destroy(this);
    return;
  }
  oObject::OnLateUpdate();
  if (!alive()) return;
  const double now = GetCurrTimestamp();
  const double end = init_timestamp + GetPatternConfig(CFG_LIFETIME, CFG_FOREVER);
  if (now < end - blink_time) return;
  if (blink_ts == 0) {
    blink_ts = now;
  } else if (now - blink_ts >= blink_interval) {
    blink_ts += blink_interval;
    image_alpha = image_alpha > 0 ? 0 : 1;
  }
}

void oCoin::OnDestroy() {
  const double end = init_timestamp + GetPatternConfig(CFG_LIFETIME, CFG_FOREVER);
  // Taken in its last 200 ms it is credited but flies nowhere.
  if (GetCurrTimestamp() < end - 200 && InRect(x, y, 120, 100)) {
    world().Create<oCoinVFX>(x, y, depth);
  }
  oObject::OnDestroy();
}

void oCoin::OnDraw() {
  // The coin turns by itself: its frame follows its clock.
  eng::Graphics& g = world().graphics();
  if (const eng::SpriteDef* s = g.sprite(sprite_index)) {
    g.DrawSprite(sprite_index, image_index + Elapsed() / 1000 * s->speed, x, y, image_xscale,
                 image_yscale, image_angle, image_blend, image_alpha);
  }
}
