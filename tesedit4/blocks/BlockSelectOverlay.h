#pragma once

// The "Add Block" dialog of the blocks canvas: a search box over a tree of
// what can become a block. Opened from a pin it offers only the blocks that
// fit that pin. Every keystroke in the search box rebuilds the tree; a
// double click or Return on an entry hands the entry to the result handlers
// and closes the dialog, and so does a lost focus, without a choice.
// UI thread only.

#include "blocks/BlockDialogOpeners.h"
#include "blocks/BlockEditor.h"
#include "blocks/BlockSelectResult.h"

#include "ui/toolkit/Dialog.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class BaseContainer;
class ClassDef;
class TextBox;
class TreeItem;
class TreeView;

using BlockResultHandler = std::function<void(BlockSelectResult*)>;

class BlockSelectOverlay : public Dialog {
public:
    // The picture numbers of the tree's rows: a group and an entry.
    enum : int32_t { kGroupRow = 0, kEntryRow = 2 };

    // Opened from a pin: the new block must fit its type and direction.
    BlockSelectOverlay(bool fromOutput, const bpType& filterType, std::string className, bool includeOverrides);
    // Opened from empty canvas: everything.
    BlockSelectOverlay();
    ~BlockSelectOverlay() override;

    bool HandleEvent(Event* event) override;

    // Sized to the root, centred on it and focused on the search box; the
    // root holds the dialog from now on.
    void ShowOver(BaseContainer* root);
    void Build();
    // Runs the handlers on the selected entry, then closes; a group row (or
    // no selection) does nothing.
    void ChooseSelected();

    TreeView* Tree() const { return tree; }
    TextBox* SearchBox() const { return searchBox; }

    std::vector<BlockResultHandler> resultHandlers;

private:
    void Init();
    // The class whose member or state pin opened the palette, or null.
    ClassDef* PinClass() const;
    void AddOverrides(TreeItem* control);
    TreeItem* GroupNode(TreeItem* top, const char* text, bool expanded);
    bool FocusLeft();
    void CloseOnce();

    std::string className;
    std::vector<std::unique_ptr<BlockSelectResult>> entries;
    bpType filterType;
    bool fromOutput = false;
    bool filterActive = false;
    bool includeOverrides = false;
    // Set while the handlers run: a dialog they open takes the focus
    // without closing this one underneath them.
    bool choosing = false;
    bool closed = false;
    TreeView* tree = nullptr;
    TextBox* searchBox = nullptr;
};
