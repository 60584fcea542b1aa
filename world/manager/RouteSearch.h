#pragma once
// The portal route of automatic movement: the graph of the maps' portals,
// built once from the portal tables' rows, and the depth-first search over
// it that a background job runs. Plain code over value types (it needs the
// engine's vectors only), so that the job touches nothing the main thread
// owns: the graph is const while a job runs, and a search writes only its
// own scratch and the legs it is handed.
//
// The search keeps the rules of the route enumeration (closed portals,
// pruned steps, the first of equal sums wins) and bounds it: the depth at the
// number of maps and at most kDefaultMaxDepth maps a route, the expansions
// at a setting. A capped search answers no route: what it recorded so far
// need not be the least. Rows whose positions the navigation layer would not
// take are refused when the graph is built, and a search between such ends
// finds nothing, so no leg is ever of a length that is not finite.
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/math/Vector3.h"

namespace VORN {

// One edge of the portal graph.
struct sAutoMovePortalData {
  int64_t _mapIndex = 0;
  int32_t _mapSubIndex = 0;
  int64_t _portalIndex = 0;
  engine::Vector3 _portalPosition;
  int64_t _linkPortalIndex = 0;
  int64_t _linkMapIndex = 0;
  int64_t _linkMapSubIndex = 0;
  engine::Vector3 _portalDestPosition;
};

// One leg of a route; all zero means none.
struct sAutoMoveMapDestinationData {
  int64_t _mapIndex = 0;
  engine::Vector3 _destinationPos;
  float _distance = 0.0f;

  bool IsNone() const { return _mapIndex == 0 && _destinationPos == engine::Vector3::zero() && _distance == 0.0f; }
};

// One step of the route being searched.
struct sAutoMovePathData {
  int64_t _mapIndex = 0;
  int64_t _portalIndex = 0;
  engine::Vector3 _portalPos;
  float _distance = 0.0f;
};

// The columns of the portal tables the graph reads.
struct RoutePortalRow {
  int64_t PORTAL_INDEX = 0;
  bool PORTAL_LIST = false;
  int64_t MAP_INDEX = 0;
  int32_t MAP_INDEX_SUB = 0;
  engine::Vector3 position;      // POS_X, POS_Y, POS_Z
  engine::Vector3 destPosition;  // DEST_POS_X, DEST_POS_Y, DEST_POS_Z
};
struct RoutePortalLinkRow {
  int64_t START_PORTAL_INDEX = 0;
  int64_t DEST_PORTAL_INDEX = 0;
};

class PortalGraph {
 public:
  using PortalList = std::vector<sAutoMovePortalData>;

  // Rows in table order. A listed portal takes the first link it starts and
  // the portal that link leads to (the first row of a repeated index); a
  // portal missing either is left out and named in `Unlinked`. A row with a
  // position or arrival that is not finite or beyond the navigation bound
  // is refused (named in `Refused`): as if it were not in the table.
  static PortalGraph Build(std::span<const RoutePortalRow> portals, std::span<const RoutePortalLinkRow> links);

  bool empty() const { return _lists.empty(); }
  size_t MapCount() const { return _lists.size(); }
  // The map's portals in table order; none for a map without a list.
  const PortalList* Find(int64_t mapIndex) const;
  // Maps a portal leads to that have no list of their own, in first-met order.
  const std::vector<int64_t>& LinkedMapsWithoutList() const { return _linkedWithoutList; }
  // Listed portals whose link or link target is missing, in table order.
  const std::vector<int64_t>& Unlinked() const { return _unlinked; }
  // Rows refused for their positions, in table order.
  const std::vector<RoutePortalRow>& Refused() const { return _refused; }

