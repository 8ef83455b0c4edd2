/*
 * Passes packets and decoded frames between the threads and keeps the playback clocks. Each packet
 * carries the serial its queue had when it was added; Flush and Start raise the serial, so
 * decoders and clocks can tell old data from new without further messages. Frames live in a fixed
 * ring of slots: the writer fills the slot from PeekWritable and then calls Push, while the reader
 * moves on with Next. Aborting a packet queue also ends the waits of the frame queue bound to it,
 * once that one is signalled.
 */
#include "sound/movie/MovieQueues.h"

#include "sound/decoders/FFmpegFunctions.h"

#include <cmath>

// --- Packet queue ---

TMoviePacketQueue::~TMoviePacketQueue() {
    // With no entries this calls nothing of FFmpeg, so a queue can be destroyed even if the
    // libraries were never found.
    Flush();
}

// The caller's packet is left empty whatever the result: its data is moved into the entry or
// released.
int TMoviePacketQueue::Put(AVPacket* packet) {
    AVPacket* entry = FFmpegCodecs()->av_packet_alloc();
    if (entry == nullptr) {
        FFmpegCodecs()->av_packet_unref(packet);
        return AVERROR(ENOMEM);
    }
    FFmpegCodecs()->av_packet_move_ref(entry, packet);
    {
        std::lock_guard lock(m_mutex);
        if (!m_abort) {
            m_entries.push_back({entry, m_serial.load()});
            m_size += entry->size + 16;
            m_duration += entry->duration;
            m_condition.notify_all();
            return 0;
        }
    }
    FFmpegCodecs()->av_packet_free(&entry);
    return -1;
}

// Queues a packet without data, which tells the decoder to drain and then report end of stream.
int TMoviePacketQueue::PutEmpty(int streamIndex) {
    AVPacket* packet = FFmpegCodecs()->av_packet_alloc();
    if (packet == nullptr) return AVERROR(ENOMEM);
    packet->stream_index = streamIndex;
    const int result = Put(packet);
    FFmpegCodecs()->av_packet_free(&packet);
    return result;
}

void TMoviePacketQueue::Flush() {
    std::lock_guard lock(m_mutex);
    for (Entry& entry : m_entries)
        FFmpegCodecs()->av_packet_free(&entry.packet);
    m_entries.clear();
    m_size = 0;
    m_duration = 0;
    ++m_serial;
}

void TMoviePacketQueue::Start() {
    std::lock_guard lock(m_mutex);
    m_abort = false;
    ++m_serial;
}

void TMoviePacketQueue::Abort() {
    std::lock_guard lock(m_mutex);
    m_abort = true;
    m_condition.notify_all();
}

int TMoviePacketQueue::Get(AVPacket* packet, bool block, int* serial) {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Abort is tested before the entries, so packets left in the queue are not handed out
        // after it.
        if (m_abort) return -1;
        if (!m_entries.empty()) {
            Entry entry = m_entries.front();
            m_entries.pop_front();
            // The sums are reduced before the move, which resets the entry's size and duration.
            // The amount must match what Put added.
            m_size -= entry.packet->size + 16;
            m_duration -= entry.packet->duration;
            FFmpegCodecs()->av_packet_move_ref(packet, entry.packet);
            FFmpegCodecs()->av_packet_free(&entry.packet);
            if (serial != nullptr) *serial = entry.serial;
            return 1;
        }
        if (!block) return 0;
        m_condition.wait(lock);
    }
}

int TMoviePacketQueue::Count() const {
    std::lock_guard lock(m_mutex);
    return int(m_entries.size());
}

int TMoviePacketQueue::Size() const {
    std::lock_guard lock(m_mutex);
    return m_size;
}

int64_t TMoviePacketQueue::Duration() const {
    std::lock_guard lock(m_mutex);
    return m_duration;
}

// --- Frame queue ---

namespace {

void ReleaseSlot(TMovieFrame& slot) {
    FFmpegUtil()->av_frame_unref(slot.frame);
    if (slot.hasSubtitle) FFmpegCodecs()->avsubtitle_free(&slot.subtitle);
    slot.hasSubtitle = false;
}

} // namespace

