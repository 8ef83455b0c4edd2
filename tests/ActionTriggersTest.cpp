// The triggers the editor offers an object's actions against those the
// player plays. For each kind of owner whose actions the player matches
// clicks on (a button, a character, a scene object, an item), the action
// structure of the editor's actions.xml offers only execution types that
// some event and item in hand ask the player for, among them a left click
// at once and a command at once, shows the command and item choosers those
// read, and gives a new action a type it offers.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/XmlNames.h"
#include "datalayer/ActionDefinitions.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorUtilities.h"
#include "game/control/tests/InteractionFixture.h"
#include "game/scenes/CommandExecution.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

const std::string kActionsXml = std::string(TES_SOURCE_DIR) + "/data/editor/xml/actions.xml";

std::string TypesText(const std::set<int32_t>& types) {
    std::string text;
    for (int32_t type : types)
        text += (text.empty() ? "" : ", ") + std::to_string(type);
    return "{" + text + "}";
}

class ActionTriggers : public interactiontest::InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        // The editor's start-up enters every schema name before it reads
        // the filters of the definitions.
        for (int32_t id = 101; id <= 960; ++id)
            RegisterNameId(GetXmlNameString(id), id);
        SetTessarline(&Root());
        ASSERT_TRUE(LoadDefinitionFile(ActionNodes(), ActionTemplates(), kActionsXml.c_str()));
    }
    void TearDown() override {
        ActionNodes().clear();
        ActionTemplates().clear();
        SetTessarline(nullptr);
        ClearNameIndex();
        InteractionTest::TearDown();
    }

    // The execution types some click asks of an object's actions: every
    // event kind with no item in hand, an item held as the cursor and one
    // used from the inventory. The requests for a command (10, 11) match
    // actions of type 6, those for a command at once (18, 19) type 17; an
    // item's own actions also answer the item fallback's requests.
    std::set<int32_t> PlayedTypes(int32_t entity, bool item) {
        const TTesObjRef key = AddObject("Key in hand");
        std::set<int32_t> played;
        for (int32_t kind = 1; kind <= 9; ++kind)
            for (int32_t held = 0; held < 3; ++held) {
                TCommandContext context;
                context.kind = kind;
                context.item = held == 0 ? TTesObjRef() : key;
                context.picked = held == 1;
                std::vector<int32_t> types;
                TCommandMatch match;
                BuildRequestedExecutionTypes(entity, context, types, match, false);
                for (int32_t type : types) {
                    played.insert(type == 10 || type == 11 ? 6 : type == 18 || type == 19 ? 17 : type);
                    if (!item) continue;
                    if (type == 3) played.insert({27, 25});
                    if (type == 20) played.insert({28, 26});
                    if (type == 11) played.insert({23, 21});
                    if (type == 19) played.insert({24, 22});
                }
            }
        return played;
    }
};

TEST_F(ActionTriggers, EveryOwnerTheClicksReachOffersTheTypesThePlayerMatches) {
    TTesObjRef bar = Make(eInterfaces, "Bar");
    TTesObjRef button = Root().CreateObject(eButtons, bar, xn::InterfaceButtons, true);
    button.SetName(TUtf8String::FromCStr("Look"));
    button.SetInt(xn::ButtonType, 3, kSetQuiet);
    TTesObjRef friendly = Make(eCharacters, "Friend");
    friendly.SetLink(xn::CharacterStartScene, scene, false);
    TTesObjRef statue = AddObject("Statue");
    TTesObjRef key = AddObject("Key");
    key.SetBool(xn::ObjectIsItem, true, kSetQuiet);
    const struct {
        const char* owner;
        TTesObjRef object;
        int32_t actions;
        bool item;
    } owners[] = {{"button", button, xn::ButtonActions, false},
                  {"character", friendly, xn::CharacterActions, false},
                  {"scene object", statue, xn::ObjectActions, false},
                  {"item", key, xn::ObjectActions, true}};
    for (const auto& owner : owners) {
        SCOPED_TRACE(owner.owner);
        const TTesObjRef action = AddAction(owner.object, owner.actions, 7);
        TDefinitionNode* structure = FindActionStructure(action);
        ASSERT_NE(structure, nullptr);
        std::set<int32_t> offered;
        if (TDefinitionNode* labels = structure->FindChild("labels"))
            for (const TDefinitionNode& label : labels->children)
                offered.insert(label.GetInt("value", 0));
        const std::set<int32_t> played = PlayedTypes(EntityOf(owner.object), owner.item);
        for (int32_t type : offered)
            EXPECT_TRUE(played.count(type) != 0) << structure->name << " offers " << type
                                                 << ", which no click asks for: " << TypesText(played);
        EXPECT_TRUE(offered.count(7) != 0 && offered.count(17) != 0)
            << structure->name << " offers " << TypesText(offered) << ": no left click or command at once";
        EXPECT_TRUE(offered.count(structure->GetInt("defaultExecutionType", -1)) != 0)
            << "a new action of " << structure->name << " gets a type it offers";
        EXPECT_TRUE(structure->GetBool("showExecutionType", false));
        EXPECT_TRUE(structure->GetBool("showCommand", false)) << "type 17 reads the command";
        EXPECT_TRUE(structure->GetBool("showItem", false)) << "type 17 reads the item";
    }
}

// What the road shows in the real programs: a character's "Left click at
// once" action starts at a left click on him, wherever the current
// character stands.
TEST_F(ActionTriggers, ACharactersLeftClickAtOnceStartsAtAClickOnHim) {
    TTesObjRef friendly = Make(eCharacters, "Friend");
    friendly.SetLink(xn::CharacterStartScene, scene, false);
    friendly.SetLink(xn::CharacterScene, scene, false);
    ASSERT_TRUE(control->CreateCharacters());
    friendly.SetLink(xn::CharacterScene, scene, false);
    const TTesObjRef talk = AddAction(friendly, xn::CharacterActions, 7);
    Show();
    const int32_t entity = EntityOf(friendly);
    ASSERT_GE(entity, 0) << "Friend stands on the shown scene";
    PointAt(entity);
    ExecuteCommandOnCurrentObject(1);
    EXPECT_TRUE(Running(talk));
}

} // namespace
