/*
 * Keeps a table of cells and turns mouse releases into a text edit, a toggled check or a row
 * selection. Rows and columns have to exist first, through Resize or AddRows, because the cell
 * setters ignore missing rows and the width and header setters ignore missing columns. Layout
 * derives the row height from the skin, and hit testing and drawing both build on it. One TextBox
 * serves every editable cell: StartEditing copies the text in, HandleEditing takes all events
 * meanwhile, and EndEditing stores or drops the result.
 */
#include "window/Grid.h"

#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ColourContrast.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/TrackedSlots.h"
#include "ui/toolkit/UiDraw.h"
#include "ui/toolkit/UiScale.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kDefaultColumnWidth = 200;

// GetCellText returns a reference, so the empty answer for a missing cell needs an object that
// outlives the call.
const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

// Has to follow each change of a text that was drawn through the cache. The buffer itself stays
// allocated and registered; only its count goes back to 0.
void Invalidate(GLCharBuffer* cache) {
    if (cache != nullptr) cache->count = 0;
}

} // namespace

Grid::Cell::Cell() : textCache(NewTrackedBuffer()) {}

Grid::Cell::~Cell() {
    if (textCache) ReleaseTrackedBuffer(textCache);
}

// The source is left with a null textCache, which its destructor skips, so a buffer is released
// once although rows move their cells whenever they grow.
Grid::Cell::Cell(Cell&& other) noexcept
    : textCache(std::move(other.textCache)), text(std::move(other.text)), colour(other.colour), kind(other.kind),
      checkState(other.checkState) {}

Grid::Cell& Grid::Cell::operator=(Cell&& other) noexcept {
    if (this == &other) return *this;
    // The cell's own buffer has to be released before the pointer is overwritten, as the
    // destructor will only see the one taken over.
    if (textCache) ReleaseTrackedBuffer(textCache);
    textCache = std::move(other.textCache);
    text = std::move(other.text);
    colour = other.colour;
    kind = other.kind;
    checkState = other.checkState;
    return *this;
}

Grid::Grid()
    : Container("grid"), CssSkinnedObject(this), editor(std::make_unique<TextBox>()),
      checkBox(std::make_unique<CheckBox>("")) {
    editor->SetSingleLine(true);
}

Grid::~Grid() {
    // Takes the editor out of the children while the member that owns it is still alive; an
    // unfinished edit is dropped.
    EndEditing(false);
    // Never a child: the grid must not hear of its end.
    checkBox->SetParent(nullptr);
    for (auto& cache : headerTextCaches)
        if (cache) ReleaseTrackedBuffer(cache);
}

Grid::Cell* Grid::CellAt(int32_t row, int32_t column) {
    if (row < 0 || size_t(row) >= rows.size() || column < 0) return nullptr;
    std::vector<Cell>& cells = rows[size_t(row)];
    return size_t(column) < cells.size() ? &cells[size_t(column)] : nullptr;
}

const Grid::Cell* Grid::CellAt(int32_t row, int32_t column) const {
    return const_cast<Grid*>(this)->CellAt(row, column);
}

// Fills the gap with empty Text cells: column 4 in a row of two cells makes it five long. Growing
// may move the row's cells, so a Cell pointer taken earlier must not be used afterwards. The
// columns' widths stay as they are, and a cell beyond them has width 0.
Grid::Cell* Grid::GrowTo(int32_t row, int32_t column) {
    if (row < 0 || size_t(row) >= rows.size() || column < 0) return nullptr;
    std::vector<Cell>& cells = rows[size_t(row)];
    if (cells.size() <= size_t(column)) cells.resize(size_t(column) + 1);
    return &cells[size_t(column)];
}

