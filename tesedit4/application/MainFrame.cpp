#include "application/MainFrame.h"

#include "application/EditorUiScale.h"
#include "application/FirstFrameSignal.h"
#include "application/GuiLanguageTable.h"
#include "application/MenuOverlayHandler.h"
#include "application/ScriptEditorLook.h"
#include "application/EditorSearchThreads.h"
#include "application/LuaIndexThread.h"
#include "application/WorkspaceLayouts.h"
#include "application/WorkspacePages.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorCursors.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDataLink.h"
#include "files/GameFileHooks.h"
#include "lua/NetworkDownloads.h"
#include "lua/TCommandQueue.h"
#include "application/FileMenuEntries.h"
#include "application/TextExchangeCommands.h"
#include "platform/TConfigFile.h"
#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/ItemStyle.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ProgressDialog.h"
#include "ui/toolkit/RedrawRequests.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/TabBar.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/TrackedSlots.h"
#include "ui/toolkit/UiDraw.h"
#include "ui/toolkit/UiScale.h"
#include "window/FieldNumberText.h"
#include "window/Menu.h"
#include "window/Toolbar.h"
#include "application/TopBarFiller.h"
#include "window/WindowList.h"

#include <SDL.h>

#include <string>

namespace {

constexpr float kUnscaledTitleLimit = 1280;
constexpr float kTitleTop = 10;
constexpr float kSearchWidth = 230;
constexpr float kMenuOverlayWidth = 500;
constexpr float kMenuOverlayHeight = 300;
constexpr float kSchemeButtonSize = 20;
constexpr int32_t kSchemeCount = 4;
constexpr int32_t kGameWorkspace = -1;
// The tables the search index follows: action parts and scripts.
constexpr int32_t kActionPartsTable = 8;
constexpr int32_t kScriptsTable = 30;
// The kind whose event names the changed object second.
constexpr int32_t kLinkKindWithSecond = 5;
constexpr float kStatusRowHeight = 24;

// A square of its scheme's colours at the right end of the status row.
class SchemeButton : public Component, public CssSkinnedObject {
public:
    SchemeButton(int32_t schemeNumber, std::function<void(int32_t)> onRelease)
        : Component(("skinButton" + std::to_string(schemeNumber)).c_str()), CssSkinnedObject(this),
          scheme(schemeNumber), released(std::move(onRelease)) {
        SetMinSize(kSchemeButtonSize, kSchemeButtonSize);
        sizeHint = minSize;
    }

    bool HandleEvent(Event* event) override {
        if (event->type == kEventLeftUp && released) released(scheme);
        return true;
    }

    void Draw() override {
        const UiPoint& offset = DrawOrigin();
        DrawBackground(true, IsHovered(), false, false, -1, {offset.x, offset.y, width, height});
    }

private:
    int32_t scheme;
    std::function<void(int32_t)> released;
};

bool& UiScaleChosen() {
    static bool chosen = false;
    return chosen;
}

std::function<Dialog*()>& SplashMaker() {
    static std::function<Dialog*()> maker;
    return maker;
}

std::function<Dialog*()>& OwnOptionsMaker() {
    static std::function<Dialog*()> maker;
    return maker;
}

std::function<Dialog*()>& OwnAboutMaker() {
    static std::function<Dialog*()> maker;
    return maker;
}

NewGameNoteFactory& OwnNewGameNoteMaker() {
    static NewGameNoteFactory maker;
    return maker;
}

int32_t PrimaryDisplayWidth() {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) != 0) return 0;
    return bounds.w;
}

} // namespace

void SetSplashMaker(std::function<Dialog*()> maker) {
    SplashMaker() = std::move(maker);
}

void SetOptionsMaker(std::function<Dialog*()> maker) {
    OwnOptionsMaker() = std::move(maker);
}

void SetAboutMaker(std::function<Dialog*()> maker) {
    OwnAboutMaker() = std::move(maker);
}

