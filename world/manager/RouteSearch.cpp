/*
 * Turns portal table rows into a directed graph of maps and searches it depth first for the portal
 * route of least summed straight-line length. Build sorts out the rows once, and after that the
 * graph is only read. Run resets the scratch and recurses through Find, which keeps the current
 * path on a stack, marks exhausted portals closed and hands each arrival at the goal map to
 * Record. The stack and its per-map counts must change together, since the counts are what stops a
 * route from crossing a map twice. RouteSearchJob runs the same search on a worker, with its
 * inputs and results in a heap state that only one job at a time may use.
 */
#include "world/manager/RouteSearch.h"

#include <algorithm>
#include <cmath>

#include "engine/JobPool.h"
#include "engine/Navigation.h"

namespace VORN {

PortalGraph PortalGraph::Build(std::span<const RoutePortalRow> rows, std::span<const RoutePortalLinkRow> links) {
  PortalGraph graph;
  std::vector<RoutePortalRow> portals;
  portals.reserve(rows.size());
  for (const RoutePortalRow& row : rows) {
    if (engine::NavMesh::IsWithinBounds(row.position) && engine::NavMesh::IsWithinBounds(row.destPosition))
      portals.push_back(row);
    else
      graph._refused.push_back(row);
  }
  // The first row of an index answers.
  std::unordered_map<int64_t, const RoutePortalRow*> portalByIndex;
  // The map holds pointers into `portals`, so that vector must not grow or be reordered from here
  // on.
  portalByIndex.reserve(portals.size());
  for (const RoutePortalRow& row : portals) portalByIndex.try_emplace(row.PORTAL_INDEX, &row);
  std::unordered_map<int64_t, const RoutePortalLinkRow*> linkByStart;
  linkByStart.reserve(links.size());
  for (const RoutePortalLinkRow& row : links) linkByStart.try_emplace(row.START_PORTAL_INDEX, &row);

  for (const RoutePortalRow& row : portals) {
    if (!row.PORTAL_LIST) continue;
    const auto link = linkByStart.find(row.PORTAL_INDEX);
    const auto target = link == linkByStart.end() ? portalByIndex.end() : portalByIndex.find(link->second->DEST_PORTAL_INDEX);
    // Both kinds of miss end up here: no link starts at this portal, or its link names a portal
    // that is absent or refused.
    if (target == portalByIndex.end()) {
      graph._unlinked.push_back(row.PORTAL_INDEX);
      continue;
    }
    sAutoMovePortalData edge;
    edge._mapIndex = row.MAP_INDEX;
    edge._mapSubIndex = row.MAP_INDEX_SUB;
    edge._portalIndex = row.PORTAL_INDEX;
    edge._portalPosition = row.position;
    edge._linkPortalIndex = link->second->DEST_PORTAL_INDEX;
    edge._linkMapIndex = target->second->MAP_INDEX;
    edge._linkMapSubIndex = target->second->MAP_INDEX_SUB;
    // The arrival point comes from the target portal's row, not from this one. If portal 10 of map
    // 1 links to portal 20 of map 2, the edge is stored under map 1 and ends at portal 20's
    // destPosition.
    edge._portalDestPosition = target->second->destPosition;
    graph._lists[row.MAP_INDEX].push_back(edge);
  }
  // This needs a second pass: whether a linked map has a list is known only after every edge has
  // been added.
  for (const RoutePortalRow& row : portals) {
    if (!row.PORTAL_LIST) continue;
    const auto link = linkByStart.find(row.PORTAL_INDEX);
    if (link == linkByStart.end()) continue;
    const auto target = portalByIndex.find(link->second->DEST_PORTAL_INDEX);
    if (target == portalByIndex.end()) continue;
    const int64_t linked = target->second->MAP_INDEX;
    if (graph._lists.contains(linked)) continue;
    if (std::find(graph._linkedWithoutList.begin(), graph._linkedWithoutList.end(), linked) ==
        graph._linkedWithoutList.end())
      graph._linkedWithoutList.push_back(linked);
  }
  return graph;
}

const PortalGraph::PortalList* PortalGraph::Find(int64_t mapIndex) const {
  const auto it = _lists.find(mapIndex);
  return it == _lists.end() ? nullptr : &it->second;
}

RouteSearchReport RouteSearch::Run(const PortalGraph& graph, int64_t startMap, const engine::Vector3& startPos,
                                   int64_t destMap, const engine::Vector3& destPos,
                                   std::vector<sAutoMoveMapDestinationData>& legs, RouteSearchLimits limits) {
  _graph = &graph;
  _startMap = startMap;
  _destMap = destMap;
  _destPos = destPos;
  _limits = limits;
  _report = {};
  _stop = false;
  _hasBest = false;
  _bestSum = 0.0f;
  _best.clear();
  ClearStack();
  // Closed marks and stack counts left by an earlier run would make this one skip portals, so both
  // are emptied before the first Find.
  _closed.Clear();
  legs.clear();
  if (!engine::NavMesh::IsWithinBounds(startPos) || !engine::NavMesh::IsWithinBounds(destPos)) {
    _report.badEnds = true;
    return _report;
  }

  // The anchor depends on the start and the graph alone: walked once.
  _anchor = startMap;
  // Follows maps that have exactly one portal until one offers a choice. If map 1 leads only to 2
  // and map 2 has three portals, the anchor is 2. If 1 and 2 lead only to each other, the walk
  // list ends the loop, again at 2.
  _anchorWalk.clear();
  for (const PortalGraph::PortalList* list = graph.Find(_anchor); list && list->size() == 1;
       list = graph.Find(_anchor)) {
    _anchorWalk.push_back(_anchor);
    const int64_t next = list->front()._linkMapIndex;
    if (std::find(_anchorWalk.begin(), _anchorWalk.end(), next) != _anchorWalk.end()) break;
    _anchor = next;
  }

  Find(startMap, startPos, 0);

  // A stopped search has not compared every route, so its best so far is withheld and `legs` stays
  // empty.
  const bool aborted = _report.deadEndMap != 0 || _report.noWayOut || _report.Capped();
  if (!aborted && _hasBest) legs.assign(_best.begin(), _best.end());
  return _report;
}

void IndexCounts::Clear() {
  _used = 0;
  // Raising the stamp makes every slot stale without touching it. When the 32-bit stamp wraps to
  // 0, old stamps could match again, so they are wiped and counting restarts at 1.
  if (++_stamp == 0) {
    std::fill(_stamps.begin(), _stamps.end(), 0u);
    _stamp = 1;
  }
}

// Finds the key's slot, or the free slot where it would go, by linear probing. The mask needs a
// capacity that is a power of two, and the loop ends only because Claim keeps at least half of the
// slots free.
size_t IndexCounts::Slot(int64_t key) const {
  uint64_t h = static_cast<uint64_t>(key);
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  const size_t mask = _keys.size() - 1;
  size_t i = static_cast<size_t>(h) & mask;
  while (_stamps[i] == _stamp && _keys[i] != key) i = (i + 1) & mask;
  return i;
}

bool IndexCounts::Contains(int64_t key) const {
  // Before the first Claim the arrays are empty and Slot would have nothing to index, hence this
  // test.
  if (_used == 0) return false;
  const size_t i = Slot(key);
  return _stamps[i] == _stamp && _counts[i] > 0;
}

size_t IndexCounts::Claim(int64_t key) {
  // Growing comes before Slot because it moves every key. With 64 slots, 32 keys fit, and the next
  // claim doubles the table.
  if ((_used + 1) * 2 > _keys.size()) Grow();
  const size_t i = Slot(key);
  if (_stamps[i] != _stamp) {
    _keys[i] = key;
    _counts[i] = 0;
    _stamps[i] = _stamp;
    ++_used;
  }
  return i;
}

void IndexCounts::Add(int64_t key) { ++_counts[Claim(key)]; }

void IndexCounts::Insert(int64_t key) {
  const size_t i = Claim(key);
  if (_counts[i] == 0) _counts[i] = 1;
}

void IndexCounts::Remove(int64_t key) {
  if (_used == 0) return;
  const size_t i = Slot(key);
  // The slot stays claimed at count 0. Freeing it would cut the probe chain of keys stored behind
  // it.
  if (_stamps[i] == _stamp && _counts[i] > 0) --_counts[i];
}

void IndexCounts::Grow() {
  std::vector<std::pair<int64_t, uint32_t>> live;
  live.reserve(_used);
  // Keys whose count fell to 0 are dropped here, which is the only way short of Clear that their
  // slots come back.
  for (size_t i = 0; i < _keys.size(); ++i)
    if (_stamps[i] == _stamp && _counts[i] > 0) live.emplace_back(_keys[i], _counts[i]);
  const size_t capacity = std::max<size_t>(64, _keys.size() * 2);
  _keys.assign(capacity, 0);
  _counts.assign(capacity, 0u);
  _stamps.assign(capacity, 0u);
  _stamp = 1;
  _used = 0;
  for (const auto& [key, count] : live) _counts[Claim(key)] = count;
}

void RouteSearch::Push(const sAutoMovePathData& step) {
  _stack.push_back(step);
  _stackMaps.Add(step._mapIndex);
}

void RouteSearch::Pop() {
  _stackMaps.Remove(_stack.back()._mapIndex);
  _stack.pop_back();
}

void RouteSearch::ClearStack() {
  _stack.clear();
  _stackMaps.Clear();
}

bool RouteSearch::IsClosed(int64_t portalIndex) const { return _closed.Contains(portalIndex); }

void RouteSearch::Close(int64_t portalIndex) { _closed.Insert(portalIndex); }

void RouteSearch::Record(const engine::Vector3& entry) {
  ++_report.routesRecorded;
  // The sum is the last stretch from the arrival point to the goal plus each step's distance.
  // Steps of 10 and 5 with a last stretch of 3 give 18, and a later route of 18 does not replace
  // it. When the start is the goal map, the stack is empty and the route is one leg.
  float sum = engine::Vector3::Distance(entry, _destPos);
  for (const sAutoMovePathData& step : _stack) sum += step._distance;
  if (!std::isfinite(sum)) return;
  // Strictly less: the first of equal sums stays.
  if (_hasBest && !(sum < _bestSum)) return;
  _hasBest = true;
  _bestSum = sum;
  _best.clear();
  for (const sAutoMovePathData& step : _stack) _best.push_back({step._mapIndex, step._portalPos, step._distance});
  _best.push_back({_destMap, _destPos, engine::Vector3::Distance(entry, _destPos)});
}

void RouteSearch::CheckPrePath() {
  const size_t n = _stack.size();
  _marks.assign(n, 0);
  // Runs from the top down so that a mark spreads through neighbouring steps of the same map. For
  // maps 1, 2, 2, 3 with the upper 2 closed, both 2s go and 1, 3 remain. Steps of the start map
  // are never marked.
  for (size_t i = n; i-- > 0;) {
    if (!_marks[i] && _stack[i]._mapIndex != _startMap && IsClosed(_stack[i]._portalIndex)) _marks[i] = 1;
    if (_marks[i] && i > 0 && _stack[i - 1]._mapIndex == _stack[i]._mapIndex) _marks[i - 1] = 1;
  }
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i) {
    if (_marks[i])
      _stackMaps.Remove(_stack[i]._mapIndex);
    else
      _stack[kept++] = _stack[i];
  }
  _stack.resize(kept);
}