// Sets every column back to the default width, so SetColumnWidth belongs after it. Remaining rows
// keep their cells, even those beyond columnCount. Negative counts work as 0.
void Grid::Resize(int32_t rowCount, int32_t columnCount) {
    // An edit goes on if its row survives; otherwise its text has no cell to return to and is
    // dropped.
    if (editingText && editedRow >= rowCount) EndEditing(false);
    rows.resize(size_t(std::max(rowCount, 0)));
    const size_t columns = size_t(std::max(columnCount, 0));
    columnWidths.assign(columns, int32_t(float(kDefaultColumnWidth) * UiScale()));
    headers.resize(columns);
    // Buffers of dropped columns must be released before the vector shrinks and destroys their
    // pointers.
    for (size_t i = columns; i < headerTextCaches.size(); ++i)
        if (headerTextCaches[i]) ReleaseTrackedBuffer(headerTextCaches[i]);
    if (headerTextCaches.size() > columns) headerTextCaches.resize(columns);
    // Erasing keeps the remaining rows in ascending order, which SelectRow and Draw search by.
    std::erase_if(selectedRows, [rowCount](int32_t row) { return row >= rowCount; });
}

void Grid::AddRows(int32_t n) {
    if (n > 0) rows.resize(rows.size() + size_t(n));
}

void Grid::SetColumnWidth(int32_t column, int32_t width) {
    if (column < 0 || size_t(column) >= columnWidths.size()) return;
    // Widths are given unscaled and kept scaled: 120 at a UI scale of 1.5 is stored as 180.
    columnWidths[size_t(column)] = int32_t(float(width) * UiScale());
}

// The request outlives Resize: the width falls back to the default there, and the next layout
// widens the column again.
void Grid::FitColumnToTexts(int32_t column) {
    if (std::find(fittedColumns.begin(), fittedColumns.end(), column) == fittedColumns.end())
        fittedColumns.push_back(column);
    SetNeedsLayout();
}

// Only ever widens: a column of 200 whose widest text takes 230 with 10 of padding becomes 240,
// and stays so when that text gets shorter. Header texts are not measured, nor are check cells,
// whose text is not drawn.
void Grid::FitColumns() {
    TFreetypeFont* textFont = cellStyle.font != nullptr ? cellStyle.font : font;
    if (textFont == nullptr || !textFont->IsLoaded()) return;
    const int32_t padding = int32_t(std::ceil(cellStyle.paddingLeft + cellStyle.paddingRight));
    for (int32_t column : fittedColumns) {
        if (column < 0 || size_t(column) >= columnWidths.size()) continue;
        int32_t& width = columnWidths[size_t(column)];
        for (const std::vector<Cell>& cells : rows)
            if (size_t(column) < cells.size() && cells[size_t(column)].kind != CellKind::Check)
                width = std::max(width, textFont->TextWidth(cells[size_t(column)].text) + padding);
    }
}

int32_t Grid::GetColumnWidth(int32_t column) const {
    return column >= 0 && size_t(column) < columnWidths.size() ? columnWidths[size_t(column)] : 0;
}

void Grid::SetColumnHeader(int32_t column, const std::string& text) {
    if (column < 0 || size_t(column) >= headers.size()) return;
    headers[size_t(column)] = text;
    // The caches are created in Draw, so before the first draw with headers there is none to
    // invalidate.
    if (size_t(column) < headerTextCaches.size()) Invalidate(headerTextCaches[size_t(column)].get());
    headersShown = true;
}

// Changes the text but not the kind: an editable cell stays editable, and a check cell goes on
// showing its box.
void Grid::SetCellText(int32_t row, int32_t column, const std::string& text) {
    Cell* cell = GrowTo(row, column);
    if (cell == nullptr) return;
    cell->text = text;
    Invalidate(cell->textCache.get());
}

void Grid::SetCellEditableText(int32_t row, int32_t column, const std::string& text) {
    Cell* cell = GrowTo(row, column);
    if (cell == nullptr) return;
    cell->text = text;
    cell->kind = CellKind::EditableText;
    Invalidate(cell->textCache.get());
}

void Grid::SetCellCheck(int32_t row, int32_t column, bool checked) {
    Cell* cell = GrowTo(row, column);
    if (cell == nullptr) return;
    cell->kind = CellKind::Check;
    cell->checkState = checked;
}

