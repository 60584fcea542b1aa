#pragma once
// What a census of the client's registrations reads beside the registries
// themselves: a second registration silently replaces the first, so these
// keep the count.
#include <string>
#include <string_view>
#include <vector>

namespace engine::registration {

// Times `key` was registered in the asset catalogue since it was last reset
// (0 when it is not listed).
int CatalogueRegistrations(std::string_view key);

// Class names that two distinct classes registered in the type registry,
// each once, in the order the second claim came.
std::vector<std::string> TypeNameClashes();

}  // namespace engine::registration
