#pragma once

// The "Add Block" dialog of the blocks canvas: a search box over a tree of
// what can become a block: the built-in blocks, then every class of the
// built-in types, of the engine (by category, sorted) and of the game, with
// their members. Opened from a pin it offers only the blocks that fit that
// pin. The class groups' entries are made once per opening (again after
// the declarations were reloaded); every keystroke in the search box
// rebuilds the tree from them. A double click or Return on an entry hands
// the entry to the result handlers and closes the dialog, and so does a
// lost focus, without a choice. A method's context menu hands it over as a
// member read or a static member read instead.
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
class Label;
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
    // The line under the search box that says where to find what the
    // search matches but the pin's filter leaves out; hidden otherwise.
    Label* HiddenHint() const { return hint; }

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

    // The class groups (BlockPaletteClasses.cpp). The catalogue holds every
    // class of the three tables with its entries that fit the pin, texts
    // made, in the order the tree shows them (engine classes sorted); each
    // build shows the entries whose member's or class's name holds the
    // search text.
    struct CatalogueEntry {
        PaletteEntryText text;
        // The member's name in lower case (the class's for its own entry).
        std::string lowerName;
        BlockSelectResult record;
    };
    struct CatalogueClass {
        // 0 basic types, 1 the engine's, 2 the game's.
        int32_t group = 0;
        std::string category;
        std::string name;
        std::string lowerName;
        int16_t symbol = 0;
        // Its entries in catalogueEntries.
        size_t first = 0;
        size_t end = 0;
    };
    void MakeCatalogue();
    void AddCatalogueTable(int32_t group, const SymbolMap<ClassDef*>& table);
    void SortEngineClasses();
    void AddClassEntries(int32_t group, ClassDef* c);
    void AddClassEntry(ClassDef* c);
    void AddMethodEntry(ClassDef* c, FunctionDef* f, bool construct);
    void AddFunctionEntry(ClassDef* c, IFunctionDef* f);
    void AddMemberEntry(ClassDef* c, int16_t name, const bpType& type, bool isStatic, FieldDef* field,
                        VariableDef* var);
    // The entry of the record, whose text is entryText.
    void AddCatalogueEntry(ClassDef* c, std::string_view name, const BlockSelectResult& record);
    // An entry the pin's filter leaves out, kept by name for the hint.
    void AddHiddenEntry(std::string_view name);
    void ShowClassGroups(TreeItem* root);
    // Whether the search text names an entry of the class groups that the
    // pin's filter left out (or its class), letter case ignored.
    bool SearchMatchesHidden(const std::string& search) const;
    void ShowHiddenHint(bool shown);
    // lowerSearch: the search text in lower case; category: the last
    // category node made in the group.
    void ShowClass(TreeItem* top, const CatalogueClass& c, const std::string& lowerSearch,
                   TreeItem*& category);
    // A cleared record for the next built-in or override row: the records of
    // the last build are reused, so a rebuild per keystroke allocates none
    // of those it had.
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
    // The search text of the build.
    std::string searchText;
    // The pin filter of the class entries.
    PaletteClassFilter pinFilter;
    // The text of the entry being made.
    PaletteEntryText entryText;
    std::vector<CatalogueClass> catalogueClasses;
    std::vector<CatalogueEntry> catalogueEntries;
    // The entries the pin's filter left out: the member's name in lower
    // case and its class's place in catalogueClasses.
    struct HiddenEntry {
        std::string lowerName;
        size_t owner = 0;
    };
    std::vector<HiddenEntry> hiddenEntries;
    // The declarations' revision the catalogue was made at; 0 before.
    uint32_t catalogueRevision = 0;
    TreeView* tree = nullptr;
    TextBox* searchBox = nullptr;
    Label* hint = nullptr;
};
