#pragma once

// The running game as the game control holds it, for the parts below the
// control: the game data root and what else the control owns (sound, fonts,
// pads, store clients, the tween lists), the shown scene, the screen, window
// and input, videos, the view's scrolling and the interaction in progress,
// and the frame's clock.

#include "data/store/TTesObjRef.h"
#include "game/services/TViewport.h"
#include "game/services/TweenLists.h"
#include "platform/Geometry.h"
#include "platform/wxString.h"

#include <cstdint>
#include <string>

class ScriptObject;
class TFontManager;
class TGameClientSDK;
class TGameController;
class THScene;
class TSoundFFMPEG;
class TTessarlineGame;
struct SDL_Window;
struct TObjectUnderCursor;

class TGameState {
public:
    // What the game control owns.
    virtual TTessarlineGame* GetGame() const = 0;
    virtual TSoundFFMPEG* GetSound() const = 0;
    virtual TFontManager* GetFontManager() const = 0;
    virtual TGameController& GetGameController() = 0;
    virtual TGameClientSDK* GetGameClientSDK() const = 0;
    virtual THScene* GetActiveScene() const = 0;

    // Screen, window and input.
    virtual void GetScreenSize(int32_t& width, int32_t& height) const = 0;
    // The part of the window the game picture fills.
    virtual const TViewport& GetViewport() const = 0;
    // The player's window; null before it exists.
    virtual SDL_Window* GetWindow() const = 0;
    virtual const wxPoint& GetMousePosition() const = 0;
    virtual TObjectUnderCursor& GetObjectUnderCursor() = 0;
    // The cursor of a cursor or button object becomes current, in the look
    // it has; the item the player holds is shown instead of the cursor, or
    // no more. Nothing before the cursor control exists.
    virtual void SetCursor(const TTesObjRef& object) = 0;
    virtual void SetItemCursor(const TTesObjRef& item) = 0;
    virtual void ClearItemCursor() = 0;

    // Videos over the whole screen. soundMode: 0 pauses all audio (it stays
    // paused after), 1 pauses and resumes it, 2 leaves it, 3 stops all
    // sounds. False when videos are off or the name is empty.
    virtual bool PlayAVI(const wxString& file, bool fullScreen, int32_t soundMode) = 0;
    virtual bool IsVideoPlaying() const = 0;

    // Scrolling and interaction.
    // A skipped cutscene: walking characters arrive, a scroll under way ends,
    // and the interaction in progress is dropped.
    virtual void SkipCharacters() = 0;
    virtual void FinishScrollTo() = 0;
    virtual void ResetInteraction() = 0;

    // Tweens and timers.
    virtual TTweenLists& GetTweenLists() = 0;
    void AddVariableTween(const TTween& tween, const std::string& name) {
        GetTweenLists().AddVariableTween(tween, name);
    }
    void AddObjectTween(const ObjectTween& tween) { GetTweenLists().AddObjectTween(tween); }
    void AddScriptTween(const TTween& tween, ScriptObject* object) {
        GetTweenLists().AddScriptTween(tween, object);
    }

    virtual void RequestQuit() = 0;
    // The millisecond clock of the frame.
    virtual uint64_t GetTicks() const = 0;

protected:
    ~TGameState() = default;
};

// The running game control's; null when none runs.
TGameState* GetGameState();
