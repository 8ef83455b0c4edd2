#include "application/MainFrame.h"
#include "application/NavigationHistory.h"
#include "window/Toolbar.h"

#include <algorithm>
#include <array>

namespace {

// The tables whose objects have a workspace of their own.
constexpr std::array<int32_t, 12> kWorkspaceTables{-1, 0, 1, 3, 4, 6, 15, 23, 30, 36, 37, 40};
constexpr int32_t kActionsTable = 7;
constexpr int32_t kLanguagesTable = 18;

// The object and its owners, object first. The game object stays the root
// only above its actions and languages, which live in the Game workspace.
std::vector<TTesObjRef> OwnerChain(const TTesObjRef& object) {
    std::vector<TTesObjRef> chain{object};
    for (TTesObjRef parent = object.GetParent(); !parent.IsEmpty(); parent = chain.back().GetParent())
        chain.push_back(parent);
    if (chain.size() < 2 || chain.back().GetRef().tableIndex != -1) return chain;
    const int32_t below = chain[chain.size() - 2].GetRef().tableIndex;
    if (below != kActionsTable && below != kLanguagesTable) chain.pop_back();
    return chain;
}

} // namespace

void TMainFrame::AddToHistory(const TTesObjRef& object) {
    if (historyNavigating) return;
    WorkspaceSlot& tab = tabs[currentTab];
    AppendToHistory(tab.history, object, CurrentWorkspace());
    tab.historyPosition = 0;
    UpdateHistoryButtons();
    UpdateTabs();
}

void TMainFrame::UpdateHistoryButtons() {
    if (workspaceBar == nullptr) return;
    // The first bar is built before the first tab.
    const auto n = tabs.empty() ? 0 : int32_t(tabs[currentTab].history.size());
    const int32_t position = tabs.empty() ? 0 : tabs[currentTab].historyPosition;
    // At the newest entry Back stays on, as the entry just shown left it.
    workspaceBar->EnableTool(backButtonId, n > 0 && (position == 0 || position < n - 1));
    workspaceBar->EnableTool(forwardButtonId, position > 0);
}

void TMainFrame::NavigateBack() {
    WorkspaceSlot& tab = tabs[currentTab];
    const auto n = int32_t(tab.history.size());
    if (tab.historyPosition >= n - 1) return;
    ++tab.historyPosition;
    workspaceBar->EnableTool(forwardButtonId, true);
    workspaceBar->EnableTool(backButtonId, tab.historyPosition < n - 1);
    const HistoryEntry entry = tab.history[size_t(n - 1 - tab.historyPosition)];
    historyNavigating = true;
    GoToObject(entry.selected.IsEmpty() ? entry.object : entry.selected, nullptr, std::string());
    historyNavigating = false;
}

void TMainFrame::NavigateForward() {
    WorkspaceSlot& tab = tabs[currentTab];
    const auto n = int32_t(tab.history.size());
    if (tab.historyPosition <= 0) return;
    --tab.historyPosition;
    workspaceBar->EnableTool(forwardButtonId, tab.historyPosition > 0);
    workspaceBar->EnableTool(backButtonId, tab.historyPosition < n - 1);
    const HistoryEntry entry = tab.history[size_t(n - 1 - tab.historyPosition)];
    historyNavigating = true;
    GoToObject(entry.selected.IsEmpty() ? entry.object : entry.selected, nullptr, std::string());
    historyNavigating = false;
}

void TMainFrame::GoToObject(const TTesObjRef& object, const SearchInfo* info, const std::string& text) {
    if (object.IsEmpty()) return;
    const std::vector<TTesObjRef> chain = OwnerChain(object);
    const int32_t table = chain.back().GetRef().tableIndex;
    const bool ownWorkspace = std::find(kWorkspaceTables.begin(), kWorkspaceTables.end(), table) != kWorkspaceTables.end();
    if (ownWorkspace && table != CurrentWorkspace()) SwitchWorkspace(table);
    // Switching may have replaced the page, and with it the function.
    const ShowObjectsFunction show = tabs[currentTab].showObjects;
    if (show) show(chain, info, text);
}
