// Editor plug-ins: an update of 20 unchanged plug-ins (each with an
// editor.lua and a plugin.or) against running their editor.lua files and
// making and loading their plug-ins alone (goal: at most 1.3 ×); and the
// action-part administration's FillLists over 2,000 parts against
// appending the same texts to a tree view (goal: at most 1.5 ×); and the
// plug-ins page built and drawn with 500 directory offers against a list box
// of their 500 names in a scroll pane, once built from scratch and once
// scrolled frame by frame (goal: at most 3 ×). Needs a display: run under
// xvfb-run.

#include <GL/glew.h>

#include "EditorBenchScreen.h"
#include "PairedBench.h"
#include "ScratchFolder.h"

#include "application/GuiLanguageTable.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTessarlineObject.h"
#include "data/store/XmlNames.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorUtilities.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDefinitionNode.h"
#include "datalayer/ValidLinks.h"
#include "files/ProjectFiles.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "orlin/runtime/EditorNatives.h"
#include "platform/Log.h"
#include "plugins/CustomActionPartIds.h"
#include "plugins/PluginLoader.h"
#include "plugins/PluginScripts.h"
#include "plugins/PluginServices.h"
#include "plugins/PluginList.h"
#include "plugins/PluginsPage.h"
#include "platform/TStandardPaths.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "ui/toolkit/UiDraw.h"
#include "structure_dialogs/DlgAdminActionParts.h"
#include "window/TreeView.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Four benchmarks set parts of the plug-in system against the bare work underneath. PluginProject
// loads the demo, writes small plug-ins to a scratch folder and links them to the game; OfferPage
// adds a prepared directory reply for the two page benchmarks, which receive it through
// WithOffers. The administration benchmark needs only the definition file and fills it with parts
// of its own. Much of this state lives in process-wide tables, so Open has to succeed before
// anything is measured, and the destructors empty the tables again.
const int kPlugins = QuickSize(20, 3);
const int kParts = QuickSize(2000, 100);
const int kOffers = QuickSize(500, 20);
const int kScrollFrames = QuickSize(300, 10);

// The index goes into the class name: 3 gives BenchPlugin3. The same name must stand in the Class
// line of config.ini and in the lookup of the compiled class. Load makes one translation call, so
// loading a plug-in does a little real work.
std::string PluginSource(int i) {
    return "class BenchPlugin" + std::to_string(i) +
           " : EditorPlugin { override bool Load() { Editor.Translation(2, \"BenchLoaded\", \"yes\"); return true; } }";
}

// The stream is a temporary, closed at the end of the statement, so the file is complete when the
// function returns. Binary mode keeps the line ends as written.
void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The demo project under the editor's commands, its plug-ins replaced by
// kPlugins folders in a scratch project folder.
struct PluginProject {
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    // Made together with the struct, before Open runs, so the destructor has its folder even when
    // Open fails early.
    std::string dir = MakeScratchFolder("tes-plugins-bench");

