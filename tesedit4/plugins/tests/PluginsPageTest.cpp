// The plug-ins page over a scratch project: the project's plug-ins by
// ordering number with their states, the unused local folders, the
// directory's offers merged in by folder name, the pictures' cache, the
// four project actions written through the object store, and install and
// update of offered plug-ins from their archives.

#include "PluginsFixture.h"

#include "application/ProjectTrust.h"
#include "ui/toolkit/Buttons.h"

#include "platform/TStandardPaths.h"
#include "plugins/PluginInstall.h"
#include "plugins/PluginList.h"
#include "plugins/PluginPictureCache.h"
#include "plugins/PluginTransfers.h"
#include "plugins/PluginsPage.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"

#include <zip.h>

#include <functional>

namespace {

// Runs the plug-ins page without a network: the transfer functions are replaced by ones that store
// each request with its callback, and the test plays the server by calling that callback when it
// chooses. A test prepares folders, game objects, addresses and caches first, then calls Build,
// because the page reads them while it is made. It then compares the entries as one short text,
// clicks by calling a button's handlers, and builds again to see what the next page makes of the
// change. The directory reply and the selected entry outlive a page, so SetUp and TearDown both
// clear them.
struct Fetch {
    std::string url;
    std::function<void(const std::string&)> done;
};

// The page expects the archive at the path in file. A test writes it there first and then calls
// done(true); done(false) stands for a failed download.
struct Download {
    std::string url;
    std::string id;
    wxString file;
    std::function<void(bool)> done;
};

struct ZipEntry {
    std::string name;
    std::string bytes;
};

// The assertions leave just this function when they fail, not the test that called it. An archive
// already at the path is replaced.
void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const ZipEntry& e : entries) {
        // The last argument, 0, leaves the bytes with the caller, and libzip reads them as late as
        // zip_close. The entries must therefore stay alive and unchanged until the archive is
        // closed.
        zip_source_t* source = zip_source_buffer(archive, e.bytes.data(), e.bytes.size(), 0);
        ASSERT_GE(zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8), 0) << e.name;
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Walks the tree depth first and ends each label's text with a bar, so neighbouring texts cannot
// run together. A component that is neither a label nor a container adds nothing.
void CollectTexts(Component* component, std::string& out) {
    if (auto* label = dynamic_cast<Label*>(component)) out += label->GetText() + "|";
    if (auto* container = dynamic_cast<Container*>(component))
        for (Component* child : container->GetChildren())
            CollectTexts(child, out);
}

class PluginsPageTest : public PluginsTest {
protected:
    std::unique_ptr<TConfigFile> settings;
    std::vector<Fetch> fetches;
    std::vector<Download> downloads;
    std::unique_ptr<PluginsPage> page;
    LogCapture log;

    // The base comes first because the page needs its game and scratch folder. User data is moved
    // into the scratch folder as well, which puts the cache under user/cache there and keeps the
    // tests away from the real one.
    void SetUp() override {
        PluginsTest::SetUp();
        SetUserDataDirOverride(wxString::FromStdString(dir / "user"));
        settings = std::make_unique<TConfigFile>(wxString::FromStdString(dir / "settings.ini"), true);
        SetEditorSettings(settings.get());
        PluginTransfers transfers;
        // The callback is kept and not called, so a request stays open until the test answers it.
        // Both functions capture the fixture, which is why TearDown has to put the transfers back.
        transfers.fetch = [this](Container*, const std::string& url,
                                 std::function<void(const std::string&)> done) {
            fetches.push_back({url, std::move(done)});
        };
        transfers.download = [this](BaseContainer*, const std::string& url, const std::string& id,
                                    const wxString& file, std::function<void(bool)> done) {
            downloads.push_back({url, id, file, std::move(done)});
        };
        SetPluginTransfers(transfers);
        PluginDirectoryCache().clear();
        LastSelectedPlugin().clear();
    }

    void TearDown() override {
        // The page goes first, while the settings, transfers and game it was built on are still in
        // place.
        page.reset();
        ResetPluginTransfers();
        PluginDirectoryCache().clear();
        LastSelectedPlugin().clear();
        // The settings object is a member and dies after TearDown, so the editor must let go of
        // the pointer here.
        SetEditorSettings(nullptr);
        SetUserDataDirOverride(wxString());
        PluginsTest::TearDown();
    }

    wxString ProjectPath() const { return wxString::FromStdString(dir / "game.ked"); }

    // A folder the loader takes: config.ini and an editor.lua.
    void WriteLoadable(const std::string& folder, const std::string& config) const {
        WritePlugin(folder, config, "-- nothing to do\n");
    }

