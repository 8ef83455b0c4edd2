// The main frame's four menus, laid out as columns of labels in the menu
// drop-down, their keys in the shortcut table, and the web links of Help.

#include "application/FileMenuEntries.h"
#include "application/GuiLanguageTable.h"
#include "application/MainFrame.h"
#include "application/MenuOverlayHandler.h"
#include "application/MenuShortcutKeys.h"
#include "application/TeamFiles.h"
#include "application/TextExchangeCommands.h"
#include "commands/GeneratedNames.h"
#include "datalayer/EditorData.h"
#include "lua/TCommandQueue.h"
#include "platform/Log.h"
#include "platform/Process.h"
#include "platform/TConfigFile.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Label.h"
#include "window/Menu.h"
#include "window/Toolbar.h"
#include "window/TypedEntry.h"

#include <cctype>
#include <memory>
#include <string>
#include <vector>

namespace {

// Turns a table of item specs into the contents of the menu drop-down and opens the Help pages.
// MakeMenuContent first builds Menu objects from the table, then walks their entries and opens a
// new column whenever the parent menu changes. MakeMenuEntry makes the label of one entry and, if
// its text carries a valid key, adds the same actions to the shortcut table, so click and key run
// the same code. Items registered by key are looked up when they are clicked or tested, not when
// the menu is built.
constexpr int32_t kMenuPointerCursor = 12;

// One row of the menu table. label is both the translation key and, for registered items, the key
// their entry is found by. The two texts are bare pointers, so they must outlive the table:
// literals, or keys held by FileMenuEntries.
struct MenuItemSpec {
    const char* label;
    const char* help;
    std::function<void()> action;
    std::function<bool()> enabled;
    bool hasEnabledTest = false;
};

// A registered action of the item's key, or null.
const TFileMenuEntry* RegisteredEntry(const std::string& key) {
    for (const TFileMenuEntry& entry : FileMenuEntries())
        if (entry.key == key) return &entry;
    return nullptr;
}

// Compares the text, not the pointer. The loop that appends registered entries tests against the
// growing table, so a key registered twice is added once.
bool IsMenuItemKey(const std::string& key, const std::vector<std::vector<MenuItemSpec>>& menus) {
    for (const auto& items : menus)
        for (const MenuItemSpec& item : items)
            if (key == item.label) return true;
    return false;
}

// The colon lets a port through: host:8080 passes, while a slash, a space or an empty string
// fails, so the setting can name no path of its own.
bool IsHostName(const std::string& host) {
    if (host.empty()) return false;
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':') return false;
    return true;
}

// The page on the host the setting names; nothing without a usable host.
void OpenWebPage(const wchar_t* setting, const char* page) {
    wxString host;
    TConfigFile* settings = GetEditorSettings();
    if (settings == nullptr || !settings->GetString(setting, host) || !IsHostName(host.ToUtf8())) {
        if (GetLogLevel() >= 1) Log(1, L"no web host is set in '%s': the page is not opened", setting);
        return;
    }
    // page has to begin with a slash, as it is joined straight to the host.
    OpenWithDefaultApplication(wxString::FromStdString("https://" + host.ToUtf8() + page));
}

bool UndoPossible() {
    const TCommandQueue* queue = CommandQueue();
    return queue != nullptr && queue->CurrentIndex() >= 0;
}

// At index 1 of 3 commands 1 < 2 allows a redo, at index 2 it does not. An empty queue at index -1
// compares -1 < -1 and is refused; the signed casts keep Count() - 1 from wrapping there.
bool RedoPossible() {
    const TCommandQueue* queue = CommandQueue();
    return queue != nullptr && int64_t(queue->CurrentIndex()) < int64_t(queue->Count()) - 1;
}

// A field's open typed entry ends first: the step taken back is the whole
// entry, and the field then shows what its data holds.
void StepBack() {
    EndOpenTypedEntry();
    if (CommandQueue() != nullptr) CommandQueue()->Undo();
}

void StepForward() {
    EndOpenTypedEntry();
    if (CommandQueue() != nullptr) CommandQueue()->Redo();
}

} // namespace

// Gives the component's own list, not a copy, so the pointer is good only as long as the
// component; null for any other class and for a null component.
std::vector<std::function<void()>>* ClickHandlersOf(Component* component) {
    if (auto* label = dynamic_cast<Label*>(component)) return &label->clickHandlers;
    if (auto* label = dynamic_cast<LabelWithRightText*>(component)) return &label->clickHandlers;
    return nullptr;
}

void TMainFrame::OpenHelp() {
    OpenWebPage(L"General/DocumentationHost", "/wiki/Main_Page");
}

void TMainFrame::ShowWebsite() {
    OpenWebPage(L"General/WebsiteHost", "/");
}

