#pragma once
// Registers the client state as the services the lower layers declare: the
// event bus's and the tables' questions about the account.
namespace VORN {
class DataManager;
void RegisterStateServices(DataManager& dm);
void UnregisterStateServices();
}  // namespace VORN
