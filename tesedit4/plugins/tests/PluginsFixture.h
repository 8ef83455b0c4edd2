// The demo project under the editor's commands, the editor's action-part
// definitions and valid links, and a scratch project folder whose
// "plugins" directory the tests fill with real plug-in folders.
#pragma once

#include "../../../engine/ui/toolkit/tests/ToolkitTestSupport.h"

#include "application/GuiLanguageTable.h"
#include "commands/EditorCommands.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTessarlineObject.h"
#include "data/store/XmlNames.h"
#include "datalayer/ActionPartRows.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorUtilities.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TDefinitionNode.h"
#include "datalayer/ValidLinks.h"
#include "files/ProjectFiles.h"
#include "lua/TCommandQueue.h"
#include "platform/TConfigFile.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ScratchDir.h"
#include "platform/Log.h"
#include "plugins/CustomActionPartIds.h"
#include "orlin/runtime/EditorNatives.h"
#include "plugins/PluginLoader.h"
#include "plugins/PluginServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Builds the full editor state a plug-in test needs and takes it down again. SetUp connects a
// fresh game to the commands and name tables, loads the demo project and the definitions, empties
// the game's own plug-in lists and points the loader at a scratch folder. A test then writes
// plug-in folders with WritePlugin, lists them in the game with AddPlugin, runs the loader and
// reads the outcome through ErrorOf, Part and CustomNames. Much of the state lives outside the
// fixture, behind functions such as PluginLoadErrors(), so TearDown must empty it or it would leak
// into the next test.
class PluginsTest : public RootTest {
protected:
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    ScratchDir dir;

    void SetUp() override {
        RootTest::SetUp();
        InstallProjectFormatHooks();
        SetTessarline(game.get());
        InitEditorCommands(game.get());
        RegisterXmlNames();
        // Both ends of the range are registered, 101 as well as 960. The names must be known
        // before the project and the definition files are loaded below.
        for (int32_t id = 101; id <= 960; ++id) RegisterNameId(GetXmlNameString(id), id);
        const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
        ASSERT_TRUE(LoadProject(game.get(), wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr, nullptr));
        const std::string xml = std::string(TES_SOURCE_DIR) + "/data/editor/xml/";
        ASSERT_TRUE(LoadDefinitionFile(ActionPartNodes(), ActionPartTemplates(), (xml + "actionParts.xml").c_str()));
        ASSERT_TRUE(LoadValidLinks((xml + "validlinks.xml").c_str()));
        GuiTexts().Set("Greet", "Greet");
        // The demo's own plug-in is not in the scratch folder: each test
        // lists the plug-ins it means.
        game->GetGameObject().SetLinks(xn::GamePlugins, TObjectVector(), false);
        // Emptied along with the plug-in links, so that CustomNames starts from an empty list.
        game->GetGameObject().SetStrings(xn::GameCustomActionParts, TStringList(), kSetAlways);
        // The two edits above are part of the setup. With the flag cleared here, a test that finds
        // the game modified has seen its own change.
        game->SetModified(false);
        std::filesystem::create_directories(dir / "plugins");
        SetPluginProjectPath(wxString::FromStdString(dir / "game.ked"), true);
        ForgetPluginDeclarations();
        InstallEditorNativesHost();
        SetLogLevel(3);
    }

    void TearDown() override {
        // Plug-ins are unloaded while the game and the commands still exist. The tables they
        // filled are emptied after that, and the game is withdrawn near the end, before its owner
        // is destroyed with the fixture.
        SetEditorNativesHost(nullptr);
        UnloadPlugins(true);
        ForgetPluginDeclarations();
        PluginLoadErrors().clear();
        PluginActionPartIds().clear();
        CustomConditionCommands().clear();
        ClearValidLinks();
        ActionPartNodes().clear();
        ActionPartTemplates().clear();
        GuiTexts().Clear();
        ShutdownEditorCommands();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
        RootTest::TearDown();
    }

    // The extra text goes after the PluginVersion line and has to bring its own line ends: passing
    // "Class=X\n" adds one more key to the file.
    static std::string Config(const std::string& parts, const std::string& extra = "") {
        return "Name=Test\nDescription=d\nDate=2026\nVersion=1\nLink=https://example.org\nAuthor=a\nActionParts=" +
               parts + "\nPluginVersion=1\n" + extra;
    }

    // The path is taken relative to the plugins folder, and missing folders on the way are made
    // first: "Greeter/config.ini" lands in plugins/Greeter.
    void WriteFile(const std::string& relative, const std::string& text) const {
        const std::filesystem::path path = std::filesystem::path(dir / "plugins") / relative;
        std::filesystem::create_directories(path.parent_path());
        dir.Write("plugins/" + relative, text);
    }

    // A folder with its config.ini and the scripts given (empty: left out).
    void WritePlugin(const std::string& folder, const std::string& config, const std::string& lua,
                     const std::string& orlin = "") const {
        WriteFile(folder + "/config.ini", config);
        if (!lua.empty()) WriteFile(folder + "/editor.lua", lua);
        if (!orlin.empty()) WriteFile(folder + "/plugin.or", orlin);
    }

    // A Plugin object listed last in the game's plug-ins.
    TTesObjRef AddPlugin(const std::string& folder, bool active = true) {
        // The folder name alone ties the object to its files. Nothing checks that the folder
        // exists, so a test can list a plug-in whose files are absent.
        TTesObjRef gameObject = game->GetGameObject();
        TTesObjRef plugin = game->CreateObject(ePlugins, gameObject, xn::GamePlugins, true);
        plugin.SetStringWx(xn::PluginDirectory, wxString::FromStdString(folder), kSetAlways);
        plugin.SetBool(xn::PluginActive, active, kSetAlways);
        // Adding the object is preparation too, so the flag is cleared again for tests that look
        // at IsModified after an action.
        game->SetModified(false);
        return plugin;
    }

    static std::string ErrorOf(const TTesObjRef& plugin) { return PluginLoadErrors()[plugin.GetRef().objectId]; }

    static TDefinitionNode* Parts() { return FindDefinitionNode("ActionParts", ActionPartNodes(), false); }

    // Needs the ActionParts node that SetUp loads, as the result of Parts() is used unchecked.
    // Gives null when no direct child has the name; deeper levels are not searched. The pointer
    // leads into the definition tree and must not be kept past a change to it.
    static const TDefinitionNode* Part(const std::string& name) {
        for (const TDefinitionNode& part : Parts()->children)
            if (part.name == name) return &part;
        return nullptr;
    }

    // Returns the names as they stand in the game object at the time of the call, so a test calls
    // it again after each load.
    TStringList CustomNames() const {
        TStringList names;
        game->GetGameObject().GetStrings(xn::GameCustomActionParts, names);
        return names;
    }
};
