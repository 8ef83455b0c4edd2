/*
 * Turns the nested search results into tree rows with a title, a colour, an icon and marks over
 * the text that matches the query. FillSearchResultTree walks the levels recursively, and hits on
 * a line of text get a row of their own below their object's or file's heading. The view keeps
 * colours and marks in maps keyed by the row pointer, and DrawTextMarks reads the marks when the
 * row is drawn. A row's colour must be set before it is highlighted, because the marks take their
 * colour from it.
 */
#include "application/SearchResultTree.h"

#include "application/LuaSymbolIndex.h"
#include "application/SearchKinds.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "data/store/TSprite.h"
#include "data/store/TTessarline.h"
#include "data/store/TTypeGroup.h"
#include "datalayer/SchemaQueries.h"
#include "platform/TFileStream.h"
#include "platform/TUtf8String.h"
#include "text/TFreetypeFont.h"
#include "text/TextLanguages.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>

namespace {

using namespace searchkinds;

// Counted in bytes, not characters.
constexpr size_t kCut = 100;

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The renderer's colours hold blue highest.
uint32_t ToRenderColour(int32_t rgb) {
    // Swaps red and blue and leaves green in place: 0xFF8000 becomes 0x0080FF.
    const uint32_t c = uint32_t(rgb);
    return (c >> 16 & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16;
}

int32_t TableOf(const TTesObjRef& object) {
    // -3 stands for no object, apart from -1, which is the game object's own table index.
    return object.IsEmpty() ? -3 : object.GetRef().tableIndex;
}

int32_t FieldTypeOf(TTessarline* root, const TTesObjRef& object, int32_t field) {
    if (root == nullptr || object.IsEmpty()) return -1;
    const int32_t table = object.GetRef().tableIndex;
    const TTypeGroup* schema = table == -1 ? root->GetGameTypeGroup() : root->GetTableSchema(table);
    const TFieldDef* def = schema != nullptr ? schema->HasField(field) : nullptr;
    return def != nullptr ? def->type : -1;
}

std::string ObjectTitle(const SearchResult& r) {
    if (!r.text.empty()) return r.text;
    std::string title = CutUtf8(r.object.GetName().c_str(), kCut);
    if (title.empty() && TableOf(r.object) == -1) title = "Game";
    if (TableOf(r.object) == kTexts) {
        // A text object is titled by its current entry; without one it keeps its name.
        const TTextRecord& entry = GetCurrentTextEntry(r.object);
        if (entry.language != -1) title = CutUtf8(entry.text.c_str(), kCut);
    }
    return title;
}

std::string FieldLabel(TTessarline* root, const SearchResult& r, int32_t type) {
    switch (type) {
    case kPath:
        return r.object.GetString(r.field).c_str();
    case kSprite:
        return r.object.GetSprite(r.field).path.c_str();
    case kString:
        return CutUtf8(r.object.GetString(r.field).c_str(), kCut);
    case kSpriteList: {
        TSpriteList sprites;
        r.object.GetSprites(r.field, sprites);
        // An index outside the list, as when the sprites changed after the search, falls through
        // to the field's name.
        if (r.index >= 0 && size_t(r.index) < sprites.size()) return sprites[size_t(r.index)].path.c_str();
        break;
    }
    default:
        break;
    }
    std::string name = GetFieldName(r.field).ToUtf8();
    const std::string singular = root != nullptr ? root->GetSingularName(TableOf(r.object), false) : "";
    // With the singular name "Action", a field "ActionName" is shown as "Name", while a field
    // named just "Action" stays whole.
    if (!singular.empty() && name.compare(0, singular.size(), singular) == 0 && name.size() > singular.size())
        name.erase(0, singular.size());
    return name;
}

// A field hit takes the tree's own colour, a group grey; actions and parts
// keep theirs either way, so a part found by its script still reads as one.
int32_t ItemColourOf(const SearchResult& r) {
    // The table checks below overwrite this value, so the order decides: group grey gives way to
    // the action and part colours.
    int32_t colour = r.field == -1 ? kSearchGroupColour : -1;
    if (TableOf(r.object) == kActions) colour = kSearchActionColour;
    if (TableOf(r.object) == kActionParts)
        colour = r.object.GetBool(xn::ActionPartDisabled) ? kSearchDisabledPartColour : kSearchPartColour;
    return colour;
}

// The index-th line (from 1) of the hit's text, trimmed; false without one.
bool HitLine(const SearchResult& r, int32_t type, std::string& line) {
    std::string text;
    if (!r.text.empty())
        text = ReadFileToString((r.text + ".lua").c_str());
    else if (type == kString)
        text = r.object.GetString(r.field).c_str();
    else
        return false;
    text = LinesOfStoredText(text);
    if (r.index < 1) return false;
    size_t begin = 0;
    // Skips index - 1 line feeds, so index 3 starts after the second; a text with too few lines
    // has no such line.
    for (int32_t n = 1; n < r.index; ++n) {
        const size_t feed = text.find('\n', begin);
        if (feed == std::string::npos) return false;
        begin = feed + 1;
    }
    const size_t end = text.find('\n', begin);
    if (end == std::string::npos) return false;
    line = text.substr(begin, end - begin);
    const size_t first = line.find_first_not_of(" \t\r");
    const size_t last = line.find_last_not_of(" \t\r");
    // A line of blanks still counts as found and yields an empty string.
    line = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
    return true;
}

// True for an action part whose single child is a text; the tree then shows the part without a row
// for that text.
bool HidesOnlyText(const SearchResult& r) {
    return TableOf(r.object) == kActionParts && r.children.size() == 1 && TableOf(r.children[0]->object) == kTexts;
}

} // namespace

// Returns a byte offset, or -1 without a match. An empty word never matches, which keeps the
// repeated search in HighlightSearchText from marking empty runs.
int32_t CaseInsensitiveFind(const std::string& text, const std::string& word, int32_t start) {
    if (word.empty() || start < 0 || size_t(start) >= text.size()) return -1;
    for (size_t at = size_t(start); at + word.size() <= text.size(); ++at) {
        size_t i = 0;
        while (i < word.size() && Lower(text[at + i]) == Lower(word[i]))
            ++i;
        if (i == word.size()) return int32_t(at);
    }
    return -1;
}

std::string CutUtf8(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    // If a two-byte character starts at byte 99 and the limit is 100, the cut moves back to 99, so
    // no half character is left.
    size_t end = limit;
    // Back over continuation bytes to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

std::string MarkedPartOfQuery(const std::string& query) {
    // The prefix is not part of the found text, so only the Lua name after it is marked. A bare
    // "ldef:" leaves an empty string and thus no marks.
    if (query.size() > 4 && (query.compare(0, 5, "ldef:") == 0 || query.compare(0, 5, "lref:") == 0))
        return query.substr(5);
    return query;
}

int32_t SearchTreeView::ItemColour(TreeItem* item) const {
    auto found = colours.find(item);
    return found != colours.end() ? found->second : -1;
}

void SearchTreeView::SetItemColour(TreeItem* item, int32_t rgb) {
    // The map keeps the colour before the swap, as HighlightSearchText compares it with the group
    // colour; the row itself gets the renderer's order.
    colours[item] = rgb;
    SetItemTextColour(item, rgb == -1 ? -1 : int32_t(ToRenderColour(rgb)));
}

const std::vector<HighlightRun>& SearchTreeView::Highlights(TreeItem* item) const {
    static const std::vector<HighlightRun> kNone;
    auto found = highlights.find(item);
    return found != highlights.end() ? found->second : kNone;
}

TreeItem* SearchTreeView::ClearResults() {
    // The maps are emptied along with the rows, since a new row could get the address of a deleted
    // one and take over its marks.
    highlights.clear();
    colours.clear();
    return DeleteAllItems();
}

void SearchTreeView::DrawTextMarks(TreeItem* item, float textX, float y) {
    auto found = highlights.find(item);
    TFreetypeFont* font = GetItemStyle().font;
    if (found == highlights.end() || font == nullptr) return;
    const char* text = item->text.data();
    const int32_t rowHeight = GetRowHeight();
    for (const HighlightRun& run : found->second) {
        // Both edges are measured from the start of the text, so the mark follows the real widths
        // of the letters before it.
        const int32_t left = font->MeasureWidth(text, text + run.start);
        const int32_t right = font->MeasureWidth(text, text + run.end);
        const int32_t colour = run.colour == -1 ? int32_t(GetItemStyle().GetTextColor() & 0xFFFFFF) : int32_t(ToRenderColour(run.colour));
        UiFillRect(int32_t(textX) + left, int32_t(y) - 2, right - left, rowHeight - 4, uint32_t(colour), 0.35f);
    }
}

void HighlightSearchText(SearchTreeView& tree, TreeItem* item, const std::string& query) {
    const std::string marked = MarkedPartOfQuery(query);
    const int32_t itemColour = tree.ItemColour(item);
    // Group rows get a mark colour of their own; other rows use their text colour, where -1 means
    // the style's.
    const int32_t colour = itemColour == kSearchGroupColour ? kSearchMarkOnGreyColour : itemColour;
    std::vector<HighlightRun>& runs = tree.HighlightsOf(item);
    // The search goes on one byte after each match, so overlapping matches are marked too: "aa" in
    // "aaa" gives runs at 0 and 1.
    for (int32_t at = CaseInsensitiveFind(item->text, marked, 0); at != -1;
         at = CaseInsensitiveFind(item->text, marked, at + 1))
        runs.push_back({at, at + int32_t(marked.size()), colour});
}

// Rows hold plain pointers to the result nodes, so the results must outlive the rows made from
// them.
void FillSearchResultTree(SearchTreeView& tree, const SearchResults& level, TreeItem* parent,
                          const std::string& query, TTessarline* root) {
    TTesObjRef previous;
    std::string previousText;
    for (const std::unique_ptr<SearchResult>& node : level) {
        const SearchResult& r = *node;
        const int32_t table = TableOf(r.object);
        const int32_t image = table == kActions ? 0 : table == kConditions ? 1 : -1;
        std::string text = ObjectTitle(r);
        const int32_t type = FieldTypeOf(root, r.object, r.field);
        const int32_t colour = ItemColourOf(r);
        // Names (-2) and groups (-1) get no field label.
        if (r.field > 0 && r.field != xn::TextTextLanguages) text += " " + FieldLabel(root, r, type);
        std::string line;
        const bool lineHit = r.index != -1 && HitLine(r, type, line);
        // Consecutive line hits in one object (or file) share its heading.
        if (lineHit && r.object == previous && r.text == previousText && !parent->children.empty()) {
            // The last row under the parent is the heading that the previous hit of this object or
            // file created.
            TreeItem* lineItem = tree.AppendItem(parent->children.back(), CutUtf8(line, kCut), 0, node.get());
            HighlightSearchText(tree, lineItem, query);
            continue;
        }
        TreeItem* item = tree.AppendItem(parent, text, image, node.get());
        tree.SetItemColour(item, colour);
        HighlightSearchText(tree, item, query);
        // The first line hit makes both rows, the heading above and the line here; later ones add
        // just their line.
        if (lineHit) {
            TreeItem* lineItem = tree.AppendItem(item, CutUtf8(line, kCut), 0, node.get());
            HighlightSearchText(tree, lineItem, query);
        }
        previous = r.object;
        previousText = r.text;
        if (!HidesOnlyText(r)) FillSearchResultTree(tree, r.children, item, query, root);
    }
}
