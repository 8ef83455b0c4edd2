/*
 * Builds the Debug page and turns its keys and buttons into messages for the player. Selecting a
 * call-stack row leads to ShowCallStackRow, which sets the selected frame, refreshes the variables
 * and brings the row's source into the view. The data providers read DebugState() at each call, so
 * whoever changes the state must also refresh the list that shows it. HandleDebuggerKey steps,
 * resumes, pauses or ends the player, while ForwardRemoteConsoleEvent sends key presses and text
 * to the game when the remote console is on.
 */
#include "debugger/DebugWorkspace.h"

#include "application/ScriptBreakpoints.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "debugger/DebugSession.h"
#include "debugger/DebugSessionState.h"
#include "debugger/ScriptEditorB.h"
#include "lua/ObjectReferences.h"
#include "orlin/services/LuaLangInterface.h"
#include "orlin/services/OrlinLangInterface.h"
#include "platform/TFileStream.h"
#include "platform/wxString.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/LangInterface.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/DockManager.h"
#include "window/Toolbar.h"
#include "workspaces/FastLayout.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int32_t kKeyF5 = kKeyF1 + 4;
constexpr int32_t kKeyF6 = kKeyF1 + 5;
constexpr int32_t kKeyF10 = kKeyF1 + 9;
constexpr int32_t kKeyF11 = kKeyF1 + 10;

DebugPageReferences& Page() { return DebugState().page; }

// Clears the page's references when the page goes.
class DebugPageCloser : public Component {
public:
    // Takes no room in the page's column.
    DebugPageCloser() : Component("") { SetMinSize(0, 0); }
    ~DebugPageCloser() override { Page() = DebugPageReferences(); }
};

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, or the loop would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

LangInterfaceSwitch* SourceLanguages(ScriptEditorB& view) {
    return dynamic_cast<LangInterfaceSwitch*>(view.GetLangInterface());
}

void ShowText(ScriptEditorB& view, const std::string& key, const std::string& text) {
    view.ResetText(text);
    view.SourceKey = key;
    RefreshBreakpointMarkers(view);
    DebugState().ShownSourceKey = key;
}

void ShowObjectRow(ScriptEditorB& view, const CallStackRow& row) {
    TTesObjRef object;
    if (!ParseObjectReference(wxString::FromStdString(row.sourceKey), object, false) || object.IsNull()) {
        // An object that cannot be found here has its source asked of the player. The view keeps
        // its old text until the "LSRC" answer, when ShowPlayerSource fills it and marks the line.
        SendDebug("LSRC", row.sourceKey);
        view.SourceKey = row.sourceKey;
        DebugState().ShownSourceKey = row.sourceKey;
        return;
    }
    // Another frame in the source already shown keeps the text and only moves the marker.
    if (DebugState().ShownSourceKey != row.sourceKey) {
        int table = -1;
        int id = 0;
        std::sscanf(row.sourceKey.c_str(), "(%d,%d)", &table, &id);
        bool lua = true;
        const std::string text = ObjectSourceText(table, object, lua);
        if (LangInterfaceSwitch* languages = SourceLanguages(view))
            languages->current = lua ? languages->first : languages->second;
        ShowText(view, row.sourceKey, text);
    }
    view.MarkLine(row.line);
}

void ShowFileRow(ScriptEditorB& view, const CallStackRow& row) {
    // All behind the '@' is the path; StackDisplayText cuts two characters more, but only for the
    // list.
    if (DebugState().ShownSourceKey != row.sourceKey)
        ShowText(view, row.sourceKey, ReadFileToString(row.sourceKey.substr(1).c_str()));
    view.MarkLine(row.line);
}

// Sets the caller's list pointer besides returning the pane, so that the page's references hold
// the provider and its list.
ScrollPane* Dock(DataProvider* provider, ListBox*& list) {
    provider->editable = false;
    list = new ListBox(provider);
    return new ScrollPane(list);
}

void SendConsole(const std::string& payload) { SendDebug("CONS", payload); }

} // namespace

// The table decides the field and the language: 30 reads field 652 and is Lua, 8 reads 654 and is
// Lua only for command 138, and any other table reads 904 and is not Lua.
std::string ObjectSourceText(int32_t table, const TTesObjRef& object, bool& lua) {
    constexpr int32_t kScriptsTable = 30;
    constexpr int32_t kActionPartsTable = 8;
    int32_t field = 904;
    lua = false;
    if (table == kScriptsTable) {
        field = 652;
        lua = true;
    } else if (table == kActionPartsTable) {
        field = 654;
        lua = object.GetInt(xn::ActionPartCommand) == 138;
    }
    // Without the terminator that ToStdString keeps, which would end the
    // shown source in one more line.
    std::string text = object.GetString(field).c_str();
    // Without this the line numbers of the stack would not fit the view: "a<br/>b" has to count as
    // two lines.
    ReplaceAll(text, "<br/>", "\n");
    return text;
}

