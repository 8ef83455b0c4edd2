#pragma once

// The one object that owns the running game in the player, from start-up to
// shut-down. It grows with the game's layers: so far it holds the game data
// root and the sound system, opens and loads the game file, and takes the
// frame pump's inputs and flags. The per-frame update, the drawing and the
// handlers that need scenes, scripts or videos do nothing until those exist.

#include "game/control/TGameController.h"
#include "platform/Geometry.h"
#include "platform/wxString.h"

#include <cstdint>
#include <functional>
#include <memory>

class TSoundFFMPEG;
class TTessarlineGame;
union SDL_Event;

class TGameControl {
public:
    TGameControl();
    ~TGameControl();
    TGameControl(const TGameControl&) = delete;
    TGameControl& operator=(const TGameControl&) = delete;

    TTessarlineGame* GetGame() const { return m_game.get(); }
    TTessarlineGame* GetGameRoot() const { return m_game.get(); }
    // Shut-down deletes the root after the control.
    std::unique_ptr<TTessarlineGame> ReleaseGameRoot() { return std::move(m_game); }
    TSoundFFMPEG* GetSound() const { return m_sound.get(); }
    TGameController& GetGameController() { return m_gameController; }
    const wxString& GetGamePath() const { return m_gamePath; }

    // Resolves the game path, recognises the file by its first four bytes,
    // opens a composed game and loads the project data. name becomes the
    // project name the loader used; password the one it was read with.
    bool OpenGameFile(wxString& name, wxString& password, bool showLoading);
    // Reads the rest of the game into the data. createWindow is used only
    // when no window exists yet.
    bool LoadGameData(const wxString& projectName, const wxString& password, const wxString& language,
                      const wxString& speechLanguage, bool showLoading,
                      const std::function<bool()>& createWindow);
    void RegisterGameEventHandler() {}
    void ResetSceneAndSounds() {}
    void RunStartAction() {}
    // Start-up's savegame: the slot of that number replaces the start action.
    bool LoadStartSavegame(int64_t number);
    int64_t GetStartSavegame() const { return m_startSavegame; }
    void SwitchToStartScene(const wxString&) {}
    void PlayAVI(const wxString&, bool, int32_t) {}

    // The frame.
    void MainLoop() {}
    void DrawFrame(bool) { m_skipNextUpdate = false; }
    void MouseMoveHandler(int32_t, const wxPoint&) {}
    void KeyEventHandler(int32_t, const wxString&, int32_t, uint16_t, bool, int32_t) {}
    void OnPadAxis(int32_t, int32_t, int32_t) {}
    void OnPadButtonDown(int32_t, const SDL_Event&) {}
    void OnPadButtonUp(int32_t, const SDL_Event&) {}
    bool PassEventToVideo(const SDL_Event&) { return false; }
    void PauseSceneVideos() {}
    void ResumeSceneVideos() {}
    void UpdateResolution() {}

    void SkipNextUpdate() { m_skipNextUpdate = true; }
    void SetVideosEnabled(bool enabled) { m_videosEnabled = enabled; }
    bool AreVideosEnabled() const { return m_videosEnabled; }
    bool IsVideoPlaying() const { return m_videoPlaying; }
    void StopVideo() { m_videoPlaying = false; }
    void RequestQuit() { m_quitRequested = true; }
    bool IsQuitRequested() const { return m_quitRequested; }
    void MarkSceneSwitched() { m_sceneSwitched = true; }
    bool TakeSceneSwitched() {
        bool switched = m_sceneSwitched;
        m_sceneSwitched = false;
        return switched;
    }

    // Set by scripts and by the window's focus.
    bool pauseEngineUpdate = false;
    bool pauseMainLoops = false;
    bool pauseOnFocusLost = true;

private:
    std::unique_ptr<TSoundFFMPEG> m_sound;
    std::unique_ptr<TTessarlineGame> m_game;
    TGameController m_gameController;
    wxString m_gamePath;
    int64_t m_startSavegame = -1;
    bool m_skipNextUpdate = false;
    bool m_quitRequested = false;
    bool m_sceneSwitched = false;
    bool m_videosEnabled = true;
    bool m_videoPlaying = false;
};

// The running game's control while it lives; null otherwise.
TGameControl* GetGameControl();
