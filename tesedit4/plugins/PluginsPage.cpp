/*
 * Builds the page that lists the project's plug-ins, the folders lying beside them and the
 * directory's offers, and carries out its buttons. CreatePluginsPage fills an index from folder
 * name to panel, first from the project, then from disk; the directory's reply is matched against
 * it to add an offer or mark an update. Actions that change the project's list write to the
 * project, load the plug-ins again and then replace the whole page, so panels are not adjusted in
 * place. The last directory reply that parsed outlives the page and serves the next build without
 * a fetch.
 */
#include "plugins/PluginsPage.h"

#include <ctime>
#include <string>
#include <unordered_set>
#include <vector>

#include "application/MainFrame.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "data/store/TTessarlineObject.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "platform/FileOperations.h"
#include "platform/TConfigFile.h"
#include "platform/TDir.h"
#include "plugins/PluginConfig.h"
#include "plugins/PluginConsent.h"
#include "plugins/PluginDirectoryReply.h"
#include "plugins/PluginInstall.h"
#include "plugins/PluginList.h"
#include "plugins/PluginLoader.h"
#include "plugins/PluginPictureCache.h"
#include "plugins/PluginTransfers.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/CssContainer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TextBox.h"

namespace {

constexpr int32_t kHomeWorkspace = -2;

// The config.ini keys the page shows, in the order they are read.
struct PluginTexts {
    // Set only when all seven keys were found; the other fields mean nothing without it.
    bool complete = false;
    wxString name, description, date, version, link, author;
    int32_t pluginVersion = 0;
};

// Read as the loader reads it: not through a link out of the project, not
// when it is too large.
PluginTexts ReadPluginTexts(const wxString& folder) {
    PluginTexts texts;
    const TPluginFolderFiles files = LookAtPluginFolder(folder);
    if (!files.config || files.tooLarge) return texts;
    const TConfigFile config(files.configPath, true);
    wxString pluginVersion;
    const std::pair<const wchar_t*, wxString*> keys[] = {{L"Name", &texts.name},
                                                         {L"Description", &texts.description},
                                                         {L"Date", &texts.date},
                                                         {L"Version", &texts.version},
                                                         {L"Link", &texts.link},
                                                         {L"Author", &texts.author},
                                                         {L"PluginVersion", &pluginVersion}};
    // One missing key discards the texts already read: a config.ini without Link comes back as an
    // empty record, not as a half-filled one.
    for (const auto& [key, value] : keys)
        if (!config.GetString(key, *value)) return PluginTexts();
    texts.complete = true;
    // strtol reads the leading digits only: "12b" gives 12, and a text without a leading number
    // gives 0, which any offer from version 1 up exceeds.
    texts.pluginVersion = int32_t(std::strtol(pluginVersion.ToUtf8().c_str(), nullptr, 10));
    return texts;
}

// The strings are kept on the panel as well as shown, because the install button of a local folder
// reads panel->name when it is clicked.
void ShowTexts(PluginInfo& panel, const wxString& name, const wxString& description, const wxString& date,
               const wxString& version, const wxString& author, const wxString& link) {
    panel.name = name;
    panel.description = description;
    panel.date = date;
    panel.version = version;
    panel.author = author;
    panel.link = link;
    panel.titleLabel.SetText(name.ToUtf8());
    panel.descriptionLabel.SetText(description.ToUtf8());
    panel.infoLabel.SetText((date + L" - " + version + L" - " + author).ToUtf8());
    panel.linkLabel.SetText(link.ToUtf8());
}

void ShowFolderTexts(PluginInfo& panel, const PluginTexts& texts, const wxString& folderPath) {
    panel.pluginVersion = texts.pluginVersion;
    ShowTexts(panel, texts.name, texts.description, texts.date, texts.version, texts.author, texts.link);
    panel.titleLabel.SetTooltip(panel.folder);
    panel.picture->LoadImage((folderPath + L"/image.png").ToUtf8(), "");
}

void OnClick(PanelButton& button, std::function<void()> action) {
    button.clickHandlers.push_back(std::move(action));
}

// The one way a panel enters the page. The list's selection is used as an index into
// provider->panels, so a panel put only into the sizer could never be selected, and one put only
// into the provider would have no place to show.
void AddPanel(PluginsPage& page, PluginInfo* panel) {
    static_cast<AlignSizer*>(page.panelColumn->GetSizer())->Add(panel);
    page.provider->panels.push_back(panel);
}

void AddProjectPlugin(PluginsPage& page, PluginIndex& index, const wxString& directory,
                      const TTesObjRef& plugin) {
    auto* panel = new PluginInfo(plugin.GetLink(xn::PluginComponent));
    panel->folder = plugin.GetStringWx(xn::PluginDirectory).ToUtf8();
    // The start value for a plug-in in the project. A load error turns it into 4, and being
    // switched off turns it into 3 unless it is 4 already, so a plug-in that its own failure
    // switched off still shows as failed.
    panel->state = 2;
    // If two plug-ins of the project name the same folder, both get a panel but the index keeps
    // the later one, and only that one can be marked for an update.
    index[panel->folder] = panel;
    // The handlers hold their own copy of the object reference and nothing of the panel, which the
    // rebuild at the end of each action replaces.
    OnClick(panel->deactivateButton, [plugin] { DeactivatePlugin(plugin); });
    OnClick(panel->activateButton, [plugin] { ActivatePlugin(plugin); });
    OnClick(panel->removeButton, [plugin] { RemovePluginFromProject(plugin); });
    // Stands in until the texts are read; a folder with a missing or incomplete config.ini keeps
    // its folder name as title, so the plug-in can still be switched off or removed.
    panel->titleLabel.SetText(panel->folder);
    const auto error = PluginLoadErrors().find(plugin.GetRef().objectId);
    if (error != PluginLoadErrors().end() && !error->second.empty()) {
        panel->warningLabel.SetText("plugin failed to load: " + error->second);
        panel->state = 4;
    }
    const wxString folderPath = directory + L"/" + wxString::FromStdString(panel->folder);
    const PluginTexts texts = ReadPluginTexts(folderPath);
    if (texts.complete) ShowFolderTexts(*panel, texts, folderPath);
    panel->installButton.Hide();
    if (plugin.GetBool(xn::PluginActive)) {
        panel->activateButton.Hide();
    } else {
        panel->deactivateButton.Hide();
        if (panel->state != 4) panel->state = 3;
    }
    AddPanel(page, panel);
}

void AddLocalFolder(PluginsPage& page, PluginIndex& index, const wxString& directory, const wxString& name) {
    const wxString folderPath = directory + L"/" + name;
    const PluginTexts texts = ReadPluginTexts(folderPath);
    // Unlike a plug-in of the project, a folder that cannot be read completely gets no panel:
    // there is no project object behind it to act on.
    if (!texts.complete) return;
    auto* panel = new PluginInfo(TTesObjRef());
    panel->state = 1;
    panel->folder = name.ToUtf8();
    index[panel->folder] = panel;
    ShowFolderTexts(*panel, texts, folderPath);
    for (PanelButton* button : {&panel->removeButton, &panel->deactivateButton, &panel->activateButton})
        button->Hide();
    OnClick(panel->installButton, [panel] { AddLocalPluginToProject(panel->name, panel->folder); });
    AddPanel(page, panel);
}

std::vector<wxString> SubfolderNames(const wxString& directory) {
    std::vector<wxString> names;
    TDir dir;
    // A project without a plug-in directory simply has no local folders.
    if (!dir.Open(directory)) return names;
    wxString name;
    for (bool more = dir.GetFirst(name, wxString(), TDir::kDirectories); more; more = dir.GetNext(name))
        names.push_back(name);
    return names;
}

// The project's plug-ins go first because they fill the index that the folder loop checks; the
// other way round, a folder already in use would be offered for installing too. Without an open
// project object the folders are still listed.
void FillPage(PluginsPage& page, PluginIndex& index) {
    const wxString directory = PluginDirectoryOf(page.projectPath);
    TTessarline* root = GetTessarline();
    if (root != nullptr) {
        TObjectVector plugins;
        root->GetGameObject().GetLinks(xn::GamePlugins, 1, plugins);
        for (const TTesObjRef& plugin : plugins)
            if (!plugin.IsEmpty()) AddProjectPlugin(page, index, directory, plugin);
    }
    for (const wxString& name : SubfolderNames(directory)) {
        if (index.count(name.ToUtf8()) != 0 || !FileExists(directory + L"/" + name + L"/config.ini"))
            continue;
        AddLocalFolder(page, index, directory, name);
    }
}

void SelectRemembered(PluginsPage& page) {
    const std::vector<PluginInfo*>& panels = page.provider->panels;
    if (panels.empty()) return;
    // Row 0 is chosen when the remembered folder is no longer on the page, for instance after it
    // was removed.
    int64_t chosen = 0;
    for (size_t i = 0; i < panels.size(); ++i)
        if (IsSelectedPluginFolder(panels[i]->folder)) {
            chosen = int64_t(i);
            break;
        }
    page.list->ClearSelection();
    page.list->SelectItem(chosen, true);
}

// A kept reply is handled at once, while the page is still being built; otherwise the reply comes
// later, to a page that may already be showing. HandlePluginDirectoryReply has to work in both
// cases.
void AskDirectory(PluginsPage& page, const PluginIndex& index) {
    if (!PluginDirectoryCache().empty()) {
        HandlePluginDirectoryReply(page, index, PluginDirectoryCache());
        return;
    }
    const std::string url = PluginDirectoryListUrl(PluginDirectoryAddress(GetEditorSettings()));
    const PluginTransfers& transfers = GetPluginTransfers();
    if (url.empty() || !transfers.fetch) return;
    PluginsPage* target = &page;
    // The index is copied, since the caller's is a local variable that is gone when the reply
    // comes. The page and the panels in the index are held as plain pointers; the fetch belongs to
    // the page's panelColumn and ends with it, which keeps a late reply from reaching a destroyed
    // page.
    transfers.fetch(page.panelColumn, url, [target, index](const std::string& text) {
        HandlePluginDirectoryReply(*target, index, text);
    });
}

// The names of the files in the picture cache, read once per directory
// reply: a directory of hundreds of offers mostly has no picture cached
// yet, and a file that is not listed needs no look of its own.
std::unordered_set<std::string> CachedFileNames(const wxString& cacheFolder) {
    std::unordered_set<std::string> names;
    TDir dir;
    if (cacheFolder.IsEmpty() || !dir.Open(cacheFolder)) return names;
    wxString name;
    for (bool more = dir.GetFirst(name, wxString(), TDir::kFiles); more; more = dir.GetNext(name))
        names.insert(name.ToUtf8());
    return names;
}

void AddOfferPicture(PluginsPage& page, PluginInfo* panel, const wxString& cacheFolder,
                     const std::unordered_set<std::string>& cached, const std::string& idText) {
    // The set answers first, so the file's date is looked up only for pictures that exist. One
    // written before today falls through to the fetch.
    if (cached.count(idText + ".png") != 0) {
        const wxString cacheFile = PluginCacheFile(cacheFolder, idText, L".png");
        if (IsPluginPictureFresh(cacheFile, std::time(nullptr))) {
            panel->picture->LoadImage(cacheFile.ToUtf8(), "");
            return;
        }
    }
    const std::string url = PluginPictureUrl(PluginImageAddress(GetEditorSettings()), idText);
    const PluginTransfers& transfers = GetPluginTransfers();
    if (url.empty() || !transfers.fetch) return;
    const wxString cacheFile = PluginCacheFile(cacheFolder, idText, L".png");
    PluginsPage* target = &page;
    // The panel sits in the same column that owns the fetch, so the plain pointer follows the same
    // rule as the page's.
    transfers.fetch(page.panelColumn, url, [target, cacheFile, panel](const std::string& bytes) {
        HandlePluginImageReply(*target, cacheFile, panel, bytes);
    });
}

void AddOffer(PluginsPage& page, const PluginOffer& offer, const wxString& cacheFolder,
              const std::unordered_set<std::string>& cached) {
    auto* panel = new PluginInfo(TTesObjRef());
    panel->folder = offer.name.ToUtf8();
    panel->pluginVersion = offer.version;
    panel->state = 0;
    ShowTexts(*panel, offer.name, offer.description, offer.date,
              wxString::FromStdString(std::to_string(offer.version)), offer.author, offer.link);
    for (PanelButton* button : {&panel->removeButton, &panel->deactivateButton, &panel->activateButton})
        button->Hide();
    PluginsPage* target = &page;
    // The offer is copied into the handler: the parsed reply it comes from is overwritten as soon
    // as a different reply text is read.
    OnClick(panel->installButton, [target, offer, cacheFolder] {
        InstallPlugin(target->GetBaseContainer(), target->projectPath, offer.idText, cacheFolder, offer.name);
    });
    AddPanel(page, panel);
    AddOfferPicture(page, panel, cacheFolder, cached, offer.idText);
}

void MarkUpdate(PluginsPage& page, PluginInfo* panel, const PluginOffer& offer, const wxString& cacheFolder) {
    // Equal versions are no update: an installed 3 is left alone by an offer of 3 and marked by an
    // offer of 4. A newer local copy is left alone too.
    if (panel->pluginVersion >= offer.version) return;
    panel->state = 5;
    panel->warningLabel.SetText("- update available -");
    panel->updateButton.SetVisible(true);
    // Worked out now and copied into the handler, so the click updates the folder belonging to
    // this offer's name.
    const wxString folder = PluginInstallFolder(page.projectPath, offer.name);
    PluginsPage* target = &page;
    OnClick(panel->updateButton, [target, offer, folder, cacheFolder] {
        UpdatePlugin(target->GetBaseContainer(), offer.idText, folder, cacheFolder);
    });
}

// Only the selected panel shows; with none selected every panel does, and
// makes its widgets when it is laid out. A page still being built is laid
// out once it is shown.
void ShowSelectedPanel(PluginsPage& page) {
    const int64_t selected = page.list->GetSelection();
    const std::vector<PluginInfo*>& panels = page.provider->panels;
    // The selection is negative when no row is chosen, and the upper bound guards the index into
    // panels.
    if (selected >= 0 && size_t(selected) < panels.size()) {
        // Every panel is hidden before one is shown, because panels added since the last call,
        // such as new offers, have not been hidden yet.
        for (PluginInfo* panel : panels)
            panel->Hide();
        LastSelectedPlugin() = panels[size_t(selected)]->folder;
        panels[size_t(selected)]->ShowPanel();
    }
    if (IsInWindow(&page)) page.panelPane->UpdateSize();
}

// The page is built anew after every action, each time from the reply it
// keeps: that text is read once.
const PluginDirectoryReply& ParsedDirectoryReply(const std::string& text) {
    static std::string readText;
    static PluginDirectoryReply read;
    static bool any = false;
    // The flag lets an empty text be parsed once, as readText starts out empty and would otherwise
    // match it. The returned reference is to the static record and changes with the next different
    // text.
    if (!any || readText != text) {
        read = ParsePluginDirectoryReply(text);
        readText = text;
        any = true;
    }
    return read;
}

} // namespace