void SetNewGameNoteMaker(NewGameNoteFactory maker) {
    OwnNewGameNoteMaker() = std::move(maker);
}

const std::function<Dialog*()>& OptionsMaker() {
    return OwnOptionsMaker();
}

const std::function<Dialog*()>& AboutMaker() {
    return OwnAboutMaker();
}

const NewGameNoteFactory& NewGameNoteMaker() {
    return OwnNewGameNoteMaker();
}

bool ShowMadeDialog(const std::function<Dialog*()>& maker, BaseContainer* root, bool modal) {
    if (!maker || root == nullptr) return false;
    Dialog* dialog = maker();
    if (dialog == nullptr) return false;
    if (modal) {
        // The root takes over the maker's reference.
        dialog->ShowModal(root, nullptr);
        return true;
    }
    dialog->Show(root);
    // The root's overlay reference keeps it until it closes itself.
    dialog->Release();
    return true;
}

TMainFrame*& MainFrame() {
    static TMainFrame* frame = nullptr;
    return frame;
}

TMainFrame::TMainFrame() : root(new BaseContainer), titleBuffer(NewTrackedBuffer()) {
    root->SetRect({0, 0, float(ScreenSize().width), float(ScreenSize().height)});
    // Field controls tell why they refused a typed text on the status line.
    SetFieldMessageHook([this](const std::string& text) {
        if (statusBar != nullptr) statusBar->SetText(text);
    });
}

TMainFrame::~TMainFrame() {
    StopEditorSearchThreads();
    SetSearchResultsTarget(nullptr);
    SetFieldMessageHook(nullptr);
    ReleaseContent();
    ReleaseTrackedBuffer(titleBuffer);
}

Component* TMainFrame::GetCaptionFiller() {
    return spacer;
}

Component* TMainFrame::GetSchemeButton(int32_t scheme) const {
    if (scheme < 0 || size_t(scheme) >= schemeButtons.size()) return nullptr;
    return schemeButtons[size_t(scheme)];
}

void TMainFrame::DeleteOldRoots() {
    std::vector<BaseContainer*> doomed;
    doomed.swap(oldRoots);
    for (BaseContainer* old : doomed)
        delete old;
}

void TMainFrame::ReleaseContent() {
    delete contextMenu;
    contextMenu = nullptr;
    for (TDataLink* link : tableLinks)
        TDataLink::Delete(link);
    tableLinks.clear();
    DeleteOldRoots();
    titleStyle.reset();
    // The current tab's host goes with the tree; the others are the tabs' own.
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (i != currentTab) delete tabs[i].pageHost;
        tabs[i].pageHost = nullptr;
    }
    delete root;
    root = nullptr;
    spacer = nullptr;
    workspaceBar = nullptr;
    rightBar = nullptr;
    runBar = nullptr;
    topBar = nullptr;
    menuOverlay = nullptr;
    saveMenu = nullptr;
    sequenceSaveLabel = nullptr;
    searchBox = nullptr;
    searchOverlay = nullptr;
    resultTree = nullptr;
    resultPane = nullptr;
    tabBar = nullptr;
    content = nullptr;
    page = nullptr;
    statusBar = nullptr;
    schemeButtons.clear();
    skin.reset();
    // The open project's files no longer bound what anything reads.
    SetGameFolder(wxString());
}

bool TMainFrame::HandleEvent(Event* event) {
    if (event == nullptr) return false;
    // Shown by the drawing the event leads to (TakeSearchResults).
    if (event->type == kEventSearchResultsReady) {
        changed = true;
        return true;
    }
    if (event->type != kEventTesLink) return false;
    const auto& change = static_cast<const TesLinkEvent&>(*event);
    // A child added or removed: the child is what changed.
    RequestLuaIndex(change.kind == kLinkKindWithSecond ? change.secondId : change.objectId);
    return false;
}

