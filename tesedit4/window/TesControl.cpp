/*
 * Connects a widget to a data object, or to one field of it, through a TDataLink. An edit runs
 * from OnChanged through the control's ApplyToData to WriteFrame; a notice runs from
 * HandleLinkEvent through OnLinkEvent to UpdateFromData and RefreshFrame. The flags updating and
 * writing, with the serial in ownWrite, keep the two paths from setting each other off. Attach
 * comes first, since it supplies the widget that receives the notices.
 */
#include "window/TesControl.h"

#include "commands/CommandGroup.h"
#include "commands/EditorCommands.h"

#include "datalayer/EditorOptions.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "platform/Log.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Dialog.h"

TesControl::~TesControl() {
    if (link != nullptr) TDataLink::Delete(link);
    link = nullptr;
}

void TesControl::SetReceivers() {
    if (link == nullptr) return;
    // Renames concern a whole-object binding, so a control bound to a field of 0 or above gets no
    // receiver for them.
    link->renameHandler = link->field < 0 ? widget : nullptr;
    // One bit decides which of the two handlers gets the widget, and the other is cleared, so
    // changing the flags leaves no old receiver behind.
    link->changeHandler = (flags & kFieldNoticesOnly) == 0 ? widget : nullptr;
    link->fieldChangeHandler = (flags & kFieldNoticesOnly) != 0 ? widget : nullptr;
    link->SetWatching((flags & kWatch) != 0);
}

void TesControl::Attach(Component* widgetPart) {
    widget = widgetPart;
    flags = kWatch | kWriteOnChange;
    updating = false;
    writing = false;
    if (link == nullptr) link = new TDataLink;
    SetReceivers();
}

void TesControl::SetFlags(uint32_t newFlags) {
    flags = newFlags;
    SetReceivers();
}

void TesControl::SetObject(const TTesObjRef& object, int32_t newFieldId) {
    if (newFieldId != -1) fieldId = newFieldId;
    if (link == nullptr) link = new TDataLink;
    link->SetObject(object, fieldId);
    // The rename receiver depends on the link's field, which the call above may just have changed.
    SetReceivers();
    if ((flags & kWatch) != 0) UpdateFromData();
}

void TesControl::OnChanged() {
    if (!updating && (flags & kWriteOnChange) != 0) ApplyToData();
}

bool TesControl::OnLinkEvent(TesLinkEvent* event) {
    if (event == nullptr || link == nullptr) return true;
    // A control on field 7 refreshes for a field change of 7 but not of 9, while ON_CHANGE
    // refreshes it whatever its field.
    const bool mine = event->kind == ON_CHANGE || (event->kind == ON_CHANGEFIELD && event->field == link->field) ||
                      (event->kind == ON_RENAME && link->field == -1);
    if (mine) UpdateFromData();
    return true;
}

bool TesControl::HandleLinkEvent(Event* event) {
    if (event == nullptr || event->type != kEventTesLink) return false;
    auto* change = static_cast<TesLinkEvent*>(event);
    // The control does not re-read what it has just written: a text box
    // keeps its caret. Its notices come during the write, or later in the
    // pass's dispatch marked with the write's serial.
    if (writing || change->PostedBy(ownWrite)) return true;
    return OnLinkEvent(change);
}

TTesObjRef TesControl::GetObject() const {
    return link != nullptr ? link->object : TTesObjRef();
}

bool TesControl::IsUnbound() const {
    return link == nullptr || link->object.IsEmpty();
}

void TesControl::ApplyEnabled(bool wanted) {
    enabledWanted = wanted;
    if (widget != nullptr) widget->enabled = wanted && !IsUnbound();
}

void TesControl::BeforeDraw() {
    if (widget != nullptr) widget->SetEnabled(enabledWanted);
}

bool TesControl::WriteFrame(const std::function<void(const TDataLink& link)>& write,
                            CommandGroup::Repeats repeats) {
    if (IsUnbound() || !write) return true;
    // The write and what the after-write hook adds are one step, closed
    // here however the hook ends.
    CommandGroup group(StepCaption(), repeats);
    writing = true;
    {
        TLinkWriteScope scope;
        // Stored before the write runs, so HandleLinkEvent can match the notices of this write
        // whenever they arrive.
        ownWrite = scope.Serial();
        write(*link);
    }
    writing = false;
    // Runs with writing down again but the group still open: commands issued here join the same
    // undo step.
    if (afterWrite) afterWrite(GetObject());
    return true;
}

wxString TesControl::StepCaption() const {
    if (fieldLabel.IsEmpty() || IsUnbound()) return wxString();
    return SetValueCaption(fieldLabel, ObjectCaption(link->object));
}

bool TesControl::RefreshFrame(const std::function<void()>& set) {
    if (IsUnbound() || !set) return true;
    // Setting a widget may fire its change callback; OnChanged drops that call while this is up,
    // so showing a value does not write it back.
    updating = true;
    set();
    updating = false;
    return true;
}

void TesControl::AskDelete(BaseContainer* container, const std::function<void()>& deletion) {
    if (!deletion) {
        if (GetLogLevel() >= 0) Log(0, L"AskDelete without a deletion");
        return;
    }
    if (!EditorSettings().AskDelete) {
        deletion();
        return;
    }
    BaseContainer* root = container != nullptr ? container : GlobalRootContainer();
    if (root == nullptr) {
        // No place to ask: deleting unasked would lose the author's objects.
        if (GetLogLevel() >= 0) Log(0, L"AskDelete without a window to ask in; nothing deleted");
        return;
    }
    auto* dialog = new MessageDialog(tr("#DeleteObject"), tr("#ReallyDelete"), true);
    // The answer can come after AskDelete has returned, so the callback holds its own copy instead
    // of the caller's reference.
    std::function<void()> kept = deletion;
    dialog->ShowModal(root, [kept](char answer) {
        if (answer != 0) kept();
    });
}

void SetRadioValue(TesControl* control, int32_t value) {
    if (control != nullptr && control->IsRadioControl()) control->choiceValue = value;
}

TesPanelCtrlBase::TesPanelCtrlBase(const char* skinName) : Container(skinName) {
    Attach(this);
}

bool TesPanelCtrlBase::HandleEvent(Event* event) {
    if (HandleLinkEvent(event)) return true;
    return Container::HandleEvent(event);
}

void TesPanelCtrlBase::Draw() {
    BeforeDraw();
    Container::Draw();
}
