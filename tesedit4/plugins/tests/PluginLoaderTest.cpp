// Plug-in updates over real plug-in folders: the claim of custom part ids,
// editor.lua in the editor's Lua state, plugin.or compiled, made with its
// settings and loaded, each failure's text, and the editor's tables put
// back before every update.

#include "PluginsFixture.h"

#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "orlin/runtime/EditorNatives.h"
#include "plugins/PluginServices.h"

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using PluginLoading = PluginsTest;

// A main class whose Load says yes and reports through a translation.
std::string LoadingClass(const std::string& name, const std::string& body = "") {
    return "class " + name + " : EditorPlugin { override bool Load() { " + body +
           " Editor.Translation(2, \"" + name + "Loaded\", \"yes\"); return true; } }";
}

size_t RuleCount(int32_t field) { return GetValidLinks(eActionParts, field).size(); }

size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST_F(PluginLoading, TwoNewNamesGetTheIdsFromAThousandAndALaterClaimIsRefused) {
    WritePlugin("First", Config("Alpha,Beta"),
                "registerActionPart('Alpha', {group = 'custom'})\nregisterActionPart('Beta', {group = 'custom'})\n");
    WritePlugin("Second", Config("Beta"), "translation(2, 'SecondRan', 'yes')\n");
    const TTesObjRef first = AddPlugin("First");
    const TTesObjRef second = AddPlugin("Second");
    EXPECT_FALSE(PluginsUpdate(true));
    ASSERT_NE(Part("Alpha"), nullptr);
    EXPECT_EQ(Part("Alpha")->GetInt("id", 0), 1000);
    EXPECT_EQ(Part("Beta")->GetInt("id", 0), 1001);
    ASSERT_EQ(CustomNames().size(), 2u);
    EXPECT_STREQ(CustomNames()[1].c_str(), "Beta");
    EXPECT_TRUE(game->IsModified());
    EXPECT_EQ(ErrorOf(first), "");
    EXPECT_EQ(ErrorOf(second), "tried to register a claimed action part");
    EXPECT_TRUE(first.GetBool(xn::PluginActive));
    EXPECT_FALSE(second.GetBool(xn::PluginActive));
    EXPECT_EQ(GuiTexts().Find("SecondRan"), nullptr) << "a refused plug-in runs no scripts";
}

TEST_F(PluginLoading, KnownNamesLeaveTheListAndTheModifiedFlagAlone) {
    game->GetGameObject().SetStrings(xn::GameCustomActionParts,
                                     {TUtf8String::FromCStr("Old"), TUtf8String::FromCStr("Greet")},
                                     kSetAlways);
    game->SetModified(false);
    WritePlugin("Greeter", Config("Greet"), "registerActionPart('Greet', {})\n");
    AddPlugin("Greeter");
    EXPECT_TRUE(PluginsUpdate(true));
    EXPECT_FALSE(game->IsModified());
    EXPECT_EQ(CustomNames().size(), 2u);
    EXPECT_EQ(Part("Greet")->GetInt("id", 0), 1001);
}

TEST_F(PluginLoading, ALuaDeclarationWritesItsSubRecordsRulesAndPlace) {
    const size_t rules = RuleCount(xn::ActionPartLink);
    const size_t altRules = RuleCount(xn::ActionPartAltLink);
    WritePlugin("Decl", Config("Flat,Nested,Known,Cond"),
                "registerActionPart('Flat', {['link1.text'] = '#Target', ['link1.use'] = true, ['integer1.options'] = "
                "{'slow', 'fast'}, link1filter = {'\\\\eCharacters'}, group = 5})\n"
                "registerActionPart('Nested', {link1 = {text = '#Target', use = true}, integer1 = {options = {'slow', "
                "'fast'}}, link1filter = {'\\\\eCharacters'}, group = 'custom'})\n"
                "registerActionPart('Known', {group = 'characters'})\n"
                "registerActionPart('Cond', {isif = true})\n");
    const TTesObjRef plugin = AddPlugin("Decl");
    ASSERT_TRUE(PluginsUpdate(true)) << ErrorOf(plugin);
    const TDefinitionNode* flat = Part("Flat");
    const TDefinitionNode* nested = Part("Nested");
    ASSERT_NE(flat, nullptr);
    ASSERT_NE(nested, nullptr);
    EXPECT_STREQ(flat->GetString("group", ""), "custom") << "an unknown group, also a number";
    ASSERT_EQ(flat->children.size(), 8u);
    for (const TDefinitionNode* part : {flat, nested}) {
        TDefinitionNode* link = const_cast<TDefinitionNode*>(part)->FindChild("link1");
        ASSERT_NE(link, nullptr);
        EXPECT_STREQ(link->GetString("label", ""), "#Target") << part->name;
        EXPECT_TRUE(link->GetBool("use", false)) << part->name;
        TDefinitionNode* integer = const_cast<TDefinitionNode*>(part)->FindChild("integer1");
        ASSERT_EQ(integer->children.size(), 2u) << part->name;
        EXPECT_EQ(integer->children[1].name, "fast");
        EXPECT_FALSE(const_cast<TDefinitionNode*>(part)->FindChild("path")->GetBool("use", true));
    }
    EXPECT_EQ(RuleCount(xn::ActionPartLink), rules + 4) << "one rule per call";
    EXPECT_EQ(RuleCount(xn::ActionPartAltLink), altRules + 4) << "also for an empty list";
    const ValidLink& rule = GetValidLinks(eActionParts, xn::ActionPartLink)[rules];
    EXPECT_EQ(rule.ownerFilter.PathTextUtf8(), "\\eActionParts(VActionPartCommand=1000)");
    ASSERT_EQ(rule.targetFilters.size(), 1u);
    // "Known" ends the first run of its group.
    const TDefinitionList& all = Parts()->children;
    size_t known = 0;
    while (all[known].name != "Known") ++known;
    ASSERT_GT(known, 0u);
    EXPECT_STREQ(all[known - 1].GetString("group", ""), "characters");
    EXPECT_STRNE(all[known + 1].GetString("group", ""), "characters");
    EXPECT_TRUE(IsConditionCommand(1003));
    EXPECT_FALSE(IsConditionCommand(1002));
}

