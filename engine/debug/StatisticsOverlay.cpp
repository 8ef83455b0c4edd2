/*
 * Draws a page of statistics at fixed screen positions from the renderer, the console host, the
 * Lua state and the frame history. DrawOverlay selects the font, reads the line height and runs
 * the parts in turn. The sound lines come before the memory column because they return the byte
 * total which that column lists. The memory column adds two entries to the shared memory list for
 * the length of its drawing and then takes them off again.
 */
#include "debug/StatisticsOverlay.h"

#include "debug/ConsoleHost.h"
#include "debug/DebugCanvas.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "render/renderer/RenderStats.h"
#include "render/renderer/TRenderer.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace RenderStats {

namespace {

constexpr uint32_t kPalette[] = {0xff0000, 0xffff00, 0x00ff00, 0x0000ff, 0x00ffff, 0xffff00};
constexpr int32_t kColumnTop = 40;
constexpr int32_t kColumnHeight = 500;
constexpr int32_t kGraphBase = 960;

// Takes a number already in megabytes; the leading space parts it from the name, as in "LUA 12MB".
wxString Megabytes(int64_t megabytes) {
    return wxString::Format(L" %d", int32_t(megabytes)) + L"MB";
}

// The frame time's colour: green up to 20 ms, yellow to 50, red to 400,
// purple above.
uint32_t FrameTimeColor(uint32_t ms) {
    // Red is in the lowest byte here too, so 0x00ffff is yellow and 0x0000ff red.
    if (ms < 21) return 0x00ff00;
    if (ms <= 50) return 0x00ffff;
    if (ms <= 400) return 0x0000ff;
    return 0x7f00ff;
}

wxString SoundLine(const TSoundItemInfo& item) {
    static const wchar_t* const kStates[] = {L"Stopped", L"Pause", L"Plays"};
    wxString line = item.name + L" ";
    line += wxString::Format(L"%f %f %d %d", 0.0, double(item.volume), item.length, item.position);
    line += L" ";
    if (item.playing) line += L" true";
    if (item.looping) line += L" loop";
    // A state outside 0 to 2 adds no word; without the test the three-entry table would be read
    // out of bounds.
    if (item.state >= 0 && item.state <= 2) line += kStates[item.state];
    return line;
}

int32_t DrawSoundLines(TDebugCanvas& canvas) {
    std::vector<TSoundItemInfo> items;
    ConsoleHost().GetSoundItems(items);
    int32_t bytes = 0;
    for (size_t k = 0; k < items.size(); ++k) {
        bytes += items[k].dataBytes;
        canvas.DrawText(SoundLine(items[k]), wxPoint(400, 30 * int32_t(k)), 1.0f);
    }
    return bytes;
}

int32_t LuaBytes() {
    lua_State* lua = EngineLuaState();
    // Lua gives its count in kilobytes, hence the 1024. Without a Lua state the figure is 0.
    return lua != nullptr ? lua_gc(lua, LUA_GCCOUNT, 0) * 1024 : 0;
}

void DrawMemoryColumn(TDebugCanvas& canvas, int32_t lineHeight, int32_t soundBytes) {
    canvas.FillRect(TRect(10, kColumnTop, 30, kColumnHeight), 0xcccccc, 0.5f);
    std::vector<MemoryEntry>& list = MemoryList();
    // These two go at the end so that the resize below can cut them off; left in, they would
    // lengthen the list on each frame.
    list.push_back(MemoryEntry{LuaBytes(), L"LUA"});
    list.push_back(MemoryEntry{soundBytes, L"Sounds"});
    // Bars are shares of the process memory; without a figure for it (this
    // platform has none) only the legend is drawn.
    const float process = float(MemoryUsed());
    int32_t offset = 0, label = 0;
    for (size_t k = 0; k < list.size(); ++k) {
        MemoryEntry& entry = list[k];
        // The entry is a reference, so the 1 replaces the negative figure in the list itself; the
        // legend then reads 0MB.
        if (entry.bytes < 0) entry.bytes = 1;
        const int32_t top = offset + kColumnTop;
        // A label sits at its bar's top if that is at least a line below the previous label, else
        // one line further down. With a line height of 30 and no bars, top stays 40 and the labels
        // fall at 40, 70 and 100.
        label = top - label >= lineHeight ? top : label + lineHeight;
        const uint32_t color = kPalette[k % std::size(kPalette)];
        canvas.FillRect(TRect(45, label + 15, 15, 20), color, 1.0f);
        canvas.DrawText(entry.name + Megabytes(entry.bytes / 1048576), wxPoint(60, label), 1.0f);
        if (process <= 0.0f) continue;
        // An entry with a quarter of the process memory gets a bar of 125 pixels and moves the
        // next one down by 122.
        canvas.FillRect(TRect(10, top, 30, int32_t(float(entry.bytes) / process * 500.0f)), color, 0.8f);
        offset = int32_t(float(entry.bytes) / process * 490.0f + float(offset));
    }
    list.resize(list.size() - 2);
    canvas.DrawText(L"Private Bytes " + Megabytes(MemoryUsed() / 1048576),
                    wxPoint(40, 540 - 2 * lineHeight), 1.0f);
}

void DrawVideoColumn(TDebugCanvas& canvas, int32_t lineHeight) {
    const int64_t video = EstimateVideoMemory();
    TRenderer* renderer = GetRenderer();
    // Without a renderer both figures are 0 and just the two fixed buffer parts have a height.
    const float cached = renderer != nullptr ? float(renderer->UnusedBytes()) : 0.0f;
    const float used = renderer != nullptr ? float(renderer->UsedBytes()) : 0.0f;
    // The column's 500 pixels stand for the whole estimate: at 100 MB, 20 MB cached fill y 40 to
    // 140 and the used part starts at 140.
    const float scale = 500.0f / float(uint64_t(video));
    constexpr int32_t x = 460, width = 30;
    canvas.FillRect(TRect(x, kColumnTop, width, kColumnHeight), 0xcccccc, 0.5f);
    canvas.FillRect(TRect(x, kColumnTop, width, int32_t(cached * scale)), 0x0000ff, 0.5f);
    canvas.FillRect(TRect(x, int32_t(cached * scale + 40.0f), width, int32_t(used * scale)), 0x00ffff, 0.5f);
    canvas.FillRect(TRect(x, int32_t((cached + used) * scale + 40.0f), width,
                          int32_t(scale * float(kDrawBufferBytes))),
                    0xff0000, 0.5f);
    canvas.FillRect(TRect(x, int32_t((cached + used + float(kDrawBufferBytes)) * scale + 40.0f), width,
                          int32_t(scale * float(kFrameBufferBytes))),
                    0x00ff00, 0.5f);

    canvas.DrawText(L"VRAM Bytes " + Megabytes(video >> 20), wxPoint(490, 40), 1.0f);
    struct Legend {
        int32_t lines;
        const wchar_t* prefix;
        int64_t megabytes;
        uint32_t color;
    };
    const Legend legend[] = {
        {2, L"Cached ", int64_t(cached) / 1048576, 0x662db0},
        {3, L"Used  ", int64_t(used) / 1048576, 0x65acb1},
        {4, L"Draw Buffers ", 9, 0xff0000},
        {5, L"Framebuffer ", 7, 0x00ff00},
    };
    for (const Legend& entry : legend) {
        // With a line height of 30 the first row is at y 100, which leaves room for the title at
        // 40.
        const int32_t y = entry.lines * lineHeight + 40;
        canvas.FillRect(TRect(495, y + 15, 10, 20), entry.color, 0.8f);
        canvas.DrawText(entry.prefix + Megabytes(entry.megabytes), wxPoint(510, y), 1.0f);
    }
}

void DrawFrameGraph(TDebugCanvas& canvas) {
    canvas.BeginLines();
    const int32_t count = FrameIndex();
    const auto& history = FrameHistory();
    // The last counted record is left out, and with a count of 0 or 1 nothing is drawn.
    for (int32_t j = 0; j + 1 < count; ++j) {
        const FrameRecord& record = history[size_t(j)];
        const int32_t x = 10 + j;
        const uint32_t frame = uint32_t(record[3]);
        // One pixel is one millisecond: a frame of 35 ms runs from y 925 to 960 in yellow. The two
        // lines that follow share its x and are drawn over it.
        canvas.DrawLine(wxPoint(x, kGraphBase - int32_t(frame)), wxPoint(x, kGraphBase), FrameTimeColor(frame), 1.0f);
        canvas.DrawLine(wxPoint(x, int32_t(960.0 - double(record[2]))), wxPoint(x, kGraphBase), 0xff0000, 1.0f);
        // Added to the base where the others are subtracted, so a positive value reaches below it.
        canvas.DrawLine(wxPoint(x, int32_t(double(record[0]) + 960.0)), wxPoint(x, kGraphBase), 0xff0000, 1.0f);
    }
    canvas.EndLines();
}

} // namespace

void DrawOverlay() {
    TDebugCanvas* canvas = DebugCanvas();
    if (canvas == nullptr) return;
    // SelectFont takes its index by reference, so it needs a variable.
    int32_t font = 0;
    canvas->SelectFont(font);
    const int32_t lineHeight = canvas->LineHeight();
    canvas->FillRect(TRect(0, 0, 300, 30), 0x343434, 1.0f);
    // The C library's rounding: a tenth of a millisecond always shows.
    char header[96];
    std::snprintf(header, sizeof(header), "%.1f ms %dM %dM", double(AverageFrameTime()),
                  int32_t(EstimateVideoMemory() >> 20), int32_t(MemoryUsed() / 1048576));
    canvas->DrawText(wxString::FromCStr(header), wxPoint(5, 0), 1.0f);
    const int32_t soundBytes = DrawSoundLines(*canvas);
    DrawMemoryColumn(*canvas, lineHeight, soundBytes);
    DrawVideoColumn(*canvas, lineHeight);
    DrawFrameGraph(*canvas);
}

} // namespace RenderStats