void TMainFrame::MakeTableLinks() {
    if (!tableLinks.empty()) return;
    for (int32_t table : {kActionPartsTable, kScriptsTable}) {
        auto* link = new TDataLink;
        link->SetHandler(this);
        link->SetWatching(true);
        link->SetTable(table, nullptr);
        tableLinks.push_back(link);
    }
}

void TMainFrame::InitUserInterface() {
    if (!UiScaleChosen()) {
        SetUiScale(ChooseUiScale(DisplayScaleOfWindow(GetSdlWindow()), PixelRatio(), PrimaryDisplayWidth(),
                                 GetEditorSettings()));
        UiScaleChosen() = true;
    }
    skin = std::make_unique<Skin>();
    skin->SetScale(UiScale());
    skin->directory = SkinImagePath() + "../";
    // A new editor starts in the first scheme whatever was stored.
    RootPartName() = SchemeClassName(0);
    LoadSkin(*skin);
    SetEditorCursorScale();
    MakeTableLinks();
    ReadWorkspaceLayouts();
    Create();
    LoadScriptEditorLook(GetEditorSettings(), UiScale());
    SetSearchResultsTarget(this);
    StartEditorSearchThreads();
    // The current tab starts with the current workspace's page (home).
    const int32_t shown = CurrentWorkspace();
    CurrentWorkspace() = -20;
    SwitchWorkspace(shown);
}

void TMainFrame::Create() {
    // The menus and the run drop-down fill it again.
    shortcuts.clear();
    if (root == nullptr) root = new BaseContainer;
    root->SetRect({0, 0, float(ScreenSize().width), float(ScreenSize().height)});
    titleStyle = std::make_unique<ItemStyle>("title");
    titleStyle->SetParent(root);
    titleStyle->ResolveSkin();
    if (titleBuffer) titleBuffer->count = 0;
    auto* column = new AlignSizer(1);
    root->SetSizer(column);
    AddTopBar(*root);
    tabBar = new TabBar(0, "tabsbar", "tabsbutton");
    column->Add(tabBar, 1, 0);
    content = new Container("");
    content->SetSizer(new AlignSizer(1));
    // No minimum of its own: the page row takes what the bars leave.
    content->SetMinSize(kUnsetSize, kUnsetSize);
    column->Add(content, 2, 0);
    AddStatusRow(*root);
    ShowCurrentHost();
    UpdateTabs();
    root->SetNeedsLayout();
    CheckForUpdate(false);
    ShowSplash();
}

void TMainFrame::ShowSplash() {
    ShowMadeDialog(SplashMaker(), root);
}

