#pragma once

// Inflates a zlib stream on a worker thread into a buffer while its owner
// reads the bytes that have arrived, so that reading a large block overlaps
// its inflating instead of following it. Only the owner changes the buffer
// object (its size, after WaitFor); the thread writes only the bytes past
// what it has published.

#include "files/TMemoryBuffer.h"
#include "platform/TMutex.h"
#include "platform/wxThread.h"

#include <atomic>
#include <cstdint>

class TBackgroundInflate : private wxThread {
public:
    enum class TResult { kInflated, kBadStream, kWrongSize };

    TBackgroundInflate() = default;
    // Waits for a started inflate: the thread writes into the target.
    ~TBackgroundInflate() override;
    TBackgroundInflate(const TBackgroundInflate&) = delete;
    TBackgroundInflate& operator=(const TBackgroundInflate&) = delete;

    // Takes source's bytes and starts inflating them into target, which gets
    // room for n bytes and size 0 (on one processor, for a block small
    // enough to be published in one piece, or when no thread can be had, the
    // whole stream is inflated before this returns); source and
    // target may be one buffer. False, with nothing started and source as it was, when the
    // room cannot be had.
    bool Start(TMemoryBuffer& source, TMemoryBuffer& target, uint64_t n);
    // Blocks until the target holds its first `end` bytes or the inflate has
    // ended; the target's size is then everything that has arrived. True when
    // the `end` bytes are there; false at once when nothing was started.
    bool WaitFor(uint64_t end);
    // Waits for the end of the inflate: kInflated when the stream was whole
    // and gave exactly n bytes, which the target then holds. kInflated too
    // when nothing was started.
    TResult Finish();

    // Called on the inflating thread after each published piece (null: none).
    // Tests set it to make the inflate lag behind its reader.
    using TPieceHook = void (*)();
    static void SetPieceHook(TPieceHook hook);

private:
    void* Entry() override;
    void Publish(uint64_t ready);

    TMemoryBuffer m_source;
    TMemoryBuffer* m_target = nullptr;
    uint8_t* m_out = nullptr;
    uint64_t m_size = 0;
    uint64_t m_piece = 0; // inflated between two publishes
    // Published by the thread and read by the owner; the result is written
    // before m_ended is set. m_wanted: the count the owner waits for, or none.
    std::atomic<uint64_t> m_ready{0};
    std::atomic<bool> m_ended{false};
    std::atomic<uint64_t> m_wanted{UINT64_MAX};
    TResult m_result = TResult::kBadStream;
    // A count: a signal given while the owner is between its check and its
    // wait is kept.
    TCondVar m_arrived;
};
