#include "game/control/PlayerStartup.h"
#include "game/scenes/TMSavegame.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/PlayerFlag.h"
#include "debug/OrlinDebugging.h"
#include "debug/TDebugClient.h"
#include "debug/TTextConsole.h"
#include "files/ContainerPasswords.h"
#include "files/ProjectFiles.h"
#include "game/actions/RunningActions.h"
#include "game/actions/commands/PlayerCommands.h"
#include "game/control/CommandLine.h"
#include "game/control/ConfigFile.h"
#include "game/control/FieldList.h"
#include "game/control/FramePump.h"
#include "game/control/GameLuaLibrary.h"
#include "game/control/GameWindow.h"
#include "game/control/PlayerState.h"
#include "game/control/PlayerVersion.h"
#include "game/control/TGameControl.h"
#include "game/control/TSceneControl.h"
#include "game/scenes/THScene.h"
#include "game/services/TGameClientSDK.h"
#include "game/services/TGameController.h"
#include "lua/CommandSystem.h"
#include "lua/LuaState.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/library/LearntPredictions.h"
#include "platform/AlsaErrors.h"
#include "platform/Clock.h"
#include "platform/DisplayLoss.h"
#include "platform/DisplayPresence.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "platform/QuitSignal.h"
#include "platform/TFileStream.h"
#include "platform/TStandardPaths.h"
#include "platform/wxCmdLineParser.h"
#include "platform/wxFileName.h"
#include "platform/wxThread.h"
#include "render/backend/TGraphicsSubSystemGL.h"
#include "render/pictures/TPicturePreloadQueue.h"
#include "render/renderer/TRenderer.h"
#include "sound/TSoundFFMPEG.h"
#include "text/TextHooks.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The editor may start the player before its debugger listens; after this
// many attempts, 200 ms apart, the game starts without a debugger.
constexpr int kDebuggerAttempts = 25;
// The exit status of a command line with an option the player does not know.
constexpr int kBadCommandLine = 2;
constexpr uint32_t kSdlSubsystems =
    SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_HAPTIC | SDL_INIT_GAMECONTROLLER;

TPlayerState& State() {
    return PlayerState();
}

void LogError(const wchar_t* text) {
    if (GetLogLevel() >= 0) Log(0, L"%s", text);
}

// Notes why the start fails (the first cause counts) and logs it.
void FailStart(TPlayerState& state, const wxString& cause) {
    if (state.startFailure.IsEmpty()) state.startFailure = cause;
    if (GetLogLevel() >= 0) Log(0, L"%s", cause.wc_str());
}

void LogInfo(const wchar_t* format, long value) {
    if (GetLogLevel() > 1) Log(2, format, value);
}

// Closes the log file in use and makes path the log, emptied.
void OpenLog(const wxString& path) {
    TPlayerState& state = State();
    SetLogFile(nullptr);
    if (state.logFile != nullptr) std::fclose(state.logFile);
    state.logPath = NormalizePathCopy(path);
    state.logFile = std::fopen(state.logPath.ToUtf8().c_str(), "w+");
    SetLogFile(state.logFile);
}

void CloseLog() {
    TPlayerState& state = State();
    SetLogFile(nullptr);
    if (state.logFile != nullptr) std::fclose(state.logFile);
    state.logFile = nullptr;
}

void ConnectDebugger(TPlayerState& state) {
    TDebugClient& client = DebugClient();
    for (int attempt = 1; attempt <= kDebuggerAttempts; ++attempt) {
        if (client.Connect(state.debuggerHost, state.debuggerPort)) {
            SetDebugLink(&client);
            // The editor runs code in this player through the link: say whose.
            if (GetLogLevel() > 1)
                Log(2, L"Connected to the debugger at %s:%d",
                    wxString::FromStdString(state.debuggerHost).wc_str(), state.debuggerPort);
            return;
        }
        if (attempt < kDebuggerAttempts) SleepMs(200);
    }
    if (GetLogLevel() >= 0)
        Log(0, L"No debugger answered at %s:%d after %d attempts; the game starts without it.",
            wxString::FromStdString(state.debuggerHost).wc_str(), state.debuggerPort, kDebuggerAttempts);
    state.debuggerHost.clear();
    state.debuggerRequested = 0;
}