    // Builds the editor's state step by step and gives up at the first file that does not load. A
    // failure needs no clean-up here: the destructor takes down whatever has been set up by then.
    bool Open() {
        // The format hooks come before LoadProject below, and the game is made current before the
        // commands are set up on it.
        InstallProjectFormatHooks();
        SetTessarline(game.get());
        InitEditorCommands(game.get());
        RegisterXmlNames();
        // Adds the way back from a name to its id for the ids 101 to 960, both included, which is
        // 860 names.
        for (int32_t id = 101; id <= 960; ++id) RegisterNameId(GetXmlNameString(id), id);
        const std::string source = TES_SOURCE_DIR;
        if (!LoadProject(game.get(), wxString::FromStdString(source + "/data/demo/game.ked"), wxString(), 0, 2, nullptr,
                         nullptr, nullptr))
            return false;
        if (!LoadDefinitionFile(ActionPartNodes(), ActionPartTemplates(), (source + "/data/editor/xml/actionParts.xml").c_str()))
            return false;
        TTesObjRef gameObject = game->GetGameObject();
        // The demo's own plug-in links are emptied first, so that the update handles just the
        // kPlugins made below.
        gameObject.SetLinks(xn::GamePlugins, TObjectVector(), false);
        for (int i = 0; i < kPlugins; ++i) {
            const std::string name = "Bench" + std::to_string(i);
            const std::string folder = dir + "/plugins/" + name;
            std::filesystem::create_directories(folder);
            // Three names have to agree across the files. For i = 3 the folder is Bench3, as in
            // PluginDirectory; the part is Part3, as in editor.lua; and the class is BenchPlugin3,
            // as in plugin.or.
            Write(folder + "/config.ini", "Name=" + name + "\nDescription=d\nDate=1\nVersion=1\nLink=l\nAuthor=a\n"
                                          "ActionParts=Part" + std::to_string(i) + "\nPluginVersion=1\nClass=BenchPlugin" +
                                          std::to_string(i) + "\n");
            Write(folder + "/editor.lua", "registerActionPart('Part" + std::to_string(i) +
                                              "', {group = 'custom'})\ntranslation(2, 'Part" + std::to_string(i) +
                                              "', 'Bench part')\n");
            Write(folder + "/plugin.or", PluginSource(i));
            TTesObjRef plugin = game->CreateObject(ePlugins, gameObject, xn::GamePlugins, true);
            // The object holds only the folder's name; where the folder lies follows from the
            // project path set after the loop.
            plugin.SetStringWx(xn::PluginDirectory, wxString::FromStdString(name), kSetAlways);
            plugin.SetBool(xn::PluginActive, true, kSetAlways);
        }
        // No game.ked is written there. The path points the plug-in code at the scratch folder,
        // where the plugins folder lies, instead of at the demo's.
        SetPluginProjectPath(wxString::FromStdString(dir + "/game.ked"), true);
        InstallEditorNativesHost();
        return true;
    }

    ~PluginProject() {
        std::error_code ignored;
        // Were the scratch folder /tmp itself, removing it would take everybody's temporary files
        // along. The overload with an error code is used because an exception leaving a destructor
        // would end the program.
        if (dir != "/tmp") std::filesystem::remove_all(dir, ignored);
        // The order matters from here on: the natives' host goes first, then the plug-ins are
        // unloaded while the definitions, the commands and the game are still there. The current
        // game is unset last, and the game itself is freed only after this body, as a member.
        SetEditorNativesHost(nullptr);
        UnloadPlugins(true);
        ForgetPluginDeclarations();
        ActionPartNodes().clear();
        ActionPartTemplates().clear();
        ClearValidLinks();
        GuiTexts().Clear();
        ShutdownEditorCommands();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
    }
};

