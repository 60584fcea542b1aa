#pragma once
// What the client app registers of the sign-in layer: the account and
// analytics managers in the main object's creation order, and the sign-in
// windows.
namespace VORN::Experimental {
void RegisterSignInManagers();
}  // namespace VORN::Experimental