void DebuggerHandshake(TPlayerState& state) {
    if (state.debuggerHost.empty() || DebugClient().Handshake()) return;
    SetDebugLink(nullptr);
    state.debuggerHost.clear();
    state.debuggerRequested = 0;
}

wxString StartupConfigPath() {
    return NormalizePathCopy(TStandardPaths().GetDataDir() + L"/config.ini");
}

// Without an input file, config.ini of the working directory names the game
// and may carry its password.
void ReadStartupSettings(TWorkingSettings& working, TPlayerState& state, wxString& configProblem) {
    ReadConfigFile(StartupConfigPath(), state.startupSettings, true, &configProblem);
    working.settings.File = state.startupSettings.File;
    MergeSettings(working, state.startupSettings, true);
    if (state.startupSettings.Password.HasText()) SetGameDataPassword(state.startupSettings.Password);
}

void ReadGameSettings(TWorkingSettings& working, TPlayerState& state) {
    state.gameSettings = state.startupSettings;
    ReadConfigFile(TStandardPaths().GetUserDataDir() + L"config.ini", state.gameSettings, false);
    MergeSettings(working, state.gameSettings, false);
}

// The game's names name its folders, its window and, from now on, its log.
void NameGame(TGameControl& control, const TWorkingSettings& working, TPlayerState& state) {
    const TTesObjRef game = control.GetGame()->GetGameObject();
    const wxString company = game.GetStringWx(xn::GameCompanyName);
    const wxString name = game.GetStringWx(xn::GameGameName);
    const wxString fileName = wxFileName::GetNameOnly(control.GetGamePath());
    state.windowTitle = name.HasText() ? name : fileName;
    SetProgramName(company, name, fileName);
    if (!working.given.logFile) OpenLog(TStandardPaths().GetLogFileDir() + L"messages.log");
}

// The folder the game file lies in, as an absolute path.
wxString GameFolder(const wxString& gamePath) {
    const wxString absolute =
        PathIsAbsolute(gamePath) ? gamePath : TStandardPaths().GetDataDir() + L"/" + gamePath;
    return GetPathDirectory(absolute);
}

// Why the game file named by the settings did not open.
wxString GameFileFailure(const TGameControl& control, const wxString& name) {
    const wxString& path = control.GetGamePath().HasText() ? control.GetGamePath() : name;
    if (DirExists(path)) return L"The game file '" + path + L"' is a folder; a game file is expected.";
    if (!FileExists(path)) return L"The game file '" + path + L"' does not exist.";
    return L"The game file '" + path + L"' could not be read: it is damaged, not a game file, or its password "
                                      L"is wrong.";
}

bool OpenGame(TGameControl& control, TWorkingSettings& working, TPlayerState& state, wxString& projectName,
              wxString& password, const wxString& configProblem) {
    TTessarline::SetLoadingFlag(true);
    TStopWatch watch;
    projectName = state.networkFiles ? wxString(L"<tes>") : working.settings.File;
    if (projectName.IsEmpty()) {
        wxString cause = L"No game file to play: none is given on the command line, nor by the key File of '" +
                         StartupConfigPath() + L"'.";
        if (configProblem.HasText()) cause += L" " + configProblem;
        FailStart(state, cause);
        return false;
    }
    if (!control.OpenGameFile(projectName, password, true)) {
        // The name is data, never part of the format.
        if (GetLogLevel() >= 0)
            Log(0, L"%s", (L"Loading game from file '" + working.settings.File + L"' failed!").wc_str());
        if (!state.networkFiles) state.startFailure = GameFileFailure(control, projectName);
        return false;
    }
    const long preloading = static_cast<long>(watch.Time().GetValue());
    NameGame(control, working, state);
    if (GetLogLevel() > 1)
        Log(2, L"Engine Version: %s (Build %d from Build date: %s)",
            wxString::FromCStr(kPlayerVersion).wc_str(), kPlayerBuild,
            wxString::FromCStr(kPlayerBuildDate).wc_str());
    LogInfo(L"Time needed for preloading game: %ld msec", preloading);
    return true;
}