void BM_PluginsUpdateAgainstTheirScriptsAlone(benchmark::State& state) {
    EditorBenchScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("needs a display");
        return;
    }
    const int level = GetLogLevel();
    SetLogLevel(0);
    {
        PluginProject project;
        // This first update loads every plug-in. The measured calls pass false and so meet
        // plug-ins that are already loaded and have not changed.
        if (!project.Open() || !PluginsUpdate(true)) {
            state.SkipWithError("the plug-ins do not load");
            SetLogLevel(level);
            return;
        }
        // The baseline's own compiled classes: the same sources, made and
        // loaded the same way.
        std::vector<ClassDef*> classes;
        for (int i = 0; i < kPlugins; ++i) {
            // Compiled before the rounds, so the baseline's time covers running the scripts and
            // making and loading the instances, but no compiling.
            const TPluginCompile compiled = CompilePluginSource(PluginSource(i), "BenchPlugin" + std::to_string(i));
            classes.push_back(FindPluginClass(compiled.classes, "BenchPlugin" + std::to_string(i)));
        }
        lua_State* lua = EngineLuaState();
        // Only the start of the path: the loop adds the index, so plug-in 3 runs the editor.lua in
        // plugins/Bench3.
        const std::string folder = project.dir + "/plugins/Bench";
        // A side takes under a millisecond, where one hiccup of a loaded
        // machine moves the median of seven rounds.
        constexpr int kUpdateRounds = 41;
        for (auto _ : state)
            ComparePaired(state, "PluginsUpdate / editor.lua and Load",
                          {"PluginsUpdate", [&] { return PluginsUpdate(false); }},
                          {"editor.lua and Load",
                           [&] {
                               bool ok = true;
                               for (int i = 0; i < kPlugins; ++i) {
                                   // Each script declares its own part, as in an update.
                                   PluginActionPartIds() = {{"Part" + std::to_string(i), 1000 + i}};
                                   // The script runs before ok is looked at, so one failure does
                                   // not let the later scripts be skipped and the side look faster
                                   // than it is.
                                   ok = luaL_dofile(lua, (folder + std::to_string(i) + "/editor.lua").c_str()) == LUA_OK && ok;
                                   ScriptPlugin* plugin = classes[size_t(i)] != nullptr
                                                              ? MakePluginInstance(*classes[size_t(i)], nullptr, {})
                                                              : nullptr;
                                   // Here, too, ok comes last. A class that was not found leaves
                                   // plugin null, which fails the side without a call to load it.
                                   ok = plugin != nullptr && LoadPluginInstance(*plugin) && ok;
                                   // Released in the same pass, so instances do not pile up over
                                   // the 41 rounds.
                                   ReleasePluginInstance(plugin);
                               }
                               return ok;
                           }},
                          kUpdateRounds);
    }
    // The project was destroyed with the block above, so its unloading still ran with the quiet
    // log.
    SetLogLevel(level);
}
BENCHMARK(BM_PluginsUpdateAgainstTheirScriptsAlone)->Iterations(1)->Unit(benchmark::kMillisecond);

// Swaps the loaded action parts for kParts made-up ones, lets the dialog list them, and copies the
// texts it shows as the input of the plain tree. Both sides thus build the same groups and items.
void BM_AdministrationFillListsAgainstAppendItem(benchmark::State& state) {
    EditorBenchScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("needs a display");
        return;
    }
    const std::string xml = std::string(TES_SOURCE_DIR) + "/data/editor/xml/actionParts.xml";
    if (!LoadDefinitionFile(ActionPartNodes(), ActionPartTemplates(), xml.c_str())) {
        state.SkipWithError("no definitions");
        return;
    }
    TDefinitionNode* parts = FindDefinitionNode("ActionParts", ActionPartNodes(), false);
    TDefinitionNode* groups = FindDefinitionNode("Groups", ActionPartNodes(), false);
    // Only the children of this node are replaced, so the groups pointer found beside it stays
    // valid.
    parts->children.clear();
    for (int i = 0; i < kParts; ++i) {
        parts->children.push_back(TDefinitionNode(("Part" + std::to_string(i)).c_str(), "actionpart", ActionPartTemplates()));
        parts->children.back().SetInt("id", i);
        // As the editor's table lists them: a group's parts together.
        const size_t group = size_t(i) * groups->children.size() / size_t(kParts);
        // The integer division spreads the parts evenly in order. With 2,000 parts and 10 groups,
        // parts 0 to 199 get group 0 and part 1999 gets group 9; as i stays below kParts, the
        // index stays below the number of groups.
        parts->children.back().SetString("group", groups->children[group].name.c_str());
    }
    {
        auto* dialog = new DlgAdminActionParts;
        std::vector<std::pair<std::string, std::vector<std::string>>> texts;
        // The tree is read straight after construction, without a call to FillLists, so it relies
        // on the constructor having filled it. The strings are copied, so the baseline does not
        // depend on items that a refill replaces.
        for (TreeItem* group : dialog->tree->GetRoot()->children) {
            texts.push_back({group->text, {}});
            for (TreeItem* part : group->children) texts.back().second.push_back(part->text);
        }
        // Counts the items on the second level, the parts under their groups. A part left out or
        // listed twice makes the count differ from kParts and fails the side.
        const auto filled = [](TreeView& tree) {
            size_t count = 0;
            for (TreeItem* group : tree.GetRoot()->children) count += group->children.size();
            return count == size_t(kParts);
        };
        // Kept over the rounds, so after the first one this side also has to remove its old items
        // before it appends, as a refill does.
        TreeView plain;
        for (auto _ : state)
            ComparePaired(state, "FillLists / AppendItem",
                          {"FillLists", [&] {
                               dialog->FillLists(false);
                               return filled(*dialog->tree);
                           }},
                          {"AppendItem", [&] {
                               TreeItem* root = plain.DeleteAllItems();
                               for (const auto& [group, names] : texts) {
                                   TreeItem* item = plain.AppendItem(root, group, -1, nullptr);
                                   for (const std::string& name : names) plain.AppendItem(item, name, -1, nullptr);
                               }
                               return filled(plain);
                           }});
        // The dialog goes before the definition tables it was filled from are emptied.
        delete dialog;
    }
    ActionPartNodes().clear();
    ActionPartTemplates().clear();
}
BENCHMARK(BM_AdministrationFillListsAgainstAppendItem)->Iterations(1)->Unit(benchmark::kMillisecond);

