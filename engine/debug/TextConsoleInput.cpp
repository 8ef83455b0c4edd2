// The text console's input: line editing, submission, history, the viewer
// keys, paging, and the completion box kept up to date after every edit.

#include "debug/TTextConsole.h"

#include "debug/ConsoleHost.h"
#include "debug/DebugCanvas.h"
#include "files/ComposedFileRegistry.h"

#include <algorithm>

namespace {

// Key codes and modifier bits of the platform's keyboard events.
constexpr int32_t kBackspace = 8, kTab = 9, kReturn = 13, kEscape = 27, kDelete = 127;
constexpr int32_t kHome = 0x4000004A, kPageUp = 0x4000004B, kEnd = 0x4000004D, kPageDown = 0x4000004E;
constexpr int32_t kRight = 0x4000004F, kLeft = 0x40000050, kDown = 0x40000051, kUp = 0x40000052;
constexpr int32_t kPad2 = 0x4000005A, kPad4 = 0x4000005C, kPad6 = 0x4000005E;
constexpr int32_t kPad7 = 0x4000005F, kPad8 = 0x40000060, kPad9 = 0x40000061;
// kControlMask spans two bits and is tested for non-zero, so either bit alone counts as control.
constexpr int32_t kControlMask = 0x00C0, kLeftAltMask = 0x0100;
constexpr int32_t kViewerStep = 30;
constexpr float kZoomStep = 0.1f;

// Event kinds of the game's key handler.
constexpr int32_t kKeyDown = 1, kText = 3, kPadDown = 4, kPadUp = 5, kPadAxis = 6;

} // namespace

// Returns true when the console has used the event and false when the caller may go on with it.
// Cases that break out of the key switch end in UpdateCompletion, which needs to know whether the
// text changed, whether a lone space was typed and whether a suggestion is being accepted.
bool TTextConsole::HandleKey(int32_t kind, const wchar_t* text, int32_t key, int32_t modifiers) {
    if (kind == kPadDown || kind == kPadUp || kind == kPadAxis) return false;
    // While open, key-up and the other pad events are swallowed.
    if (kind != kKeyDown && kind != kText) return open;
    // Works with the console closed as well. There is no return, so in an open console the same
    // key press goes on to move the caret or jump to the start.
    if (key == kHome && !ComposedFilesActive()) diagnostics = !diagnostics;
    if (!open) return false;
    // Checked before the editing keys, so these keypad keys pan and zoom and their events never
    // insert text.
    if (HandleViewerKey(key)) return true;

    const bool control = (modifiers & kControlMask) != 0;
    const bool leftAlt = (modifiers & kLeftAltMask) != 0;
    const int32_t length = int32_t(inputLine.size());
    const int32_t animations = ConsoleHost().GetRunningAnimationCount();
    TDebugCanvas* canvas = DebugCanvas();
    const int32_t textures = canvas != nullptr ? canvas->TextureCount() : 0;
    bool changed = false, typedSpace = false, accepting = false;
    switch (key) {
    case kReturn:
        // With the box showing, Enter takes the selected word; a second Enter, once the box is
        // gone, runs the line.
        if (matchCount == 0) return Submit();
        accepting = true;
        break;
    case kTab:
        if (matchCount == 0) {
            open = false;
            return true;
        }
        accepting = true;
        break;
    case kEscape:
        // The first press closes the box and keeps the text; the next one clears the line.
        if (matchCount != 0) {
            suggestions.clear();
            matchCount = 0;
        } else {
            // Must be read before ResetInput empties the line. A line that really was cleared
            // makes UpdateCompletion build the list for the first word again.
            changed = !inputLine.empty();
            ResetInput();
        }
        break;
    case kBackspace:
    case kDelete: {
        // Backspace removes the character before the caret, Delete the one at it. In "abc" with
        // the caret at 1, Backspace erases "a" and moves to 0, while Delete erases "b" and stays
        // at 1.
        const int32_t at = key == kBackspace ? cursor - 1 : cursor;
        if (at < 0 || at >= length) break;
        inputLine.erase(size_t(at), 1);
        cursor = at;
        changed = true;
        if (inputLine.empty()) moveAnchor = true;
        break;
    }
    case kLeft:
    case kRight: {
        const int32_t moved = std::clamp(cursor + (key == kRight ? 1 : -1), 0, length);
        // At either end of the line the caret cannot move, and the box is left as it is. After a
        // real move its words may no longer fit the place, so it is dropped.
        if (moved == cursor) break;
        cursor = moved;
        suggestions.clear();
        matchCount = 0;
        break;
    }
    case kHome:
        if (!control)
            cursor = 0;
        else if (viewMode == kViewOutput)
            outputPage = 0;
        else
            viewerIndex = 0;
        break;
    case kEnd:
        if (!control)
            cursor = length;
        else if (viewMode == kViewOutput)
            outputPage = kLastPage;
        else
            viewerIndex = (viewMode == kViewTextures ? textures : animations) - 1;
        break;
    case kPageUp:
        if (viewMode == kViewOutput) {
            if (outputPage > 0) --outputPage;
        } else if (viewerIndex > 0) {
            --viewerIndex;
        }
        break;
    case kPageDown:
        // No upper limit is applied here, since DrawOutputPage corrects the page on the next draw.
        if (viewMode == kViewOutput)
            ++outputPage;
        else if (viewerIndex < (viewMode == kViewTextures ? textures : animations) - 1)
            ++viewerIndex;
        break;
    case kUp:
    case kDown:
        if (leftAlt) {
            RecallHistory(key == kUp);
        } else if (key == kUp) {
            if (selectedRow > 0) --selectedRow;
        } else if (selectedRow + 1 < matchCount && int64_t(selectedRow) + 1 < suggestionRows) {
            ++selectedRow;
        }
        break;
    default: {
        const std::wstring typed = text != nullptr ? text : L"";
        // Keys that carry no text, such as a lone modifier, leave the line and the box alone.
        if (typed.empty()) break;
        inputLine.insert(size_t(std::clamp(cursor, 0, length)), typed);
        // By the whole text: a pasted or composed text leaves the caret after it.
        cursor = std::clamp(cursor, 0, length) + int32_t(typed.size());
        changed = true;
        // True for exactly one space; a pasted text that merely contains spaces does not count.
        typedSpace = typed == L" ";
        break;
    }
    }
    UpdateCompletion(changed, typedSpace, accepting);
    return true;
}

