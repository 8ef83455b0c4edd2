#pragma once

// The one object that owns the running game in the player, from start-up to
// shut-down: the game data root, the sound system, fonts, cursor, game pads,
// store clients, consoles, the scene control and loading screen, the running
// characters, interfaces and texts, and every per-frame list (tweens, timers,
// registered Lua handlers, frame-event receivers, script behaviours). It
// opens and loads the game file (GameLoading.cpp), runs the per-frame update
// (MainLoop.cpp) and drawing (FrameDrawing.cpp), follows changes of the game
// object's fields (GameObjectReactions.cpp) and hands out engine events
// (EngineEvents.cpp). The game's parts below it reach it through the roles
// it plays for them and registers (game/services/GameRoles.h); the programs
// and the editor above it through GetGameControl.
// Main thread only, apart from QueueEngineEvent.

#include "data/store/LoadSaveProgress.h"
#include "data/store/TEventHandlerInterface.h"
#include "data/store/TTesObjRef.h"
#include "game/control/ActionStarts.h"
#include "game/control/KeyShortcuts.h"
#include "game/objects/ObjectConstruction.h"
#include "game/scenes/TObjectUnderCursor.h"
#include "game/services/TGameState.h"
#include "game/services/TRunningInstances.h"
#include "game/services/TSavegames.h"
#include "game/services/TScriptHooks.h"
#include "game/services/TweenLists.h"
#include "platform/Geometry.h"
#include "platform/wxString.h"
#include "render/backend/TPaintControl.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class GameBehaviour;
class InterfaceBehaviour;
class ScriptObject;
class ScriptPlugin;
class SceneBehaviour;
class TComposedFile;
class TConsoleGUI;
class TCursorControl;
class TDebugGameHost;
class TDialogDisplay;
class TFontManager;
class TGameClientSDK;
class TGameController;
class TGCharacter;
class THCharacter;
class THInterface;
class THScene;
class THText;
class TLoadingControl;
class TMoviePlayer;
class TPictureIO;
class TMSavegame;
class TSceneControl;
class TSoundFFMPEG;
class TTessarlineGame;
class TTextConsole;
class TextScrollPane;
struct LoadingScreenInfo;
struct RSceneScroll;
struct TPlayerSettings;
struct TTextDisplay;
union SDL_Event;

// What other code asks of the game control by signal: run a main-loop step,
// draw a frame, or draw the loading screen at a progress.
struct TSignal {
    int32_t code = 0;
    int32_t done = 0;
    int32_t total = 0;
};

// The presets of config.ini that a loaded game takes over.
struct TConfigPresets {
    std::vector<std::pair<std::string, bool>> conditions;
    std::vector<std::pair<std::string, int32_t>> values;
    std::vector<std::pair<std::string, std::string>> strings;
    wxString language;
    wxString speechLanguage;
};

