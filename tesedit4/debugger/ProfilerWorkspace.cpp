/*
 * Builds the Profiler page and ties its parts together through shared state. DebugState holds the
 * received frames, FrameView the picked, hovered and first visible frame, and ProfilerParts the
 * page's widgets. Picking a frame, by its bar or in the list, ends in ShowProfileFrame, which
 * fills the zone tree and the timeline's bars from that frame's payload. The bars point at tree
 * items, so they are reset before the items are deleted.
 */
#include "debugger/ProfilerWorkspace.h"

#include "application/MainFrame.h"
#include "datalayer/EditorTranslation.h"
#include "debugger/DebugSessionState.h"
#include "debugger/ZoneTimeline.h"
#include "platform/Geometry.h"
#include "render/renderer/TRenderer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollBar.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Viewport.h"
#include "window/DockManager.h"
#include "window/Toolbar.h"
#include "window/TreeView.h"
#include "workspaces/FastLayout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kColumnWidth = 20;
// Between the bars and the numbers' strip, and between two numbers.
constexpr int32_t kNumberGap = 4;

// The current page's parts; null while no page exists.
struct ProfilerPage {
    TreeView* tree = nullptr;
    ScrollBar* scroll = nullptr;
    ListBox* frames = nullptr;
};

ProfilerPage& ProfilerParts() {
    static ProfilerPage page;
    return page;
}

// Sits in the page for its destructor alone: when the page goes, the shared pointers become null
// again, and the functions that test them stop reaching for widgets that no longer exist.
class ProfilerPageCloser : public Component {
public:
    // Takes no room in the page's column.
    ProfilerPageCloser() : Component("") { SetMinSize(0, 0); }
    ~ProfilerPageCloser() override { ProfilerParts() = ProfilerPage(); }
};

// Lets the zone parsers build tree items without knowing the tree: they pass back as parent the
// pointer they were given. The tree is captured by reference, so the maker must not outlive it.
ZoneItemMaker TreeMaker(TreeView& tree) {
    return [&tree](void* parent, const std::string& label) -> void* {
        return tree.AppendItem(static_cast<TreeItem*>(parent), label, -1, nullptr);
    };
}

void Scroll(int32_t frames) {
    ScrollBar* bar = ProfilerParts().scroll;
    if (bar == nullptr) return;
    bar->position += frames;
    bar->ClampPosition();
    // The chart draws from FirstVisibleFrame and not from the bar, so the clamped position has to
    // be copied over.
    FrameView().FirstVisibleFrame = bar->position;
}

void StartRun(const char* options) {
    TMainFrame* frame = MainFrame();
    if (frame == nullptr) return;
    frame->ExtraPlayerOptions = options;
    frame->RunDebugGame();
}

void DrawTimeline(Viewport* view) {
    // Copied before each drawing, so the timeline's highlight follows whatever is selected in the
    // tree.
    ZoneView().Selected = ProfilerParts().tree != nullptr ? ProfilerParts().tree->GetSelection() : nullptr;
    DrawZoneTimeline(view);
}

Viewport* Chart() {
    auto* chart = new Viewport;
    chart->SetMinSize(10000, 100);
    chart->SetDrawFunction(DrawFrameBars);
    chart->AddHandler(kEventMove, [](Event* event) {
        FrameView().pointerX = event->x;
        FrameView().pointerY = event->y;
        return false;
    });
    chart->AddHandler(kEventLeave, [](Event*) {
        FrameView().pointerX = FrameView().pointerY = 0;
        return false;
    });
    chart->AddHandler(kEventWheelUp, [](Event*) {
        Scroll(-20);
        return true;
    });
    chart->AddHandler(kEventWheelDown, [](Event*) {
        Scroll(20);
        return true;
    });
    // The click takes the frame that the last drawing found under the pointer; the position stored
    // here serves the next drawing.
    chart->AddHandler(kEventLeftUp, [](Event* event) {
        FrameView().pointerX = event->x;
        FrameView().pointerY = event->y;
        OnFrameBarsClick();
        return true;
    });
    return chart;
}