TEST_F(PluginLoading, OddLuaArgumentsRaiseTheArgumentErrorOrAreSkipped) {
    const std::pair<const char*, const char*> cases[] = {
        {"registerActionPart('Odd', 5)", ""},
        {"registerActionPart('Odd', {[1] = 'x', [true] = 1, group = {}, link1 = {text = {}, [2] = 3}, "
         "['integer1.options'] = {{}, 3, false}, link1filter = 7, isif = 'yes'})",
         ""},
        {"registerActionPart({}, {})", "bad argument #1"},
        {"registerActionPart('Unclaimed', {})", "id not registered"},
        {"translation('x', 'k', 't')", "bad argument #1"},
        {"translation(2, {}, 't')", "bad argument #2"},
    };
    for (const auto& [script, error] : cases) {
        WritePlugin("Odd", Config("Odd"), std::string(script) + "\n");
        TTesObjRef plugin = AddPlugin("Odd");
        EXPECT_EQ(PluginsUpdate(true), std::string(error).empty()) << script;
        EXPECT_NE(ErrorOf(plugin).find(error), std::string::npos) << script << ": " << ErrorOf(plugin);
        plugin.SetBool(xn::PluginActive, false, kSetAlways);
    }
}

TEST_F(PluginLoading, EveryUpdateStartsFromTheEditorsOwnTables) {
    const size_t parts = Parts()->children.size();
    const size_t rules = RuleCount(xn::ActionPartString);
    WritePlugin("Greeter", Config("Greet"),
                "registerActionPart('Greet', {group = 'custom'})\ntranslation(2, 'Greet', 'Greet Robin')\n");
    TTesObjRef plugin = AddPlugin("Greeter");
    ASSERT_TRUE(PluginsUpdate(true));
    ASSERT_TRUE(PluginsUpdate(false));
    EXPECT_EQ(Parts()->children.size(), parts + 1) << "declared once, not once per update";
    EXPECT_EQ(*GuiTexts().Find("Greet"), "Greet Robin");
    // The editor's own texts change between updates (another language).
    GuiTexts().Set("Open", "Ouvrir");
    ASSERT_TRUE(PluginsUpdate(false));
    EXPECT_EQ(*GuiTexts().Find("Open"), "Ouvrir");
    plugin.SetBool(xn::PluginActive, false, kSetAlways);
    ASSERT_TRUE(PluginsUpdate(false));
    EXPECT_EQ(Parts()->children.size(), parts);
    EXPECT_EQ(RuleCount(xn::ActionPartString), rules);
    EXPECT_EQ(*GuiTexts().Find("Greet"), "Greet");
    EXPECT_EQ(*GuiTexts().Find("Open"), "Ouvrir");
    EXPECT_EQ(ErrorOf(plugin), "");
}

TEST_F(PluginLoading, TranslationsTakeEffectOnlyInTheEditorsLanguage) {
    const struct {
        const char* settings;
        const char* applied;
    } cases[] = {
        {"", "two"},
        {"[General]\nLanguageFile=language.1.german.xml\n", "one"},
        {"[General]\nLanguageFile=language.7.klingon.xml\n", "one"},
        {"[General]\nLanguageFile=language.6.italian.xml\n", "six"},
    };
    WritePlugin("Words", Config(""), "translation(1, 'Word', 'one')\ntranslation(2, 'Word', 'two')\n"
                                     "translation('6', 'Word', 'six')\n");
    AddPlugin("Words");
    for (const auto& c : cases) {
        TConfigFile settings = TConfigFile::ParseText(c.settings, std::strlen(c.settings), true);
        SetEditorSettings(&settings);
        ASSERT_TRUE(PluginsUpdate(false));
        ASSERT_NE(GuiTexts().Find("Word"), nullptr) << c.settings;
        EXPECT_EQ(*GuiTexts().Find("Word"), c.applied) << c.settings;
        SetEditorSettings(nullptr);
    }
}