    void UseDirectory() {
        // The two addresses differ in scheme and host, so a request sent to the wrong one shows in
        // its URL. They have to be set before Build.
        settings->SetString(L"Plugins/DirectoryAddress", L"https://dir.test");
        settings->SetString(L"Plugins/ImageAddress", L"http://img.test");
    }

    // The old page is destroyed before its open requests are dropped, and the new one is made
    // last. Afterwards fetches holds just what the new page asked for, so a size of 1 means one
    // request by this page. The downloads are left alone.
    PluginsPage& Build() {
        page.reset();
        fetches.clear();
        page.reset(CreatePluginsPage(ProjectPath()));
        return *page;
    }

    const std::vector<PluginInfo*>& Panels() const { return page->provider->panels; }

    // Looks up by folder name, not by the title shown, and gives null when there is no such entry.
    // Look the panel up again after Build, since the entries then belong to a new page.
    PluginInfo* Panel(const std::string& folder) const {
        for (PluginInfo* panel : Panels())
            if (panel->folder == folder) return panel;
        return nullptr;
    }

    // Gives the entries in list order as folder:state. In these tests 0 is an offer without a
    // usable local folder, 1 a complete local folder the project does not use, 2 an active
    // plug-in, 3 an inactive one, 4 one that failed to load and 5 one with a higher version on
    // offer. An inactive plug-in with an update shows 5, not 3.
    std::string Listing() const {
        std::string text;
        for (PluginInfo* panel : Panels())
            text += panel->folder + ":" + std::to_string(panel->state) + ";";
        return text;
    }

    void AnswerDirectory(const std::string& reply) {
        ASSERT_FALSE(fetches.empty());
        ASSERT_EQ(fetches.front().url, "https://dir.test/plugindir/?buildnr=1251");
        // The request is taken out of the list before it is answered. The reply makes the page ask
        // for pictures, which appends to the same vector and could move the callback while it
        // runs. It also leaves just the picture requests for the test to count.
        Fetch fetch = std::move(fetches.front());
        fetches.erase(fetches.begin());
        fetch.done(reply);
    }

    // The ID is a long long so that values above the signed 32-bit range can be offered. The name
    // goes into the JSON as it is, so it must not need escaping.
    static std::string Offer(const std::string& name, long long id, int version) {
        return "{\"ID\": " + std::to_string(id) + ", \"Name\": \"" + name +
               "\", \"Version\": " + std::to_string(version) + ", \"Description\": \"about " + name +
               "\", \"Author\": \"au\", \"Date\": \"2026-12-01\", \"Link\": \"https://x\"}";
    }

    static std::string Directory(const std::vector<std::string>& offers) {
        std::string text = "{\"plugins\": [";
        // The brackets are needed because + binds more tightly than the conditional. Two offers a
        // and b give [a,b], and no offers give an empty array.
        for (size_t i = 0; i < offers.size(); ++i)
            text += (i != 0 ? "," : "") + offers[i];
        return text + "]}";
    }

    // Fills in each key the page wants from a complete folder. Version is the text shown and
    // PluginVersion the number compared with an offer: 4 gives "v4" in the info line and 4 as the
    // plug-in version.
    static std::string FullConfig(const std::string& name, int pluginVersion) {
        return "Name=" + name + "\nDescription=about\nDate=2026\nVersion=v" + std::to_string(pluginVersion) +
               "\nLink=https://example.org\nAuthor=au\nActionParts=\nPluginVersion=" +
               std::to_string(pluginVersion) + "\n";
    }

    // Joins the open message boxes as title, colon and texts. Boxes of earlier steps may still be
    // open, so later checks in a test search the text and do not compare it whole.
    std::string ShownMessages() const {
        std::string texts;
        for (Component* overlay : root->GetOverlays())
            if (auto* box = dynamic_cast<MessageDialog*>(overlay)) {
                texts += box->GetTitle() + ":";
                CollectTexts(box, texts);
            }
        return texts;
    }

    // Compares the stored folder, not the object's name, which may differ from it. An empty
    // reference means that the project does not list the folder.
    TTesObjRef PluginNamed(const std::string& folder) const {
        TObjectVector plugins;
        game->GetGameObject().GetLinks(xn::GamePlugins, 1, plugins);
        for (const TTesObjRef& plugin : plugins)
            if (plugin.GetStringWx(xn::PluginDirectory).ToUtf8() == folder) return plugin;
        return TTesObjRef();
    }

    size_t PluginCount() const {
        TObjectVector plugins;
        game->GetGameObject().GetLinks(xn::GamePlugins, 1, plugins);
        return plugins.size();
    }

