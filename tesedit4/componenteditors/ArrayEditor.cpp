/*
 * Shows one array of a JSON document as list rows and writes the edits straight back into it. The
 * editor is the data provider of its own list, which asks it for the row count and texts and hands
 * typed text back. No copy of the array is kept: each access goes through Array(), which finds the
 * member by key and creates it if needed. Edits change the document first and then run the
 * onChange callbacks. For enumerations a second list in an overlay offers the member names, and
 * its selection handler writes the chosen value.
 */
#include "componenteditors/ArrayEditor.h"

#include "application/EditorUiScale.h"
#include "componenteditors/ComponentKinds.h"
#include "datalayer/EditorTranslation.h"
#include "componenteditors/ScriptClassQueries.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "ui/toolkit/UiScale.h"
#include "window/Toolbar.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace {

// Upper limit for the enumeration popup; longer lists scroll inside its pane.
constexpr int32_t kEnumPaneMaxHeight = 200;

// The bitmap is used at a scale of exactly 1; other scales take the vector picture, which can be
// resized without blur.
std::string ToolPicture(const char* name) {
    return SkinImagePath() + name + (UiScale() == 1.0f ? ".png" : ".svg");
}

} // namespace

// The document and the enumeration are kept as plain pointers, so both must stay alive as long as
// the editor is used.
ArrayEditor::ArrayEditor(rapidjson::Document* doc, int32_t arrayKind, EnumDef* enumeration, std::string arrayKey)
    : TesPanelCtrlBase("tespathsctrl"), document(doc), kind(arrayKind), enumDef(enumeration), key(std::move(arrayKey)) {
    Attach(this);
    // MoveItem does nothing in this class, so rows are not offered for dragging.
    dragEnabled = false;
    // Flags and enumeration values are not typed: SetItemText ignores these two kinds, and a
    // double click changes them instead.
    editable = kind != kParamBoolArray && kind != kParamEnumArray;
    auto* column = new AlignSizer(1);
    SetSizer(column);
    toolbar = new Toolbar(false, "toolbar");
    addToolId = toolbar->AddTool(kToolButton, ToolPicture("toolbar/add"), "", tr("AddObject"), 0, false);
    deleteToolId = toolbar->AddTool(kToolButton, ToolPicture("toolbar/delete"), "", tr("DeleteObject"), 0, false);
    toolbar->Handlers(addToolId).push_back([this] { OnAdd(); });
    toolbar->Handlers(deleteToolId).push_back([this] { OnDelete(); });
    toolbar->EnableLayout();
    toolbar->SetMinSize(kUnsetSize, 25);
    column->Add(toolbar, -1, 0);
    list = new ListBox(nullptr);
    list->SetDataProvider(this);
    column->Add(new ScrollPane(list), -1, 1);
    // Other kinds leave the popup pointers null, which the destructor relies on.
    if (kind == kParamEnumArray) {
        enumItems = new StringVecDataProvider();
        enumList = new ListBox(nullptr);
        enumList->SetDataProvider(enumItems);
        enumPane = new ScrollPane(enumList);
    }
    if (!editable) EnableDoubleClick();
}

// The lists drop their providers before those are destroyed, and the popup leaves the root before
// it is deleted, so neither keeps a dangling pointer.
ArrayEditor::~ArrayEditor() {
    list->SetDataProvider(nullptr);
    if (enumPane != nullptr) {
        if (BaseContainer* root = GetBaseContainer()) root->RemoveOverlay(enumPane);
        enumList->SetDataProvider(nullptr);
        delete enumPane;
        delete enumItems;
    }
}

// Even a read such as GetCount may change the document: a missing member is added as an empty
// array, and a value of another type is replaced by one. The reference should not be kept across
// changes to the document.
rapidjson::Value& ArrayEditor::Array() {
    auto member = document->FindMember(key.c_str());
    if (!MemberFound(*document, member)) {
        document->AddMember(rapidjson::Value(key.c_str(), document->GetAllocator()),
                            rapidjson::Value(rapidjson::kArrayType), document->GetAllocator());
        // Adding a member can move the object's storage, so the earlier iterator is no longer
        // valid and the search is repeated.
        member = document->FindMember(key.c_str());
    }
    if (!member->value.IsArray()) member->value.SetArray();
    return member->value;
}

