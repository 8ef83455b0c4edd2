// The main frame's side of the project search: the overlay with the result
// tree under the search box, the hand-over of queries to the search thread
// and of its results back into the tree, and going to a chosen hit.

#include "application/EditorSearchThreads.h"
#include "application/EditorUiScale.h"
#include "application/GuiLanguageTable.h"
#include "application/MainFrame.h"
#include "application/SearchOverlayHandler.h"
#include "application/SearchResultTree.h"
#include "application/WorkspacePages.h"
#include "datalayer/EditorData.h"
#include "lua/ObjectReferences.h"
#include "platform/TFileStream.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiScale.h"

#include <mutex>

namespace {

constexpr float kOverlayWidth = 500;
constexpr float kOverlayHeight = 700;

// The two icons of the results: 0 an action, 1 a condition.
class SearchIcons : public TreeImageList {
public:
    void Draw(int32_t index, float x, float y) override {
        static const char* const kIcons[] = {"png/search/search-action16.png", "png/search/search-condition16.png"};
        Skin* skin = CurrentSkin();
        if (skin == nullptr || index < 0 || index > 1 || !Present(index)) return;
        skin->DrawPicture(x, y, kIcons[index], 0xFFFFFF);
    }

private:
    // A skin without the pictures draws no icon rather than asking for the
    // missing file every frame.
    bool Present(int32_t index) {
        static const char* const kFiles[] = {"search/search-action16.png", "search/search-condition16.png"};
        if (checked[index] == 0) checked[index] = FileExists(wxString::FromStdString(SkinImagePath() + kFiles[index])) ? 1 : 2;
        return checked[index] == 1;
    }
    int checked[2] = {0, 0};
};

SearchIcons& Icons() {
    static SearchIcons icons;
    return icons;
}

std::string SearchQueryText() {
    SearchShared& shared = EditorSearch();
    std::lock_guard<std::mutex> hold(shared.queryMutex);
    return shared.query;
}

} // namespace

void TMainFrame::AddSearchOverlay() {
    resultTree = new SearchTreeView;
    resultTree->SetImageList(&Icons());
    resultTree->canRename = [](TreeItem*) { return false; };
    resultTree->AddHandler(kEventDoubleClick, [this](Event*) {
        OnSearchResultActivated(resultTree->GetSelection());
        return false;
    });
    resultPane = new ScrollPane(resultTree);
    auto* holder = new Container("");
    auto* column = new AlignSizer(1);
    holder->SetSizer(column);
    column->Add(resultPane, 0, 2);
    searchOverlay = new SearchOverlayHandler(holder, 0, 0, kOverlayWidth, kOverlayHeight, searchBox);
    root->AddOverlay(searchOverlay);
    searchOverlay->Release();
}

void TMainFrame::ShowSearching(const std::string& query) {
    if (resultTree != nullptr) resultTree->AppendItem(resultTree->ClearResults(), tr("#Searching"), -1, nullptr);
    if (searchBox != nullptr) searchBox->RequestFocus();
    if (searchOverlay != nullptr) {
        searchOverlay->Relayout();
        searchOverlay->ShowUnderAnchor();
    }
    PostSearchQuery(query);
}

void TMainFrame::StartSearch() {
    if (searchBox == nullptr) return;
    ShowSearching(searchBox->GetText());
}

void TMainFrame::FindReferences(const TTesObjRef& object) {
    if (searchBox == nullptr) return;
    const std::string query = "ref:" + FormatIdPairUtf8(object.GetRef());
    // Setting the text runs the box's change listeners, which start the
    // search; the box's text is the query either way.
    searchBox->SetText(query);
    if (SearchQueryText() != query) ShowSearching(query);
}

void TMainFrame::SearchLuaDefinition(const std::string& name) {
    if (searchBox == nullptr) return;
    searchBox->SetText("ldef:" + name);
    if (SearchQueryText() != searchBox->GetText()) ShowSearching(searchBox->GetText());
}

void TMainFrame::SearchLuaReferences(const std::string& name) {
    if (searchBox == nullptr) return;
    searchBox->SetText("lref:" + name);
    if (SearchQueryText() != searchBox->GetText()) ShowSearching(searchBox->GetText());
}

bool TMainFrame::TakeSearchResults() {
    SearchShared& shared = EditorSearch();
    std::lock_guard<std::mutex> hold(shared.resultsMutex);
    if (!shared.resultsReady || resultTree == nullptr) return false;
    TreeItem* top = resultTree->ClearResults();
    FillSearchResultTree(*resultTree, shared.results, top, shared.resultsQuery, GetTessarline());
    if (top->children.empty()) resultTree->AppendItem(top, tr("#NoResults"), -1, nullptr);
    int32_t sx = 0;
    int32_t sy = 0;
    resultPane->GetScrollOffset(sx, sy);
    resultPane->ScrollTo(-1, 0);
    resultTree->ExpandAll();
    if (searchOverlay != nullptr) searchOverlay->Relayout();
    shared.resultsReady = false;
    return true;
}

void TMainFrame::OnSearchResultActivated(TreeItem* item) {
    if (item == nullptr || item->data == nullptr) return;
    const auto* result = static_cast<const SearchResult*>(item->data);
    SearchInfo info{result->field, result->index, result->text};
    GoToObject(result->object, &info, SearchQueryText());
    // The overlay stays for the next hit, unless the hit opened a dialog
    // over it (an action's parts): the focus then is the dialog's.
    if (searchOverlay == nullptr || root == nullptr || root->GetOverlays().empty()) return;
    if (root->GetOverlays().back() == searchOverlay) searchOverlay->RequestFocus();
}
