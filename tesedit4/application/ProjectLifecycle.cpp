// The main frame's project life: the close question, opening, saving under
// the current, a new or the next numbered name, quitting, the title and the
// test runs of the player.

#include "application/DebugRuns.h"
#include "application/EditorScriptWorld.h"
#include "application/EditorUiScale.h"
#include "application/GameLoadedHook.h"
#include "application/GuiLanguageTable.h"
#include "application/LuaIndexThread.h"
#include "application/MainFrame.h"
#include "application/PlayerRuns.h"
#include "application/ProjectJobs.h"
#include "application/ProjectTrust.h"
#include "application/RecentFiles.h"
#include "application/ScriptBreakpoints.h"
#include "application/TreeStateFile.h"
#include "application/WindowTitle.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/NotifyingOperations.h"
#include "lua/TCommandQueue.h"
#include "platform/Log.h"
#include "platform/Process.h"
#include "platform/TConfigFile.h"
#include "platform/wxFileName.h"
#include "render/renderer/TRenderer.h"
#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/EmptySpace.h"
#include "ui/toolkit/ItemStyle.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ProgressDialog.h"
#include "ui/toolkit/UiScale.h"
#include "window/TesWindow.h"
#include "window/WindowList.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t kYes = 0;
constexpr int32_t kNo = 1;

void PushQuitEvent() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// Below the message: which file, and the reader's own words on what is wrong
// with it, as the log has them.
std::string LoadFailureDetail(const wxString& path, const wxString& reason) {
    std::string detail = "\n\n" + path.ToUtf8();
    if (reason.HasText()) detail += "\n" + reason.ToUtf8();
    return detail;
}

void Remember(const wxString& path) {
    if (TConfigFile* settings = GetEditorSettings()) AddToLastOpened(*settings, path);
}

} // namespace

wxString FullProjectPath(const wxString& path) {
    wxString full = NormalizePathCopy(path);
    if (full.IsEmpty() || PathIsAbsolute(full)) return full;
    wxString absolute = GetCwd();
    if (!absolute.EndsWith(wxString(L"/"))) absolute += L"/";
    absolute += full;
    return PathCollapseDots(absolute);
}

void TMainFrame::ShowMessage(const std::string& textKey, const std::string& titleKey, const std::string& detail) {
    SetDialogButtonTexts(TranslateText("#OK"), TranslateText("#ButtonYes"), TranslateText("#ButtonNo"));
    auto* box = new MessageDialog(TranslateText(textKey) + detail, TranslateText(titleKey), false);
    box->ShowModal(root, nullptr);
}

void TMainFrame::CanCloseGame(std::function<void(bool)> done) {
    TTessarline* data = GetTessarline();
    if (data == nullptr || !data->IsModified()) {
        done(true);
        return;
    }
    auto* question = new OptionDialog(TranslateText("#MsgCanCloseGame"), TranslateText("#TitleCanCloseGame"),
                                      TranslateText("#ButtonYes"), TranslateText("#ButtonNo"),
                                      TranslateText("#Cancel"), "");
    question->ShowModal(root, [this, question, done = std::move(done)](char) {
        const int32_t choice = question->GetChoice();
        if (choice == kYes)
            SaveGameAs(done);
        else
            done(choice == kNo);
    });
}

void TMainFrame::LoadGame(std::function<void()> continuation) {
    CanCloseGame([this, continuation = std::move(continuation)](bool go) {
        if (!go) return;
        ChooseFile(root, {TranslateText("#LoadGameDlg"), projectPath, false, ""},
                   [this, continuation](const wxString& path) {
                       LoadGame(path, [continuation](bool loaded) {
                           if (loaded && continuation) continuation();
                       });
                   });
    });
}