TMovieFrameQueue::~TMovieFrameQueue() {
    // Frames were only made with the libraries open.
    for (TMovieFrame& slot : m_slots) {
        if (slot.frame == nullptr) continue;
        ReleaseSlot(slot);
        FFmpegUtil()->av_frame_free(&slot.frame);
    }
}

bool TMovieFrameQueue::Init(TMoviePacketQueue* packets, int maxSize, bool keepLast) {
    m_packets = packets;
    m_maxSize = maxSize < kSlots ? maxSize : kSlots;
    m_keepLast = keepLast;
    // If an allocation fails, the frames made so far stay in their slots for the destructor to
    // free.
    for (int i = 0; i < m_maxSize; ++i)
        if ((m_slots[i].frame = FFmpegUtil()->av_frame_alloc()) == nullptr) return false;
    return true;
}

TMovieFrame* TMovieFrameQueue::PeekWritable() {
    std::unique_lock lock(m_mutex);
    m_condition.wait(lock, [this] { return m_size < m_maxSize || m_packets->IsAborted(); });
    if (m_packets->IsAborted()) return nullptr;
    return &m_slots[m_writeIndex];
}

TMovieFrame* TMovieFrameQueue::PeekReadable() {
    std::unique_lock lock(m_mutex);
    m_condition.wait(lock, [this] { return m_size - m_readIndexShown > 0 || m_packets->IsAborted(); });
    if (m_packets->IsAborted()) return nullptr;
    return Peek();
}

void TMovieFrameQueue::Push() {
    if (++m_writeIndex == m_maxSize) m_writeIndex = 0;
    // The count rises only after the slot is filled, so a reader never gets a half-written frame.
    std::lock_guard lock(m_mutex);
    ++m_size;
    m_condition.notify_all();
}

void TMovieFrameQueue::Next() {
    // With keepLast the first call only marks the front frame as shown, so it can be drawn again.
    // With 3 frames, Remaining falls to 2 and nothing is freed; the next call releases that frame,
    // leaving a size of 2 and 1 remaining.
    if (m_keepLast && m_readIndexShown == 0) {
        m_readIndexShown = 1;
        return;
    }
    // The slot is emptied before the size drops, as the writer may reuse it from then on.
    ReleaseSlot(m_slots[m_readIndex]);
    if (++m_readIndex == m_maxSize) m_readIndex = 0;
    std::lock_guard lock(m_mutex);
    --m_size;
    m_condition.notify_all();
}

int TMovieFrameQueue::Remaining() const {
    std::lock_guard lock(m_mutex);
    return m_size - m_readIndexShown;
}

void TMovieFrameQueue::Signal() {
    // Taking the lock ensures that a thread which has just tested the abort flag is already
    // waiting and gets the notification.
    std::lock_guard lock(m_mutex);
    m_condition.notify_all();
}

// --- Clocks ---

double MovieSystemTime() {
    return double(FFmpegUtil()->av_gettime_relative()) / 1000000.0;
}

double TMovieClock::Get() const {
    return GetAt(MovieSystemTime());
}

double TMovieClock::GetAt(double now) const {
    if (queueSerial != nullptr && serial != queueSerial->load()) return NAN;
    if (paused) return pts;
    // Set to 10 at time 100 with speed 0.5, the clock at time 104 gives -90 + 104 - 4 * 0.5 = 12.
    return ptsDrift + now - (now - lastUpdated) * (1.0 - speed);
}

void TMovieClock::SetAt(double value, int newSerial, double time) {
    pts = value;
    lastUpdated = time;
    ptsDrift = value - time;
    serial = newSerial;
}

void TMovieClock::SetSpeed(double newSpeed) {
    // The clock is anchored at its present value first, so the new speed does not apply to time
    // already passed.
    Set(Get(), serial);
    speed = newSpeed;
}

void TMovieClock::Init(const std::atomic<int>* serialOfQueue) {
    speed = 1.0;
    paused = false;
    queueSerial = serialOfQueue;
    Set(NAN, -1);
}

void TMovieClock::SyncToSlave(const TMovieClock& slave) {
    const double own = Get(), other = slave.Get();
    // Small differences are left alone: the other clock's value is taken only if it is valid and
    // this one is unset or more than 10 s away.
    if (!std::isnan(other) && (std::isnan(own) || std::fabs(own - other) > 10.0)) Set(other, slave.serial);
}
