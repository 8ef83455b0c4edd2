// Turning a game file into a running game: opening it by its first bytes,
// reading the rest of its data, and building the running state (first scene,
// characters, interfaces, fonts). Start-up runs the first two once; a game
// switch or restart runs them again while the player runs. A switch lets the
// running game go before it knows whether the new one loads, so a failure
// from then on ends the player instead of leaving half a game running.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "debug/TTextConsole.h"
#include "files/ComposedFileRegistry.h"
#include "files/GameDataLoading.h"
#include "files/GameFileHooks.h"
#include "game/actions/LinkTargets.h"
#include "game/actions/RunningActions.h"
#include "game/control/GameFile.h"
#include "game/control/LoadingScreenInfo.h"
#include "game/control/RendererSeam.h"
#include "game/control/TCursorControl.h"
#include "game/control/TGameControl.h"
#include "game/control/TLoadingControl.h"
#include "game/control/TPlayerSettings.h"
#include "game/control/TSceneControl.h"
#include "game/objects/ActionAreaIndex.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/THScene.h"
#include "game/services/ControlHelpers.h"
#include "lua/LuaDrawHooks.h"
#include "lua/ObjectLists.h"
#include "orlin/codegen/ScriptDrawFunctions.h"
#include "orlin/codegen/ScriptFrameHooks.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"
#include "render/renderer/RenderOptions.h"
#include "render/renderer/TRenderer.h"
#include "sound/TSoundFFMPEG.h"
#include "text/TFontManager.h"
#include "text/TextLanguages.h"

namespace {

// The cast hands the variadic log call a plain long, so the format must contain exactly one %ld.
// Nothing is written below log level 2.
void LogInfoTime(const wchar_t* format, const TStopWatch& watch) {
    if (GetLogLevel() >= 2) Log(2, format, static_cast<long>(watch.Time().GetValue()));
}

// The Language object (table 18) of that name; empty when none has it.
TTesObjRef FindLanguage(const TTessarline& root, const wxString& name) {
    TTesObjRef language;
    // An empty name skips the search, so a language that was never configured counts as not found.
    if (name.HasText()) root.FindObjectByName(language, eLanguages, name);
    return language;
}

// The object of a table with that name (UTF-8), or empty.
TTesObjRef FindNamed(const TTessarline& root, int32_t table, const std::string& name) {
    TTesObjRef object;
    root.FindObjectByName(object, table, wxString::FromCStr(name.c_str()));
    return object;
}

} // namespace

// First of the two loading passes: resolves the path, opens the project and reads only what the
// loading screen and the part files need. Both strings are passed by reference because preparing
// the file may rewrite them. The caller must hand the same two variables on to LoadGameData, as
// SwitchGame does.
bool TGameControl::OpenGameFile(wxString& name, wxString& password, bool showLoading) {
    m_gamePath = ResolveGamePath(name);
    if (GetLogLevel() >= 2) Log(2, L"m_gamePath: %s", m_gamePath.wc_str());
    // m_gamePath is already overwritten at this point, even when this check or a later one fails.
    if (m_gamePath.IsEmpty() || !PrepareGameFile(m_gamePath, name, password)) return false;
    if (!FileExists(m_gamePath)) {
        if (GetLogLevel() >= 0)
            Log(0, DirExists(m_gamePath) ? L"The game file '%s' is a folder; a game file is expected."
                                         : L"The game file '%s' does not exist.",
                m_gamePath.wc_str());
        return false;
    }
    ChangeToPathDirectory(m_gamePath);
    // The folder becomes the base for later relative names, and SwitchGame resolves its file name
    // against it. It has to be set before the project is read.
    SetGameFolder(GetPathDirectory(m_gamePath));
    // From here on the previous game's scripts have lost their handlers and hooks, so a false
    // return below cannot go back to that game.
    ResetScriptState();
    if (!m_game->LoadProject(name, password, 0, 0, nullptr, nullptr, nullptr)) return false;
    const TTesObjRef game = m_game->GetGameObject();
    TObjectVector loadings;
    m_game->GetObjects(eLoadings, loadings, false);
    // The screen description is reset first, so a game without a Loading object shows defaults
    // instead of the values of an earlier game. Where there are several Loading objects, the first
    // one counts.
    if (showLoading) {
        *m_loadingScreen = LoadingScreenInfo();
        if (!loadings.empty()) m_loadingScreen->Read(loadings.front());
    }
    ReadPartFiles(game, password);
    return true;
}

