// What keys, characters and the pointer do to the text, the first caret and
// its selection; copy, cut and paste through the system clipboard.

#include "platform/Clipboard.h"
#include "platform/wxString.h"
#include "ui/toolkit/CallableLists.h"
#include "ui/toolkit/LangInterface.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/TextUtf8.h"
#include "ui/toolkit/UiScale.h"

#include <algorithm>

namespace {

// Turns key, character and pointer events into edits of the UTF-8 text and moves of the first
// caret. Events enter through HandleEvent, which clamps the carets to the text and passes them on
// by type. Edits go through a few helpers that keep one order: listeners hear of a removal before
// the bytes go and of an insertion after they arrive, then the lines are rebuilt, and then the
// change and caret listeners run. All positions are byte offsets, so steps over characters use the
// UTF-8 sequence lengths.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // 0x20AC becomes E2 82 AC: the top 4 bits go into the lead byte and two groups of 6 into
        // the bytes after it.
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// Callers that compute end minus start need this first: the offsets are unsigned, and a reversed
// pair would wrap to a huge length.
void OrderSelection(TextCaret& caret) {
    if (caret.selectionStart > caret.selectionEnd) std::swap(caret.selectionStart, caret.selectionEnd);
}

void CopyToClipboard(const std::string& bytes) {
    TClipboard().SetText(wxString::FromStdString(bytes));
}

// The clipboard's text without carriage returns; a single-line box also
// drops line feeds, which it could never show or type.
std::string PastedText(bool singleLine) {
    wxString pasted;
    TClipboard().GetText(pasted);
    std::string bytes = wxString::ToUtf8(pasted);
    // A copied "a\r\nb" arrives as "a\nb", so line feeds are the only breaks that enter the text;
    // a single-line box gets "ab".
    std::erase(bytes, '\r');
    if (singleLine) std::erase(bytes, '\n');
    return bytes;
}

// These keys drop the selection when pressed plain and extend it when pressed with Shift.
bool IsMovementKey(int32_t key) {
    return key == kKeyHome || key == kKeyEnd || key == kKeyLeft || key == kKeyRight || key == kKeyUp ||
           key == kKeyDown;
}

} // namespace

void TextBox::CaretMoved() {
    if (langInterface) langInterface->OnCursorMoved();
    RunCallables(caretListeners);
}

void TextBox::TextChanged() {
    // The lines come first: listeners and the scrolling below look up lines by byte offset, which
    // the edit has just made stale.
    RebuildLines();
    RunCallables(changeListeners);
    CaretMoved();
    ScrollToCaretLine();
}

// Removes the first caret's selection and leaves the caret, with an empty selection, where it
// began. The lines are not rebuilt here; that is left to the caller.
void TextBox::DeleteSelection() {
    TextCaret& caret = carets.front();
    OrderSelection(caret);
    const uint64_t s = caret.selectionStart;
    const uint64_t e = caret.selectionEnd;
    // Sent while the bytes are still in the text, as listeners are promised. Removing 3 to 7
    // reports position 3 and delta -4.
    NotifyEdit(int32_t(s), int32_t(s) - int32_t(e));
    text.erase(size_t(s), size_t(e - s));
    caret.position = caret.selectionEnd = s;
}

void TextBox::InsertAtCaret(const std::string& bytes) {
    TextCaret& caret = carets.front();
    // Typing or pasting over a selection is reported as two edits, a removal and then an insertion
    // at the place it left.
    if (caret.selectionStart != caret.selectionEnd) DeleteSelection();
    text.insert(size_t(caret.position), bytes);
    NotifyEdit(int32_t(caret.position), int32_t(bytes.size()));
    caret.position += bytes.size();
    caret.selectionStart = caret.selectionEnd = caret.position;
}

void TextBox::ReplaceRange(size_t start, size_t end, const std::string& insert) {
    // End is clamped to the text before start is clamped to end, so a range beyond the text or a
    // reversed one becomes empty: 12 to 20 in a 10-byte text is a plain insertion at 10.
    end = std::min(end, text.size());
    start = std::min(start, end);
    if (start != end) {
        NotifyEdit(int32_t(start), int32_t(start) - int32_t(end));
        text.erase(start, end - start);
    }
    if (insert.empty()) return;
    text.insert(start, insert);
    NotifyEdit(int32_t(start), int32_t(insert.size()));
}

