#pragma once

// The editor's list of data objects: one row per object of a table, or of
// one link-list field of a parent object, as an object filter selects them.
// The list is its own item source. Every change it makes is a command text
// run through the command layer, so it can be undone; it follows the data
// by the change notices of its two data links, and shares its selection
// through a SelectionContext. Row texts are never written into the data.
// UI thread only.

#include "data/store/TTesObjRef.h"
#include "platform/wxString.h"
#include "ui/toolkit/ListBox.h"
#include "window/ObjectAtPoint.h"
#include "window/ObjectMenuSource.h"
#include "window/SelectionContext.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class Menu;
class TEditCommand;
class TDataLink;
class TesLinkEvent;
class TesObjectList;
class TTesObjFilter;

// A byte range of a row's text that the search matched.
struct ListHighlight {
    size_t start = 0;
    size_t end = 0;
};

class TesObjListCtrl : public ListBox, public DataProvider, public ObjectAtPointSource, public ObjectMenuSource {
public:
    using CreateCallback = std::function<void(const TTesObjRef&, int32_t, int32_t)>;
    // Number of selected rows, number of rows, and the continuation to call
    // with true to delete.
    using ObjectListDeleteHook = std::function<void(int32_t, int32_t, std::function<void(bool)>)>;
    using LabelFunction = std::function<wxString(const TTesObjRef&)>;
    // After each search: the rows found, and how many of the texts among
    // them lack their text in the compare language.
    using SearchCounts = std::function<void(int32_t, int32_t)>;

    TesObjListCtrl();
    ~TesObjListCtrl() override;

    bool HandleEvent(Event* event) override;

    // Binding and content.
    bool SetSource(const TTesObjFilter* source, int32_t sort, const TTesObjRef& parent);
    bool SetTableSource(const TTesObjFilter* source, int32_t sort);
    bool SetParentObject(const TTesObjRef& parent);
    void SetSubFilter(const TTesObjFilter* source);
    void SetPathDepth(int32_t depth) { pathDepth = depth; }
    void SetPanel(TesObjectList* owner) { panel = owner; }
    void SetLabelFunction(LabelFunction function) { labelFunction = std::move(function); }
    void SetCreateCallback(CreateCallback callback) { createCallback = std::move(callback); }
    void SetDeleteHandler(ObjectListDeleteHook handler) { deleteHandler = std::move(handler); }
    void SetTemplates(const std::vector<std::string>& filterTexts, const std::vector<std::string>& names);
    void Refresh(bool applyLabels, int32_t excludedId);
    // An empty handle for a row that does not exist.
    TTesObjRef GetObjectAt(int64_t row) const;
    // The object of the row under the point.
    bool ObjectAtPoint(float rootX, float rootY, TTesObjRef& object, UiRect& rect) override;
    int64_t IndexOfObjectId(int32_t objectId) const;
    int64_t RowCount() const { return int64_t(items.size()); }
    const TTesObjFilter* GetFilter() const { return filter; }
    const TTesObjRef& GetParentObject() const { return parentObject; }
    std::string GetContentKey() const;

    // Selection.
    bool SelectObject(const TTesObjRef& object);
    void DeselectObject(const TTesObjRef& object);
    void SelectFirstOrLast(int32_t which);
    bool GetSelectedObject(TTesObjRef& out) const;
    std::vector<TTesObjRef> GetSelectedObjects() const;
    void RememberSelection();
    void RestoreSelection();
    SelectionContext& GetSelectionContext() { return selection; }
    int64_t GetCurrentIndex() const { return currentIndex; }

    // Editing (each change is one command or one undo group).
    void OnAdd();
    void CreateObject(const TTesObjFilter* templateFilter);
    void CreateFromTemplate(int32_t index);
    void OnDelete();
    void BeginRenameSelected();
    void MoveUp();
    void MoveDown();
    void SortSceneObjects();
    void CopySelected();
    void Paste();
    bool PasteFromString(const wxString& text);
    void Duplicate();

    // The main frame's context menu (TesObjListMenu.cpp): Disable and
    // Enable act on the selection, Export writes it, Import pastes an
    // archive's objects into the list.
    void AddObjectMenuEntries(Menu& menu, TTesObjRef& object) override;
    void AddEmptyPlaceMenuEntries(Menu& menu) override;
    void ImportFromArchive();

    // Rows, folders and search.
    void SetSearchText(const std::string& text);
    const std::string& GetSearchText() const { return searchText; }
    void SetMarkLanguage(const TTesObjRef& language) { markLanguage = language; }
    bool IsFolderRow(int64_t row) const;
    bool IsRowCollapsed(int64_t row) const;
    const std::vector<ListHighlight>* RowHighlights(int64_t row) const;
    int32_t GetMatchCount() const { return matchCount; }