void Grid::SetCellColor(int32_t row, int32_t column, int32_t colour) {
    // Unlike the text and check setters this does not grow the row, so the cell must exist before
    // it can be coloured.
    if (Cell* cell = CellAt(row, column)) cell->colour = colour & 0xFFFFFF;
}

const std::string& Grid::GetCellText(int32_t row, int32_t column) const {
    const Cell* cell = CellAt(row, column);
    return cell != nullptr ? cell->text : EmptyText();
}

bool Grid::GetCellChecked(int32_t row, int32_t column) const {
    const Cell* cell = CellAt(row, column);
    return cell != nullptr && cell->checkState;
}

void Grid::Clear() {
    // Must come before the rows go. Column widths and headers survive, but cell setters have no
    // effect until rows are added again.
    EndEditing(false);
    rows.clear();
    selectedRows.clear();
}

int32_t Grid::ColumnX(int32_t column) const {
    int32_t sum = 0;
    // Stops at the last known column, so an index past the end gives the full width of the table.
    for (int32_t c = 0; c < column && size_t(c) < columnWidths.size(); ++c)
        sum += columnWidths[size_t(c)];
    return sum;
}

UiRect Grid::CellRect(int32_t row, int32_t column) const {
    // The header takes the first row's place: with a row height of 40 and headers shown, row 2
    // starts at 120, without them at 80.
    const int32_t top = (headersShown ? rowHeight : 0) + rowHeight * row;
    return {float(ColumnX(column)), float(top), float(GetColumnWidth(column)), float(rowHeight)};
}

void Grid::Layout() {
    cellStyle.SetParent(GetParent());
    checkBox->SetParent(this);
    // Padding, fonts and the check box's face come from the skin, so all three are resolved before
    // the row height is computed.
    cellStyle.ResolveSkin();
    checkBox->ResolveSkin();
    ResolveSkin();
    const int32_t line = font != nullptr ? font->GetLineHeight() : 0;
    // With padding 4 and 4, a line of 18 and a check box reaching down to 20, each row is 28 high;
    // the taller of the two decides for all rows.
    rowHeight =
        int32_t(cellStyle.paddingTop + cellStyle.paddingBottom + float(std::max(line, CheckBoxBottom())));
    minSize.height = float((GetRowCount() + (headersShown ? 1 : 0)) * rowHeight);
    // Comes last because it measures with the font and padding resolved above.
    FitColumns();
}

// Uses the cell's rectangle as it is now, so rowHeight must come from a finished layout. A missing
// cell opens nothing.
void Grid::StartEditing(int32_t row, int32_t column) {
    Cell* cell = CellAt(row, column);
    if (cell == nullptr) return;
    editingText = true;
    editedRow = row;
    editedColumn = column;
    AddChild(editor.get());
    editor->UpdateSize();
    editor->SetRect(CellRect(row, column));
    editor->SetText(cell->text);
    TextCaret& caret = editor->GetCarets().front();
    // The caret goes behind the last character with nothing selected, so typing appends to the
    // text.
    caret.position = caret.selectionStart = caret.selectionEnd = cell->text.size();
    RequestFocus();
    // The grid itself asks for the focus and then names the editor as its focused child.
    focused = editor.get();
}

// Does nothing without an open edit, so callers need not ask first. The cell is looked up again by
// position, because a pointer kept since StartEditing could dangle once the row has grown.
void Grid::EndEditing(bool store) {
    if (!editingText) return;
    if (store) {
        if (Cell* cell = CellAt(editedRow, editedColumn)) {
            cell->text = editor->GetText();
            Invalidate(cell->textCache.get());
        }
    }
    // Cleared before the detach and the focus request: an event that reaches the grid from there
    // is no longer routed to the edit.
    editingText = false;
    editedRow = editedColumn = -1;
    Detach(editor.get());
    editor->SetParent(nullptr);
    if (store) RequestFocus();
}

