#include "game/objects/TWayPointGraph.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <queue>

#include "data/schema/GameXmlIds.h"

int64_t WayPointDistance(const wxPoint& a, const wxPoint& b) {
    const double dx = double(b.x) - double(a.x), dy = double(b.y) - double(a.y);
    return static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
}

void TWayPointGraph::Clear() {
    m_nodes.clear();
    m_index.clear();
}

int TWayPointGraph::IndexOf(const TTesObjRef& point) const {
    auto it = m_index.find(point.Get());
    return it == m_index.end() ? -1 : it->second;
}

int TWayPointGraph::Add(const TTesObjRef& point) {
    const int index = static_cast<int>(m_nodes.size());
    m_nodes.push_back({point, point.GetPoint(xn::PointPosition), {}});
    m_index.emplace(point.Get(), index);
    return index;
}

void TWayPointGraph::Build(const TObjectVector& wayPoints) {
    Clear();
    for (const TTesObjRef& point : wayPoints)
        if (!point.IsEmpty() && IndexOf(point) < 0) Add(point);
    // Relations may lead to points of other way systems; they join the graph
    // at the end, so the loop also reads their relations.
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        TObjectVector links;
        m_nodes[i].object.GetLinks(xn::PointRelations, 0, links);
        std::vector<int> relations;
        for (const TTesObjRef& link : links) {
            if (link.IsEmpty()) continue;
            const int known = IndexOf(link);
            relations.push_back(known >= 0 ? known : Add(link));
        }
        m_nodes[i].relations = std::move(relations);
    }
}

bool TWayPointGraph::Connected(int from, int to) const {
    if (from == to) return true;
    std::vector<bool> queued(m_nodes.size(), false);
    std::deque<int> queue;
    queued[from] = true;
    auto enqueueRelations = [&](int node) {
        for (int next : m_nodes[node].relations)
            if (!queued[next]) {
                queued[next] = true;
                queue.push_back(next);
            }
    };
    enqueueRelations(from);
    while (!queue.empty()) {
        const int node = queue.front();
        queue.pop_front();
        if (node == to) return true;
        enqueueRelations(node);
    }
    return false;
}

// The open list of the plain search is a vector in offering order, scanned
// for the smallest g + h with the later entry winning ties; a heap ordered by
// (g + h, then offering order reversed) takes the same node. A node whose
// cost drops keeps its place in the offering order; its older heap entries
// are recognised by their stale estimate and skipped.
bool TWayPointGraph::Search(int from, int to, TPointList& path) const {
    path.clear();
    const size_t n = m_nodes.size();
    enum : uint8_t { kUnseen, kOpen, kClosed };
    std::vector<uint8_t> state(n, kUnseen);
    std::vector<int64_t> g(n, 0), h(n, 0);
    std::vector<int> predecessor(n, -1);
    std::vector<int64_t> offered(n, 0);
    struct TEntry {
        int64_t estimate, offered;
        int node;
        bool operator<(const TEntry& other) const {
            return estimate != other.estimate ? estimate > other.estimate : offered < other.offered;
        }
    };
    std::priority_queue<TEntry> open;
    int64_t nextOffer = 0;
    state[from] = kOpen;
    open.push({0, nextOffer++, from});
    const wxPoint& goal = m_nodes[to].position;
    bool reached = false;
    while (!open.empty() && !reached) {
        const TEntry entry = open.top();
        open.pop();
        const int node = entry.node;
        if (state[node] != kOpen || entry.estimate != g[node] + h[node]) continue;
        reached = node == to;
        if (reached) break;
        state[node] = kClosed;
        for (int next : m_nodes[node].relations) {
            if (state[next] == kClosed) continue;
            const int64_t cost = g[node] + WayPointDistance(m_nodes[node].position, m_nodes[next].position);
            if (state[next] == kOpen) {
                if (cost >= g[next]) continue;
            } else {
                state[next] = kOpen;
                offered[next] = nextOffer++;
                h[next] = WayPointDistance(m_nodes[next].position, goal);
            }
            g[next] = cost;
            predecessor[next] = node;
            open.push({cost + h[next], offered[next], next});
        }
    }
    if (!reached) return false;
    for (int node = to; node >= 0; node = predecessor[node])
        path.push_back(m_nodes[node].position);
    std::reverse(path.begin(), path.end());
    return true;
}
