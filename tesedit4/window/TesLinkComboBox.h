#pragma once

// The drop-down of a link field (or of a string field that stores an
// object reference): the objects the field may point to, from object
// filters (normally every target of the field's valid-link rule, each
// object once, in the rule's order), after an optional empty entry and an
// any-object entry; an entry is the object's name, followed by its owner's
// in parentheses where the objects listed have several owners ("Gate
// (Garden)"). Choosing an entry writes the link as one command;
// added, removed, deleted and renamed objects, and edits of the fields a
// filter's last step tests, keep the list current.

#include "window/ComboBox.h"
#include "window/TesControl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TTesObjFilter;

class TesLinkComboBox : public ComboBox, public TesControl {
public:
    TesLinkComboBox();
    ~TesLinkComboBox() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void SetEnabled(bool on) override;
    void SetObject(const TTesObjRef& object, int32_t fieldId = -1) override;
    bool ApplyToData() override;
    bool UpdateFromData() override;

    void SetEmptyText(const std::string& text) { emptyText = text; }
    void SetShowEmpty(bool on) { showEmpty = on; }
    void SetShowAny(bool on) { showAny = on; }
    void SetExcludeStart(bool on) { excludeStart = on; }
    // The edited object is no choice of its own field (a font based on
    // itself).
    void SetExcludeSelf(bool on) { excludeSelf = on; }
    void SetAlwaysEnabled() { alwaysEnabled = true; }
    // A deep copy of the filter's whole chain (null: only the optional
    // entries, no links).
    void SetObjFilter(const TTesObjFilter* filter, int32_t sorted, const TTesObjRef& start);
    // Every filter listed in turn; a relative one starts from the object.
    void SetObjFilters(const std::vector<TTesObjFilter>& filters, int32_t sorted, const TTesObjRef& object);
    // Appends the entries to the (cleared) list.
    void FillList();
    // The first filter; null without one.
    const TTesObjFilter* GetFilter() const {
        return targets.empty() ? nullptr : targets.front().filter.get();
    }
    size_t FilterCount() const { return targets.size(); }

private:
    struct Target {
        std::unique_ptr<TTesObjFilter> filter;
        // Where a relative filter starts; empty for an absolute one.
        TTesObjRef start;
        TDataLink* membershipLink = nullptr; // owned; null where an earlier target's watches the same
        TDataLink* tableLink = nullptr;      // owned; likewise
    };
    std::vector<Target> targets;
    int32_t sortedFlag = 1;
    std::string emptyText = "EmptyLink";
    bool showEmpty = true;
    bool showAny = false;
    bool excludeStart = false;
    bool excludeSelf = false;
    // The edited object while excludeSelf holds, known before the list is
    // filled for it.
    TTesObjRef selfObject;
    bool alwaysEnabled = false;
    // The candidates' items follow the empty and any entries; they lie in
    // sort order when the whole table was collected sorted.
    int32_t firstCandidate = 0;
    bool candidatesInSortOrder = false;
    // The candidates have more than one owner: each item names its own.
    bool ownersNamed = false;

    std::string ItemText(const TTesObjRef& object) const;
    void Unbind();
    void AddTarget(const TTesObjFilter& filter, const TTesObjRef& start);
    void Rebuild();
    TTesObjRef CurrentTarget() const;
    bool HoldsAlready(const TTesObjRef& value) const;
    void SelectTarget();
    bool LastStepTests(const TDataLink* tableLink, int32_t field) const;
    // The item of an object a notice names; -1 when it has none.
    int32_t FindCandidateItem(const TTesObjRef& object) const;
};
