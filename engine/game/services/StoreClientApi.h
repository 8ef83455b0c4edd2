#pragma once

// What the player expects of a store-client library that it loads at run
// time: the C entry points it looks up by name and the interfaces their
// client hands out. The layout is this player's own; a library built for it
// implements these classes.

#include <cstdint>

namespace storeclient {

class TUserStats {
public:
    virtual bool GetStat(const char* name, int32_t* value) = 0;
    virtual bool SetStat(const char* name, int32_t value) = 0;
    virtual bool StoreStats() = 0;
    virtual bool ResetAllStats(bool achievementsToo) = 0;
    virtual bool GetAchievement(const char* name, bool* achieved) = 0;
    virtual bool SetAchievement(const char* name) = 0;
    virtual bool ClearAchievement(const char* name) = 0;

protected:
    ~TUserStats() = default;
};

class TRemoteStorage {
public:
    virtual bool FileDelete(const char* file) = 0;

protected:
    ~TRemoteStorage() = default;
};

class TFriends {
public:
    virtual void ActivateGameOverlayToWebPage(const char* url, int32_t mode) = 0;

protected:
    ~TFriends() = default;
};

class TUser {
public:
    virtual bool LoggedOn() = 0;

protected:
    ~TUser() = default;
};

class TInput {
public:
    virtual bool Init(bool explicitlyCallRunFrame) = 0;
    virtual void RunFrame(bool reservedValue) = 0;

protected:
    ~TInput() = default;
};

// The client hands out the other interfaces by their version names.
class TClient {
public:
    virtual void* GetInterface(int32_t user, int32_t pipe, const char* version) = 0;

protected:
    ~TClient() = default;
};

// A notice handler the library calls back: the notice's parameter record.
class CCallbackBase {
public:
    virtual void Run(void* parameter) = 0;
    virtual void Run(void* parameter, bool ioFailure, uint64_t call) = 0;
    virtual int32_t GetCallbackSizeBytes() = 0;

    uint8_t flags = 0;
    int32_t callbackId = 0;

protected:
    ~CCallbackBase() = default;
};

// A notice holder with a handler for the notice's record T.
template <class T> class TV_CCallbackImpl final : public CCallbackBase {
public:
    using Handler = void (*)(T* parameter);

    explicit TV_CCallbackImpl(Handler handler) : m_handler(handler) {}
    void Run(void* parameter) override {
        if (m_handler != nullptr) m_handler(static_cast<T*>(parameter));
    }
    void Run(void* parameter, bool, uint64_t) override { Run(parameter); }
    int32_t GetCallbackSizeBytes() override { return m_size; }

private:
    Handler m_handler;
    int32_t m_size = static_cast<int32_t>(sizeof(T));
};

// The downloadable-content notice's record.
struct DlcInstalled_t {
    uint32_t appId;
};

// The record the context-init entry fills once: it calls init with the
// address of value and returns that address.
struct TContextRecord {
    void (*init)(void** value);
    uintptr_t counter;
    void* value;
};

using InitFn = int32_t (*)(const char* versions, char* errorMessage);
using ShutdownFn = void (*)();
using RunCallbacksFn = void (*)();
using RegisterCallbackFn = void (*)(CCallbackBase* callback, int32_t id);
using HandleFn = int32_t (*)();
using ContextInitFn = void* (*)(TContextRecord* record);
using CreateInterfaceFn = void* (*)(const char* version);

} // namespace storeclient
