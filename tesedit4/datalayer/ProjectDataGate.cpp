/*
 * A ticket lock: each caller of lock draws the next number and sleeps until the unlocks have
 * counted up to it.
 */
#include "datalayer/ProjectDataGate.h"

void ProjectDataGate::lock() {
    std::unique_lock<std::mutex> hold(mutex);
    const uint64_t ticket = nextTicket++;
    turn.wait(hold, [&] { return serving == ticket; });
}

void ProjectDataGate::unlock() {
    {
        std::lock_guard<std::mutex> hold(mutex);
        ++serving;
    }
    turn.notify_all();
}

ProjectDataGate& ProjectData() {
    static ProjectDataGate gate;
    return gate;
}
