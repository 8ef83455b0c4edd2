// The right-press menus of the main frame: a workspace button's reset, and
// the menu of the object under the pointer or of the empty place of a list
// or tree; the clipboard texts and the object archive commands they offer.

#include "application/FindObjectAtPoint.h"
#include "application/MainFrame.h"
#include "application/ObjectContextMenus.h"
#include "application/ProjectJobs.h"
#include "application/WorkspaceLayouts.h"
#include "commands/CopyPasteCommands.h"
#include "data/schema/GameTables.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/SchemaQueries.h"
#include "lua/ObjectReferences.h"
#include "platform/wxFileName.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/ListBox.h"
#include "window/Menu.h"
#include "window/ObjectAtPoint.h"
#include "window/ObjectMenuSource.h"
#include "window/Toolbar.h"

#include <algorithm>

namespace {

// Turns a right press into one open menu and carries out what its entries ask for. OpenContextMenu
// finds what lies under the pointer, lets the widget or list source there add its own entries, and
// hands the finished menu to ShowContextMenu, which owns it from then on. The entries' handlers
// run later, so they hold their object by value. The archive commands pass through two functions
// registered from outside and do nothing until these are set. Lua paths are built by walking an
// object's owner chain up and writing it out from the outermost owner down.
constexpr const char* kArchiveFilter = "Tessarline zips (*.kzp)|*.kzp";

// Both stay empty until SetObjectArchiveFunctions fills them, and callers test them before use.
struct ArchiveFunctions {
    ObjectArchiveSaver saver;
    ObjectArchiveImporter importer;
};

ArchiveFunctions& Archives() {
    // Made at the first call, so registering works at any point of start-up, whatever the order of
    // static initialisation.
    static ArchiveFunctions functions;
    return functions;
}

bool IsPlainName(const std::string& name) {
    // Must come first, since front() on an empty string is undefined.
    if (name.empty()) return false;
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (!letter(name.front())) return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

// One step of a Lua path: Room_1 gives .Room_1, while Room 1 has a space and gives ["Room 1"]. A
// quote inside the name gets a backslash so that it does not end the string early.
std::string NameStep(const std::string& name) {
    if (IsPlainName(name)) return "." + name;
    std::string escaped;
    for (const char c : name) {
        if (c == '"') escaped += '\\';
        escaped += c;
    }
    return "[\"" + escaped + "\"]";
}

int32_t TableOf(const TTesObjRef& object) {
    return object.GetRef().tableIndex;
}

// The field of the parent that holds the object, without the parent
// table's singular name in front: scripts name fields that way.
std::string FieldStep(const TTessarline& data, const TTesObjRef& parent, const TTesObjRef& object) {
    const std::string field = GetFieldName(object.GetParentField()).ToUtf8();
    const std::string prefix = data.GetSingularName(TableOf(parent), false);
    // The strict size test keeps a field that equals the prefix from shrinking to nothing. With
    // the singular name Scene, SceneObjects becomes .Objects, but a field called Scene stays
    // .Scene.
    const bool prefixed = prefix.size() < field.size() && field.compare(0, prefix.size(), prefix) == 0;
    return "." + (prefixed ? field.substr(prefix.size()) : field);
}

// The project's folder with its '/', or nothing for a project never saved.
wxString ProjectFolder(const wxString& projectPath) {
    if (projectPath.IsEmpty()) return wxString();
    wxString folder = GetPathDirectory(NormalizePathCopy(projectPath));
    // An empty folder stays empty; adding the slash to it would name the root of the file system.
    if (!folder.IsEmpty() && !folder.EndsWith(L"/")) folder += L"/";
    return folder;
}

// What adds its entries for the nearest widget at or above the point's
// that shows objects: the widget, or the item source of a list whose rows
// the source names.
ObjectMenuSource* MenuSourceAt(BaseContainer& root, float x, float y) {
    for (Component* at = root.FindComponentAt(x, y); at != nullptr && at != &root; at = at->GetParent()) {
        // The nearest widget that shows objects ends the walk even when it adds no menu entries.
        // The result is then null, and no widget further up is asked.
        if (dynamic_cast<ObjectAtPointSource*>(at) != nullptr) return dynamic_cast<ObjectMenuSource*>(at);
        auto* list = dynamic_cast<ListBox*>(at);
        // A list whose provider does not name its rows is passed over and the walk goes on to its
        // parent.
        if (list != nullptr && dynamic_cast<RowObjectSource*>(list->GetDataProvider()) != nullptr)
            return dynamic_cast<ObjectMenuSource*>(list->GetDataProvider());
    }
    return nullptr;
}

} // namespace

// Gives the path a script would use, or an empty text for an empty object. For an object in a
// scene of the game the chain is object, scene, game; the game is dropped and the path starts with
// the scene's table and name.
std::string LuaPathOf(const TTesObjRef& object) {
    TTessarline* data = object.GetRoot();
    if (object.IsEmpty() || data == nullptr) return std::string();
    std::vector<TTesObjRef> chain;
    for (TTesObjRef at = object; !at.IsEmpty(); at = at.GetParent())
        chain.push_back(at);
    // The size test keeps the game when it is the object itself, whose path is just "game". Above
    // actions and languages the game also stays, so their paths start with "game" and a field
    // step.
    if (chain.size() >= 2 && TableOf(chain.back()) == eGameObject) {
        const int32_t below = TableOf(chain[chain.size() - 2]);
        if (below != eActions && below != eLanguages) chain.pop_back();
    }
    std::reverse(chain.begin(), chain.end());
    const TTesObjRef& outermost = chain.front();
    std::string text = TableOf(outermost) == eGameObject
                           ? std::string("game")
                           : data->GetTableNameWx(TableOf(outermost)).ToUtf8() + NameStep(std::string(outermost.GetName().c_str()));
    for (size_t i = 1; i < chain.size(); ++i)
        text += FieldStep(*data, chain[i - 1], chain[i]) + NameStep(std::string(chain[i].GetName().c_str()));
    return text;
}

void SetObjectArchiveFunctions(ObjectArchiveSaver saver, ObjectArchiveImporter importer) {
    Archives() = {std::move(saver), std::move(importer)};
}

// The reference is to the one shared slot, so it also shows a function registered later.
const ObjectArchiveSaver& ObjectArchiveSaveFunction() {
    return Archives().saver;
}

const ObjectArchiveImporter& ObjectArchiveImportFunction() {
    return Archives().importer;
}

void TMainFrame::CopyObjectIdToClipboard(const TTesObjRef& object) {
    WriteTextValue(FormatIdPair(object.GetRef()));
}

void TMainFrame::CopyLuaPathToClipboard(const TTesObjRef& object) {
    const std::string text = LuaPathOf(object);
    WriteTextValue(wxString::FromUtf8(text.data(), text.size()));
}

void TMainFrame::ExportObjectsToArchive(std::vector<TTesObjRef> objects) {
    // Tested before the file dialog, so nobody picks a file that nothing would be written to.
    if (objects.empty() || !Archives().saver) return;
    ChooseFile(root, {tr("#SaveGameDlg"), ProjectFolder(projectPath), true, kArchiveFilter},
               [objects = std::move(objects)](const wxString& path) {
                   if (Archives().saver) Archives().saver(path, objects);
               });
}

void TMainFrame::ImportObjectsFromArchive(std::function<bool(const wxString&)> paste) {
    if (!Archives().importer) return;
    ChooseFile(root, {tr("#OpenGameDlg"), ProjectFolder(projectPath), false, kArchiveFilter},
               [this, paste = std::move(paste)](const wxString& path) {
                   // The root and the project folder are read when the file has been chosen, not
                   // when the dialog opened, so a widget tree rebuilt in between is not used after
                   // its end.
                   if (Archives().importer) Archives().importer(root, path, ProjectFolder(projectPath), paste);
               });
}

// Takes ownership of the menu: null is ignored and one without entries is deleted, leaving the
// menu shown before in place. Otherwise the earlier menu is deleted here, which is why it lives on
// after it closes.
void TMainFrame::ShowContextMenu(Menu* menu, const Event& event) {
    if (menu == nullptr) return;
    if (menu->GetEntries().empty()) {
        delete menu;
        return;
    }
    delete contextMenu;
    contextMenu = menu;
    contextMenu->OpenAt(event.x, event.y);
}

Menu* TMainFrame::MakeWorkspaceButtonMenu(Component& under) {
    auto* button = dynamic_cast<Bitmap*>(&under);
    if (button == nullptr || workspaceBar == nullptr || under.GetParent() != workspaceBar) return nullptr;
    const int32_t id = workspaceBar->FindToolId(button);
    auto* menu = new Menu("", "", 0);
    for (const auto& [workspace, buttonId] : workspaceButtons) {
        // The bar is compared as well as the id, so that a button of the right bar with an equal
        // id adds no entry here.
        if (buttonId != id || WorkspaceToolbar(workspace) != workspaceBar) continue;
        const int32_t entry = menu->Add(tr("#ResetWorkspace") + ": " + button->GetTooltipText(), "");
        menu->Handlers(entry).push_back([this, workspace = workspace, id] {
            WorkspaceLayouts().Remove(workspace);
            SaveOpenWorkspaces();
            // Only the workspace on screen needs showing again; for another one, removing the
            // stored layout is enough.
            if (CurrentWorkspace() != workspace || workspaceBar == nullptr) return;
            // A copy, so the loop stays valid if a click changes the bar's own handler list.
            const std::vector<std::function<void()>> clicks = workspaceBar->Handlers(id);
            for (const std::function<void()>& click : clicks)
                if (click) click();
        });
    }
    return menu;
}

void TMainFrame::AddCommonObjectEntries(Menu& menu, const TTesObjRef& object) {
    const int32_t references = menu.Add(tr("#FindReferences"), "");
    menu.Handlers(references).push_back([this, object] { FindReferences(object); });
    const int32_t definition = menu.Add(tr("#FindDefinition"), "");
    menu.Handlers(definition).push_back([this, object] { GoToObject(object, nullptr, std::string()); });
    const int32_t id = menu.Add(tr("#CopyObjectId"), "");
    menu.Handlers(id).push_back([this, object] { CopyObjectIdToClipboard(object); });
    const int32_t path = menu.Add(tr("#CopyLuaPath"), "");
    menu.Handlers(path).push_back([this, object] { CopyLuaPathToClipboard(object); });
    // The entries below are for dialogs only.
    if (TableOf(object) != eDialogs) return;
    const int32_t texts = menu.Add(tr("#ExportDialogTexts"), "");
    menu.Handlers(texts).push_back([this, object] { OpenExportTextsDialog(object); });
}

bool TMainFrame::OpenContextMenu(Event& event) {
    if (root == nullptr) return false;
    const float x = float(event.x);
    const float y = float(event.y);
    Component* under = root->FindComponentAt(x, y);
    Menu* buttonMenu = under != nullptr ? MakeWorkspaceButtonMenu(*under) : nullptr;
    float rect[4];
    TTesObjRef object = FindObjectAtPoint(root, x, y, rect);
    ObjectMenuSource* source = MenuSourceAt(*root, x, y);
    auto* menu = new Menu("", "", 0);
    if (!object.IsEmpty()) {
        // The object's menu wins over the button's, which never reaches ShowContextMenu and so
        // must be freed here.
        delete buttonMenu;
        // The object's name serves as a disabled heading. It also means this menu is never empty,
        // so it opens even when the source adds nothing.
        const int32_t title = menu->Add(object.GetName().c_str(), "");
        menu->EnableItem(title, false);
        if (source != nullptr) source->AddObjectMenuEntries(*menu, object);
        AddCommonObjectEntries(*menu, object);
        ShowContextMenu(menu, event);
        return true;
    }
    if (source != nullptr) source->AddEmptyPlaceMenuEntries(*menu);
    // The widgets hear the press before a menu lies over them.
    const bool used = root->ProcessEvent(&event);
    // When both menus have entries, the second call deletes the first menu and the empty place's
    // menu remains.
    ShowContextMenu(buttonMenu, event);
    ShowContextMenu(menu, event);
    // Tells whether the widgets used the press, not whether a menu opened.
    return used;
}