    std::string Cache(const std::string& name) const { return dir / ("user/cache/" + name); }
};

// The addresses are set and the game lists a plug-in, so the empty project path is what keeps the
// page empty and silent.
TEST_F(PluginsPageTest, WithoutAProjectThePageIsEmptyAndAsksNothing) {
    UseDirectory();
    AddPlugin("Greeter");
    // Build always passes the scratch project's path, so the page is made directly here.
    page.reset(CreatePluginsPage(wxString()));
    EXPECT_TRUE(Panels().empty());
    EXPECT_TRUE(fetches.empty());
    EXPECT_EQ(page->GetSkinName(), "plugins");
}

TEST_F(PluginsPageTest, ProjectPluginsComeByOrderingNumberWithTheirStatesThenCompleteLocalFolders) {
    WriteLoadable("Greeter", FullConfig("Greeter Deluxe", 4));
    WriteLoadable("Off", FullConfig("Off", 1));
    // A config.ini with too few keys. Broken is listed in the project and so still gets an entry,
    // while Half below has the same lack but no plug-in object and stays out, as does NoConfig.
    WritePlugin("Broken", "Name=Broken\n", "");
    WritePlugin("Spare", FullConfig("Spare", 2), "");
    WritePlugin("Half", "Name=Half\nDescription=d\n", "");
    std::filesystem::create_directories(dir / "plugins/NoConfig");
    AddPlugin("Greeter");
    AddPlugin("Off", false);
    const TTesObjRef broken = AddPlugin("Broken");
    AddPlugin("Missing");
    // The loader has to run before the page is built, because the page takes the failure and its
    // text from the recorded load errors.
    PluginsUpdate(true);
    ASSERT_FALSE(ErrorOf(broken).empty());
    Build();
    // The four project plug-ins keep the order in which they were added, whatever their state.
    // Spare follows with 1, as its folder is complete but unused. Missing has no folder at all and
    // counts as failed, like Broken.
    EXPECT_EQ(Listing(), "Greeter:2;Off:3;Broken:4;Missing:4;Spare:1;");
    PluginInfo* greeter = Panel("Greeter");
    EXPECT_EQ(greeter->titleLabel.GetText(), "Greeter Deluxe");
    EXPECT_EQ(greeter->titleLabel.GetTooltipText(), "Greeter");
    EXPECT_EQ(greeter->infoLabel.GetText(), "2026 - v4 - au");
    EXPECT_EQ(greeter->pluginVersion, 4);
    EXPECT_FALSE(greeter->installButton.IsVisible());
    EXPECT_FALSE(greeter->activateButton.IsVisible());
    EXPECT_TRUE(greeter->deactivateButton.IsVisible());
    PluginInfo* off = Panel("Off");
    EXPECT_TRUE(off->activateButton.IsVisible());
    EXPECT_FALSE(off->deactivateButton.IsVisible());
    PluginInfo* failed = Panel("Broken");
    EXPECT_EQ(failed->titleLabel.GetText(), "Broken") << "an incomplete config.ini shows the folder name";
    EXPECT_EQ(failed->pluginVersion, 0);
    EXPECT_EQ(failed->warningLabel.GetText(), "plugin failed to load: " + ErrorOf(broken));
    PluginInfo* spare = Panel("Spare");
    EXPECT_TRUE(spare->installButton.IsVisible());
    EXPECT_FALSE(spare->removeButton.IsVisible());
    EXPECT_FALSE(spare->activateButton.IsVisible());
    EXPECT_FALSE(spare->deactivateButton.IsVisible());
    // A folder the project does not use has no plug-in object behind its entry.
    EXPECT_EQ(spare->component.IsEmpty(), true);
}