// What the scripts of the previous game left: their handlers, object tweens
// and draw and frame hooks.
void TGameControl::ResetScriptState() {
    m_luaHandlers.Clear();
    m_tweens.objectTweens.clear();
    ClearLuaDrawHooks();
    ClearScriptDrawFunctions();
    ClearScriptFrameHooks();
}

// Needs the loaded game object, because the part files are named in its fields. A game lists its
// containers by name, or gives a number and a path for each kind of part. The list wins: with two
// names in it, both paths go to InitRegistry in list order and the numbered fields are not read.
void TGameControl::ReadPartFiles(const TTesObjRef& game, const wxString& password) {
    TStringList containers;
    game.GetStrings(xn::GameContainers, containers);
    if (!containers.empty()) {
        std::vector<wxString> paths;
        for (const TUtf8String& container : containers)
            paths.push_back(container.ToWx());
        InitRegistry(password, paths);
        return;
    }
    RegisterParts(password, game.GetInt(xn::GameGameComposedFiles), game.GetPathWx(xn::GameGameComposedFile),
                  game.GetInt(xn::GameSceneComposedFiles), game.GetPathWx(xn::GameSceneComposedFile),
                  game.GetInt(xn::GameCharacterComposedFiles), game.GetPathWx(xn::GameCharacterComposedFile),
                  game.GetInt(xn::GameInterfaceComposedFiles), game.GetPathWx(xn::GameInterfaceComposedFile),
                  game.GetInt(xn::GameMovieComposedFiles), game.GetPathWx(xn::GameMovieComposedFile));
}

// Second loading pass, valid only after OpenGameFile succeeded. It runs with a renderer already
// there (a switch) or without one, in which case createWindow must provide it once the data is
// read. The leading :: on the load call inside picks the free function, which this method of the
// same name would otherwise hide.
bool TGameControl::LoadGameData(const wxString& projectName, const wxString& password,
                                const wxString& language, const wxString& speechLanguage, bool showLoading,
                                const std::function<bool()>& createWindow) {
    const TTesObjRef game = m_game->GetGameObject();
    if (TRenderer* renderer = GetRenderer()) {
        renderer->SetNearestNeighbour(game.GetBool(xn::GameNearestNeighborInterpolation));
        renderer->PreallocateTexturePages(game.GetInt(xn::GamePreallocatedTextures));
    }
    UpdateResolution();
    // Remembered before the load because createWindow can bring a renderer into being further
    // down. The flag makes sure the loading screen is set up once: before the data is read if
    // there was a renderer, otherwise right after the window opens.
    const bool hadRenderer = GetRenderer() != nullptr;
    if (hadRenderer && showLoading) SetUpLoadingScreen();
    // The first pass of OpenGameFile kept what it read; this one finishes the
    // data and brings it up to the current version.
    if (!::LoadGameData(m_game.get(), projectName, password, 1, false, showLoading ? this : nullptr,
                        nullptr)) {
        if (GetLogLevel() >= 0) Log(0, L"Error loading game data from file '%s'", m_gamePath.wc_str());
        return false;
    }
    // An empty createWindow counts as a failure here. SwitchGame passes an empty one, so a switch
    // works only while a renderer exists.
    if (!hadRenderer) {
        if (!createWindow || !createWindow()) return false;
        if (showLoading) SetUpLoadingScreen();
        // The block at the top was skipped without a renderer, so the interpolation setting is
        // applied to the new one here.
        if (TRenderer* renderer = GetRenderer())
            renderer->SetNearestNeighbour(game.GetBool(xn::GameNearestNeighborInterpolation));
    }
    if (TRenderer* renderer = GetRenderer()) renderer->SetSpriteCacheSize(game.GetInt(xn::GamePictureCacheSize));
    // This installs the text lookup, so it has to come before InitGameState, which builds the
    // interfaces and loads scripts that may ask for texts.
    ApplyLanguages(language, speechLanguage);
    RegisterCursors();
    // The field holds thousandths: a stored 250 becomes a speed of 0.25.
    m_scrollSpeed = static_cast<float>(game.GetInt(xn::GameScrollSpeed)) / 1000.0f;
    SetMipmapping(game.GetBool(xn::GameActivateMipmapping));
    RendererSetMultiresolution(game.GetBool(xn::GameActivateMultiresolution));
    if (!InitGameState()) {
        LogErrorText(L"Failed to initialize game.");
        return false;
    }
    // The loading music plays until the running state is complete. The presets follow last, so
    // they override values the game's scripts set while loading.
    if (showLoading) m_loadingControl->StopMusic(m_sound.get());
    ApplyConfigPresets();
    return true;
}