class TGameControl final : public TEventHandlerInterface,
                           public TSignalSlot,
                           public TPaintControl,
                           public TObjectHost,
                           public TGameState,
                           public TRunningInstances,
                           public TSavegames,
                           public TScriptHooks {
public:
    static constexpr int32_t kSignalMainLoop = 4113;
    static constexpr int32_t kSignalDrawFrame = 8194;
    static constexpr int32_t kSignalLoadingScreen = 256;
    // Frame-event receivers get this code (ConditionValue's field id).
    static constexpr int32_t kFrameEventCode = 194;
    static constexpr uint32_t kTextSkipTimerLimit = 900000;
    // A frame delta this long or longer counts as kStallFrameTime.
    static constexpr int32_t kStallDelta = 300;
    static constexpr int32_t kStallFrameTime = 50;
    // The picture hand-over stops this long after the frame began.
    static constexpr uint64_t kPictureBudgetMs = 12;

    TGameControl();
    ~TGameControl();
    TGameControl(const TGameControl&) = delete;
    TGameControl& operator=(const TGameControl&) = delete;

    // What it owns.
    TTessarlineGame* GetGame() const override { return m_game.get(); }
    TTessarlineGame* GetGameRoot() const { return m_game.get(); }
    // Shut-down deletes the root after the control.
    // Out of line: the root's type is only declared here.
    std::unique_ptr<TTessarlineGame> ReleaseGameRoot();
    TSoundFFMPEG* GetSound() const override { return m_sound.get(); }
    TFontManager* GetFontManager() const override { return m_fontManager.get(); }
    TCursorControl* GetCursorControl() const { return m_cursorControl.get(); }
    TGameController& GetGameController() override { return *m_gameController; }
    TGameClientSDK* GetGameClientSDK() const override { return m_gameClients.get(); }
    TLoadingControl* GetLoadingControl() const { return m_loadingControl.get(); }
    TSceneControl& GetSceneControl() { return *m_sceneControl; }
    THScene* GetActiveScene() const override;
    TDialogDisplay& GetDialogDisplay() override { return *m_dialogDisplay; }
    TTextConsole& GetTextConsole() { return *m_textConsole; }
    TConsoleGUI& GetConsoleGUI() { return *m_consoleGUI; }
    uint32_t GetEntity() const { return m_entity; }

    // Characters: instances of the character data objects. GetCharacter and
    // FindCharacter give the current character for an empty handle or an
    // object without an instance; FindCharacterOrNull gives null then.
    THCharacter* GetCurrentCharacter() const override { return m_currentCharacter; }
    const std::vector<std::unique_ptr<THCharacter>>& GetCharacters() const override { return m_characters; }
    THCharacter* GetCharacter(const TTesObjRef& character) const override;
    THCharacter* FindCharacterOrNull(const TTesObjRef& character) const override;
    THCharacter* GetScrollCharacter() const override { return m_scrollCharacter; }
    // One instance per character of the game, on its start scene; the first
    // character becomes current. False, logged, without characters or
    // without a first character among them.
    bool CreateCharacters();

    // Screen and input.
    void GetScreenSize(int32_t& width, int32_t& height) const override;
    // The game's resolution, or the renderer's override size, for this
    // painter and the loading screen's.
    void UpdateResolution();
    const wxPoint& GetMousePosition() const override { return m_mousePosition; }
    // The player's viewport and window.
    const TViewport& GetViewport() const override;
    SDL_Window* GetWindow() const override;
    TObjectUnderCursor& GetObjectUnderCursor() override { return m_objectUnderCursor; }
    // The cursor control's, nothing before it exists.
    void SetCursor(const TTesObjRef& object) override;
    void SetItemCursor(const TTesObjRef& item) override;
    void ClearItemCursor() override;
    // The entity of a data object's running instance; -1 when none.
    int32_t GetEntityOfObject(const TTesObjRef& object) const override;
    // Every running interface, owned; the current character's, in drawing
    // order; the first of those that contains the mouse (none while they are
    // hidden); the instance of an interface object.
    const std::vector<std::unique_ptr<THInterface>>& GetInterfaces() const override { return m_interfaces; }
    std::vector<THInterface*> GetInterfaceList() const override { return m_interfaceList; }
    std::vector<THInterface*> GetInterfaceInstances() const { return m_interfaceList; }
    THInterface* InterfaceUnderCursor() const;
    THInterface* FindInterface(const TTesObjRef& interface) const override;

    // Opening and loading the game (GameLoading.cpp).
    const wxString& GetGamePath() const { return m_gamePath; }
    // Resolves the game path, recognises the file by its first four bytes,
    // opens a composed game and loads the project data. name becomes the
    // project name the loader used; password the one it was read with.
    bool OpenGameFile(wxString& name, wxString& password, bool showLoading);
    // Reads the rest of the game and builds its running state. createWindow
    // is used only when no renderer exists yet.
    bool LoadGameData(const wxString& projectName, const wxString& password, const wxString& language,
                      const wxString& speechLanguage, bool showLoading,
                      const std::function<bool()>& createWindow);
    bool InitGameState();
    // Another game file of the game's folder; a name that would leave the
    // folder is refused. Once the current game has been let go, a failure
    // ends the player (see IsLoadFailed).
    bool SwitchGame(const wxString& fileName, bool runStartAction) override;
    bool RestartGame() override;
    void SetConfigPresets(const TPlayerSettings& settings);
    void ApplyConfigPresets();
    void RunStartAction();
    void ResetSceneAndSounds();
    void RegisterGameEventHandler();
    const LoadingScreenInfo& GetLoadingScreenInfo() const { return *m_loadingScreen; }
    // Start-up's savegame: the slot of that number replaces the start action.
    bool LoadStartSavegame(int64_t number);

    // Savegames (SavegameControl.cpp). A number 0 or more is a bookmark, -1
    // the savegame selected in the menu on screen; SavegameExists also takes
    // -2 (the menu's slot under the mouse) and -3 (any savegame file).
    void SaveGame(int32_t number) override;
    // False, with the engine event "SavingSavegameFailed", when the data or
    // the container could not be written.
    bool WriteSavegame(TMSavegame& slot);
    bool LoadGame(int32_t number) override;
    // Sends "LoadingSavegameSuccess" or "LoadingSavegameFailed" with the
    // slot's file name; a failed load changes nothing of the running game.
    bool LoadSavegame(TMSavegame& slot);
    bool SavegameExists(int32_t number) override;
    void DeleteSavegame(int32_t number) override;
    // The running state into the data root before a save, and back after.
    void PrepareSaveState();
    void RestoreRunningState();
    int64_t GetStartSavegame() const { return m_startSavegame; }
    // The scene run of the editor and the "sc" option: the start action's
    // actions settle, then the scene by name, at the first object placed
    // inside it, with its test character; a warning and the game's own start
    // for a name no scene has.
    void SwitchToStartScene(const wxString& sceneName);
    // Plays a video over the whole screen (VideoPlaying.cpp). soundMode: 0
    // pauses all audio (it stays paused after), 1 pauses and resumes it,
    // 2 leaves it, 3 stops all sounds. False when videos are off or the
    // name is empty.
    bool PlayAVI(const wxString& file, bool fullScreen, int32_t soundMode) override;
    // A game switch failed after the running game was let go: nothing of it
    // may be drawn or run any more, and the player ends with status 255.
    bool IsLoadFailed() const { return m_loadFailed; }

    // The frame.
    void MainLoop();
    void DrawFrame(bool present);
    // True when the current speech text is active.
    bool DrawTexts();
    void DrawInterfaces();
    // A field of the game object changed with notification.
    void HandleEvent(int32_t fieldId, TTessarlineObject* object) override;
    // result is always 0.
    void OnSignal(const TSignal& signal, int32_t& result);
    // The loader's progress signal.
    void OnLoadSignal(int code, int step, int stepCount) override;

    // Engine events (EngineEvents.cpp).
    void OnAudioEvent(const TTesObjRef& event);
    void OnTextTransitionIndex(int32_t index);
    void OnComposedFileMissing(const TComposedFile& container, const wxString& entry);
    void EngineEventHandler(const std::string& name, const std::string& payload);
    void AddFrameEventReceiver(TEventHandlerInterface* receiver);
    void RemoveFrameEventReceiver(TEventHandlerInterface* receiver);
    void PauseSceneVideos();
    void ResumeSceneVideos();

    // Mouse input (MouseInput.cpp): a mouse code at a point of the game,
    // offered to the behaviours, the Lua handlers, the text panes, the click
    // path and the hover, in that order.
    void MouseMoveHandler(int32_t code, const wxPoint& position);
    // Ends or advances the current speech text, no sooner than the game's
    // least delay between skips.
    void SkipText() override;
    // Key, text and pad input (KeyInput.cpp). kind is 1 key down, 2 key up,
    // 3 text, 4 and 5 pad button down and up, 6 pad axis, 7 pad added,
    // 8 pad removed, 9 pad remapped.
    void KeyEventHandler(int32_t kind, const wxString& text, int32_t key, uint16_t modifiers, bool repeat,
                         int32_t axis);
    // value is the raw axis value (-32768 to 32767).
    void OnPadAxis(int32_t axis, int32_t value, int32_t joystick);
    void OnPadButtonDown(int32_t joystick, int32_t button);
    void OnPadButtonUp(int32_t joystick, int32_t button);
    // A pad added, removed or remapped: opened or closed and told to the key
    // handlers; false for any other event.
    bool OnPadDevice(const SDL_Event& event);
    // One window event while a video plays.
    void MovieEventCallback(const SDL_Event& event);
    // While a video plays: true when the video consumed the event.
    bool PassEventToVideo(const SDL_Event& event);
    void PauseVideo();
    void ResumeVideo();
    // The key-shortcut table from the game's actions (at game load).
    void BuildKeyShortcuts();
    const std::vector<TKeyShortcut>& GetKeyShortcuts() const { return m_keyShortcuts; }
    // Starts the action of the first shortcut of that key state and code,
    // when texts and dialogs let it run.
    void RunKeyShortcut(int32_t state, int32_t key);
    // The left button has been held for the hold time: while the cursor is
    // shown, GameLeftHoldingAction starts.
    void StartHoldingAction(const wxPoint& position);

    // Registered Lua handlers; each Remove takes out the first entry of that
    // name, keeping the order of the rest, and is true when one went.
    TLuaHandlers& GetLuaHandlers() { return m_luaHandlers; }
    // Registration (ScriptEventHandlers.cpp): a name is held once; a mouse
    // handler registered again keeps its first codes. A name the saved form
    // could not hold (with ";", ":", "," or "|") or an empty one is refused
    // with a warning: false.
    bool AddMainLoopHandler(const std::string& name) override;
    bool AddMouseEventHandler(const std::string& name, const std::vector<int32_t>& codes) override;
    bool AddKeyEventHandler(const std::string& name) override;
    bool AddEngineEventHandler(const std::string& name) override;
    bool AddActionAreaHandler(const std::string& name) override;
    // A character entered (or left) an action area.
    void ActionAreaEvent(bool entered, const TTesObjRef& area, const TTesObjRef& character);
    // The registry and the running object tweens into and out of
    // GameRegisteredEventHandlers, around savegames.
    void WriteEventHandlers();
    void ReadEventHandlers();
    bool RemoveMainLoopHandler(const std::string& name) override;
    bool RemoveMouseEventHandler(const std::string& name) override;
    bool RemoveKeyEventHandler(const std::string& name) override;
    bool RemoveEngineEventHandler(const std::string& name) override;
    bool RemoveActionAreaHandler(const std::string& name) override;

    // Tweens, timers and script behaviours.
    TTweenLists& GetTweenLists() override { return m_tweens; }
    void AddLuaFunctionTween(const TTween& tween, int32_t reference) {
        m_tweens.AddLuaTween(tween, reference);
    }
    void AddLuaCodeTimer(double delay, const std::string& code) { m_tweens.AddDelayedLuaText(delay, code); }
    void DelayLuaCall(int32_t reference, double delay) { m_tweens.AddDelayedLuaFunction(delay, reference); }
    // The script runtime's delayed calls: one reference is taken.
    void DelayCall(ScriptObject* object, double delay);
    void CallNextFrame(ScriptObject* object) { DelayCall(object, 0); }
    std::vector<GameBehaviour*>& GetGameBehaviours() override { return m_gameBehaviours; }
    // Every occurrence goes, each releasing one reference.
    void RemoveGameBehaviour(GameBehaviour* behaviour) override;
    // Only the shown scene and the running interfaces keep behaviours; each
    // occurrence is destroyed and released.
    void RemoveSceneBehaviour(const TTesObjRef& scene, SceneBehaviour* behaviour) override;
    void RemoveInterfaceBehaviour(const TTesObjRef& interface, InterfaceBehaviour* behaviour) override;
    std::vector<ScriptPlugin*>& GetPlugins() { return m_plugins; }
    std::vector<TextScrollPane*>& GetTextScrollPanes() { return m_textPanes; }

    // Running texts, dialogs, interfaces, hover and scrolling: the game
    // control's operations that the text, interface and scrolling code fill.
    void SetCurrentCharacter(const TTesObjRef& character, bool withTransition,
                             const TTesObjRef& scene) override;
    void UpdateInterfaces(bool placeAtMouse, THInterface* interface) override;
    void CreateInterfaces();
    void SyncInterfaces();
    // The current character's interfaces show its items anew.
    void ShowCharacterItems(const TGCharacter& character);
    void SyncActiveCommand();
    void UpdateHover(const wxPoint& position);
    void RefreshHover() override;
    void OpenDialog(const TTesObjRef& dialog) override;
    void CloseDialog() override;
    // Advances the running texts, the speech text and the dialog's tags.
    void UpdateTexts(int32_t frameTime);
    void StopAllTexts();
    // The speaker's first running text and the current speech text end; the
    // new text becomes the speech text when it is active.
    void ShowSpeechText(const TTesObjRef& text, THCharacter* speaker, const TTextDisplay& display) override;
    void EndSpeechText();
    // Ends the first running text showing the text object, or the speech
    // text when it shows it.
    void StopText(const TTesObjRef& text) override;
    THText* FindText(const TTesObjRef& text) const;
    // The character's speech text is active or one of its running texts is.
    bool IsSpeaking(const TTesObjRef& character) const override;
    // The speech text shows the text object and is active.
    bool IsCurrentText(const TTesObjRef& text) const override;
    // An active speech text, or a dialog on screen, holds the current
    // character where it is.
    bool CanSkipText() const override;
    bool HasTextWithoutOwner() const override;
    // Texts shown by speakers and by objects (EntityTexts.cpp). A speaker
    // already speaking starts nothing; an owner's older text is replaced.
    void ShowRunningText(const TTesObjRef& text, THCharacter* speaker, const TTextDisplay& display) override;
    void ShowObjectText(const TTesObjRef& text, const TTesObjRef& owner,
                        const TTextDisplay& display) override;
    // A scene object's text component: an object text with that alignment,
    // font, offset and scaling.
    void ShowText(const TTesObjRef& text, const TTesObjRef& owner, int32_t alignment, const TTesObjRef& font,
                  const wxPoint& offset, bool sceneScaled) override;
    // Makes the text the one the entity draws and offers clicks to.
    void AttachTextToEntity(int32_t entity, THText* text);
    // After the scene's objects exist: background texts of its objects go
    // back on their entities.
    void ReattachBackgroundText();
    void StopBackgroundTextOf(const TTesObjRef& owner) override;
    THText* GetSpeechText() const { return m_speechText.get(); }
    void SetSpeechText(std::unique_ptr<THText> text);
    const std::vector<std::unique_ptr<THText>>& GetRunningTexts() const { return m_texts; }
    const std::vector<std::unique_ptr<THText>>& GetBackgroundTexts() const { return m_backgroundTexts; }
    void UpdateScrolling(int32_t frameTime);
    void UpdateEdgeScrolling(int32_t frameTime);
    // The glide toward the character stops where it is.
    void ScrollToCharacter(THCharacter* character) override;
    // Jumps to centre the current character when it leaves the margins.
    void CenterOnCharacter();
    void SetScrollPosition(int32_t x, int32_t y);
    // The active scene's scroll offset; false without an active scene.
    bool GetScrollPosition(float& x, float& y) const;
    // A skipped cutscene: walking characters arrive, a scroll under way ends,
    // and the interaction in progress is dropped.
    void SkipCharacters() override;
    void FinishScrollTo() override;
    void ResetInteraction() override;
    // controller.lua, the plug-ins, then the game's own scripts (ScriptLoading.cpp);
    // false when the game cannot run them at all.
    bool LoadScripts();
    // The next picture of the playing video; false once it has ended (the
    // sound state PlayAVI changed is restored then).
    bool UpdateVideo();

    // Flags.
    void SkipNextUpdate() { m_skipNextUpdate = true; }
    bool IsUpdateSkipped() const { return m_skipNextUpdate; }
    void SetVideosEnabled(bool enabled) { m_videosEnabled = enabled; }
    bool VideoPlaybackEnabled() const override { return m_videosEnabled; }
    bool IsVideoPlaying() const override { return m_videoPlaying; }
    // Closes the playing video; the next UpdateVideo notices the end.
    void StopVideo();
    TMoviePlayer& GetMoviePlayer() { return *m_moviePlayer; }
    void RequestQuit() override { m_quitRequested = true; }
    bool IsQuitRequested() const { return m_quitRequested; }
    void MarkSceneSwitched() { m_sceneSwitched = true; }
    bool TakeSceneSwitched() {
        bool switched = m_sceneSwitched;
        m_sceneSwitched = false;
        return switched;
    }
    bool IsRebuilding() const { return m_rebuilding; }
    bool IsEdgeScrolling() const { return m_edgeScrolling; }

    // Timing, scrolling and the quake.
    uint32_t GetTextSkipTimer() const { return m_textSkipTimer; }
    void ResetTextSkipTimer() { m_textSkipTimer = 0; }
    const wxPoint& GetQuakeOffset() const { return m_quakeOffset; }
    float GetScrollSpeed() const { return m_scrollSpeed; }
    const wxPoint& GetScrollTarget() const { return m_scrollTarget; }
    // The millisecond clock of the frame, platform ticks unless a test sets
    // its own.
    uint64_t GetTicks() const override { return m_ticks(); }
    void SetTickSource(uint64_t (*ticks)()) { m_ticks = ticks; }
    // Told the name of every step of the main loop and the frame drawing as
    // it runs; null (the default) tells nobody.
    void SetStepTrace(void (*trace)(const char* step)) { m_stepTrace = trace; }

    // Set by scripts and by the window's focus.
    bool pauseEngineUpdate = false;
    bool pauseMainLoops = false;
    bool pauseOnFocusLost = true;

private:
    // The game's behaviour components wake (ScriptLoading.cpp); a scene run
    // lets the start action's actions run out first (GameLoading.cpp).
    void WakeGameBehaviours(const TTesObjRef& game);
    void SettleStartActions();
    THScene* ActiveSavegameMenu() const;
    void RestoreSavedTexts();
    void Trace(const char* step) const {
        if (m_stepTrace) m_stepTrace(step);
    }
    // Main-loop steps (MainLoop.cpp).
    int32_t TakeFrameTime();
    void DispatchEngineEvents();
    void UpdateCharacters(int32_t frameTime);
    void ChooseCursorLook();
    void CallMainLoopHandlers();
    void RunPlugins();
    void RunStoreClients();
    void UpdateQuake(int32_t frameTime);
    void UpdateGameBehaviours(int32_t frameTime);
    void HandOverPictures();
    // The click path of MouseMoveHandler (MouseInput.cpp).
    void HandleClick(const wxPoint& position, int32_t code);
    bool IsInteractionLocked() const;
    void DispatchBehaviourMouseEvent(int32_t code);
    void WalkCurrentCharacterTo(const wxPoint& position);
    // The engine's own keys after the handlers (KeyInput.cpp).
    void RunEngineKeys(int32_t kind, int32_t key);
    // Frame drawing (FrameDrawing.cpp).
    void RunDrawHooks(int position);
    void CloseSceneShaderPass();
    void DrawTextsAndActionText(bool& cursorDrawn);
    void DrawActionText(bool& cursorDrawn);
    // Interfaces and hover (InterfaceLayout.cpp, RunningInstances.cpp).
    bool AreInterfacesHidden() const;
    // Scrolling (SceneScrolling.cpp).
    RSceneScroll* ActiveSceneScroll() const;
    void StoreScrollPosition(const RSceneScroll& scroll);
    bool IsInActiveScene(const THCharacter& character) const;
    void EndScrollTo(RSceneScroll& scroll);
    // Loading (GameLoading.cpp).
    void ResetScriptState();
    void ReadPartFiles(const TTesObjRef& game, const wxString& password);
    void ApplyLanguages(const wxString& language, const wxString& speechLanguage);
    void RegisterCursors();
    void SetUpLoadingScreen();
    void ActiveCommandChanged(const TTesObjRef& game);
    void FailLoad(const wxString& path);
    // Every running instance and running action and animation of a game.
    void ClearRunningInstances();
    static void FixedUpdateBehaviours(void* control);

    uint32_t m_entity;
    std::unique_ptr<TCursorControl> m_cursorControl;
    std::unique_ptr<TGameController> m_gameController;
    std::unique_ptr<TLoadingControl> m_loadingControl;
    std::unique_ptr<TMoviePlayer> m_moviePlayer;
    std::unique_ptr<TPictureIO> m_videoPauseScreen;
    std::unique_ptr<TSoundFFMPEG> m_sound;
    std::unique_ptr<TFontManager> m_fontManager;
    std::unique_ptr<TGameClientSDK> m_gameClients;
    std::unique_ptr<TTessarlineGame> m_game;
    std::unique_ptr<TTextConsole> m_textConsole;
    std::unique_ptr<TConsoleGUI> m_consoleGUI;
    // What the debug console and overlay ask of the game.
    std::unique_ptr<TDebugGameHost> m_debugHost;
    std::unique_ptr<TSceneControl> m_sceneControl;
    TRunningActionStarts m_actionStarts;
    std::unique_ptr<TDialogDisplay> m_dialogDisplay;
    std::unique_ptr<LoadingScreenInfo> m_loadingScreen;

    // Game.
    wxString m_gamePath;
    bool m_rebuilding = false;
    int64_t m_startSavegame = -1;
    bool m_loadFailed = false;
    TConfigPresets m_presets;

    // Screen and input.
    int32_t m_screenWidth = 0;
    int32_t m_screenHeight = 0;
    wxPoint m_mousePosition;
    wxPoint m_rawMousePosition{-1, -1};
    wxPoint m_lastHoverPosition{-1, -1};
    TObjectUnderCursor m_objectUnderCursor;
    TObjectVector m_hoveredObjects;

    // Flags.
    bool m_skipNextUpdate = false;
    bool m_quitRequested = false;
    bool m_sceneSwitched = false;
    bool m_videosEnabled = true;
    bool m_videoPlaying = false;
    int32_t m_videoSoundMode = 2;
    bool m_edgeScrolling = true;

    // Timing.
    uint64_t (*m_ticks)();
    uint64_t m_frameStartTick = 0;
    bool m_frameStarted = false;
    uint32_t m_textSkipTimer = 0;
    int32_t m_quakeTimer = 0;
    wxPoint m_quakeOffset;
    void (*m_stepTrace)(const char*) = nullptr;

    // Scrolling.
    float m_scrollSpeed = 0.0f;
    THCharacter* m_scrollCharacter = nullptr;
    bool m_smoothScrolling = false;
    float m_smoothScrollElapsed = 0.0f;
    float m_smoothScrollDirectionX = 0.0f;
    float m_smoothScrollDirectionY = 0.0f;
    wxPoint m_scrollTarget;

    // Running instances.
    THCharacter* m_currentCharacter = nullptr;
    std::vector<std::unique_ptr<THCharacter>> m_characters;
    std::unordered_map<int32_t, size_t> m_characterIndex; // character object id -> index
    std::vector<std::unique_ptr<THInterface>> m_interfaces;
    std::vector<THInterface*> m_interfaceList; // the current character's, drawn in this order
    std::vector<TextScrollPane*> m_textPanes; // shown; their scripts own them
    std::unique_ptr<THText> m_speechText;
    std::vector<std::unique_ptr<THText>> m_texts;
    std::vector<std::unique_ptr<THText>> m_backgroundTexts;

    // Per-frame lists.
    std::vector<GameBehaviour*> m_gameBehaviours;
    std::vector<TEventHandlerInterface*> m_frameEventReceivers;
    TTweenLists m_tweens;
    std::vector<ScriptPlugin*> m_plugins;
    TLuaHandlers m_luaHandlers;
    std::vector<TKeyShortcut> m_keyShortcuts;
};

// The running game's control while it lives; null otherwise.
TGameControl* GetGameControl();

// The tick of the last presented frame (32-bit milliseconds).
uint32_t LastPresentTick();
// True while the frame draws the scene and what the scene shader covers.
bool& SceneDrawingActive();
