#include "application/EditorApp.h"

#include "application/EditorSearchThreads.h"

#include "application/CommandLineBuild.h"
#include "application/EditorCommandLine.h"
#include "application/EditorCrashHandler.h"
#include "application/EditorStart.h"
#include "application/FirstFrameSignal.h"
#include "application/MainFrame.h"
#include "application/ProjectTrust.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorStartup.h"
#include "orlin/library/LibraryUnits.h"
#include "platform/DisplayPresence.h"
#include "platform/Log.h"
#include "platform/QuitSignal.h"
#include "platform/wxCmdLineParser.h"
#include "platform/wxFileName.h"
#include "render/backend/TGraphicsSubSystemGL.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/BaseContainer.h"
#include "window/WindowList.h"

#include <SDL.h>

#include <cstdio>
#include <thread>

namespace {

// As the player's start failures.
constexpr int kNoDisplayStatus = 255;
// How long the first frame waits for the project named on the command line.
// Most open well within it: their first frame is the project's, not the
// progress ring over an empty editor, drawn once and at once replaced, that
// costs a whole first frame of its own. A longer load shows the ring after it.
constexpr int32_t kQuickOpenMs = 250;

// The exit status the command-line build leaves for the end of the run.
int& PendingStatus() {
    static int status = 0;
    return status;
}

void LogError(const wchar_t* what) {
    if (GetLogLevel() >= 0) Log(0, L"%ls: %ls", what, wxString::FromCStr(SDL_GetError()).wc_str());
}

void PushQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

// After the project given on the command line has loaded.
void AfterCommandLineLoad(const wxCmdLineParser& parser, const wxString& startDirectory, bool loaded) {
    // Until a build reports, a run asked to build has not built: a quit
    // before that, or with the editor left open for a project that did not
    // load or a platform it does not know, ends it with a failure.
    if (parser.Found(wxString(L"b"))) PendingStatus() = 1;
    if (!loaded) return;
    MainFrame()->SwitchWorkspace(-1);
    ArmFirstFrameSignal();
    if (!parser.Found(wxString(L"b"))) return;
    wxString target, platformName;
    parser.FoundValue(wxString(L"t"), target);
    parser.FoundValue(wxString(L"p"), platformName);
    const int32_t platform = FindBuildPlatform(platformName);
    if (platform < 0) {
        // No build, and the editor stays open with the project loaded; the
        // reason goes where a caller of the command line looks too.
        if (GetLogLevel() >= 0) Log(0, L"no platform %ls found", platformName.wc_str());
        std::fprintf(stderr, "build: no platform %s found\n", platformName.ToUtf8().c_str());
        std::fflush(stderr);
        return;
    }
    // A relative target names a file from where the editor was started, as
    // the project on the command line does.
    // After the opened project's scripts, which follow its first frame.
    const wxString targetPath = CommandLineProjectPath(target, startDirectory);
    GetWindowList()->AddPassWatch([platform, targetPath] {
        StartCommandLineBuild(platform, targetPath, [](bool built) {
            PendingStatus() = built ? 0 : 1;
            PushQuit();
        });
        return false;
    });
}

// An editor frame is hundreds of small draws, every widget's fills, lines,
// pictures and texts; a game's frame is a few batches. Handed to the driver
// in groups of this many, the frame's first groups are drawn while its
// later ones are made.
constexpr int32_t kEditorDrawsPerFlush = 32;

bool StartRenderer(TMainFrame& frame) {
    auto* graphics = new TGraphicsSubSystemGL();
    graphics->SetDrawsPerFlush(kEditorDrawsPerFlush);
    SetGraphicsSubSystem(graphics);
    const EditorScreenSize size = ScreenSize();
    // The renderer registers itself as the process-wide one.
    auto* renderer = new TRenderer(false, 1, false, false, false, wxSize(size.width, size.height));
    GetGraphicsSubSystem()->SetWindow(frame.GetSdlWindow());
    TRect shown;
    return renderer->InitSurface(wxSize(size.width, size.height), wxSize(size.width, size.height), shown);
}

void StopRenderer() {
    // The renderer deletes the back end with it.
    delete GetRenderer();
}

// The context outlives the window (the renderer's objects go after it);
// it goes last, before SDL does.
void DeleteMainGlContext() {
    if (MainGlContext() == nullptr) return;
    SDL_GL_DeleteContext(MainGlContext());
    MainGlContext() = nullptr;
}

} // namespace

