#pragma once

// A link-list field as a list of check boxes: one row per candidate that
// an object filter yields, ticked when the field holds it. Each toggle
// writes the whole field as one command. Links the field holds that are no
// candidate (an object whose type changed) are kept, in their stored order,
// before the ticked candidates; objects added to or deleted from the
// candidates' table refill the rows, so no row names a deleted object.

#include "ui/toolkit/Tooltip.h"
#include "window/TesControl.h"

#include <cstdint>
#include <memory>
#include <vector>

class CheckListBox;
class TTesObjFilter;

class TesLinksCtrl : public TesPanelCtrlBase, public TooltipHolder {
public:
    TesLinksCtrl();
    ~TesLinksCtrl() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    bool ApplyToData() override;
    bool UpdateFromData() override;

    // False for no filter or one of the wrong depth for the start object
    // (at least one step without, at least two with one); the list is then
    // empty and unbound.
    bool SetObjFilter(const TTesObjFilter* filter, int32_t sortMode, const TTesObjRef& start);
    void Refill();

    CheckListBox* GetCheckList() const { return checkList; }
    const std::vector<TObjectId>& GetCandidates() const { return candidates; }
    const TTesObjFilter* GetFilter() const { return filter.get(); }

private:
    CheckListBox* checkList = nullptr; // in the scroll pane, a child
    std::vector<TObjectId> candidates;
    std::unique_ptr<TTesObjFilter> filter;
    int32_t sortMode = 0;
    TTesObjRef startObject;
    TDataLink* candidateLink = nullptr; // owned
    TDataLink* startLink = nullptr;     // owned

    void DropFilter();
    // The rows without the object: a deletion is announced while the object
    // is still in its table.
    void RefillWithout(const TObjectId& gone);
    bool IsCandidate(const TObjectId& id) const;
};
