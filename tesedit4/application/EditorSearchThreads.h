#pragma once

// The search thread and the state it shares with the main frame: the query
// (under its own mutex, so text and flag pass together), the new-query flag,
// the results under the results mutex with their ready flag, and the quit
// flag that also ends the Lua index thread. The main frame starts both
// threads once and stops them before the project's data root goes.

#include "application/ProjectSearch.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

class EventHandler;

// A counting semaphore over a mutex and a condition variable.
class CountingSignal {
public:
    void Post();
    void Wait();

private:
    std::mutex mutex;
    std::condition_variable posted;
    uint64_t count = 0;
};

struct SearchShared {
    std::mutex queryMutex;
    std::string query;
    std::atomic<bool> newQuery{false};
    CountingSignal signal;
    std::mutex resultsMutex;
    SearchResults results;
    // The query the results answer, which their marks show.
    std::string resultsQuery;
    bool resultsReady = false;
    // Told by a posted event (kEventSearchResultsReady) once results are
    // ready, under the results mutex: the loop waits for input otherwise,
    // and the hits waited for the pointer to move. Null for none.
    EventHandler* resultsTarget = nullptr;
};

// The event the search thread posts to the results' target.
constexpr int32_t kEventSearchResultsReady = 49;
// The main frame names itself while it shows results; null before it goes.
void SetSearchResultsTarget(EventHandler* target);

SearchShared& EditorSearch();
std::atomic<bool>& SearchStopFlag();

// The main frame's hand-over: the query and the flag at once, then a signal.
void PostSearchQuery(const std::string& query);
int SearchThreadMain();

// Starts the search and Lua index threads once; Stop sets the quit flag,
// wakes and joins both. Idempotent.
void StartEditorSearchThreads();
void StopEditorSearchThreads();
bool EditorSearchThreadsRunning();