// The offers come from the directory reply the page keeps, so no request
// is made; their pictures are not in the cache and no image address is set.
// The project's plug-in folders are listed too, as unused local ones.
struct OfferPage {
    PluginProject project;
    std::vector<std::string> names;
    wxString projectPath;

    bool Open() {
        if (!project.Open()) return false;
        // Takes back the links that project.Open made but leaves the folders on disk, which
        // Entries counts.
        project.game->GetGameObject().SetLinks(xn::GamePlugins, TObjectVector(), false);
        // Inside the scratch folder, so the page does not touch the user's own data and the files
        // vanish with the project. It must be set before a page is made.
        SetUserDataDirOverride(wxString::FromStdString(project.dir + "/user"));
        std::string reply = "{\"plugins\": [";
        for (int i = 0; i < kOffers; ++i) {
            // The list box side shows these same strings.
            names.push_back("Offer" + std::to_string(i));
            // The comma stands before every offer but the first: offer 0 starts with a brace,
            // offer 1 with a comma and a brace, so none is left over before the closing bracket.
            // One operand must be a std::string, because two literals cannot be added.
            reply += (i != 0 ? "," : "") + std::string("{\"ID\": ") + std::to_string(i) + ", \"Name\": \"" +
                     names.back() + "\", \"Version\": 1, \"Description\": \"A plug-in of the bench\", "
                     "\"Author\": \"bench\", \"Date\": \"2026-12-30\", \"Link\": \"https://example.org\"}";
        }
        PluginDirectoryCache() = reply + "]}";
        projectPath = wxString::FromStdString(project.dir + "/game.ked");
        return true;
    }

    // One entry for each offer and one for each plug-in folder: 500 offers and 20 folders make
    // 520.
    static size_t Entries() { return size_t(kOffers + kPlugins); }

    // Runs before the project member is destroyed, so the user folder is no longer in use when the
    // scratch folder is removed. The cache and the last selection are global and would otherwise
    // carry over to the next page.
    ~OfferPage() {
        PluginDirectoryCache().clear();
        LastSelectedPlugin().clear();
        SetUserDataDirOverride(wxString());
    }
};

// The display and the project with its directory's offers for the body,
// the log quiet meanwhile.
template <typename Body> void WithOffers(benchmark::State& state, Body body) {
    EditorBenchScreen screen;
    if (!screen.Open()) {
        state.SkipWithError("needs a display");
        return;
    }
    const int level = GetLogLevel();
    SetLogLevel(0);
    {
        // Lives in a block of its own, so its teardown happens while the screen is still open and
        // the log still quiet.
        OfferPage offers;
        if (offers.Open())
            body(screen, offers);
        else
            state.SkipWithError("no project");
    }
    SetLogLevel(level);
}