    // The DataProvider side.
    uint64_t GetCount(bool visibleOnly) override;
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t from, int64_t to) override;
    void SetItemText(int64_t index, const std::string& text) override;
    void OnSelectionChanged(const std::vector<uint64_t>& rows) override;
    void PrepareItem(int64_t index) override;
    bool IsItemVisible(int64_t index) override;
    bool HasCustomDraw() override { return true; }
    void DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered, bool selected, int32_t textX,
                  int32_t textY, GLCharBuffer& textCache) override;
    void DrawItemOverlay(int64_t index, const UiRect& row, ItemStyle& style, bool selected, bool hovered) override;
    bool OnItemEvent(Event* event) override;

    // Set by the owner.
    std::wstring onSelectScript;
    std::wstring onDeselectScript;
    bool textMode = false;
    TTesObjRef compareLanguage;
    bool onlyMissing = false;
    SearchCounts onSearchCounts;
    std::vector<std::function<void(int64_t)>> onItemSelected;
    std::vector<std::function<void(int32_t)>> onSelectionCleared;
    std::vector<std::function<void(const TTesObjRef&)>> onObjectSelected;

private:
    // The new row's object with its template's values, one step; empty when
    // none was made.
    TTesObjRef CreateWithTemplate(const TTesObjFilter* templateFilter);
    TesObjectList* panel = nullptr;
    TTesObjFilter* filter = nullptr;
    TTesObjFilter* subFilter = nullptr;
    int32_t sortMode = 0;
    TTesObjRef parentObject;
    int32_t parentField = -1;
    int32_t pathDepth = 0;
    TDataLink* tableLink = nullptr;
    TDataLink* parentLink = nullptr;
    SelectionContext selection{this};
    std::vector<int32_t> rememberedIds;
    bool quiet = false;
    CreateCallback createCallback;
    ObjectListDeleteHook deleteHandler;
    LabelFunction labelFunction;
    std::vector<std::unique_ptr<TTesObjFilter>> templates;
    std::vector<std::string> templateNames;
    Menu* templateMenu = nullptr; // a child while it exists
    TObjectVector items;
    // Row texts other than the plain name (labels, paths), one per row or none.
    std::vector<std::string> rowLabels;
    // Whether each row's name begins with "-", kept with the rows so that
    // drawing and navigating ask no object.
    std::vector<char> dashRows;
    int64_t currentIndex = -1;
    std::string itemTextBuffer;

    // Rows, folders and search.
    TTesObjRef markLanguage;
    std::string searchText;
    std::unordered_map<int64_t, bool> searchVisible;
    std::unordered_map<int64_t, bool> matchedInCompareLanguage;
    int32_t matchCount = 0;
    std::unordered_map<int64_t, std::vector<ListHighlight>> highlights;
    std::vector<int64_t> collapsedRows;
    int32_t folderLevel = 0;
    int32_t hiddenLevel = -1;
    int64_t lastPreparedIndex = -2;

    // Answers a delete confirmation that arrives after the list is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    static bool IsUsable(const TTesObjFilter* candidate);
    bool Bound() const { return IsUsable(filter); }
    void Unbind();
    void DropTemplateMenu();
    void BindTableLink();
    void ReleaseItems();
    void TellPanel(bool canAdd, bool hasSelection);
    void RunScript(const std::wstring& script);
    void OnLinkEvent(const TesLinkEvent& event);
    void OnSelectionEvent(const TesLinkEvent& event);
    bool HandleKeyRelease(const Event& event);
    void RebuildKeepingSelection(bool applyLabels, int32_t excludedId);
    void RefreshIfAccepted(const TTesObjRef& object);
    void DropEditOf(int32_t objectId);
    void RefreshExcluding(int32_t objectId);
    void RefreshWithoutLabels();
    void RedrawIfListed(int32_t objectId);
    int64_t InsertionRow(const TTesObjRef& object) const;
    bool InsertRow(const TTesObjRef& object);
    std::vector<int64_t> SelectedRows() const;
    void ShowMessage(const char* message, bool yesNo, std::function<void(char)> answer);
    void DeleteRows(std::vector<int64_t> rows);
    TTesObjRef InsertionMark() const;
    void PlaceAfterMark(const TTesObjRef& object, const TTesObjRef& mark);
    void SelectRowsOf(const TObjectVector& objects);
    bool RunPaste(const TEditCommand& command);
    bool GameActionsList() const;
    bool NameIsFolder(int64_t row) const;
    void StepFolderPass(int64_t row);
    void ApplySearch();
    void RebuildCollapsedRows();
    float TextRowIndent(int64_t index, ItemStyle& style) const;
    bool TextOf(int64_t row, const TTesObjRef& language, std::string& out) const;
    std::string CurrentLanguageText(int64_t row) const;
    std::string CompareLanguageText(int64_t row) const;
    float OverlayWidth(int64_t index) const;
    void DrawRowText(int64_t index, const std::string& text, size_t from, float x, float y, float room, ItemStyle& style,
                     GLCharBuffer& textCache);
};