void RouteSearch::Find(int64_t mapIndex, const engine::Vector3& entry, int64_t depth) {
  if (++_report.expansions > _limits.maxExpansions) {
    _report.expansionCapped = true;
    _stop = true;
    return;
  }
  // A route without repeated maps holds at most every listed map and the goal.
  if (depth > static_cast<int64_t>(_graph->MapCount()) || depth > _limits.maxDepth) {
    _report.depthCapped = true;
    _stop = true;
    return;
  }
  // Tested before the list lookup, so a goal map without portals of its own can still be reached.
  if (mapIndex == _destMap) {
    Record(entry);
    return;
  }
  const PortalGraph::PortalList* found = _graph->Find(mapIndex);
  if (!found) {
    _report.deadEndMap = mapIndex;
    _stop = true;
    return;
  }
  const PortalGraph::PortalList& portals = *found;
  const size_t count = portals.size();
  // A map entered through a portal that has a single portal itself is treated as a dead end: the
  // portal that led here is closed and its step pruned. The start map is exempt because its stack
  // is still empty.
  if (count == 1 && !_stack.empty()) {
    Close(_stack.back()._portalIndex);
    CheckPrePath();
    return;
  }

  size_t skipped = 0;
  for (size_t i = 0; i < count; ++i) {
    const sAutoMovePortalData& q = portals[i];
    // At the anchor, closures found under one portal are forgotten before the next is tried. At
    // the start map the path itself also begins anew for each portal.
    if (_anchor == mapIndex) _closed.Clear();
    if (q._mapIndex == _startMap) ClearStack();
    bool skip = q._linkMapIndex == mapIndex;
    if (!skip && !_stack.empty()) {
      skip = IsClosed(q._portalIndex) || _stackMaps.Contains(q._linkMapIndex);
    }
    if (skip) {
      // With every portal skipped, nothing was pushed for this map, so the top of the stack is
      // still the portal that led here, and that one is closed.
      if (++skipped == count) {
        if (_stack.empty()) {
          _report.noWayOut = true;
          _stop = true;
          return;
        }
        Close(_stack.back()._portalIndex);
      }
      continue;
    }
    // With steps on the stack a closed portal was already skipped above, so this is reached only
    // with an empty stack.
    if (IsClosed(q._portalIndex)) {
      Close(q._linkPortalIndex);
      if (i + 1 == count) {
        if (!_stack.empty()) Close(_stack.back()._portalIndex);
        CheckPrePath();
      }
      continue;
    }
    // The step of the portal tried before may still be on top, for instance after a recorded
    // route. It is replaced, so the path holds one way out of this map.
    if (!_stack.empty() && _stack.back()._mapIndex == mapIndex) Pop();
    Push({mapIndex, q._portalIndex, q._portalPosition, engine::Vector3::Distance(entry, q._portalPosition)});
    Find(q._linkMapIndex, q._portalDestPosition, depth + 1);
    if (_stop) return;
  }

  if (_stack.empty()) return;
  const int64_t top = _stack.back()._portalIndex;
  if (skipped >= count) {
    for (const sAutoMovePortalData& p : portals) {
      if (p._portalIndex != top) continue;
      if (p._linkMapIndex == _destMap) break;
      Close(top);
    }
    CheckPrePath();
  }
  // Takes this map's own step off before returning, so that the caller finds its own step on top.
  if (!_stack.empty() && _stack.back()._mapIndex == mapIndex) {
    Pop();
    if (!_stack.empty() && _stack.back()._mapIndex == mapIndex) Pop();
  }
}