// The window size: the game's resolution, or in full screen the desktop's
// when it is wide (Auto) or asked for (Desktop); a window never larger than
// the screen.
void ChooseWindowSize(TWorkingSettings& working, TPlayerState& state, int32_t& width, int32_t& height) {
    const TPlayerSettings& settings = working.settings;
    SDL_DisplayMode mode{};
    if (settings.Fullscreen) {
        state.windowFlags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_GetDesktopDisplayMode(0, &mode);
        const bool wide = mode.h > 0 && static_cast<double>(mode.w) / mode.h > 1.5;
        if ((settings.resolutionMode == kResolutionAuto && wide) ||
            settings.resolutionMode == kResolutionDesktop) {
            width = mode.w;
            height = mode.h;
        }
    } else if (SDL_GetCurrentDisplayMode(0, &mode) == 0) {
        width = std::min(width, mode.w);
        height = std::min(height, mode.h);
    }
    if (settings.Resizeable) state.windowFlags |= SDL_WINDOW_RESIZABLE;
    state.windowFlags |= SDL_WINDOW_OPENGL;
}

wxString NoWindowCause() {
    if (!DisplayIsNamed()) return NoDisplayText();
    return L"No game window could be opened on the display: " + wxString::FromCStr(SDL_GetError());
}

bool OpenWindow(TGameControl& control, TWorkingSettings& working, TPlayerState& state) {
    TPlayerSettings& settings = working.settings;
    const TTesObjRef game = control.GetGame()->GetGameObject();
    const wxPoint resolution = game.GetPoint(xn::GameWindowResolution);
    state.viewport = TViewport{0, 0, resolution.x, resolution.y};
    int32_t width = settings.width, height = settings.height;
    if (settings.resolutionMode != kResolutionSize) {
        width = resolution.x;
        height = resolution.y;
    }
    state.holdTime = game.GetInt(xn::GameHoldTime);
    ChooseWindowSize(working, state, width, height);
    // Without a display SDL falls back to drawing off screen, where the game
    // would play unseen and never end.
    if (!DisplayIsNamed()) {
        FailStart(state, NoWindowCause());
        return false;
    }
    if (!CreateGameWindow(width, height, resolution.x, resolution.y)) {
        LogError(L"Unable to open screen surface.");
        FailStart(state, NoWindowCause());
        return false;
    }
    if (settings.LockCursor) SDL_SetRelativeMouseMode(SDL_TRUE);
    SDL_DisableScreenSaver();
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

// The game's Lua state and command layer, which the action parts' scripts
// run in; the player's own script commands join it.
void RegisterLuaLibrariesAndCommands(TTessarline* root, const wxString& userDataDir,
                                     const wxString& dataDir) {
    if (InitScriptCommands(root, userDataDir, dataDir)) RegisterGameLuaLibrary(EngineLuaState());
}

void SetUpServices(TGameControl& control, TWorkingSettings& working) {
    const TPlayerSettings& settings = working.settings;
    const TTesObjRef game = control.GetGame()->GetGameObject();
    TGraphicsSubSystem* former = GetGraphicsSubSystem();
    SetGraphicsSubSystem(new TGraphicsSubSystemGL());
    delete former;
    // The renderer is the process-wide one from here on; Shutdown deletes it
    // and it deletes the back end.
    new TRenderer(game.GetBool(xn::GameNearestNeighborInterpolation),
                  PreloadThreadCount(game.GetInt(xn::GamePreloadPicThreads)), settings.Fullscreen,
                  settings.Resizeable, settings.UseTextureCompression,
                  wxSize(settings.width, settings.height));
    const TStandardPaths paths;
    RegisterLuaLibrariesAndCommands(control.GetGame(), paths.GetUserDataDir(), paths.GetDataDir());
    TSoundFFMPEG& sound = *control.GetSound();
    if (working.given.noSounds) sound.SetSoundOff();
    if (working.given.noVideos) control.SetVideosEnabled(false);
    sound.SetVolumes(settings.MusicVolume, settings.SoundVolume, settings.SpeechVolume, settings.MovieVolume,
                     settings.GlobalVolume);
}

void WarnResolutionInWindow(const TWorkingSettings& working) {
    const TPlayerSettings& settings = working.settings;
    if (!settings.Fullscreen && working.given.resolution && settings.resolutionMode != kResolutionSize &&
        GetLogLevel() > 0)
        Log(1, L"The command line parameter 'resolution' can only be used in fullscreen mode. Parameter is "
               L"ignored.");
}

void OpenPads(TGameControl& control) {
    const wxString mappings = TStandardPaths().GetUserDataDir() + L"gamecontrollerdb.txt";
    if (FileExists(mappings)) {
        SDL_GameControllerAddMappingsFromFile(mappings.ToUtf8().c_str());
        if (GetLogLevel() > 1) Log(2, L"Added Controller mappings from File %s", mappings.wc_str());
    }
    for (int pad = 0; pad < SDL_NumJoysticks(); ++pad)
        control.GetGameController().OpenPad(pad);
}

// The preloader threads wait while the game loads fully.
void SetPreloadSuspended(bool suspended) {
    TPicturePreloadQueue* queue = GetRenderer() != nullptr ? GetRenderer()->PictureRegistry() : nullptr;
    if (queue == nullptr) return;
    if (suspended)
        queue->Suspend();
    else
        queue->Resume();
}

// The box for a person at a desktop; standard error always has the text,
// for whoever started the player from a terminal or a script.
void ReportStartFailure(const wxString& title, const wxString& text) {
    if (MessageBoxesEnabled()) {
        std::fprintf(stderr, "%s: %s\n", title.ToUtf8().c_str(), text.ToUtf8().c_str());
        std::fflush(stderr);
    }
    ShowMessageBox(title, text);
}

// The box of a start that cannot go on, as the desktop shows it; the log
// has the rest. The half-made window shows nothing of the game behind it.
int EndFailedStart(const wxString& cause) {
    LogError(L"Init failed, could not load game");
    if (GameWindow != nullptr) SDL_HideWindow(GameWindow);
    const wxString text =
        cause.HasText() ? cause : wxString(L"There is no game file or the game file is corrupted.");
    ReportStartFailure(wxString(L"Init failed"), L"Init failed, could not load game.\n" + text +
                                                     L"\nFor more info view " + State().logPath + L".");
    Shutdown(false);
    return 255;
}

// The savegame the command line names. One that does not load leaves the
// game as it was loaded, which then starts as without it; a game it would
// switch to that fails to load ends the player (IsLoadFailed). A number
// without a file is said once, here, rather than by each reader that looks.
bool LoadCommandLineSavegame(TGameControl& control, int64_t number) {
    if (number < 0) return false;
    const bool onDisk = number <= INT32_MAX &&
                        TMSavegame(false, static_cast<int32_t>(number), 0, 0, control.GetGame()).Exists();
    if (onDisk && control.LoadStartSavegame(number)) return true;
    if (!control.IsLoadFailed() && GetLogLevel() > 0)
        Log(1, L"Savegame %lld could not be loaded; the game starts from its beginning",
            static_cast<long long>(number));
    return false;
}

// Whether the game shows a scene: one is shown, or on its way, or an action
// still runs that may show one; without a first scene it is the start
// action's to show.
enum class TSceneToShow { Shown, Awaited, None };

TSceneToShow SceneToShow(TGameControl& control) {
    const THScene* scene = control.GetActiveScene();
    if (scene != nullptr && !scene->GetDataObject().IsEmpty()) return TSceneToShow::Shown;
    const TSceneControl& scenes = control.GetSceneControl();
    if (scenes.IsChangeInProgress() || !scenes.GetQueue().empty() || control.IsVideoPlaying())
        return TSceneToShow::Awaited;
    for (const std::unique_ptr<TGAction>& run : GetRunningActions())
        if (!run->Finished) return TSceneToShow::Awaited;
    return TSceneToShow::None;
}

wxString NoSceneCause(const TGameControl& control) {
    return L"The game in '" + control.GetGamePath() +
           L"' could not be set up (see the log).\n\nThe game has no first scene to show: choose one as "
           L"\"First scene\" on the Game page";
}

void PrintVersion() {
    std::printf("%s %d\n%s\n%s\n", kPlayerVersion, kPlayerBuild, kPlayerBuildTime, kPlayerEdition);
    std::fflush(stdout);
}

} // namespace

