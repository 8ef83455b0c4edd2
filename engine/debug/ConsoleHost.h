#pragma once

// What the debug console and the overlays need of the running game, which
// sits above this library: the game control implements it and registers
// itself at start-up. The defaults answer as a player without a game does
// (no root, no character, nothing running), so this library's own tests and
// a player before its game loads need nothing more. Main thread only.

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"
#include "platform/wxString.h"

#include <cstdint>
#include <string>
#include <vector>

class TFontManager;
class TSoundFFMPEG;
class TTessarline;

// A savegame or bookmark slot on disk.
struct TSavegameSlot {
    bool bookmark = false;
    int32_t number = 0;
    std::string fileName;
};

// One line of the statistics overlay's sound list.
struct TSoundItemInfo {
    wxString name;
    int32_t dataBytes = 0;
    float volume = 0.0f;
    int32_t length = 0;
    int32_t position = 0;
    bool playing = false;
    bool looping = false;
    // 0 stopped, 1 paused, 2 playing, anything else none.
    int32_t state = -1;
};

class TConsoleHost {
public:
    virtual ~TConsoleHost() = default;

    virtual TTessarline* GetGameRoot() { return nullptr; }
    virtual TFontManager* GetFontManager() { return nullptr; }
    virtual void GetScreenSize(int32_t& width, int32_t& height) { width = height = 0; }
    // The pointer as the game keeps it for the cursor.
    virtual wxPoint GetPointerPosition() { return wxPoint(); }

    // Characters and scenes, as data objects.
    virtual TTesObjRef GetCurrentCharacter() { return TTesObjRef(); }
    virtual void SetCurrentCharacter(const TTesObjRef&) {}
    // The data object of the character's running instance (the current
    // character's when it has none).
    virtual TTesObjRef GetRunningCharacter(const TTesObjRef& character) { return character; }
    virtual TTesObjRef GetActiveScene() { return TTesObjRef(); }
    virtual void RequestSceneChange(const TTesObjRef&) {}
    virtual void RequestSceneChangeToObject(const TTesObjRef&, const TTesObjRef&) {}
    virtual void SetCharacterToObject(const TTesObjRef&, const TTesObjRef&) {}
    // The animation of a scene object or character, played by it.
    virtual void PlayAnimation(const TTesObjRef& /*owner*/, const TTesObjRef& /*animation*/) {}

    // Running actions and animations, found by their data object's name or id.
    virtual TTesObjRef FindRunningActionByName(const wxString&) { return TTesObjRef(); }
    virtual TTesObjRef FindRunningActionById(int32_t) { return TTesObjRef(); }
    virtual void StopAction(const TTesObjRef&) {}
    virtual void ListRunningActionObjects(TObjectVector&) {}
    virtual void DumpRunningActions(std::vector<wxString>&) {}
    virtual TTesObjRef FindRunningAnimationByName(const wxString&) { return TTesObjRef(); }
    virtual TTesObjRef FindRunningAnimationById(int32_t) { return TTesObjRef(); }
    // Unloads every running instance of the animation.
    virtual void StopAnimation(const TTesObjRef&) {}
    virtual void HideAnimation(const TTesObjRef&) {}
    virtual void ListRunningAnimationObjects(TObjectVector&) {}
    virtual void DumpRunningAnimations(std::vector<wxString>&, bool /*preloadedOnly*/) {}
    virtual int64_t GetRunningAnimationMemory() { return 0; }
    virtual int32_t GetRunningAnimationCount() { return 0; }
    // Draws running animation number index at the position; its detail lines.
    virtual void DrawAnimationDetails(int32_t, const wxPoint&, uint32_t, float, std::vector<wxString>& lines) {
        lines.push_back(L"Invalid Animation");
    }

    // Sounds.
    virtual void DumpSounds(std::vector<wxString>&) {}
    virtual void GetSoundItems(std::vector<TSoundItemInfo>&) {}

    // Bookmarks and savegames by slot number.
    virtual void LoadGame(int32_t) {}
    virtual void SaveGame(int32_t) {}
    virtual void LoadFromSavegame(int32_t) {}

    // The graphical console's Savegames view: the slots on disk (bookmarks,
    // then savegames), whether a savegame file of a number exists, and
    // saving into (a new savegame takes the frame's thumbnail), loading and
    // deleting a slot; false when it failed (logged by the game).
    virtual void ListSavegameSlots(std::vector<TSavegameSlot>&) {}
    virtual bool SavegameFileExists(int32_t) { return false; }
    virtual bool SaveSlot(const TSavegameSlot&) { return false; }
    virtual bool LoadSlot(const TSavegameSlot&) { return false; }
    virtual bool DeleteSlot(const TSavegameSlot&) { return false; }

    // The physics debug drawing adds bounding boxes ("show aabbs").
    virtual void SetPhysicsDrawBoxes(bool) {}
    // The names of the Lua main-loop, mouse, key and engine-event handlers,
    // the running variable and object tweens and the delayed calls by name.
    virtual void ListLuaHandlerNames(std::vector<std::string>&) {}
    // The sound system, or null.
    virtual TSoundFFMPEG* GetSoundSystem() { return nullptr; }
};

// The registered host, or the defaults. Null unregisters.
TConsoleHost& ConsoleHost();
void SetConsoleHost(TConsoleHost* host);
