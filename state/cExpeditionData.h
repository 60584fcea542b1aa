#pragma once
// Moved to the content models.
#include "state/models/cExpeditionData.h"
