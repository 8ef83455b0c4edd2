#include "game/services/TSteamSDK.h"

#include "game/services/StoreClientApi.h"
#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"

#include <string>

namespace sc = storeclient;

namespace {

// The interface versions this player is built against, one block of
// NUL-terminated names ending with an empty name.
constexpr char kInterfaceVersions[] =
    "SteamUtils011\0SteamNetworkingUtils004\0STEAMAPPS_INTERFACE_VERSION009\0SteamController008\0"
    "SteamFriends018\0STEAMHTMLSURFACE_INTERFACE_VERSION_005\0STEAMHTTP_INTERFACE_VERSION003\0"
    "SteamInput007\0STEAMINVENTORY_INTERFACE_V003\0SteamMatchMakingServers003\0SteamMatchMaking009\0"
    "STEAMMUSIC_INTERFACE_VERSION001\0SteamNetworkingMessages002\0SteamNetworkingSockets013\0"
    "SteamNetworking006\0STEAMPARENTALSETTINGS_INTERFACE_VERSION001\0SteamParties002\0"
    "STEAMREMOTEPLAY_INTERFACE_VERSION004\0STEAMREMOTESTORAGE_INTERFACE_VERSION016\0"
    "STEAMSCREENSHOTS_INTERFACE_VERSION003\0STEAMUGC_INTERFACE_VERSION021\0"
    "STEAMUSERSTATS_INTERFACE_VERSION013\0SteamUser023\0STEAMVIDEO_INTERFACE_V007\0";

constexpr int32_t kDlcInstalledNotice = 1005;

// The create-interface entry the context record's initialiser calls.
sc::CreateInterfaceFn createInterface = nullptr;

void CreateClientInterface(void** value) {
    *value = createInterface ? createInterface("SteamClient023") : nullptr;
}

sc::TContextRecord clientContext{&CreateClientInterface, 0, nullptr};

void LogMissing(const wchar_t* format, const wxString& path) {
    if (GetLogLevel() >= 0) Log(0, format, path.wc_str());
}

} // namespace

struct TSteamSDK::TEntries {
    sc::InitFn init = nullptr;
    sc::ShutdownFn shutdown = nullptr;
    sc::RunCallbacksFn runCallbacks = nullptr;
    sc::RegisterCallbackFn registerCallback = nullptr;
    sc::HandleFn pipe = nullptr;
    sc::HandleFn user = nullptr;
    sc::ContextInitFn contextInit = nullptr;
    sc::CreateInterfaceFn createInterface = nullptr;
};

// The downloadable-content notice: nothing is done with it.
TSteamSDK::TSteamSDK()
    : m_dlcInstalled(std::make_unique<sc::TV_CCallbackImpl<sc::DlcInstalled_t>>([](sc::DlcInstalled_t*) {})),
      m_entries(std::make_unique<TEntries>()) {}

// The library stays loaded: the client may still hold our callback.
TSteamSDK::~TSteamSDK() {
    if (m_entries->shutdown) m_entries->shutdown();
}

void TSteamSDK::Load(const wxString& gameFolder) {
    if (m_loadTried) return;
    m_loadTried = true;
    // Only the game's own folder: never the working directory or the loader's search path.
    if (gameFolder.IsEmpty()) return;
    m_libraryPath = gameFolder;
    if (!m_libraryPath.EndsWith(L"/")) m_libraryPath += L"/";
    m_libraryPath += FindLibraryPath(L"steam_api");
    if (!FileExists(m_libraryPath)) return;
    if (!m_library.Load(m_libraryPath, 0)) {
        if (GetLogLevel() >= 0) Log(0, L"Unable to load dll: %s", m_libraryPath.wc_str());
        return;
    }
    if (GetLogLevel() > 1) Log(2, L"Loaded steam library.");
    if (BindEntryPoints() && !Init()) ClearInterfaces();
}

bool TSteamSDK::BindEntryPoints() {
    const auto bind = [&](auto& entry, const wchar_t* symbol, const wchar_t* missing) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(m_library.GetSymbol(symbol));
        if (!entry) LogMissing(missing, m_libraryPath);
    };
    TEntries& e = *m_entries;
    bind(e.init, L"SteamInternal_SteamAPI_Init", L"SteamAPI_Init not found in: %s");
    bind(e.shutdown, L"SteamAPI_Shutdown", L"SteamAPI_Shutdown not found in: %s");
    bind(e.contextInit, L"SteamInternal_ContextInit", L"SteamInternal_ContextInit not found in: %s");
    bind(e.createInterface, L"SteamInternal_CreateInterface", L"SteamInternal_CreateInterface not found in: %s");
    bind(e.pipe, L"SteamAPI_GetHSteamPipe", L"SteamAPI_GetHSteamPipe not found in: %s");
    bind(e.user, L"SteamAPI_GetHSteamUser", L"SteamAPI_GetHSteamUser not found in: %s");
    bind(e.runCallbacks, L"SteamAPI_RunCallbacks", L"SteamAPI_RunCallbacks not found in: %s");
    bind(e.registerCallback, L"SteamAPI_RegisterCallback", L"SteamAPI_RegisterCallback not found in: %s");
    return e.init && e.shutdown && e.pipe && e.user && e.contextInit && e.createInterface;
}