// Builds the fixed widgets only: search box, trust switch and list on the left, the panel column
// on the right. The panels come afterwards from CreatePluginsPage, which needs provider, list and
// panelColumn to be set.
PluginsPage::PluginsPage(const wxString& path) : projectPath(path) {
    SetSkinName("plugins");
    auto* pageRow = new AlignSizer(0);
    SetSizer(pageRow);
    auto* frame = new CssContainer("plugincontainer");
    pageRow->Add(frame, -1, 1);
    auto* columns = new AlignSizer(0);
    frame->SetSizer(columns);
    auto* left = new AlignSizer(1);
    columns->AddSizer(left);
    auto* search = new TextBox;
    search->SetSkinName("search");
    search->SetSingleLine(true);
    search->SetMinSize(300, 30);
    left->Add(search);
    // The answer kept for the project's folder, which the question at its
    // first open gave.
    trustSwitch = new CheckBox(tr("#RunProjectPlugins"));
    trustSwitch->checked = PluginProjectTrusted();
    // Captures the path by value and not the page, because the rebuild it triggers replaces the
    // page this switch belongs to.
    trustSwitch->changeHandlers.push_back([path](bool run) {
        TrustProjectPlugins(path, run);
        RebuildPluginsPage();
    });
    // Without a project there is no folder to keep an answer for.
    trustSwitch->SetVisible(path.HasText());
    left->Add(trustSwitch);
    provider = new PluginProvider;
    list = new ListBox(provider);
    // List and provider need each other: the list takes the provider when it is made, so the way
    // back can be set only afterwards.
    provider->list = list;
    auto* listPane = new ScrollPane(list);
    listPane->SetMinSize(400, kUnsetSize);
    left->Add(listPane, -1, 1);
    search->changeListeners.push_back([this, search] { FilterPluginList(*provider, search->GetText()); });
    panelColumn = new Container("");
    panelColumn->SetSizer(new AlignSizer(1));
    panelPane = new ScrollPane(panelColumn);
    panelPane->SetMinSize(800, kUnsetSize);
    columns->Add(panelPane, -1, 1);
}