void TMainFrame::ShowForum() {
    OpenWebPage(L"General/WebsiteHost", "/forum/");
}

// An item whose dialog is registered by the program runs it over the root;
// until then the item is drawn disabled.
std::function<void()> TMainFrame::RegisteredAction(const std::string& key) {
    // Looks the entry up at each click and holds the key by value, so an entry registered after
    // the menu was built still works and a missing one does nothing.
    return [this, key] {
        const TFileMenuEntry* entry = RegisteredEntry(key);
        if (entry != nullptr && root != nullptr) entry->action(*root);
    };
}

std::function<bool()> TMainFrame::RegisteredCheck(const std::string& key) {
    return [key] {
        const TFileMenuEntry* entry = RegisteredEntry(key);
        // No entry means disabled; an entry without a test of its own means enabled.
        return entry != nullptr && (!entry->enabled || entry->enabled());
    };
}

Component* TMainFrame::MakeMenuContent() {
    auto registered = [this](const char* label, const char* help) {
        return MenuItemSpec{label, help, RegisteredAction(label), RegisteredCheck(label), true};
    };
    auto own = [](const char* label, const char* help, std::function<void()> action) {
        return MenuItemSpec{label, help, std::move(action), nullptr, false};
    };
    auto textExchange = [] { return HasTextExchangeCommands() && GetTessarline() != nullptr; };
    // The order of the inner lists is fixed: titles names them by position, and the loop after the
    // table appends to menus[1], the Tools column.
    std::vector<std::vector<MenuItemSpec>> menus = {
        {
            own("NewGame", "NewGame", [this] { OnMNewgameClick(); }),
            own("LoadGame...", "LoadGameHelp...", [this] { OnMLoadgameClick(); }),
            own("SaveGame", "SaveGameHelp", [this] { OnMSavegameClick(); }),
            own("SaveGameAs...", "SaveGameAsHelp...", [this] { OnMSavegameAsClick(); }),
            own("SaveAndRunGame", "SaveAndRunGameHelp", [this] { OnMSaveAndRunGameClick(); }),
            {"SaveGameAsSeq", "SaveGameHelp", [this] { OnMSavegameAsSeqClick(); },
             [this] { return !nextSequencePath.IsEmpty(); }, true},
            {"ExportTeamFile...", "ExportTeamFileHelp", [this] { OnMExportteamfileClick(); },
             [] { return GetTessarline() != nullptr; }, true},
            {"ImportTeamFile...", "ImportTeamFileHelp", [this] { OnMImportteamfileClick(); },
             [] { return GetTessarline() != nullptr && HasTeamImportStarter(); }, true},
            own("Quit", "QuitHelp", [this] { OnExitClick(); }),
        },
        {
            {"Undo", "UndoHelp", StepBack, UndoPossible, true},
            {"Redo", "RedoHelp", StepForward, RedoPossible, true},
            registered("CmdQueue", "CmdQueueHelp"),
            registered("Explorer", "ExplorerHelp"),
            registered("BuildGame...", "BuildGameHelp"),
            own("GenerateActionNames", "GenerateActionNamesHelp", [] { GenerateActionNames(); }),
            own("GenerateActionPartNames", "GenerateActionPartNamesHelp", [] { GenerateActionPartNames(); }),
            own("GenerateDialogLayerNames", "GenerateDialogLayerNamesHelp", [] { GenerateDialogLayerNames(); }),
        },
        {
            {"ExportTexts...", "", [this] { OpenExportTextsDialog(TTesObjRef()); }, textExchange, true},
            {"ImportTexts...", "", [this] { OnMImportTextsClick(); }, textExchange, true},
            registered("ImportSpeechFiles...", ""),
            registered("IntegrityCheck...", ""),
            own("CheckForUpdate", "", [this] { CheckForUpdate(true); }),
            {"Options", "OptionsHelp", [this] { ShowMadeDialog(OptionsMaker(), root, true); },
             [] { return bool(OptionsMaker()); }, true},
            own("RunGame", "", [this] { RunGame(); }),
        },
        {
            own("Help", "HelpHelp", [this] { OpenHelp(); }),
            own("ShowWebsite", "ShowWebsiteHelp", [this] { ShowWebsite(); }),
            own("ShowForum", "ShowForumHelp", [this] { ShowForum(); }),
            {"About...", "AboutHelp...", [this] { ShowMadeDialog(AboutMaker(), root); },
             [] { return bool(AboutMaker()); }, true},
        },
    };
    // The debugging and administration tools of other libraries, which no
    // menu names, close the Tools column.
    for (const TFileMenuEntry& entry : FileMenuEntries())
        if (!IsMenuItemKey(entry.key, menus))
            menus[1].push_back(registered(entry.key.c_str(), ""));

    const char* titles[] = {"File", "Tools", "Extras", "Help"};
    std::vector<std::unique_ptr<Menu>> built;
    for (size_t m = 0; m < menus.size(); ++m) {
        auto menu = std::make_unique<Menu>(TranslateText(titles[m]), "", 0);
        for (const MenuItemSpec& spec : menus[m]) {
            // An empty help stays empty and is not looked up as a translation key.
            const int32_t id = menu->Add(TranslateText(spec.label), *spec.help != '\0' ? TranslateText(spec.help) : std::string());
            menu->Handlers(id).push_back(spec.action);
            if (spec.hasEnabledTest) menu->EnableCheck(id) = spec.enabled;
            if (std::string(spec.label) == "SaveGameAsSeq") sequenceSaveItemId = id;
        }
        built.push_back(std::move(menu));
    }

    auto* panel = new Container("");
    auto* columns = new AlignSizer(0);
    panel->SetSizer(columns);
    // The entries are copies, but their items lead back to the Menu objects, so built must live
    // until the last label is made.
    std::vector<MenuEntry> entries;
    for (const auto& menu : built)
        entries.insert(entries.end(), menu->GetEntries().begin(), menu->GetEntries().end());
    const Menu* lastMenu = nullptr;
    AlignSizer* column = nullptr;
    for (const MenuEntry& entry : entries) {
        const Menu* parent = entry.item->GetParentMenu();
        // The entries come menu by menu. File's nine share one column; the tenth, Undo, has
        // another parent and starts the next one with its own heading.
        if (parent != lastMenu || column == nullptr) {
            lastMenu = parent;
            auto* holder = new Container("");
            column = new AlignSizer(1);
            holder->SetSizer(column);
            columns->Add(holder, -1, 0);
            auto* head = new Label(parent->GetTitle(), "", "menuhead");
            head->SetCursor(kMenuPointerCursor);
            column->Add(head, -1, 0);
        }
        column->Add(MakeMenuEntry(entry), -1, 0);
    }
    // The labels exist by now; SaveGameAsSeq can be clicked only while nextSequencePath is not
    // empty.
    PrepareNextSequencePath();
    return panel;
}

