#pragma once

// The list models of the graphical console: script errors, plain lists of
// data objects (one marked with the play icon), searchable object lists
// (match highlighting, a current row, marked rows, per-table decorations)
// and the sound view's rows. All are read-only: no dragging, no editing in
// place, no filtering. FilterObjectList fills a searchable list from a
// search box. Main thread only.

#include "data/store/TTesObjRef.h"
#include "debug/ConsoleHelpers.h"
#include "debug/ConsoleRows.h"
#include "ui/toolkit/DataProvider.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class ListBox;
class TextBox;
class TFreetypeFont;

// What a value row shows at its right: its number, or its own text.
struct ValueTail {
    std::string text;
    float x = 0; // where it starts, in pixels
};

// The list a provider is shown in, or null.
ListBox* OwnerList(const DataProvider& provider);

class ExceptionsProvider : public DataProvider {
public:
    ExceptionsProvider();
    uint64_t GetCount(bool measuring) override;
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    // The callbacks hear the first selected index unless it is -1.
    void OnSelectionChanged(const std::vector<uint64_t>& selection) override;

    std::vector<std::function<void(int32_t)>> selectionCallbacks;
};

class TesObjProvider : public DataProvider {
public:
    TesObjProvider();
    uint64_t GetCount(bool measuring) override;
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void OnSelectionChanged(const std::vector<uint64_t>&) override {}
    // The play icon at the marked row.
    void DrawItemOverlay(int64_t index, const UiRect& row, ItemStyle& style, bool selected, bool hovered) override;

    TObjectVector items;
    int32_t markedIndex = -1;
};

class SearchableTesObjProvider : public DataProvider {
public:
    SearchableTesObjProvider();
    ~SearchableTesObjProvider() override;
    uint64_t GetCount(bool measuring) override;
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    // With exactly one row selected its object, else an empty handle.
    void OnSelectionChanged(const std::vector<uint64_t>& selection) override;
    void DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered, bool selected, int32_t textX,
                  int32_t textY, GLCharBuffer& textCache) override;
    bool HasCustomDraw() override { return true; }
    // Condition icons.
    void DrawItemOverlay(int64_t index, const UiRect& row, ItemStyle& style, bool selected, bool hovered) override;

    // Calls every selection callback with the object.
    void NotifySelection(const TTesObjRef& object);
    // The object of the owner's selection, or an empty handle.
    TTesObjRef SelectedObject() const;

    std::vector<std::function<void(const TTesObjRef&)>> selectionCallbacks;
    std::unordered_set<int32_t> markedIndices;
    int32_t currentIndex = -1;
    TObjectVector items;
    std::vector<std::vector<MatchRange>> matchRanges;

private:
    // What each row last laid out, and its glyphs: a row is laid out again
    // only when that changes.
    std::vector<std::string> glyphKeys;
    std::vector<std::unique_ptr<GLCharBuffer>> glyphCaches;
    GLCharBuffer& RowGlyphs(int64_t index, const std::string& key);
    // The row's object when it is a value, else null.
    const TTesObjRef* ValueAt(int64_t index) const;
    void DrawMatches(int64_t index, const std::string& text, float x, float y, const UiRect& row,
                     TFreetypeFont& font, uint32_t background);
    bool DrawValueRow(int64_t index, const std::string& name, const ValueTail& tail, float textX, float y,
                      TFreetypeFont& font);
    void DrawValueTail(int64_t index, const ValueTail& tail, float y, TFreetypeFont& font);
};

class SoundDataProvider : public DataProvider {
public:
    SoundDataProvider();
    uint64_t GetCount(bool measuring) override;
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void OnSelectionChanged(const std::vector<uint64_t>&) override {}
    // The state icon of a sound row.
    void DrawItemOverlay(int64_t index, const UiRect& row, ItemStyle& style, bool selected, bool hovered) override;

    // Sounds, then buses, then mixers, formatted while the sound system's
    // lock was held.
    std::vector<SoundRow> rows;
};

// Rebuilds the provider's items and match ranges from the objects: with a
// non-empty search box text only the objects whose names contain it in any
// letter case, each with the ranges of its exact-case occurrences.
void FilterObjectList(const TObjectVector& objects, SearchableTesObjProvider& provider, const TextBox* search);
