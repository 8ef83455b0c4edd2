// The base of every editing tool on a canvas. A tool draws through the
// canvas interface, takes the pointer and key events its tool box (or its
// objects tool) hands it, edits one current object and changes data only by
// the typed door's commands. Every operation is virtual with a default that
// does nothing, so a tool overrides only what it uses; the objects tool calls
// a sub-tool's hooks whether it overrides them or not. Its state is its own:
// the tool box and the pages set what they decide through the setters.
#pragma once

#include <cstdint>
#include <vector>

#include "data/store/TTesObjRef.h"
#include "datalayer/EditCommand.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TTesObjFilter.h"
#include "platform/Geometry.h"
#include "platform/TUtf8String.h"
#include "platform/wxString.h"
#include "ui/toolkit/Event.h"

class Component;
class TEditCommand;
class IPaintBox;

// A canvas point: pixels of the shown picture, unrounded.
struct TCanvasPoint {
    float x = 0.0f;
    float y = 0.0f;
    wxPoint Truncated() const { return wxPoint(static_cast<int32_t>(x), static_cast<int32_t>(y)); }
};

// The record a tool builds for one object an objects tool lists; the tool
// that made it frees it.
struct TToolObjectData {
    virtual ~TToolObjectData() = default;
};

class TTool : public EventHandler {
public:
    explicit TTool(IPaintBox* paintBox);
    ~TTool() override;

    bool HandleEvent(Event* event) override;
    virtual void Refresh();
    virtual void Close();
    virtual void Draw(IPaintBox* box);

    // The sub-tool side, for an objects tool.
    virtual bool NeedsDataRefresh();
    virtual TToolObjectData* CreateObjectData(const TTesObjRef& object, int32_t fieldId);
    virtual void OnObjectsReloaded();
    virtual void UpdateObjectData(TToolObjectData* data, const TTesObjRef& changed, int32_t fieldId,
                                  int32_t index, int32_t kind);
    virtual void FreeObjectData(TToolObjectData* data);
    // The records of the listed objects, kept by the owner while it shows
    // another list: the tool lets go of them without freeing them and hands
    // out its own order of them; false, changing nothing, when it cannot
    // (the owner then frees them). TakeBackObjectData makes them its own
    // again, in the order handed out.
    virtual bool SetAsideObjectData(std::vector<TToolObjectData*>& order) {
        (void)order;
        return false;
    }
    virtual void TakeBackObjectData(std::vector<TToolObjectData*>& order) { (void)order; }
    virtual void DrawObject(IPaintBox* box, TToolObjectData* data);
    virtual void DrawOverlay(IPaintBox* box);
    virtual TRect MouseHitObject(TToolObjectData* data, const TCanvasPoint& point);
    // Which of the records is under the point by the innermost rule
    // (TakesHit), -1 for none: by default one MouseHitObject a record; a tool
    // whose test is cheap answers for all of them in one call.
    virtual int32_t HitObjectData(TToolObjectData* const* data, size_t count, const TCanvasPoint& point);

    virtual bool StartsInteraction(Event& event);
    virtual void Configure(int32_t fieldId, int32_t secondFieldId, const wxString& toolName,
                           const std::vector<TUtf8String>& parameters);
    virtual void SetParameter(const wxString& name, const wxString& value);
    virtual bool GetParameter(const wxString& name, wxString& value);
    virtual TTool* FindTool(const wxString& name);
    virtual void SetFilter(const TTesObjFilter& filter);
    virtual bool AcceptsObject(const TTesObjRef& object);
    virtual void SetObject(const TTesObjRef& object, int32_t index);
    virtual void OnObjectDeselected(const TTesObjRef& object);
    virtual void Reset();
    virtual TRect MouseHit(const TCanvasPoint& point);
    virtual bool UpdateCursor(const TCanvasPoint& point, Component* target);
    virtual void UpdateObject(const TTesObjRef& object, const TTesObjRef& changed, int32_t fieldId,
                              int32_t index, int32_t kind);
    virtual void OnFieldChanged(const TTesObjRef& object, int32_t fieldId);
    virtual void OnObjectRenamed(const TTesObjRef& object);

    // The tool's state in its tool box, which the box, the objects tool and
    // the pages that make tools set. A change of the active state is also
    // one the tool reads at its next press (StateChanged): the press that
    // made a tool active does not edit with it too.
    bool IsActive() const { return active; }
    void SetActive(bool on) {
        active = on;
        stateChanged = true;
    }
    bool IsActivatable() const { return activatable; }
    void SetActivatable(bool on) { activatable = on; }
    // A persistent tool stays when its tool box removes the others.
    bool IsPersistent() const { return persistent; }
    void SetPersistent(bool on) { persistent = on; }
    const wxString& Name() const { return name; }
    void SetName(const wxString& toolName) { name = toolName; }
    // The one table whose objects a tool of one table takes; 0 when the
    // tool's filter decides.
    int32_t AcceptedTable() const { return acceptedTable; }
    void SetAcceptedTable(int32_t table) { acceptedTable = table; }
    // The objects tool a sub-tool edits one listed object for; null for a
    // tool of its own.
    TTool* OwnerTool() const { return ownerTool; }
    void SetOwnerTool(TTool* owner) { ownerTool = owner; }

