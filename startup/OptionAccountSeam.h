#pragma once
// The options panel's account page reaches the account manager and the
// login server through this answer, installed by the client's boot.

namespace VORN {

void InstallOptionAccount();
void UninstallOptionAccount();

}  // namespace VORN
