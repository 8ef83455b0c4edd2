#pragma once

// What the Lua and the Orlin language services share: the token spans of
// the last parse, and the completion list of Item rows shown over the
// editor.

#include "orlin/services/CompletionListData.h"
#include "orlin/services/CompletionPopup.h"
#include "orlin/services/TokenSpans.h"
#include "ui/toolkit/LangInterface.h"

#include <cstdint>
#include <memory>
#include <vector>

class ListBox;

template <typename Item> class CompletingLangInterface : public LangInterface {
public:
    // The token whose first and last byte enclose the position, or -1.
    int32_t TokenAt(int64_t position) const { return SpanTokenAt(spans, position); }
    // The first token whose last byte is at or after the position, or -1.
    int32_t TokenAtOrAfter(int64_t position) const { return SpanTokenAtOrAfter(spans, position); }
    size_t PositionedTokens() const { return spans.size() / 2; }

    // The completion list.
    bool IsCompletionOpen() const { return completion.IsShown(); }
    const std::vector<Item>& CompletionItems() const {
        static const std::vector<Item> none;
        return data != nullptr ? data->items : none;
    }
    int64_t CompletionSelection() const { return completion.Selection(); }
    ListBox* CompletionList() const { return completion.List(); }
    // A click on an item of the list.
    void OnCompletionClicked() { completion.Click(); }

protected:
    // Two per token: its first byte and its last byte (inclusive), in token
    // order.
    std::vector<int32_t> spans;
    CompletionPopup completion;
    // Owned by the list.
    CompletionListData<Item>* data = nullptr;
    // Expires with the service, for callbacks that run after an event.
    std::shared_ptr<bool> lifetime = std::make_shared<bool>(true);
};
