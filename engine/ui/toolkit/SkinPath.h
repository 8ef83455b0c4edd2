#pragma once

// A widget's skin path (the root part's name, then the skin names from the
// top widget down to it) as one interned node: every widget of one path
// shares its node, and a widget finds its node from its parent's, which it
// remembers until any widget is placed elsewhere or renamed. A page
// resolving thousands of widgets then neither walks to the root nor hashes
// the whole path for each of them. UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Component;

struct SkinPathNode {
    const SkinPathNode* parent = nullptr; // null for the root part
    std::string name;
    // The top widget is the root container ("basecontainer"): only such a
    // path has a look.
    bool underBaseContainer = false;
    mutable std::unordered_map<std::string, std::unique_ptr<SkinPathNode>> children;

    // The names from the root part down to this node.
    void CollectNames(std::vector<std::string>& names) const;
};

// The node of the widget's current path.
const SkinPathNode& SkinPathOf(Component& component);

// Called whenever a widget's parent or skin name changes: every remembered
// path is found again.
void SkinPathsMoved();
