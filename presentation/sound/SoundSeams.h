#pragma once
// The sound manager as the lower layers reach it: the main object and the
// modes (IGameSound), the client state (IStateSound), the pawns
// (IPawnSound), and its place in the manager creation. The client boot
// installs them.
#include <memory>

#include "pawns/core/PawnServices.h"
#include "shell/GameServices.h"
#include "state/StateServices.h"

namespace VORN {

// The manager's row of the creation: an object of its own, made in the init
// scene, initialised in its turn; also lists its engine assets.
void RegisterSoundManager();
std::shared_ptr<IGameSound> MakeGameSound();
IStateSound& StateSound();
IPawnSound& PawnSound();

}  // namespace VORN