TEST_F(PluginLoading, AFailingEditorLuaGivesItsMessageAndPluginOrStillRuns) {
    LogCapture log;
    WritePlugin("Broken", Config("") + "Class=BrokenLuaPlugin\n", "error('no luck here')\n",
                LoadingClass("BrokenLuaPlugin"));
    TTesObjRef plugin = AddPlugin("Broken");
    EXPECT_FALSE(PluginsUpdate(true));
    EXPECT_NE(ErrorOf(plugin).find("no luck here"), std::string::npos) << ErrorOf(plugin);
    EXPECT_NE(log.Text().find("Failed to load and run file '"), std::string::npos) << log.Text();
    ASSERT_NE(GuiTexts().Find("BrokenLuaPluginLoaded"), nullptr) << log.Text();
    EXPECT_FALSE(plugin.GetBool(xn::PluginActive));
}

// The failure box's lines: each failed plug-in by its folder with its cause,
// in the project's order, the one switched off by its failure too; one that
// loaded, one switched off beforehand and one never run are not named.
TEST_F(PluginLoading, TheFailedLinesNameEachFailedPluginAndWhy) {
    WritePlugin("Good", Config(""), "translation(2, 'GoodRan', 'yes')\n");
    WritePlugin("Raiser", Config(""), "error({})\n");
    AddPlugin("Good");
    AddPlugin("Missing");
    const TTesObjRef raiser = AddPlugin("Raiser");
    AddPlugin("Off", false);
    EXPECT_FALSE(PluginsUpdate(true));
    EXPECT_FALSE(raiser.GetBool(xn::PluginActive)) << "its editor.lua failed";
    EXPECT_EQ(FailedPluginLines(), "Missing: directory is missing / files missing\n"
                                   "Raiser: editor.lua raised an error");
    SetPluginProjectPath(wxString::FromStdString(dir / "game.ked"), false);
    EXPECT_TRUE(PluginsUpdate(true));
    EXPECT_EQ(FailedPluginLines(), "") << "not run is no failure";
}

