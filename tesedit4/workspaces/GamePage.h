#pragma once

// The project's tree page (built for workspace 14; since the Texts page
// took that button, no button of the bar shows it) as one tree: the game, each table that holds
// objects of the game with its objects, and below each scene the objects of
// the scene, shown while the author keeps the scene open (the project's tree
// state). The tree rebuilds itself from the data on every change notice;
// F2 (or a double click) renames an object with the setName command.

#include "data/store/TObjectId.h"
#include "window/ObjectAtPoint.h"
#include "window/TreeView.h"

#include <cstdint>
#include <vector>

class TDataLink;

class GamePageTree : public TreeView, public ObjectAtPointSource {
public:
    GamePageTree();
    ~GamePageTree() override;

    // Change notices from the data layer rebuild the tree.
    bool HandleEvent(Event* event) override;
    void Rebuild();
    // The object a row stands for; false for the table rows.
    bool ItemObject(TreeItem* item, TObjectId& id) const;
    TreeItem* FindItem(const TObjectId& id) const;
    // The object of the row under the point, for dragging a link onto it.
    bool ObjectAtPoint(float rootX, float rootY, TTesObjRef& object, UiRect& rect) override;

private:
    TDataLink* link = nullptr;
    std::vector<TObjectId> ids; // item data n + 1 is ids[n]

    TreeItem* AddObject(TreeItem* parent, const std::string& text, const TObjectId& id);
    void Renamed();
    bool IsRecordedOpen(TreeItem* item) const;
    void RecordOpen(TreeItem* item, bool open);
};

// The layout the Game page starts with: the tree at the left, the game
// panel beside it.
extern const char* const kGamePageLayout;

// The page component for a workspace: for the one TES_TREE_PAGE_WORKSPACE
// names the tree page, a dock manager
// with the tree ("tree") and the game panel ("game", the properties of the
// object chosen in the tree, the game at first) in the layout saved
// for it (or its default), which it saves again after every edge drag;
// null for the others.
Component* MakeGamePage(int32_t workspace);