void TMainFrame::LoadGame(const wxString& path, std::function<void(bool)> done) {
    if (jobRunning) return;
    const wxString full = FullProjectPath(path);
    if (!wxFileName::FileExists(full)) {
        if (GetLogLevel() >= 0) Log(0, L"the project %ls does not exist", full.wc_str());
        ShowMessage("#MsgFileNotExists", "#TitleLoadFailed", LoadFailureDetail(full, wxString()));
        if (done) done(false);
        return;
    }
    jobRunning = true;
    std::shared_ptr<LoadErrorCapture> reason = LoadErrorCapture::Start();
    StartLoadSaveJob(root, GetTessarline(), full, true, [this, full, reason, done = std::move(done)](bool loaded) {
        jobRunning = false;
        reason->Stop();
        if (!loaded) {
            // The loader kept the open project as it was: its path, title,
            // history and unsaved changes stay, so a save cannot overwrite
            // the project with the remains of a broken file.
            if (GetLogLevel() >= 0) Log(0, L"the project %ls could not be loaded", full.wc_str());
            ShowMessage("#MsgLoadFailed", "#TitleLoadFailed", LoadFailureDetail(full, reason->FirstError()));
            if (done) done(false);
            return;
        }
        projectPath = full;
        ChangeToPathDirectory(full);
        BoundProjectFiles(full);
        Remember(full);
        PrepareNextSequencePath();
        UpdateTitle(full, false);
        ReadTreeStateFile(full, ExpandedTreeNodes());
        LoadBreakpoints(full);
        RequestLuaIndex(TObjectId(-2, -2));
        if (TRenderer* renderer = GetRenderer(); renderer != nullptr && GetTessarline() != nullptr)
            renderer->SetNearestNeighbour(
                GetTessarline()->GetGameObject().GetBool(xn::GameNearestNeighborInterpolation));
        // Watches run in the order they were added: whatever the caller
        // queues from done (a command-line build) finds the scripts compiled.
        GetWindowList()->AddPassWatch([this, full, alive = std::weak_ptr<bool>(lifetime)] {
            if (!alive.expired()) PrepareLoadedScripts(full);
            return false;
        });
        if (done) done(true);
        // Every bound control refreshes, the old project's commands go.
        TranslateInterfaceClassNames();
        AnnounceNewGame();
        RefreshTitle();
    });
}

// Nothing the opened project's first frame shows needs the compiled scripts,
// the block declarations or the plug-ins: they follow at the end of the pass
// that draws it, before the next input is read.
void TMainFrame::PrepareLoadedScripts(const wxString& path) {
    // The log has the message; the author is told too, and the editor goes on.
    const std::string scriptsRefused = CompileEditorScripts(GetTessarline());
    if (!scriptsRefused.empty()) ShowMessage(scriptsRefused, "#TitleScriptsNotCompiled");
    RunGameLoadedHook();
    const std::optional<std::string> failed = RunPluginsLoadHook(path);
    if (!failed) return;
    if (GetLogLevel() >= 0) Log(0, L"One or more plugins have failed to load.");
    // The project did open: the box says what did not, and why.
    ShowMessage("One or more plugins have failed to load.", "#TitlePluginsFailed",
                failed->empty() ? std::string() : "\n\n" + *failed);
}

void TMainFrame::SaveGame(const wxString& path, std::function<void(bool)> done) {
    if (jobRunning) return;
    const wxString full = FullProjectPath(path);
    jobRunning = true;
    StartLoadSaveJob(root, GetTessarline(), full, false, [this, full, done = std::move(done)](bool saved) {
        jobRunning = false;
        if (saved) {
            projectPath = full;
            // A project saved into another folder takes its files from there.
            ChangeToPathDirectory(full);
            BoundProjectFiles(full);
            if (TTessarline* data = GetTessarline()) data->SetModified(false);
            if (TCommandQueue* queue = CommandQueue()) queue->MarkSaved();
            UpdateTitle(full, false);
            WriteTreeStateFile(full, ExpandedTreeNodes());
        } else {
            if (GetLogLevel() >= 0) Log(0, L"the project %ls could not be saved", full.wc_str());
            ShowMessage("#MsgSaveFailed", "#TitleSaveFailed");
        }
        if (done) done(saved);
    });
}

void TMainFrame::SaveCurrentGame(std::function<void(bool)> done) {
    if (projectPath.IsEmpty())
        SaveGameAs(std::move(done));
    else
        SaveGame(projectPath, std::move(done));
}

void TMainFrame::SaveGameAs(std::function<void(bool)> done) {
    ChooseFile(root, {TranslateText("#SaveGameDlg"), projectPath, true, ""},
               [this, done = std::move(done)](const wxString& chosen) {
                   SaveGame(chosen, [this, done](bool saved) {
                       if (saved) {
                           Remember(projectPath);
                           PrepareNextSequencePath();
                       }
                       if (done) done(saved);
                   });
               });
}

void TMainFrame::SaveGameAsSequence(std::function<void(bool)> done) {
    if (nextSequencePath.IsEmpty()) return;
    SaveGame(nextSequencePath, [this, done = std::move(done)](bool saved) {
        if (saved) {
            Remember(projectPath);
            PrepareNextSequencePath();
        }
        if (done) done(saved);
    });
}

