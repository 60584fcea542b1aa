/*
 * Keeps the registered implementation in a function-local static; Get returns it or, while none is
 * set, one lasting neutral object that still remembers its cut-scene flags.
 */
#include "shell/ClientStateServices.h"

namespace VORN {

namespace {
std::shared_ptr<ClientStateServices>& Registered() {
  static std::shared_ptr<ClientStateServices> services;
  return services;
}
}  // namespace

void ClientStateServices::Set(std::shared_ptr<ClientStateServices> services) { Registered() = std::move(services); }

ClientStateServices& ClientStateServices::Get() {
  static ClientStateServices neutral;
  return Registered() ? *Registered() : neutral;
}

}  // namespace VORN
