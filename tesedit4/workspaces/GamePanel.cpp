#include "workspaces/GamePanel.h"

#include "data/schema/GameTables.h"
#include "data/store/FieldValue.h"
#include "data/store/TTessarline.h"
#include "data/store/TTypeGroup.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/ValidLinks.h"
#include "fieldcontrols/TesActionLinkCtrl.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/UiScale.h"
#include "window/TesCheckBox.h"
#include "window/TesLinkComboBox.h"
#include "window/TesSpinCtrl.h"
#include "window/TesTextCtrl.h"

#include <algorithm>
#include <climits>

namespace {

constexpr float kRowHeight = 30.0f;
constexpr float kLabelWidth = 300.0f;
constexpr float kMargin = 8.0f;
constexpr float kControlMinWidth = 100.0f;

float Scaled(float pixels) {
    return pixels * UiScale();
}

// The kind of file a path field names, by its name: sounds and music play,
// videos open in the player, models and pictures only choose.
int32_t PathKindOf(const std::string& field) {
    const auto has = [&field](const char* part) { return field.find(part) != std::string::npos; };
    if (has("Music") || has("Sound")) return 1;
    if (has("Video") || has("Movie") || has("Intro")) return 2;
    if (has("Model")) return 3;
    return 0;
}

// A field's row reads its display name, the key "#V" and the field's name,
// as the undo captions name it.
std::string FieldLabelKey(const std::string& name) {
    return "#V" + name;
}

} // namespace

PropertyRows::PropertyRows() : Container("propertyrows") {}

void PropertyRows::AddRow(Label* label, Component* control, int32_t fieldId) {
    AddChild(label);
    AddChild(control);
    rows.push_back({label, control, fieldId});
}

void PropertyRows::ClearRows() {
    for (const Row& row : rows) {
        for (Component* part : {static_cast<Component*>(row.label), row.control}) {
            Detach(part);
            part->SetParent(nullptr);
            delete part;
        }
    }
    rows.clear();
}

Component* PropertyRows::FindControl(int32_t fieldId) const {
    for (const Row& row : rows)
        if (row.fieldId == fieldId) return row.control;
    return nullptr;
}

void PropertyRows::UpdateSize() {
    Container::UpdateSize();
    minSize.height = float(rows.size()) * Scaled(kRowHeight) + Scaled(kMargin);
}

void PropertyRows::Layout() {
    const float rowHeight = Scaled(kRowHeight);
    // A narrow panel narrows the label column so that each control keeps
    // its least width: a fixed column pushed every control past the panel's
    // edge, out of reach.
    const float controlX =
        std::clamp(width - Scaled(kControlMinWidth + kMargin), Scaled(2 * kMargin), Scaled(kLabelWidth));
    const float controlWidth = std::max(width - controlX - Scaled(kMargin), Scaled(kControlMinWidth));
    float top = Scaled(kMargin) / 2;
    for (const Row& row : rows) {
        row.label->SetRect({Scaled(kMargin), top + Scaled(4), controlX - Scaled(kMargin), rowHeight - Scaled(4)});
        row.label->UpdateSize();
        row.label->SetRect({Scaled(kMargin), top + Scaled(4), controlX - Scaled(kMargin), rowHeight - Scaled(4)});
        row.control->UpdateSize();
        row.control->SetRect({controlX, top, controlWidth, rowHeight - Scaled(4)});
        row.control->Layout();
        top += rowHeight;
    }
    minSize.height = top + Scaled(kMargin) / 2;
}

GamePanel::GamePanel() : pane(new ScrollPane), rows(new PropertyRows) {
    auto* sizer = new AlignSizer(1);
    SetSizer(sizer);
    pane->SetChild(rows);
    sizer->Add(pane, -1, 1);
}

void GamePanel::AddControl(Component* control, TesControl* bound, const std::string& caption, int32_t fieldId) {
    rows->AddRow(new Label(caption), control, fieldId);
    RegisterControl(bound, fieldId);
}

// An action field ("...Action": the object's own action) opens in the
// action dialog; a field with valid links takes a chooser and drag-to-link;
// any other link keeps its combo.
void GamePanel::AddLinkControl(const TFieldDef& def, const std::string& name, const std::string& caption) {
    const int32_t field = def.GetFieldId();
    const std::string suffix = "Action";
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        auto* action = new TesActionLinkCtrl;
        action->description = wxString::FromStdString(tr(FieldLabelKey(name))).wc_str();
        AddControl(action, action, caption, field);
        return;
    }
    const TTessarline* data = GetTessarline();
    const int32_t table = data != nullptr ? GetTableOfField(*data, field) : kNoTable;
    if (table != kNoTable && !GetValidLinks(table, field).empty()) {
        auto* linkField = new TesLinkCtrl;
        AddControl(linkField, linkField, caption, field);
        return;
    }
    auto* combo = new TesLinkComboBox;
    AddControl(combo, combo, caption, field);
}

void GamePanel::BuildRows(const TTesObjRef& object) {
    for (TesControl* control : std::vector<TesControl*>(controls))
        UnregisterControl(control);
    rows->ClearRows();
    TTessarline* data = object.GetRoot();
    if (object.IsEmpty() || data == nullptr) return;
    auto* name = new TesTextCtrl;
    name->SetSingleLine(true);
    AddControl(name, name, tr("#Name"), -1);
    const TTypeGroup* schema = data->GetTableSchema(object.GetRef().tableIndex);
    if (schema == nullptr) return;
    for (const TFieldDef& def : schema->GetFields()) {
        const int32_t field = def.GetFieldId();
        // Fields the project file does not hold would change nothing saved.
        if (!def.IsPresent() || !def.MatchesMode(false) || object.GetFieldType(field) < 0) continue;
        const std::string name = GetXmlNameString(field).ToUtf8();
        const std::string caption = tr(FieldLabelKey(name));
        switch (def.GetType()) {
        case kTypeString:
        case kTypeFloat: {
            auto* text = new TesTextCtrl;
            text->SetSingleLine(true);
            AddControl(text, text, caption, field);
            break;
        }
        case kTypeBool: {
            auto* check = new TesCheckBox("");
            AddControl(check, check, caption, field);
            break;
        }
        case kTypeInt: {
            auto* spin = new TesSpinCtrl(INT_MIN / 2, INT_MAX / 2, 0);
            AddControl(spin, spin, caption, field);
            break;
        }
        case kTypePath:
        case kTypeSprite: {
            auto* path = new TesPathCtrl(PathKindOf(name));
            AddControl(path, path, caption, field);
            break;
        }
        case kTypeLink: {
            // A link to a text edits the text in the editor's language.
            if (object.GetLink(field).GetRef().tableIndex == eTexts) {
                auto* text = new TesLangTextCtrl(false);
                AddControl(text, text, caption, field);
                break;
            }
            AddLinkControl(def, name, caption);
            break;
        }
        default:
            break;
        }
    }
}

void GamePanel::SetObject(const TTesObjRef& object) {
    // The tree chooses its selection again after every rebuild: the same
    // object must leave the rows (and the caret being typed at) alone.
    if (object == shown && !rows->GetRows().empty()) return;
    shown = object;
    BuildRows(object);
    TesEditor::SetObject(object);
    rows->SetNeedsLayout();
    SetNeedsLayout();
}
