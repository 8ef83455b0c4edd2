// The text console's state, layout and parser: the input line becomes a
// command type, a sub-command, three argument slots, a word slot and the
// ON/OFF, TRUE/FALSE and trace-kind codes.

#include "debug/TTextConsole.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "debug/ConsoleHost.h"
#include "debug/DebugCanvas.h"

#include <cwctype>
#include <initializer_list>
#include <utility>

namespace {

// Turns the typed line into codes and text slots by cutting words off the front of a working copy,
// m_working. Because the Take methods consume what they read, Parse must call them in the order in
// which the words of a command are written. Keywords are compared without regard to case, and an
// unknown or missing one gives -1. Whatever is left over at the end marks the line as having too
// many arguments. The reset of the input state and the margins and row count used for drawing are
// kept here as well.
struct WordCode {
    const wchar_t* word;
    int32_t code;
};

// Both texts must end together, so "SET" does not match "SETS" or the other way round.
bool SameNoCase(const std::wstring& a, const wchar_t* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != 0; ++i)
        if (std::towupper(wint_t(a[i])) != std::towupper(wint_t(b[i]))) return false;
    return i == a.size() && b[i] == 0;
}

// First match in the table's order; -1 for none.
int32_t LookUp(const std::wstring& word, std::initializer_list<WordCode> table) {
    for (const WordCode& entry : table)
        if (SameNoCase(word, entry.word)) return entry.code;
    return -1;
}

// For a text of nothing but blanks, first reaches the end and the second loop does not run, which
// leaves an empty string.
void Trim(std::wstring& text) {
    size_t first = 0;
    while (first < text.size() && std::iswspace(wint_t(text[first])))
        ++first;
    size_t last = text.size();
    while (last > first && std::iswspace(wint_t(text[last - 1])))
        --last;
    text = text.substr(first, last - first);
}

} // namespace

// The end of the empty history is the position RecallHistory expects before anything has been
// submitted.
TTextConsole::TTextConsole() {
    historyPosition = history.end();
    ResetInput();
}

// Closing keeps the line and the output; opening is what clears both and offers the command words.
void TTextConsole::SetOpen(bool opened) {
    open = opened;
    if (!opened) return;
    ResetInput();
    outputLines.clear();
    FillCommandWords();
}

// Leaves suggestions and matchCount alone, so callers must fill or clear the box themselves.
void TTextConsole::ResetInput() {
    inputLine.clear();
    tooManyArguments = false;
    cursor = 0;
    horizontalScroll = 0;
    // Restarted together with caretVisible so that the caret is seen for a full interval after a
    // reset.
    caretWatch.Start();
    caretVisible = true;
    commandType = subCommand = valueWord = traceKind = 0;
    for (std::wstring& argument : arguments)
        argument.clear();
    wordSlot.clear();
    outputPage = 0;
    suggestionWordIndex = 0;
    sceneArgument = -1;
    // One entry, so that word 0 has a kind even before anything has been parsed.
    expectedKinds.assign(1, 0);
    selectedRow = 0;
    moveAnchor = true;
}

void TTextConsole::UpdateLayout() {
    if (TTessarline* root = ConsoleHost().GetGameRoot()) {
        const wxPoint resolution = root->GetGameObject().GetPoint(xn::GameWindowResolution);
        // Widths from 1024 get a margin of 30 and those from 800 to 1023 get 20; below that the
        // margins keep their present values.
        if (resolution.x > 1023)
            leftMargin = topMargin = 30;
        else if (resolution.x > 799)
            leftMargin = topMargin = 20;
    }
    // Comes after the margins because the row count subtracts topMargin.
    UpdateSuggestionRows();
}

void TTextConsole::UpdateSuggestionRows() {
    // One row remains the answer when the canvas, the game root or the line height is unavailable.
    suggestionRows = 1;
    TDebugCanvas* canvas = DebugCanvas();
    TTessarline* root = ConsoleHost().GetGameRoot();
    if (canvas == nullptr || root == nullptr) return;
    canvas->SelectFont(consoleFont);
    const int32_t lineHeight = canvas->LineHeight();
    if (lineHeight <= 0) return;
    const int32_t height = root->GetGameObject().GetPoint(xn::GameWindowResolution).y;
    // Three lines are held back, which covers the input line and the "..." row. At height 768,
    // margin 30 and line height 16 this gives (768 - 30 - 48) / 16 = 43 rows.
    const int64_t rows = (height - topMargin - 3 * lineHeight) / lineHeight;
    suggestionRows = rows > 0 ? rows : 1;
}

