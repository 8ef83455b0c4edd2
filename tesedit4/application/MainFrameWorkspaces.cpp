// The main frame's workspace bar and tabs: one toggle button per workspace
// (Home and the table workspaces in the workspace bar, the debugger,
// profiler and plug-in pages in the right tool bar), the switch that builds
// a workspace's page into the current tab's page host and hands it the
// object last shown there, and the tabs, each with a page host of its own.

#include "application/EditorUiScale.h"
#include "application/MainFrame.h"
#include "application/WorkspacePages.h"
#include "datalayer/EditorTranslation.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/DeferredDeletion.h"
#include "ui/toolkit/TabBar.h"
#include "window/Toolbar.h"

#include <string>

namespace {

constexpr int32_t kNoWorkspace = -20;

struct WorkspaceButtonInfo {
    int32_t workspace;
    const char* tooltip;
    const char* picture; // without the ending that the UI scale chooses
};

constexpr WorkspaceButtonInfo kButtons[] = {
    {-2, "#Home", "home25"},         {-1, "#GameProperties", "game25"}, {4, "#Scenes", "scene25"},
    {0, "#Characters", "character25"}, {1, "#Interfaces", "interface25"}, {6, "#Items", "item25"},
    {15, "#Cursors", "cursor25"},     {3, "#Fonts", "font25"},          {30, "#Scripts", "script25"},
    {23, "#Particles", "particle25"}, {14, "#Texts", "text25"},         {36, "#Shaders", "shader25"},
    {37, "#Audio", "audio25"},       {40, "#Block", "block25"},        {-4, "#Debug", "debug25"},
    {-3, "#Profiler", "profiler25"},  {39, "#Plugins", "plugin25"},
};

const WorkspaceButtonInfo* FindButton(int32_t workspace) {
    for (const WorkspaceButtonInfo& info : kButtons)
        if (info.workspace == workspace) return &info;
    return nullptr;
}

// Home's picture is a PNG at every scale. (The Game's SVG drawn at scale 1
// lands above its button, so it takes the PNG there like the others.)
std::string ButtonPicture(const WorkspaceButtonInfo& info) {
    if (info.workspace == -2) return SkinImagePath() + "workspaces/home25.png";
    return WorkspacePicture(info.picture);
}

bool OnRightBar(int32_t workspace) {
    return workspace < -2 || workspace == 39;
}

} // namespace

int32_t& CurrentWorkspace() {
    static int32_t workspace = -2;
    return workspace;
}

void WorkspaceSlot::RunOnLeave(WorkspaceSlot& tab) {
    if (!tab.onLeave) return;
    std::function<void()> leave = std::move(tab.onLeave);
    tab.onLeave = nullptr;
    leave();
}

void TMainFrame::AddWorkspaceButtons(Toolbar& bar, std::initializer_list<int32_t> workspaces) {
    for (const int32_t workspace : workspaces) {
        const WorkspaceButtonInfo* info = FindButton(workspace);
        if (info == nullptr) continue;
        const int32_t id = bar.AddTool(kToolToggle, ButtonPicture(*info), "", tr(info->tooltip), 0, false);
        workspaceButtons[workspace] = id;
        bar.Handlers(id).push_back([this, workspace] { ShowWorkspace(workspace); });
    }
}

Toolbar* TMainFrame::WorkspaceToolbar(int32_t workspace) const {
    return OnRightBar(workspace) ? rightBar : workspaceBar;
}

int32_t TMainFrame::WorkspaceButton(int32_t workspace) const {
    const auto at = workspaceButtons.find(workspace);
    return at != workspaceButtons.end() ? at->second : -1;
}

Container* TMainFrame::HostOf(WorkspaceSlot& tab) {
    if (tab.pageHost == nullptr) {
        tab.pageHost = new Container("");
        tab.pageHost->SetSizer(new AlignSizer(1));
        tab.pageHost->SetMinSize(kUnsetSize, kUnsetSize);
    }
    return tab.pageHost;
}

void TMainFrame::ShowCurrentHost() {
    if (content == nullptr) return;
    Container* host = HostOf(tabs[currentTab]);
    // The other tabs' hosts are detached, not deleted: their tabs own them.
    for (Component* child : std::vector<Component*>(content->GetChildren()))
        content->Detach(child);
    static_cast<AlignSizer*>(content->GetSizer())->Clear();
    content->AddToSizer(host, 1);
    page = host->GetChildren().empty() ? nullptr : host->GetChildren().front();
    content->UpdateSize();
    if (root != nullptr) root->SetNeedsLayout();
}

void TMainFrame::ShowWorkspace(int32_t workspace) {
    WorkspaceSlot::RunOnLeave(tabs[currentTab]);
    // The on-leave function may have changed the tabs.
    WorkspaceSlot& tab = tabs[currentTab];
    CurrentWorkspace() = workspace;
    tab.workspace = workspace;
    Component* next = MakeWorkspacePage(workspace, tab.showObjects);
    // Workspaces without a page of their own yet show an empty one.
    if (next == nullptr) next = new Container("");
    Container* host = HostOf(tab);
    for (Component* old : std::vector<Component*>(host->GetChildren())) {
        host->Detach(old);
        // A handler of the old page may be running (its own button).
        DeleteLater(old);
    }
    static_cast<AlignSizer*>(host->GetSizer())->Clear();
    host->AddToSizer(next, 1);
    next->SetMinSize(kUnsetSize, kUnsetSize);
    page = next;
    if (content != nullptr) content->UpdateSize();
    host->UpdateSize();
    if (root != nullptr) root->SetNeedsLayout();
    UpdateWorkspaceBar();
}

