#pragma once

// Work handed to a library that may take its process down on what it is
// given (a Rust panic aborts, an endless loop never returns), done in a
// child process of its own: the program lives on whatever the child does.
// The child is a fork of the calling thread, bounded in time and, outside
// the sanitizer builds, in memory; it hands its results back through a
// shared block the caller made before, and its output goes nowhere.

#include <cstddef>
#include <cstdint>
#include <functional>

// Memory shared with the children forked while it lives: what a child
// writes here the parent reads after the child has ended. Zero-filled; null
// data when the system gives none.
class TSharedBlock {
public:
    explicit TSharedBlock(size_t size);
    ~TSharedBlock();
    TSharedBlock(const TSharedBlock&) = delete;
    TSharedBlock& operator=(const TSharedBlock&) = delete;

    uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    uint8_t* m_data = nullptr;
    size_t m_size = 0;
};

struct TIsolatedLimits {
    int32_t milliseconds = 10000;
    // Address space the child may add to what it inherits.
    int64_t memoryBytes = int64_t(1) << 30;
};

struct TIsolatedEnd {
    enum Kind { kDone, kFailed, kKilled, kTimedOut, kNotStarted };
    Kind kind = kNotStarted;
    int signal = 0; // the signal that ended a killed child
};

// Runs work in the child: kDone when it returned true, kFailed when it
// returned false or the child exited otherwise, kKilled with the signal
// that ended it (an abort, the processor-time or memory limit), kTimedOut
// when it was still running at the limit (it is killed then), kNotStarted
// when no child could be made.
TIsolatedEnd RunIsolated(const std::function<bool()>& work, const TIsolatedLimits& limits);