// Lives on the heap because the job's lambda keeps a raw pointer to it, and that address must hold
// until the job ends.
struct RouteSearchJob::State {
  const PortalGraph* graph = nullptr;
  int64_t startMap = 0;
  engine::Vector3 startPos;
  int64_t destMap = 0;
  engine::Vector3 destPos;
  RouteSearchLimits limits;
  RouteSearch search;
  std::vector<sAutoMoveMapDestinationData> legs;
  RouteSearchReport report;
  engine::JobHandle handle;
};

RouteSearchJob::RouteSearchJob() : _state(std::make_unique<State>()) {}

// Waiting here keeps the worker from writing into a state that is being freed.
RouteSearchJob::~RouteSearchJob() { Complete(); }

void RouteSearchJob::Schedule(const PortalGraph& graph, int64_t startMap, const engine::Vector3& startPos,
                              int64_t destMap, const engine::Vector3& destPos, RouteSearchLimits limits) {
  // Must come first: a running job still reads the fields assigned below.
  Complete();
  State* state = _state.get();
  state->graph = &graph;
  state->startMap = startMap;
  state->startPos = startPos;
  state->destMap = destMap;
  state->destPos = destPos;
  state->limits = limits;
  state->handle = engine::JobPool::Schedule([state] {
    state->report = state->search.Run(*state->graph, state->startMap, state->startPos, state->destMap,
                                      state->destPos, state->legs, state->limits);
  });
  _pending = true;
}

bool RouteSearchJob::Poll(std::vector<sAutoMoveMapDestinationData>& legs, RouteSearchReport& report) {
  if (!_pending || !_state->handle.IsCompleted()) return false;
  _state->handle.Complete();
  _pending = false;
  // Swapping passes the result over without a copy and leaves the caller's old buffer for the next
  // search. Until the job has ended, Poll leaves both outputs untouched.
  legs.swap(_state->legs);
  _state->legs.clear();
  report = _state->report;
  return true;
}

bool RouteSearchJob::IsFinished() const { return _pending && _state->handle.IsCompleted(); }

void RouteSearchJob::Complete() {
  if (!_pending) return;
  _state->handle.Complete();
  _pending = false;
  _state->legs.clear();
}

}  // namespace VORN
