#pragma once
// The seams the client's boot installs: the client state's answers to the
// shell and the network layer, the analytics manager's, and the UI's (through
// InstallUISeams). SeamCensus names every seam a lower layer declares, with
// what answers it in this process, for the boot's own check.
#include <memory>
#include <string>
#include <vector>

namespace VORN {
class IGameAnalytics;
struct NetServices;
}  // namespace VORN

namespace vorn::client {

// Installs every seam whose owner this build has, beside those the managers
// install as they start (the UI manager's network windows, the state's push
// handlers, event and table answers).
void InstallClientSeams();
void UninstallClientSeams();

// The network layer's services with the client state's models filled in.
void AddStateNetServices(VORN::NetServices& services);
// GameServices::analytics: the analytics manager once it is made.
std::shared_ptr<VORN::IGameAnalytics> MakeGameAnalytics();

struct SeamAnswer {
  std::string seam;      // the interface, or its member when owners differ
  std::string answerer;  // the answering class; empty while on the default
};
std::vector<SeamAnswer> SeamCensus();

}  // namespace vorn::client
