#pragma once

// The mix-in of every field-bound control. A control is a toolkit widget
// together with this part: the part owns the link that names the bound
// object and field, decides when the widget is refreshed from the data and
// gives the control its one way to change the data, one command text per
// write (so every edit is undoable). Concrete controls supply ApplyToData
// (widget to data) and UpdateFromData (data to widget), and route their
// widget's link events, enabled state and drawing through HandleLinkEvent,
// ApplyEnabled and BeforeDraw. TesPanelCtrlBase is the base of composite
// controls: a container that is its own widget. UI thread only.

#include "commands/CommandGroup.h"
#include "data/store/TTesObjRef.h"
#include "platform/wxString.h"
#include "ui/toolkit/Container.h"

#include <cstdint>
#include <functional>

class BaseContainer;
class Component;
class Event;
class TDataLink;
class TesLinkEvent;

class TesControl {
public:
    // flags bits
    static constexpr uint32_t kWatch = 1;
    static constexpr uint32_t kWriteOnChange = 2;
    static constexpr uint32_t kFieldNoticesOnly = 4;

    using AfterWrite = std::function<void(TTesObjRef)>;

    TesControl() = default;
    // Releases the link (deferred while a link dispatch runs).
    virtual ~TesControl();
    TesControl(const TesControl&) = delete;
    TesControl& operator=(const TesControl&) = delete;

    // Binds the control; fieldId -1 keeps the stored field. Refreshes at
    // once with the watch flag.
    virtual void SetObject(const TTesObjRef& object, int32_t fieldId = -1);
    virtual void SetFieldId(int32_t id) { fieldId = id; }
    // Widget to data and data to widget; both always answer true.
    virtual bool ApplyToData() { return true; }
    virtual bool UpdateFromData() { return true; }
    // The radio-button control answers true, so SetRadioValue finds it.
    virtual bool IsRadioControl() const { return false; }

    // Makes the widget this control's and creates the link: flags 3,
    // whole-object binding until SetObject, watching.
    void Attach(Component* widgetPart);
    // Stores the flags and re-applies the receivers and watching; no refresh.
    void SetFlags(uint32_t newFlags);
    // The widget's change callback: writes with flag 2, never while updating.
    void OnChanged();
    // The refresh rule, without the guards against the control's own writes
    // (composite controls call it from their own event handling).
    bool OnLinkEvent(TesLinkEvent* event);
    // For a concrete control's HandleEvent: true for a link event (handled:
    // refreshed by the rule unless it comes from the control's own write),
    // false for every other event, which goes to the widget class.
    bool HandleLinkEvent(Event* event);
    void SetAfterWrite(AfterWrite callback) { afterWrite = std::move(callback); }
    TTesObjRef GetObject() const;
    // Whether the link's object handle is empty.
    bool IsUnbound() const;

    // The enabled rule: remembers the wish; the widget is enabled when the
    // wish holds and an object is bound.
    void ApplyEnabled(bool wanted);
    // Call first in the widget's Draw: re-applies the wish through the
    // widget's virtual SetEnabled, so a deleted object disables it.
    void BeforeDraw();

    // The write frame of every ApplyToData: nothing without an object;
    // writing is up while write runs the commands of the link's new value;
    // then the after-write callback. The write and what the callback adds
    // are one step, named by StepCaption or else as the write; with
    // kRepeatsMerge a step that repeats the write before it takes its place.
    bool WriteFrame(const std::function<void(const TDataLink& link)>& write,
                    CommandGroup::Repeats repeats = CommandGroup::kRepeatsStay);
    // The refresh frame of every UpdateFromData: nothing without an object;
    // updating is up while set changes the widget.
    bool RefreshFrame(const std::function<void()>& set);

    // The label the author reads for the control (its row's caption, a check
    // box's text): the undo list names the control's steps with it and the
    // bound object, "Set <label> of <object>"; empty without a label.
    void SetFieldLabel(const wxString& label) { fieldLabel = label; }
    wxString StepCaption() const;

    // The delete question of object lists and trees: with "General/AskDelete"
    // off the deletion runs at once; on, it runs when the author answers
    // yes. Returns at once either way.
    static void AskDelete(BaseContainer* container, const std::function<void()>& deletion);

    Component* widget = nullptr;
    TDataLink* link = nullptr; // owned
    int32_t fieldId = -1;
    uint32_t flags = 0;
    int32_t choiceValue = -1;
    bool updating = false;
    bool writing = false;
    bool enabledWanted = true;
    AfterWrite afterWrite;
    // The serial of this control's last write (TLinkWriteScope): its
    // notices may arrive after the write returned, and are still its own.
    int64_t ownWrite = 0;

private:
    void SetReceivers();

    wxString fieldLabel;
};

// Stores the value in choiceValue when the control is a radio-button control
// (one that answers IsRadioControl); does nothing otherwise.
void SetRadioValue(TesControl* control, int32_t value);

class TesPanelCtrlBase : public Container, public TesControl {
public:
    explicit TesPanelCtrlBase(const char* skinName = "");
    ~TesPanelCtrlBase() override = default;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void SetEnabled(bool enabled) override { ApplyEnabled(enabled); }
};
