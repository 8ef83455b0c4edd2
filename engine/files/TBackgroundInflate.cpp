#include "files/TBackgroundInflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>

namespace {

// Bytes inflated between two publishes. Each call of inflate copies up to 32
// KiB of its output into zlib's window, so small pieces cost copying; large
// ones keep the reader waiting at the start and reading alone at the end.
constexpr uint64_t kPublishPiece = 128 * 1024;
// zlib counts input in 32-bit units.
constexpr uint64_t kInputPiece = uint64_t{1} << 30;
// How much more than it needs the owner waits for. Reading is faster than
// inflating, so the owner would otherwise be woken for every piece, and each
// wake-up costs the inflating thread a system call.
constexpr uint64_t kWakeSlack = 256 * 1024;
constexpr uint64_t kNobodyWaits = UINT64_MAX;

std::atomic<TBackgroundInflate::TPieceHook> PieceHook{nullptr};

} // namespace

void TBackgroundInflate::SetPieceHook(TPieceHook hook) {
    PieceHook.store(hook, std::memory_order_relaxed);
}

TBackgroundInflate::~TBackgroundInflate() {
    Finish();
}

bool TBackgroundInflate::Start(TMemoryBuffer& source, TMemoryBuffer& target, uint64_t n) {
    m_source = std::move(source);
    if (!target.TryPrepare(n)) {
        source = std::move(m_source);
        return false;
    }
    m_target = &target;
    m_out = target.GetData();
    m_size = n;
    m_ready.store(0, std::memory_order_relaxed);
    m_ended.store(false, std::memory_order_relaxed);
    m_wanted.store(kNobodyWaits, std::memory_order_relaxed);
    // On one processor the two would only take turns, each turn costing a
    // switch and a smaller inflate call: inflate it all first, as one piece.
    // A block of one piece or less is published only once it is whole, so
    // the owner would wait for all of it and the thread would add only its
    // start.
    const bool beside = n > kPublishPiece && GetUsableProcessorCount() > 1;
    m_piece = beside ? kPublishPiece : n;
    if (!beside || !Run()) Entry();
    return true;
}

// The count and the owner's wish are each written before the other is read
// (sequentially consistent on both sides), so either the owner sees the new
// count or the thread sees its wish: a wake-up is never lost.
void TBackgroundInflate::Publish(uint64_t ready) {
    m_ready.store(ready);
    if (ready >= m_wanted.load() && m_wanted.exchange(kNobodyWaits) != kNobodyWaits) m_arrived.Signal();
}

void* TBackgroundInflate::Entry() {
    z_stream z{};
    int status = inflateInit(&z);
    const uint8_t* in = m_source.GetData();
    uint64_t inLeft = m_source.GetSize();
    while (status == Z_OK) {
        if (z.avail_in == 0 && inLeft > 0) {
            const uint64_t piece = std::min(inLeft, kInputPiece);
            z.next_in = const_cast<Bytef*>(in);
            z.avail_in = static_cast<uInt>(piece);
            in += piece;
            inLeft -= piece;
        }
        // Once the room is full, a call with none left still reads the
        // stream's end; a stream with more to give fails (no progress).
        const uint64_t done = z.total_out;
        z.next_out = m_out + done;
        z.avail_out = static_cast<uInt>(std::min(m_piece, m_size - done));
        status = inflate(&z, Z_NO_FLUSH);
        Publish(z.total_out);
        if (TPieceHook hook = PieceHook.load(std::memory_order_relaxed)) hook();
    }
    if (status != Z_STREAM_END)
        m_result = TResult::kBadStream;
    else
        m_result = z.total_out == m_size ? TResult::kInflated : TResult::kWrongSize;
    inflateEnd(&z);
    m_ended.store(true);
    m_arrived.Signal();
    return nullptr;
}

bool TBackgroundInflate::WaitFor(uint64_t end) {
    if (m_target == nullptr) return false;
    for (;;) {
        // The end is read first: once it is seen, the count is final.
        const bool ended = m_ended.load();
        const uint64_t ready = m_ready.load();
        if (ready >= end || ended) {
            m_target->SetSize(ready);
            return ready >= end;
        }
        m_wanted.store(std::min(end + kWakeSlack, m_size));
        if (m_ready.load() >= end || m_ended.load()) continue;
        // A signal left from an earlier wish only makes the loop look again.
        m_arrived.Wait();
    }
}

TBackgroundInflate::TResult TBackgroundInflate::Finish() {
    if (m_target == nullptr) return TResult::kInflated;
    Wait();
    m_target->SetSize(m_ready.load());
    m_target = nullptr;
    m_source.Clear();
    return m_result;
}