Component* CreatePluginsPage() {
    return CreatePluginsPage(MainFrame() != nullptr ? MainFrame()->ProjectFilePath() : wxString());
}

PluginsPage* CreatePluginsPage(const wxString& projectPath) {
    auto* page = new PluginsPage(projectPath);
    // With no project open the page stays empty and the directory is not asked.
    if (projectPath.IsEmpty()) return page;
    PluginIndex index;
    FillPage(*page, index);
    // Comes before the selection is restored, so that offers from a kept reply are already in the
    // list and a remembered offer can be found again.
    AskDirectory(*page, index);
    SelectRemembered(*page);
    return page;
}

std::string& PluginDirectoryCache() {
    static std::string reply;
    return reply;
}

void HandlePluginDirectoryReply(PluginsPage& page, const PluginIndex& index, const std::string& text) {
    const PluginDirectoryReply& reply = ParsedDirectoryReply(text);
    // A text that does not parse is dropped before it reaches the cache, so the next page build
    // asks the directory again.
    if (!reply.parsed) return;
    // The text may be the cached string itself, passed in by AskDirectory; assigning a std::string
    // to itself leaves it unchanged.
    PluginDirectoryCache() = text;
    if (!reply.listed) return;
    // Folder and file names are looked up once here and shared by all offers of the reply.
    const wxString cacheFolder = PluginCacheFolder();
    const std::unordered_set<std::string> cached = CachedFileNames(cacheFolder);
    for (const PluginOffer& offer : reply.offers) {
        const auto known = index.find(offer.name.ToUtf8());
        if (known == index.end())
            AddOffer(page, offer, cacheFolder, cached);
        else
            MarkUpdate(page, known->second, offer, cacheFolder);
    }
    // Runs once after the loop, as the offers just added must be hidden behind the selected panel
    // and the column laid out again.
    ShowSelectedPanel(page);
}

