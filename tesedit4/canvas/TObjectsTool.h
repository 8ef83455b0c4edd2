// The tool that edits the objects of a link-list field of its object (the
// objects of a scene, say) through one sub-tool made by name: the sub-tool
// builds a record per listed object, draws the inactive ones from it, finds
// the object under the pointer and edits one object at a time.
#pragma once

#include <vector>

#include "canvas/TTool.h"

class EditorGraphicsTool;
class TDataLink;
class TesLinkEvent;

class TObjectsTool : public TTool {
public:
    explicit TObjectsTool(IPaintBox* paintBox);
    ~TObjectsTool() override;

    bool HandleEvent(Event* event) override;
    void Refresh() override;
    void Close() override;
    void Draw(IPaintBox* box) override;
    void SetParameter(const wxString& name, const wxString& value) override;
    TTool* FindTool(const wxString& name) override;
    bool AcceptsObject(const TTesObjRef& candidate) override;
    void SetObject(const TTesObjRef& newObject, int32_t index) override;
    void OnObjectDeselected(const TTesObjRef& deselected) override;
    bool UpdateCursor(const TCanvasPoint& point, Component* target) override;
    void UpdateObject(const TTesObjRef& listed, const TTesObjRef& changed, int32_t changedField,
                      int32_t index, int32_t kind) override;

    // The side panel handed to a graphics sub-tool when it is made; not owned.
    void SetToolEditor(EditorGraphicsTool* panel) { toolEditor = panel; }
    TTool* SubTool() const { return subTool; }
    const TObjectVector& Objects() const { return objects; }

private:
    bool HandlePointer(Event& event);
    // The listed object under the point, by the innermost rule; -1 for none.
    int32_t HitObject(const TCanvasPoint& point) const;
    void HandleListChange(const TesLinkEvent& event);
    void HandleObjectChange(const TesLinkEvent& event);
    void EndInteraction();
    void StartEditing(int32_t index);
    void MakeSubTool();
    void BuildRecords();
    void FreeRecords();
    void RebuildRecord(int32_t index);
    void InsertSorted(const TTesObjRef& added);
    void RemoveListed(const TObjectId& id);
    void SwapListed(int32_t a, int32_t b);
    int32_t IndexOf(const TTesObjRef& listed) const;
    void SelectInToolBox(const TTesObjRef& target, bool select);

    // The list shown before this one, with the sub-tool's records of it,
    // kept until the data changes: switching back takes them as they were.
    struct TKeptList {
        TTesObjRef object;
        int32_t fieldId = -1;
        int32_t secondFieldId = -1;
        TObjectVector objects;
        std::vector<TToolObjectData*> records;
        std::vector<TToolObjectData*> order;
        uint64_t notices = 0;
    };
    void SetAsideRecords();
    // Takes the list's records when they are of the object now shown and
    // nothing was posted since they were put aside.
    bool TakeBack(TKeptList& list);
    void FreeKept(TKeptList& list);

    TObjectVector objects;
    TTool* subTool = nullptr;
    TKeptList kept;
    // The object and field the records were built for.
    TTesObjRef shownObject;
    int32_t shownFieldId = -1;
    std::vector<TToolObjectData*> records;
    TDataLink* listLink;
    TDataLink* objectLink;
    EditorGraphicsTool* toolEditor = nullptr;
};
