#include "application/MainFrame.h"

#include "application/WorkspacePages.h"
#include "datalayer/EditorData.h"
#include "datalayer/LinkNotifications.h"
#include "files/ProjectFiles.h"
#include "lua/TCommandQueue.h"
#include "platform/Log.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/EmptySpace.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/SwitchableComponent.h"
#include "ui/toolkit/UiScale.h"

#include <SDL.h>

#include <string>

namespace {

constexpr int32_t kCaptionHeight = 30;
// The Game page: the workspace shown once a project is open.
constexpr int32_t kGameWorkspace = -1;

std::string ProgramFolder() {
    char* base = SDL_GetBasePath();
    std::string folder = base != nullptr ? base : "./";
    SDL_free(base);
    return folder;
}

} // namespace

TMainFrame*& MainFrame() {
    static TMainFrame* frame = nullptr;
    return frame;
}

TMainFrame::TMainFrame() : root(new BaseContainer) {
    root->SetRect({0, 0, float(ScreenSize().width), float(ScreenSize().height)});
    shortcuts.push_back({true, false, false, kKeyA + ('z' - 'a'), [] {
                             if (CommandQueue() != nullptr) CommandQueue()->Undo();
                         }});
    shortcuts.push_back({true, false, false, kKeyA + ('y' - 'a'), [] {
                             if (CommandQueue() != nullptr) CommandQueue()->Redo();
                         }});
    shortcuts.push_back({true, false, false, kKeyA + ('s' - 'a'), [this] { SaveGame(); }});
}

TMainFrame::~TMainFrame() {
    delete root;
}

void TMainFrame::ReleaseContent() {
    delete root;
    root = nullptr;
    captionFiller = nullptr;
    content = nullptr;
    page = nullptr;
    skin.reset();
}

bool TMainFrame::HandleEvent(Event*) {
    return false;
}

void TMainFrame::ApplyUISettings() {
    SetUiScale(1.0f);
    skin = std::make_unique<Skin>();
    skin->SetScale(1.0f);
    skin->directory = ProgramFolder() + "skins/2/";
    LoadSkin(*skin);
    auto* column = new AlignSizer(1);
    root->SetSizer(column);
    auto* bar = new AlignSizer(0);
    column->AddSizer(bar, -1, 0);
    bar->Add(new Label("Tessarline Studio"), -1, 0);
    captionFiller = new EmptySpace(10000, kCaptionHeight);
    bar->Add(captionFiller, -1, 1);
    content = new Container("");
    content->SetSizer(new AlignSizer(1));
    // No minimum of its own: the content area takes what the top bar leaves.
    content->SetMinSize(kUnsetSize, kUnsetSize);
    column->Add(content, -1, 1);
    root->SetNeedsLayout();
}

void TMainFrame::SwitchWorkspace(int32_t workspace) {
    if (content == nullptr) return;
    Component* next = MakeWorkspacePage(workspace);
    if (next == nullptr) return;
    currentWorkspace = workspace;
    if (page != nullptr) {
        content->Detach(page);
        delete page;
    }
    page = next;
    content->AddToSizer(page, 1);
    page->SetMinSize(kUnsetSize, kUnsetSize);
    // The content area keeps its size, so it lays out the new page itself.
    content->UpdateSize();
    root->SetNeedsLayout();
}

void TMainFrame::LoadGame(const wxString& path, const std::function<void(bool)>& done) {
    TTessarline* data = GetTessarline();
    bool loaded = data != nullptr && LoadProject(data, path, wxString(), 0, 2, nullptr, nullptr, nullptr);
    if (!loaded && GetLogLevel() >= 0) Log(0, L"the project %ls could not be loaded", path.wc_str());
    if (loaded) {
        projectPath = path;
        // A new project starts without history and without old notices.
        if (CommandQueue() != nullptr) CommandQueue()->Clear();
        DiscardLinkNotifications();
    }
    if (done) done(loaded);
}

bool TMainFrame::SaveGame() {
    TTessarline* data = GetTessarline();
    if (data == nullptr || projectPath.IsEmpty()) return false;
    const bool saved = SaveProject(data, projectPath, nullptr);
    if (!saved && GetLogLevel() >= 0) Log(0, L"the project %ls could not be saved", projectPath.wc_str());
    return saved;
}

bool TMainFrame::RunShortcut(const Event& event) {
    if (event.type != kEventKeyDown) return false;
    for (const ShortcutEntry& entry : shortcuts) {
        if (entry.key != event.key || entry.ctrl != event.ctrl || entry.shift != event.shift ||
            entry.alt != event.alt)
            continue;
        entry.action();
        return true;
    }
    return false;
}

bool TMainFrame::ProcessFrameEvent(Event& event) {
    if (event.type == kEventLayout) {
        root->SetNeedsLayout();
        return true;
    }
    if (RunShortcut(event)) return true;
    return root->ProcessEvent(&event);
}

void TMainFrame::OnFrame() {
    // Layout finds the minimum sizes, UpdateSize arranges the children.
    if (root->IsLayoutNeeded()) {
        root->Layout();
        root->UpdateSize();
    }
    root->Draw();
}
