#pragma once

// What the running game's parts (actions, scene objects, scenes, entity
// systems, script attachments) ask of the game control: the game's state,
// its running characters, interfaces and texts, savegames, videos, the Lua
// handlers and behaviour lists, and the scene changes. The game control sits
// above those parts and implements this; it registers itself while it lives.
// Without it (the parts' own tests) GetGameServices is null. Main thread only.

#include "data/store/TTesObjRef.h"
#include "game/services/TViewport.h"
#include "game/services/TweenLists.h"
#include "platform/Geometry.h"
#include "platform/wxString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameBehaviour;
class TActionStarts;
class InterfaceBehaviour;
class SceneBehaviour;
class ScriptObject;
class TDialogDisplay;
class TFontManager;
class TGameClientSDK;
class TGameController;
class TGCharacter;
class THCharacter;
class THInterface;
class THScene;
class THText;
class TMSavegame;
struct TObjectUnderCursor;
class TSceneChanges;
class TSoundFFMPEG;
class TTessarlineGame;
struct SDL_Window;
struct TTextDisplay;

// The Lua functions a game registered, by kind.
struct TLuaHandlers {
    struct MouseHandler {
        std::string name;
        std::vector<int32_t> codes; // the mouse codes it wants
    };
    std::vector<std::string> mainLoop;
    std::vector<MouseHandler> mouse;
    std::vector<std::string> key;
    std::vector<std::string> engineEvent;
    std::vector<std::string> actionArea;

    void Clear() { *this = TLuaHandlers(); }
};

class TGameServices {
public:
    // What the game control owns.
    virtual TTessarlineGame* GetGame() const = 0;
    virtual TSoundFFMPEG* GetSound() const = 0;
    virtual TFontManager* GetFontManager() const = 0;
    virtual TGameController& GetGameController() = 0;
    virtual TGameClientSDK* GetGameClientSDK() const = 0;
    virtual TSceneChanges& GetSceneChanges() = 0;
    virtual TActionStarts& GetActionStarts() = 0;
    virtual THScene* GetActiveScene() const = 0;
    virtual TDialogDisplay& GetDialogDisplay() = 0;

    // Characters: instances of the character data objects. GetCharacter and
    // FindCharacter give the current character for an empty handle or an
    // object without an instance; FindCharacterOrNull gives null then.
    virtual THCharacter* GetCurrentCharacter() const = 0;
    virtual const std::vector<std::unique_ptr<THCharacter>>& GetCharacters() const = 0;
    virtual THCharacter* GetCharacter(const TTesObjRef& character) const = 0;
    THCharacter* FindCharacter(const TTesObjRef& character) const { return GetCharacter(character); }
    virtual THCharacter* FindCharacterOrNull(const TTesObjRef& character) const = 0;
    virtual THCharacter* GetScrollCharacter() const = 0;
    // One instance per character of the game, on its start scene; the first
    // character becomes current. False, logged, without characters or
    // without a first character among them.
    virtual bool CreateCharacters() = 0;
    virtual void SetCurrentCharacter(const TTesObjRef& character, bool withTransition,
                                     const TTesObjRef& scene) = 0;

    // Screen, window and input.
    virtual void GetScreenSize(int32_t& width, int32_t& height) const = 0;
    // The part of the window the game picture fills.
    virtual const TViewport& GetViewport() const = 0;
    // The player's window; null before it exists.
    virtual SDL_Window* GetWindow() const = 0;
    virtual const wxPoint& GetMousePosition() const = 0;
    virtual TObjectUnderCursor& GetObjectUnderCursor() = 0;
    // The entity of a data object's running instance; -1 when none.
    virtual int32_t GetEntityOfObject(const TTesObjRef& object) const = 0;
    virtual void MouseMoveHandler(int32_t code, const wxPoint& position) = 0;
    // The cursor of a cursor or button object becomes current, in the look
    // it has; the item the player holds is shown instead of the cursor, or
    // no more. Nothing before the cursor control exists.
    virtual void SetCursor(const TTesObjRef& object) = 0;
    virtual void SetItemCursor(const TTesObjRef& item) = 0;
    virtual void ClearItemCursor() = 0;

    // Every running interface, owned; the current character's, in drawing
    // order; the instance of an interface object.
    virtual const std::vector<std::unique_ptr<THInterface>>& GetInterfaces() const = 0;
    virtual std::vector<THInterface*> GetInterfaceList() const = 0;
    virtual THInterface* FindInterface(const TTesObjRef& interface) const = 0;
    virtual void UpdateInterfaces(bool placeAtMouse, THInterface* interface) = 0;
    virtual void RefreshHover() = 0;

    // The game file and savegames. A number 0 or more is a bookmark, -1 the
    // savegame selected in the menu on screen; SavegameExists also takes -2
    // (the menu's slot under the mouse) and -3 (any savegame file).
    virtual bool SwitchGame(const wxString& fileName, bool runStartAction) = 0;
    virtual bool RestartGame() = 0;
    virtual void SaveGame(int32_t number) = 0;
    // False, with the engine event "SavingSavegameFailed", when the data or
    // the container could not be written.
    virtual bool WriteSavegame(TMSavegame& slot) = 0;
    virtual bool LoadGame(int32_t number) = 0;
    virtual bool SavegameExists(int32_t number) = 0;
    virtual void DeleteSavegame(int32_t number) = 0;