Viewport* Timeline() {
    auto* timeline = new Viewport;
    timeline->SetMinSize(10000, 200);
    timeline->SetDrawFunction(DrawTimeline);
    timeline->AddHandler(kEventMove, [timeline](Event* event) {
        ZoneViewState& zones = ZoneView();
        // While dragging, the pan grows by the old position less the new one: from 100 to 90 adds
        // 10. This must come before pointerX is overwritten.
        if (timeline->HasCapture()) zones.TimelinePan += float(zones.pointerX - event->x);
        zones.pointerX = event->x;
        zones.pointerY = event->y;
        return false;
    });
    timeline->AddHandler(kEventLeave, [](Event*) {
        ZoneView().pointerX = ZoneView().pointerY = 0;
        return false;
    });
    timeline->AddHandler(kEventWheelUp, [](Event*) {
        ZoomTimeline(true);
        return true;
    });
    timeline->AddHandler(kEventWheelDown, [](Event*) {
        ZoomTimeline(false);
        return true;
    });
    timeline->AddHandler(kEventLeftDown, [timeline](Event*) {
        // The mouse is captured on empty ground only, which is how the release tells the end of a
        // drag from a click on a zone.
        if (ZoneView().HoveredZone == nullptr) timeline->CaptureMouse();
        return true;
    });
    timeline->AddHandler(kEventLeftUp, [timeline](Event* event) {
        ZoneView().pointerX = event->x;
        ZoneView().pointerY = event->y;
        if (timeline->HasCapture()) {
            timeline->ReleaseMouse();
        } else if (ZoneView().HoveredZone != nullptr && ProfilerParts().tree != nullptr) {
            // The parsers stored what TreeMaker returned, so the zone's pointer is a TreeItem. Its
            // ancestors are expanded to bring the selected item into sight.
            TreeItem* item = static_cast<TreeItem*>(ZoneView().HoveredZone);
            ProfilerParts().tree->Select(item);
            for (TreeItem* up = item->parent; up != nullptr; up = up->parent) ProfilerParts().tree->SetExpanded(up, true);
        }
        return true;
    });
    return timeline;
}

} // namespace

FrameViewState& FrameView() {
    static FrameViewState state;
    return state;
}

ProfileDataProvider::ProfileDataProvider() = default;
ProfileDataProvider::~ProfileDataProvider() = default;

uint64_t ProfileDataProvider::GetCount(bool) { return DebugState().FramesBySlowest.size(); }

const char* ProfileDataProvider::GetItemText(int64_t index) {
    static size_t seen = 0;
    const DebugSessionState& state = DebugState();
    // A changed number of frames means a row may now stand for another frame, so the list's state
    // for its items is dropped. The count seen last is static and thus shared by all providers.
    if (state.FramesBySlowest.size() != seen) {
        seen = state.FramesBySlowest.size();
        if (owner != nullptr) owner->ClearItemState(-1);
    }
    if (index < 0 || size_t(index) >= state.FramesBySlowest.size()) return "";
    // The row leads to a frame number, and that to its label; either index out of range gives an
    // empty text. The returned pointer aims into FrameLabels and holds only while that string is
    // left unchanged.
    const size_t frame = size_t(state.FramesBySlowest[size_t(index)]);
    return frame < state.FrameLabels.size() ? state.FrameLabels[frame].c_str() : "";
}

void ProfileDataProvider::OnSelectionChanged(const std::vector<uint64_t>& selection) {
    if (selection.size() != 1 || selection[0] >= DebugState().FramesBySlowest.size()) return;
    const int32_t frame = DebugState().FramesBySlowest[selection[0]];
    FrameView().SelectedProfileFrame = frame;
    // Leaves up to ten earlier frames in view as context: frame 25 starts the chart at 15, frame 4
    // at 0.
    FrameView().FirstVisibleFrame = std::max(frame - 10, 0);
    ShowProfileFrame();
}

void StartFrameProfiling() { StartRun(kFrameProfilingOptions); }
void StartLuaProfiling() { StartRun(kLuaProfilingOptions); }

