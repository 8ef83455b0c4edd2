// The editor's shipped definition tables against the demo game: every
// built-in action part the demo holds finds its definition (custom parts,
// numbered from 1000, are the plug-ins' to define).

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/ActionDefinitions.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorData.h"
#include "files/XmlDocument.h"
#include "files/ProjectFiles.h"
#include "game/actions/ActionCommand.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>

// Loads the demo into a local root and the shipped table into the shared definition lists, gathers
// the command numbers of the action parts the game holds, then looks each one up. The project must
// be loaded before the parts are collected, and the definitions before the lookups.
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
    // The set folds repeated commands, so a command used by many parts is looked up, and reported,
    // once.
    for (const TTesObjRef& part : objects) commands.insert(part.GetInt(xn::ActionPartCommand));
    // Without at least six distinct commands the loop below could pass while checking next to
    // nothing.
    ASSERT_GT(commands.size(), 5u);
    for (int32_t command : commands) {
        if (command >= 1000) continue;
        EXPECT_NE(FindActionPartDefinition(command), nullptr) << command;
    }
    // These lists outlive the test and the next one loads into them again, so they are emptied
    // here.
    ActionPartNodes().clear();
    ActionPartTemplates().clear();
    // The root is a local of this test, so the global pointer to it is dropped before it is
    // destroyed.
    SetTessarline(nullptr);
}

// Every command the interpreter knows has a definition with each element
// the part editor lays its rows out from, and every key it shows has an
// English text.
TEST(EditorDefinitionsDemo, EveryInterpreterCommandHasACompleteDefinitionWithEnglishKeys) {
    SetLogLevel(2);
    const std::string parts = std::string(TES_SOURCE_DIR) + "/data/editor/xml/actionParts.xml";
    ASSERT_TRUE(LoadDefinitionFile(ActionPartNodes(), ActionPartTemplates(), parts.c_str()));
    std::ifstream file(std::string(TES_SOURCE_DIR) + "/data/editor/xml/language.2.english.xml");
    const std::string language((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A plain text search, not a parse: a leading '#' is dropped, so "#Foo" looks for an entry
    // named "Foo". The closing quote in the pattern keeps "Foo" from matching "FooBar".
    const auto hasText = [&](const std::string& key) {
        const std::string bare = !key.empty() && key[0] == '#' ? key.substr(1) : key;
        return language.find("<entry name=\"" + bare + "\"") != std::string::npos;
    };
    int defined = 0;
    for (int32_t command = 1; command < ac::MaxActionpartCommand; ++command) {
        // An empty name marks a number without a command; such gaps need no definition.
        if (*ac::CommandName(command) == 0) continue;
        TDefinitionNode* definition = FindActionPartDefinition(command);
        ASSERT_NE(definition, nullptr) << command;
        ++defined;
        EXPECT_TRUE(hasText(definition->name)) << definition->name;
        for (const char* element :
             {"path", "link1", "link2", "integers", "integer1", "integer2", "integer3", "string"}) {
            TDefinitionNode* node = definition->FindChild(element);
            ASSERT_NE(node, nullptr) << command << " " << element;
            const std::string label = node->GetString("label", "");
            if (!label.empty()) EXPECT_TRUE(hasText(label)) << command << " " << label;
            const std::string name = element;
            const bool boolUse = name == "path" || name == "link1" || name == "link2";
            // "use" is read as a flag for path and the links, and as a number for string, where
            // anything but 0 counts as used. The integer elements never count as used here, so
            // "integer2" may have an empty label, but a label it does have still needs a text.
            const bool used = boolUse ? node->GetBool("use", false) : name == "string" && node->GetInt("use", 0) != 0;
            if (used) EXPECT_FALSE(label.empty()) << command << element;
        }
    }
    EXPECT_GT(defined, 100);
    ActionPartNodes().clear();
    ActionPartTemplates().clear();
}

// The loader keeps the last text of a name, so a second entry of a name
// silently replaces the first one's text wherever the key is shown.
TEST(EditorDefinitionsDemo, NoEditorLanguageFileNamesAnEntryTwice) {
    const std::filesystem::path folder = std::filesystem::path(TES_SOURCE_DIR) / "data/editor/xml";
    int files = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder)) {
        const std::string file = item.path().filename().string();
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test: "language.2.english.xml" passes.
        if (file.rfind("language.", 0) != 0 || item.path().extension() != ".xml") continue;
        ++files;
        std::unique_ptr<TXmlFileDocument> document(LoadXmlDocument(item.path().string().c_str()));
        ASSERT_NE(document, nullptr) << file;
        TXmlNode* root = document->first_node("language");
        ASSERT_NE(root, nullptr) << file;
        // One set per file, shared by its groups: a name repeated in two groups of a file fails,
        // while the same name in two languages is fine.
        std::set<std::string> names;
        size_t entries = 0;
        for (TXmlNode* group = root->first_node(); group != nullptr; group = group->next_sibling()) {
            for (TXmlNode* entry = group->first_node("entry"); entry != nullptr;
                 entry = entry->next_sibling("entry")) {
                const TXmlAttribute* name = entry->first_attribute("name");
                ASSERT_NE(name, nullptr) << file;
                ++entries;
                EXPECT_TRUE(names.insert(std::string(name->value(), name->value_size())).second)
                    << file << ": " << name->value();
            }
        }
        // Entries are counted only one level below a group, so a file with another layout would
        // fail here rather than pass with nothing compared.
        EXPECT_GT(entries, 100u) << file;
    }
    EXPECT_GT(files, 0);
}
