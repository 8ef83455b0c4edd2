/*
 * Runs the graphical console over the game: it builds a widget tree, feeds it SDL events and draws
 * it. HandleSdlEvent turns an event into a record, which FeedConsoleInput passes through
 * ConsoleRootTarget to the root, and reports whether the console keeps the event. The first Draw
 * with the console shown calls Build, which loads the skin before it makes the layout and the
 * dialog. SelectTab swaps the view and the refresh callback that Draw runs before painting.
 * FlushDeferredEvents has to follow the event loop to return the user events set aside.
 */
#include "debug/TConsoleGUI.h"

#include "debug/ConsoleHelpers.h"
#include "debug/ConsoleInput.h"
#include "debug/ConsoleRows.h"
#include "debug/ConsoleViews.h"
#include "debug/ConsoleWidgets.h"
#include "files/ComposedFileRegistry.h"
#include "platform/ProgramDataDir.h"
#include "platform/TConfigFile.h"
#include "platform/TStandardPaths.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"
#include "render/renderer/RenderStats.h"
#include "render/renderer/TRenderer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/EmptySpace.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/PostedEvents.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/SwitchableComponent.h"
#include "ui/toolkit/TabBar.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiDraw.h"

#include <SDL.h>

#include <algorithm>

namespace {

std::string& BaseDirUtf8() {
    static std::string dir;
    return dir;
}

wxString& ConsoleBaseDir() {
    static wxString dir;
    return dir;
}

int32_t& SkinNumber() {
    static int32_t number = 0;
    return number;
}

void SetBaseDirectories() {
    // The trailing slash added below is needed, since names such as "skins/" are appended
    // directly.
    const wxString directory = GetPathDirectory(GetProgramDataDir());
    ConsoleBaseDir() = directory + L"/";
    wxString normalized = directory + L"/";
    NormalizePath(normalized);
    BaseDirUtf8() = normalized.ToUtf8();
}

// The editor's settings file, read only; the editor keeps it in its own
// per-user folder.
std::unique_ptr<TConfigFile> OpenEditorSettings() {
    const wxString path = GetXdgDataHome() + L"Tessarline Editor/teseditor.ini";
    return std::make_unique<TConfigFile>(path, false);
}

std::string Utf8(const wxString& text) {
    return text.ToUtf8();
}

// The primary display's width and the window's display scale (SDL 2 has no
// scale of its own: the display's DPI over 96).
void DisplayMetrics(int32_t& displayWidth, float& displayScale) {
    // These values stand when SDL cannot tell. A reported DPI of 144 gives a scale of 1.5.
    displayWidth = 0;
    displayScale = 1.0f;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) == 0) displayWidth = bounds.w;
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0) displayScale = dpi / 96.0f;
}

// The code font and colour theme of every script editor, from the files the
// settings name in the skins' "lua" folder. A file that does not load leaves
// the editors with the skin's font, or the skin's script colours.
void LoadScriptEditorLook(const ConsoleSettings& settings, float scale) {
    const std::string folder = GetConsoleBaseDir() + "skins/lua/";
    ScriptEditorFontPath() = folder + settings.font;
    ScriptEditorFont().Load(wxString::FromStdString(ScriptEditorFontPath()), 0xffffff, false, 0xff0000, false,
                            float(settings.fontSize) * scale, 10.0f, wxPoint(1, 1), 0);
    // With an empty name the path would be just the folder, so no style is loaded then.
    if (!settings.colors.empty()) ScriptEditor::LoadStyle(wxString::FromStdString(folder + settings.colors));
}

bool IsTextBox(Component* c) {
    // The cast of a null pointer gives null, so no focus counts as no text box.
    return dynamic_cast<TextBox*>(c) != nullptr;
}

ConsoleInputRecord RecordOf(const SDL_Event& event) {
    // Events with no case below, and window events other than a resize, go on with the record's
    // default kind.
    ConsoleInputRecord record;
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_RESIZED) {
            record.kind = ConsoleInputKind::Resize;
            record.width = event.window.data1;
            record.height = event.window.data2;
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        record.kind = event.type == SDL_KEYDOWN ? ConsoleInputKind::KeyDown : ConsoleInputKind::KeyUp;
        record.sdlKey = int32_t(event.key.keysym.sym);
        break;
    case SDL_TEXTINPUT:
        record.kind = ConsoleInputKind::Text;
        record.text = event.text.text;
        break;
    case SDL_MOUSEMOTION:
        record.kind = ConsoleInputKind::Motion;
        record.x = float(event.motion.x);
        record.y = float(event.motion.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        record.kind = event.type == SDL_MOUSEBUTTONDOWN ? ConsoleInputKind::ButtonDown : ConsoleInputKind::ButtonUp;
        record.button = event.button.button;
        record.x = float(event.button.x);
        record.y = float(event.button.y);
        break;
    case SDL_MOUSEWHEEL:
        record.kind = ConsoleInputKind::Wheel;
        record.wheelY = float(event.wheel.y);
        break;
    case SDL_DROPFILE:
        record.kind = ConsoleInputKind::DropFile;
        if (event.drop.file != nullptr) record.text = event.drop.file;
        break;
    default:
        break;
    }
    return record;
}