void TMainFrame::SwitchWorkspace(int32_t workspace) {
    if (workspace == CurrentWorkspace()) return;
    CurrentWorkspace() = workspace;
    Toolbar* bar = WorkspaceToolbar(workspace);
    const int32_t id = WorkspaceButton(workspace);
    if (bar == nullptr || id < 0) return;
    // A copy: a handler may rebuild the bar.
    const std::vector<std::function<void()>> handlers = bar->Handlers(id);
    for (const auto& handler : handlers)
        handler();
}

void TMainFrame::UpdateWorkspaceBar() {
    WorkspaceSlot& tab = tabs[currentTab];
    const auto shown = tab.shownObjects.find(CurrentWorkspace());
    if (shown != tab.shownObjects.end() && !shown->second.IsEmpty()) {
        std::vector<TTesObjRef> chain{shown->second};
        for (TTesObjRef parent = chain.back().GetParent(); !parent.IsEmpty(); parent = chain.back().GetParent())
            chain.push_back(parent);
        if (chain.size() >= 2 && chain.back().GetRef().tableIndex == -1) chain.pop_back();
        if (tab.showObjects) tab.showObjects(chain, nullptr, std::string());
    }
    for (const auto& [workspace, id] : workspaceButtons)
        if (Toolbar* bar = WorkspaceToolbar(workspace)) bar->CheckTool(id, false);
    if (Toolbar* bar = WorkspaceToolbar(CurrentWorkspace()))
        if (const int32_t id = WorkspaceButton(CurrentWorkspace()); id >= 0) bar->CheckTool(id, true);
}

void TMainFrame::SetCurrentObject(int32_t workspace, const TTesObjRef& object) {
    WorkspaceSlot& tab = tabs[currentTab];
    if (tab.historyPosition != 0) {
        const int64_t at = int64_t(tab.history.size()) - 1 - tab.historyPosition;
        if (at >= 0 && at < int64_t(tab.history.size())) tab.history[size_t(at)].selected = object;
        return;
    }
    if (!tab.history.empty()) tab.history.back().selected = object;
    tab.shownObjects[workspace] = object;
}

void TMainFrame::UpdateTabs() {
    if (tabBar == nullptr) return;
    for (Component* button : std::vector<Component*>(tabBar->GetChildren())) {
        tabBar->Detach(button);
        DeleteLater(button);
    }
    static_cast<AlignSizer*>(tabBar->GetSizer())->Clear();
    if (tabs.size() == 1) {
        tabBar->Hide();
        if (root != nullptr) root->SetNeedsLayout();
        return;
    }
    tabBar->SetVisible(true);
    for (size_t i = 0; i < tabs.size(); ++i) {
        const WorkspaceSlot& tab = tabs[i];
        const std::string caption =
            tab.history.empty() ? std::string("Tab") : std::string(tab.history.back().object.GetName().c_str());
        auto* button = new TabButton(caption, "tabsbutton", [this, i] { SelectTab(i); }, 0);
        button->closeHandlers.push_back([this, i] { CloseTab(i); });
        button->showClose = true;
        button->selected = i == currentTab;
        tabBar->AddButton(button);
    }
    if (root != nullptr) root->SetNeedsLayout();
}

void TMainFrame::AddTab() {
    if (content != nullptr && tabs[currentTab].pageHost != nullptr) content->Detach(tabs[currentTab].pageHost);
    tabs.emplace_back();
    currentTab = tabs.size() - 1;
    CurrentWorkspace() = kNoWorkspace;
    ShowCurrentHost();
    SwitchWorkspace(-2);
    UpdateHistoryButtons();
    UpdateTabs();
}

void TMainFrame::SelectTab(size_t index) {
    if (index >= tabs.size()) return;
    if (content != nullptr) {
        Event leave(kEventLeave, nullptr);
        content->ProcessEvent(&leave);
    }
    currentTab = index;
    CurrentWorkspace() = tabs[index].workspace;
    ShowCurrentHost();
    UpdateWorkspaceBar();
    UpdateHistoryButtons();
    UpdateTabs();
}

void TMainFrame::CloseTab(size_t index) {
    // The last tab stays: its close mark shows only while there are two.
    if (index >= tabs.size() || tabs.size() < 2) return;
    Container* host = tabs[index].pageHost;
    if (host != nullptr) {
        if (content != nullptr && content->HasChild(host)) content->Detach(host);
        // Its page may be running the handler that closes the tab.
        DeleteLater(host);
    }
    tabs.erase(tabs.begin() + std::ptrdiff_t(index));
    if (currentTab >= tabs.size()) currentTab = tabs.size() - 1;
    CurrentWorkspace() = tabs[currentTab].workspace;
    ShowCurrentHost();
    UpdateWorkspaceBar();
    UpdateHistoryButtons();
    UpdateTabs();
}