void HandlePluginImageReply(PluginsPage& page, const wxString& cacheFile, PluginInfo* panel,
                            const std::string& bytes) {
    // An empty or unwritable reply ends here, and the panel keeps the picture it has.
    if (!StorePluginPicture(cacheFile, bytes)) return;
    panel->picture->LoadImage(cacheFile.ToUtf8(), "");
    // The loaded picture can change the panel's height, so the column is laid out again.
    page.panelColumn->UpdateSize();
}

void DeactivatePlugin(TTesObjRef plugin) {
    // A direct write, no command: the plug-ins are loaded again at once from
    // the project's list, which an undo would leave out of step.
    plugin.SetBool(xn::PluginActive, false, kSetChanged);
    ReloadPluginsAndRebuildPage();
}

void ActivatePlugin(TTesObjRef plugin) {
    // A direct write, as DeactivatePlugin's.
    plugin.SetBool(xn::PluginActive, true, kSetChanged);
    ReloadPluginsAndRebuildPage();
}

// Only the project's object goes; no folder is deleted here, so the rebuilt page lists the folder
// as a local one if its config.ini is complete.
void RemovePluginFromProject(TTesObjRef plugin) {
    // A direct write, as DeactivatePlugin's.
    if (TTessarlineObject* object = plugin.GetAddRef()) object->Remove(true, true);
    ReloadPluginsAndRebuildPage();
}

