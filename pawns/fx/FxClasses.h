#pragma once
// The effect kinds an effect template may name, registered as scene
// components with their template fields: each field is the member's own
// name ("_fxType", "_speed", "_dependanceChainFxName", ...). Nodes are
// paths under the effect's object ("_fx", "_stretchTarget", "_line"; lists
// separated by ';': "_fxTrsfs", VFXLine's "targetObjects"); dependants are
// "_dependanceDatas" as "TYPE,FxName,createDelay,isFixStartPos,isInteraction"
// entries separated by ';' (TYPE an eFxDependanceType name).
#include <string>
#include <string_view>
#include <vector>

#include "pawns/fx/FxTypes.h"

namespace VORN {

// Every kind's registered name, in registration order.
const std::vector<std::string>& FxKindNames();
// Into the component registry; a second call changes nothing.
void RegisterFxClasses();

// The dependants a description names; throws std::invalid_argument,
// naming the entry, for a malformed one.
std::vector<sFxDependanceData> ParseFxDependances(std::string_view text);

}  // namespace VORN