bool TextBox::HandleEvent(Event* event) {
    TooltipHolder::HandleEvent(event);
    if (RunHandlers(event)) return true;
    // Carets may point past the end when the text was shortened without moving them, as
    // ReplaceRange can do. The handlers below index the text by these offsets.
    const uint64_t length = text.size();
    for (TextCaret& caret : carets) {
        caret.position = std::min(caret.position, length);
        caret.selectionStart = std::min(caret.selectionStart, length);
        caret.selectionEnd = std::min(caret.selectionEnd, length);
    }
    switch (event->type) {
    case kEventKeyDown:
    case kEventKeyDownOther:
        return HandleKey(event);
    case kEventText:
        return HandleCharacter(event, uint32_t(event->key));
    case kEventWheelUp:
    case kEventWheelDown:
        // Reported as not handled, so the box does not claim the wheel for itself.
        return false;
    default:
        return HandlePointer(event) || true;
    }
}

// Extends the selection after a Shift movement, given the caret and selection from before it. The
// end the caret stood on follows it and the other stays: 3 to 8 with the caret at 8 moved to 9
// gives 3 to 9, and with the caret at 3 moved to 2 gives 2 to 8. The result may be reversed.
void TextBox::SelectByShift(uint64_t oldPosition, uint64_t oldStart, uint64_t oldEnd) {
    TextCaret& caret = carets.front();
    if (caret.position == oldPosition) return;
    // Nothing was selected, so the old caret position becomes the fixed end. The pair need not lie
    // at the caret, since a plain movement resets it to 0, 0.
    if (oldStart == oldEnd) {
        if (oldStart == oldPosition) {
            caret.selectionStart = caret.position;
            caret.selectionEnd = oldPosition;
        } else {
            caret.selectionStart = oldPosition;
            caret.selectionEnd = caret.position;
        }
    } else if (std::min(oldStart, oldEnd) == oldPosition) {
        caret.selectionStart = caret.position;
        caret.selectionEnd = std::max(oldStart, oldEnd);
    } else {
        caret.selectionStart = std::min(oldStart, oldEnd);
        caret.selectionEnd = caret.position;
    }
    CaretMoved();
}

void TextBox::MoveVertically(int32_t direction) {
    TextCaret& caret = carets.front();
    const int32_t i = DisplayLineAt(caret.position);
    const int32_t target = i + direction;
    if (target < 0 || size_t(target) >= displayLines.size()) return;
    const TextDisplayLine& from = displayLines[size_t(i)];
    const TextDisplayLine& to = displayLines[size_t(target)];
    uint64_t offset = 0;
    // The column is counted in characters, and only when none is remembered, so passing through a
    // short line does not lose the original column.
    if (caret.column == 0 && caret.position != from.start) {
        for (uint64_t p = from.start; p < caret.position;
             p += Utf8SequenceLength(static_cast<unsigned char>(text[p])))
            ++caret.column;
    }
    if (caret.column > 0) {
        const uint64_t end = to.start + to.length;
        uint64_t p = to.start;
        for (uint64_t k = 0; k < caret.column && p < end && text[p] != '\0'; ++k)
            p += Utf8SequenceLength(static_cast<unsigned char>(text[p]));
        offset = p - to.start;
    }
    // The cap keeps the caret before the byte that ends the line. Moving to "abc\n" at offset 10
    // with column 6, the walk stops at 4 and the cap makes it 3, so the caret lands at 13 and not
    // on the next line's start.
    caret.position = to.start + std::min(offset, to.length > 0 ? to.length - 1 : 0);
    CaretMoved();
    ScrollToCaretLine();
    RestartBlink();
}

bool TextBox::IsCommitKey(const Event& event) const {
    const bool key = event.key == kKeyEnter || event.key == kKeyPadEnter || event.key == kKeyTab;
    return singleLine && key && !event.ctrl && !event.alt;
}

