/*
 * Builds the page for editing scripts: the script list, the text editor under a small tool row,
 * and the outline of functions. Choosing a script loads it into the editor and then puts back the
 * caret and scroll last seen for it; caret movements in turn update that memory. The showing flag
 * keeps the two directions apart, since loading a text can move the caret too. The handlers share
 * one ScriptsPageParts, which the page's centre sizer keeps alive until it is deleted. A separate
 * dialog shows a Lua file from disk with the same control.
 */
#include "workspaces/ScriptsWorkspace.h"

#include "application/EditorUiScale.h"
#include "canvas/FixedBucketTable.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "orlin/services/LuaLangInterface.h"
#include "platform/TConfigFile.h"
#include "platform/TDir.h"
#include "platform/TFileStream.h"
#include "platform/wxString.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/FunctionDataProvider.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "window/DockManager.h"
#include "window/Menu.h"
#include "window/TesCheckBox.h"
#include "window/TesEditor.h"
#include "workspaces/DeletionComponent.h"
#include "workspaces/PageMemory.h"
#include "workspaces/ScriptFindBar.h"

#include <algorithm>

namespace {

constexpr int32_t kScriptsWorkspace = 30;

// The caret is a byte offset into the script's text, and scroll is the positive distance from the
// top as PaneScroll returns it.
struct ScriptPosition {
    int32_t objectId = 0;
    int32_t caret = 0;
    int32_t scroll = 0;
};

using ScriptPositions = FixedBucketTable<ScriptPosition, 128>;

// One table for all pages of this kind, so positions outlast the page that recorded them, until
// ClearScriptPositions.
ScriptPositions& Positions() {
    static ScriptPositions table;
    return table;
}

// A chain can hold entries of several ids, so the id itself is compared. The entries are held by
// unique_ptr, so the returned pointer stays good when the chain grows.
ScriptPosition* FindPosition(int32_t objectId) {
    for (auto& entry : Positions().ChainOf(uint32_t(objectId)))
        if (entry->objectId == objectId) return entry.get();
    return nullptr;
}

// Runs on caret movements. While a script is being shown nothing is recorded; otherwise the caret
// set by loading the text would replace the stored position before RestorePosition has read it.
void RememberPosition(const ScriptsPageParts& parts) {
    TTesObjRef script;
    if (parts.showing || !parts.list->GetListCtrl()->GetSelectedObject(script)) return;
    const int32_t id = script.GetRef().objectId;
    ScriptPosition* entry = FindPosition(id);
    if (entry == nullptr) {
        auto& chain = Positions().ChainOf(uint32_t(id));
        chain.push_back(std::make_unique<ScriptPosition>());
        entry = chain.back().get();
        entry->objectId = id;
    }
    entry->caret = int32_t(parts.script->GetCaret());
    entry->scroll = parts.script->PaneScroll();
}

// Does nothing for a script without an entry, which leaves caret, scroll and focus as SetObject
// left them.
void RestorePosition(const ScriptsPageParts& parts, const TTesObjRef& script) {
    const ScriptPosition* entry = FindPosition(script.GetRef().objectId);
    if (entry == nullptr) return;
    // The script may have been shortened since (undo, another editor).
    const uint64_t caret = std::min<uint64_t>(uint64_t(std::max(entry->caret, 0)), parts.script->GetText().size());
    std::vector<TextCaret>& carets = parts.script->GetCarets();
    // Further carets belong to the text shown before, so just one is kept, with an empty
    // selection.
    carets.resize(1);
    carets.front() = TextCaret{caret, caret, caret, 0};
    if (ScrollPane* pane = parts.script->GetScrollPane()) pane->ScrollTo(0, entry->scroll);
    parts.script->RequestFocus();
}

void OnScriptSelected(ScriptsPageParts& parts, const TTesObjRef& object) {
    if (object.IsEmpty()) return;
    RecordChosenObject(kScriptsWorkspace, eScripts, object);
    // The panel hears of the choice only when the link notices go out: it
    // shows the script now, so the caret lands in the script's own text.
    parts.showing = true;
    parts.editor->SetObject(object);
    RestorePosition(parts, object);
    parts.showing = false;
}

// Removes the tags wherever they stand: "ldef:update" becomes "update". The search resumes at the
// same offset because the erase pulled the following text there, so a tag repeated directly after
// is found too.
std::string StripLuaSearchTags(std::string text) {
    for (const std::string tag : {"ldef:", "lref:"})
        for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at))
            text.erase(at, tag.size());
    return text;
}

