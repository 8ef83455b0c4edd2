#pragma once

// The toolkit's text entry widget: one line (a field) or many lines wrapped
// at the available width (a text area). The text is one UTF-8 byte string;
// the logical lines, the wrapped display lines, the two lookup indexes and
// the carets are derived from it or point into it by byte offset.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/ItemStyle.h"
#include "ui/toolkit/Tooltip.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class LangInterface;
class TFreetypeFont;

struct TextCaret {
    uint64_t position = 0;
    // Start may exceed end while the pointer drags; users order them.
    uint64_t selectionStart = 0;
    uint64_t selectionEnd = 0;
    // Characters from the line start kept across vertical moves; 0 = none.
    uint64_t column = 0;
};

// Text between line breaks; the length includes the break.
struct TextLine {
    uint64_t start = 0;
    uint64_t length = 0;
    uint32_t markColor = 0;
    bool marked = false;
};

// A line as drawn; the length includes the break, space or tab ending it.
struct TextDisplayLine {
    uint64_t start = 0;
    uint64_t length = 0;
    int32_t logical = 0;
};

// Handed to edit listeners: insertions after the bytes arrive, deletions
// before they go, so text always holds the affected bytes.
struct TextEdit {
    bool removed = false;
    int32_t position = 0;
    int32_t delta = 0;
    std::string text;
};

constexpr size_t kMaxDisplayLines = 100001;
// Bytes of a display line that are drawn.
constexpr size_t kMaxDrawnLineBytes = 300;

// A box carries a tip like the other controls: spinners and the editor's
// text fields show their rows' tips on the field itself.
class TextBox : public Container, public CssSkinnedObject, public TooltipHolder {
public:
    TextBox();
    ~TextBox() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void Layout() override;
    void UpdateSize() override;
    // Children of a text box are never hit.
    Component* FindComponentAt(float px, float py) override;
    virtual void NotifyEdit(int32_t position, int32_t delta);
    virtual void RebuildLines();
    // A language service's edit of the bytes [start, end): the listeners see
    // the removal before the bytes go and the insert once the text holds it,
    // as for typed keys. The lines are left for the caller to rebuild.
    void ReplaceRange(size_t start, size_t end, const std::string& insert);

    void SetText(const std::string& newText);
    const std::string& GetText() const { return text; }
    bool IsEmpty() const { return text.empty(); }
    void SetPlaceholder(const std::string& value) { placeholder = value; }
    // Typed line breaks are refused; Return, keypad Enter and Tab commit.
    void SetSingleLine(bool on) { singleLine = on; }
    bool IsSingleLine() const { return singleLine; }
    // A wrapping box holds several lines: it takes line breaks again.
    void SetMultiLine(bool on);
    // int(pixels × the UI scale) becomes the preferred width.
    void SetPreferredWidth(int32_t pixels);

    const std::vector<TextLine>& GetLines() const { return lines; }
    const std::vector<TextDisplayLine>& GetDisplayLines() const { return displayLines; }
    std::vector<TextCaret>& GetCarets() { return carets; }
    // The first caret's byte offset.
    size_t GetCaret() const { return size_t(carets.front().position); }
    // The font the text is measured and drawn with; null before a skin.
    TFreetypeFont* GetTextFont() const { return textFont; }

    // The byte offset under a point in the box's own pixels.
    size_t PositionAt(int32_t px, int32_t py);
    // The first line whose range holds offset, else the last line.
    int32_t LogicalLineAt(uint64_t offset) const;
    int32_t DisplayLineAt(uint64_t offset) const;
    // -1 when the offset has no display line in the index (the text's end).
    int32_t IndexedDisplayLine(uint64_t offset) const;
    int32_t DisplayLineOfLogical(int32_t logical) const;
    int32_t GetCaretLine() const;

    int32_t GetScrollOffset() const { return scrollOffset; }
    void CenterLine(int32_t line);
    void EnsureLineVisible(int32_t line);
    void ScrollToCaretLine();

    void SetLineMark(int32_t logical, uint32_t color);
    void ClearLineMarks();