bool IsUserEvent(const SDL_Event& event) {
    return event.type >= SDL_USEREVENT && event.type <= SDL_USEREVENT + 2;
}

} // namespace

const std::string& ConsoleBaseDirUtf8() {
    return BaseDirUtf8();
}

std::string SkinPngDirectory() {
    // One character is added, so the number has to stay within 0 to 9; 0 gives "skins/0/png/".
    return BaseDirUtf8() + "skins/" + char('0' + SkinNumber()) + "/png/";
}

std::string GetConsoleBaseDir() {
    return Utf8(PathCollapseDots(ConsoleBaseDir()));
}

// What exists once the window is built.
struct TConsoleGUI::Window {
    // Null until Build has run; Draw takes that as the sign to build.
    std::unique_ptr<Skin> skin;
    Dialog* dialog = nullptr;
    TabBar* tabBar = nullptr;
    SwitchableComponent* content = nullptr;
    std::vector<SDL_Event> deferredEvents;
};

// Hands the feeder's events to the console's widget tree.
class ConsoleRootTarget : public ConsoleInputTarget {
public:
    explicit ConsoleRootTarget(TConsoleGUI& console) : m_console(console) {}
    void Resize(int32_t w, int32_t h) override {
        if (m_console.root != nullptr) m_console.root->SetSize(w, h);
    }
    void Process(Event& event) override {
        if (m_console.root != nullptr) m_console.root->ProcessEvent(&event);
    }
    void Handle(Event& event) override {
        if (m_console.root != nullptr) m_console.root->HandleEvent(&event);
    }
    void Character(Event& event) override {
        // Characters go to a focused text box or list box, and act as hotkeys only otherwise, so
        // typing in a field does not switch tabs. A hotkey runs the same handlers as a click on
        // its button.
        Component* focused = m_console.root != nullptr ? m_console.root->GetFocusedComponent() : nullptr;
        if (dynamic_cast<ListBox*>(focused) != nullptr || IsTextBox(focused)) {
            m_console.root->ProcessEvent(&event);
            return;
        }
        for (const ConsoleHotkey& hotkey : m_console.hotkeys) {
            if (int32_t(hotkey.key) != event.key) continue;
            CallFunctionList(hotkey.button->clickHandlers);
            return;
        }
    }

private:
    TConsoleGUI& m_console;
};

TConsoleGUI::TConsoleGUI() : window(std::make_unique<Window>()) {
    // Of the widgets only the root exists after construction; the others wait for Build.
    root = new BaseContainer();
    SetBaseDirectories();
    settings = OpenEditorSettings();
}

TConsoleGUI::~TConsoleGUI() {
    // The refresh goes first, since it was made for a view under the root. The skin is held by a
    // member and so outlives the widgets deleted here.
    refreshEnabled = false;
    refresh = nullptr;
    delete root;
    root = nullptr;
}

bool TConsoleGUI::TabToggle(const SDL_Event& event) {
    if (ComposedFilesActive()) return false;
    if (event.type != SDL_KEYDOWN || event.key.keysym.sym != SDLK_TAB) return false;
    // A held Tab repeats its key-down; only the first press toggles.
    if (event.key.repeat != 0) return false;
    Component* focused = root != nullptr ? root->GetFocusedComponent() : nullptr;
    // In a focused text box Tab does not toggle, so it can be used while typing.
    if (root != nullptr && IsTextBox(focused)) return false;
    shown = !shown;
    return true;
}

