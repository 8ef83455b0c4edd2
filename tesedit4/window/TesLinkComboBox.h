#pragma once

// The drop-down of a link field (or of a string field that stores an
// object reference): the objects the field may point to, from an object
// filter (normally the field's valid-link rule), after an optional empty
// entry and an any-object entry. Choosing an entry writes the link as one
// command; added, removed, deleted and renamed objects, and edits of the
// fields the filter's last step tests, keep the list current.

#include "window/ComboBox.h"
#include "window/TesControl.h"

#include <cstdint>
#include <memory>
#include <string>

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
    // Appends the entries to the (cleared) list.
    void FillList();
    const TTesObjFilter* GetFilter() const { return filter.get(); }
    const TDataLink* GetMembershipLink() const { return membershipLink; }
    const TDataLink* GetTableLink() const { return tableLink; }

private:
    std::unique_ptr<TTesObjFilter> filter;
    int32_t sortedFlag = 1;
    TTesObjRef startObject;
    TDataLink* membershipLink = nullptr; // owned
    TDataLink* tableLink = nullptr;      // owned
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

    void Unbind();
    void Rebuild();
    TTesObjRef CurrentTarget() const;
    void SelectTarget();
    bool LastStepTests(int32_t field) const;
    // The item of an object a notice names; -1 when it has none.
    int32_t FindCandidateItem(const TTesObjRef& object) const;
};
