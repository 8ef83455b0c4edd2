// The way points of a way system as a directed graph, read once when the way
// system loads: positions and the PointRelations links as indexes, with the
// points that relations lead to outside the way system's own list appended.
// Answers whether one way point leads to another and finds the cheapest
// route between them by A*, with the integer costs and the tie order that
// walks have always had (equal estimates: the node offered last goes first).
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"
#include "platform/TPtrList.h"

// The Euclidean distance, truncated: the cost of a step between way points.
int64_t WayPointDistance(const wxPoint& a, const wxPoint& b);

class TWayPointGraph {
public:
    // The way system's own points first, in list order; empty handles skipped.
    void Build(const TObjectVector& wayPoints);
    void Clear();

    size_t Count() const { return m_nodes.size(); }
    // The index of a point of the graph, or -1.
    int IndexOf(const TTesObjRef& point) const;
    const TTesObjRef& Object(int index) const { return m_nodes[index].object; }
    const wxPoint& Position(int index) const { return m_nodes[index].position; }
    const std::vector<int>& Relations(int index) const { return m_nodes[index].relations; }

    // A breadth-first search that queues each point once.
    bool Connected(int from, int to) const;
    // The positions from from to to, both included; false when to cannot be reached.
    bool Search(int from, int to, TPointList& path) const;

private:
    struct TNode {
        TTesObjRef object;
        wxPoint position;
        std::vector<int> relations;
    };
    int Add(const TTesObjRef& point);

    std::vector<TNode> m_nodes;
    std::unordered_map<const TTessarlineObject*, int> m_index;
};