// The offers cover the cases of the merge: a higher version (2 against 1), an equal one (5 against
// 5), a folder too incomplete to be listed before, a new name, and a name that cannot be a folder
// of its own.
TEST_F(PluginsPageTest, TheDirectoryAddsNewNamesAndMarksHigherVersionsOfKnownOnes) {
    UseDirectory();
    WriteLoadable("Greeter", FullConfig("Greeter", 1));
    WritePlugin("Spare", FullConfig("Spare", 5), "");
    WritePlugin("Half", "Name=Half\n", "");
    AddPlugin("Greeter");
    Build();
    // Half is absent until the directory offers it, since its config.ini lacks most keys.
    EXPECT_EQ(Listing(), "Greeter:2;Spare:1;");
    AnswerDirectory(Directory({Offer("Greeter", 1, 2), Offer("Spare", 2, 5), Offer("Half", 3, 1),
                               Offer("Sparkle", 4000000000, 1), Offer("..", 9, 1)}));
    // Known entries keep their places and new ones follow in the order of the offers. The entry
    // for ".." is dropped, and the log names it.
    EXPECT_EQ(Listing(), "Greeter:5;Spare:1;Half:0;Sparkle:0;");
    PluginInfo* greeter = Panel("Greeter");
    EXPECT_EQ(greeter->warningLabel.GetText(), "- update available -");
    EXPECT_TRUE(greeter->updateButton.IsVisible());
    EXPECT_FALSE(Panel("Spare")->updateButton.IsVisible()) << "an equal version is no update";
    PluginInfo* sparkle = Panel("Sparkle");
    EXPECT_EQ(sparkle->infoLabel.GetText(), "2026-12-01 - 1 - au");
    EXPECT_EQ(sparkle->descriptionLabel.GetText(), "about Sparkle");
    EXPECT_TRUE(sparkle->installButton.IsVisible());
    EXPECT_FALSE(sparkle->removeButton.IsVisible());
    // A picture request per new entry, the ID printed unsigned.
    ASSERT_EQ(fetches.size(), 2u);
    EXPECT_EQ(fetches[0].url, "http://img.test/quorvel/plugins/3.png");
    // This ID does not fit a signed 32-bit number; printed as one it would read -294967296.
    EXPECT_EQ(fetches[1].url, "http://img.test/quorvel/plugins/4000000000.png");
    // The selection stays on the first entry; its panel alone shows.
    EXPECT_EQ(LastSelectedPlugin(), "Greeter");
    EXPECT_TRUE(greeter->IsVisible());
    EXPECT_FALSE(sparkle->IsVisible());
    EXPECT_TRUE(log.Text().find("'..'") != std::string::npos) << log.Text();
}

// There is no local entry to select when the page is made, and the reply selects none either. With
// no selection there is no single panel to show, so both stay visible.
TEST_F(PluginsPageTest, WithNothingSelectedBeforeTheReplyEveryOfferStaysVisible) {
    UseDirectory();
    Build();
    EXPECT_EQ(page->list->GetSelection(), -1);
    AnswerDirectory(Directory({Offer("One", 1, 1), Offer("Two", 2, 1)}));
    ASSERT_EQ(Listing(), "One:0;Two:0;");
    EXPECT_TRUE(Panel("One")->IsVisible());
    EXPECT_TRUE(Panel("Two")->IsVisible());
    EXPECT_FALSE(Panel("Two")->IsBuilt()) << "not laid out yet";
    // Being visible is not enough to make the widgets: they appear with the layout, which needs a
    // size first.
    page->SetRect({0, 0, 1920, 1080});
    page->UpdateSize();
    EXPECT_TRUE(Panel("Two")->IsBuilt()) << "a panel laid out while it shows has its widgets";
    EXPECT_EQ(LastSelectedPlugin(), "");
}

// A panel keeps its texts and button states in plain members, and the widgets behind .label and
// .button exist once it has been shown. A test must therefore see IsBuilt before it follows those
// pointers.
TEST_F(PluginsPageTest, OnlyAShownPanelMakesItsWidgetsAndWhatChangesLaterReachesThem) {
    UseDirectory();
    WriteLoadable("Greeter", FullConfig("Greeter", 1));
    WritePlugin("Spare", FullConfig("Spare", 5), "");
    AddPlugin("Greeter");
    Build();
    PluginInfo* greeter = Panel("Greeter");
    ASSERT_TRUE(greeter->IsBuilt());
    EXPECT_FALSE(Panel("Spare")->IsBuilt()) << "a hidden panel is a row of the list only";
    EXPECT_EQ(greeter->titleLabel.label->GetTooltipText(), "Greeter");
    AnswerDirectory(Directory({Offer("Greeter", 1, 2), Offer("Sparkle", 4, 1)}));
    ASSERT_EQ(Listing(), "Greeter:5;Spare:1;Sparkle:0;");
    // Read from the widget and not from the panel's own member, to show that a change after
    // building is passed on.
    EXPECT_EQ(greeter->warningLabel.label->GetText(), "- update available -");
    EXPECT_TRUE(greeter->updateButton.button->IsVisible()) << "the reply came after the panel was made";
    PluginInfo* sparkle = Panel("Sparkle");
    EXPECT_FALSE(sparkle->IsBuilt());
    page->list->ClearSelection();
    // Index 2 is Sparkle, the third entry of the listing above. The old selection is cleared
    // first, so that one entry is left selected.
    page->list->SelectItem(2, true);
    ASSERT_TRUE(sparkle->IsBuilt());
    EXPECT_TRUE(sparkle->IsVisible());
    EXPECT_FALSE(greeter->IsVisible());
    EXPECT_EQ(sparkle->descriptionLabel.label->GetText(), "about Sparkle");
    EXPECT_FALSE(sparkle->removeButton.button->IsVisible());
    ASSERT_TRUE(sparkle->installButton.button->IsVisible());
    sparkle->installButton.button->clickHandlers.front()();
    ASSERT_EQ(downloads.size(), 1u) << "the shown button runs the page's action";
    EXPECT_EQ(downloads[0].id, "4");
}

