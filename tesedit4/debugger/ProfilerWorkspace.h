#pragma once

// The Profiler page (workspace -3): buttons that start frame or Lua
// profiling runs, a bar chart of the received frames coloured by their
// time, the slowest-first frame list, and the zone timeline and tree of the
// picked frame (or the Lua call tree after a Lua run).

#include "ui/toolkit/DataProvider.h"

#include <cstdint>
#include <string>
#include <vector>

class DockManager;
class Viewport;

struct FrameViewState {
    int32_t SelectedProfileFrame = 0;
    int32_t HoveredFrame = -1;
    int32_t FirstVisibleFrame = 0;
    int32_t pointerX = 0;
    int32_t pointerY = 0;
};

FrameViewState& FrameView();

class ProfileDataProvider : public DataProvider {
public:
    ProfileDataProvider();
    ~ProfileDataProvider() override;
    uint64_t GetCount(bool measuring) override;
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void OnSelectionChanged(const std::vector<uint64_t>& selection) override;
};

// Beside the debugger's option, which the debug run adds with the port.
constexpr const char* kFrameProfilingOptions = "-prof frame ";
constexpr const char* kLuaProfilingOptions = "-prof lua ";

DockManager* CreateProfilerWorkspace();
void StartFrameProfiling();
void StartLuaProfiling();
// A frame's fill and outline colours by its time (0xBBGGRR).
void FrameColours(double milliseconds, uint32_t& fill, uint32_t& outline);
void DrawFrameBars(Viewport* view);
void OnFrameBarsClick();
void ShowProfileFrame();
// The last Lua call tree in the page's tree, when the page is there.
void ShowLuaSummary();