int32_t PreloadThreadCount(int32_t requested) {
    // A new game's own count, which every machine runs.
    constexpr int32_t kNewGameThreads = 3;
    const int32_t most = std::max(GetUsableProcessorCount(), kNewGameThreads);
    if (requested <= most) return std::max(requested, 1);
    if (GetLogLevel() > 0)
        Log(1, L"The game asks for %d picture preloader threads; %d are started.", requested, most);
    return most;
}

bool Init(int argc, wxCmdLineParser& parser) {
    // The working settings live for the start only.
    TWorkingSettings working;
    TPlayerState& state = State();
    SDL_EventState(SDL_TEXTINPUT, SDL_ENABLE);
    state.windowFlags = SDL_WINDOW_ALLOW_HIGHDPI;
    SetLogLevel(working.startupLogLevel);
    if (argc >= 2) TakeCommandLineOptions(parser, working, state);
    // Under the debugger compiled scripts run in the interpreter, which knows
    // the line of every active call.
    // The interpreter's line checks let breakpoints, steps and pauses stop
    // the game's Orlin code.
    if (state.debuggerRequested) {
        SetScriptInterpretation(1);
        InstallOrlinLineChecks();
    }
    FrameProfilerOn = state.frameProfiling;
    LuaProfilerOn = state.luaProfiling;
    InstallDebuggerHooks();
    SetPortableFlag2(false);
    if (!state.debuggerHost.empty()) ConnectDebugger(state);
    wxString configProblem;
    if (working.settings.File.IsEmpty()) ReadStartupSettings(working, state, configProblem);
    SetLogLevel(working.startupLogLevel);
    // Reached through GetGameControl from here on; Shutdown deletes it.
    auto* control = new TGameControl();
    SetPlayerFlag(true);
    DebugClient().SetConsole(&control->GetTextConsole());
    wxString projectName, password;
    if (!OpenGame(*control, working, state, projectName, password, configProblem)) return false;
    if (!state.networkFiles) control->GetGameClientSDK()->steam.Load(GameFolder(control->GetGamePath()));
    TStopWatch loading;
    ReadGameSettings(working, state);
    WarnResolutionInWindow(working);
    working.settings.Device = 1;
    SetUpServices(*control, working);
    DebuggerHandshake(state);
    if (!OpenWindow(*control, working, state)) return false;
    SetPreloadSuspended(true);
    control->SetConfigPresets(working.settings);
    StartFirstErrorCapture();
    const bool loaded = control->LoadGameData(projectName, password, working.settings.Language,
                                              working.settings.SpeechLanguage, true, {});
    const std::string reason = TakeFirstError();
    if (!loaded) {
        // The box says why in the load's own words; the log has the rest.
        state.startFailure = L"The game in '" + control->GetGamePath() + L"' could not be set up (see the log).";
        if (!reason.empty()) state.startFailure += L"\n\n" + wxString::FromStdString(reason);
        return false;
    }
    SetPreloadSuspended(false);
    control->GetSound()->LoadSettings(*control->GetGame());
    LogInfo(L"Time needed for loading game: %ld msec", static_cast<long>(loading.Time().GetValue()));
    control->RegisterGameEventHandler();
    StartGame(*control, working, state);
    return true;
}

