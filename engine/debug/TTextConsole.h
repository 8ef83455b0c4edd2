#pragma once

// The player's text console: a line of typed commands over the running game
// and a page of their answers below it. The editor opens it and forwards the
// developer's keys through the debugger link; the game's key handler offers
// it every key first. It parses the line into a command, sub-command,
// argument slots and value codes (TextConsoleParser.cpp), carries the command
// out (TextConsoleCommands.cpp), edits the line with history and completion
// (TextConsoleInput.cpp, TextConsoleSuggestions.cpp) and draws itself with
// the statistics overlay (TextConsoleDrawing.cpp). What it needs of the
// running game it asks through ConsoleHost(). Main thread only.

#include "debug/RemoteConsole.h"
#include "platform/Clock.h"
#include "platform/wxString.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

class TTextConsole : public TRemoteConsole {
public:
    // Command types.
    enum : int32_t {
        kChange = 1, kSet, kPrint, kShow, kClear, kAdd, kRemove, kExec, kHelp, kLoad, kSave,
    };
    // Sub-commands, one numbering over every command.
    enum : int32_t {
        kAnimations = 1, kCharacterAnimation, kPreloadedAnimations, kActions, kCondition, kConditions,
        kValue, kValues, kScenes, kCharacters, kObjectAnimation, kScene, kCharacter, kCharacterToObject,
        kCharacterToScene, kCharacterToSceneObject, kItem, kAction, kAnimation, kOutfit, kCache, kLog,
        kTrace, kConsoleAlpha, kConsoleFont, kConsoleBgColor, kConsoleBgAlpha, kConsoleCommandBgColor,
        kConsoleCommandBgAlpha, kConsoleTextWrap, kTextures, kAnimationDetails, kSounds,
    };
    // Value words and trace kinds.
    enum : int32_t { kTrue = 1, kFalse, kOn, kOff };
    enum : int32_t { kTraceAll = 1, kTracePicture, kTraceAnimationKind, kTraceActionKind };
    // View modes.
    enum : int32_t { kViewOutput = 0, kViewTextures, kViewAnimations };

    static constexpr size_t kHistoryLimit = 25;
    static constexpr int32_t kLastPage = 0xFFFF;

    TTextConsole();

    void SetOpen(bool open) override;
    void SetDiagnostics(bool on) override { diagnostics = on; }
    // Key-down (1) or text (3) input, and the other event kinds of the game's
    // key handler; true when the console took it.
    bool HandleKey(int32_t kind, const wchar_t* text, int32_t key, int32_t modifiers) override;
    bool IsOpen() const { return open; }

    // Margins from the game's resolution, then the suggestion rows.
    void UpdateLayout();
    void UpdateSuggestionRows();
    void ResetInput();

    void Parse();
    void Execute();
    static bool ParseColor(const wxString& text, uint32_t& color);

    void Draw();
    // Labels of entities over the scene (a later view of the console).
    void DrawEntityLabels() {}

    // Completion.
    struct WordPosition {
        int32_t index = 0;
        int32_t start = 0;
        int32_t end = 0;
        std::wstring text;
        bool inWord = false;
    };
    WordPosition WordAtCursor() const;
    void FilterSuggestions(const std::wstring& word);
    void BuildSuggestions(int32_t kind);
    void ComputeExpectedKinds();
    void FillCommandWords();

    // "show box2d debug": the frame draws the physics world's shapes.
    bool showBox2dDebug = false;

    // State, public for the console's drawing and its tests.
    std::list<std::wstring> history;
    std::list<std::wstring>::iterator historyPosition;
    int32_t outputPage = 0;
    std::vector<wxString> outputLines;
    bool open = false;
    bool diagnostics = false;
    int32_t viewerPanX = 0;
    int32_t viewerPanY = 0;
    float viewerZoom = 2.5f;
    std::wstring inputLine;
    std::wstring arguments[3];
    std::wstring wordSlot;
    bool tooManyArguments = false;
    int32_t cursor = 0;
    int32_t horizontalScroll = 0;
    TStopWatch caretWatch;
    bool caretVisible = true;
    bool textWrap = true;
    int32_t consoleFont = 0;
    float textAlpha = 1.0f;
    float backgroundAlpha = 0.6f;
    float commandBackgroundAlpha = 0.7f;
    uint32_t backgroundColor = 0xFF0000;
    uint32_t commandBackgroundColor = 0xA00000;
    int32_t leftMargin = 10;
    int32_t topMargin = 10;
    int32_t commandType = 0;
    int32_t subCommand = 0;
    int32_t valueWord = 0;
    int32_t traceKind = 0;
    int32_t viewMode = kViewOutput;
    int32_t viewerIndex = 0;
    int32_t suggestionWordIndex = 0;
    int32_t sceneArgument = -1;
    std::vector<int32_t> expectedKinds{0};
    std::vector<wxString> suggestions;
    uint64_t matchCount = 0;
    uint64_t firstMatch = 0;
    int32_t suggestionAnchorX = 0;
    bool moveAnchor = true;
    uint64_t selectedRow = 0;
    int64_t suggestionRows = 1;
    uint32_t rowColor = 0x000000;
    uint32_t selectedRowColor = 0x0000D0;
    uint32_t frameColor = 0xA0A0A0;
    float rowAlpha = 0.7f;
    float selectedRowAlpha = 0.9f;

private:
    // The parser's working line.
    std::wstring m_working;
    std::wstring TakeWord();
    void TakeArgument(int32_t slot);
    int32_t TakeValueWord();
    int32_t TakeTraceKind();
    int32_t TakeSubCommand(std::initializer_list<int32_t> accepted);

    // Commands (TextConsoleCommands.cpp).
    void Answer(const wxString& line) { outputLines.push_back(line); }
    void Dispatch();
    void RunChange();
    void RunSet();
    void RunPrint();
    void RunShow();
    void RunClear();
    void RunItem(bool add);
    void RunRemoveAction();
    void RunRemoveAnimation();
    void RunClearTrace();
    void RunExec();
    void RunSlot(bool load);
    bool RunSetting();
    void PrintHelp();
    void PrintAnimations();
    void PrintPreloadedAnimations();
    void PrintAnimationListing(bool preloadedOnly);
    void PrintLog();
    void ClearLog();

    // Input (TextConsoleInput.cpp).
    bool HandleViewerKey(int32_t key);
    bool Submit();
    void Accept(const WordPosition& word);
    void UpdateCompletion(bool changed, bool typedSpace, bool accepting);
    void RecallHistory(bool older);

    // Drawing (TextConsoleDrawing.cpp).
    void DrawInputLine(class TDebugCanvas& canvas, int32_t lineHeight);
    void DrawOutputPage(TDebugCanvas& canvas, int32_t lineHeight);
    void DrawTextureViewer(TDebugCanvas& canvas, int32_t lineHeight);
    void DrawAnimationViewer(TDebugCanvas& canvas, int32_t lineHeight);
    void DrawSuggestionBox(TDebugCanvas& canvas, int32_t lineHeight);
};

// "Total size of all active animations in graphics memory: " and the size.
wxString FormatAnimationMemoryText(int64_t bytes);
