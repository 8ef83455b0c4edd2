// The loading of a game's scripts and plug-ins when the game loads:
// controller.lua, plug-in folders and their claimed action parts, the ids
// registered parts get, and the game's own Lua scripts.

#include "game/control/ScriptLoading.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TSAction.h"
#include "data/schema/TTessarlineGame.h"
#include "files/ContainerPasswords.h"
#include "files/tests/ComposedTestWriter.h"
#include "game/actions/ActionPartRegistries.h"
#include "game/actions/RunningActions.h"
#include "game/actions/commands/PlayerCommands.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/control/tests/LuaEval.h"
#include "lua/CommandSystem.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "orlin/codegen/ScriptObjects.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using controltest::EvalLua;

// One plug-in as a test wants it. The same spec feeds both the folder on disk and the plug-in
// object inside the game, so the two agree unless a test writes them separately.
struct TPluginSpec {
    std::string dir;
    std::string actionParts; // the ActionParts line; no line when empty
    std::string playerLua;
    // An inactive plug-in still gets its object in the game, but LoadWithPlugins writes no folder
    // for it.
    bool active = true;
    // False for a folder that has to be missing, or that the test lays out itself.
    bool onDisk = true; // its folder is written
};

// Ends with a line break so that an ActionParts line can be appended directly.
const char* const kInfo =
    "Name=Test\nDescription=A test plug-in\nDate=2026-01-01\nVersion=1.0\nAuthor=Tests\n";

class ScriptLoadingTest : public controltest::GameControlTest {
protected:
    void SetUp() override {
        GameControlTest::SetUp();
        // Needs the control's game, so it follows the base set-up. The log capture starts last and
        // holds just what the test itself causes.
        ASSERT_TRUE(InitScriptCommands(control->GetGame(), L"", L""));
        log = std::make_unique<LogCapture>();
    }
    void TearDown() override {
        log.reset();
        // The part registries and the plug-in ids are reached through free functions, not through
        // the fixture, so they outlive a test unless emptied here. This happens while the control
        // still exists; the base class tears down last.
        ClearActionPartRegistries();
        PluginPartIds().clear();
        ShutdownCommandSystem();
        GameControlTest::TearDown();
    }

    void WritePluginFolder(const TPluginSpec& spec) const {
        std::filesystem::create_directories(work / ("plugins/" + spec.dir));
        // The ActionParts key is written even for an empty list, so a test that needs a config
        // without that line writes the file itself.
        work.Write("plugins/" + spec.dir + "/config.ini",
                   std::string(kInfo) + "ActionParts=" + spec.actionParts + "\n");
        work.Write("plugins/" + spec.dir + "/editor.lua", "-- the editor's side\n");
        work.Write("plugins/" + spec.dir + "/player.lua", spec.playerLua);
    }

    // The game with the plug-ins (in order) and the custom part names.
    bool LoadWithPlugins(const std::vector<TPluginSpec>& plugins, const std::vector<std::string>& customParts,
                         const std::string& gameScript = std::string()) {
        // The folders have to be on disk before SaveAndLoad, because the plug-ins are read while
        // the game loads.
        for (const TPluginSpec& spec : plugins)
            if (spec.active && spec.onDisk) WritePluginFolder(spec);
        return SaveAndLoad("game.ked",
                           [&](TTessarlineGame& root) { Describe(root, plugins, customParts, gameScript); });
    }

    // Fills the game object before it is saved. Static and free of disk access, so tests that lay
    // out their own folders or archive can call it alone.
    static void Describe(TTessarlineGame& root, const std::vector<TPluginSpec>& plugins,
                         const std::vector<std::string>& customParts, const std::string& gameScript) {
        TTesObjRef game = root.GetGameObject();
        for (const TPluginSpec& spec : plugins) {
            // Objects are linked in the order of the list, which decides which plug-in is first to
            // claim a part.
            TTesObjRef plugin = root.CreateObject(ePlugins, game, xn::GamePlugins, true);
            plugin.SetBool(xn::PluginActive, spec.active, kSetQuiet);
            plugin.SetStringUtf8(xn::PluginDirectory, TUtf8String::FromCStr(spec.dir.c_str()), kSetQuiet);
            // The game carries the player script too. A composed game has no player.lua beside it
            // and runs this text.
            plugin.SetStringUtf8(xn::PluginData, TUtf8String::FromCStr(spec.playerLua.c_str()), kSetQuiet);
        }
        TStringList names;
        for (const std::string& name : customParts)
            names.push_back(TUtf8String::FromCStr(name.c_str()));
        // The order matters: a part's id is 1000 plus its position in this list.
        game.SetStrings(xn::GameCustomActionParts, names, kSetQuiet);
        if (gameScript.empty()) return;
        TTesObjRef script = root.CreateObject(eScripts, game, xn::GameScriptLinks, true);
        script.SetInt(xn::ScriptType, 1, kSetQuiet);
        script.SetStringUtf8(xn::ScriptScript, TUtf8String::FromCStr(gameScript.c_str()), kSetQuiet);
    }