bool TSteamSDK::Init() {
    TEntries& e = *m_entries;
    if (e.init(kInterfaceVersions, nullptr) != 0) {
        if (GetLogLevel() > 0) Log(1, L"Failed to initialize Steam API.");
        return false;
    }
    createInterface = e.createInterface;
    void** value = static_cast<void**>(e.contextInit(&clientContext));
    m_client = static_cast<sc::TClient*>(value ? *value : nullptr);
    if (!m_client) {
        if (GetLogLevel() > 1) Log(2, L"Steam client not active.");
        return false;
    }
    m_pipe = e.pipe();
    m_userHandle = e.user();
    if (m_pipe == -1 || m_userHandle == -1) {
        if (GetLogLevel() > 1) Log(2, L"Steam: No connection possible");
        return false;
    }
    if (e.registerCallback) {
        e.registerCallback(m_dlcInstalled.get(), kDlcInstalledNotice);
        m_noticesRegistered = true;
    }
    const auto get = [&](const char* version) { return m_client->GetInterface(m_userHandle, m_pipe, version); };
    m_userStats = static_cast<sc::TUserStats*>(get("STEAMUSERSTATS_INTERFACE_VERSION013"));
    if (!m_userStats) return false;
    m_remoteStorage = static_cast<sc::TRemoteStorage*>(get("STEAMREMOTESTORAGE_INTERFACE_VERSION016"));
    if (!m_remoteStorage) return false;
    m_friends = static_cast<sc::TFriends*>(get("SteamFriends018"));
    if (!m_friends) return false;
    m_user = static_cast<sc::TUser*>(get("SteamUser023"));
    if (!m_user) return false;
    m_remotePlay = get("STEAMREMOTEPLAY_INTERFACE_VERSION004");
    if (!m_remotePlay) return false;
    m_input = static_cast<sc::TInput*>(get("SteamInput007"));
    if (!m_input) return false;
    m_input->Init(false);
    m_input->RunFrame(true);
    if (!m_user->LoggedOn() && GetLogLevel() >= 0) Log(0, L"Steam: RequestCurrentStats failed");
    return true;
}

void TSteamSDK::ClearInterfaces() {
    m_client = nullptr;
    m_user = nullptr;
    m_userStats = nullptr;
    m_remoteStorage = nullptr;
    m_friends = nullptr;
    m_remotePlay = nullptr;
}

int32_t TSteamSDK::GetStat(const wxString& name) {
    int32_t value = 0;
    if (!m_userStats || !m_userStats->GetStat(name.ToUtf8().c_str(), &value)) return -1;
    return value;
}

bool TSteamSDK::SetStat(const wxString& name, int32_t value) {
    if (!m_userStats || !m_userStats->SetStat(name.ToUtf8().c_str(), value)) return false;
    return m_userStats->StoreStats();
}

bool TSteamSDK::ResetAllStats(bool achievementsToo) {
    if (!m_userStats || !m_userStats->ResetAllStats(achievementsToo)) return false;
    return m_userStats->StoreStats();
}

bool TSteamSDK::GetAchievement(const wxString& name) {
    bool achieved = false;
    if (!m_userStats || !m_userStats->GetAchievement(name.ToUtf8().c_str(), &achieved)) return false;
    return achieved;
}

bool TSteamSDK::SetAchievement(const wxString& name) {
    if (!m_userStats || !m_userStats->SetAchievement(name.ToUtf8().c_str())) return false;
    return m_userStats->StoreStats();
}

bool TSteamSDK::ClearAchievement(const wxString& name) {
    if (!m_userStats || !m_userStats->ClearAchievement(name.ToUtf8().c_str())) return false;
    return m_userStats->StoreStats();
}

bool TSteamSDK::OpenWebPage(const wxString& url) {
    if (!m_friends) return false;
    m_friends->ActivateGameOverlayToWebPage(url.ToUtf8().c_str(), 0);
    return true;
}

void TSteamSDK::RunFrame() {
    if (m_input) m_input->RunFrame(true);
}

void TSteamSDK::DeleteCloudFile(const wxString& path) {
    if (!m_remoteStorage) return;
    const wxString normal = NormalizePathCopy(path);
    if (!m_remoteStorage->FileDelete(normal.ToUtf8().c_str()) && GetLogLevel() > 0)
        Log(1, L"Delete savegame from steam cloud failed");
}
