#pragma once

// The item source of an action's list of parts: conditional blocks are
// indented with coloured depth bars and collapse on their tree icon, each
// row shows the part's label with its coloured link regions, disabled parts
// are grey, and a search shows only the rows that hold its text, marked.
// The action editor panel gives it the parts (sorted by ordering number)
// with their line texts, which the rows show and the search reads, and the
// label regions. The texts live here, not in the parts' names: showing an
// action changes nothing in the project.

#include "datalayer/ActionLabels.h"
#include "datalayer/ActionPartRows.h"
#include "objectlists/TTesObjDataProvider.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TActionDataProvider : public TTesObjDataProvider {
public:
    // Width in pixels of a stretch of UTF-8 text.
    using TextMeasure = std::function<int32_t(const char* begin, const char* end)>;

    TActionDataProvider();

    // Without texts a line shows its part's name.
    void SetParts(const TObjectVector& parts, std::vector<std::string> texts = {});
    // One line's text; out of range does nothing.
    void SetLineText(int64_t line, std::string text);
    void SetSearchText(const std::string& text);
    const std::string& GetSearchText() const { return searchText; }
    // The regions of a row's label and their objects, in step.
    void SetLabelRegions(int64_t row, std::vector<TLabelRegion> regions, TObjectVector regionObjects);
    // Called after a drag's command instead of a rebuild of the rows: the
    // panel rebuilds its part list.
    void SetRebuildHook(std::function<void()> hook) { rebuild = std::move(hook); }
    // What the link picker measures with; the editor's standard font when unset.
    void SetTextMeasure(TextMeasure measure) { measureText = std::move(measure); }

    // The object of the label region under x (pixels from the row text's
    // start), or an empty handle.
    TTesObjRef ObjectAtPosition(int64_t row, int32_t x);
    // That region's start x in the low and width in the high 32 bits; 0 for none.
    int64_t RegionAtPosition(int64_t row, int32_t x);
    // The link picker's cell: the region under x with its start and width.
    TTesObjRef CellObject(int64_t row, int32_t x, int32_t& left, int32_t& width) override;

    const TActionPartRows& Rows() const { return rows; }

    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t from, int64_t to) override;
    void SetItemText(int64_t index, const std::string& text) override;
    void PrepareItem(int64_t index) override;
    void DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered, bool selected, int32_t textX,
                  int32_t textY, GLCharBuffer& textCache) override;
    bool IsItemVisible(int64_t index) override;
    bool HasCustomDraw() override;
    bool OnItemEvent(Event* event) override;

    // Set by the action editor: interprets text typed into a row.
    std::function<void(int64_t, const std::string&)> onPartText;

private:
    // The region under x as its index, with its start and width; -1 for none.
    int32_t RegionIndexAt(int64_t row, int32_t x, int32_t& start, int32_t& width);
    int32_t Measure(const char* begin, const char* end) const;

    TActionPartRows rows;
    std::vector<std::string> lineTexts;
    std::string searchText;
    std::vector<std::vector<TLabelRegion>> labelRegions;
    std::vector<TObjectVector> regionObjects;
    std::function<void()> rebuild;
    TextMeasure measureText;
};

// The byte offset of character `index` of a UTF-8 text (its end when past it).
size_t Utf8CharOffset(const std::string& text, int32_t index);
// A depth bar's colour, as 0xBBGGRR.
uint32_t ActionDepthColour(int32_t level);
