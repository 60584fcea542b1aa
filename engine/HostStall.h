#pragma once
// How long the host left this process without CPU (a machine out of memory
// or out of cores): a watch thread sleeps in short steps and adds up the
// time it woke late. A run that ends at a limit names it, so a stalled host
// is told apart from a slow or stuck client.
#include <string>

namespace engine::HostStall {

// Starts the watch, once per process; later calls do nothing.
void Start();
// Seconds the watch woke late since it started. Only a wake-up later than a
// few frames counts: a busy host's scheduling jitter is no stall.
double Seconds();
// "; the host gave this process no CPU for 211 s", or empty below a second.
std::string Note();

}  // namespace engine::HostStall
