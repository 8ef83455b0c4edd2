#pragma once

// The profiler zones of picture loading and the preloader threads. The
// profiler lives in the debug layer above the renderer and registers these
// hooks; until it does, zones cost nothing.

#include <cstdint>

// Zone categories.
enum : int32_t {
    kZonePictureLoad = 1,
    kZonePreloadRead = 3,
    kZonePreloadBlocked = 4,
    kZonePreloadWait = 6,
};

struct TPictureProfilerHooks {
    // id -1 nests the zone on the calling thread's stack; a preloader passes its index.
    void (*begin)(int32_t category, const char* name, int32_t id) = nullptr;
    void (*end)(int32_t category, int32_t id) = nullptr;
};

void SetPictureProfilerHooks(const TPictureProfilerHooks& hooks);

// Opens a zone for its scope.
class TPictureZone {
public:
    TPictureZone(int32_t category, const char* name, int32_t id);
    ~TPictureZone();
    TPictureZone(const TPictureZone&) = delete;
    TPictureZone& operator=(const TPictureZone&) = delete;

private:
    int32_t m_category;
    int32_t m_id;
};
