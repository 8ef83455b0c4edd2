#pragma once

// The editor of one action: its execution type, command and item, and the
// ordered list of its parts, with the selected part shown in the part
// editor beside it. Parts are added by the Add tool or F3 (through the
// command chooser unless direct), by Return with the command typed into the
// new line (a completion list offers the matching commands), or by dragging
// from Add onto an object anywhere on screen; they are deleted, moved,
// copied, pasted, duplicated, disabled and searched. Every change is a
// command (or one undo group); the list's line texts live in its provider,
// so looking at an action never changes the project. UI thread only.

#include "data/store/TObjectId.h"
#include "data/store/TTesObjRef.h"
#include "window/TesEditor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AlignSizer;
class Container;
class Label;
class ListBox;
class ResizerHandle;
class ScrollPane;
class StringVecDataProvider;
class TActionDataProvider;
class TDataLink;
class TesComboBox;
class TesLinkComboBox;
class TextBox;
class Toolbar;
class Bitmap;
class EditorActionPartProperties;
class Menu;

// The command a part gets when it is added without a choice.
constexpr int32_t kNewActionPartCommand = 23;

class EditorActionProperties : public TesEditor {
public:
    using PartSelected = std::function<void(const TTesObjRef& part)>;

    // The host name keeps a list width of its own per host.
    explicit EditorActionProperties(const std::string& hostName);
    ~EditorActionProperties() override;

    void SetObject(const TTesObjRef& action) override;
    void UpdateControls() override;
    bool HandleEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;

    // The new part, or an empty handle when the command chooser opened.
    TTesObjRef OnAdd(bool direct);
    void DeleteSelected();
    void MoveUp();
    void MoveDown();
    void CopySelected();
    void Paste();
    void DuplicateSelected();
    void DisableSelected();
    void EnableSelected();
    bool SelectPart(const TTesObjRef& part, bool keepOthers);
    void UpdateList(const TObjectId& excluded, bool keepSelection);
    void ClearIfEditing(const TTesObjRef& object);
    // The Add button's pointer events: a drag from it onto an object offers
    // the commands that may link to that object.
    bool BrowseEvent(Event* event);
    void ToggleSearch();
    // Chooses a line of the completion list (a click, or Return on a line
    // other than the first).
    void OnCompletionChosen(int32_t line, const std::vector<int32_t>& ids);
    // Adds a part with the command (built-in id or 1000 + custom index) and
    // the dropped object as its link.
    void AddLinkedPart(const TTesObjRef& target, int32_t command, bool alternative);

    std::vector<PartSelected> PartSelectedHandlers;

    // For hosts and tests.
    ListBox* GetPartList() const { return partList; }
    TActionDataProvider* GetProvider() const { return provider.get(); }
    ListBox* GetCompletionList() const { return completionList; }
    StringVecDataProvider* GetCompletionItems() const { return completionItems; }
    TextBox* GetSearchBox() const { return searchBox; }
    Toolbar* GetToolbar() const { return toolbar; }
    Bitmap* GetAddButton() const;
    TesComboBox* GetExecutionTypeCombo() const { return executionType; }
    TesLinkComboBox* GetCommandCombo() const { return commandCombo; }
    TesLinkComboBox* GetItemCombo() const { return itemCombo; }
    EditorActionPartProperties* GetPartEditor() const { return partEditor; }
    ResizerHandle* GetResizer() const { return resizer; }
    Container* GetListSide() const { return listSide; }
    bool IsSelectingNewPart() const { return selectNewPart; }
    bool IsCompletionShown() const;
    bool IsDragPictureShown() const { return dragHook; }
    const UiRect& DragTarget() const { return dragTarget; }
    Menu* GetLinkMenu() const { return linkMenu; }
    const std::string& HostName() const { return hostName; }

    int32_t addTool = -1;
    int32_t deleteTool = -1;
    int32_t moveUpTool = -1;
    int32_t moveDownTool = -1;
    int32_t searchTool = -1;

private:
    void CreateLayout();
    void CreateTools();
    void ApplyActionDefinition(const TTesObjRef& action);
    void UpdateCommandAndItem();
    void EnableListTools(bool on);
    // Whether the orientation or the panel's share changed.
    bool ApplyOrientation();
    float ListSideLeastHeight() const;
    void RememberSelection();
    void RestoreSelection();
    void OnPartAdded(const TTesObjRef& part);
    // The notices of one delivery pass that change the lines end in one
    // rebuild after the pass: the list of a long action is built once per
    // add, not once per notice of it.
    void MarkListStale(const TObjectId& removed, const TTesObjRef& added);
    void RebuildStaleList();
    void FillLines(const std::vector<TObjectId>& excluded);
    void OnLinkEvent(Event* event);
    bool HandleKey(Event* event);
    bool PartListHasFocus() const;
    // The part after the current line, or an empty handle.
    TTesObjRef NextPart() const;
    // changeOrder commands inside the open group until the part stands
    // before `next`.
    void PlaceBefore(const TTesObjRef& part, const TTesObjRef& next);
    // createObject, place and command 23 in one undo group.
    TTesObjRef CreatePart(const TTesObjRef& next, int32_t command);
    void ShowCommandChooser();
    void OpenActionDialog();
    void ShowMessage(const char* textKey, const char* titleKey);
    void StartInlineEntry();
    void RefreshCompletion();
    void HideCompletion();
    void SetPartText(int64_t line, const std::string& text);
    // One step of its own, or part of the caller's open scope.
    void SetPartCommand(const TTesObjRef& part, int32_t command);
    void SelectLine(int64_t line);
    // Drag to link.
    void DrawDragPicture();
    void EndDrag();
    void ShowLinkMenu(const TTesObjRef& target, int32_t x, int32_t y);

    std::string hostName;
    Label* executionTypeLabel = nullptr;
    Label* commandLabel = nullptr;
    Label* itemLabel = nullptr;
    TesComboBox* executionType = nullptr;
    TesLinkComboBox* commandCombo = nullptr;
    TesLinkComboBox* itemCombo = nullptr;
    Container* listSide = nullptr;
    AlignSizer* outer = nullptr;
    AlignSizer* listColumn = nullptr;
    Toolbar* toolbar = nullptr;
    TextBox* searchBox = nullptr;
    ListBox* partList = nullptr;
    std::unique_ptr<TActionDataProvider> provider;
    ListBox* completionList = nullptr; // owned; an overlay of the root while shown
    StringVecDataProvider* completionItems = nullptr; // owned by its list
    EditorActionPartProperties* partEditor = nullptr;
    ResizerHandle* resizer = nullptr;
    ScrollPane* partPane = nullptr;
    TDataLink* tableLink = nullptr; // owned
    bool showCommand = false;
    bool showItem = false;
    int32_t definitionId = -1;
    bool selectNewPart = false;
    std::vector<TTesObjRef> rememberedSelection;
    // A rebuild waiting for the end of the pass: the selection before the
    // pass, the parts removed and the part added during it.
    bool listStale = false;
    bool staleRemoval = false;
    int64_t staleLine = -1;
    std::vector<TTesObjRef> staleSelection;
    std::vector<TObjectId> staleRemoved;
    TTesObjRef staleAdded;
    std::string lastEditText;
    bool navigating = false;
    std::vector<int32_t> candidateIds;
    // The drag picture, screen coordinates.
    bool dragHook = false;
    int32_t dragStartX = 0;
    int32_t dragStartY = 0;
    int32_t dragEndX = 0;
    int32_t dragEndY = 0;
    UiRect dragTarget{0, 0, 0, 0};
    Menu* linkMenu = nullptr; // a child while it lives
};
