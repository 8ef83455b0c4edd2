// The tabs that watch what runs: actions with the part being executed,
// sounds with the bus and mixer trees, and previews of the running
// animations and the renderer's texture pages.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "debug/ConsoleHost.h"
#include "debug/ConsoleProviders.h"
#include "debug/ConsoleViews.h"
#include "debug/ConsoleWidgets.h"
#include "debug/DebugCanvas.h"
#include "debug/SoundRowsUnderLock.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "ui/toolkit/UiDraw.h"

#include <memory>

namespace {

// An empty handle returns before anything is touched, so the parts shown last stay in the list.
// The parts come from the action the running object links to, while the index of the marked part
// is read from the running object itself.
void ShowParts(const TTesObjRef& running, ListBox& partsList, TesObjProvider& parts) {
    if (running.IsEmpty()) return;
    const TTesObjRef action = running.GetLink(xn::ActionSavedObject);
    partsList.ClearItemState(-1);
    parts.items.clear();
    action.GetLinks(xn::ActionActionParts, 1, parts.items);
    parts.markedIndex = running.GetInt(xn::ActionActionPartIndex);
}

std::string Joined(const std::vector<wxString>& lines) {
    std::string text;
    for (const wxString& line : lines)
        text += line.ToUtf8() + "\n";
    return text;
}

// The list on the left and the drawing area above its label on the right.
struct PreviewView {
    Container* view = nullptr;
    StringVecDataProvider* model = nullptr;
    ListBox* list = nullptr;
    OverrideableComponent* area = nullptr;
    Label* label = nullptr;
    // Index of the chosen row, -1 for none. It is shared because the selection handler, the area's
    // destroy handler and the draw callbacks each hold a copy, and whichever lives longest keeps
    // the number valid.
    std::shared_ptr<int32_t> selected;
};

// Builds the half that both preview tabs have in common. The caller still has to fill the model
// and set the area's onDraw, since only the empty event handler and the destroy handler are set
// here.
PreviewView BuildPreviewView(const char* initialLabel) {
    PreviewView made;
    made.view = NewViewContainer(0);
    AlignSizer& left = *AddNestedSizer(SizerOf(*made.view), 1);
    AlignSizer& right = *AddNestedSizer(SizerOf(*made.view), 1);
    made.model = new StringVecDataProvider();
    made.list = new ListBox(made.model);
    AddScrolled(left, made.list)->SetMinSize(200, kUnsetSize);
    made.selected = std::make_shared<int32_t>(-1);
    // A separate copy lets the lambdas capture just the shared number instead of the whole struct.
    std::shared_ptr<int32_t> selected = made.selected;
    made.model->selectionHandlers.push_back([selected](int32_t index) { *selected = index; });
    made.area = new OverrideableComponent();
    made.area->onEvent = [](Event*) {};
    made.area->onDestroy = [selected] { *selected = -1; };
    right.Add(made.area, -1, 0);
    made.label = new Label(initialLabel);
    right.Add(made.label, -1, 0);
    return made;
}

wxPoint DrawPosition() {
    return wxPoint(int32_t(DrawOrigin().x), int32_t(DrawOrigin().y));
}

// Closes what a draw callback opened with PushClip, so it must run on every path through that
// callback; otherwise the clip rectangle would stay in force for whatever is drawn next. The
// parent is resized afterwards because the label's text may have changed.
void EndPreview(Component& area, Label& label) {
    if (BaseContainer* root = area.GetBaseContainer()) root->PopClipRect();
    if (label.GetParent() != nullptr) label.GetParent()->UpdateSize();
}

std::vector<std::string> AnimationNames() {
    TObjectVector running;
    ConsoleHost().ListRunningAnimationObjects(running);
    std::vector<std::string> names;
    for (const TTesObjRef& animation : running)
        names.emplace_back(animation.GetName().c_str());
    return names;
}

// Each row's text is its own index, and the selected row number is what BuildTexturesView passes
// to DrawTexture, so the order must stay 0 to count - 1. Without a canvas the list is empty.
std::vector<std::string> TexturePages() {
    std::vector<std::string> pages;
    TDebugCanvas* canvas = DebugCanvas();
    const int32_t count = canvas != nullptr ? canvas->TextureCount() : 0;
    for (int32_t i = 0; i < count; ++i)
        pages.push_back(std::to_string(i));
    return pages;
}

// The returned closure holds plain pointers to the model and the list, so it must not be called
// once the view is destroyed. The rows function is called anew on each refresh, which is why a
// function is passed and not its result.
ConsoleRefresh RefillEachFrame(const PreviewView& made, std::vector<std::string> (*rows)()) {
    StringVecDataProvider* model = made.model;
    ListBox* list = made.list;
    return [model, list, rows] {
        model->Clear();
        list->ClearItemState(-1);
        for (const std::string& row : rows())
            model->Add(row);
    };
}

} // namespace