    void DrawCaretAndSelection();

    // The box owns its language service (null for plain text).
    void SetLangInterface(std::unique_ptr<LangInterface> service);
    LangInterface* GetLangInterface() const { return langInterface.get(); }
    // The service's word at the offset under the point; empty without one.
    std::string WordAt(int32_t px, int32_t py);

    std::vector<std::function<void(TextEdit*)>> editListeners;
    // Run after every change of the text by the user.
    std::vector<std::function<void()>> changeListeners;
    std::vector<std::function<void()>> caretListeners;
    // Run when a single-line box takes Return, keypad Enter or Tab: the
    // text as it stands is the author's entry.
    std::vector<std::function<void()>> commitListeners;
    std::vector<std::function<void()>> drawListeners;
    std::function<bool()> enabledWhen;

protected:
    std::string text;
    std::string placeholder;
    int32_t gutterWidth = 0;
    int32_t preferredWidth = int32_t(kUnsetSize);
    bool multiLine = false;
    bool singleLine = false;
    // The script editor draws the caret and hit-tests without the padding.
    bool ignorePadding = false;
    TFreetypeFont* textFont = nullptr;
    std::vector<TextCaret> carets;
    std::vector<TextLine> lines;
    std::vector<TextDisplayLine> displayLines;
    // By byte: the display line holding it (-1 past the last display line).
    std::vector<int32_t> offsetToDisplayLine;
    // By logical line: its last display line.
    std::vector<int32_t> logicalToDisplayLine;
    // Its face's colour is the caret and selection colour, its opacity the
    // selection's alpha.
    ItemStyle selectionStyle{"selection"};
    uint32_t selectionColor = 0x3399FF;
    float selectionOpacity = 0.4f;
    // Pixels, 0 or negative; used when no scroll pane encloses the box.
    int32_t scrollOffset = 0;
    uint64_t blinkStart = 0;
    std::unique_ptr<LangInterface> langInterface;

    // Whether RebuildLines follows the skin's font (the script editor keeps
    // its own).
    virtual bool FollowsSkinFont() const { return true; }
    // The font RebuildLines lays the text out in.
    virtual TFreetypeFont* LinesFont() const { return FollowsSkinFont() && font ? font : textFont; }
    // Whether the lines are those of the text, the width and the font as
    // they stand: a layout that changed none of them leaves them as they are
    // (a script editor's rebuild parses its text again).
    bool LinesCurrent() const;
    int32_t LineHeight() const;
    void RestartBlink();
    // Whether the carets show now, restarting the blink every second; asks
    // for the drawing of their area (root coordinates) when their look
    // next changes.
    bool CaretBlinkOn(UiRect carets);
    virtual uint32_t CaretColor() const { return selectionColor; }

private:
    // What the lines were last built from.
    struct LinesSource {
        std::string text;
        int32_t width = -1;
        const TFreetypeFont* font = nullptr;
        int32_t fontSize = -1;
        int32_t letterSpacing = 0;
        std::string fontPath;
        bool multiLine = false;
    };
    LinesSource linesSource;

    // The single-line box's minimum: one line and the skin's padding.
    void MeasureSingleLine();
    void AppendDisplayLine(uint64_t start, uint64_t end);
    void ApplyScroll(int32_t offset);
    int32_t AvailableWidth() const;
    void DrawSelectionOnLines(const TextCaret& caret, int32_t originX, int32_t originY);

    // Input (TextBoxInput.cpp).
    bool IsCommitKey(const Event& event) const;
    bool HandleKey(Event* event);
    bool HandleCharacter(Event* event, uint32_t character);
    bool HandlePointer(Event* event);
    bool HandleShortcut(Event* event, bool enabled);
    void IndentLines(uint64_t start, uint64_t end, bool outdent);
    void MoveVertically(int32_t direction);
    void DeleteSelection();
    void InsertAtCaret(const std::string& bytes);
    void CaretMoved();
    void TextChanged();
    size_t PointerOffset(const Event& event);
    void SelectByShift(uint64_t oldPosition, uint64_t oldStart, uint64_t oldEnd);
};