// Names match without regard to case. For an unknown name the result is false and color is left
// untouched.
bool TTextConsole::ParseColor(const wxString& text, uint32_t& color) {
    // Red is in the lowest byte and blue in the highest, so RED is 0x0000FF and BLUE is 0xFF0000.
    static const std::pair<const wchar_t*, uint32_t> kColors[] = {
        {L"BLACK", 0x000000}, {L"BLUE", 0xFF0000}, {L"CYAN", 0xFFFF00}, {L"GRAY", 0xC0C0C0},
        {L"GREEN", 0x00FF00}, {L"DARKBLUE", 0x800000}, {L"DARKRED", 0x000080}, {L"PURPLE", 0x800080},
        {L"RED", 0x0000FF}, {L"WHITE", 0xFFFFFF}, {L"YELLOW", 0x00FFFF}, {L"DARKGREEN", 0x008000},
    };
    const std::wstring word(text.wc_str());
    for (const auto& [name, value] : kColors) {
        if (!SameNoCase(word, name)) continue;
        color = value;
        return true;
    }
    return false;
}

// Cuts off the text up to the first space and trims the rest, so the next call starts at a word
// even after several spaces. The last word leaves m_working empty, and a call on an empty
// m_working returns an empty word.
std::wstring TTextConsole::TakeWord() {
    const size_t space = m_working.find(L' ');
    if (space == std::wstring::npos) return std::exchange(m_working, std::wstring());
    std::wstring word = m_working.substr(0, space);
    m_working.erase(0, space);
    Trim(m_working);
    return word;
}

void TTextConsole::TakeArgument(int32_t slot) {
    std::wstring& argument = arguments[slot];
    // The slot stays empty, as Parse has cleared it beforehand.
    if (m_working.empty()) return;
    if (m_working.front() != L'"') {
        argument = TakeWord();
        return;
    }
    std::wstring rest = m_working.substr(1);
    // Only a quote followed by a space closes the argument, so quotes inside a name survive: "a"b"
    // c gives a"b and leaves c.
    const size_t close = rest.find(L"\" ");
    if (close != std::wstring::npos) {
        argument = rest.substr(0, close);
        m_working = rest.substr(close + 1);
        Trim(m_working);
        return;
    }
    // No closing quote with a space after it was found, so the argument runs to the end of the
    // line. A final quote is dropped, and one that was never closed is accepted too.
    if (!rest.empty() && rest.back() == L'"') rest.pop_back();
    argument = rest;
    m_working.clear();
}

// A missing word and an unknown one both give -1.
int32_t TTextConsole::TakeValueWord() {
    return LookUp(TakeWord(), {{L"TRUE", kTrue}, {L"FALSE", kFalse}, {L"ON", kOn}, {L"OFF", kOff}});
}

int32_t TTextConsole::TakeTraceKind() {
    return LookUp(TakeWord(), {{L"ALL", kTraceAll},
                               {L"PICTURE", kTracePicture},
                               {L"ANIMATION", kTraceAnimationKind},
                               {L"ACTION", kTraceActionKind}});
}

// The word is consumed even when it is rejected. A known word that this command does not accept
// also gives -1: in ADD SCENE, SCENE has a code but only kItem is accepted.
int32_t TTextConsole::TakeSubCommand(std::initializer_list<int32_t> accepted) {
    static const std::initializer_list<WordCode> kSubWords = {
        {L"ANIMATIONS", kAnimations},
        {L"CHARACTERANIMATION", kCharacterAnimation},
        {L"PRELOADEDANIMATIONS", kPreloadedAnimations},
        {L"ACTIONS", kActions},
        {L"CONDITION", kCondition},
        {L"CONDITIONS", kConditions},
        {L"VALUE", kValue},
        {L"VALUES", kValues},
        {L"SCENES", kScenes},
        {L"CHARACTERS", kCharacters},
        {L"OBJECTANIMATION", kObjectAnimation},
        {L"SCENE", kScene},
        {L"CHARACTER", kCharacter},
        {L"CHARACTERTOOBJECT", kCharacterToObject},
        {L"CHARACTERTOSCENE", kCharacterToScene},
        {L"CHARACTERTOSCENEOBJECT", kCharacterToSceneObject},
        {L"ITEM", kItem},
        {L"ACTION", kAction},
        {L"ANIMATION", kAnimation},
        {L"OUTFIT", kOutfit},
        {L"CACHE", kCache},
        {L"LOG", kLog},
        {L"TRACE", kTrace},
        {L"CONSOLEALPHA", kConsoleAlpha},
        {L"CONSOLEFONT", kConsoleFont},
        {L"CONSOLEBGCOLOR", kConsoleBgColor},
        {L"CONSOLEBGALPHA", kConsoleBgAlpha},
        {L"CONSOLECOMMANDBGCOLOR", kConsoleCommandBgColor},
        {L"CONSOLECOMMANDBGALPHA", kConsoleCommandBgAlpha},
        {L"CONSOLETEXTWRAP", kConsoleTextWrap},
        {L"TEXTURES", kTextures},
        {L"ANIMATIONDETAILS", kAnimationDetails},
        {L"SOUNDS", kSounds},
    };
    const int32_t code = LookUp(TakeWord(), kSubWords);
    for (int32_t candidate : accepted)
        if (candidate == code) return code;
    return -1;
}

