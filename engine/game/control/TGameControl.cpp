#include "game/control/TGameControl.h"

#include "data/schema/TTessarlineGame.h"
#include "files/GameDataLoading.h"
#include "files/GameFileHooks.h"
#include "game/control/GameFile.h"
#include "game/control/GameWindow.h"
#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"
#include "sound/TSoundFFMPEG.h"

namespace {

TGameControl* gameControl = nullptr;

} // namespace

TGameControl::TGameControl()
    : m_sound(std::make_unique<TSoundFFMPEG>()), m_game(std::make_unique<TTessarlineGame>()) {
    gameControl = this;
}

TGameControl::~TGameControl() {
    if (gameControl == this) gameControl = nullptr;
}

TGameControl* GetGameControl() {
    return gameControl;
}

bool TGameControl::OpenGameFile(wxString& name, wxString& password, bool) {
    m_gamePath = ResolveGamePath(name);
    if (GetLogLevel() >= 2) Log(2, L"m_gamePath: %s", m_gamePath.wc_str());
    if (m_gamePath.IsEmpty() || !PrepareGameFile(m_gamePath, name, password)) return false;
    if (!FileExists(m_gamePath)) return false;
    ChangeToPathDirectory(m_gamePath);
    SetGameFolder(GetPathDirectory(m_gamePath));
    return m_game->LoadProject(name, password, 0, 0, nullptr, nullptr, nullptr);
}

bool TGameControl::LoadGameData(const wxString& projectName, const wxString& password, const wxString&,
                                const wxString&, bool, const std::function<bool()>& createWindow) {
    // The first pass of OpenGameFile kept what it read; this one finishes the
    // data and brings it up to the current version.
    if (!::LoadGameData(m_game.get(), projectName, password, 1, false, nullptr, nullptr)) {
        if (GetLogLevel() >= 0) Log(0, L"Error loading game data from file '%s'", m_gamePath.wc_str());
        return false;
    }
    if (GameWindow == nullptr && !(createWindow && createWindow())) return false;
    return true;
}

bool TGameControl::LoadStartSavegame(int64_t number) {
    m_startSavegame = number;
    // Savegame slots do not exist yet: nothing is loaded, and the game starts
    // without its start action.
    return false;
}
