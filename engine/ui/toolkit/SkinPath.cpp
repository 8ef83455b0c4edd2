#include "ui/toolkit/SkinPath.h"

#include "ui/toolkit/Component.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/Skin.h"

#include <algorithm>

namespace {

// Starts above the zero a new widget remembers.
uint64_t placing = 1;

const SkinPathNode& ChildOf(const SkinPathNode& above, const std::string& name) {
    std::unique_ptr<SkinPathNode>& slot = above.children[name];
    if (!slot) {
        slot = std::make_unique<SkinPathNode>();
        slot->parent = &above;
        slot->name = name;
        slot->underBaseContainer =
            above.parent == nullptr ? name == "basecontainer" : above.underBaseContainer;
    }
    return *slot;
}

// The root part's node; a renamed root part starts every path afresh.
const SkinPathNode& RootNode() {
    static std::unordered_map<std::string, std::unique_ptr<SkinPathNode>> roots;
    static const SkinPathNode* current = nullptr;
    const std::string& name = RootPartName();
    if (current != nullptr && current->name == name) return *current;
    std::unique_ptr<SkinPathNode>& slot = roots[name];
    if (!slot) {
        slot = std::make_unique<SkinPathNode>();
        slot->name = name;
    }
    current = slot.get();
    SkinPathsMoved();
    return *current;
}

} // namespace

void SkinPathNode::CollectNames(std::vector<std::string>& names) const {
    names.clear();
    for (const SkinPathNode* node = this; node != nullptr; node = node->parent)
        names.push_back(node->name);
    std::reverse(names.begin(), names.end());
}

namespace {

// While nothing moved, a remembered node stands as it is; after a move it
// stands when the path above is still the one it was found under (the own
// name is forgotten with the node when it changes), so a widget built while
// its page is put together checks its ancestors without hashing a name.
const SkinPathNode& PathBelow(const SkinPathNode& root, Component& component) {
    const SkinPathNode* known = component.RememberedSkinPath();
    if (known != nullptr && component.RememberedSkinPlacing() == placing) return *known;
    Container* parent = component.GetParent();
    const SkinPathNode& above = parent != nullptr ? PathBelow(root, *parent) : root;
    const SkinPathNode& node =
        known != nullptr && known->parent == &above ? *known : ChildOf(above, component.GetSkinName());
    component.RememberSkinPath(&node, placing);
    return node;
}

} // namespace

const SkinPathNode& SkinPathOf(Component& component) {
    // Checked first: a renamed root part forgets every remembered path.
    const SkinPathNode& root = RootNode();
    return PathBelow(root, component);
}

void SkinPathsMoved() {
    ++placing;
}