void StartGame(TGameControl& control, const TWorkingSettings& working, const TPlayerState& state) {
    const TTesObjRef game = control.GetGame()->GetGameObject();
    const wxString intro = game.GetPathWx(xn::GameIntro);
    if (working.settings.Intro && intro.HasText()) {
        control.PlayAVI(intro, game.GetBool(xn::GameFullScreenIntro), 3);
        control.SkipNextUpdate();
    }
    SetSavegameDirectory();
    if (!LoadCommandLineSavegame(control, working.savegameNumber) && !control.IsLoadFailed()) {
        control.ResetSceneAndSounds();
        control.RunStartAction();
    }
    if (state.startSceneName.HasText()) control.SwitchToStartScene(state.startSceneName);
}

void Shutdown(bool writeSettings) {
    DebugClient().SendProfileSummary();
    if (TGameControl* control = GetGameControl()) {
        DebugClient().SetConsole(nullptr);
        if (writeSettings && control->GetSound() != nullptr) WriteConfigFile();
        std::unique_ptr<TTessarlineGame> root = control->ReleaseGameRoot();
        delete control;
        // The state goes before the root it was made over.
        ShutdownCommandSystem();
    }
    delete GetRenderer();
    SetDebugLink(nullptr);
    DebugClient().Disconnect();
    CloseLog();
    if (GameGLContext != nullptr) SDL_GL_DeleteContext(GameGLContext);
    GameGLContext = nullptr;
    if (GameWindow != nullptr) SDL_DestroyWindow(GameWindow);
    GameWindow = nullptr;
    FreeLogBuffer();
}