CallstackDataProvider::CallstackDataProvider() = default;
CallstackDataProvider::~CallstackDataProvider() = default;
uint64_t CallstackDataProvider::GetCount(bool) { return DebugState().CallStack.size(); }
const char* CallstackDataProvider::GetItemText(int64_t index) {
    const std::vector<CallStackRow>& rows = DebugState().CallStack;
    return index >= 0 && size_t(index) < rows.size() ? rows[size_t(index)].displayText.c_str() : "";
}
void CallstackDataProvider::OnSelectionChanged(const std::vector<uint64_t>& selection) {
    ShowCallStackRow(selection);
}

VariablesDataProvider::VariablesDataProvider() = default;
VariablesDataProvider::~VariablesDataProvider() = default;
uint64_t VariablesDataProvider::GetCount(bool) {
    const std::vector<DebugVariable>* locals = SelectedLocals();
    return locals != nullptr ? locals->size() : 0;
}
const char* VariablesDataProvider::GetItemText(int64_t index) {
    // Static because the returned pointer must outlive the call; the next call overwrites the
    // text, so a caller must not keep it.
    static std::string text;
    const std::vector<DebugVariable>* locals = SelectedLocals();
    if (locals == nullptr || index < 0 || size_t(index) >= locals->size()) return "";
    const DebugVariable& variable = (*locals)[size_t(index)];
    text = variable.name + " = " + variable.value;
    return text.c_str();
}

LogDataProvider::LogDataProvider() = default;
LogDataProvider::~LogDataProvider() {
    // If the reference already belongs to another page's provider, it stays.
    if (Page().log == this) Page().log = nullptr;
}
uint64_t LogDataProvider::GetCount(bool) { return DebugState().LogLines.size(); }
const char* LogDataProvider::GetItemText(int64_t index) {
    const std::vector<std::string>& lines = DebugState().LogLines;
    return index >= 0 && size_t(index) < lines.size() ? lines[size_t(index)].c_str() : "";
}

void ShowCallStackRow(const std::vector<uint64_t>& selection) {
    if (selection.size() != 1) return;
    DebugSessionState& state = DebugState();
    if (selection[0] >= state.CallStack.size()) return;
    // Set before the variables list is refreshed, since that list reads its rows through
    // SelectedLocals.
    state.SelectedFrame = int32_t(selection[0]);
    if (Page().variables != nullptr && Page().variablesList != nullptr) Page().variablesList->ClearItemState(-1);
    ScriptEditorB* view = Page().source;
    if (view == nullptr) return;
    const CallStackRow& row = state.CallStack[selection[0]];
    // A key that starts with none of the four characters tested below, or an empty one, leaves the
    // view as it is.
    const char first = row.sourceKey.empty() ? '\0' : row.sourceKey[0];
    if (first == '#' || first == '=') {
        // The view is emptied, so the key is forgotten with it; otherwise going back to the former
        // source would find its key unchanged and not load the text.
        state.ShownSourceKey.clear();
        view->ResetText("");
    } else if (first == '(') {
        ShowObjectRow(*view, row);
    } else if (first == '@') {
        ShowFileRow(*view, row);
    }
}

DockManager* CreateDebugWorkspace() {
    // The new view starts empty. With the old key kept, a stop in the same source would only mark
    // a line in it and show no text.
    DebugState().ShownSourceKey.clear();
    auto* manager = new DockManager;
    auto* centre = new Container("");
    auto* sizer = new AlignSizer(1);
    centre->SetSizer(sizer);
    manager->SetContent(centre);

    auto* toolbar = new Toolbar(false, "toolbar");
    toolbar->SetMinSize(10000, 30);
    // These are labels, not buttons: the keys do the work in HandleDebuggerKey, which leaves F5
    // without a stop to its caller.
    for (const char* text : {"Start F5", "Continue F5", "Pause F6", "Stop Shift+F5", "Step F11", "Step over F10",
                             "Return Shift+F11"})
        toolbar->AddControl(new Label(text), 0, -1);
    auto* diagnostics = new Button("Diag");
    diagnostics->SetMinSize(60, 30);
    diagnostics->clickHandlers.push_back(ToggleRemoteDiagnostics);
    toolbar->AddControl(diagnostics, 0, -1);
    auto* console = new Button("Remote Console");
    console->SetMinSize(150, 30);
    console->clickHandlers.push_back(ToggleRemoteConsole);
    toolbar->AddControl(console, 0, -1);
    sizer->Add(toolbar, 0, 0);

    auto* source = new ScriptEditorB;
    source->SetEnabled(false);
    auto languages = std::make_unique<LangInterfaceSwitch>();
    languages->first = new LuaLangInterface(source, GetTessarline());
    languages->second = NewOrlinLangInterface(source, false, -1, false);
    languages->current = languages->first;
    source->SetLangInterface(std::move(languages));
    sizer->Add(new ScrollPane(source), 1);

    DebugPageReferences& page = Page();
    // Reset as a whole first, so that no pointer of an earlier page remains.
    page = DebugPageReferences();
    page.source = source;
    page.callstack = new CallstackDataProvider;
    manager->RegisterWindow("callstack", tr("#CallStack"), Dock(page.callstack, page.callstackList));
    page.variables = new VariablesDataProvider;
    manager->RegisterWindow("variables", tr("Variables"), Dock(page.variables, page.variablesList));
    page.log = new LogDataProvider;
    manager->RegisterWindow("log", tr("#Log"), Dock(page.log, page.logList));
    // The layout names the windows by the ids registered above; an id changed there must change
    // here too.
    manager->RestoreLayout(FastLayout("<center,[log]},{callstack,variables}}", false));
    sizer->Add(new DebugPageCloser, -1, 0);
    return manager;
}

