#pragma once

// The search overlay's result tree: the items built from the search
// thread's result tree (texts, icons, colours, the lines of Lua and string
// hits under one heading per object) and the marks of every occurrence of
// the query in them, overlapping ones too. UI thread only.

#include "application/ProjectSearch.h"
#include "window/TreeView.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TTessarline;

// Colours as six hexadecimal digits read, red highest.
constexpr int32_t kSearchGroupColour = 0x999999;
constexpr int32_t kSearchActionColour = 0x00BFFF;
constexpr int32_t kSearchPartColour = 0xF6BE5A;
constexpr int32_t kSearchDisabledPartColour = 0x777777;
constexpr int32_t kSearchMarkOnGreyColour = 0xFFFFFF;

struct HighlightRun {
    int32_t start = 0;
    int32_t end = 0;
    int32_t colour = -1; // red highest; -1 the tree's text colour
};

// A tree view that keeps, per item, the marks drawn under its text.
class SearchTreeView : public TreeView {
public:
    // The item's colour in the red-highest form, -1 for the tree's own.
    int32_t ItemColour(TreeItem* item) const;
    void SetItemColour(TreeItem* item, int32_t rgb);
    const std::vector<HighlightRun>& Highlights(TreeItem* item) const;
    std::vector<HighlightRun>& HighlightsOf(TreeItem* item) { return highlights[item]; }
    // Empties the tree and every mark.
    TreeItem* ClearResults();

protected:
    void DrawTextMarks(TreeItem* item, float textX, float y) override;

private:
    std::map<const TreeItem*, std::vector<HighlightRun>> highlights;
    std::map<const TreeItem*, int32_t> colours;
};

// The byte position of the first occurrence of word in text at or after
// start ignoring ASCII case, or -1; an empty word or rest gives -1.
int32_t CaseInsensitiveFind(const std::string& text, const std::string& word, int32_t start);
// At most limit bytes of text, never splitting a UTF-8 character.
std::string CutUtf8(const std::string& text, size_t limit);
// The part of a query that is marked: without a leading "ldef:" or "lref:".
std::string MarkedPartOfQuery(const std::string& query);

void HighlightSearchText(SearchTreeView& tree, TreeItem* item, const std::string& query);
// One level of results under parent, recursively; reads the project (the
// caller holds the data gate or is the UI thread).
void FillSearchResultTree(SearchTreeView& tree, const SearchResults& level, TreeItem* parent,
                          const std::string& query, TTessarline* root);
