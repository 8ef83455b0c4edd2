/*
 * Collects memory figures, frame times and per-frame timing records in one static State, which the
 * functions reach through Stats(). Frame times and slot timers read the same clock through Now().
 * Each frame fills the slots of the record at index, and slot 3 has to come last, because stopping
 * or setting it moves on to the next record. Nothing here takes a lock.
 */
#include "render/renderer/RenderStats.h"

#include "platform/Clock.h"
#include "render/renderer/TRenderer.h"
#include "render/renderer/TTexturePage.h"

#include <algorithm>
#include <cmath>

namespace RenderStats {

namespace {

constexpr int32_t kWindowMs = 500;
constexpr int32_t kReportedSectionBytes = 1048576;

struct State {
    std::vector<MemoryEntry> memory;
    wxString section;
    int64_t sectionCounter = 0;
    bool timerStarted = false;
    uint64_t frameStart = 0;
    int32_t lastFrameTime = 0;
    int32_t windowSum = 0;
    int32_t windowCount = 0;
    float averageFrameTime = 0.0f;
    std::array<FrameRecord, kHistoryLength> history{};
    int32_t index = 0;
};

State& Stats() {
    static State state;
    return state;
}

// Lies outside State, so Reset leaves an installed clock in place.
uint64_t (*clockSource)() = nullptr;

uint64_t Now() {
    return clockSource != nullptr ? clockSource() : GetTicksMs();
}

// Answers the first entry of that name; AddEntry does not look for duplicates. The pointer holds
// only until the list grows.
MemoryEntry* FindEntry(const wxString& name) {
    for (MemoryEntry& entry : Stats().memory)
        if (entry.name == name) return &entry;
    return nullptr;
}

// Moves to the next record. When index reaches 1200, records 900 to 1199 are copied to 0 to 299,
// the rest are zeroed and recording goes on at 300, so index can jump back between two frames.
void AdvanceFrame() {
    State& s = Stats();
    if (++s.index >= kHistoryLength) {
        std::copy(s.history.end() - kHistoryKept, s.history.end(), s.history.begin());
        std::fill(s.history.begin() + kHistoryKept, s.history.end(), FrameRecord{});
        s.index = kHistoryKept;
    }
    s.history[size_t(s.index)][2] = 0;
}

} // namespace

std::vector<MemoryEntry>& MemoryList() {
    return Stats().memory;
}

void AddEntry(int32_t bytes, const wxString& name) {
    Stats().memory.push_back(MemoryEntry{bytes, name});
}

void AddBytes(const wxString& name, int32_t bytes) {
    if (MemoryEntry* entry = FindEntry(name))
        entry->bytes += bytes;
    else
        AddEntry(bytes, name);
}

// An unknown name is ignored here, whereas AddBytes makes an entry for it.
void SubtractBytes(const wxString& name, int32_t bytes) {
    if (MemoryEntry* entry = FindEntry(name)) entry->bytes -= bytes;
}

void BeginSection(const wxString& name) {
    State& s = Stats();
    // CloseSection reads and renames the current section, so it has to run before the new name is
    // stored.
    if (s.section.HasText()) CloseSection();
    s.sectionCounter = 0;
    s.section = name;
}

void CloseSection() {
    State& s = Stats();
    const int32_t counter = int32_t(s.sectionCounter);
    if (counter >= kReportedSectionBytes || counter <= -kReportedSectionBytes) AddEntry(-counter, s.section);
    s.sectionCounter = 0;
    // The time after a closed phase counts as a section of its own: "Fonts" becomes "After Fonts"
    // until the next BeginSection or EndSection.
    s.section = L"After " + s.section;
}

void EndSection() {
    State& s = Stats();
    const int32_t counter = int32_t(s.sectionCounter);
    if (MemoryEntry* entry = FindEntry(s.section))
        entry->bytes -= counter;
    else
        AddEntry(-counter, s.section);
    s.sectionCounter = 0;
    // With the name empty, the next BeginSection finds nothing to close.
    s.section.Clear();
}

const wxString& CurrentSection() {
    return Stats().section;
}

void UpdateFrameTime() {
    State& s = Stats();
    const uint64_t now = Now();
    // The first call has no earlier one to measure from, so it starts the clock and records 0 ms.
    if (!s.timerStarted) {
        s.timerStarted = true;
        s.frameStart = now;
    }
    const int32_t elapsed = int32_t(now - s.frameStart);
    s.frameStart = now;
    s.lastFrameTime = elapsed;
    s.windowSum += elapsed;
    s.windowCount += 1;
    // The average changes only when a window closes. With steady frames of 100 ms, a sum of 500 is
    // not enough; the sixth frame makes it 600, and 600 / 6 gives 100.0.
    if (s.windowSum > kWindowMs) {
        s.averageFrameTime = float(s.windowSum) / float(s.windowCount);
        s.windowSum = 0;
        s.windowCount = 0;
    }
}

int32_t LastFrameTime() {
    return Stats().lastFrameTime;
}

float AverageFrameTime() {
    return Stats().averageFrameTime;
}

void StartTimer(int32_t slot) {
    State& s = Stats();
    s.history[size_t(s.index)][size_t(slot)] = Now();
}

void StopTimer(int32_t slot) {
    State& s = Stats();
    uint64_t& value = s.history[size_t(s.index)][size_t(slot)];
    // The slot holds the start time until here, then the duration. StartTimer must have run on the
    // same record, or the difference is meaningless: started at 1000 and stopped at 1016, the slot
    // ends as 16.
    value = Now() - value;
    if (slot == 3) AdvanceFrame();
}

void SetSlot(int32_t slot, uint64_t value) {
    State& s = Stats();
    s.history[size_t(s.index)][size_t(slot)] = value;
    if (slot == 3) AdvanceFrame();
}

const std::array<FrameRecord, kHistoryLength>& FrameHistory() {
    return Stats().history;
}

int32_t FrameIndex() {
    return Stats().index;
}

// Sums the pages in use, each with 256 bytes on top, and the fixed buffers. A 1024 × 1024 page of
// 4 bytes a texel adds 4194304 + 256 = 4194560; a page whose usedArea is 0 adds nothing.
int64_t EstimateVideoMemory() {
    int64_t total = 0;
    if (TRenderer* renderer = GetRenderer()) {
        for (const TTexturePage* page : renderer->TextureList()) {
            if (page == nullptr) continue;
            const float w = page->width, h = page->height;
            const float fill = float(page->usedArea) / (w * h);
            // A NaN fill (an empty 0 × 0 slot) counts as used, as only an
            // exact 0 skips the page.
            if (fill != 0.0f || std::isnan(fill))
                total += int32_t(float(page->bytesPerTexel) * w * h + 256.0f);
        }
    }
    return total + kFixedVideoBytes;
}

int64_t MemoryUsed() {
    return 0;
}

float CpuUsage() {
    return 0.0f;
}

void SetClock(uint64_t (*clock)()) {
    clockSource = clock;
}

void Reset() {
    Stats() = State();
}

} // namespace RenderStats