// Copies the size that UpdateResolution stored, so that call has to come first. The rest of the
// description was read by OpenGameFile when it was asked to show loading.
void TGameControl::SetUpLoadingScreen() {
    m_loadingScreen->screenWidth = m_screenWidth;
    m_loadingScreen->screenHeight = m_screenHeight;
    m_loadingControl->Setup(*m_loadingScreen, m_sound.get());
}

// The configured text language, else the game's standard one; a name that
// matches no Language object leaves the standard language as it is.
void TGameControl::ApplyLanguages(const wxString& language, const wxString& speechLanguage) {
    // Names, action texts and dialog lines read their wording through the
    // schema's lookup, which otherwise answers every text with nothing.
    InstallTextLanguageLookup();
    TTesObjRef game = m_game->GetGameObject();
    // The configured name wins even if the game does not know it; the standard language's name is
    // used only when nothing is configured.
    const wxString textName = language.HasText() ? language : LinkedName(game, xn::GameStandardLanguage);
    TObjectVector languages;
    m_game->GetObjects(eLanguages, languages, false);
    if (!languages.empty()) {
        const TTesObjRef named = FindLanguage(*m_game, textName);
        if (named.IsEmpty()) {
            // With no match the first Language object becomes current, but the game's link is not
            // touched. A game without Language objects skips this block and the current language
            // stays.
            SetCurrentLanguage(languages.front());
        } else {
            game.SetLink(xn::GameStandardLanguage, named, false);
            SetCurrentLanguage(named);
        }
    }
    // Speech has no fallback: an empty or unknown name leaves both the link and the current speech
    // language alone.
    const TTesObjRef speech = FindLanguage(*m_game, speechLanguage);
    if (speech.IsEmpty()) return;
    game.SetLink(xn::GameSpeechLanguage, speech, false);
    SetSpeechLanguage(speech);
}

// Cursors are added before the buttons that refer to them. Buttons without a cursor link are left
// out. On a switch, SwitchGame has reset the cursor control beforehand, so entries of the old game
// do not pile up.
void TGameControl::RegisterCursors() {
    TObjectVector cursors, buttons;
    m_game->GetObjects(eCursors, cursors, false);
    for (const TTesObjRef& cursor : cursors)
        m_cursorControl->AddCursor(cursor);
    m_game->GetObjects(eButtons, buttons, false);
    for (const TTesObjRef& button : buttons) {
        const TTesObjRef cursor = button.GetLink(xn::ButtonCursor);
        if (!cursor.IsEmpty()) m_cursorControl->AddCursorButton(cursor, button);
    }
    m_cursorControl->SetWaitCursor(m_game->GetGameObject().GetLink(xn::GameWaitCursor));
}

// Builds the running state from the loaded data. The order matters: old instances go first, then
// come characters, interfaces and fonts, and the scripts last, so they find everything else in
// place. Only characters and scripts can make it fail; a missing first scene is just logged.
bool TGameControl::InitGameState() {
    TTesObjRef game = m_game->GetGameObject();
    ClearRunningInstances();
    const TTesObjRef firstScene = FollowLink(game, xn::GameFirstScene);
    // Without one the window stays black: the author is told where to set it.
    if (firstScene.IsEmpty() && GetLogLevel() >= 0)
        Log(0, L"The game has no first scene to show: choose one as \"First scene\" on the Game page");
    m_sceneControl->SetCurrentSceneObject(firstScene);
    game.SetLink(xn::GameCurrentScene, firstScene, false);
    // Scrolling starts from fixed values whatever the data holds: centred on the character, no
    // scroll to a point under way, at the origin and with no direction.
    game.SetBool(xn::GameScrollCenterCharacter, true, kSetQuiet);
    game.SetBool(xn::GameScrollTo, false, kSetQuiet);
    game.SetPoint(xn::GameScrollPosition, wxPoint(0, 0), kSetQuiet);
    game.SetInt(xn::GameScrollDirectionHorizontal, 0, kSetQuiet);
    game.SetInt(xn::GameScrollDirectionVertical, 0, kSetQuiet);
    // (-1, -1) is no point of the screen, so the first real pointer position differs from it.
    m_rawMousePosition = m_lastHoverPosition = wxPoint(-1, -1);
    BuildSceneActionAreas(*m_game);
    TStopWatch watch;
    // A character's interface set-up waits until both the characters and the interfaces exist, and
    // the two sync calls follow when all of them are ready. The time logged afterwards covers the
    // characters too.
    if (!CreateCharacters()) return false;
    CreateInterfaces();
    for (const std::unique_ptr<THCharacter>& character : m_characters)
        character->SetUpInterfaces();
    SyncInterfaces();
    SyncActiveCommand();
    LogInfoTime(L"Interfaces loaded. Needed time: %ld ms", watch);
    // The second measurement starts here, so the time logged for the scripts includes fonts and
    // key shortcuts.
    watch.Start();
    TObjectVector fonts;
    m_game->GetObjects(eFonts, fonts, false);
    m_fontManager->LoadFonts(fonts);
    BuildKeyShortcuts();
    if (!LoadScripts()) return false;
    LogInfoTime(L"Scripts loaded. Needed time: %ld ms", watch);
    m_textConsole->UpdateLayout();
    return true;
}

