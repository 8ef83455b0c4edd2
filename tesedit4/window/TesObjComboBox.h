#pragma once

// A drop-down chooser of data objects bound to no field: it lists what an
// object filter yields, publishes the author's choice through its own
// selection context and patches its list in place when objects are added,
// removed, moved or renamed. With a placeholder text an empty result shows
// one item that stands for nothing, until the first object is added.

#include "window/ComboBox.h"
#include "window/SelectionContext.h"

#include <cstdint>
#include <memory>
#include <string>

class TDataLink;
class TTesObjFilter;
class TesLinkEvent;

class TesObjComboBox : public ComboBox {
public:
    TesObjComboBox();
    ~TesObjComboBox() override;

    bool HandleEvent(Event* event) override;

    // An equivalent call (same start object, the same whole chain) changes
    // nothing, not even the flags or the placeholder.
    void SetObjFilter(const TTesObjFilter* filter, int32_t sortMode, const TTesObjRef& start, bool showEmpty,
                      bool showAny, bool typePrefix, const std::string& placeholder);
    void FillList();

    SelectionContext& GetSelectionContext() { return selection; }
    const TTesObjFilter* GetFilter() const { return filter.get(); }

private:
    TDataLink* startLink = nullptr; // owned
    TDataLink* tableLink = nullptr; // owned
    SelectionContext selection{this};
    std::unique_ptr<TTesObjFilter> filter;
    int32_t sortMode = 0;
    TTesObjRef startObject;
    bool showEmpty = false;
    bool showAny = false;
    bool typePrefix = false;
    std::string placeholder;

    std::string ItemText(const TTesObjRef& object) const;
    bool IsEquivalent(const TTesObjFilter* other, const TTesObjRef& start) const;
    void Insert(const TTesObjRef& object);
    void Remove(const TObjectId& id);
    void Move(const TObjectId& id, int32_t offset);
    void DropLinks();
};
