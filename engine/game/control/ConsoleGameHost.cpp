// What the graphical debug console's Savegames, Overview, Lua Handlers and
// Sounds views ask of the running game.

#include "data/schema/GameXmlIds.h"
#include "game/control/DebugGameHost.h"
#include "game/control/TGameControl.h"
#include "game/entities/EPhysicsSystem.h"
#include "game/scenes/TMSavegame.h"
#include "platform/FileOperations.h"
#include "render/renderer/TRenderer.h"

#include <memory>

namespace {

std::unique_ptr<TMSavegame> MakeSlot(const TSavegameSlot& slot, TTessarline* game) {
    // A savegame's thumbnail is a sixth of the game's resolution.
    wxPoint size;
    if (game != nullptr) size = game->GetGameObject().GetPoint(xn::GameWindowResolution);
    return std::make_unique<TMSavegame>(slot.bookmark, slot.number, size.x / 6, size.y / 6, game);
}

void AppendSlots(bool bookmark, const std::vector<int32_t>& numbers, TTessarline* game,
                 std::vector<TSavegameSlot>& out) {
    for (int32_t number : numbers) {
        TSavegameSlot slot;
        slot.bookmark = bookmark;
        slot.number = number;
        slot.fileName = MakeSlot(slot, game)->GetFileName().ToUtf8();
        out.push_back(std::move(slot));
    }
}

} // namespace

void TDebugGameHost::ListSavegameSlots(std::vector<TSavegameSlot>& out) {
    std::vector<int32_t> bookmarks;
    std::vector<int32_t> savegames;
    ListBookmarkFiles(bookmarks);
    ListSavegameFiles(savegames);
    AppendSlots(true, bookmarks, GetGameRoot(), out);
    AppendSlots(false, savegames, GetGameRoot(), out);
}

bool TDebugGameHost::SavegameFileExists(int32_t number) {
    TSavegameSlot slot;
    slot.number = number;
    return MakeSlot(slot, GetGameRoot())->Exists();
}

bool TDebugGameHost::SaveSlot(const TSavegameSlot& slot) {
    if (GetGameRoot() == nullptr) return false;
    // A savegame's thumbnail is made from the screen capture, which only a
    // savegame menu takes as it opens: the console's save takes the frame
    // on the screen now (a capture held for a menu stays).
    TRenderer* renderer = GetRenderer();
    if (renderer != nullptr && !slot.bookmark) renderer->CaptureScreen(false);
    return m_control.WriteSavegame(*MakeSlot(slot, GetGameRoot()));
}

bool TDebugGameHost::LoadSlot(const TSavegameSlot& slot) {
    if (GetGameRoot() == nullptr) return false;
    const std::unique_ptr<TMSavegame> saved = MakeSlot(slot, GetGameRoot());
    saved->Load();
    return m_control.LoadSavegame(*saved);
}

bool TDebugGameHost::DeleteSlot(const TSavegameSlot& slot) {
    return MakeSlot(slot, GetGameRoot())->Delete();
}

void TDebugGameHost::SetPhysicsDrawBoxes(bool on) {
    SetPhysicsDebugDrawFlags(on);
}

void TDebugGameHost::ListLuaHandlerNames(std::vector<std::string>& out) {
    const TLuaHandlers& handlers = m_control.GetLuaHandlers();
    out.insert(out.end(), handlers.mainLoop.begin(), handlers.mainLoop.end());
    for (const TLuaHandlers::MouseHandler& handler : handlers.mouse)
        out.push_back(handler.name);
    out.insert(out.end(), handlers.key.begin(), handlers.key.end());
    out.insert(out.end(), handlers.engineEvent.begin(), handlers.engineEvent.end());
    const TTweenLists& tweens = m_control.GetTweenLists();
    for (const LuaVariableTween& tween : tweens.luaVariableTweens)
        out.push_back(tween.name);
    for (const ObjectTween& tween : tweens.objectTweens)
        out.emplace_back(tween.object.GetName().c_str());
    for (const LuaCodeTimer& timer : tweens.luaCodeTimers)
        out.push_back(timer.code);
}

TSoundFFMPEG* TDebugGameHost::GetSoundSystem() {
    return m_control.GetSound();
}
