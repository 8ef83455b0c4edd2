// The text console over the game: the statistics overlay when asked for,
// then the input line with its prompt and blinking caret, the page of output
// lines or a viewer, and the completion box under the word being typed.
// Everything is drawn from the console's state each frame.

#include "debug/TTextConsole.h"

#include "debug/ConsoleHost.h"
#include "debug/DebugCanvas.h"
#include "debug/StatisticsOverlay.h"
#include "render/renderer/RenderStats.h"

#include <algorithm>

namespace {

// Draw measures one line height from the console font and hands it to each drawing method, so the
// input line, page, viewers and completion box share one row grid starting at the margins. Drawing
// also writes state back: it scrolls the input line, blinks the caret, pulls the page and
// animation index into range and fixes the x position of the completion box. DrawInputLine
// therefore has to run before DrawSuggestionBox, which reads that position in the same frame.
constexpr int64_t kCaretBlinkMs = 400;

// The digits are appended as an unsigned number, so the sign is written first: -5 becomes "-"
// followed by 5.
wxString Number(int64_t value) {
    wxString text;
    if (value < 0) {
        text += L'-';
        value = -value;
    }
    text.AppendDecimal(uint64_t(value));
    return text;
}

} // namespace

void TTextConsole::Draw() {
    // Runs before the open test, so frame time is kept up to date and the overlay can show while
    // the console is closed.
    RenderStats::UpdateFrameTime();
    if (diagnostics) RenderStats::DrawOverlay();
    if (!open) return;
    TDebugCanvas* canvas = DebugCanvas();
    if (canvas == nullptr) return;
    canvas->SelectFont(consoleFont);
    const int32_t lineHeight = canvas->LineHeight();
    // DrawOutputPage divides by the line height, so a font that yields none ends the drawing here.
    if (lineHeight <= 0) return;
    DrawInputLine(*canvas, lineHeight);
    switch (viewMode) {
    case kViewTextures:
        DrawTextureViewer(*canvas, lineHeight);
        break;
    case kViewAnimations:
        DrawAnimationViewer(*canvas, lineHeight);
        break;
    default:
        DrawOutputPage(*canvas, lineHeight);
        break;
    }
    // Drawn last because the box overlaps the page or viewer under the input line.
    if (matchCount > 0) DrawSuggestionBox(*canvas, lineHeight);
}

void TTextConsole::DrawInputLine(TDebugCanvas& canvas, int32_t lineHeight) {
    const int32_t width = canvas.ScreenWidth();
    const size_t caret = std::min(size_t(std::max(cursor, 0)), inputLine.size());
    const wxString line(inputLine.c_str(), inputLine.size());
    const int32_t before = canvas.TextWidth(wxString(inputLine.c_str(), caret));
    // Scrolls by half a screen once the caret passes 80% of the width, and back once it falls
    // under 20%. At width 1000, a caret at 850 sets the scroll to 500 and then appears at 350,
    // well inside both limits, so it does not jump back. There is one step per frame, so a long
    // pasted line catches up over several frames.
    if (before - horizontalScroll > int32_t(0.8 * width)) {
        horizontalScroll += width / 2;
    } else if (before - horizontalScroll < int32_t(0.2 * width) && horizontalScroll > 0) {
        horizontalScroll = std::max(0, horizontalScroll - width / 2);
    }
    canvas.FillRect(TRect(0, topMargin, width, lineHeight), commandBackgroundColor, commandBackgroundAlpha);
    const int32_t prompt = canvas.TextWidth(L"> ");
    const int32_t x = leftMargin - horizontalScroll;
    canvas.DrawText(L">", wxPoint(x, topMargin), textAlpha);
    canvas.DrawText(line, wxPoint(x + prompt, topMargin), textAlpha);
    const wxPoint caretAt(x + prompt + before, topMargin);
    // The watch restarts at each flip, so the caret is shown and hidden for a little over 400 ms
    // in turn.
    if (caretWatch.Time().GetValue() > kCaretBlinkMs) {
        caretWatch.Start();
        caretVisible = !caretVisible;
    }
    if (caretVisible) canvas.DrawText(L"_", caretAt, textAlpha);
    // A one-time request: the box stays where the word began instead of following the caret with
    // each letter. The position already includes the scrolling done above.
    if (moveAnchor) {
        moveAnchor = false;
        suggestionAnchorX = caretAt.x;
    }
}

