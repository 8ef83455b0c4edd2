/*
 * Builds the explorer's small panels and maps field type codes to them. FieldPanelFor finds the
 * entry for a type code, its maker creates the panel, and SetField then points the panel's control
 * at one field of an object. Most SetField methods go straight through Bind, while the link panels
 * first check the field's type. PanelClassName goes the other way, from a live panel to its name,
 * using a second table kept in step with the first.
 */
#include "panels/ExplorerPanels.h"

#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "fieldcontrols/TesPointCtrl.h"
#include "objectlists/TesObjListCtrl.h"
#include "platform/wxString.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/TesCheckBox.h"
#include "window/TesSpinCtrl.h"
#include "window/TesTextCtrl.h"

#include <iterator>
#include <typeinfo>

namespace {

constexpr int32_t kLinkType = 16;
constexpr int32_t kLinkListType = 17;

// Gives the panel its one sizer and returns it, so a constructor can add its controls in the same
// statement.
AlignSizer* Row(Container& panel, int32_t vertical) {
    auto* sizer = new AlignSizer(vertical);
    panel.SetSizer(sizer);
    return sizer;
}

// A negative field id binds nothing: element -1 keeps the control's old
// field, so an empty reference shows an empty value.
void Bind(TesControl& control, const TTesObjRef& object, int32_t fieldId) {
    // Panels are reused from field to field, so clearing has to replace the old object too, or its
    // value would stay on show.
    if (fieldId < 0) {
        control.SetObject(TTesObjRef(), -1);
        return;
    }
    control.SetObject(object, fieldId);
}

template <typename T>
PanelField* Make() {
    return new T;
}

// Codes are looked up by value, so gaps are fine, but the position of an entry matters: kTypes is
// read by the same index. A new kind needs an entry at the same place in both tables.
const FieldPanelKind kKinds[] = {
    {0, "PanelBool", Make<PanelBool>},     {1, "PanelInteger", Make<PanelInteger>},
    {2, "PanelString", Make<PanelString>}, {3, "PanelPath", Make<PanelPath>},
    {4, "PanelFloat", Make<PanelFloat>},   {13, "PanelPoint", Make<PanelPoint>},
    {14, "PanelRect", Make<PanelRect>},    {16, "PanelLink", Make<PanelLink>},
    {17, "PanelLinks", Make<PanelLinks>},
};

// The run-time classes of the kinds, in the same order.
const std::type_info* const kTypes[] = {&typeid(PanelBool),  &typeid(PanelInteger), &typeid(PanelString),
                                        &typeid(PanelPath),  &typeid(PanelFloat),   &typeid(PanelPoint),
                                        &typeid(PanelRect),  &typeid(PanelLink),    &typeid(PanelLinks)};
// Catches a missing entry at build time, but not two entries in a different order.
static_assert(std::size(kTypes) == std::size(kKinds));

} // namespace

PanelBool::PanelBool() {
    box = new TesCheckBox("Boolean");
    Row(*this, 0)->Add(box, -1, 0);
}

void PanelBool::SetField(const TTesObjRef& object, int32_t fieldId) { Bind(*box, object, fieldId); }

PanelInteger::PanelInteger() {
    // The limits lie inside the int32_t range, so the spinner does not offer the outermost values
    // of that type.
    spinner = new TesSpinCtrl(kLowest, kHighest, 0);
    AlignSizer* row = Row(*this, 0);
    row->Add(new Label(tr("#ExplorerInteger")), -1, 0);
    row->Add(spinner, -1, 0);
}

void PanelInteger::SetField(const TTesObjRef& object, int32_t fieldId) { Bind(*spinner, object, fieldId); }

// The caption is shown as given, without translation. PanelString and PanelFloat differ only in
// this text and share the binding below.
PanelText::PanelText(const char* captionText) {
    caption = new Label(captionText);
    text = new TesTextCtrl;
    AlignSizer* row = Row(*this, 0);
    row->Add(caption, -1, 0);
    row->Add(text, -1, 0);
}

void PanelText::SetField(const TTesObjRef& object, int32_t fieldId) { Bind(*text, object, fieldId); }

PanelPath::PanelPath() {
    path = new TesPathCtrl(0);
    AlignSizer* row = Row(*this, 0);
    row->Add(new Label(tr("#ExplorerPath")), -1, 0);
    row->Add(path, -1, 0);
}

void PanelPath::SetField(const TTesObjRef& object, int32_t fieldId) { Bind(*path, object, fieldId); }

PanelPoint::PanelPoint() {
    point = new TesPointCtrl;
    Row(*this, 1)->Add(point, -1, 0);
}

void PanelPoint::SetField(const TTesObjRef& object, int32_t fieldId) { Bind(*point, object, fieldId); }

PanelRect::PanelRect() {
    rect = new TesRectCtrl(false);
    Row(*this, 1)->Add(rect, -1, 0);
}

void PanelRect::SetField(const TTesObjRef& object, int32_t fieldId) { Bind(*rect, object, fieldId); }