// The callbacks get 0, not the changed row. They must not add to or remove from onChange while
// this loop walks it.
void ArrayEditor::Changed() {
    for (const auto& callback : onChange)
        callback(0);
}

bool ArrayEditor::HandleEvent(Event* event) {
    if (event->type == kEventDoubleClick && !editable) {
        Container::HandleEvent(event); // the row under the pointer becomes the selection
        OnDoubleClick();
        return true;
    }
    return TesPanelCtrlBase::HandleEvent(event);
}

void ArrayEditor::OnAdd() {
    auto& allocator = document->GetAllocator();
    rapidjson::Value added;
    // Integers and enumeration values both take the default branch. An enumeration without a
    // member of value 0 shows the new row as "?" until one is chosen.
    switch (kind) {
    case kParamBoolArray: added.SetBool(false); break;
    case kParamFloatArray: added.SetDouble(0.0); break;
    case kParamTextArray: added.SetString(""); break;
    case kParamPointArray:
        added.SetObject();
        added.AddMember("x", 0, allocator);
        added.AddMember("y", 0, allocator);
        break;
    default: added.SetInt64(0); break;
    }
    // PushBack moves the value into the array and leaves added null; its contents must come from
    // this document's allocator.
    Array().PushBack(added, allocator);
    list->ClearItemState(-1);
    Changed();
}

void ArrayEditor::OnDelete() {
    list->ClearItemState(-1);
    const int64_t row = list->GetSelection();
    rapidjson::Value& array = Array();
    // The test covers both no selection and a row past the end. Later elements move down in order:
    // erasing row 1 of 5,6,7 leaves 5,7.
    if (row >= 0 && row < int64_t(array.Size())) array.Erase(array.Begin() + row);
    Changed();
}

void ArrayEditor::OnDoubleClick() {
    const int64_t sel = list->GetSelection();
    if (sel < 0 || sel >= int64_t(Array().Size())) return;
    if (kind == kParamBoolArray) {
        rapidjson::Value& element = Array()[rapidjson::SizeType(sel)];
        // Anything but true becomes true, so an element of another type, shown as "?", is repaired
        // by the first double click.
        element.SetBool(!element.IsTrue());
        list->ClearItemState(sel);
        Changed();
        return;
    }
    if (kind != kParamEnumArray) return;
    std::vector<std::string> names;
    for (const auto& member : EnumMembers(enumDef)) names.push_back(member.first);
    enumItems->SetItems(names);
    enumPane->UpdateSize();
    const int32_t h = std::min(int32_t(enumPane->GetMinSize().height), kEnumPaneMaxHeight);
    int32_t sx = 0, sy = 0;
    list->LocalToScreen(sx, sy, true);
    // Bottom edge of the selected row. With rows 20 high, sel 5 and sy 100 it is 220. A popup 100
    // high opens there in a root 400 high; in one 300 high it does not fit and goes to 200 - 100 =
    // 100, ending at the row's top edge.
    const int32_t below = list->ItemsHeight(sel + 1) + sy;
    BaseContainer* root = GetBaseContainer();
    if (root == nullptr) return;
    const int32_t top = root->GetSize().height > float(below + h) ? below : list->ItemsHeight(sel) + sy - h;
    enumPane->SetRect({float(sx), float(top), list->GetSize().width, float(h)});
    // The order matters: the old handler still holds the row of the previous popup, and the new
    // one is added only after row 0 is preselected, so that the preselection is not taken for a
    // choice.
    enumItems->selectionHandlers.clear();
    enumList->SetSelection(0);
    enumItems->selectionHandlers.push_back([this, sel](int32_t index) { ChooseEnumMember(sel, index); });
    root->AddOverlay(enumPane);
}