void TTextConsole::DrawOutputPage(TDebugCanvas& canvas, int32_t lineHeight) {
    const int32_t width = canvas.ScreenWidth();
    const int32_t y = topMargin + lineHeight;
    // At least one row, so a screen too small for the page still pages.
    const int32_t rows = std::max(1, (canvas.ScreenHeight() - y) / lineHeight);
    const int32_t count = int32_t(outputLines.size());
    // Widened to 64 bits because End stores kLastPage, whose product with the row count need not
    // fit in 32.
    int64_t first = int64_t(outputPage) * rows;
    if (first >= count) {
        outputPage = std::max(0, (count - 1) / rows);
        first = int64_t(outputPage) * rows;
    }
    if (count == 0) return;
    // Rounds up so a partly filled page counts: (19 + 45) / 20 = 3 pages.
    const wxString counter = L"Page " + Number(outputPage + 1) + L"/" + Number((rows - 1 + count) / rows);
    canvas.DrawText(counter, wxPoint(width - canvas.TextWidth(counter) - leftMargin, topMargin), textAlpha);
    // The last page may be short; the background then covers just the lines in use, 5 in the
    // example above.
    const int32_t shown = std::min(count - int32_t(first), rows);
    canvas.FillRect(TRect(0, y, width, lineHeight * shown), backgroundColor, backgroundAlpha);
    for (int32_t i = 0; i < shown; ++i)
        canvas.DrawText(outputLines[size_t(first + i)], wxPoint(leftMargin, y + i * lineHeight), textAlpha);
}

void TTextConsole::DrawTextureViewer(TDebugCanvas& canvas, int32_t lineHeight) {
    // The pan is part of the starting position, so the heading and description move together with
    // the texture.
    wxPoint position(leftMargin + viewerPanX, topMargin + lineHeight + viewerPanY);
    canvas.DrawText(L"Texture Index: " + Number(viewerIndex + 1) + L"/" + Number(canvas.TextureCount()), position,
                    textAlpha);
    position.y += lineHeight;
    wxString description;
    if (!canvas.DrawTexture(viewerIndex, position, backgroundColor, backgroundAlpha, viewerZoom,
                            ConsoleHost().GetPointerPosition(), description)) {
        canvas.DrawText(L"Texture Is Empty", position, textAlpha);
        return;
    }
    position.y += lineHeight;
    canvas.DrawText(description, position, textAlpha);
}

void TTextConsole::DrawAnimationViewer(TDebugCanvas& canvas, int32_t lineHeight) {
    TConsoleHost& host = ConsoleHost();
    const int32_t count = host.GetRunningAnimationCount();
    // Animations can end between frames, so the index is pulled back here. With none running it
    // becomes -1 and the heading reads 0/0.
    if (viewerIndex >= count) viewerIndex = count - 1;
    wxPoint position(leftMargin, topMargin + lineHeight);
    canvas.DrawText(L"Animation: " + Number(viewerIndex + 1) + L"/" + Number(count), position, textAlpha);
    position.y += lineHeight;
    std::vector<wxString> lines;
    host.DrawAnimationDetails(viewerIndex, position, backgroundColor, backgroundAlpha, lines);
    // An empty line sets the memory text apart from the details.
    lines.push_back(wxString());
    lines.push_back(FormatAnimationMemoryText(host.GetRunningAnimationMemory()));
    for (const wxString& line : lines) {
        canvas.DrawText(line, position, textAlpha);
        position.y += lineHeight;
    }
}

void TTextConsole::DrawSuggestionBox(TDebugCanvas& canvas, int32_t lineHeight) {
    const uint64_t available = suggestionRows > 0 ? uint64_t(suggestionRows) : 0;
    // When the matches do not fit, one extra row is added for "...": with room for 10 and 25
    // matches, the box is 11 rows high.
    const bool more = available < matchCount;
    const uint64_t rows = more ? available : matchCount;
    const int32_t height = int32_t(more ? rows + 1 : rows) * lineHeight;
    int32_t width = 0;
    // Measures just the rows that will be shown, so a long word further down does not widen the
    // box.
    for (uint64_t i = 0; i < rows && firstMatch + i < suggestions.size(); ++i)
        width = std::max(width, canvas.TextWidth(suggestions[size_t(firstMatch + i)]));
    // One pixel on each side for the frame; the row fills below use the width without it.
    width += 2;
    const int32_t top = topMargin + lineHeight + 1;
    canvas.DrawRectOutline(TRect(suggestionAnchorX - 1, top, width, height + 2), frameColor, 1.0f);
    const int32_t insideX = suggestionAnchorX, insideWidth = width - 2;
    const int32_t insideY = top + 1;
    for (uint64_t i = 0; i < rows; ++i) {
        // selectedRow counts from the first visible match, not from the start of suggestions.
        const bool selected = i == selectedRow;
        canvas.FillRect(TRect(insideX, insideY + int32_t(i) * lineHeight, insideWidth, lineHeight),
                        selected ? selectedRowColor : rowColor, selected ? selectedRowAlpha : rowAlpha);
    }
    if (more) {
        const int32_t y = insideY + int32_t(rows) * lineHeight;
        canvas.FillRect(TRect(insideX, y, insideWidth, lineHeight), frameColor, rowAlpha);
        canvas.DrawText(L"...", wxPoint(insideX, y), 1.0f);
    }
    for (uint64_t i = 0; i < rows && firstMatch + i < suggestions.size(); ++i)
        canvas.DrawText(suggestions[size_t(firstMatch + i)], wxPoint(insideX, insideY + int32_t(i) * lineHeight),
                        1.0f);
}
