#include "world/manager/RouteSearch.h"

#include <algorithm>

namespace VORN {

PortalGraph PortalGraph::Build(std::span<const RoutePortalRow> portals, std::span<const RoutePortalLinkRow> links) {
  PortalGraph graph;
  // The first row of an index answers.
  std::unordered_map<int64_t, const RoutePortalRow*> portalByIndex;
  portalByIndex.reserve(portals.size());
  for (const RoutePortalRow& row : portals) portalByIndex.try_emplace(row.PORTAL_INDEX, &row);
  std::unordered_map<int64_t, const RoutePortalLinkRow*> linkByStart;
  linkByStart.reserve(links.size());
  for (const RoutePortalLinkRow& row : links) linkByStart.try_emplace(row.START_PORTAL_INDEX, &row);

  for (const RoutePortalRow& row : portals) {
    if (!row.PORTAL_LIST) continue;
    const auto link = linkByStart.find(row.PORTAL_INDEX);
    const auto target = link == linkByStart.end() ? portalByIndex.end() : portalByIndex.find(link->second->DEST_PORTAL_INDEX);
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
    edge._portalDestPosition = target->second->destPosition;
    graph._lists[row.MAP_INDEX].push_back(edge);
  }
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
  _stack.clear();
  _closed.clear();

  // The anchor depends on the start and the graph alone: walked once.
  _anchor = startMap;
  _anchorWalk.clear();
  for (const PortalGraph::PortalList* list = graph.Find(_anchor); list && list->size() == 1;
       list = graph.Find(_anchor)) {
    _anchorWalk.push_back(_anchor);
    const int64_t next = list->front()._linkMapIndex;
    if (std::find(_anchorWalk.begin(), _anchorWalk.end(), next) != _anchorWalk.end()) break;
    _anchor = next;
  }

  Find(startMap, startPos, 0);

  legs.clear();
  const bool aborted = _report.deadEndMap != 0 || _report.noWayOut;
  if (!aborted && _hasBest) legs.assign(_best.begin(), _best.end());
  return _report;
}

bool RouteSearch::IsClosed(int64_t portalIndex) const {
  return std::find(_closed.begin(), _closed.end(), portalIndex) != _closed.end();
}

void RouteSearch::Close(int64_t portalIndex) {
  if (!IsClosed(portalIndex)) _closed.push_back(portalIndex);
}

void RouteSearch::Record(const engine::Vector3& entry) {
  ++_report.routesRecorded;
  float sum = engine::Vector3::Distance(entry, _destPos);
  for (const sAutoMovePathData& step : _stack) sum += step._distance;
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
  for (size_t i = n; i-- > 0;) {
    if (!_marks[i] && _stack[i]._mapIndex != _startMap && IsClosed(_stack[i]._portalIndex)) _marks[i] = 1;
    if (_marks[i] && i > 0 && _stack[i - 1]._mapIndex == _stack[i]._mapIndex) _marks[i - 1] = 1;
  }
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i)
    if (!_marks[i]) _stack[kept++] = _stack[i];
  _stack.resize(kept);
}

void RouteSearch::Find(int64_t mapIndex, const engine::Vector3& entry, int64_t depth) {
  if (++_report.expansions > _limits.maxExpansions) {
    _report.expansionCapped = true;
    _stop = true;
    return;
  }
  // A route without repeated maps holds at most every listed map and the goal.
  if (depth > static_cast<int64_t>(_graph->MapCount())) {
    _report.depthCapped = true;
    return;
  }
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
  if (count == 1 && !_stack.empty()) {
    Close(_stack.back()._portalIndex);
    CheckPrePath();
    return;
  }

  size_t skipped = 0;
  for (size_t i = 0; i < count; ++i) {
    const sAutoMovePortalData& q = portals[i];
    if (_anchor == mapIndex) _closed.clear();
    if (q._mapIndex == _startMap) _stack.clear();
    bool skip = q._linkMapIndex == mapIndex;
    if (!skip && !_stack.empty()) {
      skip = IsClosed(q._portalIndex) ||
             std::any_of(_stack.begin(), _stack.end(),
                         [&q](const sAutoMovePathData& step) { return step._mapIndex == q._linkMapIndex; });
    }
    if (skip) {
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
    if (IsClosed(q._portalIndex)) {
      Close(q._linkPortalIndex);
      if (i + 1 == count) {
        if (!_stack.empty()) Close(_stack.back()._portalIndex);
        CheckPrePath();
      }
      continue;
    }
    if (!_stack.empty() && _stack.back()._mapIndex == mapIndex) _stack.pop_back();
    _stack.push_back({mapIndex, q._portalIndex, q._portalPosition, engine::Vector3::Distance(entry, q._portalPosition)});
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
  if (!_stack.empty() && _stack.back()._mapIndex == mapIndex) {
    _stack.pop_back();
    if (!_stack.empty() && _stack.back()._mapIndex == mapIndex) _stack.pop_back();
  }
}

}  // namespace VORN
