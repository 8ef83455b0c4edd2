#pragma once

// The editor's table widget: rows of cells under an optional header row;
// a cell shows a text, an editable text (a release opens the one text
// editor over it) or a check box, the skin's own at the cell's left (a
// release on the cell toggles it). No keyboard
// navigation and no scroll bars: an owner that needs scrolling puts the
// grid in a ScrollPane, whose offset the grid applies itself. Owners read
// the cells back; the grid sends no notifications. A release on a text cell
// selects its row (with Ctrl it toggles it), for owners that act per row.
//
// Indices out of range are ignored by every setter and give an empty text
// or an unchecked state from the getters. UI thread only.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/ItemStyle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CheckBox;
class GLCharBuffer;
class TextBox;

class Grid : public Container, public CssSkinnedObject {
public:
    enum class CellKind { Text, EditableText, Check };

    struct Cell {
        Cell();
        ~Cell();
        Cell(Cell&& other) noexcept;
        Cell& operator=(Cell&& other) noexcept;
        Cell(const Cell&) = delete;
        Cell& operator=(const Cell&) = delete;

        std::unique_ptr<GLCharBuffer> textCache; // registered with the tracked slots
        std::string text;
        int32_t colour = -1; // background 0x00BBGGRR; -1: the skin's
        CellKind kind = CellKind::Text;
        bool checkState = false;
    };

    Grid();
    ~Grid() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override {}
    void Layout() override;

    void Resize(int32_t rowCount, int32_t columnCount);
    void AddRows(int32_t n);
    void SetColumnWidth(int32_t column, int32_t width);
    // From the next layout on the column is at least as wide as its widest
    // text with the cells' padding: a label is never drawn into the next
    // column's cell.
    void FitColumnToTexts(int32_t column);
    void SetColumnHeader(int32_t column, const std::string& text);
    void SetCellText(int32_t row, int32_t column, const std::string& text);
    void SetCellEditableText(int32_t row, int32_t column, const std::string& text);
    void SetCellCheck(int32_t row, int32_t column, bool checked);
    void SetCellColor(int32_t row, int32_t column, int32_t colour);
    // The text colour of a cell on its own background (-1: the skin's).
    uint32_t CellTextColour(int32_t background) const;
    const std::string& GetCellText(int32_t row, int32_t column) const;
    bool GetCellChecked(int32_t row, int32_t column) const;
    int32_t GetRowCount() const { return int32_t(rows.size()); }
    std::vector<int32_t> GetSelectedRows() const { return selectedRows; }
    // Ends an edit in progress without storing it, then removes every row.
    void Clear();
    void ClearRows() { Clear(); }

    int32_t GetRowHeight() const { return rowHeight; }
    bool IsEditing() const { return editingText; }
    TextBox* GetEditor() const { return editor.get(); }
    int32_t GetColumnWidth(int32_t column) const;
    // The cell's rectangle in the grid's coordinates without scrolling.
    UiRect CellRect(int32_t row, int32_t column) const;

private:
    bool editingText = false;
    int32_t rowHeight = 40;
    ItemStyle cellStyle{"gridcell"};
    std::unique_ptr<TextBox> editor;
    // Only draws the check cells' boxes; never a child.
    std::unique_ptr<CheckBox> checkBox;
    std::vector<std::vector<Cell>> rows;
    std::vector<int32_t> selectedRows;
    std::vector<int32_t> columnWidths;
    std::vector<int32_t> fittedColumns;
    std::vector<std::string> headers;
    std::vector<std::unique_ptr<GLCharBuffer>> headerTextCaches;
    // The edited cell by position: rows may grow while the editor is open.
    int32_t editedRow = -1;
    int32_t editedColumn = -1;
    bool headersShown = false;

    Cell* CellAt(int32_t row, int32_t column);
    const Cell* CellAt(int32_t row, int32_t column) const;
    // The row's cell, the row extended up to it; null when the row is missing.
    Cell* GrowTo(int32_t row, int32_t column);
    int32_t ColumnX(int32_t column) const;
    int32_t ScrollY() const { return childOffsetY; }
    bool HandleEditing(Event* event);
    void StartEditing(int32_t row, int32_t column);
    void EndEditing(bool store);
    void ReleaseOn(int32_t row, int32_t column, const Event& event);
    void SelectRow(int32_t row, bool toggle);
    void DrawText(const std::string& text, GLCharBuffer* cache, float x, float y, int32_t background = -1);
    void DrawCheck(bool checked, const UiRect& cell);
    int32_t CheckBoxBottom() const;
    void FitColumns();
};
