#pragma once
// A text asset's content as the runtime reads it: a leading UTF-8 byte order
// mark dropped, every invalid UTF-8 sequence turned into U+FFFD.
#include <string>

#include "engine/TextAsset.h"

namespace Arvelin {

std::string AssetText(const engine::TextAsset& asset);

}  // namespace Arvelin