void BM_PluginsPageAgainstListBox(benchmark::State& state) {
    WithOffers(state, [&](EditorBenchScreen&, OfferPage& offers) {
        BaseContainer root;
        root.SetRect({0, 0, 1920, 1080});
        // One whole life of a widget: placed, attached, laid out, drawn, detached and deleted, all
        // within the side's time. It takes the widget over, so the caller must not touch it
        // afterwards.
        const auto frame = [&root](Component* shown) {
            shown->SetRect({0, 0, 1920, 1080});
            root.AddChild(shown);
            root.Layout();
            // The origin is shared by all drawing; resetting it keeps an earlier shift out of this
            // frame.
            DrawOrigin() = {0, 0};
            root.Draw();
            root.Detach(shown);
            delete shown;
        };
        for (auto _ : state)
            ComparePaired(state, "plug-ins page / ListBox",
                          {"plug-ins page", [&] {
                               PluginsPage* page = CreatePluginsPage(offers.projectPath);
                               // Read before frame runs, because frame deletes the page.
                               const bool full = page->provider->panels.size() == OfferPage::Entries();
                               frame(page);
                               return full;
                           }},
                          {"ListBox", [&] {
                               auto* texts = new StringVecDataProvider();
                               texts->SetItems(offers.names);
                               auto* pane = new ScrollPane(new ListBox(texts));
                               frame(pane);
                               return true;
                           }});
    });
}
BENCHMARK(BM_PluginsPageAgainstListBox)->Iterations(1)->Unit(benchmark::kMillisecond);

// The built page's list scrolled one wheel step a frame, the whole page
// drawn, against the plain list of the same names.
void BM_PluginsPageScrollAgainstListBox(benchmark::State& state) {
    WithOffers(state, [&](EditorBenchScreen& screen, OfferPage& offers) {
        BaseContainer pageRoot;
        pageRoot.SetRect({0, 0, 1920, 1080});
        // Page and list are built once, outside the rounds, so that only scrolling and drawing are
        // timed.
        PluginsPage* page = CreatePluginsPage(offers.projectPath);
        pageRoot.AddChild(page);
        page->SetRect({0, 0, 1920, 1080});
        // The root arranges no sizer of its own: the page lays out its list
        // and panel, so both sides scroll a pane of the page's size.
        page->UpdateSize();
        // Null when the list's parent is no scroll pane. The plain pane then gets a stand-by size,
        // just to reach the check below, which ends the benchmark.
        auto* pagePane = dynamic_cast<ScrollPane*>(page->list->GetParent());
        BaseContainer plainRoot;
        plainRoot.SetRect({0, 0, 1920, 1080});
        auto* texts = new StringVecDataProvider();
        texts->SetItems(offers.names);
        auto* plain = new ListBox(texts);
        auto* plainPane = new ScrollPane(plain);
        plainRoot.AddChild(plainPane);
        plainPane->SetRect(pagePane != nullptr ? pagePane->GetRect() : UiRect{0, 0, 400, 1000});
        plainPane->UpdateSize();
        // A pane under 100 high would draw hardly any rows and make the page look cheap. The
        // return leaves only this lambda; WithOffers still tidies up and restores the log.
        if (pagePane == nullptr || pagePane->GetRect().height < 100) {
            state.SkipWithError("the page's list has no scroll pane of a visible size");
            return;
        }
        for (auto _ : state)
            ComparePaired(state, "plug-ins page scrolled / ListBox scrolled",
                          {"plug-ins page",
                           [&] {
                               // Both sides take the same number of steps, and each has a step
                               // that puts its pane back to the top, so that runs cover the same
                               // stretch of the list.
                               for (int frame = 0; frame < kScrollFrames; ++frame) ScrollAndDraw(pageRoot, *pagePane);
                               // Sends what is still batched, and glFinish then waits until it is
                               // drawn. Without both, one side's drawing could be paid for in the
                               // other side's time.
                               screen.renderer->FlushBatch();
                               glFinish();
                               return page->provider->GetCount(false) == OfferPage::Entries();
                           },
                           [&] { pagePane->ScrollTo(0, 0); }},
                          {"ListBox",
                           [&] {
                               for (int frame = 0; frame < kScrollFrames; ++frame) ScrollAndDraw(plainRoot, *plainPane);
                               screen.renderer->FlushBatch();
                               glFinish();
                               return texts->GetCount(false) == offers.names.size();
                           },
                           [&] { plainPane->ScrollTo(0, 0); }});
    });
}
BENCHMARK(BM_PluginsPageScrollAgainstListBox)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