void TMainFrame::AddTopBar(Container& owner) {
    auto* column = static_cast<AlignSizer*>(owner.GetSizer());
    auto* bar = new MenuBar;
    topBar = bar;
    column->Add(bar, 0, 0);
    auto* row = static_cast<AlignSizer*>(bar->GetSizer());
    workspaceBar = new Toolbar(false, "topbar");
    row->Add(workspaceBar, 0, 0);
    menuButtonId = workspaceBar->AddTool(kToolToggle, SkinImagePath() + "workspaces/menu25.png", "", "", 0, false);
    workspaceBar->Handlers(menuButtonId).push_back([this] { OnMenuButton(); });
    AddWorkspaceButtons(*workspaceBar, {-2});
    workspaceBar->AddSeparator();
    backButtonId = workspaceBar->AddTool(kToolButton, WorkspacePicture("back25"), "", tr("#Back"), 0, false);
    forwardButtonId = workspaceBar->AddTool(kToolButton, WorkspacePicture("forward25"), "", tr("#Forward"), 0, false);
    workspaceBar->Handlers(backButtonId).push_back([this] { NavigateBack(); });
    workspaceBar->Handlers(forwardButtonId).push_back([this] { NavigateForward(); });
    // A rebuilt bar shows the current tab's place in its history.
    UpdateHistoryButtons();
    workspaceBar->AddSeparator();
    AddWorkspaceButtons(*workspaceBar, {-1, 4, 0, 1, 6, 15, 3, 30, 23, 14, 36, 37, 40});
    workspaceBar->EnableLayout();
    spacer = new TopBarFiller;
    row->Add(spacer, 0, 1);
    row->Add(MakeRunBar(), 3, 1);
    searchBox = new TextBox;
    searchBox->SetSkinName("search");
    searchBox->SetMinSize(kSearchWidth, kUnsetSize);
    searchBox->SetPlaceholder(tr("#Search"));
    searchBox->SetSingleLine(true);
    searchBox->changeListeners.push_back([this] { StartSearch(); });
    row->Add(searchBox, 4, 1);
    rightBar = new Toolbar(false, "topbar");
    row->Add(rightBar, 5, 1);
    AddWorkspaceButtons(*rightBar, {-4, -3, 39});
    AddWindowButtons(*rightBar);
    rightBar->EnableLayout();
    menuOverlay = new MenuOverlayHandler(MakeMenuContent(), 0, 0, kMenuOverlayWidth, kMenuOverlayHeight);
    menuOverlay->AddHandler(kEventFocusLost, [this](Event*) {
        if (menuOverlay->IsVisible() || workspaceBar == nullptr) return false;
        // The press on the menu button that took the focus: its release
        // must not open the menu again.
        Component* button = workspaceBar->GetTool(menuButtonId);
        int32_t bx = 0;
        int32_t by = 0;
        button->LocalToScreen(bx, by, false);
        const UiPoint pointer = root->GetPointerPosition();
        menuButtonClosed = RectContains(pointer, {float(bx), float(by), button->width, button->height});
        workspaceBar->CheckTool(menuButtonId, false);
        return false;
    });
    root->AddOverlay(menuOverlay);
    // The root holds the overlay's one reference.
    menuOverlay->Release();
    AddSearchOverlay();
}

void TMainFrame::OnMLoadgameClick() {
    LoadGame([this] {
        // The loaded project's page is built afresh, even when the Game page shows.
        CurrentWorkspace() = -20;
        SwitchWorkspace(kGameWorkspace);
    });
}

void TMainFrame::OnMSavegameClick() {
    SaveCurrentGame(nullptr);
}

void TMainFrame::OnMSavegameAsClick() {
    SaveGameAs(nullptr);
}

void TMainFrame::OnMSavegameAsSeqClick() {
    SaveGameAsSequence(nullptr);
}

void TMainFrame::OpenExportTextsDialog(const TTesObjRef& object) {
    if (root != nullptr) RunExportTextsCommand(*root, object);
}

void TMainFrame::OnMImportTextsClick() {
    if (root != nullptr) RunImportTextsCommand(*root);
}

void TMainFrame::OnMenuButton() {
    if (menuOverlay == nullptr) return;
    if (menuButtonClosed) {
        menuButtonClosed = false;
        workspaceBar->CheckTool(menuButtonId, false);
        return;
    }
    menuOverlay->Layout();
    const UiSize size = menuOverlay->GetMinSize();
    menuOverlay->SetRect({0, 0, size.width, size.height});
    menuOverlay->UpdateSize();
    if (menuOverlay->IsVisible())
        menuOverlay->Close();
    else
        menuOverlay->OpenBelow(*workspaceBar);
    workspaceBar->CheckTool(menuButtonId, menuOverlay->IsVisible());
}

void TMainFrame::AddStatusRow(Container& owner) {
    auto* column = static_cast<AlignSizer*>(owner.GetSizer());
    auto* holder = new Container("");
    auto* row = new AlignSizer(0);
    holder->SetSizer(row);
    holder->SetMinSize(kUnsetSize, kStatusRowHeight);
    column->Add(holder, 3, 0);
    statusBar = new StatusBar;
    row->Add(statusBar, 1, 1);
    schemeButtons.clear();
    for (int32_t scheme = 0; scheme < kSchemeCount; ++scheme) {
        auto* button = new SchemeButton(scheme, [this](int32_t chosen) {
            if (TConfigFile* settings = GetEditorSettings()) settings->SetInt(L"UI/ColorScheme", chosen);
            ReloadSkin();
        });
        schemeButtons.push_back(button);
        row->Add(button, scheme + 2, 1);
    }
}

