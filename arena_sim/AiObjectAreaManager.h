#pragma once
#include "arena_sim/AiObjectArea.h"