    // A composed game whose plug-in p1 sets composedRan, beside a plug-in folder
    // p1 on disk that sets diskRan.
    void LoadComposedBesideDiskPlugin() {
        // The folder and the composed game use the same plug-in name but set different globals, so
        // the global that exists afterwards tells which source ran.
        WritePluginFolder({"p1", "A", "diskRan = true"});
        TTessarlineGame root;
        playertest::Describe(root, description);
        Describe(root, {{"p1", "A", "composedRan = true"}}, {"A"}, "");
        // The game is saved to a scratch file first, since the archive entry below needs its
        // bytes.
        ASSERT_TRUE(playertest::SaveGame(root, work / "game.dat.keb"));
        TestEntry project{.path = "game.keb", .stored = playertest::ReadAll(work / "game.dat.keb")};
        // The plug-in's config is stored under its bare directory name, with no plugins/ prefix or
        // config.ini.
        TestEntry config{.path = "p1", .stored = std::string(kInfo) + "ActionParts=A\n"};
        playertest::WriteAll(work / "game.dat", WriteTes5({project, config}, GetGameDataPassword()));
        wxString name = wxString::FromStdString(work / "game.dat"), password;
        ASSERT_TRUE(control->OpenGameFile(name, password, false));
        ASSERT_TRUE(control->LoadGameData(name, password, wxString(), wxString(), false, [] { return true; }));
    }

    // Searches everything captured since the current LogCapture was made; tests with several cases
    // replace it so that one case can't satisfy the next.
    bool Logged(const std::string& text) { return log->Text().find(text) != std::string::npos; }

    std::unique_ptr<LogCapture> log;
};

// The optional third argument marks B as a part that answers a condition; A leaves it out.
const char* const kRegisterAB = "registerActionPart('A', function() return true end)\n"
                                "registerActionPart('B', function() return true end, true)\n";

TEST_F(ScriptLoadingTest, ClaimedPartsGetTheirPositionInTheGamesCustomParts) {
    // The ids follow the game's list, not the plug-in's: X is 1000, B 1001 and A 1002. The empty
    // name between the two commas is skipped, which leaves two claimed ids.
    ASSERT_TRUE(LoadWithPlugins({{"p1", "A,,B", kRegisterAB}}, {"X", "B", "A"}));
    int32_t reference = 0;
    EXPECT_TRUE(FindLuaActionPart(1002, reference)) << "A";
    EXPECT_TRUE(FindLuaActionPart(1001, reference)) << "B";
    EXPECT_FALSE(FindLuaActionPart(1000, reference)) << "X belongs to no plug-in";
    EXPECT_EQ(PluginPartIds().size(), 2u);
    EXPECT_TRUE(IsBlockCommand(1001)) << "B answers a condition";
    EXPECT_FALSE(IsBlockCommand(1002));
}

TEST_F(ScriptLoadingTest, APartClaimedTwiceStopsTheSecondPlugin) {
    // The second plug-in lists the free B before the taken A. One taken name is enough to keep its
    // whole script from running.
    ASSERT_TRUE(LoadWithPlugins({{"first", "A", "firstRan = true"}, {"second", "B,A", "secondRan = true"}},
                                {"A", "B"}));
    EXPECT_EQ(EvalLua("tostring(firstRan)"), "true");
    EXPECT_EQ(EvalLua("tostring(secondRan)"), "nil");
    EXPECT_TRUE(Logged("tried to register a claimed action part"));
}

TEST_F(ScriptLoadingTest, OnlyTheLoadingPluginsNamesCanBeRegistered) {
    // A is claimed, but by the first plug-in, whose script is empty. The second may register just
    // its own B, so id 1000 ends up with no function.
    ASSERT_TRUE(LoadWithPlugins(
        {{"first", "A", ""}, {"second", "B", "registerActionPart('A', function() end)"}}, {"A", "B"}));
    EXPECT_TRUE(Logged("A id not found or wrong arg typ"));
    int32_t reference = 0;
    EXPECT_FALSE(FindLuaActionPart(1000, reference));
}

