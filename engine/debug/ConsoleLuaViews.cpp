// The Log, Lua Execute and Lua Handlers tabs: the growing log file, a Lua
// prompt with a history above a second copy of the log, and the names of
// what Lua registered with the game.

#include "debug/ConsoleHost.h"
#include "debug/ConsoleViews.h"
#include "debug/TConsoleGUI.h"
#include "lua/LuaRunners.h"
#include "orlin/services/LuaLangInterface.h"
#include "platform/LogReadBack.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/StringVecDataProvider.h"

#include <memory>

namespace {

constexpr int32_t kLogPeriod = 30;
constexpr int32_t kSlowLogPeriod = 300;
// FollowLog sets the editor's whole text again for each gain, so its cost grows with the log;
// above this offset the Lua Execute tab reads less often.
constexpr int64_t kSlowAfterBytes = 99999;

// One offset serves both log tabs. A new editor starts empty and needs the file from byte 0, which
// is why each builder calls StartLogTail.
int64_t& LogTailOffset() {
    static int64_t offset = 0;
    return offset;
}

int32_t& LogTailCounter() {
    static int32_t counter = 0;
    return counter;
}

void StartLogTail() {
    LogTailOffset() = 0;
    // Starting at the period makes the first FollowLog call read at once: 30 becomes 31, which
    // exceeds 30. The Lua Execute tab also uses the short period on that call, because the offset
    // is still 0.
    LogTailCounter() = kLogPeriod;
}

// The bytes the log gained, at most every period + 1 frames.
void FollowLog(ScriptEditor& editor, int32_t period) {
    if (++LogTailCounter() <= period) return;
    // Reset before the read, so a read that yields nothing also waits a full period before the
    // next try.
    LogTailCounter() = 0;
    std::string bytes;
    if (!ReadLogFileTail(LogTailOffset(), bytes)) return;
    editor.SetText(editor.GetText() + bytes);
    // The line count is taken after SetText, so the index is that of the last line including the
    // new text.
    editor.CenterLine(int32_t(editor.GetDisplayLines().size()) - 1);
}

ScriptEditor* AddLogEditor(AlignSizer& sizer) {
    auto* editor = new ScriptEditor();
    editor->SetMultiLine(false);
    editor->SetEnabled(false);
    AddScrolled(sizer, editor);
    return editor;
}

void ReplacePrompt(ScriptEditor& input, const std::string& text) {
    input.ResetText(text);
}

// Runs on the key's release: the key press has already put the line break
// into the text.
bool PromptKeyUp(TConsoleGUI& console, ScriptEditor& input, const Event& event) {
    // History and position belong to the console, not to the view, so a tab that is built again
    // still finds the earlier entries.
    std::vector<std::string>& history = console.luaHistory;
    int32_t& position = console.luaHistoryPos;
    if (event.key == kKeyEnter || event.key == kKeyPadEnter) {
        const std::string text = input.GetText();
        // A script that fails to load stays in the prompt and does not enter the history.
        if (!LoadLuaScript(text.c_str(), "console")) return true;
        history.push_back(text);
        // The line break of the Enter press was part of the text that ran; the history drops it,
        // so "print(1)\n" is stored as "print(1)".
        if (!history.back().empty() && history.back().back() == '\n') history.back().pop_back();
        // One past the newest entry, so the next Up recalls that entry: with three entries the
        // position is 3 and Up goes to index 2.
        position = int32_t(history.size());
        ReplacePrompt(input, "");
    } else if (event.key == kKeyUp) {
        // Up recalls an entry only while the caret is on the first line, which leaves the key
        // usable inside a script of several lines. Position 0 is the oldest entry and the end of
        // the way back.
        if (input.GetCaretLine() != 0 || position <= 0) return true;
        --position;
        ReplacePrompt(input, history[size_t(position)]);
    } else if (event.key == kKeyDown) {
        // The counterpart of Up, bound to the last display line. It stops at the newest entry:
        // with three entries it goes from 1 to 2 and no further.
        const int32_t last = int32_t(input.GetDisplayLines().size()) - 1;
        if (input.GetCaretLine() != last || position >= int32_t(history.size()) - 1) return true;
        ++position;
        ReplacePrompt(input, history[size_t(position)]);
    }
    return true;
}

} // namespace

Container* BuildLogView(TConsoleGUI&, ConsoleRefresh& refresh) {
    Container* view = NewViewContainer(0);
    ScriptEditor* editor = AddLogEditor(*AddNestedSizer(SizerOf(*view), 1));
    StartLogTail();
    refresh = [editor] { FollowLog(*editor, kLogPeriod); };
    return view;
}

Container* BuildLuaExecuteView(TConsoleGUI& console, ConsoleRefresh& refresh) {
    Container* view = NewViewContainer(1);
    auto* input = new ScriptEditor();
    input->SetLangInterface(std::make_unique<LuaLangInterface>(input, ConsoleHost().GetGameRoot()));
    AddScrolled(SizerOf(*view), input);
    ScriptEditor* output = AddLogEditor(SizerOf(*view));
    input->AddHandler(kEventKeyUp, [&console, input](Event* event) { return PromptKeyUp(console, *input, *event); });
    StartLogTail();
    // The period is chosen anew on each call, so the tab slows down while it is open: an offset of
    // 99999 still gives 30, 100000 gives 300.
    refresh = [output] { FollowLog(*output, LogTailOffset() > kSlowAfterBytes ? kSlowLogPeriod : kLogPeriod); };
    // The prompt takes the focus once the view is shown.
    if (console.root != nullptr) console.root->CallAfter([input] { input->RequestFocus(); });
    return view;
}

Container* BuildLuaHandlersView(TConsoleGUI&, ConsoleRefresh& refresh) {
    Container* view = NewViewContainer(1);
    auto* model = new StringVecDataProvider();
    auto* list = new ListBox(model);
    model->dragEnabled = false;
    model->editable = false;
    AddScrolled(SizerOf(*view), list);
    // The names are listed again on each refresh, so handlers that Lua registers or drops while
    // the tab is open are followed.
    refresh = [model] {
        std::vector<std::string> names;
        ConsoleHost().ListLuaHandlerNames(names);
        model->SetItems(names);
    };
    return view;
}
