#pragma once
// Which windows a player's routes open, recorded while the road runs: every
// opening that came by a press (through the widget driver), by the frame
// loop (a reply, a push, a timer, a tutorial or scene step, the boot), or by
// the Open of a window that itself came so, as an edge from the window the
// route started in ("" the client itself) to the window opened. An opening
// asked for from outside the loop, as a test that names a window does, is
// no route, and neither is anything its Open opens. Each process appends its
// edges to a file of its own in the folder named by VORN_WINDOW_ROUTES.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorn::e2e {

// Installs the recorder once when VORN_WINDOW_ROUTES names a folder.
void RecordWindowRoutes();

using RouteEdge = std::pair<std::string, std::string>;  // opener ("" the client), opened

// Every edge the files of `dir` hold, once each.
std::set<RouteEdge> ReadWindowRoutes(const std::filesystem::path& dir);

// The windows reached from the client by the edges.
std::set<std::string> WindowsReached(const std::set<RouteEdge>& edges);

// The committed list of registered windows no route reaches: name -> why.
std::map<std::string, std::string> ReadUnreachedList(const std::filesystem::path& file);

// What is wrong: a registered window neither reached nor listed, a listed
// window that is reached or no longer registered (the list only shrinks).
std::vector<std::string> ReachFaults(const std::vector<std::string>& registered, const std::set<std::string>& reached,
                                     const std::map<std::string, std::string>& unreached);

}  // namespace vorn::e2e
