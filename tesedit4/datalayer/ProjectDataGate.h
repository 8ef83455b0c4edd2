#pragma once

// The one lock between the UI thread, which changes the open project, and
// the editor's readers on other threads (the project search and the Lua
// symbol index). The UI thread holds it for a whole pass of its event loop
// and lets go only while it waits for events, so a reader never sees an
// object half changed. Waiters are served in arrival order: a busy UI loop
// cannot starve a reader, nor a long scan the UI thread.

#include <condition_variable>
#include <cstdint>
#include <mutex>

class ProjectDataGate {
public:
    void lock();
    void unlock();

private:
    std::mutex mutex;
    std::condition_variable turn;
    uint64_t nextTicket = 0;
    uint64_t serving = 0;
};

ProjectDataGate& ProjectData();

