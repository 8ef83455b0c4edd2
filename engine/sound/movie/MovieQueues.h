#pragma once

// What the threads of one playing video hand each other: a packet queue per
// stream kind (demuxed packets, each with the serial current when it was
// put), a frame queue per kind (a ring of decoded pictures, subtitles or
// audio frames) and the clocks. A seek flushes a packet queue, which raises
// its serial: whatever was demuxed or decoded before carries an older serial
// and is dropped by its consumer. Every wait ends when the packet queue is
// aborted.

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

class TMoviePacketQueue {
public:
    TMoviePacketQueue() = default;
    ~TMoviePacketQueue();
    TMoviePacketQueue(const TMoviePacketQueue&) = delete;
    TMoviePacketQueue& operator=(const TMoviePacketQueue&) = delete;

    // Moves the caller's reference in; -1 (the packet freed) when aborted.
    int Put(AVPacket* packet);
    // An empty packet of that stream: the decoder drains its codec.
    int PutEmpty(int streamIndex);
    // Drops every entry and raises the serial.
    void Flush();
    // Clears abort and raises the serial.
    void Start();
    void Abort();
    // 1 a packet (moved into packet, its serial written), 0 none without
    // blocking, -1 aborted.
    int Get(AVPacket* packet, bool block, int* serial);

    int Count() const;
    int Size() const;
    int64_t Duration() const;
    bool IsAborted() const { return m_abort.load(); }
    int Serial() const { return m_serial.load(); }
    const std::atomic<int>* SerialAddress() const { return &m_serial; }

private:
    struct Entry {
        AVPacket* packet;
        int serial;
    };
    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    std::deque<Entry> m_entries;
    int m_size = 0;
    int64_t m_duration = 0;
    std::atomic<bool> m_abort{true};
    std::atomic<int> m_serial{0};
};

struct TMovieFrame {
    AVFrame* frame = nullptr;
    AVSubtitle subtitle{};
    bool hasSubtitle = false;
    int serial = 0;
    double pts = 0;      // seconds; NaN without one
    double duration = 0; // seconds
    int64_t position = -1;
    int width = 0;
    int height = 0;
    int format = 0;
    AVRational sampleAspectRatio{0, 1};
};

class TMovieFrameQueue {
public:
    static constexpr int kSlots = 16;
    TMovieFrameQueue() = default;
    ~TMovieFrameQueue();
    TMovieFrameQueue(const TMovieFrameQueue&) = delete;
    TMovieFrameQueue& operator=(const TMovieFrameQueue&) = delete;

    // False when a frame cannot be allocated.
    bool Init(TMoviePacketQueue* packets, int maxSize, bool keepLast);

    TMovieFrame* Peek() { return &m_slots[(m_readIndex + m_readIndexShown) % m_maxSize]; }
    TMovieFrame* PeekNext() { return &m_slots[(m_readIndex + m_readIndexShown + 1) % m_maxSize]; }
    TMovieFrame* PeekLast() { return &m_slots[m_readIndex]; }
    // Waits for room (the producer) or for an unshown frame (the consumer);
    // null when the packet queue is aborted.
    TMovieFrame* PeekWritable();
    TMovieFrame* PeekReadable();
    void Push();
    // With keep last the first Next only marks the frame at the read index
    // shown; later ones release it and advance.
    void Next();
    int Remaining() const;
    void Signal();
    std::mutex& Mutex() { return m_mutex; }
    int ReadIndexShown() const { return m_readIndexShown; }
    void SetReadIndexShown(int shown) { m_readIndexShown = shown; }

private:
    TMovieFrame m_slots[kSlots];
    int m_readIndex = 0;
    int m_writeIndex = 0;
    int m_size = 0;
    int m_maxSize = 0;
    bool m_keepLast = false;
    int m_readIndexShown = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    TMoviePacketQueue* m_packets = nullptr;
};

// Seconds on FFmpeg's monotonic clock.
double MovieSystemTime();

// Without a lock: the sound output, the reader and the main thread set and
// read the clocks, so each field is atomic, and every read checks the serial.
struct TMovieClock {
    std::atomic<double> pts{0};
    std::atomic<double> ptsDrift{0};
    std::atomic<double> lastUpdated{0};
    std::atomic<double> speed{1.0};
    std::atomic<int> serial{-1};
    std::atomic<bool> paused{false};
    // Null: the clock's own serial, which always matches.
    const std::atomic<int>* queueSerial = nullptr;

    // NaN when the clock was set from data older than its queue.
    double Get() const;
    double GetAt(double now) const;
    void SetAt(double value, int newSerial, double time);
    void Set(double value, int newSerial) { SetAt(value, newSerial, MovieSystemTime()); }
    void SetSpeed(double newSpeed);
    // Null: the clock follows its own serial (the external clock).
    void Init(const std::atomic<int>* serialOfQueue);
    // Follows the slave when this clock is unset or more than 10 s away.
    void SyncToSlave(const TMovieClock& slave);
};
