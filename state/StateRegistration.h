#pragma once
// Registers the client state as the services the lower layers declare: the
// event bus's and the tables' questions about the account.
#include <memory>

namespace VORN {
class DataManager;
class IClientState;
class ClientStateServices;
void RegisterStateServices(DataManager& dm);
void UnregisterStateServices();
// The client state as the main object and the modes reach it
// (GameServices::clientState); the client app registers it.
std::shared_ptr<IClientState> MakeClientStateService();
// The shell's questions about the account (ClientStateServices::Set); the
// client app and the screen tests install it.
std::shared_ptr<ClientStateServices> MakeClientStateServices();
}  // namespace VORN