bool TTextConsole::HandleViewerKey(int32_t key) {
    const float zoom = viewerZoom;
    switch (key) {
    case kPad8:
        viewerPanY += kViewerStep;
        return true;
    case kPad2:
        viewerPanY -= kViewerStep;
        return true;
    case kPad4:
        viewerPanX += kViewerStep;
        return true;
    case kPad6:
        viewerPanX -= kViewerStep;
        return true;
    case kPad7:
    case kPad9:
        viewerZoom += key == kPad7 ? kZoomStep : -kZoomStep;
        if (viewerZoom != zoom) {
            // Scales the pan by the old zoom over the new: going from 1.0 to 1.1 turns a pan of 60
            // into 54.
            viewerPanY = int32_t(float(viewerPanY) * zoom / viewerZoom);
            viewerPanX = int32_t(float(viewerPanX) / viewerZoom * zoom);
        }
        return true;
    default:
        return false;
    }
}

// Parse fills the slots from the line before Execute runs. The line is stored in history whether
// or not it was a valid command.
bool TTextConsole::Submit() {
    Parse();
    Execute();
    history.push_back(inputLine);
    if (history.size() > kHistoryLimit) history.pop_front();
    // Adding and dropping entries can invalidate the old iterator. From the beginning, the first
    // step to an older line wraps round to the newest one.
    historyPosition = history.begin();
    // The listings keep the box hidden so that their output can be read.
    const bool keepHidden = commandType == kPrint || commandType == kHelp ||
                            (commandType == kShow && subCommand == kTextures);
    // Clears the line and zeroes commandType and subCommand, so history and keepHidden have to be
    // dealt with first.
    ResetInput();
    if (!keepHidden) FillCommandWords();
    return true;
}

// Walks the history as a ring. After A, B and C have been submitted, older steps give C, B, A and
// then C again; a newer step from C goes to A. The recalled line replaces what was being typed,
// which is not kept.
void TTextConsole::RecallHistory(bool older) {
    if (history.empty()) return;
    if (older) {
        if (historyPosition == history.begin() || historyPosition == history.end())
            historyPosition = std::prev(history.end());
        else
            --historyPosition;
    } else {
        if (historyPosition != history.end()) ++historyPosition;
        if (historyPosition == history.end()) historyPosition = history.begin();
    }
    inputLine = *historyPosition;
    cursor = int32_t(inputLine.size());
    suggestions.clear();
    matchCount = 0;
}