bool TConsoleGUI::HandleSdlEvent(SDL_Event& event) {
    // The toggle comes before the test, so the Tab that opens the console is also fed to it, and
    // the one that closes it is returned as not consumed.
    TabToggle(event);
    if (!shown) return false;
    ConsoleInputState& state = ConsoleInput();
    DispatchPostedEvents();
    if (IsUserEvent(event)) {
        // Pushed back after the frame's event loop, or the loop would take
        // them again at once and never end.
        window->deferredEvents.push_back(event);
        return Consumed();
    }
    ConsoleRootTarget target(*this);
    const ConsoleInputOutcome outcome = FeedConsoleInput(RecordOf(event), state, SDL_GetTicks(), target);
    // The event is the caller's own, so clearing its type hides the double click from whoever
    // reads it after this call.
    if (outcome.doubleClick) event.type = 0;
    // The window's events and the quit (a close request, SIGTERM) are the
    // program's, wherever the pointer is over the console.
    if (event.type == SDL_WINDOWEVENT || event.type == SDL_QUIT) return false;
    return Consumed();
}

void TConsoleGUI::FlushDeferredEvents() {
    // SDL_PushEvent copies the event, so the list can be cleared afterwards. The order of arrival
    // is kept.
    for (SDL_Event& event : window->deferredEvents)
        SDL_PushEvent(&event);
    window->deferredEvents.clear();
}

// Decides by the component under the pointer. Nothing hit, or the root itself, counts as consumed;
// empty space and direct children of a SimpleBar do not. Over the frame time label, whose parent
// is the statistics bar, the event is therefore left to the program.
bool TConsoleGUI::Consumed() {
    if (root == nullptr) return true;
    const ConsoleInputState& state = ConsoleInput();
    Component* hit = root->FindComponentAt(float(state.pointerX), float(state.pointerY));
    if (hit == nullptr || hit->GetParent() == nullptr) return true;
    if (dynamic_cast<EmptySpace*>(hit) != nullptr) return false;
    return dynamic_cast<SimpleBar*>(hit->GetParent()) == nullptr;
}

void TConsoleGUI::FitToScreen(bool always) {
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr || root == nullptr) return;
    // Clamped before the cast, as -1 would turn into 4294967295.
    const auto w = uint32_t(std::max(renderer->SurfaceWidth(), 0));
    const auto h = uint32_t(std::max(renderer->SurfaceHeight(), 0));
    // Build passes true to hand the size down to new widgets even when the screen has not changed.
    if (!always && w == width && h == height) return;
    width = w;
    height = h;
    root->SetSize(int32_t(w), int32_t(h));
}

void TConsoleGUI::UpdateStatistics() {
    // BuildLayout makes the three labels together, so one test covers them.
    if (frameTimeLabel == nullptr) return;
    frameTimeLabel->SetText(Utf8(wxString::Format(L"%.1fms", double(RenderStats::AverageFrameTime()))));
    videoMemoryLabel->SetText(Utf8(wxString::Format(L"%dM", int(RenderStats::EstimateVideoMemory() >> 20))));
    cpuLoadLabel->SetText(Utf8(wxString::Format(L"%.2f%% ", double(RenderStats::CpuUsage()))));
}

void TConsoleGUI::DrawStatsBarAlone() {
    if (statsBar == nullptr) return;
    // The bar is drawn without the root here, so the origin is reset and the bar's own position
    // applied by hand.
    DrawOrigin() = {0, 0};
    DrawOffsetShift shift(statsBar->x, statsBar->y);
    statsBar->Draw();
}

void TConsoleGUI::DrawPointer() {
    const ConsoleInputState& state = ConsoleInput();
    Component* hit = root->FindComponentAt(float(state.pointerX), float(state.pointerY));
    // Over empty space, where Consumed leaves the events to the program, the console draws no
    // cursor.
    if (dynamic_cast<EmptySpace*>(hit) != nullptr) return;
    if (window->skin != nullptr)
        window->skin->DrawPicture(float(state.pointerX), float(state.pointerY), "cursor.png", 0xFFFFFF);
}

void TConsoleGUI::Draw() {
    if (!shown) {
        if (!alwaysShowStats) return;
        UpdateStatistics();
        DrawStatsBarAlone();
        return;
    }
    if (window->skin == nullptr) Build();
    FitToScreen(false);
    // Runs after the build, which sets the callback, and before the drawing, so the frame shows
    // fresh data. The pointer is drawn last to lie on top.
    if (refreshEnabled && refresh) refresh();
    UpdateStatistics();
    root->Draw();
    DrawPointer();
}

