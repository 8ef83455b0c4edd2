/*
 * Builds the tool bar with the two run buttons and the drop-down menu that hovering over them
 * opens, and carries out the menu's commands. SaveAndRunScene and SaveSequenceAndRun start the
 * player from the save's callback, and only when it reports success, while RunSceneWithoutSave
 * writes a copy beside the project and plays that. The bar and the menu share saveMenu, which
 * MakeRunBar creates and the handlers test for null before use. The log commands work out a folder
 * and hand it to the system's default application.
 */
#include "application/EditorUiScale.h"
#include "application/MainFrame.h"
#include "application/MenuOverlayHandler.h"
#include "application/ProjectJobs.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "platform/Log.h"
#include "platform/Process.h"
#include "platform/TStandardPaths.h"
#include "platform/wxFileName.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/UiScale.h"
#include "window/Toolbar.h"

#include <string>

namespace {

// The size the overlay is created with; OpenSaveMenu replaces it with the content's minimum size
// before showing it.
constexpr float kSaveMenuWidth = 390;
constexpr float kSaveMenuHeight = 150;
constexpr int32_t kPointerCursor = 12;
constexpr int32_t kKeyF8 = 92;
constexpr const char* kNoLogFolder = "The folder does not exist, maybe the game has not been run.";

// The PNG is taken only at a scale of exactly 1: "play25" gives workspaces/play25.png there and
// workspaces/play25.svg at 1.5.
std::string RunPicture(const std::string& name) {
    return SkinImagePath() + "workspaces/" + name + (UiScale() == 1.0f ? ".png" : ".svg");
}

// The file name without its extension.
wxString FileStem(const wxString& path) {
    const std::string text = path.ToUtf8();
    const size_t slash = text.rfind('/');
    std::string name = slash == std::string::npos ? text : text.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // Only the last ending goes, so "demo.v2.ked" becomes "demo.v2". A dot in first place is part
    // of the name: ".ked" stays whole instead of becoming empty.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return wxString::FromStdString(name);
}

} // namespace

// The copy lies in the project's own folder under a name derived from it: "/games/demo.ked" gives
// "/games/_tmp_demo.keb". The same project therefore gets the same path each time.
wxString TemporarySceneRunPath(const wxString& projectPath) {
    const wxString path = NormalizePathCopy(projectPath);
    const std::string text = path.ToUtf8();
    const size_t slash = text.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
    return wxString::FromStdString(folder + "_tmp_" + FileStem(path).ToUtf8() + ".keb");
}

void TMainFrame::AddWindowButtons(Toolbar& bar) {
    bar.AddSeparator();
    const int32_t minimize = bar.AddTool(kToolButton, SkinImagePath() + "workspaces/r_minimize.png", "", "", 0, false);
    bar.Handlers(minimize).push_back([this] { Minimize(); });
    const int32_t maximize = bar.AddTool(kToolButton, SkinImagePath() + "workspaces/r_maximize.png", "", "", 0, false);
    bar.Handlers(maximize).push_back([this] { ToggleMaximize(); });
    const int32_t close = bar.AddTool(kToolButton, SkinImagePath() + "workspaces/r_close.png", "", "", 0, false);
    bar.Handlers(close).push_back([this] { OnExitClick(); });
}

Toolbar* TMainFrame::MakeRunBar() {
    auto* bar = new Toolbar(false, "topbar");
    const int32_t run = bar->AddTool(kToolToggle, RunPicture("play25"), "", tr("SaveAndRunGame"), 0, false);
    bar->Handlers(run).push_back([this] { OnMSaveAndRunGameClick(); });
    const int32_t scene = bar->AddTool(kToolToggle, RunPicture("playscene25"), "", tr("SaveAndRunGameScene"), 0, false);
    bar->Handlers(scene).push_back([this] { SaveAndRunScene(); });
    bar->EnableLayout();
    saveMenu = new MenuOverlayHandler(MakeSaveMenuContent(), 0, 0, kSaveMenuWidth, kSaveMenuHeight);
    root->AddOverlay(saveMenu);
    // The root holds the overlay's one reference.
    saveMenu->Release();
    // Both buttons share the one menu. Leaving a button asks for CloseWhenLeft rather than Close,
    // since the pointer may be on its way into the menu.
    for (const int32_t id : {run, scene}) {
        Bitmap* tool = bar->GetTool(id);
        tool->AddHandler(kEventEnter, [this, bar](Event*) {
            OpenSaveMenu(*bar);
            return false;
        });
        tool->AddHandler(kEventLeave, [this](Event*) {
            if (saveMenu != nullptr && saveMenu->IsVisible()) saveMenu->CloseWhenLeft();
            return false;
        });
    }
    runBar = bar;
    return bar;
}

void TMainFrame::OpenSaveMenu(Toolbar& bar) {
    if (saveMenu == nullptr) return;
    if (saveMenu->IsVisible()) {
        // Back over the buttons before the drop-down closed: it stays.
        saveMenu->OpenBelow(bar);
        return;
    }
    // The order matters: the minimum size is read after the layout, and the rectangle must be set
    // before OpenBelow places the menu under the bar.
    saveMenu->Layout();
    const UiSize size = saveMenu->GetMinSize();
    saveMenu->SetRect({0, 0, size.width, size.height});
    saveMenu->UpdateSize();
    saveMenu->OpenBelow(bar);
}