TEST_F(ScriptLoadingTest, AnInactivePluginIsPassedOverSilently) {
    ASSERT_TRUE(LoadWithPlugins({{"gone", "A", "ran = true", false}}, {"A"}));
    EXPECT_EQ(EvalLua("tostring(ran)"), "nil");
    // The folder doesn't exist either, so a loader that looked for it before checking the active
    // flag would leave a message here.
    EXPECT_FALSE(Logged("plugin"));
}

// An Orlin plug-in: its folder's plugin.or compiles when the game loads, its
// constructor takes the component's settings, Load runs once and the game
// control keeps it for its per-frame Update; one that does not compile
// (its errors logged with the source line and a marker under the fault) or
// whose Load refuses is logged and not kept.
TEST_F(ScriptLoadingTest, OrlinPluginsLoadOnceAndRunEveryFrame) {
    // Each case names a log text that must appear and the number of plug-ins the control keeps.
    // The idle class has no Load of its own, and that counts as a refusal.
    const struct {
        const char* dir;
        std::string source;
        const char* logged;
        size_t kept;
        // The complete compile error, where one is expected. In the broken case 64 characters
        // stand before the unknown name and the name has 14, hence 64 spaces and 14 marks.
        std::string shown = "";
    } kCases[] = {
        {"clockwork",
         "class Clockwork9610 : EditorPlugin { int frames = 0; int every = 0; "
         "Clockwork9610(int count) { every = count; } "
         "override bool Load() { Debug.Print(\"clockwork loaded\"); return true; } "
         "override void Update() { frames += 1; if (frames == every) { Debug.Print(\"clockwork ticks\"); } } }",
         "clockwork loaded", 1},
        {"idle", "class Idle9611 : EditorPlugin { }", "plugin 'idle' refused to load", 0},
        {"broken", "class Broken9612 : EditorPlugin { override bool Load() { return NoSuchName9612; } }",
         "plugin 'broken' does not compile", 0,
         "line 1: Can't resolve NoSuchName9612:\nclass Broken9612 : EditorPlugin { override bool Load() { return "
         "NoSuchName9612; } }\n" + std::string(64, ' ') + std::string(14, '#') + "\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.dir);
        // The old capture is destroyed before the new one is made, so the two never overlap.
        log.reset();
        log = std::make_unique<LogCapture>();
        // Also writes a player.lua that sets ran, which shows below whether the Lua side was run.
        WritePluginFolder({c.dir, "A", "ran = true"});
        work.Write(std::string("plugins/") + c.dir + "/plugin.or", c.source);
        ASSERT_TRUE(SaveAndLoad("game.ked", [&](TTessarlineGame& root) {
            Describe(root, {{c.dir, "A", "ran = true"}}, {"A"}, "");
            TObjectVector plugins;
            // Describe returns nothing, so the plug-in object is fetched back through the game's
            // links to attach the component.
            root.GetGameObject().GetLinks(xn::GamePlugins, 0, plugins);
            TTesObjRef component = root.CreateObject(eComponents, root.GetGameObject(), xn::GameBehaviours, true);
            // The count reaches the constructor parameter of the same name, so the clockwork ticks
            // on its second frame.
            component.SetStringUtf8(xn::ComponentData, TUtf8String::FromCStr("{'count': 2}"), kSetQuiet);
            plugins[0].SetLink(xn::PluginComponent, component, false);
        }));
        EXPECT_TRUE(Logged(c.logged)) << log->Text();
        if (!c.shown.empty()) EXPECT_TRUE(Logged(c.shown)) << log->Text();
        EXPECT_FALSE(Logged("which this player does not run"));
        EXPECT_EQ(EvalLua("tostring(ran)"), "nil") << "the Lua side of the plug-in is not run";
        // The cases run on one control. The clockwork leaves one plug-in behind, and the idle case
        // after it must find none.
        ASSERT_EQ(control->GetPlugins().size(), c.kept) << "a game loaded later keeps no plug-in of the one before";
        if (c.kept == 0) continue;
        const std::string text = log->Text();
        // The first and the last occurrence coincide, so the text was logged a single time.
        EXPECT_EQ(text.find("clockwork loaded"), text.rfind("clockwork loaded")) << "Load ran once";
        control->GetPlugins()[0]->OnFrame();
        EXPECT_FALSE(Logged("clockwork ticks"));
        control->GetPlugins()[0]->OnFrame();
        EXPECT_TRUE(Logged("clockwork ticks")) << "the count came from the settings";
    }
}

// An Orlin plug-in claims its part with Player.RegisterActionPart while it
// loads: an action's part of that id runs the function, which gets the
// active action and the part; a name the plug-in does not claim gets no id.
TEST_F(ScriptLoadingTest, AnOrlinPluginsPartRunsFromAnAction) {
    WritePluginFolder({"parts", "A", ""});
    // Replaces the config just written with one that also names the class.
    work.Write("plugins/parts/config.ini", std::string(kInfo) + "ActionParts=A\nClass=Parts9613\n");
    work.Write("plugins/parts/plugin.or",
               "class Parts9613 : EditorPlugin { Parts9613() {} "
               "override bool Load() { "
               "Player.RegisterActionPart(\"A\", (ActiveAction action, ActionPart part) { "
               "Debug.Print(\"the plug-in's part ran\"); return false; }); "
               "Player.RegisterActionPart(\"Z\", (ActiveAction action, ActionPart part) => false); "
               "return true; } }");
    ASSERT_TRUE(SaveAndLoad("game.ked", [&](TTessarlineGame& root) {
        Describe(root, {{"parts", "A", ""}}, {"A"}, "");
        TObjectVector plugins;
        root.GetGameObject().GetLinks(xn::GamePlugins, 0, plugins);
        TTesObjRef component = root.CreateObject(eComponents, root.GetGameObject(), xn::GameBehaviours, true);
        plugins[0].SetLink(xn::PluginComponent, component, false);
    }));
    // Z was refused an id, yet Load returned true, so the plug-in is kept.
    ASSERT_EQ(control->GetPlugins().size(), 1u) << log->Text();
    EXPECT_NE(FindScriptActionPart(1000), nullptr);
    EXPECT_TRUE(Logged("Z id not found")) << log->Text();
    TTesObjRef action = control->GetGame()->CreateObject(eActions, Game(), xn::GameStartAction, true);
    TTesObjRef part = control->GetGame()->CreateObject(eActionParts, action, xn::ActionActionParts, true);
    // A is the first custom part, so its id is 1000; as a command, that id makes the action part
    // call the plug-in's function.
    part.SetInt(xn::ActionPartCommand, 1000, kSetQuiet);
    StartAction(action);
    // One update with no time passed is enough for the part to run.
    UpdateActions(0, false);
    EXPECT_TRUE(Logged("the plug-in's part ran")) << log->Text();
}

TEST_F(ScriptLoadingTest, BadPluginFoldersAreRefused) {
    struct Case {
        TPluginSpec spec;
        const char* message;
    };
    // A folder outside plugins that would pass every check.
    std::filesystem::create_directories(work / "outside");
    work.Write("outside/config.ini", std::string(kInfo) + "ActionParts=A\n");
    work.Write("outside/editor.lua", "");
    work.Write("outside/player.lua", "escaped = true");
    // A plug-in folder that is a link out of the game's folder.
    ScratchDir elsewhere;
    elsewhere.Write("config.ini", std::string(kInfo) + "ActionParts=A\n");
    elsewhere.Write("editor.lua", "");
    elsewhere.Write("player.lua", "escaped = true");
    // The plugins folder must exist before a link can be placed in it.
    std::filesystem::create_directories(work / "plugins");
    std::filesystem::create_directory_symlink(elsewhere.Path(), work / "plugins/linked");
    const Case cases[] = {
        {{"../outside", "A", "", true, false}, "plugin directory '../outside' or files missing"},
        {{"missing", "A", "", true, false}, "plugin directory 'missing' or files missing"},
        {{"linked", "A", "", true, false}, "/plugins/linked leaves the project folder and is not loaded."},
    };
    for (const Case& c : cases) {
        log.reset();
        log = std::make_unique<LogCapture>();
        // All three specs have onDisk false, so no folder is written here; for the linked one,
        // that would write through the link.
        ASSERT_TRUE(LoadWithPlugins({c.spec}, {"A"}));
        EXPECT_TRUE(Logged(c.message)) << c.spec.dir;
    }
    EXPECT_EQ(EvalLua("tostring(escaped)"), "nil");
    EXPECT_FALSE(IsPluginFolderName(L".."));
    EXPECT_FALSE(IsPluginFolderName(L"a\\b"));
    EXPECT_TRUE(IsPluginFolderName(L"weather"));
}

TEST_F(ScriptLoadingTest, AConfigWithoutItsPartsLineIsRefused) {
    std::filesystem::create_directories(work / "plugins/noparts");
    // Just the common info, with no ActionParts line at all; the other files are present, so the
    // missing line alone causes the refusal.
    work.Write("plugins/noparts/config.ini", kInfo);
    work.Write("plugins/noparts/editor.lua", "");
    work.Write("plugins/noparts/player.lua", "ran = true");
    ASSERT_TRUE(SaveAndLoad("game.ked", [](TTessarlineGame& root) {
        Describe(root, {{"noparts", "", ""}}, {}, "");
    }));
    EXPECT_TRUE(Logged("plugin info 'noparts' missing"));
    EXPECT_EQ(EvalLua("tostring(ran)"), "nil");
}

TEST_F(ScriptLoadingTest, ControllerAndGameScriptsRunFromTheGame) {
    work.Write("controller.lua", "order = 'controller'");
    // Each script appends to the global set by the one before, so the final text proves the order.
    // The <br/> has to become a line break for the second statement to run.
    ASSERT_TRUE(LoadWithPlugins({{"p1", "A", "order = order .. ',plugin'"}}, {"A"},
                                "order = order .. ',game'<br/>lines = 2"));
    EXPECT_EQ(EvalLua("order"), "controller,plugin,game");
    EXPECT_EQ(EvalLua("lines"), "2");
    // Another working directory with a controller of its own changes nothing.
    ScratchDir elsewhere;
    elsewhere.Write("controller.lua", "wrong = true");
    std::filesystem::current_path(elsewhere.Path());
    // Runs the scripts again from the new working directory; controller.lua must still come from
    // the game's folder.
    control->LoadScripts();
    EXPECT_EQ(EvalLua("tostring(wrong)"), "nil");
}

TEST_F(ScriptLoadingTest, RegisteringAPartAgainReleasesTheFirstFunction) {
    ASSERT_TRUE(LoadWithPlugins({{"p1", "A", "registerActionPart('A', function() return 1 end)"}}, {"A"}));
    int32_t first = 0, second = 0;
    ASSERT_TRUE(FindLuaActionPart(1000, first));
    lua_State* L = EngineLuaState();
    ASSERT_EQ(luaL_dostring(L, "registerActionPart('A', function() return 2 end)"), LUA_OK);
    ASSERT_TRUE(FindLuaActionPart(1000, second));
    lua_rawgeti(L, LUA_REGISTRYINDEX, first);
    // A released registry slot may be handed straight to the new function, which makes both
    // references equal. Otherwise the old slot must no longer hold a function.
    const bool firstReleased = second == first || !lua_isfunction(L, -1);
    lua_pop(L, 1);
    EXPECT_TRUE(firstReleased);
}

TEST_F(ScriptLoadingTest, AComposedGameReadsNoPluginFile) {
    // A failed ASSERT inside the helper leaves only the helper; this wrapper ends the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(LoadComposedBesideDiskPlugin());
    EXPECT_EQ(EvalLua("tostring(composedRan)"), "true");
    EXPECT_EQ(EvalLua("tostring(diskRan)"), "nil");
}

TEST_F(ScriptLoadingTest, APlainGameAfterAComposedOneReadsItsPluginFolder) {
    ASSERT_NO_FATAL_FAILURE(LoadComposedBesideDiskPlugin());
    // The same control loads a plain game next, so nothing of the archive may linger and hide the
    // folder.
    ASSERT_TRUE(LoadWithPlugins({{"p1", "A", "diskRan = true"}}, {"A"}));
    EXPECT_EQ(EvalLua("tostring(diskRan)"), "true");
}

} // namespace

namespace {

TEST_F(ScriptLoadingTest, ReplaceGameStaysInTheGameFolder) {
    std::filesystem::create_directories(work / "sub");
    ASSERT_TRUE(SaveAndLoad("other.ked"));
    // Loaded last, so sub becomes the game folder. The other game really exists one level up, so
    // the refusal can't come from a missing file.
    ASSERT_TRUE(SaveAndLoad("sub/game.ked"));
    lua_State* L = EngineLuaState();
    ASSERT_NE(luaL_dostring(L, "replaceGame('../other.ked')"), LUA_OK);
    // The failed call leaves its error message on top of the Lua stack, where it stays until
    // popped below.
    EXPECT_NE(std::string(lua_tostring(L, -1)).find("Failed to execute command replaceGame"),
              std::string::npos);
    lua_pop(L, 1);
    EXPECT_TRUE(Logged("leads outside the game folder"));
    // A refused replacement must not count as a failed load of the running game.
    EXPECT_FALSE(control->IsLoadFailed());
}

} // namespace
