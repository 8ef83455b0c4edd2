/*
 * Serves a vector of project-relative UTF-8 paths to the list box, the control itself being the
 * list's data provider. Toolbar clicks, dropped files and the Delete key end in AddPath or
 * OnDelete, which edit the vector, reset the list's item state and call Changed to run the
 * handlers and then, if the write flag is set, store the list. UpdateFromData goes the other way,
 * from field to vector, and runs no handlers. Chooser folders and opener arguments are joined to
 * the current directory at the moment of use, so that directory must be the project's folder.
 */
#include "fieldcontrols/TesPathsCtrl.h"

#include "application/EditorUiScale.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TDataLink.h"
#include "fieldcontrols/DesktopOpener.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "filedialog/FileDialog.h"
#include "platform/wxFileName.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/Menu.h"
#include "window/Toolbar.h"

namespace {

// The bitmap is taken only at a scale of exactly 1; at 1.5, "toolbar/add" becomes
// "toolbar/add.svg" under the skin's image folder.
std::string ToolPicture(const char* name) {
    return SkinImagePath() + name + (UiScale() == 1.0f ? ".png" : ".svg");
}

wxString Normalized(const std::string& path) {
    wxString text = wxString::FromStdString(path);
    NormalizePath(text);
    return text;
}

} // namespace

TesPathsCtrl::TesPathsCtrl() : TesPanelCtrlBase("tespathsctrl") {
    Attach(this);
    auto* column = new AlignSizer(1);
    SetSizer(column);
    toolbar = new Toolbar(false, "toolbar");
    addTool = toolbar->AddTool(kToolButton, ToolPicture("toolbar/add"), "", tr("AddObject"), 0, false);
    deleteTool = toolbar->AddTool(kToolButton, ToolPicture("toolbar/delete"), "", tr("DeleteObject"), 0, false);
    toolbar->Handlers(addTool).push_back([this] { OnAdd(); });
    toolbar->Handlers(deleteTool).push_back([this] { OnDelete(); });
    toolbar->EnableLayout();
    toolbar->SetMinSize(kUnsetSize, 25);
    column->Add(toolbar, -1, 0);
    // A list owns the provider it is built with: the control is its own.
    list = new ListBox(nullptr);
    list->SetDataProvider(this);
    column->Add(new ScrollPane(list), -1, 1);
}

// The path vector is destroyed before the base classes are, so the list must drop its provider
// pointer here, while the vector still exists.
TesPathsCtrl::~TesPathsCtrl() { list->SetDataProvider(nullptr); }

// The filter "<>" is the mark by which OnAdd picks the folder chooser. A kind outside 0 to 3 and 5
// is stored but leaves the former filter in place.
void TesPathsCtrl::SetKind(int32_t newKind) {
    kind = newKind;
    if (kind == kFolderKind)
        filter = "<>";
    else if (kind >= 0 && kind <= 3)
        filter = TesPathCtrl::KindFilter(kind);
}

void TesPathsCtrl::SetPaths(const std::vector<std::string>& newPaths) {
    list->ClearItemState(-1);
    paths = newPaths;
}

uint64_t TesPathsCtrl::GetCount(bool) { return paths.size(); }

// The pointer leads into the stored string, so it holds only until the vector next changes.
const char* TesPathsCtrl::GetItemText(int64_t index) {
    if (index < 0 || size_t(index) >= paths.size()) return "";
    return paths[size_t(index)].c_str();
}

// With "sounds/steps/a.wav" as the last path, the chooser starts in its folder below the current
// directory and proposes "a.wav". An empty list, or a last path without a directory part, gives
// the current directory and no name.
void TesPathsCtrl::ChooserStart(std::string& folder, std::string& name) const {
    folder.clear();
    name.clear();
    if (!paths.empty()) {
        const wxString last = Normalized(paths.back());
        const wxString directory = GetPathDirectory(last);
        if (!directory.IsEmpty()) {
            folder = (GetCwd() + L"/" + directory).ToUtf8();
            name = wxFileName::GetFullName(last).ToUtf8();
        }
    }
    if (folder.empty()) folder = GetCwd().ToUtf8();
}

void TesPathsCtrl::OnAdd() {
    std::string folder;
    std::string name;
    ChooserStart(folder, name);
    if (filter == "<>") {
        TFolderDialog dialog;
        dialog.defaultPath = folder;
        if (dialog.Show()) AddPath(dialog.path);
        return;
    }
    TFileDialog dialog(false, std::string(), filter, folder, name);
    if (dialog.Show()) AddPath(dialog.path);
}