bool TMainFrame::TitleFits(const std::string& text) const {
    if (titleStyle == nullptr || titleStyle->font == nullptr || !titleStyle->font->IsLoaded() || spacer == nullptr)
        return true;
    return float(titleStyle->font->TextWidth(text)) <= spacer->width;
}

void TMainFrame::UpdateTitle(const wxString& path, bool modified) {
    TTessarline* data = GetTessarline();
    const int32_t type = data != nullptr ? data->GetProjectType() : -1;
    titlePath = path;
    titleModified = modified;
    titleText = path.IsEmpty() && !modified
                    ? std::string()
                    : ShownPathText(ComposeWindowTitle(path, type, modified,
                                                       [this](const std::string& text) { return TitleFits(text); }));
    // The spacer stays at every width (it drags the window): only whether
    // the title is drawn changes, decided at each frame (IsTitleShown).
    if (titleBuffer) titleBuffer->count = 0;
}

void TMainFrame::RefreshTitle() {
    TTessarline* data = GetTessarline();
    UpdateTitle(titlePath, data != nullptr && data->IsModified());
}

void TMainFrame::OnExitClick() {
    if (jobRunning) return;
    CanCloseGame([](bool go) {
        if (go) PushQuitEvent();
    });
}

void TMainFrame::OnMSaveAndRunGameClick() {
    SaveCurrentGame([this](bool saved) {
        if (saved) RunGame();
    });
}

void TMainFrame::RunGame(bool fromScene) {
    RunPlayerOn(projectPath, fromScene);
}

namespace {

// A debug run's player hears the token through its environment, which
// other users of the machine cannot read; it and the debugger prove it to
// each other without sending it.
// The player's name for it (its debug client reads the same variable).
constexpr const char* kDebugTokenVariable = "TESSARLINE_DEBUG_TOKEN";

void PrepareDebugToken(const std::vector<std::string>& arguments) {
    if (std::find(arguments.begin(), arguments.end(), "-deb") == arguments.end()) return;
    const std::string token = MakeDebugToken();
    SetLatestDebugToken(token);
    setenv(kDebugTokenVariable, token.c_str(), 1);
}

} // namespace

void TMainFrame::RunDebugGame() {
    RunPlayerOn(projectPath, false, true);
}

void TMainFrame::RunPlayerOn(const wxString& path, bool fromScene, bool debug) {
    if (debug) {
        const std::string refusal = DebugRunRefusal();
        if (!refusal.empty()) {
            ExtraPlayerOptions.clear();
            if (statusBar != nullptr) statusBar->SetText(refusal);
            return;
        }
    }
    const std::string scene = fromScene ? LastVisitedScene(tabs[currentTab].history) : std::string();
    lastRunArguments =
        BuildPlayerCommandLine(EditorBasePath().ToUtf8(), ReadPlayerRunOptions(GetEditorSettings()),
                               ExtraPlayerOptions, path.ToUtf8(), scene);
    // The player connects to this editor's debugger, wherever it listens.
    if (debug) lastRunArguments.insert(lastRunArguments.end(), {"-deb", DebugPlayerOption()});
    ExtraPlayerOptions.clear();
    PrepareDebugToken(lastRunArguments);
    int player = 0;
    if (StartPlayer(lastRunArguments, &player)) {
        if (debug) DebugRun() = TDebugRun{player, false};
        // The player's window takes the focus; when it closes, nobody gives
        // it back without a window manager, and the keys would go nowhere.
        // The main window is looked up when the player ends: the frame may
        // be gone by then.
        GetWindowList()->AddPassWatch([player] {
            if (ProcessIsRunning(player)) return true;
            TakeWindowFocus(MainSdlWindow());
            const std::string unconnected = EndDebugRun(player);
            TMainFrame* frame = MainFrame();
            if (!unconnected.empty() && frame != nullptr && frame->GetStatusBar() != nullptr)
                frame->GetStatusBar()->SetText(unconnected);
            return false;
        });
        return;
    }
    if (GetLogLevel() >= 0) Log(0, L"the player could not be started");
    ShowMessage("#MsgRunFailed", "#TitleRunFailed", DescribeArguments(lastRunArguments));
}

void TMainFrame::PrepareNextSequencePath() {
    nextSequencePath = NextSequencePath(projectPath);
    if (sequenceSaveLabel != nullptr)
        sequenceSaveLabel->SetText(SequenceSaveLabel(TranslateText("#SaveGameAsSeq"), nextSequencePath));
}