 private:
  std::unordered_map<int64_t, PortalList> _lists;
  std::vector<int64_t> _linkedWithoutList;
  std::vector<int64_t> _unlinked;
  std::vector<RoutePortalRow> _refused;
};

struct RouteSearchLimits {
  static constexpr int64_t kDefaultMaxExpansions = 100'000;
  // Maps a route may cross: far beyond any real route, and the bound of the
  // search's recursion on its worker's stack.
  static constexpr int64_t kDefaultMaxDepth = 512;
  int64_t maxExpansions = kDefaultMaxExpansions;
  int64_t maxDepth = kDefaultMaxDepth;
};

// What a search found out besides its legs (for the log).
struct RouteSearchReport {
  int64_t expansions = 0;
  int64_t routesRecorded = 0;
  bool depthCapped = false;
  bool expansionCapped = false;
  // A map without a list reached through a portal ended the search (0: none).
  int64_t deadEndMap = 0;
  // Every portal of the start map leads back into it.
  bool noWayOut = false;
  // The start or the goal is no point the navigation layer takes.
  bool badEnds = false;
  bool Capped() const { return depthCapped || expansionCapped; }
};

// Counts by map or portal index, emptied in constant time; the storage is
// kept across searches.
class IndexCounts {
 public:
  void Clear();
  bool Contains(int64_t key) const;
  // Adds one (Insert: to at most one).
  void Add(int64_t key);
  void Insert(int64_t key);
  void Remove(int64_t key);

 private:
  size_t Slot(int64_t key) const;
  size_t Claim(int64_t key);
  void Grow();
  std::vector<int64_t> _keys;
  std::vector<uint32_t> _counts;
  std::vector<uint32_t> _stamps;
  uint32_t _stamp = 1;
  size_t _used = 0;
};

// The search of one plan. Its scratch is kept across runs: a search object
// that is reused allocates nothing once warm.
class RouteSearch {
 public:
  // The legs of the route of least summed length, in order, replace `legs`
  // (emptied when there is none, and when a cap was reached).
  RouteSearchReport Run(const PortalGraph& graph, int64_t startMap, const engine::Vector3& startPos, int64_t destMap,
                        const engine::Vector3& destPos, std::vector<sAutoMoveMapDestinationData>& legs,
                        RouteSearchLimits limits = {});

 private:
  void Find(int64_t mapIndex, const engine::Vector3& entry, int64_t depth);
  void Record(const engine::Vector3& entry);
  bool IsClosed(int64_t portalIndex) const;
  void Close(int64_t portalIndex);
  void CheckPrePath();
  void Push(const sAutoMovePathData& step);
  void Pop();
  void ClearStack();

  const PortalGraph* _graph = nullptr;
  int64_t _startMap = 0;
  int64_t _destMap = 0;
  engine::Vector3 _destPos;
  int64_t _anchor = 0;
  RouteSearchLimits _limits;
  RouteSearchReport _report;
  bool _stop = false;
  float _bestSum = 0.0f;
  bool _hasBest = false;
  std::vector<sAutoMoveMapDestinationData> _best;
  std::vector<sAutoMovePathData> _stack;
  IndexCounts _closed;
  // How often each map stands on the stack.
  IndexCounts _stackMaps;
  std::vector<char> _marks;
  std::vector<int64_t> _anchorWalk;
};

// The search of one plan on a worker thread. The caller keeps the graph
// unchanged until the job is polled done or completed; the job copies the
// ends and writes only its own legs. Main thread only.
class RouteSearchJob {
 public:
  RouteSearchJob();
  ~RouteSearchJob();
  RouteSearchJob(const RouteSearchJob&) = delete;
  RouteSearchJob& operator=(const RouteSearchJob&) = delete;

  // A search under way is completed first and its legs dropped.
  void Schedule(const PortalGraph& graph, int64_t startMap, const engine::Vector3& startPos, int64_t destMap,
                const engine::Vector3& destPos, RouteSearchLimits limits = {});
  // Scheduled and its legs not taken yet.
  bool IsPending() const { return _pending; }
  // Pending, and its job has ended: the next poll takes the result.
  bool IsFinished() const;
  // Once a frame: true when the search has ended, its legs and report then
  // handed over (the job is idle again).
  bool Poll(std::vector<sAutoMoveMapDestinationData>& legs, RouteSearchReport& report);
  // Waits for the search and drops what it found.
  void Complete();

 private:
  struct State;
  std::unique_ptr<State> _state;
  bool _pending = false;
};

}  // namespace VORN
