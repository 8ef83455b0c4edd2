/*
 * Declares one object that serves two interfaces, so that the console and the overlay look at the
 * same game control. The console's methods both query and change the game, while the overlay's
 * methods only collect what is to be drawn. The implementation is split over two source files,
 * along the groups marked in the class.
 */
#pragma once

// The running game as the debug console and the scene debug overlay see it:
// the game control registers one at its construction and takes it back at
// its destruction. Main thread only.

#include "debug/ConsoleHost.h"
#include "debug/SceneDebugOverlay.h"

class TGameControl;

class TDebugGameHost final : public TConsoleHost, public TSceneOverlaySource {
public:
    // Keeps a reference to control, which must therefore outlive this object.
    explicit TDebugGameHost(TGameControl& control);
    ~TDebugGameHost() override;
    // Not copyable: a copy's destructor would clear the global registration while the original is
    // still in use.
    TDebugGameHost(const TDebugGameHost&) = delete;
    TDebugGameHost& operator=(const TDebugGameHost&) = delete;

    // The console's side.
    TTessarline* GetGameRoot() override;
    TFontManager* GetFontManager() override;
    void GetScreenSize(int32_t& width, int32_t& height) override;
    wxPoint GetPointerPosition() override;
    TTesObjRef GetCurrentCharacter() override;
    void SetCurrentCharacter(const TTesObjRef& character) override;
    TTesObjRef GetRunningCharacter(const TTesObjRef& character) override;
    TTesObjRef GetActiveScene() override;
    void RequestSceneChange(const TTesObjRef& scene) override;
    void RequestSceneChangeToObject(const TTesObjRef& character, const TTesObjRef& object) override;
    void SetCharacterToObject(const TTesObjRef& character, const TTesObjRef& object) override;
    void PlayAnimation(const TTesObjRef& owner, const TTesObjRef& animation) override;
    TTesObjRef FindRunningActionByName(const wxString& name) override;
    TTesObjRef FindRunningActionById(int32_t id) override;
    void StopAction(const TTesObjRef& action) override;
    // The List and Dump methods append to the caller's vector and do not empty it first.
    void ListRunningActionObjects(TObjectVector& out) override;
    void DumpRunningActions(std::vector<wxString>& lines) override;
    TTesObjRef FindRunningAnimationByName(const wxString& name) override;
    TTesObjRef FindRunningAnimationById(int32_t id) override;
    void StopAnimation(const TTesObjRef& animation) override;
    void HideAnimation(const TTesObjRef& animation) override;
    void ListRunningAnimationObjects(TObjectVector& out) override;
    void DumpRunningAnimations(std::vector<wxString>& lines, bool preloadedOnly) override;
    int32_t GetRunningAnimationCount() override;
    void DrawAnimationDetails(int32_t index, const wxPoint& position, uint32_t color, float alpha,
                              std::vector<wxString>& lines) override;
    void LoadGame(int32_t slot) override;
    void SaveGame(int32_t slot) override;
    void LoadFromSavegame(int32_t slot) override;
    // The graphical console's side (ConsoleGameHost.cpp).
    void ListSavegameSlots(std::vector<TSavegameSlot>& out) override;
    bool SavegameFileExists(int32_t number) override;
    // Saving and loading a slot give false at once when no game is loaded.
    bool SaveSlot(const TSavegameSlot& slot) override;
    bool LoadSlot(const TSavegameSlot& slot) override;
    // Unlike saving and loading, deleting does not require a loaded game.
    bool DeleteSlot(const TSavegameSlot& slot) override;
    void SetPhysicsDrawBoxes(bool on) override;
    void ListLuaHandlerNames(std::vector<std::string>& out) override;
    TSoundFFMPEG* GetSoundSystem() override;

    // The overlay's side.
    wxPoint MousePosition() override;
    wxPoint PointerPosition() override;
    void InteractionAreas(std::vector<TOverlayArea>& out) override;
    // Check the result before using ways: on false its pointers have not been set by this call.
    bool RunningCharacters(std::vector<TOverlayCharacter>& out, TOverlayWays& ways) override;
    // The pointers lead to polygon lists owned by the scene's action areas.
    void ActionAreas(std::vector<const TPtrList*>& out) override;

private:
    // Not owned; set once at construction.
    TGameControl& m_control;
};
