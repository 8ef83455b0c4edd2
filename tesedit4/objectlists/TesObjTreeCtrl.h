#pragma once

// The editor's tree of project objects: one root object and what hangs
// below it through link fields, as the chosen model says. Every change is a
// command text run through the command layer (or a model's tree action,
// which issues its own); the model's watchers keep the items in step with
// the data. The items of a deleted object are taken out and freed at once,
// so no key can act on them. UI thread only.

#include "objectlists/TesObjTreeLink.h"
#include "platform/wxString.h"
#include "window/ObjectAtPoint.h"
#include "window/ObjectMenuSource.h"
#include "window/SelectionContext.h"
#include "window/TreeView.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Menu;
class TEditCommand;
class TDataLink;
class TesLinkEvent;
class TesObjectTree;

struct TreeHighlight {
    size_t start = 0;
    size_t end = 0;
};

class TesObjTreeCtrl : public TreeView, public ObjectAtPointSource, public ObjectMenuSource {
public:
    TesObjTreeCtrl();
    ~TesObjTreeCtrl() override;

    bool HandleEvent(Event* event) override;

    void SetObjectTree(TesObjectTree* panel) { objectTree = panel; }
    void SetExpandAll(bool on) { expandAll = on; }
    bool SetModel(const std::string& name);
    bool SetObject(const TTesObjRef& object);
    void Rebuild();
    bool SetFilter(const std::string& text);
    TTesObjRef GetSelectedObject() const;
    // The object of the item under the point.
    bool ObjectAtPoint(float rootX, float rootY, TTesObjRef& object, UiRect& rect) override;
    void SelectObject(const TTesObjRef& object);
    void OnAdd();
    void OnDelete();
    void OnDuplicate();
    void OnCopy();
    void OnPaste();
    void OnMoveUp();
    void OnMoveDown();
    bool PasteFromString(const wxString& text);
    void StartRename();

    // The main frame's context menu (TesObjTreeMenu.cpp).
    void AddObjectMenuEntries(Menu& menu, TTesObjRef& object) override;
    void AddEmptyPlaceMenuEntries(Menu& menu) override;
    void ImportFromArchive();

    SelectionContext& GetPrimarySelection() { return primarySelection; }
    SelectionContext& GetSecondarySelection() { return secondarySelection; }
    const TTesObjRef& GetRootObject() const { return rootObject; }
    TesObjTreeLink* GetModel() const { return model; }
    TreeIconList* GetIcons() const { return imageList.get(); }
    TesObjTreeItemData* DataOf(TreeItem* item) const;
    // The search's matches in the item's label, or null.
    const std::vector<TreeHighlight>* Highlights(TreeItem* item) const;

    // Building and following the data (the model's links call these).
    void BuildRoot(TesObjTreeLink* link, const TTesObjRef& object);
    void Build(TesObjTreeLink* link, const TTesObjRef& object, TreeItem* item);
    bool InsertObjectItem(TreeItem* item, const TTesObjRef& owner, const TTesObjRef& added);
    void RemoveObjectItem(const TTesObjRef& object);
    void RetitleObjectItem(const TTesObjRef& object);
    void MoveObjectItem(const TTesObjRef& object, int32_t count);

    std::function<void(const TTesObjRef&, int32_t, TesObjTreeLink*)> addAction;
    std::function<void(const TTesObjRef&)> deleteAction;
    std::function<void(const TTesObjRef&)> pasteAction;
    std::function<void(const TTesObjRef&, const wxString&)> renameAction;
    std::function<void(const TTesObjRef&, bool)> orderAction;
    std::vector<std::function<void(const TTesObjRef&, const wxString&)>> dropListeners;

    // Takes the menu and opens it at the pointer, in place of the last one.
    void ShowAddMenu(Menu* menu);
    Menu* GetAddMenu() const { return addMenu; }

protected:
    // The search matches of the filter, filled under the row's text.
    void DrawTextMarks(TreeItem* item, float textX, float y) override;

private:
    Menu* addMenu = nullptr; // a child while it exists
    TesObjectTree* objectTree = nullptr;
    TDataLink* dataLink = nullptr;
    TTesObjRef rootObject;
    TesObjTreeLink* model = nullptr;
    std::unique_ptr<TreeIconList> imageList;
    SelectionContext primarySelection{this};
    SelectionContext secondarySelection{this};
    bool expandAll = true;
    std::string filter;
    std::unordered_map<TreeItem*, std::unique_ptr<TesObjTreeItemData>> records;
    std::unordered_map<TreeItem*, std::vector<TreeHighlight>> highlights;
    // Answers a delete question that arrives after the tree is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    TreeItem* AddItem(TreeItem* parent, size_t position, TesObjTreeLink* link, const TTesObjRef& object,
                      const std::string& text, int32_t image);
    void ClearItems();
    void OnSelectionChanged();
    void OnRenamed();
    void OnLinkEvent(const TesLinkEvent& event);
    void HandleKey(const Event& event);
    TreeItem* PasteTarget() const;
    bool RunPaste(TreeItem* target, const TEditCommand& command);
    void OpenRecorded(TreeItem* item);
    bool MarkMatches(TreeItem* item);
    void ClearMarks(TreeItem* item);
    TreeItem* FindItem(TreeItem* from, const TTesObjRef& object) const;
    bool InsertBelow(TreeItem* item, const TTesObjRef& owner, const TTesObjRef& added);
    bool OnPath(TreeItem* item, const TTesObjRef& object) const;
};
