#pragma once

// The "Add Block" dialog of the blocks canvas: a search box over a tree of
// what can become a block: the built-in blocks, then every class of the
// built-in types, of the engine (by category, sorted) and of the game, with
// their members. Opened from a pin it offers only the blocks that fit that
// pin. Every keystroke in the search box rebuilds the tree; a double click
// or Return on an entry hands the entry to the result handlers and closes
// the dialog, and so does a lost focus, without a choice. A method's context
// menu hands it over as a member read or a static member read instead.
// UI thread only.

#include "blocks/BlockDialogOpeners.h"
#include "blocks/BlockEditor.h"
#include "blocks/BlockPaletteEntries.h"
#include "blocks/BlockSelectResult.h"
#include "orlin/analysis/SymbolMap.h"

#include "ui/toolkit/Dialog.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class BaseContainer;
class ClassDef;
class FieldDef;
class FunctionDef;
class IFunctionDef;
class Menu;
class TextBox;
class VariableDef;
class TreeItem;
class TreeView;

using BlockResultHandler = std::function<void(BlockSelectResult*)>;

class BlockSelectOverlay : public Dialog {
public:
    // The picture numbers of the tree's rows: a group and an entry.
    enum : int32_t { kGroupRow = 0, kClassRow = 1, kEntryRow = 2 };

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
    // The entry menu of a method, constructor or interface function; other
    // rows get none.
    void ShowEntryMenu(TreeItem* item);
    Menu* EntryMenu() const { return menu; }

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
    // Closed by a lost focus, without a choice.
    void Dismiss();
    // The handlers get a copy of the record with the block kind changed.
    void ChooseAs(const BlockSelectResult& record, int32_t kind);
    void DropMenu();

    // The class groups, one class at a time; the current group and class
    // node and the name of the class being filled carry over between them.
    // Every class goes through AddNamedClass, which looks its name up.
    void AddClassGroup(TreeItem* top, const SymbolMap<ClassDef*>& table, bool byCategory);
    void SortEngineClasses(TreeItem* group);
    void AddNamedClass(ClassDef* c, bool byCategory);
    void AddClassEntries(ClassDef* c, bool byCategory);
    void AddClassNode(ClassDef* c, bool byCategory);
    void AddClassEntry(ClassDef* c, const std::string& search, bool byCategory);
    void AddMethodEntry(ClassDef* c, FunctionDef* f, const std::string& search, bool construct, bool byCategory);
    void AddFunctionEntry(ClassDef* c, IFunctionDef* f, const std::string& search, bool byCategory);
    void AddFieldEntry(ClassDef* c, FieldDef* m, const std::string& search, bool byCategory);
    void AddVariableEntry(ClassDef* c, VariableDef* m, const std::string& search, bool byCategory);
    // The search text is in the member's or its class's name.
    bool SearchKeeps(std::string_view member, const std::string& search) const;
    // The common end of an entry that passed its tests: the class node,
    // the record and the row with its spans.
    void AddEntry(ClassDef* c, std::string_view member, const std::string& search, bool byCategory,
                  BlockSelectResult* record, const PaletteEntryText& text);
    // A cleared record for the next row: the records of the last build are
    // reused, so a rebuild per keystroke allocates none of those it had.
    BlockSelectResult* NewEntry();
    bool Opened(const std::string& search) const { return filterActive || !search.empty(); }

    std::string className;
    std::vector<std::unique_ptr<BlockSelectResult>> entries;
    // The records the rows of this build point at, the first of entries.
    size_t usedEntries = 0;
    bpType filterType;
    bool fromOutput = false;
    bool filterActive = false;
    bool includeOverrides = false;
    // Set while the handlers run: a dialog they open takes the focus
    // without closing this one underneath them.
    bool choosing = false;
    bool closed = false;
    // Set while the entry menu opens: it takes the focus from the dialog.
    bool menuOpen = false;
    Menu* menu = nullptr;
    TreeItem* groupNode = nullptr;
    TreeItem* classNode = nullptr;
    std::string currentClass;
    int16_t classNameSymbol = 0;
    // The search text of the build, and whether it is in the name of the
    // class whose entries are being made.
    std::string searchText;
    bool classSearchHit = true;
    std::string_view classNameText;
    // The pin filter of the class entries, set by each build.
    PaletteClassFilter pinFilter;
    // The text of the entry being made, its room kept from one to the next.
    PaletteEntryText entryText;
    TreeView* tree = nullptr;
    TextBox* searchBox = nullptr;
};
