#include "workspaces/HomePage.h"

#include "application/EditorCommandLine.h"
#include "application/EditorUiScale.h"
#include "application/MainFrame.h"
#include "application/RecentFiles.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "platform/Clock.h"
#include "platform/FileOperations.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"
#include "platform/wxString.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/EmptySpace.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

constexpr float kHomeWidth = 1200;
constexpr float kHomeCentre = 600;
constexpr float kDescriptionWidth = 500;
constexpr int32_t kGameWorkspaceId = -1;
constexpr float kTopSpace = 150;
constexpr float kMiddleSpace = 130;

// Switches to the Game page once the main frame loaded the project. The
// open project's unsaved changes are asked about first, as every other
// load asks: a recent entry, the open project's own one too, must not drop
// them unasked.
void LoadAndShowGame(const wxString& path) {
    TMainFrame* frame = MainFrame();
    if (frame == nullptr) return;
    frame->CanCloseGame([path](bool go) {
        if (!go || MainFrame() == nullptr) return;
        MainFrame()->LoadGame(path, [](bool loaded) {
            if (loaded && MainFrame() != nullptr) MainFrame()->SwitchWorkspace(kGameWorkspaceId);
        });
    });
}

Label* ActionLabel(const char* key, const char* skin) {
    auto* label = new Label(tr(key));
    label->SetSkinName(skin);
    label->SetCursor(kCursorHand);
    return label;
}

Label* DescriptionLabel(const char* key) {
    auto* label = new Label(tr(key));
    label->SetSkinName("desc");
    label->SetWordWrap();
    label->SetMinSize(kDescriptionWidth, kUnsetSize);
    return label;
}

} // namespace

std::string HomePage::FileTypeLine(int32_t type, int32_t revision) {
    const char* word = type == 0 ? "[master]" : type == 1 ? "[team]" : "[default]";
    // A project never saved as a revision has none to show.
    if (revision < 0) return std::string("filetype: ") + word;
    char line[96];
    std::snprintf(line, sizeof line, "filetype: %s revision: %d", word, revision);
    return line;
}

std::string HomePage::RecentName(const std::string& path) {
    const size_t backslash = path.rfind('\\');
    if (backslash != std::string::npos) return path.substr(backslash + 1);
    const size_t slash = path.rfind('/');
    return slash != std::string::npos ? path.substr(slash + 1) : path;
}

std::string HomePage::RecentTime(const wxString& path) {
    if (!FileExists(path)) return "file is missing";
    int64_t modified = 0;
    if (!GetFileTimes(path, nullptr, &modified, nullptr)) return std::string();
    std::tm local{};
    TDateTime(modified).ToLocal(local);
    char text[48];
    std::snprintf(text, sizeof text, "%02d.%02d.%d, %02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min);
    return text;
}

HomePage::HomePage() : Container("home"), CssSkinnedObject(this) {
    auto* rows = new AlignSizer(1);
    SetSizer(rows);
    topSpace = new EmptySpace(int32_t(kUnsetSize), int32_t(kTopSpace * UiScale()));
    rows->Add(topSpace, -1, 0);
    logo = new Bitmap(SkinImagePath() + "../Home.png", "");
    logo->SetSkinName("home-logo");
    rows->Add(logo, -1, 0);
    version = new Label(EditorVersionLine().ToUtf8());
    version->SetSkinName("version");
    rows->Add(version, -1, 0);
    TTessarline* data = GetTessarline();
    fileType = new Label(FileTypeLine(data != nullptr ? data->GetProjectType() : -1,
                                      data != nullptr ? data->GetRevision() : 0));
    fileType->SetSkinName("version");
    rows->Add(fileType, -1, 0);
    middleSpace = new EmptySpace(int32_t(kUnsetSize), int32_t(kMiddleSpace * UiScale()));
    rows->Add(middleSpace, -1, 0);
    auto* columns = new AlignSizer(0);
    rows->AddSizer(columns, -1, 0);
    auto* left = new AlignSizer(1);
    columns->AddSizer(left, -1, 0);
    // A new project, empty or from the template, opens on the Game page.
    for (const bool fromTemplate : {false, true}) {
        Label* create = ActionLabel(fromTemplate ? "#StartupNewTemplate" : "#StartupNewGame",
                                    fromTemplate ? "newtemplate" : "newgame");
        create->clickHandlers.push_back([fromTemplate] {
            if (MainFrame() == nullptr) return;
            MainFrame()->NewGame(fromTemplate, false, [] {
                if (MainFrame() != nullptr) MainFrame()->SwitchWorkspace(kGameWorkspaceId);
            });
        });
        left->Add(create, -1, 0);
        left->Add(DescriptionLabel(fromTemplate ? "#StartupNewTemplateDesc" : "#StartupNewGameDesc"), -1, 0);
    }
    auto* right = new AlignSizer(1);
    columns->AddSizer(right, -1, 0);
    Label* open = ActionLabel("#StartupLoadGame", "loadgame");
    open->clickHandlers.push_back([] {
        if (MainFrame() == nullptr) return;
        MainFrame()->LoadGame([] {
            if (MainFrame() != nullptr) MainFrame()->SwitchWorkspace(kGameWorkspaceId);
        });
    });
    right->Add(open, -1, 0);
    right->Add(DescriptionLabel("StartupLoadGameDesc"), -1, 0);
    auto* last = new Label(tr("StartupLoadLastGame"));
    last->SetSkinName("link");
    right->Add(last, -1, 0);
    rightRows = {open, last};
    AddRecentEntries(*right, GetEditorSettings());
}

std::vector<std::string> HomePage::RecentLabels(const std::vector<std::string>& paths) {
    std::vector<std::string> names;
    for (const std::string& path : paths) names.push_back(RecentName(path));
    std::vector<std::string> labels = names;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (std::count(names.begin(), names.end(), names[i]) < 2) continue;
        // The fewest folders above the file that no other of its name
        // shares.
        for (size_t depth = 1; depth <= kMostFolders; ++depth) {
            const std::string folders = TrailingFolders(paths[i], depth);
            bool shared = false;
            for (size_t j = 0; j < paths.size() && !shared; ++j)
                shared = j != i && names[j] == names[i] && TrailingFolders(paths[j], depth) == folders;
            if (!shared || depth == kMostFolders) {
                if (!folders.empty()) labels[i] = names[i] + " (" + folders + ")";
                break;
            }
        }
    }
    return labels;
}