int PlayerMain(int argc, char** argv) {
    SDL_SetMainReady();
    // Before the first parse: a game's scripts start from what the parser
    // learnt while the program was built.
    UseLearntPredictions();
    // Project files reach the object store only through these hooks.
    InstallProjectFormatHooks();
    // TrueType texts render in the player (the editor previews them its own way).
    TextSwitches().PlayerRuntimeFlag = true;
    OpenLog(TStandardPaths().GetLogFileDir() + L"messages.log");
    wxCmdLineParser parser;
    const TCommandLineOutcome outcome =
        argc >= 2 ? ParseCommandLine(argc, argv, parser) : TCommandLineOutcome::Play;
    if (outcome != TCommandLineOutcome::Play) {
        AnswerCommandLine(outcome, parser);
        CloseLog();
        return outcome == TCommandLineOutcome::Help ? 0 : kBadCommandLine;
    }
    if (parser.Found(wxString(L"v"))) {
        PrintVersion();
        CloseLog();
        return 0;
    }
    wxString logFile;
    if (argc >= 2 && parser.FoundValue(wxString(L"lf"), logFile)) OpenLog(logFile);
    QuietAlsaErrors();
    if (SDL_Init(kSdlSubsystems) != 0) {
        const wxString error = wxString::FromCStr(SDL_GetError());
        if (GetLogLevel() >= 0) Log(0, L"Unable to open SDL: %s", error.wc_str());
        ReportStartFailure(wxString(L"SDL Init failed"),
                           L"Couldn't init SDL. App will quit now.\n" + error + L"\nFor more info view " +
                               State().logPath + L".");
        CloseLog();
        return 255;
    }
    // A game's script that loops at its start, or a start that waits on
    // what it cannot finish, still ends on SIGTERM.
    InstallQuitSignal(kQuitGraceMs);
    EndProcessOnDisplayLoss();
    SDL_ShowCursor(SDL_DISABLE);
    std::atexit(SDL_Quit);
    if (!Init(argc, parser)) return EndFailedStart(State().startFailure);
    TPlayerState& state = State();
    if (state.docFlag) {
        WriteFieldList();
        // The list is all that was asked for: nothing runs, nothing is saved.
        Shutdown(false);
        return 0;
    }
    state.windowVisible = state.hasFocus = state.mouseInside = true;
    state.clicks.pending = kMouseNone;
    state.running = true;
    TGameControl& control = *GetGameControl();
    OpenPads(control);
    // Until the first scene shows, a start that shows none ends in the box.
    bool sceneAwaited = true;
    while (state.running) {
        RunFrame();
        if (!sceneAwaited || !state.running) continue;
        const TSceneToShow scene = SceneToShow(control);
        sceneAwaited = scene == TSceneToShow::Awaited;
        if (scene != TSceneToShow::None) continue;
        // The load has logged the line the box ends with.
        return EndFailedStart(NoSceneCause(control));
    }
    return state.exitStatus;
}