// Either narrows the present list, inserts the chosen word or builds a new list. Narrowing is the
// usual case while a word is typed; a new list is built when a space ends a word or the line has
// just become empty.
void TTextConsole::UpdateCompletion(bool changed, bool typedSpace, bool accepting) {
    const WordPosition word = WordAtCursor();
    // A space inside an open quote is still part of the word. Typing one after SET starts word 1,
    // while one after SET "old only filters.
    if (word.inWord || !typedSpace) {
        // The list was built for another word of the line, so its entries must not be offered for
        // this one.
        if (changed && word.index != suggestionWordIndex) {
            suggestions.clear();
            matchCount = firstMatch = 0;
        }
        const bool becameEmpty = changed && inputLine.empty();
        if (!accepting && !becameEmpty) {
            if (changed) FilterSuggestions(word.text);
            return;
        }
    } else {
        moveAnchor = true;
    }
    if (accepting) return Accept(word);
    Parse();
    ComputeExpectedKinds();
    suggestionWordIndex = word.index;
    // Words beyond those the command expects get no suggestions.
    if (size_t(word.index) < expectedKinds.size()) {
        BuildSuggestions(expectedKinds[size_t(word.index)]);
    } else {
        suggestions.clear();
        matchCount = 0;
    }
}

void TTextConsole::Accept(const WordPosition& word) {
    // selectedRow is relative to the run of matches, so firstMatch is added. If nothing is there,
    // the line stays as it is and the box still closes.
    const size_t chosen = size_t(firstMatch + selectedRow);
    if (chosen < suggestions.size()) {
        std::wstring inserted(suggestions[chosen].wc_str());
        // The parser splits at spaces, so such a name is quoted; TakeArgument removes the quotes
        // again.
        if (inserted.find(L' ') != std::wstring::npos) inserted = L'"' + inserted + L'"';
        const size_t start = std::min(size_t(word.start), inputLine.size());
        const size_t end = std::clamp(size_t(word.end), start, inputLine.size());
        inputLine = inputLine.substr(0, start) + inserted + inputLine.substr(end);
        cursor = int32_t(start + inserted.size());
    }
    suggestions.clear();
    matchCount = 0;
}

// Finds the word by scanning from the start of the line to the caret, as quotes decide which
// spaces separate words. In "SET VALUE" with the caret at 6, the result is index 1, start 4 and
// text "VA".
TTextConsole::WordPosition TTextConsole::WordAtCursor() const {
    WordPosition word;
    const int32_t length = int32_t(inputLine.size());
    const int32_t caret = std::clamp(cursor, 0, length);
    word.end = length;
    bool quoted = false;
    int32_t textBegin = 0;
    for (int32_t i = 0; i < caret; ++i) {
        const wchar_t c = inputLine[size_t(i)];
        if (!word.inWord) {
            if (c == L' ') continue;
            word.inWord = true;
            word.start = i;
            // A quote opens a quoted word only as its first character. It is left out of the text,
            // so that the text can be compared with unquoted suggestions.
            quoted = c == L'"';
            textBegin = quoted ? i + 1 : i;
        } else if (!quoted) {
            if (c != L' ') continue;
            word.inWord = false;
            word.start = i + 1;
            ++word.index;
        } else if (c == L'"' && i + 1 < length && inputLine[size_t(i) + 1] == L' ') {
            word.inWord = false;
            word.start = i + 2;
            ++word.index;
            ++i;
        }
    }
    if (!word.inWord) return word;
    word.text = inputLine.substr(size_t(textBegin), size_t(caret - textBegin));
    const size_t stop = inputLine.find(quoted ? L'"' : L' ', size_t(caret));
    if (stop != std::wstring::npos) word.end = std::min(length, int32_t(stop) + (quoted ? 2 : 1));
    return word;
}

// Marks the matches as a range and leaves the list whole, so deleting a letter can widen the range
// again. Only the first unbroken run is taken, so entries with the same beginning must be
// adjacent. For ACTION, CACHE, CHARACTER, CLEAR, typing "c" gives firstMatch 1 and matchCount 3.
void TTextConsole::FilterSuggestions(const std::wstring& word) {
    matchCount = firstMatch = 0;
    if (word.empty()) {
        matchCount = suggestions.size();
        return;
    }
    const wxString typed(word.c_str(), word.size());
    auto matches = [&](const wxString& entry) {
        return entry.Len() >= typed.Len() && entry.Left(int(typed.Len())).CmpNoCase(typed) == 0;
    };
    size_t i = 0;
    while (i < suggestions.size() && !matches(suggestions[i]))
        ++i;
    firstMatch = i;
    while (i < suggestions.size() && matches(suggestions[i])) {
        ++matchCount;
        ++i;
    }
    // The earlier selection may lie beyond the new, shorter run.
    selectedRow = 0;
    // A word typed out in full needs no box.
    if (matchCount == 1 && suggestions[firstMatch].CmpNoCase(typed) == 0) matchCount = 0;
}
