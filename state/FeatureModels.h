#pragma once
// The content models of the shop, the guild battle, events and the battle
// pass (each in state/models/), in one include for the client state's glue.
#include "state/models/cBattlePass.h"
#include "state/models/cEventData.h"
#include "state/models/cGuildBattleData.h"
#include "state/models/cMapLimitTimeInfo.h"
#include "state/models/cShopData.h"
