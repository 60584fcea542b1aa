/*
 * Forwards the options panel's account calls to AccountManager and SignInServer.
 * InstallOptionAccount hands IOptionAccount one shared AccountAnswer, and UninstallOptionAccount
 * replaces it with null. The object has no fields of its own: calls that need the manager instance
 * look it up each time, so it may be installed while there is none.
 */
#include "startup/OptionAccountSeam.h"

#include <memory>

#include "startup/AccountManager.h"
#include "startup/SignInServer.h"
#include "ui/screens/options/OptionWindows.h"

namespace VORN {

namespace {

using Experimental::AccountManager;

class AccountAnswer final : public IOptionAccount {
 public:
  eNetSNSAccessType UserType() override { return AccountManager::UserType(); }
  std::string LoginId() override { return AccountManager::LoginId(); }
  // With no manager the caller still gets its answer, false, at once.
  void Link(std::function<void(bool)> done) override {
    AccountManager* m = AccountManager::inst();
    if (!m) {
      if (done) done(false);
      return;
    }
    m->Link(nullptr, nullptr, std::move(done));
  }
  void Logout() override {
    if (AccountManager* m = AccountManager::inst()) m->Logout();
  }
  void ForgetWithdrawnAccount() override {
    if (AccountManager* m = AccountManager::inst()) m->ForgetWithdrawnAccount();
  }
  void SendLeave(NetPacket::C2LS::sNetSend_LeaveT net,
                 std::function<void(std::shared_ptr<NetPacket::C2LS::sNetRecv_LeaveT>)> onReply,
                 std::function<void()> onFail) override {
    // A reply that does not hold sNetRecv_LeaveT goes to onFail, just as a failed send does. Both
    // lambdas keep their own copy of onFail.
    SignInServer::inst().SendLeave(
        std::move(net),
        [onReply, onFail](const SignInServer::PPResult& r) {
          auto reply = r.Get<NetPacket::C2LS::sNetRecv_LeaveT>();
          if (reply) {
            if (onReply) onReply(reply);
          } else if (onFail) {
            onFail();
          }
        },
        [onFail](const SignInServer::PPResult&) {
          if (onFail) onFail();
        });
  }
};

}  // namespace

void InstallOptionAccount() { IOptionAccount::Set(std::make_shared<AccountAnswer>()); }
void UninstallOptionAccount() { IOptionAccount::Set(nullptr); }

}  // namespace VORN