    // What the tool edits: its object, the fields Configure gave, the row
    // the tool edits and the one selected in it (-1 for none).
    const TTesObjRef& GetObject() const { return object; }
    int32_t FieldId() const { return fieldId; }
    int32_t SecondFieldId() const { return secondFieldId; }
    int32_t ActiveIndex() const { return activeIndex; }
    int32_t SelectedIndex() const { return selectedIndex; }
    bool StateChanged() const { return stateChanged; }
    IPaintBox* PaintBox() const { return paintBox; }
    const TTesObjFilter& Filter() const { return filter; }
    // The sub-tool's kind and parameters Configure gave an objects tool.
    const wxString& SubToolName() const { return toolNameText; }
    const std::vector<TUtf8String>& SubToolParameters() const { return parameterTexts; }

    // Runs the tool's own command. The changes it makes come back to the
    // tool as link events, later, in the dispatch of the pass; they carry the
    // serial of the write that made them, so the tool knows them as its own
    // echo (IsOwnEcho) instead of rebuilding from them. A command that fails
    // posts nothing, so no later change is mistaken for its echo.
    bool RunOwnCommand(const TEditCommand& command);
    // The same for several commands that make one edit: every change they
    // make is the tool's own echo.
    template <class Commands> void RunOwnCommands(Commands&& commands) {
        TLinkWriteScope write;
        ownWrite = write.Serial();
        commands();
    }
    bool IsOwnEcho(const TesLinkEvent& event) const { return event.PostedBy(ownWrite); }

    // Whether a drag runs: pressed and not yet released or cut off.
    bool Dragging() const { return dragActive; }

protected:
    void SetStateChanged(bool changed) { stateChanged = changed; }
    void SetActiveIndex(int32_t index) { activeIndex = index; }
    void SetSelectedIndex(int32_t index) { selectedIndex = index; }
    // A sub-tool learns the field its objects tool lists when it builds a
    // record.
    void SetSecondFieldId(int32_t field) { secondFieldId = field; }

    // The drag gesture. BeginDrag at the press, once the tool has kept what
    // the drag starts from (madeAtPress: the press made something, a new
    // point, that the release writes even unmoved); PreviewDrag at each
    // move shows the state the pointer's offset from the press gives
    // (ShowDrag: in the store for a tool whose preview the author sees in
    // the data, PreviewsInStore, else in the tool's own records); EndDrag
    // at the release runs the drag's one command (CommitDrag) when the
    // pointer moved, a preview in the store put back first (ShowDragOrigin)
    // so that the command's undo has the value from before the drag;
    // CancelDrag, for a drag cut off (reset, close, records rebuilt, the
    // tool's end), puts the origin back only. So no preview outlives its
    // drag, and Save never writes one.
    void BeginDrag(const wxPoint& press, bool madeAtPress = false);
    void PreviewDrag(const wxPoint& pointer);
    void EndDrag(const wxPoint& pointer);
    void CancelDrag();
    virtual bool PreviewsInStore() const { return false; }
    virtual void ShowDrag(const wxPoint& offset) { (void)offset; }
    virtual void ShowDragOrigin() {}
    virtual void CommitDrag(const wxPoint& offset) { (void)offset; }

private:
    bool active = false;
    bool activatable = true;
    bool persistent = false;
    bool stateChanged = false;
    IPaintBox* paintBox;
    TTool* ownerTool = nullptr;
    TTesObjRef object;
    int32_t fieldId = -1;
    int32_t secondFieldId = -1;
    wxString toolNameText;
    std::vector<TUtf8String> parameterTexts;
    TTesObjFilter filter;
    int32_t activeIndex = -1;
    int32_t selectedIndex = -1;
    int32_t acceptedTable = 0;
    wxString name;
    // The serial of the tool's last own write (TLinkWriteScope), 0 before any.
    int64_t ownWrite = 0;
    bool dragActive = false;
    bool dragMoved = false;
    bool dragMadeAtPress = false;
    wxPoint dragPress;
};

// The hit rule of tool boxes and objects tools: a rectangle that is not all
// zero is taken when nothing is taken yet or when it lies inside the taken
// one, so the innermost wins and equal ones go to the later candidate.
// Inline: it runs once per listed object on every pointer move.
inline bool TakesHit(const TRect& candidate, const TRect& taken, bool anyTaken) {
    if (candidate.IsEmpty()) return false;
    if (!anyTaken) return true;
    return candidate.x >= taken.x && candidate.y >= taken.y &&
           candidate.width <= taken.width - (candidate.x - taken.x) &&
           candidate.height <= taken.height - (candidate.y - taken.y);
}
