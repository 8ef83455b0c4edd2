#pragma once

// The base of every object editor (property panels, action editors, the
// animation editor, ...): a skinned container that edits one data object.
// Its field-bound controls register with it and get the object it is given;
// its own link tells it about changes of that object; its selection context
// lets lists, trees and other editors choose the object. Both kinds of link
// event (data changes 0-9, selections 10 and 11) reach HandleEvent, which
// consumes every one of them. UI thread only.

#include "ui/toolkit/CssContainer.h"
#include "window/SelectionContext.h"

#include <cstdint>
#include <string>
#include <vector>

class TDataLink;
class TUtf8String;
class TesControl;
class wxString;

class IEditor {
public:
    virtual ~IEditor() = default;
    // Null for every value the editor has no context for.
    virtual SelectionContext* GetSelectionContext(int32_t which) = 0;
    virtual void SetObject(const TTesObjRef& object) = 0;
    virtual void SetParameters(const std::vector<TUtf8String>& parameters) = 0;
};

class TesEditor : public IEditor, public CssContainer {
public:
    TesEditor();
    ~TesEditor() override;

    // The embedded selection for 0.
    SelectionContext* GetSelectionContext(int32_t which) override;
    // Every registered control first, then the editor's link, then
    // UpdateControls; an override calls this so the order holds.
    void SetObject(const TTesObjRef& object) override;
    // "name=value" texts; SetParameter once per well-formed one, in order,
    // a warning for each other.
    void SetParameters(const std::vector<TUtf8String>& parameters) override;
    // Runs after every SetObject and every rename or change of the object.
    virtual void UpdateControls() {}
    // The editor never calls it; hosts of a nested editor do.
    virtual void UpdateLayout() {}
    virtual void SetParameter(const wxString& name, const wxString& value);

    bool HandleEvent(Event* event) override;

    // Appends the control once (a second call only sets the field again).
    void RegisterControl(TesControl* control, int32_t fieldId);
    void UnregisterControl(TesControl* control);
    // The object to every control, field kept; neither the link nor
    // UpdateControls.
    void SetControlsObject(const TTesObjRef& object);
    // The object bound to the editor's link; empty when none.
    TTesObjRef GetObject() const;
    const std::vector<TesControl*>& GetControls() const { return controls; }
    TDataLink* GetLink() const { return link; }

protected:
    std::vector<TesControl*> controls; // not owned: children of the container
    SelectionContext selection;
    TDataLink* link; // owned, released through TDataLink::Delete
};