// Replaces the running game with another file. A name that does not resolve or a file that does
// not exist returns false and leaves the running game untouched. Once the cursors are reset there
// is no way back, and a failure goes through FailLoad, which ends the player.
bool TGameControl::SwitchGame(const wxString& fileName, bool runStartAction) {
    // The game folder is the folder of the running game (OpenGameFile set it).
    wxString path;
    if (!ResolveGameDiskPath(fileName, path)) return false;
    if (!FileExists(path)) {
        if (GetLogLevel() >= 0) Log(0, L"game file does not exists %s", path.wc_str());
        return false;
    }
    // The languages are carried over as names because the Language objects belong to the data
    // about to be replaced. ApplyLanguages looks the names up again in the new game.
    const TTesObjRef game = m_game->GetGameObject();
    const wxString language = LinkedName(game, xn::GameStandardLanguage);
    const wxString speechLanguage = LinkedName(game, xn::GameSpeechLanguage);
    m_cursorControl->Reset();
    DropLuaObjectRefs(TObjectId(-1, -1), -1);
    // OpenGameFile may rewrite its name argument, so it gets a copy and path stays intact for the
    // failure message.
    wxString projectName = path, password;
    if (!OpenGameFile(projectName, password, false) ||
        !LoadGameData(projectName, password, language, speechLanguage, false, {})) {
        FailLoad(path);
        return false;
    }
    m_sound->LoadSettings(*m_game);
    RegisterGameEventHandler();
    if (runStartAction) {
        // Sounds are stopped and the scene is requested before the start action runs, so that
        // whatever the action starts is not cut off again.
        ResetSceneAndSounds();
        StartAction(FollowLink(m_game->GetGameObject(), xn::GameStartAction));
    }
    // LoadGameData has applied the presets already; the second time makes them win over values the
    // start action may have changed.
    ApplyConfigPresets();
    return true;
}

// SwitchGame resolves names against the game folder, which is the directory of m_gamePath, so the
// bare file name leads back to the same file.
bool TGameControl::RestartGame() {
    // The game file itself, not the project entry a composed game was read
    // from, which names no file of the folder.
    return SwitchGame(GetFileNamePart(m_gamePath), true);
}

void TGameControl::FailLoad(const wxString& path) {
    // The message goes through %s, so a percent sign in the path is not read as a format.
    if (GetLogLevel() >= 0)
        Log(0, L"%s", (L"Loading game from file '" + path + L"' failed; the player stops.").wc_str());
    m_loadFailed = true;
    RequestQuit();
}

// Only stores the presets. They are written into the data by ApplyConfigPresets at each load, so
// they also hold for a game switched to later.
void TGameControl::SetConfigPresets(const TPlayerSettings& settings) {
    m_presets.conditions = settings.conditionPresets;
    m_presets.values = settings.valuePresets;
    m_presets.strings = settings.stringPresets;
    m_presets.language = settings.Language;
    m_presets.speechLanguage = settings.SpeechLanguage;
}

void TGameControl::ApplyConfigPresets() {
    for (const auto& [name, value] : m_presets.conditions)
        FindNamed(*m_game, eConditions, name).SetBool(xn::ConditionValue, value, kSetChanged);
    for (const auto& [name, value] : m_presets.values)
        FindNamed(*m_game, eValues, name).SetInt(xn::ValueInt, value, kSetChanged);
    // Strings live in the same table as the numbers, so a name found in both lists sets two
    // separate fields of one Value object.
    for (const auto& [name, value] : m_presets.strings)
        FindNamed(*m_game, eValues, name)
            .SetStringWx(xn::ValueString, wxString::FromCStr(value.c_str()), kSetChanged);
    TTesObjRef game = m_game->GetGameObject();
    // An empty or unknown preset language keeps the one ApplyLanguages chose.
    const TTesObjRef language = FindLanguage(*m_game, m_presets.language);
    if (!language.IsEmpty()) {
        game.SetLink(xn::GameStandardLanguage, language, false);
        SetCurrentLanguage(language);
    }
    const TTesObjRef speech = FindLanguage(*m_game, m_presets.speechLanguage);
    if (!speech.IsEmpty()) {
        game.SetLink(xn::GameSpeechLanguage, speech, false);
        SetSpeechLanguage(speech);
    }
}