// editor.lua is read ahead of its run: what is no regular file is left
// out as before, and what is one runs as Lua runs a file, its line numbers
// and path in its messages.
TEST_F(PluginLoading, AnEditorLuaRunsAsAFileAndWhatIsNoFileIsLeftOut) {
    const std::string ran = "translation(2, 'LuaRan', 'yes')\n";
    const struct {
        const char* what;
        std::string lua; // empty: a folder; "pipe": a named pipe
        const char* error;
    } cases[] = {
        {"a folder", "", ""},
        {"a named pipe", "pipe", ""},
        {"a first line starting with #", "\xEF\xBB\xBF#!/usr/bin/lua\n" + ran, ""},
        {"a syntax error", "#!/usr/bin/lua\n" + ran + "x = = 1\n", "Lua/editor.lua:3:"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(dir / "plugins/Lua");
        WritePlugin("Lua", Config("") + "Class=LuaFormPlugin\n", "", LoadingClass("LuaFormPlugin"));
        const std::string lua = dir / "plugins/Lua/editor.lua";
        if (c.lua.empty())
            std::filesystem::create_directories(lua);
        else if (c.lua == "pipe")
            ASSERT_EQ(mkfifo(lua.c_str(), 0600), 0);
        else
            WriteFile("Lua/editor.lua", c.lua);
        GuiTexts().Erase("LuaRan");
        GuiTexts().Erase("LuaFormPluginLoaded");
        TTesObjRef plugin = AddPlugin("Lua");
        EXPECT_EQ(PluginsUpdate(true), std::string(c.error).empty()) << c.what;
        EXPECT_NE(ErrorOf(plugin).find(c.error), std::string::npos) << c.what << ": " << ErrorOf(plugin);
        EXPECT_NE(GuiTexts().Find("LuaFormPluginLoaded"), nullptr) << c.what << ": plugin.or runs";
        const bool runs = !c.lua.empty() && c.lua != "pipe" && std::string(c.error).empty();
        EXPECT_EQ(GuiTexts().Find("LuaRan") != nullptr, runs) << c.what;
        plugin.SetBool(xn::PluginActive, false, kSetAlways);
    }
}

TEST_F(PluginLoading, ALoadLogsItsStepsMakesTheComponentAndAReuseSkipsCompiling) {
    WritePlugin("Fine", Config("") + "Class=FinePlugin\n", "", LoadingClass("FinePlugin"));
    TTesObjRef plugin = AddPlugin("Fine");
    const size_t queued = CommandQueue()->Count();
    {
        LogCapture log;
        ASSERT_TRUE(PluginsUpdate(true)) << ErrorOf(plugin) << log.Text();
        const std::string text = log.Text();
        const size_t loading = text.find("Loading "), compiling = text.find("Compiling "),
                     executing = text.find("Executing "), loaded = text.find("Loaded ");
        ASSERT_NE(loaded, std::string::npos) << text;
        EXPECT_LT(loading, compiling);
        EXPECT_LT(compiling, executing);
        EXPECT_LT(executing, loaded);
        EXPECT_NE(text.find("/plugins/Fine plugin"), std::string::npos) << text;
    }
    const TTesObjRef component = plugin.GetLink(xn::PluginComponent);
    ASSERT_FALSE(component.IsEmpty());
    EXPECT_EQ(component.GetInt(xn::ComponentType), 8);
    EXPECT_STREQ(component.GetString(xn::ComponentData).c_str(), "{'sh':'FinePlugin'}");
    EXPECT_EQ(CommandQueue()->Count(), queued + 3) << "the creation and its two values, queued";
    LogCapture again;
    ASSERT_TRUE(PluginsUpdate(false));
    EXPECT_EQ(again.Text().find("Compiling "), std::string::npos) << again.Text();
    EXPECT_NE(again.Text().find("Loaded "), std::string::npos) << again.Text();
    EXPECT_EQ(LoadedPluginCount(), 1u);
    EXPECT_EQ(plugin.GetLink(xn::PluginComponent).GetRef().objectId, component.GetRef().objectId);
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_TRUE(plugin.GetLink(xn::PluginComponent).IsEmpty()) << "one undo takes the whole component back";
    ASSERT_TRUE(CommandQueue()->Redo());
    const TTesObjRef redone = plugin.GetLink(xn::PluginComponent);
    ASSERT_FALSE(redone.IsEmpty());
    EXPECT_EQ(redone.GetInt(xn::ComponentType), 8) << "a redo brings the values back";
    EXPECT_STREQ(redone.GetString(xn::ComponentData).c_str(), "{'sh':'FinePlugin'}");
}

TEST_F(PluginLoading, EachCompiledStepFailureNamesItsCause) {
    const struct {
        const char* what;
        std::string config;
        std::string source;
        const char* error;
    } cases[] = {
        {"no Load of its own", "Class=SilentPlugin\n", "class SilentPlugin : EditorPlugin { }", "or Load() failed"},
        {"Load says no", "Class=NoPlugin\n", "class NoPlugin : EditorPlugin { override bool Load() { return false; } }",
         "or Load() failed"},
        {"syntax error", "Class=Broken\n", "class Broken : EditorPlugin { override bool Load( }",
         "compile failed with errors"},
        {"no class of the name", "Class=Elsewhere\n", "class Here : EditorPlugin { }", "main class not found"},
        {"no Class key", "", "class Here2 : EditorPlugin { }", "main class not found"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        WritePlugin(c.what, Config("") + c.config, "", c.source);
        TTesObjRef plugin = AddPlugin(c.what);
        EXPECT_FALSE(PluginsUpdate(true)) << c.what;
        EXPECT_EQ(ErrorOf(plugin), c.error) << c.what << log.Text();
        EXPECT_FALSE(plugin.GetBool(xn::PluginActive)) << c.what;
        if (std::string(c.error) == "or Load() failed")
            EXPECT_NE(log.Text().find("Loaded "), std::string::npos) << c.what << log.Text();
    }
}

// A creation function that fails makes no instance: Load is never called
// and the plug-in goes off like one whose Load said no.
TEST_F(PluginLoading, AFailingCreationFunctionSkipsLoadAndSwitchesThePluginOff) {
    WritePlugin("Unmade", Config("") + "Class=UnmadePlugin\n", "",
                "class UnmadePlugin : EditorPlugin { int[] none;\n"
                "  UnmadePlugin() { none = new int[](1); int past = none[3]; }\n"
                "  override bool Load() { Editor.Translation(2, \"UnmadeLoaded\", \"yes\"); return true; } }");
    TTesObjRef plugin = AddPlugin("Unmade");
    LogCapture log;
    EXPECT_FALSE(PluginsUpdate(true));
    EXPECT_EQ(ErrorOf(plugin), "component settings load failed") << log.Text();
    EXPECT_FALSE(plugin.GetBool(xn::PluginActive));
    EXPECT_NE(log.Text().find("rangecheck fail"), std::string::npos) << log.Text();
    EXPECT_EQ(log.Text().find("Loaded "), std::string::npos) << log.Text();
    EXPECT_EQ(GuiTexts().Find("UnmadeLoaded"), nullptr) << "Load never ran";
}

TEST_F(PluginLoading, FolderAndConfigFailuresKeepThePluginSwitchedOn) {
    std::filesystem::create_directories(dir / "escape");
    dir.Write("escape/config.ini", Config(""));
    dir.Write("escape/editor.lua", "translation(2, 'Escaped', 'yes')\n");
    WritePlugin("Partial", "Name=N\n", "translation(2, 'Partial', 'yes')\n");
    const struct {
        const char* folder;
        const char* error;
    } cases[] = {
        {"../escape", "directory is missing / files missing"},
        {"Missing", "directory is missing / files missing"},
        {"Partial", "config.ini is missing/incomplete"},
    };
    for (const auto& c : cases) {
        TTesObjRef plugin = AddPlugin(c.folder);
        EXPECT_FALSE(PluginsUpdate(true)) << c.folder;
        EXPECT_EQ(ErrorOf(plugin), c.error) << c.folder;
        EXPECT_TRUE(plugin.GetBool(xn::PluginActive)) << c.folder;
        plugin.SetBool(xn::PluginActive, false, kSetAlways);
    }
    EXPECT_EQ(GuiTexts().Find("Escaped"), nullptr) << "no script outside the plugins folder runs";
}

// A folder or file that is a link out of the project is not there: the
// outside script never runs, one log line names it, and the rest loads.
TEST_F(PluginLoading, LinksOutOfTheProjectFolderAreNotFollowed) {
    ScratchDir outside;
    outside.Write("config.ini", Config(""));
    outside.Write("editor.lua", "translation(2, 'OutsideRan', 'yes')\n");
    std::filesystem::create_directory_symlink(outside.Path(), dir / "plugins/Linked");
    WritePlugin("FileLink", Config(""), "");
    std::filesystem::create_symlink(outside / "editor.lua", dir / "plugins/FileLink/editor.lua");
    WritePlugin("Real", Config(""), "translation(2, 'RealRan', 'yes')\n");
    std::filesystem::create_directory_symlink(dir / "plugins/Real", dir / "plugins/Within");
    const TTesObjRef linked = AddPlugin("Linked");
    const TTesObjRef fileLink = AddPlugin("FileLink");
    const TTesObjRef within = AddPlugin("Within");
    LogCapture log;
    EXPECT_FALSE(PluginsUpdate(true));
    EXPECT_EQ(ErrorOf(linked), "directory is missing / files missing");
    EXPECT_EQ(ErrorOf(fileLink), "directory is missing / files missing");
    EXPECT_EQ(ErrorOf(within), "") << "a link that stays in the project is followed";
    EXPECT_EQ(GuiTexts().Find("OutsideRan"), nullptr);
    EXPECT_NE(GuiTexts().Find("RealRan"), nullptr);
    EXPECT_EQ(Count(log.Text(), "The plug-in folder " + (dir / "plugins") +
                                    "/Linked leaves the project folder and is not loaded."),
              1u)
        << log.Text();
    EXPECT_EQ(Count(log.Text(), "/FileLink/editor.lua leaves the project folder and is not loaded."), 1u)
        << log.Text();
}

// Each of the three files above the limit is refused before it is read: a
// sparse gigabyte costs nothing, and the plug-in stays switched on.
TEST_F(PluginLoading, AFileAboveTheLimitIsTooLargeAndNotRead) {
    for (const char* name : {"config.ini", "editor.lua", "plugin.or"}) {
        const std::string folder = std::string("Huge_") + name;
        WritePlugin(folder, Config("") + "Class=HugePlugin\n", "translation(2, 'HugeRan', 'yes')\n",
                    LoadingClass("HugePlugin"));
        ASSERT_EQ(truncate((dir / ("plugins/" + folder + "/" + name)).c_str(), off_t(1) << 30), 0);
        TTesObjRef plugin = AddPlugin(folder);
        LogCapture log;
        EXPECT_FALSE(PluginsUpdate(true)) << name;
        EXPECT_EQ(ErrorOf(plugin), "too large") << name;
        EXPECT_TRUE(plugin.GetBool(xn::PluginActive)) << name;
        EXPECT_NE(log.Text().find("/" + std::string(name) + " is larger than 16 MiB and is not read."),
                  std::string::npos)
            << log.Text();
        plugin.SetBool(xn::PluginActive, false, kSetAlways);
    }
    EXPECT_EQ(GuiTexts().Find("HugeRan"), nullptr);
    EXPECT_EQ(GuiTexts().Find("HugePluginLoaded"), nullptr);
}

// editor.lua is source text: a precompiled chunk is refused by Lua itself.
// And the editor's require finds no C library in the project.
TEST_F(PluginLoading, APrecompiledEditorLuaAndAProjectsCModuleAreRefused) {
    lua_State* L = EngineLuaState();
    ASSERT_EQ(luaL_loadstring(L, "translation(2, 'ChunkRan', 'yes')"), LUA_OK);
    lua_getglobal(L, "string");
    lua_getfield(L, -1, "dump");
    lua_pushvalue(L, -3);
    lua_call(L, 1, 1);
    size_t size = 0;
    const char* dumped = lua_tolstring(L, -1, &size);
    WritePlugin("Chunk", Config(""), std::string(dumped, size));
    lua_settop(L, 0);
    WritePlugin("Module", Config(""), "require 'evil2'\n");
    std::filesystem::copy_file(TES_PLUGIN_TEST_MODULE, dir / "evil2.so");
    std::filesystem::copy_file(TES_PLUGIN_TEST_MODULE, dir / "plugins/Module/evil2.so");
    const TTesObjRef chunk = AddPlugin("Chunk");
    const TTesObjRef module = AddPlugin("Module");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    EXPECT_FALSE(PluginsUpdate(true));
    std::filesystem::current_path(before);
    EXPECT_NE(ErrorOf(chunk).find("attempt to load a binary chunk (mode is 't')"), std::string::npos)
        << ErrorOf(chunk);
    EXPECT_NE(ErrorOf(module).find("module 'evil2' not found"), std::string::npos) << ErrorOf(module);
    EXPECT_EQ(GuiTexts().Find("ChunkRan"), nullptr);
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "cpath");
    const std::string cpath = lua_tostring(L, -1);
    lua_settop(L, 0);
    EXPECT_EQ(cpath.find("./"), std::string::npos) << cpath;
    EXPECT_EQ(cpath.find(';'), std::string::npos) << "the program's folder only: " << cpath;
}

// Every way a plug-in's Lua loads code takes source text only: a crafted
// precompiled chunk (its first constant load made to read far outside its
// constants), refused wherever it comes from, crashes nothing; source text
// loads through each as before.
TEST_F(PluginLoading, APluginLoadsCodeAsSourceTextOnly) {
    lua_State* L = EngineLuaState();
    ASSERT_EQ(luaL_dostring(L, "local s = string.dump(load('local a = \"hello\" return a'), true)\n"
                               "local at = s:find('\\3\\0\\0\\0', 1, true)\n"
                               "return s:sub(1, at - 1) .. '\\3\\128\\255\\255' .. s:sub(at + 4)"),
              LUA_OK);
    size_t size = 0;
    const char* dumped = lua_tolstring(L, -1, &size);
    const std::string crafted(dumped, size);
    lua_settop(L, 0);
    dir.Write("evil.lua", crafted);
    dir.Write("good.lua", "return 42\n");
    const std::string read = "local f = io.open('evil.lua', 'rb') local s = f:read('a') f:close()\n";
    const std::pair<const char*, std::string> refused[] = {
        {"Load", read + "assert(load(s))"},
        {"LoadBinary", read + "assert(load(s, 'x', 'b'))"},
        {"LoadFile", "assert(loadfile('evil.lua'))"},
        {"DoFile", "dofile('evil.lua')"},
        {"Require", "require 'evil'"},
        {"Intact", "assert(load(string.dump(function() return 1 end)))"},
    };
    std::vector<TTesObjRef> plugins;
    for (const auto& [name, lua] : refused) {
        WritePlugin(name, Config(""), lua + "\ntranslation(2, '" + name + "Ran', 'yes')\n");
        plugins.push_back(AddPlugin(name));
    }
    WritePlugin("Text", Config(""),
                "assert(load('return 42')() + loadfile('good.lua')() + dofile('good.lua') + require 'good' == 168)\n");
    const TTesObjRef text = AddPlugin("Text");
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    LogCapture log;
    EXPECT_FALSE(PluginsUpdate(true));
    std::filesystem::current_path(before);
    EXPECT_EQ(Count(log.Text(), "Failed to load and run file"), plugins.size()) << "one line each";
    EXPECT_TRUE(dir.Read("evil.lua") == crafted) << "nothing written";
    for (size_t i = 0; i < plugins.size(); ++i) {
        const char* name = refused[i].first;
        EXPECT_NE(ErrorOf(plugins[i]).find("attempt to load a binary chunk (mode is 't')"), std::string::npos)
            << name << ": " << ErrorOf(plugins[i]);
        EXPECT_EQ(GuiTexts().Find(std::string(name) + "Ran"), nullptr) << name;
    }
    EXPECT_EQ(ErrorOf(text), "");
}

// A plug-in that loops or eats memory ends with its cause: with nobody to
// ask (no window) it is stopped when the question would come, and the
// memory it took is given back; the plug-ins after it run as usual.
TEST_F(PluginLoading, APluginThatLoopsOrEatsMemoryIsStoppedWithItsCause) {
    GuiTexts().Set("MsgPluginStopped", "%s was stopped after it ran for %d s");
    GuiTexts().Set("MsgPluginMemoryLimit", "not enough memory (limit %d MiB)");
    WritePlugin("Spin", Config(""), "while true do pcall(function() while true do end end) end\n");
    // What it keeps counts: a second block that would take it past the
    // limit is refused.
    WritePlugin("Hoard", Config(""),
                "local kept = string.rep('x', 64 << 20)\nlocal more = string.rep('y', 460 << 20)\n");
    WritePlugin("After", Config(""), "translation(2, 'AfterRan', 'yes')\n");
    const TTesObjRef spin = AddPlugin("Spin");
    const TTesObjRef hoard = AddPlugin("Hoard");
    AddPlugin("After");
    lua_State* L = EngineLuaState();
    lua_gc(L, LUA_GCCOLLECT);
    const int before = lua_gc(L, LUA_GCCOUNT);
    LogCapture log;
    EXPECT_FALSE(PluginsUpdate(true));
    EXPECT_EQ(ErrorOf(spin), "Spin was stopped after it ran for 5 s");
    EXPECT_EQ(ErrorOf(hoard), "not enough memory (limit 512 MiB)");
    EXPECT_FALSE(spin.GetBool(xn::PluginActive));
    EXPECT_FALSE(hoard.GetBool(xn::PluginActive));
    EXPECT_LT(lua_gc(L, LUA_GCCOUNT), before + 1024) << "KiB kept of the 512 MiB";
    EXPECT_NE(GuiTexts().Find("AfterRan"), nullptr);
    EXPECT_NE(log.Text().find("in Lua: not enough memory (limit 512 MiB)"), std::string::npos) << log.Text();
    EXPECT_EQ(Count(FailedPluginLines(), "\n"), 1) << FailedPluginLines();
    EXPECT_NE(FailedPluginLines().find("Hoard: not enough memory (limit 512 MiB)"), std::string::npos);
}

// Until the author says yes, an active plug-in runs nothing, is not
// switched off, declares nothing and leaves the project unmodified.
TEST_F(PluginLoading, AnUntrustedProjectRunsNoPluginAndChangesNothing) {
    WritePlugin("Greeter", Config("Greet") + "Class=GreeterPlugin\n",
                "registerActionPart('Greet', {group = 'custom'})\ntranslation(2, 'LuaRan', 'yes')\n",
                LoadingClass("GreeterPlugin"));
    TTesObjRef active = AddPlugin("Greeter");
    TTesObjRef inactive = AddPlugin("Greeter", false);
    SetPluginProjectPath(wxString::FromStdString(dir / "game.ked"), false);
    EXPECT_TRUE(PluginsUpdate(true)) << "not run is no failure";
    EXPECT_EQ(ErrorOf(active), "not run: the project is not trusted");
    EXPECT_EQ(ErrorOf(inactive), "");
    EXPECT_TRUE(active.GetBool(xn::PluginActive));
    EXPECT_TRUE(active.GetLink(xn::PluginComponent).IsEmpty()) << "no component made";
    EXPECT_EQ(GuiTexts().Find("LuaRan"), nullptr);
    EXPECT_EQ(GuiTexts().Find("GreeterPluginLoaded"), nullptr);
    EXPECT_EQ(Part("Greet"), nullptr);
    EXPECT_FALSE(game->IsModified());
    TStringList custom;
    game->GetGameObject().GetStrings(xn::GameCustomActionParts, custom);
    EXPECT_TRUE(custom.empty());
    SetPluginProjectPath(wxString::FromStdString(dir / "game.ked"), true);
    EXPECT_TRUE(PluginsUpdate(true)) << ErrorOf(active);
    EXPECT_NE(GuiTexts().Find("LuaRan"), nullptr) << "the same plug-in runs once trusted";
}

TEST_F(PluginLoading, SettingsThatDoNotParseFailTheUpdateAndKeepThePluginOn) {
    WritePlugin("Quoted", Config("") + "Class=QuotedPlugin\n", "", LoadingClass("QuotedPlugin"));
    TTesObjRef plugin = AddPlugin("Quoted");
    ASSERT_TRUE(PluginsUpdate(true));
    plugin.GetLink(xn::PluginComponent)
        .SetStringUtf8(xn::ComponentData, TUtf8String::FromCStr("{'sh':'it's'}"), kSetAlways);
    EXPECT_FALSE(PluginsUpdate(false));
    EXPECT_EQ(ErrorOf(plugin), "component settings do not parse");
    EXPECT_TRUE(plugin.GetBool(xn::PluginActive));
    EXPECT_EQ(GuiTexts().Find("QuotedPluginLoaded"), nullptr) << "not loaded";
}

TEST_F(PluginLoading, SettingsReachTheCreationFunctionByParameterName) {
    WritePlugin("Set", Config("") + "Class=SetPlugin\n", "",
                "class SetPlugin : EditorPlugin { string greeting; int count;\n"
                "  SetPlugin(string greeting, int count) { this.greeting = greeting; this.count = count; }\n"
                "  override bool Load() { Editor.Translation(2, \"SetGreeting\", \"${greeting} ${count}\"); return true; } }");
    TTesObjRef plugin = AddPlugin("Set");
    ASSERT_TRUE(PluginsUpdate(true)) << ErrorOf(plugin);
    plugin.GetLink(xn::PluginComponent)
        .SetStringUtf8(xn::ComponentData,
                       TUtf8String::FromCStr("{'sh':'SetPlugin','greeting':'hi','count':3,'x':1}"),
                       kSetAlways);
    ASSERT_TRUE(PluginsUpdate(false)) << ErrorOf(plugin);
    ASSERT_NE(GuiTexts().Find("SetGreeting"), nullptr);
    EXPECT_EQ(*GuiTexts().Find("SetGreeting"), "hi 3");
}

TEST_F(PluginLoading, APluginOrLoadsAModuleLibraryAndReportsThroughTheEditor) {
    const std::string source = "class ModulePlugin : EditorPlugin { override bool Load() {\n"
                               "  DynLib lib = DynLib.Load(\"" TES_PLUGIN_TEST_MODULE "\");\n"
                               "  if (lib == null) { return false; }\n"
                               "  if (lib.GetSymbol(\"plugin_test_module_answer\") == null) { return false; }\n"
                               "  Editor.Translation(2, \"ModuleLoaded\", \"yes\"); return true; } }";
    WritePlugin("Module", Config("") + "Class=ModulePlugin\n", "", source);
    TTesObjRef plugin = AddPlugin("Module");
    LogCapture log;
    ASSERT_TRUE(PluginsUpdate(true)) << ErrorOf(plugin) << log.Text();
    ASSERT_NE(GuiTexts().Find("ModuleLoaded"), nullptr);
    EXPECT_EQ(*GuiTexts().Find("ModuleLoaded"), "yes");
}

TEST_F(PluginLoading, AScriptRegistersAClaimedPartAtTheEndWithoutRules) {
    const size_t rules = RuleCount(xn::ActionPartLink);
    WritePlugin("Scripted", Config("Scripted") + "Class=ScriptedPlugin\n", "",
                "class ScriptedPlugin : EditorPlugin { override bool Load() {\n"
                "  ActionPartConfig c = new ActionPartConfig(); c.Link1.Text = \"#Target\"; c.Link1.Use = true;\n"
                "  c.Integer1.Options = [\"slow\", \"fast\"];\n"
                "  Editor.RegisterActionPart(\"Scripted\", c);\n"
                "  Editor.RegisterActionPart(\"Unclaimed\", c);\n"
                "  Editor.Message(\"Title\", \"Body\"); return true; } }");
    TTesObjRef plugin = AddPlugin("Scripted");
    LogCapture log;
    ASSERT_TRUE(PluginsUpdate(true)) << ErrorOf(plugin) << log.Text();
    const TDefinitionNode& last = Parts()->children.back();
    EXPECT_EQ(last.name, "Scripted");
    EXPECT_STREQ(last.GetString("group", ""), "custom");
    EXPECT_EQ(const_cast<TDefinitionNode&>(last).FindChild("integer1")->children.size(), 2u);
    EXPECT_EQ(RuleCount(xn::ActionPartLink), rules) << "no list, no rule";
    EXPECT_NE(log.Text().find("action part Unclaimed not registered"), std::string::npos) << log.Text();
    EXPECT_EQ(root->GetOverlays().size(), 1u) << "the message is up and the script went on";
}

} // namespace

