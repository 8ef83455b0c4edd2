// A store-client library for the tests: it keeps statistics and achievements
// in memory and records what the player asks of it. Built in variants that
// lack the callback-run entry or report no connection.

#include "game/services/StoreClientApi.h"

#include <cstring>
#include <map>
#include <string>

namespace {

namespace sc = storeclient;

// This state belongs to the loaded library image and is shared by the interface objects and the
// exported functions below. No export resets all of it, so a test that needs a clean start needs a
// freshly loaded image.
std::map<std::string, int32_t> stats;
std::map<std::string, bool> achievements;
std::string lastDeleted, lastPage;
int32_t inputFrames = 0;
int32_t storeCount = 0;
// Not owned: it points at the callback object of whoever registered last.
sc::CCallbackBase* registered = nullptr;

class TFakeStats final : public sc::TUserStats {
public:
    // An unknown name gives false and leaves the output untouched, so a caller can tell it from a
    // stored 0.
    bool GetStat(const char* name, int32_t* value) override {
        const auto found = stats.find(name);
        if (found == stats.end()) return false;
        *value = found->second;
        return true;
    }
    bool SetStat(const char* name, int32_t value) override {
        stats[name] = value;
        return true;
    }
    bool StoreStats() override {
        ++storeCount;
        return true;
    }
    // Names are removed, not zeroed: after a reset GetStat fails until the next SetStat.
    bool ResetAllStats(bool achievementsToo) override {
        stats.clear();
        if (achievementsToo) achievements.clear();
        return true;
    }
    bool GetAchievement(const char* name, bool* achieved) override {
        const auto found = achievements.find(name);
        if (found == achievements.end()) return false;
        *achieved = found->second;
        return true;
    }
    bool SetAchievement(const char* name) override {
        achievements[name] = true;
        return true;
    }
    // The entry stays with the value false. GetAchievement then succeeds and reports it as not
    // achieved, whereas a name never set makes the call itself fail.
    bool ClearAchievement(const char* name) override {
        achievements[name] = false;
        return true;
    }
};

class TFakeStorage final : public sc::TRemoteStorage {
public:
    bool FileDelete(const char* file) override {
        lastDeleted = file;
        return true;
    }
};

class TFakeFriends final : public sc::TFriends {
public:
    void ActivateGameOverlayToWebPage(const char* url, int32_t) override { lastPage = url; }
};

class TFakeUser final : public sc::TUser {
public:
    // Never logged on, which makes the player take its path for a failed statistics request while
    // statistics still work here.
    bool LoggedOn() override { return false; }
};

class TFakeInput final : public sc::TInput {
public:
    bool Init(bool) override { return true; }
    void RunFrame(bool) override { ++inputFrames; }
};

TFakeStats fakeStats;
TFakeStorage fakeStorage;
TFakeFriends fakeFriends;
TFakeUser fakeUser;
TFakeInput fakeInput;
// Only its address is handed out, as a non-null answer for an interface that has no class here.
int remotePlay = 0;

class TFakeClient final : public sc::TClient {
public:
    // Versions must match exactly; others get null. Each object is cast to its interface type
    // before it becomes a void pointer, because the caller casts back to that interface and not to
    // the derived class.
    void* GetInterface(int32_t, int32_t, const char* version) override {
        const std::string v = version;
        if (v == "STEAMUSERSTATS_INTERFACE_VERSION013") return static_cast<sc::TUserStats*>(&fakeStats);
        if (v == "STEAMREMOTESTORAGE_INTERFACE_VERSION016") return static_cast<sc::TRemoteStorage*>(&fakeStorage);
        if (v == "SteamFriends018") return static_cast<sc::TFriends*>(&fakeFriends);
        if (v == "SteamUser023") return static_cast<sc::TUser*>(&fakeUser);
        if (v == "STEAMREMOTEPLAY_INTERFACE_VERSION004") return &remotePlay;
        if (v == "SteamInput007") return static_cast<sc::TInput*>(&fakeInput);
        return nullptr;
    }
};

TFakeClient fakeClient;

} // namespace

extern "C" {

// Gives 0, the success code, only for the expected version text. The comparison ends at the first
// terminator, so it covers just the first name in a block of several.
__attribute__((visibility("default"))) int32_t SteamInternal_SteamAPI_Init(const char* versions, char*) {
    return std::strcmp(versions, "SteamUtils011") == 0 ? 0 : 1;
}
__attribute__((visibility("default"))) void SteamAPI_Shutdown() {}
// Runs the caller's init once per record: counter 0 means not yet filled, and later calls skip it.
// The result is the address of the value field, not the value, so callers must look through it
// once more.
__attribute__((visibility("default"))) void* SteamInternal_ContextInit(sc::TContextRecord* record) {
    if (record->counter == 0) {
        record->init(&record->value);
        record->counter = 1;
    }
    return &record->value;
}
__attribute__((visibility("default"))) void* SteamInternal_CreateInterface(const char* version) {
    return std::strcmp(version, "SteamClient023") == 0 ? static_cast<sc::TClient*>(&fakeClient) : nullptr;
}
__attribute__((visibility("default"))) int32_t SteamAPI_GetHSteamPipe() {
#ifdef FAKE_NO_CONNECTION
    // Init still succeeds in this variant, so the player finds out only by asking for the pipe.
    return -1;
#else
    return 1;
#endif
}
__attribute__((visibility("default"))) int32_t SteamAPI_GetHSteamUser() {
    return 1;
}
#ifndef FAKE_NO_RUN_CALLBACKS
// Left out of one variant altogether, so that looking the symbol up fails while the other entries
// are found.
__attribute__((visibility("default"))) void SteamAPI_RunCallbacks() {}
#endif
__attribute__((visibility("default"))) void SteamAPI_RegisterCallback(sc::CCallbackBase* callback,
                                                                      int32_t id) {
    // The id is written into the caller's object, and FakeStore_RegisteredId reads it back through
    // the kept pointer. The object must therefore still exist when that is called.
    callback->callbackId = id;
    registered = callback;
}

// What the tests read back.
__attribute__((visibility("default"))) const char* FakeStore_LastDeleted() {
    // Points into the global string, so it holds only until the next deletion.
    return lastDeleted.c_str();
}
__attribute__((visibility("default"))) const char* FakeStore_LastPage() {
    return lastPage.c_str();
}
__attribute__((visibility("default"))) int32_t FakeStore_InputFrames() {
    return inputFrames;
}
__attribute__((visibility("default"))) int32_t FakeStore_RegisteredId() {
    // 0 stands for no registration.
    return registered ? registered->callbackId : 0;
}
}