bool Grid::HandleEditing(Event* event) {
    const bool key = event->type == kEventKeyDown;
    if (key && event->key == kKeyEscape) {
        EndEditing(false);
        return true;
    }
    // Losing the focus stores the text just as Enter does; only Escape, Clear, a Resize that
    // removes the row and the destructor drop it.
    if (event->type == kEventFocusLost || (key && (event->key == kKeyEnter || event->key == kKeyPadEnter))) {
        EndEditing(true);
        return true;
    }
    const UiRect box = editor->GetRect();
    SavedEventPoint saved(*event);
    // The editor's rectangle is unscrolled, so the scroll offset comes off first: at offset -80, a
    // y of 100 becomes 180, and in a box starting at 160 the editor sees 20.
    event->y -= ScrollY();
    // Tested before the point is made relative to the box, since afterwards it no longer compares
    // with the rectangle.
    const bool outside = !RectContains(event->GetPosition(), box);
    event->x -= int32_t(box.x);
    event->y -= int32_t(box.y);
    editor->HandleEvent(event);
    // The editor receives this release too before the edit ends. The release is then used up: it
    // selects or toggles nothing in the cell beneath.
    if (event->type == kEventLeftUp && outside) EndEditing(true);
    return true;
}

// Keeps selectedRows ascending and free of duplicates. From {1, 4}, toggling 3 gives {1, 3, 4} and
// toggling 1 then gives {3, 4}; without toggle the row alone remains, even if it was selected
// before.
void Grid::SelectRow(int32_t row, bool toggle) {
    auto at = std::lower_bound(selectedRows.begin(), selectedRows.end(), row);
    const bool present = at != selectedRows.end() && *at == row;
    if (!toggle) {
        selectedRows.assign(1, row);
        return;
    }
    if (present)
        selectedRows.erase(at);
    else
        selectedRows.insert(at, row);
}

void Grid::ReleaseOn(int32_t row, int32_t column, const Event& event) {
    // Indexes without a check: row and column must name an existing cell, as the loop in
    // HandleEvent ensures.
    Cell& cell = rows[size_t(row)][size_t(column)];
    switch (cell.kind) {
    case CellKind::EditableText:
        StartEditing(row, column);
        break;
    case CellKind::Check:
        cell.checkState = !cell.checkState;
        break;
    case CellKind::Text:
        SelectRow(row, event.ctrl);
        break;
    }
}

bool Grid::HandleEvent(Event* event) {
    if (editingText) return HandleEditing(event);
    // Left unhandled for an owner that scrolls. While an edit is open the wheel goes to the editor
    // instead and counts as handled.
    if (event->type == kEventWheelUp || event->type == kEventWheelDown) return false;
    if (event->type != kEventLeftUp) return true;
    const UiPoint at{float(event->x), float(event->y - ScrollY())};
    for (int32_t r = 0; r < GetRowCount(); ++r) {
        // Runs over the cells the row really has, so a release right of a short row's last cell
        // does nothing.
        for (int32_t c = 0; c < int32_t(rows[size_t(r)].size()); ++c) {
            if (!RectContains(at, CellRect(r, c))) continue;
            ReleaseOn(r, c, *event);
            return true;
        }
    }
    return true;
}

void Grid::DrawText(const std::string& text, GLCharBuffer* cache, float x, float y, int32_t background) {
    TFreetypeFont* textFont = cellStyle.font != nullptr ? cellStyle.font : font;
    if (textFont == nullptr || !textFont->IsLoaded()) return;
    // Writes to a font object that others may draw with; Draw saves the colour beforehand and puts
    // it back.
    textFont->colour = CellTextColour(background);
    textFont->RenderString_i(x + cellStyle.paddingLeft, y + cellStyle.paddingTop, text.data(),
                             text.data() + text.size(), 1.0f, nullptr, 0, cache, true, nullptr, nullptr);
}