std::string HomePage::TrailingFolders(const std::string& path, size_t depth) {
    const std::string normalised = NormalizePathCopy(wxString::FromUtf8(path.data(), path.size())).ToUtf8();
    size_t end = normalised.rfind('/');
    if (end == std::string::npos) return std::string();
    size_t start = end;
    for (size_t found = 0; found < depth && start != std::string::npos && start > 0; ++found)
        start = normalised.rfind('/', start - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return normalised.substr(start, end - start);
}

void HomePage::AddRecentEntries(AlignSizer& column, const TConfigFile* settings) {
    if (settings == nullptr) return;
    const std::vector<wxString> files = LastOpenedFiles(*settings);
    std::vector<std::string> raws;
    for (const wxString& stored : files) raws.push_back(stored.ToUtf8());
    // Projects of one file name are told apart by their folders.
    const std::vector<std::string> labels = RecentLabels(raws);
    for (size_t i = 0; i < files.size(); ++i) {
        const wxString path = NormalizePathCopy(files[i]);
        auto* name = new Label(labels[i]);
        name->SetSkinName("lru");
        name->SetCursor(kCursorHand);
        name->SetTooltip(path.ToUtf8());
        name->clickHandlers.push_back([path] { LoadAndShowGame(path); });
        column.Add(name, -1, 0);
        recentNames.push_back(name);
        auto* time = new Label(RecentTime(path));
        time->SetSkinName("lru-time");
        time->clickHandlers.push_back([path] { LoadAndShowGame(path); });
        column.Add(time, -1, 0);
        rightRows.insert(rightRows.end(), {name, time});
    }
}

void HomePage::UpdateSize() {
    width = kHomeWidth * UiScale();
    if (parent != nullptr) x = parent->width / 2 - width / 2;
    FitSpaces();
    Container::UpdateSize();
    const int32_t d = logo->GetImageWidth() / 2;
    const float left = kHomeCentre * UiScale() - float(d);
    logo->SetRect({left, logo->y, float(logo->GetImageWidth()), logo->height});
    version->x = left;
    fileType->x = left;
}

void HomePage::FitSpaces() {
    // The logo draws at its picture's size whatever its row gets. The action
    // columns wrap their text, so they take any height, and the column
    // sizer then splits what the fixed rows leave between them and the logo:
    // on a short tab the logo's row got less than the picture and the lines
    // below it landed on the picture. The empty rows give way until the
    // columns' half is at least the logo's height; a tab shorter still lets
    // the page run on past its bottom.
    const float top = kTopSpace * UiScale();
    const float middle = kMiddleSpace * UiScale();
    const float logoHeight = MinHeight(*logo);
    const float lines = MinHeight(*version) + MinHeight(*fileType) + PaddingHeight();
    // A long recent list needs more than the logo's height: squeezed, its
    // lines ran into each other and on under the status row.
    float listed = 0;
    for (Label* row : rightRows) listed += MinHeight(*row);
    const float room = height - lines - logoHeight - std::max(logoHeight, listed) - 2;
    const float kept = std::clamp(room / (top + middle), 0.0f, 1.0f);
    SetSpaceHeight(*topSpace, std::floor(top * kept));
    SetSpaceHeight(*middleSpace, std::floor(middle * kept));
    if (room < 0) height -= room;
}

float HomePage::MinHeight(Component& row) {
    row.Layout();
    const float least = row.GetMinSize().height;
    const CssSkinnedObject* skin = row.GetSkinned();
    const float margins = skin != nullptr ? skin->marginTop + skin->marginBottom : 0.0f;
    return least == kUnsetSize ? 0.0f : least + margins;
}

float HomePage::PaddingHeight() const {
    return sizer->padding.top + sizer->padding.bottom;
}

void HomePage::SetSpaceHeight(EmptySpace& space, float spaceHeight) {
    space.minSize.height = spaceHeight;
    space.sizeHint.height = spaceHeight;
}

void HomePage::Draw() {
    const UiPoint& offset = DrawOrigin();
    const float parentWidth = parent != nullptr ? parent->width : width;
    const float parentHeight = parent != nullptr ? parent->height : height;
    DrawBackground(true, false, false, false, -1, {offset.x - x, offset.y, parentWidth, parentHeight});
    Container::Draw();
}

Container* CreateHomePage() {
    auto* container = new Container("");
    auto* rows = new AlignSizer(1);
    container->SetSizer(rows);
    rows->Add(new HomePage(), -1, 0);
    return container;
}
