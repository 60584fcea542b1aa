#pragma once
// The sign-in result and the interfaces of the sign-in chain: the account
// manager asks an authenticator, which offers providers, each of which
// reports at most once per attempt.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "messages/common/Enums_generated.h"

namespace VORN::Types {

struct sAuthResult {
  bool isSuccess = false;
  eNetSNSAccessType snsType = eNetSNSAccessType::NONE;
  std::string snsId;
  std::string accessToken;
  // Absent when the provider gives none; a guest's is present and empty,
  // and goes on the wire so.
  std::optional<std::string> authToken;
  std::string idToken;
  std::string email;
  std::string password;
};

using OnAuthComplete = std::function<void(const sAuthResult&)>;
using OnLogoutComplete = std::function<void()>;

class IAuthenticator {
 public:
  virtual ~IAuthenticator() = default;
  virtual void Authenticate(OnAuthComplete onAuthComplete_, OnLogoutComplete onLogoutComplete_) = 0;
  virtual void Initialize() = 0;
  virtual void Logout() = 0;
};

class IAuthProvider {
 public:
  virtual ~IAuthProvider() = default;
  virtual void Authenticate(OnAuthComplete onAuthComplete_, OnLogoutComplete onLogoutComplete_) = 0;
  virtual eNetSNSAccessType GetAuthProviderType() const = 0;
  virtual void Initialize() = 0;
  virtual void Logout() = 0;
  virtual void ClearLoginData() = 0;
};

}  // namespace VORN::Types
