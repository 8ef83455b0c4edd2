#pragma once

// A field that holds a list of links, shown as one row per linked object
// with an add and a delete tool. The condition list (a condition's
// conditions) also keeps a negate flag and a settings text per entry and
// edits them below the list: the negate box for a condition, an operator
// and a number for a value, a Lua editor for a Lua entry (an empty link).
// Every edit writes the whole lists as one undo step. Without a bound
// object the control keeps the list for its owner, who reads it in an
// apply listener.

#include "datalayer/TTesObjFilter.h"
#include "datalayer/ValidLinks.h"
#include "fieldcontrols/FieldLife.h"
#include "ui/toolkit/DataProvider.h"
#include "window/ObjectAtPoint.h"
#include "window/TesControl.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CheckBox;
class ComboBox;
class ListBox;
class ScriptEditor;
class ScrollPane;
class Spinner;
class Toolbar;

// The operators of a value entry by index.
extern const char* const kConditionOperators[6];
// "%d,%d": operator index and number; 0 and 0 when the text does not match.
void ReadValueSetting(const std::string& text, int32_t& op, int32_t& number);

class TesObjLinksCtrl : public TesPanelCtrlBase, public DataProvider, public ObjectAtPointSource {
public:
    static constexpr int32_t kConditionConditions = 844;
    static constexpr int32_t kConditionSettings = 939;

    TesObjLinksCtrl();
    ~TesObjLinksCtrl() override;

    bool HandleEvent(Event* event) override;
    bool UpdateFromData() override;
    bool ApplyToData() override;
    bool ObjectAtPoint(float rootX, float rootY, TTesObjRef& object, UiRect& rect) override;

    // DataProvider
    uint64_t GetCount(bool measuring) override;
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void OnSelectionChanged(const std::vector<uint64_t>& selection) override;

    bool SetObjFilter(const TTesObjFilter* newFilter, const TTesObjRef& root);
    void SetNegateField(int32_t fieldId);
    bool SetRootObject(const TTesObjRef& root);
    void ClearFilter();
    void Refresh();
    void GetLinks(TObjectVector& out) const;
    TTesObjRef GetLinkAt(int64_t row) const;
    void SetLinks(const TObjectVector& objects);

    // Editing
    void OnAddClick();
    void OpenAddDialog(std::unique_ptr<TTesObjFilterPairArray> links);
    // The condition list's add menu items.
    void AddCondition() { OpenAddDialog(nullptr); }
    void AddValue();
    void AddLua();
    void DeleteSelected();
    void CopyToClipboard();
    void PasteFromClipboard();
    void OnNegateToggled(bool on);
    void OnValueChanged();
    void OnLuaChanged();

    ListBox* GetList() const { return list; }
    CheckBox* GetNegateBox() const { return negateBox; }
    ComboBox* GetOperatorBox() const { return operatorBox; }
    Spinner* GetValueSpinner() const { return valueSpinner; }
    ScriptEditor* GetScriptEditor() const { return scriptEditor; }
    ScrollPane* GetScriptPane() const { return scriptPane; }
    const std::vector<std::string>& GetTexts() const { return texts; }
    const std::vector<bool>& GetNegateFlags() const { return negateFlags; }
    const std::vector<TUtf8String>& GetSettings() const { return settings; }

    std::vector<std::function<void()>> applyListeners;
    std::vector<std::function<void(bool)>> popupListeners;

private:
    Toolbar* toolbar;
    ListBox* list;
    CheckBox* negateBox;
    ComboBox* operatorBox;
    Spinner* valueSpinner;
    ScriptEditor* scriptEditor;
    ScrollPane* scriptPane;
    std::vector<std::string> texts;
    std::vector<TTesObjRef> links;
    std::vector<bool> negateFlags;
    std::vector<TUtf8String> settings;
    int32_t negateField = -1;
    std::unique_ptr<TTesObjFilter> filter;
    TTesObjRef rootObject;
    TDataLink* tableLink;
    TDataLink* rootLink;
    FieldLife<TesObjLinksCtrl> life{this};

    bool IsConditionList() const;
    bool HasFilter() const { return filter && !filter->isEmpty; }
    void RebuildTexts();
    std::string RowText(size_t index) const;
    void Append(const TTesObjRef& object);
    void TellPopup(bool open);
    int64_t SelectedRow(size_t length) const;
};
