#pragma once

// A model of an object tree: a graph of link records saying which link
// fields are followed from which objects, which objects and fixed group
// captions become items, what each item allows, which selection it feeds,
// and how the items follow later changes without a rebuild. Graphs may hold
// cycles; releasing the root releases every link once and queues it on the
// process-wide pending list, which the tree's destructor empties.

#include "data/store/TTesObjRef.h"
#include "ui/toolkit/Event.h"
#include "window/PictureIconList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TDataLink;
class TesObjTreeCtrl;
class TesObjTreeLink;

// The record every item of an object tree carries as its data.
struct TesObjTreeItemData {
    TesObjTreeLink* link = nullptr; // not owned
    TTesObjRef object;
    TreeItem* item = nullptr;
    TreeItem* parentItem = nullptr;
};

class TesObjTreeLink : public EventHandler {
public:
    explicit TesObjTreeLink(TesObjTreeCtrl* owner) : tree(owner) {}
    ~TesObjTreeLink() override;

    bool HandleEvent(Event* event) override;
    void Release();
    // A watcher on the table whose events reach this link.
    void Watch(int32_t tableIndex);

    TDataLink* dataLink = nullptr; // owned
    TesObjTreeCtrl* tree;
    bool expand = true;
    int32_t refCount = 1;
    bool showItem = false;
    int32_t levels = 1;
    int32_t image = -1;
    bool canAdd = false;
    bool canDelete = false;
    bool canRename = true;
    int32_t selectTarget = -1;
    std::wstring caption;
    int32_t field = -1;
    int32_t table = -2;
    bool isList = false;
    TesObjTreeLink* child = nullptr;
    std::vector<TesObjTreeLink*> children;
    std::function<int32_t(const TTesObjRef&)> iconChooser;

    int32_t ImageFor(const TTesObjRef& object) const;
};

// Links whose graph was released, deleted by the destructor of a tree.
std::vector<TesObjTreeLink*>& PendingLinkDeletions();
void DeletePendingLinks();

// The trees' icons drawn by index from picture files.
using TreeIconList = PictureIconList;

// The tree kinds: each builds its model for the tree and, given the slot,
// the kind's icons.
TesObjTreeLink* CreateDialogPartsRoot(TesObjTreeCtrl* tree, std::unique_ptr<TreeIconList>* icons);
TesObjTreeLink* CreateOutfitAnimationsRoot(TesObjTreeCtrl* tree, std::unique_ptr<TreeIconList>* icons);
TesObjTreeLink* CreateSceneWaySystemsRoot(TesObjTreeCtrl* tree, std::unique_ptr<TreeIconList>* icons);
TesObjTreeLink* CreateAudioBusRoot(TesObjTreeCtrl* tree, std::unique_ptr<TreeIconList>* icons, int32_t variant);
// The icon of an audio bus by its type.
int32_t AudioBusIcon(const TTesObjRef& bus);