// Takes a search result to the page. The script is selected first, so that the line and the text
// to find apply to it; results whose outermost object is not a script are ignored.
void ShowScriptObjects(const ScriptsPageParts& parts, const std::vector<TTesObjRef>& found, const SearchInfo* info,
                       const std::string& text) {
    const TTesObjRef* script = OutermostFound(found);
    if (script == nullptr || script->GetRef().tableIndex != eScripts) return;
    parts.list->GetListCtrl()->SelectObject(*script);
    // A Lua hit names its line from 1; the control counts from 0.
    if (info != nullptr && info->index >= 1) {
        parts.script->ScrollLineToMiddle(info->index - 1);
        parts.script->RequestFocus();
    }
    if (!text.empty() && parts.findBar) parts.findBar->ShowOccurrencesOf(StripLuaSearchTags(text));
}

void GiveLuaService(TesScriptCtrl& control) {
    control.SetLangInterface(std::make_unique<LuaLangInterface>(&control, GetTessarline()));
}

// The menu is built anew on each click, so it lists the files present in the folder at that
// moment. The previous one leaves its parent before it is deleted, so the centre keeps no pointer
// to freed memory.
void OpenStyleMenu(Bitmap& button, ScriptsPageParts& parts) {
    PageScriptCtrl* script = parts.script;
    if (parts.styleMenu != nullptr) {
        parts.centre->RemoveChild(parts.styleMenu);
        delete parts.styleMenu;
    }
    parts.styleMenu = BuildScriptStyleMenu(EditorBasePath() + wxString(L"/skins/lua/"),
                                           [script] { script->ResetText(script->GetText()); });
    parts.centre->AddChild(parts.styleMenu);
    int32_t left = 0;
    int32_t top = 0;
    button.LocalToScreen(left, top, false);
    parts.styleMenu->OpenAt(left, top + int32_t(button.height));
}

// The style button is handed back because its click handler needs the shared parts, which the
// caller wires up once the page is complete.
Container* BuildCentre(ScriptsPageParts& parts, Bitmap*& styleButton) {
    auto* centre = new Container("");
    auto* column = new AlignSizer(1);
    centre->SetSizer(column);
    centre->SetMinSize(10000, 10000);
    // A row of its own: the toolkit's tool bar sizes only its pictures.
    auto* toolbar = new Container("toolbar");
    auto* tools = new AlignSizer(0);
    toolbar->SetSizer(tools);
    toolbar->SetMinSize(kUnsetSize, 30);
    parts.definition = new TesCheckBox(tr("#ScriptTypeDefinition"));
    parts.definition->SetTooltip(tr("#NoteScriptType"));
    // The field is an int: 1 or 0, never "true" or "false".
    parts.definition->boolMode = false;
    tools->Add(parts.definition, -1, 0);
    styleButton = new Bitmap(SkinImagePath() + "toolbar/choose_action.png", "");
    tools->Add(styleButton, -1, 0);
    column->Add(toolbar, 0, 0);
    return centre;
}

} // namespace

// The names scripts and functions must match those given to RegisterWindow in
// CreateScriptsWorkspace.
const char* const kScriptsWorkspaceLayout = "180:scripts,<center},200:functions}";

PageScriptCtrl::PageScriptCtrl() {
    GiveLuaService(*this);
}