PanelLink::PanelLink() {
    link = new TesLinkCtrl;
    AlignSizer* row = Row(*this, 0);
    row->Add(new Label(tr("#ExplorerLink")), -1, 0);
    row->Add(link, -1, 0);
}

void PanelLink::SetField(const TTesObjRef& object, int32_t fieldId) {
    // The sign is tested first, so GetFieldType is not asked about a negative id. A field of
    // another type is then bound as -1, which clears the control.
    const bool isLink = fieldId >= 0 && object.GetFieldType(fieldId) == kLinkType;
    Bind(*link, object, isLink ? fieldId : -1);
}

PanelLinks::PanelLinks() {
    list = new TesObjListCtrl;
    AlignSizer* rows = Row(*this, 1);
    rows->Add(new Label(tr("#ExplorerLinks")), -1, 0);
    rows->Add(new ScrollPane(list), -1, 0);
}

void PanelLinks::SetField(const TTesObjRef& object, int32_t fieldId) {
    TTessarline* root = GetTessarline();
    // The order of the tests matters here too: the field type is read only once the id is known
    // not to be negative.
    if (fieldId < 0 || root == nullptr || object.GetFieldType(fieldId) != kLinkListType) {
        list->SetSource(nullptr, 0, TTesObjRef());
        // The list is refreshed after its source is dropped as well, so the objects of the
        // previous field do not stay visible.
        list->Refresh(true, 0);
        return;
    }
    // A two-step path from the owner's table through the field, anchored at
    // the owner: the list shows that one list in its stored order.
    const int32_t table = object.GetRef().tableIndex;
    TTypeGroup* schema = root->GetTableSchema(table);
    // Without a schema the target is table 0, and a negative link table also becomes 0 below. A
    // field linking to table 7 gives a path from the owner's table to table 7.
    const int32_t target = schema != nullptr ? schema->GetFieldLinkTable(fieldId) : 0;
    TTesObjFilter path;
    path.Init(root, table);
    path.AppendChild(fieldId, target < 0 ? 0 : target);
    list->SetSource(&path, 0, object);
    list->Refresh(true, 0);
}

PanelObject::PanelObject() : Container("panelobject") {
    nameBox = new TesTextCtrl;
    sizeLabel = new Label("0");
    auto* grid = new GridSizer;
    SetSizer(grid);
    grid->AddAt(new Label(tr("#ExplorerName")), 0, 0, 2);
    grid->AddAt(nameBox, 0, 1, 2);
    grid->AddAt(new Label(tr("#ExplorerMemory")), 1, 0, 2);
    grid->AddAt(sizeLabel, 1, 1, 2);
}

void PanelObject::SetObject(const TTesObjRef& object) {
    // Element -1 keeps the box on the whole object: an edit renames it.
    nameBox->SetObject(object, -1);
    // Set after SetObject, so the object's name is what the box ends up showing. An empty object
    // leaves it blank.
    nameBox->SetText(object.IsEmpty() ? std::string() : std::string(object.GetName().c_str()));
}

PanelTable::PanelTable() : Container("") {
    countLabel = new Label("0");
    memoryLabel = new Label("0 KB");
    auto* grid = new GridSizer;
    SetSizer(grid);
    grid->AddAt(new Label(tr("#ExplorerObjects")), 0, 0, 2);
    grid->AddAt(countLabel, 0, 1, 2);
    grid->AddAt(new Label(tr("#ExplorerMemory")), 1, 0, 2);
    grid->AddAt(memoryLabel, 1, 1, 2);
}

void PanelTable::SetTable(int32_t index) {
    // The index is stored first because Refresh reads it from the member, and a later Refresh
    // counts the same table again.
    tableIndex = index;
    Refresh();
}

void PanelTable::Refresh() {
    // Without a loaded root the label reads -1, which tells that state from an empty table's 0.
    TTessarline* root = GetTessarline();
    // The game table is no table of the store: it holds the game object.
    const int32_t count = root == nullptr ? -1 : tableIndex == -1 ? 1 : root->GetObjectCount(tableIndex);
    countLabel->SetText(std::to_string(count));
}

// The result points into the static table, so it stays valid for the whole run and must not be
// freed. Code 13 gives the PanelPoint entry and code 5 gives null.
const FieldPanelKind* FieldPanelFor(int32_t typeCode) {
    for (const FieldPanelKind& kind : kKinds)
        if (kind.typeCode == typeCode) return &kind;
    return nullptr;
}

const char* PanelClassName(const Component* panel) {
    // Tested before typeid, which throws when handed a dereferenced null pointer of a polymorphic
    // class.
    if (panel == nullptr) return "";
    // This is the class the panel was made as, not Component. The comparisons are exact, so a
    // class derived from a listed panel gets the empty name.
    const std::type_info& type = typeid(*panel);
    if (type == typeid(PanelObject)) return "PanelObject";
    if (type == typeid(PanelTable)) return "PanelTable";
    // The loop must run by reference: the index into kTypes is the distance of the entry from the
    // start of kKinds, and a copy would have no place in that array.
    for (const FieldPanelKind& kind : kKinds)
        if (type == *kTypes[&kind - kKinds]) return kind.className;
    return "";
}
