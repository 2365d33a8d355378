#include "hostiles/oCloud_XL.h"

#include "engine/world.h"
#include "net/knet_tables.h"
#include "objects/oObject.h"

ENG_REGISTER(oCloud_XL);

void oCloud_XL::OnCreate() {
  oEnemy::OnCreate();
  sprite_index = mask_index = world().graphics().FindSprite("s_cloud_xl");
  SetBodyConfig(CFG_SPRITE, static_cast<double>(knet_spr_id(sprite_index)));
}