// Two columns, one for the plain save and one for the save as a sequence, are filled by the same
// lambda from a table each. Besides building the components, this registers the entries' keys in
// shortcuts, so each call adds them again.
Component* TMainFrame::MakeSaveMenuContent() {
    auto* panel = new Container("");
    auto* columns = new AlignSizer(0);
    panel->SetSizer(columns);
    struct Entry {
        // The key is passed to tr for the caption. An empty keyShown means no shortcut, and it
        // must not be null because its first character is read; an entry without an action becomes
        // a column heading.
        const char* key;
        const char* keyShown;
        std::function<void()> action;
    };
    const Entry first[] = {
        {"Save", "", nullptr},
        {"+RunGame", "", [this] { OnMSaveAndRunGameClick(); }},
        {"+RunScene", "F8", [this] { SaveAndRunScene(); }},
        {"RunSceneWithoutSave", "Ctrl+F8", [this] { RunSceneWithoutSave(); }},
        {"GotoMessagesLog", "", [this] { OpenGameLogFolder(); }},
        {"GotoTeseditorLog", "", [this] { OpenEditorLogFolder(); }},
    };
    const Entry second[] = {
        {"SeqSave", "", nullptr},
        {"+RunGame", "", [this] { SaveSequenceAndRun(false); }},
        {"+RunScene", "", [this] { SaveSequenceAndRun(true); }},
    };
    auto addColumn = [&](const auto& entries) {
        auto* holder = new Container("");
        auto* column = new AlignSizer(1);
        holder->SetSizer(column);
        columns->Add(holder, -1, 0);
        for (const Entry& entry : entries) {
            const std::string text = tr(entry.key);
            if (!entry.action) {
                column->Add(new Label(text, "", "savemenuhead"), -1, 0);
                continue;
            }
            // The entry's function is copied into the lambda because the tables are locals that
            // are gone when the click comes. The menu closes before the command runs, so it does
            // not lie over a dialog the command opens.
            std::function<void()> action = [this, run = entry.action] {
                if (saveMenu != nullptr) saveMenu->Close();
                run();
            };
            Component* shown = nullptr;
            if (*entry.keyShown != '\0') {
                auto* label = new LabelWithRightText(text, entry.keyShown);
                label->SetSkinName("savemenupoint");
                label->ResolveSkin();
                label->clickHandlers.push_back(action);
                shown = label;
                // Each entry with a key text is registered under F8, and only the exact text
                // "Ctrl+F8" sets the first flag. An entry with another key needs its own key code
                // here, not just another text.
                shortcuts.push_back({{}, label, std::string(entry.keyShown) == "Ctrl+F8", false, false, kKeyF8});
            } else {
                auto* label = new Label(text, "", "savemenupoint");
                label->clickHandlers.push_back(action);
                shown = label;
            }
            shown->SetCursor(kPointerCursor);
            column->Add(shown, -1, 0);
        }
    };
    addColumn(first);
    addColumn(second);
    return panel;
}

void TMainFrame::SaveAndRunScene() {
    SaveCurrentGame([this](bool saved) {
        if (saved) RunGame(true);
    });
}

void TMainFrame::SaveSequenceAndRun(bool fromScene) {
    SaveGameAsSequence([this, fromScene](bool saved) {
        if (saved) RunGame(fromScene);
    });
}

void TMainFrame::RunSceneWithoutSave() {
    // Without a project path there is no folder to put the copy in, and a second job must not
    // start while one is running.
    if (jobRunning || projectPath.IsEmpty()) return;
    const wxString temporary = TemporarySceneRunPath(projectPath);
    // Set before the job starts and cleared first thing in its callback, on success and failure
    // alike; otherwise a failed save would block later jobs.
    jobRunning = true;
    // The project keeps its path, title and place in the recent files: only
    // the player sees the copy, which the next such run overwrites.
    StartLoadSaveJob(root, GetTessarline(), temporary, false, [this, temporary](bool saved) {
        jobRunning = false;
        if (!saved) {
            if (GetLogLevel() >= 0) Log(0, L"the scene run's copy %ls could not be saved", temporary.wc_str());
            return;
        }
        RunPlayerOn(temporary, true);
    });
}

void TMainFrame::OpenGameLogFolder() {
    TTessarline* data = GetTessarline();
    if (data == nullptr) return;
    const TTesObjRef game = data->GetGameObject();
    // The player's rules for its folders, with this game's names.
    SetPortableFlag(false);
    // The folder lookup depends on the program name and the portable flag, so both are switched to
    // the game's values just for the one call. They must be set back before anything else asks for
    // a path: OpenEditorLogFolder makes the same call and relies on the editor's values.
    SetProgramName(game.GetStringWx(xn::GameCompanyName), game.GetStringWx(xn::GameGameName), FileStem(projectPath));
    const wxString folder = TStandardPaths().GetLogFileDir();
    SetProgramName(wxString(), wxString(), wxString());
    SetPortableFlag(true);
    OpenLogFolder(folder);
}

void TMainFrame::OpenEditorLogFolder() {
    OpenLogFolder(TStandardPaths().GetLogFileDir());
}

void TMainFrame::OpenLogFolder(const wxString& folder) {
    if (!DirExists(folder)) ShowMessage(kNoLogFolder, "Error");
    wxString shown = folder;
    if (!shown.EndsWith(wxString(L"/"))) shown += L"/";
    OpenWithDefaultApplication(shown);
}