// Three replies are tried: nothing, text that is not JSON, and JSON without a plug-in list. The
// first two leave the cache empty so that the next page asks again. The third adds no entries but
// is kept, since parsing is what counts.
TEST_F(PluginsPageTest, AReplyThatParsedIsReusedAndOneThatDidNotIsAskedForAgain) {
    UseDirectory();
    Build();
    AnswerDirectory("");
    EXPECT_TRUE(PluginDirectoryCache().empty());
    Build();
    ASSERT_EQ(fetches.size(), 1u) << "the next page asks again";
    AnswerDirectory("<html>");
    EXPECT_TRUE(Panels().empty());
    EXPECT_TRUE(PluginDirectoryCache().empty());
    Build();
    AnswerDirectory("{\"nothing\": 1}");
    EXPECT_EQ(PluginDirectoryCache(), "{\"nothing\": 1}");
    // Filling the cache by hand spares the round trip. The offers are then in the list as soon as
    // Build returns, which later tests rely on.
    PluginDirectoryCache() = Directory({Offer("Sparkle", 7, 1)});
    Build();
    EXPECT_EQ(Listing(), "Sparkle:0;");
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0].url, "http://img.test/quorvel/plugins/7.png")
        << "no directory request, only the picture";
}

// UseDirectory is left out on purpose: without addresses in the settings the page sends no request
// at all.
TEST_F(PluginsPageTest, WithoutAddressesOnlyLocalEntriesShow) {
    WritePlugin("Spare", FullConfig("Spare", 1), "");
    Build();
    EXPECT_EQ(Listing(), "Spare:1;");
    EXPECT_TRUE(fetches.empty());
}

TEST_F(PluginsPageTest, APictureIsCachedOnlyWhenItCameAndReusedTheSameDay) {
    UseDirectory();
    PluginDirectoryCache() = Directory({Offer("Sparkle", 7, 1)});
    Build();
    ASSERT_EQ(fetches.size(), 1u);
    // An empty body is how a failed fetch reports itself.
    fetches[0].done("");
    EXPECT_FALSE(std::filesystem::exists(Cache("7.png"))) << "a failed fetch caches nothing";
    Build();
    ASSERT_EQ(fetches.size(), 1u) << "and is asked for again";
    // The bytes are no real picture, yet they are cached: what came is stored without a check that
    // it can be drawn.
    fetches[0].done("picture bytes");
    EXPECT_TRUE(std::filesystem::exists(Cache("7.png")));
    Build();
    EXPECT_TRUE(fetches.empty()) << "today's picture comes from the cache";
}

// File 5 has content and is used, file 6 is empty and is fetched again, and 7 has no file. File 70
// is there because a search for names that begin with 7 would wrongly take it for the picture of
// offer 7.
TEST_F(PluginsPageTest, OnlyOffersWithoutTodaysPictureAreFetched) {
    UseDirectory();
    std::filesystem::create_directories(std::filesystem::path(dir / "user/cache"));
    dir.Write("user/cache/5.png", "cached picture");
    dir.Write("user/cache/6.png", "");
    dir.Write("user/cache/70.png", "a picture of another offer");
    PluginDirectoryCache() = Directory({Offer("Cached", 5, 1), Offer("Empty", 6, 1), Offer("New", 7, 1)});
    Build();
    std::vector<std::string> urls;
    for (const Fetch& fetch : fetches)
        urls.push_back(fetch.url);
    EXPECT_EQ(urls, (std::vector<std::string>{"http://img.test/quorvel/plugins/6.png",
                                              "http://img.test/quorvel/plugins/7.png"}))
        << "an empty cache file counts as none; 70.png is not 7's";
}

