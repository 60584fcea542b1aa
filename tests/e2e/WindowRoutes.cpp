/*
 * Records which window opened which as edges in a file per process, then reads them back to judge
 * which windows a route reaches. Two observers share one Recorder: the press observer turns a
 * pressed object into the route id of its window, and the window observer turns that id back into
 * a name, writes the edge and answers with the opened window's own id. The reading half keeps no
 * state: WindowsReached walks the edges, and ReachFaults compares names.
 */
#include "tests/e2e/WindowRoutes.h"

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>

#include "engine/GameObject.h"
#include "engine/Route.h"
#include "engine/Transform.h"
#include "framework/UIWindow.h"
#include "ui/framework/WindowOpenRoutes.h"

namespace vorn::e2e {

namespace {

using engine::route::RouteId;

struct Recorder {
  std::filesystem::path file;
  // Route ids from 2 on: the window a route started in.
  std::vector<std::string> openers;
  std::map<std::string, RouteId> ids;
  std::set<RouteEdge> written;

  RouteId IdOf(const std::string& window) {
    if (auto it = ids.find(window); it != ids.end()) return it->second;
    // The id is the index in openers plus 2: the third window gets 4, and OpenerOf(4) reads
    // openers[2]. Entries must never be removed or reordered.
    const RouteId id = static_cast<RouteId>(openers.size() + 2);
    openers.push_back(window);
    ids.emplace(window, id);
    return id;
  }
  std::string OpenerOf(RouteId route) const {
    return route >= 2 && route - 2 < openers.size() ? openers[route - 2] : std::string();
  }
  void Write(const RouteEdge& edge) {
    // An edge seen again in this process adds no line.
    if (!written.insert(edge).second) return;
    std::ofstream out(file, std::ios::app);
    out << edge.first << '\t' << edge.second << '\n';
  }
};

Recorder& R() {
  static Recorder recorder;
  return recorder;
}

// The window a pressed object lies in, or none (the field's own objects).
std::string WindowOf(const engine::GameObject* go) {
  for (const engine::Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (const auto* window = t->gameObject()->GetComponent<Arvelin::UIWindow>()) return window->GetType().name;
  return {};
}

}  // namespace

void RecordWindowRoutes() {
  static bool installed = false;
  if (installed) return;
  const char* dir = std::getenv("VORN_WINDOW_ROUTES");
  if (!dir || !*dir) return;
  // Set only once a folder is named, so a call made without one does not block a later call.
  installed = true;
  std::filesystem::create_directories(dir);
  R().file = std::filesystem::path(dir) / (std::to_string(::getpid()) + ".routes");
  engine::route::SetPressObserver([](const engine::GameObject* target) -> RouteId {
    const std::string window = WindowOf(target);
    return window.empty() ? engine::route::kFrame : R().IdOf(window);
  });
  VORN::window_routes::SetObserver([](std::string_view className, RouteId route) -> RouteId {
    // An opening that came by no route writes nothing and passes kNone on.
    if (route == engine::route::kNone) return engine::route::kNone;
    R().Write({R().OpenerOf(route), std::string(className)});
    return R().IdOf(std::string(className));
  });
}

std::set<RouteEdge> ReadWindowRoutes(const std::filesystem::path& dir) {
  std::set<RouteEdge> edges;
  std::error_code ec;
  // With the error code, a folder that cannot be opened yields no edges instead of throwing.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".routes") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      const size_t tab = line.find('\t');
      // A tab in first place is valid, being an edge from the client; a line with no tab or no
      // opened name is skipped.
      if (tab == std::string::npos || tab + 1 >= line.size()) continue;
      edges.emplace(line.substr(0, tab), line.substr(tab + 1));
    }
  }
  return edges;
}

std::set<std::string> WindowsReached(const std::set<RouteEdge>& edges) {
  std::map<std::string, std::vector<std::string>> from;
  for (const auto& [opener, opened] : edges) from[opener].push_back(opened);
  std::set<std::string> reached;
  // Breadth first from "": the edges ""→A, A→B, C→D reach A and B, but not D. Queueing a name only
  // on its first insertion ends cycles.
  std::deque<std::string> next{""};
  while (!next.empty()) {
    const std::string at = std::move(next.front());
    next.pop_front();
    for (const std::string& opened : from[at])
      if (reached.insert(opened).second) next.push_back(opened);
  }
  return reached;
}

std::map<std::string, std::string> ReadUnreachedList(const std::filesystem::path& file) {
  std::map<std::string, std::string> list;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    // Without a tab the whole line is the name and the reason stays empty, which ReachFaults
    // reports.
    list[line.substr(0, tab)] = tab == std::string::npos ? std::string() : line.substr(tab + 1);
  }
  return list;
}

std::vector<std::string> ReachFaults(const std::vector<std::string>& registered, const std::set<std::string>& reached,
                                     const std::map<std::string, std::string>& unreached) {
  std::vector<std::string> faults;
  const std::set<std::string> known(registered.begin(), registered.end());
  for (const std::string& name : registered) {
    const bool listed = unreached.count(name) != 0;
    if (!reached.count(name) && !listed) faults.push_back(name + ": no route opens it and it is not listed");
    if (reached.count(name) && listed) faults.push_back(name + ": listed as unreached, yet a route opens it");
  }
  // These faults follow those of the registered windows, in name order; one entry can yield both.
  for (const auto& [name, why] : unreached) {
    if (!known.count(name)) faults.push_back(name + ": listed as unreached, yet not registered");
    if (why.empty()) faults.push_back(name + ": listed without a reason");
  }
  return faults;
}

}  // namespace vorn::e2e