    // Videos over the whole screen. soundMode: 0 pauses all audio (it stays
    // paused after), 1 pauses and resumes it, 2 leaves it, 3 stops all
    // sounds. False when videos are off or the name is empty.
    virtual bool PlayAVI(const wxString& file, bool fullScreen, int32_t soundMode) = 0;
    // The next picture of the playing video; false once it has ended.
    virtual bool UpdateVideo() = 0;
    virtual bool IsVideoPlaying() const = 0;
    virtual void SetVideosEnabled(bool enabled) = 0;

    // Running texts and dialogs.
    virtual void OpenDialog(const TTesObjRef& dialog) = 0;
    virtual void CloseDialog() = 0;
    // Ends or advances the current speech text, no sooner than the game's
    // least delay between skips.
    virtual void SkipText() = 0;
    // The speaker's first running text and the current speech text end; the
    // new text becomes the speech text when it is active.
    virtual void ShowSpeechText(const TTesObjRef& text, THCharacter* speaker,
                                const TTextDisplay& display) = 0;
    // A speaker already speaking starts nothing; an owner's older text is
    // replaced.
    virtual void ShowRunningText(const TTesObjRef& text, THCharacter* speaker,
                                 const TTextDisplay& display) = 0;
    virtual void ShowObjectText(const TTesObjRef& text, const TTesObjRef& owner,
                                const TTextDisplay& display) = 0;
    // Ends the first running text showing the text object, or the speech
    // text when it shows it.
    virtual void StopText(const TTesObjRef& text) = 0;
    virtual void StopBackgroundTextOf(const TTesObjRef& owner) = 0;
    virtual void SetSpeechText(std::unique_ptr<THText> text) = 0;
    // The character's speech text is active or one of its running texts is.
    virtual bool IsSpeaking(const TTesObjRef& character) const = 0;
    // The speech text shows the text object and is active.
    virtual bool IsCurrentText(const TTesObjRef& text) const = 0;
    // An active speech text, or a dialog on screen, holds the current
    // character where it is.
    virtual bool CanSkipText() const = 0;
    virtual bool HasTextWithoutOwner() const = 0;

    // Scrolling and interaction.
    // The glide toward the character stops where it is.
    virtual void ScrollToCharacter(THCharacter* character) = 0;
    // A skipped cutscene: walking characters arrive, a scroll under way ends,
    // and the interaction in progress is dropped.
    virtual void SkipCharacters() = 0;
    virtual void FinishScrollTo() = 0;
    virtual void ResetInteraction() = 0;

    // Registered Lua handlers; each Remove takes out the first entry of that
    // name, keeping the order of the rest, and is true when one went. A name
    // is held once; a mouse handler registered again keeps its first codes.
    // A name the saved form could not hold (with ";", ":", "," or "|") or an
    // empty one is refused with a warning: false.
    virtual TLuaHandlers& GetLuaHandlers() = 0;
    virtual bool AddMainLoopHandler(const std::string& name) = 0;
    virtual bool AddMouseEventHandler(const std::string& name, const std::vector<int32_t>& codes) = 0;
    virtual bool AddKeyEventHandler(const std::string& name) = 0;
    virtual bool AddEngineEventHandler(const std::string& name) = 0;
    virtual bool AddActionAreaHandler(const std::string& name) = 0;
    virtual bool RemoveMainLoopHandler(const std::string& name) = 0;
    virtual bool RemoveMouseEventHandler(const std::string& name) = 0;
    virtual bool RemoveKeyEventHandler(const std::string& name) = 0;
    virtual bool RemoveEngineEventHandler(const std::string& name) = 0;
    virtual bool RemoveActionAreaHandler(const std::string& name) = 0;

    // Tweens, timers and script behaviours.
    virtual TTweenLists& GetTweenLists() = 0;
    void AddVariableTween(const TTween& tween, const std::string& name) {
        GetTweenLists().AddVariableTween(tween, name);
    }
    void AddObjectTween(const ObjectTween& tween) { GetTweenLists().AddObjectTween(tween); }
    void AddScriptTween(const TTween& tween, ScriptObject* object) {
        GetTweenLists().AddScriptTween(tween, object);
    }
    virtual std::vector<GameBehaviour*>& GetGameBehaviours() = 0;
    // Every occurrence goes, each releasing one reference.
    virtual void RemoveGameBehaviour(GameBehaviour* behaviour) = 0;
    // Only the shown scene and the running interfaces keep behaviours; each
    // occurrence is destroyed and released.
    virtual void RemoveSceneBehaviour(const TTesObjRef& scene, SceneBehaviour* behaviour) = 0;
    virtual void RemoveInterfaceBehaviour(const TTesObjRef& interface, InterfaceBehaviour* behaviour) = 0;

    virtual void RequestQuit() = 0;
    virtual bool IsQuitRequested() const = 0;
    // The millisecond clock of the frame.
    virtual uint64_t GetTicks() const = 0;

protected:
    ~TGameServices() = default;
};

// The running game control while it lives; null otherwise.
TGameServices* GetGameServices();
void SetGameServices(TGameServices* services);
