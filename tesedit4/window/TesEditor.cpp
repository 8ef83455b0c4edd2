/*
 * Passes one data object on to a set of registered controls and keeps the editor's own link on the
 * same object. Selection events change the object through SetObject, while data events lead to
 * UpdateControls without binding anything anew. The controls are held as plain pointers, so one
 * that is destroyed before the editor must be unregistered first.
 */
#include "window/TesEditor.h"

#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "platform/Log.h"
#include "platform/wxString.h"
#include "window/TesControl.h"

#include <algorithm>

TesEditor::TesEditor() : CssContainer("editor"), selection(static_cast<Container*>(this)), link(new TDataLink) {
    link->SetHandler(static_cast<Container*>(this));
    link->SetWatching(true);
}

TesEditor::~TesEditor() {
    TDataLink::Delete(link);
    link = nullptr;
}

SelectionContext* TesEditor::GetSelectionContext(int32_t which) {
    return which == 0 ? &selection : nullptr;
}

void TesEditor::SetControlsObject(const TTesObjRef& object) {
    // Re-read on every step: a control registered meanwhile is served too.
    for (size_t i = 0; i < controls.size(); ++i)
        controls[i]->SetObject(object, -1);
}

void TesEditor::SetObject(const TTesObjRef& object) {
    const TTesObjRef shown = object; // the argument may be a control's own handle
    SetControlsObject(shown);
    link->SetObject(shown, -1);
    UpdateControls();
}

void TesEditor::SetParameters(const std::vector<TUtf8String>& parameters) {
    for (const TUtf8String& text : parameters) {
        const wxString whole = text.ToWx();
        TStringTokenizer tokens(whole, L'=');
        if (tokens.CountTokens() == 2) {
            // The name is read in a statement of its own because C++ does not fix the order in
            // which arguments are evaluated; two reads inside one call could swap name and value.
            const wxString name = tokens.GetNextToken();
            SetParameter(name, tokens.GetNextToken());
            continue;
        }
        if (GetLogLevel() >= 1) Log(1, L"Invalid parameter for editor: '%s'", whole.wc_str());
    }
}

void TesEditor::SetParameter(const wxString&, const wxString&) {}

bool TesEditor::HandleEvent(Event* event) {
    if (event == nullptr || event->type != kEventTesLink) return CssContainer::HandleEvent(event);
    const auto& change = static_cast<const TesLinkEvent&>(*event);
    const TTesObjRef object = GetLinkEventObject(change);
    switch (change.kind) {
    case ON_SELECTED:
        SetObject(object);
        break;
    case kLinkDeselected:
        // A deselection of some other object is ignored: if B is already shown when the notice for
        // A arrives, B stays. An empty object clears the editor whatever it shows.
        if (object.IsEmpty() || object == link->object) SetObject(TTesObjRef());
        break;
    case ON_RENAME:
    case ON_CHANGE:
    case ON_CHANGEFIELD:
        // The controls are not refreshed from here, since their own links bring them the change.
        UpdateControls();
        break;
    default:
        break;
    }
    return true;
}

void TesEditor::RegisterControl(TesControl* control, int32_t fieldId) {
    if (control == nullptr) return;
    if (std::find(controls.begin(), controls.end(), control) == controls.end()) controls.push_back(control);
    // Takes effect at the next SetObject, which passes -1 and so binds the control to this stored
    // field.
    control->SetFieldId(fieldId);
}

void TesEditor::UnregisterControl(TesControl* control) {
    const auto at = std::find(controls.begin(), controls.end(), control);
    if (at != controls.end()) controls.erase(at);
}

TTesObjRef TesEditor::GetObject() const {
    return link->object;
}