bool TextBox::HandleKey(Event* event) {
    // Handled before any editing, so the key never reaches the text; a disabled box swallows it
    // without running the listeners.
    if (IsCommitKey(*event)) {
        if (IsEnabledInTree()) RunCallables(commitListeners);
        return true;
    }
    const bool enabled = IsEnabledInTree();
    TextCaret& caret = carets.front();
    const uint64_t length = text.size();
    // Copied before the keys below change the caret, because SelectByShift needs the old position
    // and selection.
    const TextCaret before = caret;
    const int32_t key = event->key;
    if (IsMovementKey(key) && !event->shift) caret.selectionStart = caret.selectionEnd = 0;
    switch (key) {
    case kKeyBackspace:
        if (!enabled) break;
        // With nothing selected, the character or word before the caret is selected first, so one
        // deletion path serves both cases. After a two-byte character ending at 2, the selection
        // becomes 0 to 2.
        if (caret.selectionStart == caret.selectionEnd && caret.position > 0) {
            caret.selectionEnd = caret.position;
            caret.selectionStart = event->ctrl
                                       ? WordStart(text, size_t(caret.position), false)
                                       : caret.position - Utf8PreviousLength(text, size_t(caret.position));
        }
        if (caret.selectionStart != caret.selectionEnd) DeleteSelection();
        caret.selectionStart = caret.selectionEnd = caret.position;
        TextChanged();
        break;
    case kKeyDelete:
        if (!enabled) break;
        if (caret.selectionStart == caret.selectionEnd) {
            // At the end of the text there is nothing to delete, so no listener is told of a
            // change.
            if (caret.position >= length) return true;
            caret.selectionStart = caret.position;
            caret.selectionEnd =
                std::min(length, caret.position +
                                     Utf8SequenceLength(static_cast<unsigned char>(text[caret.position])));
        }
        DeleteSelection();
        caret.selectionStart = caret.selectionEnd = caret.position;
        TextChanged();
        break;
    case kKeyHome:
    case kKeyEnd: {
        // Home and End work on the logical line, so in a wrapped paragraph they go to its very
        // start or end, not to the edge of the display line.
        const TextLine& line = lines[size_t(LogicalLineAt(caret.position))];
        uint64_t end = line.start + line.length;
        // End stops before the line feed, on the line it belongs to.
        if (end > line.start && end <= length && text[size_t(end - 1)] == '\n') --end;
        caret.position = key == kKeyHome ? line.start : end;
        CaretMoved();
        RestartBlink();
        break;
    }
    case kKeyLeft:
    case kKeyRight:
        // A sideways move sets a new column, which the next Up or Down counts afresh.
        caret.column = 0;
        if (key == kKeyLeft && caret.position > 0) {
            caret.position = event->ctrl ? WordStart(text, size_t(caret.position), true)
                                         : caret.position - Utf8PreviousLength(text, size_t(caret.position));
        } else if (key == kKeyRight && caret.position < length) {
            caret.position =
                event->ctrl ? WordEnd(text, size_t(caret.position), true)
                            : std::min(length, caret.position + Utf8SequenceLength(static_cast<unsigned char>(
                                                                    text[caret.position])));
        } else {
            break;
        }
        CaretMoved();
        ScrollToCaretLine();
        RestartBlink();
        break;
    case kKeyUp:
    case kKeyDown:
        if (!displayLines.empty()) MoveVertically(key == kKeyUp ? -1 : 1);
        break;
    default:
        break;
    }
    // Runs after the switch, once the caret has its new position.
    if (IsMovementKey(key) && event->shift)
        SelectByShift(before.position, before.selectionStart, before.selectionEnd);
    if (event->ctrl) HandleShortcut(event, enabled);
    SetNeedsLayout();
    // Tab also acts as a character: HandleCharacter indents with it or inserts spaces.
    if (key != kKeyTab) return true;
    return HandleCharacter(event, '\t');
}

// Select all and copy work in a disabled box too, while paste and cut need it enabled.
bool TextBox::HandleShortcut(Event* event, bool enabled) {
    TextCaret& caret = carets.front();
    OrderSelection(caret);
    const size_t s = size_t(caret.selectionStart);
    const size_t e = size_t(caret.selectionEnd);
    switch (event->key) {
    case kKeyA:
        caret.selectionStart = 0;
        caret.selectionEnd = caret.position = text.size();
        CaretMoved();
        return true;
    case kKeyA + 2: // C
        CopyToClipboard(text.substr(s, e - s));
        return true;
    case kKeyA + 21: // V
        if (!enabled) return true;
        InsertAtCaret(PastedText(singleLine));
        TextChanged();
        return true;
    case kKeyA + 23: // X
        if (!enabled) return true;
        // The copy must come first, since DeleteSelection erases the bytes.
        CopyToClipboard(text.substr(s, e - s));
        DeleteSelection();
        TextChanged();
        return true;
    default:
        return false;
    }
}

