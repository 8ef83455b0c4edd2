// The shipped valid-link table against the game schema and the pages: every
// link field an author edits has a rule whose targets are tables, and every
// link box of every page offers a choice, on the demo and on a fresh project
// with one object per table (before, the Game page's active character, the
// start object and the start scene offered only the empty entry).

#include "PanelFixture.h"

#include "data/schema/GameSchemaTable.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorUtilities.h"
#include "datalayer/TTesObjFilter.h"
#include "datalayer/ValidLinks.h"
#include "files/ProjectFiles.h"
#include "panels/ButtonPanels.h"
#include "panels/CommentSetPanels.h"
#include "panels/DialogPanels.h"
#include "panels/EditorAnimationProperties.h"
#include "panels/EditorAreaAction.h"
#include "panels/EditorCharacterProperties.h"
#include "panels/EditorCondition.h"
#include "panels/EditorFontProperties.h"
#include "panels/EditorGameProperties.h"
#include "panels/EditorInterfaceProperties.h"
#include "panels/EditorMouseProperties.h"
#include "panels/EditorObjectProperties.h"
#include "panels/EditorOutfitProperties.h"
#include "panels/EditorSceneProperties.h"
#include "window/ObjectComboItems.h"
#include "window/TesEditor.h"
#include "window/TesLinkComboBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class LinkRulesTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        // The start-up enters every schema name before the valid links.
        for (int32_t id = 101; id <= 960; ++id)
            RegisterNameId(GetXmlNameString(id), id);
        ASSERT_TRUE(
            LoadValidLinks((std::string(TES_SOURCE_DIR) + "/data/editor/xml/validlinks.xml").c_str()));
    }
    void TearDown() override {
        ClearValidLinks();
        ClearNameIndex();
        PanelTest::TearDown();
    }

    static TTesObjRef FirstOf(TTessarline& root, int32_t table) {
        if (table == eGameObject) return root.GetGameObject();
        TObjectVector objects;
        root.GetObjects(table, objects, true);
        return objects.empty() ? TTesObjRef() : objects.front();
    }

    // One object in every table, each made where its owner's rule puts it
    // (the scene's objects in a scene, an outfit's animations in an outfit).
    void OneObjectPerTable() {
        for (int round = 0; round < 4; ++round)
            for (const gameschema::GroupRow& group : gameschema::Groups())
                for (const gameschema::FieldRow& field : group.fields) {
                    if (field.type != gameschema::Link && field.type != gameschema::LinkList) continue;
                    const TTesObjRef owner = FirstOf(*data, group.tableIndex);
                    if (owner.IsEmpty()) continue;
                    const ValidLink* rule = GetValidLinkRule(owner, field.id);
                    if (rule == nullptr || !rule->parentLink || rule->targetFilters.empty()) continue;
                    const int32_t target = rule->targetFilters.front().TargetTable();
                    if (target < 0 || !FirstOf(*data, target).IsEmpty()) continue;
                    data->CreateObject(target, owner, field.id, true).SetName(TUtf8String::FromCStr("One"));
                }
        DispatchLinkEvents();
    }

    struct Page {
        const char* name;
        int32_t table;
        std::function<TesEditor*()> make;
    };

    // The link boxes of a page bound to the first object of its table that
    // offer nothing but their optional entries.
    // A page whose table is empty is passed over unless it must be there.
    std::string ChoicelessBoxes(const Page& page, bool objectNeeded) {
        const TTesObjRef object = FirstOf(*data, page.table);
        if (object.IsEmpty())
            return objectNeeded ? std::string(page.name) + " has no object; " : std::string();
        TesEditor* editor = Place(page.make());
        editor->SetObject(object);
        DispatchLinkEvents();
        std::string found;
        for (TesControl* control : editor->GetControls()) {
            auto* box = dynamic_cast<TesLinkComboBox*>(control);
            if (box == nullptr || box->GetFilter() == nullptr) {
                if (box != nullptr)
                    found += std::string(page.name) + ":" + GetXmlNameString(control->fieldId).ToUtf8() +
                             " unbound; ";
                continue;
            }
            bool offers = false;
            for (int32_t i = 0; i < box->GetCount() && !offers; ++i)
                offers = ObjectOfItem(*box, i) != data->GetAnyObject() && !ObjectOfItem(*box, i).IsEmpty();
            if (!offers)
                found +=
                    std::string(page.name) + ":" + GetXmlNameString(control->fieldId).ToUtf8() + " empty; ";
        }
        root->RemoveChild(editor);
        delete editor;
        return found;
    }

    static std::vector<Page> Pages() {
        return {
            {"Game", eGameObject, [] { return new EditorGameProperties(); }},
            {"Mouse", eGameObject, [] { return new EditorMouseProperties(); }},
            {"Character", eCharacters, [] { return new EditorCharacterProperties(); }},
            {"Outfit", eOutfits, [] { return new EditorOutfitProperties(); }},
            {"Scene", eScenes, [] { return new EditorSceneProperties(false); }},
            {"Object", eObjects, [] { return new EditorObjectProperties(false); }},
            {"Interface", eInterfaces, [] { return new EditorInterfaceProperties(); }},
            {"Button", eButtons, [] { return new EditorButtonProperties(); }},
            {"Command", eButtons, [] { return new EditorCommandProperties(); }},
            {"Font", eFonts, [] { return new EditorFontProperties(); }},
            {"Animation", eAnimations, [] { return new EditorAnimationProperties(); }},
            {"DialogPart", eDialogParts, [] { return new EditorDialogPartProperties(); }},
            {"Dialog", eDialogs, [] { return new EditorDialogProperties(); }},
            {"AreaAction", eAreaActions, [] { return new EditorAreaAction(); }},
            {"CommentSetEntry", eCommentSetEntries, [] { return new EditorCommentSetEntry(); }},
            {"Condition", eConditions, [] { return new EditorCondition(false); }},
        };
    }
};