void TConsoleGUI::Build() {
    // BuildDialog takes its size from width and height, so they must be set first. The second call
    // at the end passes the size to the widgets made in between.
    FitToScreen(true);
    const ConsoleSettings read = ReadConsoleSettings(settings.get());
    SkinNumber() = 0;
    window->skin = std::make_unique<Skin>();
    int32_t displayWidth = 0;
    float displayScale = 1.0f;
    DisplayMetrics(displayWidth, displayScale);
    const float scale = ConsoleUiScale(displayWidth, displayScale);
    window->skin->SetScale(scale);
    // "skins/0/png/../" collapses to "skins/0/". The skin number is set above because
    // SkinPngDirectory reads it.
    window->skin->directory = Utf8(PathCollapseDots(wxString::FromStdString(SkinPngDirectory() + "../")));
    LoadSkin(*window->skin);
    LoadScriptEditorLook(read, scale);
    BuildLayout();
    BuildDialog();
    FitToScreen(true);
}

void TConsoleGUI::BuildLayout() {
    auto* column = new AlignSizer(1);
    root->SetSizer(column);
    auto* row = new AlignSizer(0);
    column->AddSizer(row, -1, 0);
    // Fills the screen below the bar; being an EmptySpace, it makes Consumed leave the pointer's
    // events there to the program.
    column->Add(new EmptySpace(10000, 10000), 0, 1);
    statsBar = new SimpleBar("menubar");
    row->Add(statsBar, 0, 1);
    row->Add(new EmptySpace(10000, 25), 1, 1);
    auto* labels = new AlignSizer(0);
    statsBar->SetSizer(labels);
    // Layout below sizes the bar by these first texts, so they are about as long as real figures;
    // UpdateStatistics replaces them.
    frameTimeLabel = new Label("00.0ms");
    videoMemoryLabel = new Label("000M");
    cpuLoadLabel = new Label("00.00%");
    for (Label* label : {frameTimeLabel, videoMemoryLabel, cpuLoadLabel})
        labels->Add(label, -1, 0);
    // As wide as its labels, 25 pixels high.
    statsBar->Layout();
    statsBar->minSize.height = ScaleUnlessUnset(25);
}

void TConsoleGUI::BuildDialog() {
    auto* dialog = new Dialog("");
    window->dialog = dialog;
    // 70 percent of the surface each way: 1344 by 756 on 1920 by 1080.
    dialog->SetRect({0, 0, 0.7f * float(width), 0.7f * float(height)});
    // Has to come before Release, or the dialog's first reference would be its last.
    dialog->Show(root);
    // The root's overlay reference keeps it from here on.
    dialog->Release();
    dialog->ShowCloseButton(false);
    dialog->SetTitle("Console");
    auto* row = new AlignSizer(0);
    dialog->SetSizer(row);
    window->tabBar = new ConsoleTabBar("sidetab", "sidebutton", 300);
    row->Add(window->tabBar, -1, 0);
    window->content = new SwitchableComponent(new Container(""), true);
    row->Add(window->content, -1, 0);
    for (int32_t tab = 0; tab < kConsoleTabCount; ++tab) {
        // The number is captured by value, as each button needs its own. Buttons are added in
        // table order, so a position in tabButtons matches the one in kConsoleTabs, which
        // SelectTab and the hotkeys rely on.
        auto* button = new TabButton(kConsoleTabs[tab].text, "sidebutton", [this, tab] { SelectTab(tab); }, 0);
        window->tabBar->AddButton(button);
        tabButtons.push_back(button);
    }
    // Opens the first tab the way a click does, so the buttons and the content must exist by now.
    CallFunctionList(tabButtons.front()->clickHandlers);
    dialog->UpdateSize();
    for (int32_t tab = 0; tab < kConsoleTabCount; ++tab)
        if (kConsoleTabs[tab].key != 0) hotkeys.push_back({int8_t(kConsoleTabs[tab].key), tabButtons[size_t(tab)]});
}

Component* TConsoleGUI::GetCurrentView() const {
    return window->content != nullptr ? window->content->GetCurrent() : nullptr;
}

void TConsoleGUI::SelectTab(int32_t tab) {
    if (tab < 0 || tab >= kConsoleTabCount || window->content == nullptr) return;
    for (TabButton* button : tabButtons)
        button->selected = false;
    tabButtons[size_t(tab)]->selected = true;
    // Off while the new view is built, as the old callback still belongs to the view being
    // replaced.
    refreshEnabled = false;
    ConsoleRefresh update;
    Container* view = kConsoleTabs[tab].build(*this, update);
    // A view may set no refresh; an empty function then takes the place of the previous tab's
    // callback.
    refresh = update ? std::move(update) : ConsoleRefresh([] {});
    refreshEnabled = true;
    currentTab = tab;
    window->content->SwitchTo(view);
}