// The selection is remembered by folder name outside the page. Build does not clear it, so the
// second page finds Beta again at index 1, not the first entry.
TEST_F(PluginsPageTest, RebuildingSelectsTheEntryShownBefore) {
    WriteLoadable("Alpha", FullConfig("Alpha", 1));
    WriteLoadable("Beta", FullConfig("Beta", 1));
    AddPlugin("Alpha");
    AddPlugin("Beta");
    Build();
    EXPECT_EQ(page->list->GetSelection(), 0);
    page->list->ClearSelection();
    page->list->SelectItem(1, true);
    EXPECT_EQ(LastSelectedPlugin(), "Beta");
    Build();
    EXPECT_EQ(page->list->GetSelection(), 1);
    EXPECT_TRUE(Panel("Beta")->IsVisible());
    EXPECT_FALSE(Panel("Alpha")->IsVisible());
}

// Build follows each action because the listing has to come from a page made after the change. The
// handlers are called directly, as a click would call them.
TEST_F(PluginsPageTest, TheProjectActionsChangeThePluginObjectsWithoutUndoAndRebuild) {
    WriteLoadable("Greeter", FullConfig("Greeter", 1));
    WriteLoadable("Spare", FullConfig("Spare Name", 1));
    AddPlugin("Greeter");
    PluginsUpdate(true);
    Build();
    ASSERT_NE(CommandQueue(), nullptr);
    // Taken before the first action and compared after the last. An action that went through the
    // command queue would raise the count.
    const size_t queued = CommandQueue()->Count();
    Panel("Greeter")->deactivateButton.clickHandlers.front()();
    EXPECT_FALSE(PluginNamed("Greeter").GetBool(xn::PluginActive));
    EXPECT_TRUE(game->IsModified());
    Build();
    EXPECT_EQ(Listing(), "Greeter:3;Spare:1;");
    Panel("Greeter")->activateButton.clickHandlers.front()();
    Build();
    EXPECT_EQ(Listing(), "Greeter:2;Spare:1;");
    // The new object takes its name from config.ini and its folder from the entry, which is why
    // the two differ here. It starts active and with no stored data.
    Panel("Spare")->installButton.clickHandlers.front()();
    const TTesObjRef spare = PluginNamed("Spare");
    ASSERT_FALSE(spare.IsEmpty());
    EXPECT_EQ(spare.GetName().c_str(), std::string("Spare Name"));
    EXPECT_TRUE(spare.GetBool(xn::PluginActive));
    EXPECT_EQ(spare.GetStringWx(xn::PluginData).ToUtf8(), "");
    Build();
    EXPECT_EQ(Listing(), "Greeter:2;Spare:2;");
    Panel("Greeter")->removeButton.clickHandlers.front()();
    EXPECT_TRUE(PluginNamed("Greeter").IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(dir / "plugins/Greeter/config.ini")) << "the folder stays";
    Build();
    // Greeter's folder is still complete, so it returns as an unused local entry with state 1, now
    // behind the project's plug-ins.
    EXPECT_EQ(Listing(), "Spare:2;Greeter:1;");
    EXPECT_EQ(CommandQueue()->Count(), queued) << "no command, no undo entry";
}

TEST_F(PluginsPageTest, RemovingALoadedCompiledPluginDropsItsComponentAndLoadsTheRest) {
    const std::string source = "class PagePlugin : EditorPlugin { override bool Load() { return true; } }";
    // FullConfig ends with a line break, so the Class key starts on a line of its own. The empty
    // Lua text means that no editor.lua is written and the class is the plug-in's sole script.
    WritePlugin("Compiled", FullConfig("Compiled", 1) + "Class=PagePlugin\n", "", source);
    WriteLoadable("Other", FullConfig("Other", 1));
    AddPlugin("Compiled");
    AddPlugin("Other");
    ASSERT_TRUE(PluginsUpdate(true));
    // Loading has linked a component to the plug-in object. Without this check the removal below
    // might have nothing to drop.
    ASSERT_FALSE(PluginNamed("Compiled").GetLink(xn::PluginComponent).IsEmpty());
    Build();
    Panel("Compiled")->removeButton.clickHandlers.front()();
    EXPECT_TRUE(PluginNamed("Compiled").IsEmpty());
    EXPECT_EQ(ErrorOf(PluginNamed("Other")), "");
    Build();
    EXPECT_EQ(Listing(), "Other:2;Compiled:1;");
    // A further update succeeds, so nothing of the removed plug-in is left behind to make the
    // loader fail.
    EXPECT_TRUE(PluginsUpdate(false));
}