void TTextConsole::Parse() {
    // Every parse starts from empty slots: the line is parsed again after
    // each edit, and a word deleted since must not linger in its slot.
    tooManyArguments = false;
    for (std::wstring& argument : arguments)
        argument.clear();
    wordSlot.clear();
    subCommand = valueWord = traceKind = 0;

    // A copy is cut up, so the line being edited stays intact.
    m_working = inputLine;
    Trim(m_working);
    commandType = LookUp(TakeWord(), {{L"CHANGE", kChange},
                                      {L"SET", kSet},
                                      {L"PRINT", kPrint},
                                      {L"SHOW", kShow},
                                      {L"CLEAR", kClear},
                                      {L"ADD", kAdd},
                                      {L"REMOVE", kRemove},
                                      {L"EXEC", kExec},
                                      {L"LOAD", kLoad},
                                      {L"SAVE", kSave},
                                      {L"HELP", kHelp}});
    switch (commandType) {
    case kExec:
    case kLoad:
    case kSave:
        // Takes the whole rest of the line, spaces and quotes included, so these commands never
        // report too many arguments.
        wordSlot = std::exchange(m_working, std::wstring());
        break;
    case kChange:
        subCommand = TakeSubCommand({kCharacter, kScene});
        // After a wrong sub-command nothing more is taken, so any further words also count as too
        // many.
        if (subCommand != -1) TakeArgument(0);
        if (subCommand == kScene) TakeArgument(1);
        break;
    case kSet:
        subCommand = TakeSubCommand({kCondition, kValue, kCharacterToObject, kCharacterToScene, kOutfit,
                                     kCharacterToSceneObject, kTrace, kConsoleAlpha, kConsoleFont,
                                     kConsoleBgColor, kConsoleBgAlpha, kConsoleCommandBgColor,
                                     kConsoleCommandBgAlpha, kConsoleTextWrap});
        switch (subCommand) {
        case kCondition:
            // The argument comes before the value word, as typed: SET CONDITION "door open" TRUE
            // puts door open in slot 0 and kTrue in valueWord.
            TakeArgument(0);
            valueWord = TakeValueWord();
            break;
        case kValue:
            TakeArgument(0);
            wordSlot = TakeWord();
            break;
        case kCharacterToObject:
        case kCharacterToScene:
        case kOutfit:
            TakeArgument(0);
            TakeArgument(1);
            break;
        case kCharacterToSceneObject:
            TakeArgument(0);
            TakeArgument(1);
            TakeArgument(2);
            break;
        case kTrace:
            traceKind = TakeTraceKind();
            valueWord = TakeValueWord();
            break;
        case kConsoleTextWrap:
            valueWord = TakeValueWord();
            break;
        // Without this case an unknown sub-command would fall to the default and have its next
        // word taken as a setting.
        case -1:
            break;
        // The remaining console settings take a single unquoted word; a second word is left over
        // and counted as too many.
        default:
            wordSlot = TakeWord();
            break;
        }
        break;
    case kPrint:
        subCommand = TakeSubCommand({kAnimations, kPreloadedAnimations, kActions, kCache, kLog, kTextures,
                                     kSounds, kConditions, kValues, kScenes, kCharacters});
        break;
    case kShow:
        subCommand = TakeSubCommand(
            {kObjectAnimation, kCharacterAnimation, kScene, kCharacter, kTextures, kAnimationDetails});
        if (subCommand == kObjectAnimation || subCommand == kCharacterAnimation) {
            TakeArgument(0);
            TakeArgument(1);
        } else if (subCommand == kScene || subCommand == kCharacter) {
            TakeArgument(0);
        } else if (subCommand == kTextures || subCommand == kAnimationDetails) {
            valueWord = TakeValueWord();
        }
        break;
    case kClear:
        subCommand = TakeSubCommand({kLog, kTrace});
        // The kind is read for TRACE alone, so a word after CLEAR LOG is left over.
        if (subCommand == kTrace) traceKind = TakeTraceKind();
        break;
    case kAdd:
        subCommand = TakeSubCommand({kItem});
        if (subCommand != -1) TakeArgument(0);
        break;
    case kRemove:
        subCommand = TakeSubCommand({kItem, kAction, kAnimation});
        if (subCommand != -1) TakeArgument(0);
        break;
    // HELP and unknown commands take no words, so anything typed after them is left over.
    default:
        break;
    }
    // For example, ADD ITEM key lamp stores key in slot 0 and leaves lamp, which sets the flag.
    if (!m_working.empty()) tooManyArguments = true;
    m_working.clear();
}