int RunEditor(int argc, char** argv) {
    InstallCrashHandler();
    wxCmdLineParser parser;
    const EditorCommandLineOutcome outcome = ParseEditorCommandLine(argc, argv, parser);
    if (outcome != EditorCommandLineOutcome::Run) return AnswerEditorCommandLine(outcome, parser);
    // A build from the command line has nobody to ask whether a project's
    // plug-ins may run.
    SetCanAskAboutProjects(!parser.Found(wxString(L"b")));
    // Without a display SDL would draw off screen: an editor nobody sees.
    if (!DisplayIsNamed()) {
        const wxString text = NoDisplayText();
        if (GetLogLevel() >= 0) Log(0, L"%ls", text.wc_str());
        std::fprintf(stderr, "%s\n", text.ToUtf8().c_str());
        std::fflush(stderr);
        return kNoDisplayStatus;
    }
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        LogError(L"SDL could not start");
        return 1;
    }
    InstallQuitSignal(kQuitGraceMs);
    // Sound is only for previews: without it the editor still works.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) LogError(L"no sound");
    RegisterEditorStartHooks();
    const wxString startDirectory = GetCwd();
    // The editor's own data needs no window: it is read on a worker while
    // the window, its context and the renderer start, which is most of the
    // start's time. Nothing here touches the data before the join.
    std::thread reading([] { ReadEditorData(); });
    auto* frame = new TMainFrame();
    MainFrame() = frame;
    CurrentWindow() = frame;
    int status = 0;
    if (!frame->IsOpen()) {
        status = 1;
    } else if (!StartRenderer(*frame)) {
        LogError(L"the renderer could not start");
        status = 1;
    }
    reading.join();
    if (status != 0) {
        ShutdownEditorData();
        StopRenderer();
        DeleteMainGlContext();
        delete frame;
        MainFrame() = nullptr;
        CurrentWindow() = nullptr;
        SDL_Quit();
        return status;
    }
    // A definition table that fails to load is logged; the editor runs on
    // with what it has.
    CompleteEditorStart();
    // The scripting API is registered by the commands layer over the root;
    // the search, symbol-index and debugger threads do not exist yet.
    frame->InitUserInterface();
    frame->GetRoot()->SetSize(ScreenSize().width, ScreenSize().height);
    GetWindowList()->Append(frame);
    PendingStatus() = 0;
    if (parser.GetParamCount() > 0) {
        frame->LoadGame(
            CommandLineProjectPath(parser.GetFirstParam(), startDirectory),
            [&parser, startDirectory](bool loaded) { AfterCommandLineLoad(parser, startDirectory, loaded); });
        WaitForDataRoot(kQuickOpenMs);
    }
    // Nothing the first frame shows reads the script library: it is read at
    // the end of the pass that draws that frame, before any input and before
    // the opened project's scripts compile. On the start-up worker it took
    // the processor from the window's start wherever the editor has but one.
    GetWindowList()->AddPassWatch([] {
        LoadScriptLibrary();
        return false;
    });
    GetWindowList()->RunEventLoop();
    MainLoopEnded(PendingStatus());
    // The search and index threads read the project: they end before it goes.
    StopEditorSearchThreads();
    // The frame's pages and skin give their pictures back to the renderer,
    // and the renderer its objects to the context while the window it was
    // made on still exists: Mesa keeps a destroyed window's drawable
    // otherwise.
    frame->ReleaseContent();
    ShutdownEditorData();
    StopRenderer();
    DeleteMainGlContext();
    delete frame;
    MainFrame() = nullptr;
    CurrentWindow() = nullptr;
    FreeWindowList();
    SDL_Quit();
    return PendingStatus();
}