TEST_F(PluginsPageTest, InstallDownloadsByIdUnpacksOnlySafeEntriesAndRecordsThePlugin) {
    UseDirectory();
    PluginDirectoryCache() = Directory({Offer("Sparkle", 7, 1)});
    Build();
    Panel("Sparkle")->installButton.clickHandlers.front()();
    ASSERT_EQ(downloads.size(), 1u);
    // A copy, so that the path and callback stay valid whatever happens to the list of downloads.
    const Download download = downloads.front();
    EXPECT_EQ(download.url, "https://dir.test/plugindir/download/?id=7");
    EXPECT_EQ(download.id, "7");
    EXPECT_EQ(download.file.ToUtf8(), Cache("7.zip"));
    // Of the six entries the last two point out of the plug-in's folder. They are left out without
    // failing the installation, which still records and loads the plug-in.
    WriteZip(download.file.ToUtf8(), {{"config.ini", FullConfig("Sparkle", 1)},
                                      {"editor.lua", "translation(2, 'SparkleRan', 'yes')\n"},
                                      {"data/", ""},
                                      {"data/inside.txt", "in"},
                                      {"../escaped.txt", "out"},
                                      {"/tmp/absolute-plugin-entry.txt", "out"}});
    download.done(true);
    EXPECT_EQ(dir.Read("plugins/Sparkle/config.ini"), FullConfig("Sparkle", 1));
    // From plugins/Sparkle, "../escaped.txt" would end up in the plugins folder itself, so that is
    // the place to look.
    EXPECT_FALSE(std::filesystem::exists(dir / "plugins/escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists("/tmp/absolute-plugin-entry.txt"));
    EXPECT_TRUE(std::filesystem::exists(download.file.ToUtf8())) << "the archive stays in the cache";
    const TTesObjRef sparkle = PluginNamed("Sparkle");
    ASSERT_FALSE(sparkle.IsEmpty());
    EXPECT_EQ(sparkle.GetName().c_str(), std::string("Sparkle"));
    EXPECT_TRUE(sparkle.GetBool(xn::PluginActive));
    // An empty error text shows that the installation also ran the loader, as the test does not
    // call it.
    EXPECT_EQ(ErrorOf(sparkle), "") << "loaded by the reload";
    Build();
    EXPECT_EQ(Listing(), "Sparkle:2;");
}

// What makes a folder count as taken is its config.ini. The refusal comes before anything is
// downloaded, so a request in the list means that the folder was accepted.
TEST_F(PluginsPageTest, InstallRefusesAFolderInUseAndReportsFailedDownloadsAndArchives) {
    UseDirectory();
    WritePlugin("Taken", FullConfig("Taken", 1), "");
    InstallPlugin(root.get(), ProjectPath(), "5", PluginCacheFolder(), L"Taken");
    EXPECT_TRUE(downloads.empty());
    EXPECT_EQ(ShownMessages(), "Error:Installation failed. The directory is already in use.|");
    std::filesystem::create_directories(dir / "plugins/Empty");
    InstallPlugin(root.get(), ProjectPath(), "6", PluginCacheFolder(), L"Empty");
    ASSERT_EQ(downloads.size(), 1u) << "a folder without config.ini may be installed into";
    downloads[0].done(false);
    EXPECT_NE(ShownMessages().find("Download failed"), std::string::npos);
    // The failed download put no config.ini into the folder, so the same installation may be tried
    // again.
    InstallPlugin(root.get(), ProjectPath(), "6", PluginCacheFolder(), L"Empty");
    ASSERT_EQ(downloads.size(), 2u);
    dir.Write("user/cache/6.zip", "no zip at all");
    downloads[1].done(true);
    EXPECT_NE(ShownMessages().find("Extraction failed"), std::string::npos);
    // None of the three failures leaves a plug-in object in the project, as an object is added
    // only after a successful unpacking.
    EXPECT_EQ(PluginCount(), 0u);
}

TEST_F(PluginsPageTest, UpdateReplacesFilesKeepsThePluginObjectAndDropsTheCachedPicture) {
    UseDirectory();
    WriteLoadable("Greeter", FullConfig("Greeter", 1));
    // This file is not in the archive. It survives because an update writes the archive's entries
    // over the folder and does not empty it first.
    WriteFile("Greeter/notes.txt", "mine");
    TTesObjRef greeter = AddPlugin("Greeter", false);
    // Stored data and an inactive state are set up so that a plug-in object made anew by the
    // update would be noticed.
    greeter.SetStringWx(xn::PluginData, L"settings", kSetAlways);
    dir.Write("user/cache/3.png", "old picture");
    PluginDirectoryCache() = Directory({Offer("Greeter", 3, 2)});
    Build();
    ASSERT_EQ(Listing(), "Greeter:5;");
    Panel("Greeter")->updateButton.clickHandlers.back()();
    ASSERT_EQ(downloads.size(), 1u);
    WriteZip(downloads[0].file.ToUtf8(), {{"config.ini", FullConfig("Greeter", 2)}});
    downloads[0].done(true);
    EXPECT_EQ(dir.Read("plugins/Greeter/config.ini"), FullConfig("Greeter", 2));
    EXPECT_EQ(dir.Read("plugins/Greeter/notes.txt"), "mine");
    // A picture from today would be reused, so the old one has to go for the next page to fetch
    // the new version's.
    EXPECT_FALSE(std::filesystem::exists(Cache("3.png")));
    EXPECT_EQ(PluginCount(), 1u);
    EXPECT_FALSE(PluginNamed("Greeter").GetBool(xn::PluginActive));
    EXPECT_EQ(PluginNamed("Greeter").GetStringWx(xn::PluginData).ToUtf8(), "settings");
    Build();
    // The cached directory still offers version 2, but the local config.ini now says 2 as well. An
    // offer has to be higher to count, so the entry falls back from 5 to 3, inactive.
    EXPECT_EQ(Listing(), "Greeter:3;") << "version 2 is no update any more";
}

// An update unpacks into the folder the project has: a folder that is a
// link out of the project takes nothing, and a link inside the folder to a
// file elsewhere is not written through.
TEST_F(PluginsPageTest, AnUpdateWritesNothingThroughALinkOutOfTheProject) {
    UseDirectory();
    ScratchDir outside;
    // The same two names are in the archive below, so writing through either link would replace
    // this text.
    outside.Write("config.ini", "theirs");
    outside.Write("editor.lua", "theirs");
    std::filesystem::create_directory_symlink(outside.Path(), dir / "plugins/Linked");
    WriteLoadable("Greeter", FullConfig("Greeter", 1));
    // create_symlink fails when something already has the name, so the regular file has to make
    // way.
    std::filesystem::remove(dir / "plugins/Greeter/editor.lua");
    std::filesystem::create_symlink(outside / "editor.lua", dir / "plugins/Greeter/editor.lua");
    for (const char* name : {"Linked", "Greeter"}) {
        // Emptied in each round so that index 0 is the request of the folder at hand.
        downloads.clear();
        UpdatePlugin(root.get(), "9", PluginInstallFolder(ProjectPath(), wxString::FromStdString(name)),
                     PluginCacheFolder());
        ASSERT_EQ(downloads.size(), 1u) << name;
        WriteZip(downloads[0].file.ToUtf8(),
                 {{"config.ini", FullConfig("Greeter", 2)}, {"editor.lua", "mine"}});
        downloads[0].done(true);
    }
    EXPECT_EQ(outside.Read("config.ini"), "theirs");
    EXPECT_EQ(outside.Read("editor.lua"), "theirs");
    EXPECT_NE(ShownMessages().find("Extraction failed"), std::string::npos) << "the linked folder";
    // A link at one entry stops that entry alone: config.ini of the same archive is still
    // replaced. The linked folder, in contrast, is refused as a whole.
    EXPECT_EQ(dir.Read("plugins/Greeter/config.ini"), FullConfig("Greeter", 2)) << "the rest is written";
}

// The page's switch keeps the answer for the project's folder and loads the
// plug-ins again by it: off, the plug-in runs nothing and says why.
TEST_F(PluginsPageTest, TheRunSwitchKeepsTheAnswerAndLoadsThePluginsByIt) {
    WriteLoadable("Greeter", FullConfig("Greeter", 1));
    const TTesObjRef greeter = AddPlugin("Greeter");
    ASSERT_TRUE(PluginsUpdate(true));
    Build();
    ASSERT_NE(page->trustSwitch, nullptr);
    EXPECT_TRUE(page->trustSwitch->checked);
    // The handler is called without moving the switch itself, so its checked state is read again
    // after the next Build.
    page->trustSwitch->changeHandlers.front()(false);
    EXPECT_EQ(GetProjectTrust(ProjectPath()), ProjectTrust::kRefused);
    EXPECT_EQ(ErrorOf(greeter), "not run: the project is not trusted");
    // The refusal is recorded as a load error and does not switch the plug-in off in the project.
    // Turning the switch on again is therefore enough to make it load.
    EXPECT_TRUE(greeter.GetBool(xn::PluginActive));
    EXPECT_FALSE(game->IsModified()) << "the answer is the author's, not the project's";
    Build();
    EXPECT_FALSE(page->trustSwitch->checked);
    page->trustSwitch->changeHandlers.front()(true);
    EXPECT_EQ(GetProjectTrust(ProjectPath()), ProjectTrust::kTrusted);
    // The error is gone without a call to the loader here, so the handler has loaded the plug-ins
    // again.
    EXPECT_EQ(ErrorOf(greeter), "");
}

} // namespace
