/*
 * Installs the sign-in windows first, then gives the main object a maker under each manager's
 * name, which pairs the client's class with the framework base it stands for.
 */
#include "startup/SignInRegistration.h"

#include "shell/GameMain.h"
#include "startup/AccountManager.h"
#include "startup/AnalyticsManager.h"
#include "startup/SignInPopups.h"

namespace VORN::Experimental {

void RegisterSignInManagers() {
  InstallSignInWindows();
  GameMain::SetManagerMaker("AccountManager",
                            {nullptr, &GameMain::MakeManager<AccountManager, Arvelin::BaseAccountManager>});
  GameMain::SetManagerMaker("AnalyticsManager",
                            {nullptr, &GameMain::MakeManager<AnalyticsManager, Arvelin::BaseAnalyticsManager>});
}

}  // namespace VORN::Experimental