void FrameColours(double milliseconds, uint32_t& fill, uint32_t& outline) {
    // Both bounds are exclusive: exactly 50 ms is still yellow and exactly 20 ms still green.
    if (milliseconds > 50) {
        fill = 0x0000FF;
        outline = 0x000099;
    } else if (milliseconds > 20) {
        fill = 0x00FFFF;
        outline = 0x009999;
    } else {
        fill = 0x00FF00;
        outline = 0x009900;
    }
}

void ShowProfileFrame() {
    TreeView* tree = ProfilerParts().tree;
    const DebugSessionState& state = DebugState();
    const int32_t selected = FrameView().SelectedProfileFrame;
    // Done before the checks, so an out-of-range frame leaves an empty timeline and not the bars
    // of the frame before.
    ResetZoneBars();
    if (tree == nullptr || selected < 0 || size_t(selected) >= state.ProfileFrames.size()) return;
    tree->DestroyRoot();
    TreeItem* root = tree->DeleteAllItems();
    ReadFrameZones(TreeMaker(*tree), root, state.ProfileFrames[size_t(selected)].payload);
}

void ShowLuaSummary() {
    TreeView* tree = ProfilerParts().tree;
    const std::string& summary = DebugState().ProfileSummary;
    // Without a summary the tree is left as it is, so calling this while building a page does no
    // harm to it.
    if (tree == nullptr || summary.empty()) return;
    // The timeline's bars point into the tree's items: they go first.
    ResetZoneBars();
    TreeItem* root = tree->DeleteAllItems();
    size_t position = 0;
    ParseLuaSummary(TreeMaker(*tree), root, summary, position);
}

void OnFrameBarsClick() {
    // -1 means that no bar was under the pointer when the chart was last drawn.
    if (FrameView().HoveredFrame == -1) return;
    FrameView().SelectedProfileFrame = FrameView().HoveredFrame;
    ShowProfileFrame();
    // Each frame has its own time span, so an old pan and zoom would point at an unrelated
    // stretch.
    ZoneView().TimelinePan = 0;
    ZoneView().TimelineZoom = 1;
}

namespace {

// Every how many columns a frame's number is written, so that the widest
// number shown keeps clear of the next one written.
int32_t NumberEvery(TFreetypeFont* font, int32_t lastFrame) {
    if (font == nullptr) return 1;
    // The largest number shown is lastFrame - 1. If it is 30 wide, the indent of 2 and the gap
    // make 36, which rounds up to two columns, so every second frame gets a number.
    const int32_t widest = font->TextWidth(std::to_string(std::max(0, lastFrame - 1))) + 2 + kNumberGap;
    return std::max(1, (widest + kColumnWidth - 1) / kColumnWidth);
}

} // namespace