int32_t PageScriptCtrl::PaneScroll() const {
    ScrollPane* pane = GetScrollPane();
    if (pane == nullptr) return 0;
    int32_t px = 0;
    int32_t py = 0;
    pane->GetScrollOffset(px, py);
    // The pane's offset is negative when scrolled down; negated, it can go straight back to
    // ScrollTo.
    return -py;
}

void PageScriptCtrl::ScrollLineToMiddle(int32_t line) {
    ScrollPane* pane = GetScrollPane();
    const int32_t h = std::max(LineHeight(), 1);
    // Scrolling works in display lines, which need not equal the line numbers of the text.
    const int32_t display = std::max(DisplayLineOfLogical(std::max(line, 0)), 0);
    const float view = pane != nullptr ? pane->height : height;
    const int32_t top = std::max(display * h - int32_t(view * 0.5f) + h / 2, 0);
    if (pane != nullptr) pane->ScrollTo(0, top);
}

// Entries are keyed by object id alone, so until this runs any script with a known id gets the old
// position.
void ClearScriptPositions() {
    Positions().Clear();
}

// The caller owns the returned menu. If the folder can't be opened it has no entries at all.
Menu* BuildScriptStyleMenu(const wxString& folder, std::function<void()> recolour) {
    auto* menu = new Menu("", "", 0);
    TDir dir;
    if (!dir.Open(folder)) return menu;
    const auto addGroup = [&](const char* heading, const wchar_t* pattern, const auto& chosen) {
        // The heading is an ordinary item, disabled so that it can't be chosen.
        menu->EnableItem(menu->Add(heading, ""), false);
        TDir listing;
        if (!listing.Open(folder)) return;
        wxString name;
        for (bool more = listing.GetFirst(name, pattern, TDir::kFiles); more; more = listing.GetNext(name)) {
            const std::string file = name.ToUtf8();
            const int32_t item = menu->Add(file, file);
            // Folder, name and action are captured by value: the handler runs long after this
            // function has returned, and name changes with each step of the listing.
            menu->Handlers(item).push_back([folder, name, chosen] { chosen(folder, name); });
        }
    };
    addGroup("Fonts", L"*.ttf", [](const wxString& in, const wxString& name) {
        const wxString path = in + name;
        ScriptEditorFont().Load(path, 0xffffff, false, 0xff0000, false, 15.0f, 10.0f, wxPoint(0, 0), 0);
        if (TConfigFile* settings = GetEditorSettings()) StoreEditorSetting(*settings, L"Settings/Font", name);
        ScriptEditorFontPath() = path.ToUtf8();
    });
    // The style is loaded before recolour runs, since the text has to be set again under the new
    // colours. An empty recolour is allowed.
    addGroup("Colors", L"*.tmTheme", [recolour](const wxString& in, const wxString& name) {
        ScriptEditor::LoadStyle(in + name);
        if (recolour) recolour();
        if (TConfigFile* settings = GetEditorSettings()) StoreEditorSetting(*settings, L"Settings/Colors", name);
    });
    return menu;
}

