#pragma once

// The Steam client, reached through a library of the layout in
// StoreClientApi.h that lies in the game's folder. A missing library is the
// usual case and stays silent; any failure leaves the wrapper uninitialised,
// and every operation then gives its failure value (-1 or false).

#include "platform/DynamicLibrary.h"
#include "platform/wxString.h"

#include <cstdint>
#include <memory>

namespace storeclient {
class TClient;
class TUserStats;
class TRemoteStorage;
class TFriends;
class TUser;
class TInput;
template <class T> class TV_CCallbackImpl;
struct DlcInstalled_t;
} // namespace storeclient

class TSteamSDK {
public:
    TSteamSDK();
    virtual ~TSteamSDK();
    TSteamSDK(const TSteamSDK&) = delete;
    TSteamSDK& operator=(const TSteamSDK&) = delete;

    // Loads "libsteam_api.so" from the folder (the game's), binds and
    // initialises it; once only.
    void Load(const wxString& gameFolder);

    bool IsInitialized() const { return m_userStats != nullptr; }
    int32_t GetStat(const wxString& name);
    bool SetStat(const wxString& name, int32_t value);
    bool ResetAllStats(bool achievementsToo);
    bool GetAchievement(const wxString& name);
    bool SetAchievement(const wxString& name);
    bool ClearAchievement(const wxString& name);
    bool OpenWebPage(const wxString& url);
    void RunFrame();
    void DeleteCloudFile(const wxString& path);

    const wxString& LibraryPath() const { return m_libraryPath; }
    bool HasRegisteredNotices() const { return m_noticesRegistered; }

private:
    struct TEntries;

    bool BindEntryPoints();
    bool Init();
    void ClearInterfaces();

    std::unique_ptr<storeclient::TV_CCallbackImpl<storeclient::DlcInstalled_t>> m_dlcInstalled;
    TDynamicLibrary m_library;
    wxString m_libraryPath;
    std::unique_ptr<TEntries> m_entries;
    bool m_loadTried = false;
    bool m_noticesRegistered = false;
    storeclient::TClient* m_client = nullptr;
    storeclient::TUserStats* m_userStats = nullptr;
    storeclient::TRemoteStorage* m_remoteStorage = nullptr;
    storeclient::TFriends* m_friends = nullptr;
    storeclient::TUser* m_user = nullptr;
    void* m_remotePlay = nullptr;
    storeclient::TInput* m_input = nullptr;
    int32_t m_pipe = -1;
    int32_t m_userHandle = -1;
};
