// The editor's shipped definition tables against the demo game: every
// built-in action part the demo holds finds its definition (custom parts,
// numbered from 1000, are the plug-ins' to define).

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/ActionDefinitions.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorData.h"
#include "files/ProjectFiles.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(EditorDefinitionsDemo, EveryBuiltInActionPartOfTheDemoFindsItsDefinition) {
    SetLogLevel(2);
    InstallProjectFormatHooks();
    TTessarlineGame root;
    SetTessarline(&root);
    const std::string project = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
    ASSERT_TRUE(LoadProject(&root, wxString::FromStdString(project), wxString(), 0, 2, nullptr, nullptr, nullptr));
    const std::string parts = std::string(TES_SOURCE_DIR) + "/data/editor/xml/actionParts.xml";
    ASSERT_TRUE(LoadDefinitionFile(ActionPartNodes(), ActionPartTemplates(), parts.c_str()));
    SortActionPartsByGroup(ActionPartNodes());

    TObjectVector objects;
    root.GetObjects(eActionParts, objects, true);
    std::set<int32_t> commands;
    for (const TTesObjRef& part : objects) commands.insert(part.GetInt(xn::ActionPartCommand));
    ASSERT_GT(commands.size(), 5u);
    for (int32_t command : commands) {
        if (command >= 1000) continue;
        EXPECT_NE(FindActionPartDefinition(command), nullptr) << command;
    }
    ActionPartNodes().clear();
    ActionPartTemplates().clear();
    SetTessarline(nullptr);
}