// Creates the widgets first and wires them afterwards, as the find bar, the outline and the
// handlers all need the finished script control. search receives the page's search function; out
// may be null.
DockManager* CreateScriptsWorkspace(ShowObjectsFunction& search, ScriptsPageParts* out) {
    auto parts = std::make_shared<ScriptsPageParts>();
    parts->page = new DockManager;
    parts->list = GameObjectList("\\eGame\\VGameScriptLinks\\eScripts");
    Bitmap* styleButton = nullptr;
    Container* centre = BuildCentre(*parts, styleButton);
    parts->centre = centre;
    parts->page->SetContent(centre);
    auto* editor = new TesEditor();
    parts->editor = editor;
    auto* row = new AlignSizer(0);
    editor->SetSizer(row);
    parts->script = new PageScriptCtrl();
    editor->RegisterControl(parts->definition, xn::ScriptType);
    editor->RegisterControl(parts->script, xn::ScriptScript);
    row->Add(new ScrollPane(parts->script), -1, 1);
    static_cast<AlignSizer*>(centre->GetSizer())->Add(editor, 1, 1);
    parts->page->RegisterWindow("scripts", tr("#Scripts"), parts->list);
    auto* functions = new ListBox(parts->script->GetOutline());
    parts->page->RegisterWindow("functions", tr("#Functions"), new ScrollPane(functions));
    auto* centreSizer = static_cast<AlignSizer*>(centre->GetSizer());
    parts->findBar = ScriptFindBar::Create(*parts->script, centreSizer);

    // A plain pointer is enough for handlers on the page's own components, because the sizer's
    // deletion callback below holds the parts.
    ScriptsPageParts* self = parts.get();
    parts->script->caretListeners.push_back([self] { RememberPosition(*self); });
    // The search function is stored by the caller and may outlive the page, so it holds a weak
    // reference and does nothing once the parts are gone.
    std::weak_ptr<ScriptsPageParts> weak = parts;
    search = [weak](const std::vector<TTesObjRef>& chain, const SearchInfo* info, const std::string& text) {
        if (auto shown = weak.lock()) ShowScriptObjects(*shown, chain, info, text);
    };
    DockManager* manager = parts->page;
    KeepPageLayout(*manager, kScriptsWorkspace, kScriptsWorkspaceLayout, false);
    SelectionContext::SetItem(&parts->list->GetListCtrl()->GetSelectionContext(), editor->GetSelectionContext(0),
                              false, true);
    parts->list->GetListCtrl()->onObjectSelected.push_back(
        [self](const TTesObjRef& object) { OnScriptSelected(*self, object); });
    styleButton->clickHandlers.push_back([styleButton, self] { OpenStyleMenu(*styleButton, *self); });
    // This is a copy: a style menu opened later won't appear in it, and it shares ownership of the
    // find bar.
    if (out != nullptr) *out = *parts;
    // The page's parts live as long as the page: its handlers reach only
    // its own components, whichever page opened last.
    DeletionComponent::AddTo(*centreSizer, [parts] { parts->findBar.reset(); });
    return manager;
}

// Expects the path without its extension and a line counted from 0. The returned dialog belongs to
// the root, so the caller must not delete it.
Component* ShowLuaFileViewer(const std::string& path, Component* parent, int32_t line) {
    auto* dialog = new Dialog("");
    auto* row = new AlignSizer(0);
    dialog->SetSizer(row);
    auto* viewer = new PageScriptCtrl();
    row->Add(new ScrollPane(viewer), -1, 1);
    viewer->ResetText(ReadFileToString((path + ".lua").c_str()));
    viewer->Layout();
    const float parentWidth = parent != nullptr ? parent->width : 0;
    const float parentHeight = parent != nullptr ? parent->height : 0;
    // Takes 80 percent of the parent and is centred on it further down: a parent of 1000 by 600
    // gives 800 by 480, offset by 100 and 60.
    dialog->SetRect({0, 0, parentWidth * 0.8f, parentHeight * 0.8f});
    BaseContainer* root = parent != nullptr ? parent->GetBaseContainer() : GlobalRootContainer();
    // With no root nobody would take over the dialog, so it is deleted here and null is returned.
    if (root == nullptr) {
        delete dialog;
        return nullptr;
    }
    dialog->Show(root);
    // The root holds the viewer from now on; closing it frees it.
    dialog->Release();
    int32_t left = 0;
    int32_t top = 0;
    if (parent != nullptr) parent->LocalToScreen(left, top, false);
    dialog->SetPosition(left + int32_t((parentWidth - dialog->width) * 0.5f),
                        top + int32_t((parentHeight - dialog->height) * 0.5f));
    // Comes last because centring a line needs the pane's height, which follows from the dialog's
    // size.
    viewer->ScrollLineToMiddle(line);
    return dialog;
}
