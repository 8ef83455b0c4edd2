#pragma once

// The player's run-time figures: named memory figures, the start-up phase
// being measured, the frame time (last frame and a running average), a
// history of per-frame timings for the statistics graph, and the machine
// queries. The renderer's frame start feeds slot 3 of the history; the text
// console's drawing feeds the frame time; the statistics overlay, the Lua
// system table and the graphical console read them. Main thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/wxString.h"

namespace RenderStats {

struct MemoryEntry {
    int32_t bytes = 0;
    wxString name;
};

inline constexpr int32_t kHistoryLength = 1200;
// What a wrap of the history keeps: the newest records move to the front.
inline constexpr int32_t kHistoryKept = 300;
// The renderer's 50 draw buffers of 200000 bytes and a 1920 × 1080 frame
// buffer of 4 bytes a pixel, which every estimate counts.
inline constexpr int64_t kDrawBufferBytes = 10000000;
inline constexpr int64_t kFrameBufferBytes = 8294400;
inline constexpr int64_t kFixedVideoBytes = kDrawBufferBytes + kFrameBufferBytes;

using FrameRecord = std::array<uint64_t, 4>;

// Memory figures, in the order they were added.
std::vector<MemoryEntry>& MemoryList();
void AddEntry(int32_t bytes, const wxString& name);
void AddBytes(const wxString& name, int32_t bytes);
void SubtractBytes(const wxString& name, int32_t bytes);

// Start-up phases: the name of the one being measured.
void BeginSection(const wxString& name);
void CloseSection();
void EndSection();
const wxString& CurrentSection();

// Once a frame: the milliseconds since the last call become the last frame
// time; the average is that of the last window of more than 500 ms.
void UpdateFrameTime();
int32_t LastFrameTime();
float AverageFrameTime();

// Slots of the current frame record; stopping or setting slot 3 closes the
// record.
void StartTimer(int32_t slot);
void StopTimer(int32_t slot);
void SetSlot(int32_t slot, uint64_t value);
const std::array<FrameRecord, kHistoryLength>& FrameHistory();
int32_t FrameIndex();

// Bytes of the texture pages plus the fixed buffers.
int64_t EstimateVideoMemory();
// This platform measures neither: 0 and 0.0.
int64_t MemoryUsed();
float CpuUsage();

// For tests: the millisecond clock the frame time and the slot timers read
// (null: the platform's), and everything back to its start.
void SetClock(uint64_t (*clock)());
void Reset();

} // namespace RenderStats
