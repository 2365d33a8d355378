#include "hostiles/oWind_XL.h"

#include "engine/world.h"
#include "net/knet_tables.h"
#include "objects/oObject.h"

ENG_REGISTER(oWind_XL);

void oWind_XL::OnCreate() {
  oEnemy::OnCreate();
  sprite_index = mask_index = world().graphics().FindSprite("s_wind_xl");
  SetBodyConfig(CFG_SPRITE, static_cast<double>(knet_spr_id(sprite_index)));
}