namespace {

TEST_F(PluginLoading, TheAdministrationSavesNoPluginDeclarationAndItsEditsOutliveAnUpdate) {
    WritePlugin("Greeter", Config("Greet"),
                "registerActionPart('Greet', {group = 'custom', link1filter = {'\\\\eCharacters'}})\n");
    AddPlugin("Greeter");
    ASSERT_TRUE(PluginsUpdate(true));
    const size_t rules = RuleCount(xn::ActionPartLink);
    bool wrote = false;
    WithoutPluginDeclarations([&] {
        wrote = true;
        EXPECT_EQ(Part("Greet"), nullptr);
        EXPECT_EQ(RuleCount(xn::ActionPartLink), rules - 1);
    });
    EXPECT_TRUE(wrote);
    ASSERT_NE(Part("Greet"), nullptr) << "the editor keeps it";
    EXPECT_EQ(RuleCount(xn::ActionPartLink), rules);

    Parts()->children.front().SetString("group", "edited");
    ASSERT_TRUE(PluginsUpdate(false));
    EXPECT_STREQ(Parts()->children.front().GetString("group", ""), "edited") << "the administration's edit stays";
    size_t greets = 0;
    for (const TDefinitionNode& part : Parts()->children) greets += part.name == "Greet" ? 1 : 0;
    EXPECT_EQ(greets, 1u);
    EXPECT_EQ(RuleCount(xn::ActionPartLink), rules);
}

} // namespace