// The index refers to EnumMembers order, the same order in which OnDoubleClick filled the popup.
void ArrayEditor::ChooseEnumMember(int64_t row, int32_t index) {
    const auto members = EnumMembers(enumDef);
    if (index < 0 || size_t(index) >= members.size()) return;
    if (BaseContainer* root = GetBaseContainer()) root->RemoveOverlay(enumPane);
    rapidjson::Value& array = Array();
    // Checked again because the array may have become shorter while the popup was open; the popup
    // is already closed by then.
    if (row < 0 || row >= int64_t(array.Size())) return;
    // Stores the member's value, not its position: with values 10 and 20, index 1 writes 20.
    array[rapidjson::SizeType(row)].SetInt64(members[size_t(index)].second);
    Changed();
    list->ClearItemState(-1);
}

uint64_t ArrayEditor::GetCount(bool) { return Array().Size(); }

// The pointer is short-lived: it may refer to the text member, which a later call overwrites, or
// to the document's own string, which lasts until that element changes.
const char* ArrayEditor::GetItemText(int64_t index) {
    rapidjson::Value& array = Array();
    if (index < 0 || index >= int64_t(array.Size())) return "";
    const rapidjson::Value& e = array[rapidjson::SizeType(index)];
    char buffer[64] = "?";
    switch (kind) {
    case kParamBoolArray:
        if (e.IsBool()) return e.IsTrue() ? "true" : "false";
        return "?";
    case kParamIntArray:
        if (e.IsInt64()) std::snprintf(buffer, sizeof buffer, "%" PRId64, e.GetInt64());
        break;
    case kParamFloatArray:
        if (e.IsNumber()) std::snprintf(buffer, sizeof buffer, "%g", e.GetDouble());
        break;
    case kParamEnumArray:
        // If several members share a value, the first one gives the name; a value without a member
        // shows "?".
        if (e.IsInt64())
            for (const auto& member : EnumMembers(enumDef))
                if (member.second == e.GetInt64()) {
                    text = member.first;
                    return text.c_str();
                }
        return "?";
    case kParamTextArray: return e.IsString() ? e.GetString() : "?";
    case kParamPointArray:
        if (e.IsObject()) {
            // A coordinate that is missing or not an int reads as 0, so an object with only x=3
            // shows "3,0".
            const auto read = [&e](const char* name) {
                return e.HasMember(name) && e[name].IsInt() ? e[name].GetInt() : 0;
            };
            std::snprintf(buffer, sizeof buffer, "%d,%d", read("x"), read("y"));
        }
        break;
    default: break;
    }
    text = buffer;
    return text.c_str();
}

void ArrayEditor::SetItemText(int64_t index, const std::string& typed) {
    rapidjson::Value& array = Array();
    if (index < 0 || index >= int64_t(array.Size())) return;
    rapidjson::Value& e = array[rapidjson::SizeType(index)];
    auto& allocator = document->GetAllocator();
    switch (kind) {
    // Parsing stops at the first character that does not fit: "12abc" gives 12 and "abc" gives 0.
    // Numbers out of range are clamped to the 64-bit limits.
    case kParamIntArray: e.SetInt64(std::strtoll(typed.c_str(), nullptr, 10)); break;
    // Rounded to float precision on purpose of storage: 0.1 is kept as about 0.100000001, which %g
    // still shows as 0.1.
    case kParamFloatArray: e.SetDouble(double(float(std::strtod(typed.c_str(), nullptr)))); break;
    // The allocator makes a copy, since typed belongs to the caller.
    case kParamTextArray: e.SetString(typed.c_str(), rapidjson::SizeType(std::strlen(typed.c_str())), allocator); break;
    case kParamPointArray: {
        int32_t x = 0, y = 0;
        // Both numbers are required: "3, 4" is accepted, while "3" leaves the element as it was,
        // though the row is still refreshed and the callbacks still run.
        if (std::sscanf(typed.c_str(), "%d,%d", &x, &y) != 2) break;
        e.SetObject();
        e.AddMember("x", x, allocator);
        e.AddMember("y", y, allocator);
        break;
    }
    default: return;
    }
    list->ClearItemState(index);
    Changed();
}
