#include "services/oKVL_Ads.h"

ENG_REGISTER(oKVL_Ads);
