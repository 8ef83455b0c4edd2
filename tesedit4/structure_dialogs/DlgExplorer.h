#pragma once

// The developer's view of the whole project: one tree of every table of the
// current schema, each table's objects, each object's fields and, below a
// link-list field, the objects it links. The selected item shows its panel
// beside the tree; the context menus create, delete and dump objects and
// edit a link field's valid links. Every project edit is a command string.

#include "data/store/TTesObjRef.h"
#include "ui/toolkit/Dialog.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AlignSizer;
class Container;
class TTessarline;
class Label;
class Menu;
class TDataLink;
class TreeItem;
class TreeView;

struct wxTesObjFieldTreeItem {
    enum Kind : int32_t { kiNone = 0, kiTable = 1, kiObject = 2, kiField = 3 };
    TreeItem* item = nullptr;
    int32_t kind = kiNone;
    int32_t first = 0;  // table index, object id or field id
    int32_t second = 0; // the object's table index or the field's type code
    TTesObjRef object;
};

class DlgExplorer : public Dialog {
public:
    DlgExplorer();
    ~DlgExplorer() override;

    // Live explorers; the main frame opens none while one exists.
    static int32_t InstanceCount();

    // Renames and deletions made anywhere reach the tree.
    bool HandleEvent(Event* event) override;

    // The path of tables down to the object, as a path text.
    static std::string OwnerPathText(const TTessarline& data, const TTesObjRef& object);
    void BuildTree();
    void OnExpand(TreeItem* item);
    void OnSelChanged();
    void FieldSelected();
    void OnTreeMenu(TreeItem* item);
    void OnNewObject();
    void OnDelObject();
    void OnDumpObject();
    void OnAddObject();
    void OnEditValidLink();
    void OnAddValidLink();
    // The panel of the panel area whose plain class name is the given one.
    Component* FindPanel(const char* className) const;
    Component* GetPanel() const;
    TTesObjRef GetPanelObject() const;
    void ClearPanel();

    // The records of items (null for the root and foreign items).
    static wxTesObjFieldTreeItem* RecordOf(const TreeItem* item);

    TreeView* tree;
    Label* caption;
    Container* panelArea;
    Menu* menu = nullptr; // the open context menu, a child of the dialog's root
    TreeItem* menuItem = nullptr;
    bool sortObjects = false;

private:
    std::vector<std::unique_ptr<wxTesObjFieldTreeItem>> records;
    AlignSizer* panelSizer;
    TDataLink* link;

    TreeItem* Append(TreeItem* parent, const std::string& text, int32_t kind, int32_t first, int32_t second,
                     const TTesObjRef& object);
    void AppendObject(TreeItem* parent, const TTesObjRef& object);
    void ExpandObject(TreeItem* item, wxTesObjFieldTreeItem& record);
    void ExpandLinkList(TreeItem* item, wxTesObjFieldTreeItem& record);
    template <typename T>
    T* ShowPanel(const char* className);
    void PlacePanel(Component* panel);
    void OnTreeFieldMenu(Menu& popup, const wxTesObjFieldTreeItem& field);
    void OpenMenu();
    void DropMenu();
    // Every item of the object, where it stands and below link lists.
    std::vector<TreeItem*> ItemsOf(const TTesObjRef& object) const;
    void RenameItems(const TTesObjRef& object);
    void RemoveItems(const TTesObjRef& object);
};

// "Failed to save 'xml/validlinks.xml'." or, at info level, the success.
bool SaveValidLinkTable();