void DrawFrameBars(Viewport* view) {
    const DebugSessionState& state = DebugState();
    FrameViewState& frames = FrameView();
    const int32_t count = int32_t(state.FrameTimes.size());
    if (ScrollBar* bar = ProfilerParts().scroll) {
        bar->total = count + 40;
        bar->page = std::max(1, int32_t(view->width / kColumnWidth));
        bar->ClampPosition();
        // Near the end the chart sticks to it, so that new frames come into view by themselves.
        // With 100 frames the total is 140; a page of 50 puts the end at 90, and from position 85
        // on the bar is pushed to the end. Further back it stays where the user left it.
        if (bar->position + 5 >= bar->total - bar->page) {
            bar->position = bar->total;
            bar->ClampPosition();
            frames.FirstVisibleFrame = bar->position;
        }
    }
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    int32_t ox = 0;
    int32_t oy = 0;
    view->LocalToScreen(ox, oy, false);
    frames.HoveredFrame = -1;
    // The bars are laid out in screen coordinates, so the stored pointer, which is relative to the
    // view, is shifted to match.
    const int32_t px = frames.pointerX + ox;
    const int32_t py = frames.pointerY + oy;
    const int32_t columns = int32_t(std::ceil((view->width - 10) / kColumnWidth));
    // The frames' numbers stand in a strip under the bars, where no bar
    // hides them.
    const int32_t strip = view->font != nullptr ? view->font->GetLineHeight() + kNumberGap : 0;
    const int32_t height = std::max(0, int32_t(view->height) - strip);
    // 100 ms fill the height. At a height of 80, a frame of 50 ms is 40 high, and one of 150 ms
    // would be 120 and is capped at 80.
    const double scale = height / 100.0;
    // Only the visible columns are looked at, however many frames came.
    const int32_t first = std::max(0, frames.FirstVisibleFrame);
    const int32_t end = std::min(first + columns, count);
    const int32_t numberEvery = NumberEvery(view->font, end);
    for (int32_t i = first; i < end; ++i) {
        const double t = state.FrameTimes[size_t(i)];
        uint32_t fill = 0;
        uint32_t outline = 0;
        FrameColours(t, fill, outline);
        const int32_t h = std::min(int32_t(t * scale), height);
        TRect rect;
        rect.x = ox + (i - first) * kColumnWidth;
        rect.y = oy + height - h;
        rect.width = kColumnWidth;
        rect.height = h;
        // The right and bottom edges are excluded, so two neighbouring bars are never hovered
        // together.
        if (px >= rect.x && px < rect.x + rect.width && py >= rect.y && py < rect.y + rect.height) {
            frames.HoveredFrame = i;
            std::swap(fill, outline);
        }
        renderer->FillRectVertexColor(rect, fill, outline, 1.0f, 1.0f);
        renderer->DrawRectOutline(rect, i == frames.SelectedProfileFrame ? 0xFFFFFF : outline, 1.0f);
        // Chosen by frame number and not by column, so a number stays with its frame while the
        // chart scrolls.
        if (view->font != nullptr && i % numberEvery == 0)
            view->font->RenderString(float(rect.x + 2), float(oy + height + kNumberGap), std::to_string(i), 1.0f,
                                     nullptr, true, nullptr, nullptr, 0, nullptr);
    }
}

DockManager* CreateProfilerWorkspace() {
    // Bars left from an earlier page would point at items of that page's tree.
    ResetZoneBars();
    auto* manager = new DockManager;
    auto* centre = new Container("");
    auto* sizer = new AlignSizer(1);
    centre->SetSizer(sizer);
    manager->SetContent(centre);

    auto* toolbar = new Toolbar(false, "toolbar");
    toolbar->SetMinSize(10000, 30);
    auto* frameButton = new Button(tr("#ProfilerStartFrameProfiler"));
    frameButton->SetMinSize(150, 30);
    frameButton->clickHandlers.push_back(StartFrameProfiling);
    toolbar->AddControl(frameButton, 0, -1);
    auto* luaButton = new Button(tr("ProfilerStartLuaProfiler"));
    luaButton->SetMinSize(150, 30);
    luaButton->clickHandlers.push_back(StartLuaProfiling);
    toolbar->AddControl(luaButton, 0, -1);
    sizer->Add(toolbar, 0, 0);

    sizer->Add(Chart(), -1, 0);
    auto* scroll = new ScrollBar(1);
    scroll->positionChanged.push_back([scroll] { FrameView().FirstVisibleFrame = scroll->position; });
    sizer->Add(scroll, -1, 0);
    sizer->Add(Timeline(), -1, 0);
    auto* tree = new TreeView;
    sizer->Add(new ScrollPane(tree));
    // The parts are registered before ShowLuaSummary, which finds the tree through them and would
    // otherwise return without filling it.
    ProfilerParts().tree = tree;
    ProfilerParts().scroll = scroll;
    ShowLuaSummary();
    auto* provider = new ProfileDataProvider;
    auto* list = new ListBox(provider);
    ProfilerParts().frames = list;
    manager->RegisterWindow("frames", "Frames", new ScrollPane(list));
    // The layout refers to the window by the name "frames", so it is restored after the window is
    // registered.
    manager->RestoreLayout(FastLayout("center,{frames}}", false));
    sizer->Add(new ProfilerPageCloser, -1, 0);
    return manager;
}