void TextBox::IndentLines(uint64_t start, uint64_t end, bool outdent) {
    TextCaret& caret = carets.front();
    // Both line numbers are fixed before the first edit; the line list is not rebuilt until the
    // loop is done.
    const int32_t a = LogicalLineAt(start);
    const int32_t b = LogicalLineAt(end);
    // From the last line up, so the starts of the lines still to do stay put.
    for (int32_t i = b; i >= a; --i) {
        const uint64_t o = lines[size_t(i)].start;
        if (!outdent || o + 1 >= text.size()) {
            text.insert(size_t(o), "  ");
            NotifyEdit(int32_t(o), 2);
            // The selection's end moves with the bytes added before it, so indenting three lines
            // shifts it by 6.
            caret.selectionEnd += 2;
        } else if (text[size_t(o)] == ' ' && text[size_t(o + 1)] == ' ') {
            // A removal is announced before the erase and the insertion above after it, the same
            // order as for typed text.
            NotifyEdit(int32_t(o), -2);
            text.erase(size_t(o), 2);
            caret.selectionEnd -= 2;
        } else if (text[size_t(o)] == '\t') {
            NotifyEdit(int32_t(o), -1);
            text.erase(size_t(o), 1);
            caret.selectionEnd -= 1;
        }
    }
    RebuildLines();
    RunCallables(changeListeners);
    ScrollToCaretLine();
}

bool TextBox::HandleCharacter(Event* event, uint32_t character) {
    // Ctrl alone marks a shortcut, which HandleKey deals with. Ctrl with Alt passes, as Windows
    // reports AltGr that way and many layouts type characters with it.
    const bool typed = !event->ctrl || event->alt;
    if (!typed || !IsEnabledInTree()) return true;
    if (singleLine && (character == '\n' || character == '\r')) return true;
    if (character == 27 || character == 0) return true;
    TextCaret& caret = carets.front();
    std::string bytes;
    if (character == '\r') {
        bytes = "\n";
    } else if (character == '\t') {
        // A Tab over a selection spanning several logical lines indents them, or outdents them
        // with Shift. Within one line it replaces the selection with two spaces.
        if (caret.selectionStart != caret.selectionEnd) {
            OrderSelection(caret);
            if (LogicalLineAt(caret.selectionStart) != LogicalLineAt(caret.selectionEnd)) {
                IndentLines(caret.selectionStart, caret.selectionEnd, event->shift);
                // IndentLines has already rebuilt the lines and run the change listeners.
                return true;
            }
        }
        bytes = "  ";
    } else {
        AppendUtf8(bytes, character);
    }
    InsertAtCaret(bytes);
    RebuildLines();
    SetNeedsLayout();
    RunCallables(changeListeners);
    CaretMoved();
    ScrollToCaretLine();
    return true;
}

size_t TextBox::PointerOffset(const Event& event) {
    // The lookup point lies 5 scaled pixels right of the pointer: at a scale of 2, x = 40 is
    // looked up at 50.
    return PositionAt(int32_t(float(event.x) + 5.0f * UiScale()), event.y);
}

bool TextBox::HandlePointer(Event* event) {
    TextCaret& caret = carets.front();
    switch (event->type) {
    case kEventLeftDown: {
        // Capturing keeps the drag coming to this box when the pointer leaves it; the button's
        // release ends the capture.
        CaptureMouse();
        RequestFocus();
        OrderSelection(caret);
        const uint64_t o = PointerOffset(*event);
        // A plain press starts an empty selection at the pointer. With Shift, the end holding the
        // caret moves there: 3 to 8 with the caret at 8 and a press at 1 gives 3 to 1, then
        // ordered to 1 to 3.
        if (!event->shift) {
            caret.selectionStart = caret.selectionEnd = o;
        } else {
            (caret.position == caret.selectionEnd ? caret.selectionEnd : caret.selectionStart) = o;
            caret.position = o;
            OrderSelection(caret);
        }
        caret.position = o;
        caret.column = 0;
        CaretMoved();
        RestartBlink();
        SetNeedsLayout();
        return true;
    }
    case kEventLeftUp:
        ReleaseMouse();
        return true;
    case kEventDoubleClick:
        if (event->shift || event->ctrl) return true;
        // The word's start is found before the next line moves the caret to the word's end, as
        // both searches begin at the caret.
        caret.selectionStart = WordStart(text, size_t(caret.position), false);
        caret.selectionEnd = caret.position = WordEnd(text, size_t(caret.position), false);
        CaretMoved();
        return true;
    case kEventMove: {
        if (!event->leftDown) return true;
        // After a plain press at 5 both ends are 5, so the selection's end follows the pointer and
        // its start stays as the anchor. Dragging to 2 leaves 5 to 2, unordered until a later step
        // needs it ordered.
        const uint64_t o = PointerOffset(*event);
        (caret.position == caret.selectionEnd ? caret.selectionEnd : caret.selectionStart) = o;
        caret.position = o;
        CaretMoved();
        ScrollToCaretLine();
        SetNeedsLayout();
        RestartBlink();
        return true;
    }
    default:
        return false;
    }
}