Component* TMainFrame::MakeMenuEntry(const MenuEntry& entry) {
    const std::string& text = entry.item->GetTitle();
    // The key follows a tab in the translated text: Save, a tab and Ctrl+S give the label Save and
    // the key text Ctrl+S. Without a tab, find gives npos and substr takes the whole text.
    const size_t tab = text.find('\t');
    const std::string label = text.substr(0, tab);
    std::string shownKey;
    std::vector<std::function<void()>> actions = entry.handlers;
    if (tab != std::string::npos) {
        // A key text that does not parse as valid is still drawn if the parser gives a shown form,
        // but it gets no shortcut.
        const MenuShortcutKey key = ParseMenuShortcutKey(text.substr(tab + 1));
        shownKey = key.shown;
        // No enabled test: the key runs the item even while it is drawn
        // disabled, and the command itself finds nothing to do.
        if (key.valid) shortcuts.push_back({actions, nullptr, key.ctrl, false, false, key.key});
    }
    // A click closes the drop-down and unchecks its toolbar button before the actions run, so the
    // menu is out of the way of a dialog they open. The shortcut holds the bare actions instead.
    // actions is captured by value because entry belongs to MakeMenuContent's local list.
    auto run = [this, actions] {
        if (menuOverlay != nullptr) menuOverlay->Close();
        if (workspaceBar != nullptr) workspaceBar->CheckTool(menuButtonId, false);
        for (const auto& action : actions)
            if (action) action();
    };
    if (!shownKey.empty()) {
        auto* shown = new LabelWithRightText(label, shownKey);
        // This class is given its skin by name and then resolves it, where Label takes the name in
        // its constructor.
        shown->SetSkinName("menupoint");
        shown->ResolveSkin();
        shown->SetCursor(kMenuPointerCursor);
        shown->clickHandlers.push_back(run);
        if (entry.useEnableCondition) {
            shown->enableCondition = entry.enableCondition;
            shown->hasEnableCondition = true;
        }
        return shown;
    }
    auto* shown = new Label(label, "", "menupoint");
    shown->SetCursor(kMenuPointerCursor);
    shown->clickHandlers.push_back(run);
    if (entry.useEnableCondition) {
        shown->enableCondition = entry.enableCondition;
        shown->hasEnableCondition = true;
    }
    if (entry.id == sequenceSaveItemId && text == TranslateText("#SaveGameAsSeq")) sequenceSaveLabel = shown;
    return shown;
}