void TMainFrame::ReloadSkin() {
    if (skin == nullptr) return;
    titleStyle.reset();
    // The old tree may be running the handler that asked for this: it goes
    // at the next event, with the page it holds.
    // The current tab's host moves to the new tree.
    if (content != nullptr && tabs[currentTab].pageHost != nullptr) content->Detach(tabs[currentTab].pageHost);
    if (root != nullptr) oldRoots.push_back(root);
    root = nullptr;
    page = nullptr;
    RootPartName() = SchemeClassName(StoredColorScheme(GetEditorSettings()));
    skin->directory = SkinImagePath() + "../";
    LoadSkin(*skin);
    Create();
    root->SetSize(ScreenSize().width, ScreenSize().height);
    const int32_t shown = CurrentWorkspace();
    CurrentWorkspace() = -20;
    SwitchWorkspace(shown);
}

// The spacer stays in the bar at every width (it drags the window); only the
// title goes.
bool TMainFrame::IsTitleShown() const {
    return float(ScreenSize().width) / UiScale() > kUnscaledTitleLimit;
}

void TMainFrame::DrawTitle() {
    if (!IsTitleShown() || spacer == nullptr || titleStyle == nullptr || titleText.empty()) return;
    TFreetypeFont* font = titleStyle->font;
    if (font == nullptr || !font->IsLoaded()) return;
    int32_t sx = 0;
    int32_t sy = 0;
    spacer->LocalToScreen(sx, sy, false);
    UseSkinTextColor(*titleStyle, *font);
    // The title has no background of its own: its sub-pixel edges blend
    // against the bar's, not against whatever the last widget left.
    const uint32_t lastBackground = font->lcdBackground;
    if (topBar != nullptr && topBar->effectiveBackgroundColor != CssNoColor)
        font->lcdBackground = topBar->effectiveBackgroundColor & 0xFFFFFF;
    font->RenderString(float(sx) + titleStyle->paddingLeft, float(sy) + kTitleTop * UiScale(), titleText, 1.0f,
                       nullptr, false, nullptr, nullptr, 0, nullptr);
    font->lcdBackground = lastBackground;
    font->colour = font->previousColour;
}

void TMainFrame::OnPresented() {
    NoteFramePresented();
}

// A drawing of one area leaves the title, the inspector and the modified
// mark alone: it comes only while nothing else changed.
bool TMainFrame::CanDrawAreas(const std::vector<UiRect>&) {
    return root != nullptr && root->CanDrawAreas() && !SkinInspectorEnabled() && RunningDownloadCount() == 0;
}

void TMainFrame::OnAreaFrame(const std::vector<UiRect>& areas) {
    root->DrawAreas(areas);
}

void TMainFrame::LayOutPending() {
    if (root == nullptr || !root->IsLayoutNeeded()) return;
    // Layout finds the minimum sizes, UpdateSize arranges the children.
    root->Layout();
    root->UpdateSize();
    // Dialogs and drop-downs keep below the bar the title path is drawn
    // over, after them.
    if (topBar != nullptr) root->SetReservedTop(topBar->y + topBar->height);
    // The spacer's width decides whether the whole path fits.
    RefreshTitle();
}

void TMainFrame::OnFrame() {
    // The update check's request moves on between frames.
    if (RunningDownloadCount() > 0) {
        PumpNetworkDownloads();
        RequestRedraw(kIdleSleepMs);
    }
    if (root == nullptr) return;
    LayOutPending();
    if (TTessarline* data = GetTessarline(); data != nullptr && !jobRunning && data->IsModified() != titleModified)
        RefreshTitle();
    TakeSearchResults();
    root->Draw();
    DrawTitle();
    DrawSkinInspector();
}