// The path is made relative before the check, which judges that form. A refused path returns
// before the vector is touched; a path already listed is added again as a second row.
void TesPathsCtrl::AddPath(const std::string& chosen) {
    wxString relative = Normalized(chosen);
    wxFileName::MakeRelativeToCwd(relative);
    if (!CheckProjectRelativePath(relative)) return;
    paths.push_back(relative.ToUtf8());
    list->ClearItemState(-1);
    Changed();
}

void TesPathsCtrl::OnDelete() {
    const int64_t row = list->GetSelection();
    if (row < 0 || size_t(row) >= paths.size()) return;
    paths.erase(paths.begin() + row);
    // Rows below the deleted one move up: after deleting row 1 of three, the old row 2 has index
    // 1. Clearing the selection keeps a repeated Delete from removing it too.
    list->ClearSelection();
    list->ClearItemState(-1);
    Changed();
}

// Handlers run before the field is written, with the vector already changed. They must not add or
// remove handlers, as the loop walks the live vector.
void TesPathsCtrl::Changed() {
    for (const auto& handler : changeHandlers)
        handler(0);
    if (flags & kWriteOnChange) ApplyToData();
}

bool TesPathsCtrl::IsPathList() const {
    return link != nullptr && link->field >= 0 && !link->object.IsEmpty() &&
           link->object.GetFieldType(link->field) == kTypePathList;
}

bool TesPathsCtrl::UpdateFromData() {
    // An unbound control keeps the list its owner gave through SetPaths.
    if (IsUnbound()) return true;
    return RefreshFrame([this] {
        if (!IsPathList()) return;
        TStringList stored;
        link->object.GetPaths(link->field, stored);
        paths.clear();
        for (const TUtf8String& path : stored)
            paths.emplace_back(path.c_str());
        list->ClearItemState(-1);
    });
}

bool TesPathsCtrl::ApplyToData() {
    if (IsUnbound()) return true;
    const bool pathList = IsPathList();
    WriteFrame([this, pathList](const TDataLink& bound) {
        if (!pathList) return;
        TStringList values;
        for (const std::string& path : paths)
            values.push_back(TUtf8String::FromCStr(path.c_str()));
        bound.SetStringList(values);
    });
    return true;
}

std::string TesPathsCtrl::FileArgument(size_t row) const {
    return row < paths.size() ? (GetCwd() + L"/").ToUtf8() + paths[row] : std::string();
}

std::string TesPathsCtrl::FolderArgument(size_t row) const {
    if (row >= paths.size()) return std::string();
    return (GetCwd() + L"/" + GetPathDirectory(Normalized(paths[row]))).ToUtf8();
}

void TesPathsCtrl::ShowContextMenu(size_t row, int32_t x, int32_t y) {
    if (contextMenu != nullptr) {
        // The last menu stays a child until the next one opens; it is detached before deletion so
        // that the container keeps no dangling pointer.
        RemoveChild(contextMenu);
        delete contextMenu;
    }
    contextMenu = new Menu("", "", 0);
    const std::string file = FileArgument(row);
    const std::string folder = FolderArgument(row);
    const int32_t fileEntry = contextMenu->Add(tr("#OpenFile"), "");
    const int32_t folderEntry = contextMenu->Add(tr("#OpenFolder"), "");
    // The handlers hold copies of the strings, not the row, so a list changed while the menu is
    // open cannot redirect them.
    contextMenu->Handlers(fileEntry).push_back([file] { OpenWithDesktop(file); });
    contextMenu->Handlers(folderEntry).push_back([folder] { OpenWithDesktop(folder); });
    AddChild(contextMenu);
    contextMenu->SetRect({float(x), float(y), 1, 1});
    Event open(kEventLeftDown, this);
    contextMenu->ProcessEvent(&open);
}

bool TesPathsCtrl::HandleEvent(Event* event) {
    switch (event->type) {
    case kEventKeyUp:
        if (event->key == kKeyDelete) OnDelete();
        break;
    case kEventRightUp: {
        // The menu acts on the selected row; the event's position only places it. The event counts
        // as handled even when no row is selected.
        const int64_t row = list->GetSelection();
        if (row >= 0 && size_t(row) < paths.size()) ShowContextMenu(size_t(row), event->x, event->y);
        return true;
    }
    case kEventDrop:
        AddPath(event->payload.ToUtf8());
        break;
    default:
        break;
    }
    return TesPanelCtrlBase::HandleEvent(event);
}

// Owners that keep their own list use the control unbound: it stays usable.
void TesPathsCtrl::Draw() {
    BeforeDraw();
    // Comes after BeforeDraw so that enabling has the last word before the children are drawn.
    Component::SetEnabled(true);
    Container::Draw();
}