// How far below the text's top the check box reaches, its frame's last
// line included: a row must hold it, even under a small font.
int32_t Grid::CheckBoxBottom() const {
    const CssFace& box = checkBox->GetGlyphFaces().glyph;
    if (box.height < 0) return 0;
    // A face without a position counts as top 0. With top 3 and height 16 the result is 20.
    return (box.top != CssNoPosition ? box.top : 0) + box.height + 1;
}

// Where the cell's text would start: the box keeps the size the skin gives
// every check box, however wide the column is.
void Grid::DrawCheck(bool checked, const UiRect& cell) {
    const UiRect box{cell.x + cellStyle.paddingLeft, cell.y + cellStyle.paddingTop,
                     cell.width - cellStyle.paddingLeft, cell.height - cellStyle.paddingTop};
    checkBox->DrawBackground(true, false, false, false, -1, box);
    if (checked) checkBox->DrawBackgroundAt(false, box);
}

// A cell's own background may be light under the skin's light text: the
// text then takes a colour that reads there.
uint32_t Grid::CellTextColour(int32_t background) const {
    // Only the low 24 bits count as colour, and a negative background means that the cell has none
    // of its own.
    const uint32_t text = cellStyle.GetTextColor() & 0xFFFFFF;
    return background < 0 ? text : ReadableTextColour(text, uint32_t(background));
}

void Grid::Draw() {
    // A grid drawn before its first layout has no resolved cell style yet.
    if (cellStyle.GetParent() == nullptr) Layout();
    ClipScope clip(*this);
    PushClip();
    const UiPoint origin = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {origin.x, origin.y, width, height});
    TFreetypeFont* textFont = cellStyle.font != nullptr ? cellStyle.font : font;
    const uint32_t previous = textFont != nullptr ? textFont->colour : 0;
    {
        DrawOffsetShift shift(paddingLeft, float(ScrollY()) + paddingTop);
        const UiPoint o = DrawOrigin();
        float top = 0;
        // The header is drawn inside the scrolled shift, so it moves away with the rows.
        if (headersShown) {
            headerTextCaches.resize(headers.size());
            for (size_t c = 0; c < headers.size(); ++c) {
                if (!headerTextCaches[c]) headerTextCaches[c] = NewTrackedBuffer();
                const float cx = o.x + float(ColumnX(int32_t(c)));
                cellStyle.DrawBackground(true, false, false, false, -1,
                                         {cx, o.y, float(GetColumnWidth(int32_t(c))), float(rowHeight)});
                DrawText(headers[c], headerTextCaches[c].get(), cx, o.y);
            }
            top += float(rowHeight);
        }
        for (size_t r = 0; r < rows.size(); ++r) {
            const bool selected = std::binary_search(selectedRows.begin(), selectedRows.end(), int32_t(r));
            for (size_t c = 0; c < rows[r].size(); ++c) {
                Cell& cell = rows[r][c];
                const UiRect rect{o.x + float(ColumnX(int32_t(c))), o.y + top, float(GetColumnWidth(int32_t(c))),
                                  float(rowHeight)};
                cellStyle.DrawBackground(true, false, selected, false, -1, rect);
                // A selected row keeps the skin's highlight, so that the
                // selection stays visible over coloured cells.
                if (cell.colour >= 0 && !selected)
                    UiFillRect(int32_t(rect.x), int32_t(rect.y), int32_t(rect.width), int32_t(rect.height),
                               uint32_t(cell.colour), 1.0f);
                if (cell.kind == CellKind::Check) {
                    DrawCheck(cell.checkState, rect);
                    // A check cell's text, if one was set, is not drawn.
                    continue;
                }
                // A selected row shows the skin's highlight instead of the cell's colour, so its
                // text must not be matched to that colour.
                DrawText(cell.text, cell.textCache.get(), rect.x, rect.y, selected ? -1 : cell.colour);
            }
            top += float(rowHeight);
        }
    }
    if (textFont != nullptr) textFont->colour = previous;
    // Drawn after all cells, so that the editor covers the text of the one it edits.
    if (editingText) {
        DrawOffsetShift shift(editor->x, editor->y + float(ScrollY()));
        editor->Draw();
    }
}