TEST_F(LinkRulesTest, EveryLinkFieldAnAuthorEditsHasARuleOfItsOwnTable) {
    std::string missing;
    for (const gameschema::GroupRow& group : gameschema::Groups())
        for (const gameschema::FieldRow& field : group.fields) {
            if (field.type != gameschema::Link && field.type != gameschema::LinkList) continue;
            // Savegame-only fields are the player's; a retired field no page shows.
            if (field.storage == gameschema::Savegame || field.projectEnd != -1) continue;
            const TTesObjFilterPairArray& rules = GetValidLinks(group.tableIndex, field.id);
            if (rules.empty() || rules.front().targetFilters.empty()) {
                missing += std::string(field.name) + " ";
                continue;
            }
            for (const TTesObjFilter& target : rules.front().targetFilters)
                EXPECT_GE(target.TargetTable(), 0) << field.name;
            if (field.target != gameschema::NoTable)
                EXPECT_EQ(rules.front().targetFilters.front().TargetTable(), field.target) << field.name;
        }
    EXPECT_EQ(missing, "");
}

TEST_F(LinkRulesTest, EveryLinkBoxOfEveryPageOffersAChoiceOnAFreshProject) {
    OneObjectPerTable();
    // A font's base font is another font.
    Make(eFonts, "Other");
    DispatchLinkEvents();
    std::string found;
    for (const Page& page : Pages())
        found += ChoicelessBoxes(page, true);
    EXPECT_EQ(found, "");
}

TEST_F(LinkRulesTest, EveryLinkBoxOfEveryPageOffersAChoiceOnTheDemo) {
    InstallProjectFormatHooks();
    const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
    ASSERT_TRUE(
        LoadProject(data.get(), wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr, nullptr));
    DispatchLinkEvents();
    std::string found;
    for (const Page& page : Pages())
        found += ChoicelessBoxes(page, false);
    EXPECT_EQ(found, "");
    // The active character the file holds is the one the Game page shows.
    auto* game = Place(new EditorGameProperties());
    game->SetObject(Game());
    DispatchLinkEvents();
    TesLinkComboBox* box = nullptr;
    for (TesControl* control : game->GetControls())
        if (control->fieldId == xn::GameFirstCharacter) box = dynamic_cast<TesLinkComboBox*>(control);
    ASSERT_NE(box, nullptr);
    ASSERT_FALSE(Game().GetLink(xn::GameFirstCharacter).IsEmpty());
    EXPECT_EQ(ComboBoxGetSelectedObject(*box), Game().GetLink(xn::GameFirstCharacter));
}

} // namespace