void AddLocalPluginToProject(const wxString& name, const std::string& folder) {
    TTessarline* root = GetTessarline();
    if (root == nullptr) return;
    // A direct write, as DeactivatePlugin's.
    TTesObjRef plugin = root->CreateObject(ePlugins, root->GetGameObject(), xn::GamePlugins, true);
    plugin.SetName(TUtf8String::FromWx(name));
    // Switched on from the start, so the reload below already takes it in.
    plugin.SetBool(xn::PluginActive, true, kSetChanged);
    plugin.SetStringWx(xn::PluginDirectory, wxString::FromStdString(folder), kSetChanged);
    plugin.SetStringWx(xn::PluginData, wxString(), kSetChanged);
    // Must stay last: name and folder refer to strings of the clicked panel, which the rebuild
    // replaces along with its page.
    ReloadPluginsAndRebuildPage();
}

// The order counts: the update refreshes the load errors and may switch a failed plug-in off, and
// the new page reads both. The update's result is not needed, since each failure shows on its own
// panel.
void ReloadPluginsAndRebuildPage() {
    if (TTessarline* root = GetTessarline()) root->SetModified(true);
    PluginsUpdate(false);
    RebuildPluginsPage();
}

void RebuildPluginsPage() {
    TMainFrame* frame = MainFrame();
    if (frame == nullptr) return;
    // Goes by way of another workspace, so that the second switch is a real change and builds the
    // page anew. Callers must not touch the old page or its panels afterwards.
    frame->SwitchWorkspace(kHomeWorkspace);
    frame->SwitchWorkspace(kPluginsWorkspace);
}