Container* BuildActionsView(TConsoleGUI&, ConsoleRefresh& refresh) {
    Container* view = NewViewContainer(0);
    auto* runningModel = new SearchableTesObjProvider();
    auto* running = new ListBox(runningModel);
    AddScrolled(*AddNestedSizer(SizerOf(*view), 1), running);
    auto* partsModel = new TesObjProvider();
    auto* parts = new ListBox(partsModel);
    AddScrolled(*AddNestedSizer(SizerOf(*view), 1), parts);
    FilterObjectList(ConsoleTableObjects(eActiveActions), *runningModel, nullptr);
    // Registered before the first row is selected below, so that this selection can already fill
    // the parts list.
    runningModel->selectionCallbacks.push_back(
        [parts, partsModel](const TTesObjRef& object) { ShowParts(object, *parts, *partsModel); });
    if (!runningModel->items.empty()) running->SelectItem(0, true);
    // The selected object is announced again even if it is the same one, because its current part
    // can change while the selection does not. With nothing selected the handle is empty and
    // ShowParts keeps the old parts.
    refresh = [running, runningModel] {
        FilterObjectList(ConsoleTableObjects(eActiveActions), *runningModel, nullptr);
        running->ClearItemState(-1);
        runningModel->NotifySelection(runningModel->SelectedObject());
    };
    return view;
}

Container* BuildSoundsView(TConsoleGUI&, ConsoleRefresh& refresh) {
    Container* view = NewViewContainer(1);
    auto* model = new SoundDataProvider();
    auto* list = new ListBox(model);
    AddScrolled(SizerOf(*view), list);
    // The rows are cleared before the sound system is looked up, so without one the list becomes
    // empty instead of showing old sounds. The view is built without rows; the first refresh
    // supplies them.
    refresh = [model, list] {
        model->rows.clear();
        if (TSoundFFMPEG* sound = ConsoleHost().GetSoundSystem()) FormatSoundRowsUnderLock(*sound, model->rows);
        list->ClearItemState(-1);
    };
    return view;
}

Container* BuildAnimationsView(TConsoleGUI&, ConsoleRefresh& refresh) {
    const PreviewView made = BuildPreviewView("\n\n\n\n\n\n");
    for (const std::string& name : AnimationNames())
        made.model->Add(name);
    OverrideableComponent* area = made.area;
    Label* label = made.label;
    std::shared_ptr<int32_t> selected = made.selected;
    area->onDraw = [area, label, selected] {
        area->PushClip();
        const int32_t count = ConsoleHost().GetRunningAnimationCount();
        // Animations can end between draws, so the index is pulled back to the last one: 4 with 3
        // running becomes 2, and 0 with none running becomes -1.
        if (*selected >= count) *selected = count - 1;
        std::vector<wxString> lines;
        ConsoleHost().DrawAnimationDetails(*selected, DrawPosition(), 0xff0000, 0.6f, lines);
        // The label is set on every draw, so when no lines come back its text becomes empty.
        label->SetText(Joined(lines));
        EndPreview(*area, *label);
    };
    refresh = RefillEachFrame(made, AnimationNames);
    return made.view;
}

Container* BuildTexturesView(TConsoleGUI&, ConsoleRefresh& refresh) {
    const PreviewView made = BuildPreviewView("\n");
    for (const std::string& page : TexturePages())
        made.model->Add(page);
    OverrideableComponent* area = made.area;
    Label* label = made.label;
    std::shared_ptr<int32_t> selected = made.selected;
    area->onDraw = [area, label, selected] {
        area->PushClip();
        wxPoint position = DrawPosition();
        wxString text;
        // The canvas is fetched on each draw and not captured, since it can be null.
        TDebugCanvas* canvas = DebugCanvas();
        // The label changes only when DrawTexture returns true. With no canvas, no selection or a
        // failed draw it keeps its last text, unlike the animation preview, but EndPreview still
        // runs to release the clip.
        if (canvas != nullptr && *selected >= 0 &&
            canvas->DrawTexture(*selected, position, 0xff0000, 0.6f, 1.0f, ConsoleHost().GetPointerPosition(), text))
            label->SetText(text.ToUtf8());
        EndPreview(*area, *label);
    };
    refresh = RefillEachFrame(made, TexturePages);
    return made.view;
}