// An update of 0 ms follows directly, so the action gets its first step before any game time
// passes. If no action was started, there is no update.
void TGameControl::RunStartAction() {
    if (StartAction(FollowLink(m_game->GetGameObject(), xn::GameStartAction)) != nullptr)
        UpdateActions(0, false);
}

// The start action's own scene changes come first: its actions run to their
// end (or give up after 200 rounds of 5 s each) before the scene asked for.
void TGameControl::SettleStartActions() {
    // At most 200 x 5000 ms, or 1000 s of game time, is simulated, while the pauses add up to only
    // about 200 x 10 ms = 2 s of real time.
    constexpr int32_t kRounds = 200, kStepMs = 5000, kRestMs = 10;
    for (int32_t round = 0; !GetRunningActions().empty(); ++round) {
        if (round == kRounds) {
            if (GetLogLevel() > 0)
                Log(1, L"Change to scene took longer because the action '%s' failed to become idle.",
                    GetRunningActions().front()->GetDataObject().GetName().ToWx().wc_str());
            return;
        }
        UpdateActions(kStepMs, false);
        // The loop ends when the list of running actions is empty, so finished ones have to be
        // removed in each round.
        DeleteFinishedActions();
        SleepMs(kRestMs);
    }
}

// Starts the game at a named scene. The start actions are settled before the name is looked up, so
// they have run even when the scene turns out not to exist.
void TGameControl::SwitchToStartScene(const wxString& sceneName) {
    if (TRenderer* renderer = GetRenderer()) {
        renderer->BeginFrame(true, 0);
        renderer->DrawFrame(false, true);
    }
    SettleStartActions();
    TTesObjRef scene;
    if (!m_game->FindObjectByName(scene, eScenes, sceneName) || scene.IsEmpty()) {
        if (GetLogLevel() > 0)
            Log(1, L"There is no scene '%s' to start at; the game starts at its first scene.",
                sceneName.wc_str());
        return;
    }
    // The scene's test character becomes the current one before the change is requested.
    const TTesObjRef tester = scene.GetLink(xn::SceneTestCharacter);
    if (!tester.IsEmpty()) SetCurrentCharacter(tester, false, TTesObjRef());
    TObjectVector objects;
    scene.GetLinks(xn::SceneObjects, 1, objects);
    for (const TTesObjRef& object : objects) {
        const wxPoint position = object.GetPoint(xn::ObjectPosition);
        // The first object with both coordinates above zero is the place to start: one at (0, 120)
        // is passed over, one at (40, 120) is taken. If none qualifies, the plain scene change
        // below is used.
        if (object.IsEmpty() || position.x <= 0 || position.y <= 0) continue;
        m_sceneControl->RequestSceneChangeToObject(TTesObjRef(), object, false, -1);
        return;
    }
    m_sceneControl->RequestSceneChange(scene, false, false);
}

// Requests a change to the scene that is already active. Without a scene object only the sounds
// are stopped.
void TGameControl::ResetSceneAndSounds() {
    m_sound->StopAllSounds();
    const TTesObjRef& scene = GetActiveScene()->GetDataObject();
    if (!scene.IsEmpty()) m_sceneControl->RequestSceneChange(scene, false, false);
}

void TGameControl::RegisterGameEventHandler() {
    // Adding removes an earlier registration of the same listener first.
    m_game->GetGameObject().AddListener(this, false);
}

// Spreads the game's resolution to the renderer, this control and, if there is one, the loading
// control. Has to run before SetUpLoadingScreen, which copies the stored size.
void TGameControl::UpdateResolution() {
    const wxPoint resolution = m_game->GetGameObject().GetPoint(xn::GameWindowResolution);
    m_screenWidth = resolution.x;
    m_screenHeight = resolution.y;
    RendererOverrideScreenSize(m_screenWidth, m_screenHeight);
    SetSize(m_screenWidth, m_screenHeight);
    if (m_loadingControl) m_loadingControl->SetSize(m_screenWidth, m_screenHeight);
}