// True means the key was used. While the player is paused, only F5, F10 and F11 are; while it
// runs, F6 and Shift+F5.
bool HandleDebuggerKey(Event& event) {
    if (event.type != kEventKeyDown) return false;
    const int32_t key = event.key;
    DebugSessionState& state = DebugState();
    // Shift+F5 ends the player, stopped or not: a Stop that let the game
    // run on would be a Continue.
    if (state.Paused) {
        const char* tag = nullptr;
        if (key == kKeyF11) tag = event.shift ? "LRET" : "LSTP";
        if (key == kKeyF10) tag = "LSTO";
        if (key == kKeyF5) tag = event.shift ? "EXIT" : "LCON";
        if (tag == nullptr) return false;
        // SendDebugTag wants an array, and tag is a pointer, so the letters are packed here, the
        // first in the highest byte: "LCON" gives 0x4C434F4E.
        SendToPlayer(uint32_t(uint8_t(tag[0])) << 24 | uint32_t(uint8_t(tag[1])) << 16 | uint32_t(uint8_t(tag[2])) << 8 |
                         uint32_t(uint8_t(tag[3])),
                     std::string());
        // The stop is over here as soon as the tag is sent, without waiting for an answer. The
        // console's status text depends on Paused, so it is shown only after this.
        ResumeSteps();
        if (key == kKeyF5 && event.shift) state.ShownSourceKey.clear();
        ShowRemoteConsoleState();
        return true;
    }
    if (!PlayerConnected()) return false;
    if (key == kKeyF6) {
        // Paused is not set here; that waits for the player's "LBRK".
        SendDebugTag("LPAU");
        return true;
    }
    if (key == kKeyF5 && event.shift) {
        SendDebugTag("EXIT");
        ResumeSteps();
        state.ShownSourceKey.clear();
        return true;
    }
    return false;
}

bool& RemoteConsole() {
    static bool on = false;
    return on;
}

bool& Diagnostics() {
    static bool on = false;
    return on;
}

namespace {

// The keys of a stopped player's break loop: the game takes no keys while it
// stands still, so they stay the editor's whatever the console says. The
// modifiers with them: the editor reads Shift+F5 from its own note of Shift.
bool IsBreakLoopKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    const SDL_Keycode key = event.key.keysym.sym;
    return key == SDLK_F5 || key == SDLK_F10 || key == SDLK_F11 || key == SDLK_LSHIFT || key == SDLK_RSHIFT ||
           key == SDLK_LCTRL || key == SDLK_RCTRL || key == SDLK_LALT || key == SDLK_RALT;
}

} // namespace

void ShowRemoteConsoleState() {
    if (!RemoteConsole() || !PlayerConnected()) return;
    ShowDebugStatus(tr(DebugState().Paused ? "#RemoteConsoleStopped" : "#RemoteConsoleOn"));
}

// True means the console has taken the event. Mouse and window events are refused and stay with
// the editor.
bool ForwardRemoteConsoleEvent(const SDL_Event& event) {
    if (!RemoteConsole() || !PlayerConnected()) return false;
    if (DebugState().Paused && IsBreakLoopKey(event)) return false;
    if (event.type == SDL_KEYDOWN) {
        // The key A alone goes out as "Down;97;0", with the left Shift held as "Down;97;1". The
        // character it types follows from its own text event as "Char;".
        SendConsole("Down;" + std::to_string(event.key.keysym.sym) + ";" + std::to_string(event.key.keysym.mod));
        return true;
    }
    if (event.type == SDL_TEXTINPUT) {
        SendConsole(std::string("Char;") + event.text.text);
        return true;
    }
    // A release is taken but not sent, so the editor does not see the end of a press that went to
    // the player.
    return event.type == SDL_KEYUP;
}

void ToggleRemoteConsole() {
    // Without a player a click can only turn the switch off, and nothing is sent.
    if (!PlayerConnected()) {
        RemoteConsole() = false;
        return;
    }
    RemoteConsole() = !RemoteConsole();
    SendConsole(std::string("Console;") + (RemoteConsole() ? "1" : "0"));
    if (RemoteConsole())
        ShowRemoteConsoleState();
    else
        ShowDebugStatus(tr("#RemoteConsoleOff"));
}

void ToggleRemoteDiagnostics() {
    if (!PlayerConnected()) {
        Diagnostics() = false;
        return;
    }
    // Independent of the console switch: diagnostics can be on while the keys stay with the
    // editor.
    Diagnostics() = !Diagnostics();
    SendConsole(std::string("Diag;") + (Diagnostics() ? "1" : "0"));
}
