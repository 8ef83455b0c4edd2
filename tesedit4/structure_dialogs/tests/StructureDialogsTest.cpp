// The link-target choosers over a small game: two scenes with objects and
// values, an item, audio busses. The advanced chooser labels its targets,
// shows one list, two lists or the bus tree, preselects the current value
// and hands back the choice; the plain chooser lists what a filter yields.

#include "SmallGameTest.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "datalayer/ValidLinks.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjTreeCtrl.h"
#include "panels/EditorActionPartProperties.h"
#include "panels/EditorActionProperties.h"
#include "structure_dialogs/DlgChooseTesObj.h"
#include "structure_dialogs/DlgChooseTesObjAdv.h"
#include "structure_dialogs/DlgEditAction.h"
#include "text/TextLanguages.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TextBox.h"
#include "window/TesEditor.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

std::string Name(const TTesObjRef& object) {
    return object.GetName().c_str();
}

// Puts the value in place of the first "%s" only, so "In %s" with "Values" gives "In Values". The
// format must contain one: without it, find returns npos, npos + 2 wraps round to 1, and the text
// from its second character on would be appended again.
std::string Format(const std::string& format, const std::string& value) {
    return format.substr(0, format.find("%s")) + value + format.substr(format.find("%s") + 2);
}

std::string TableName(int32_t table) {
    return GetTessarline()->GetTableNameWx(table).ToUtf8();
}

// Holds the small game that the tests share, together with one link rule for the game's first
// scene. Tests that go through Open replace that rule with their own target paths; those that make
// a chooser without SetValidLinks depend on the loaded rules.
class ChooserTest : public SmallGameTest {
protected:
    TTesObjRef garden, saves, tree, well, bench, item, gardenValue;
    // Stays -1 until the close callback stores the closing code: 0 from Close(0), 1 from a choice.
    // A test that still finds -1 knows that nothing has closed the dialog.
    char result = -1;

    void SetUp() override {
        SmallGameTest::SetUp();
        // Within each kind the names are made in alphabetical order, so the expected rows fit a
        // list in order of creation as well as one sorted by name.
        garden = Make(eScenes, TTesObjRef(), -1, "Garden");
        saves = Make(eScenes, TTesObjRef(), -1, "Saves");
        tree = Make(eObjects, garden, xn::SceneObjects, "Tree");
        well = Make(eObjects, garden, xn::SceneObjects, "Well");
        bench = Make(eObjects, saves, xn::SceneObjects, "Bench");
        // The item lies in no scene, so paths that start at the scenes must not yield it. Its name
        // contains an "e" on purpose of the search test, which looks for "e" and must not find
        // "Key".
        item = Make(eObjects, TTesObjRef(), -1, "Key");
        item.SetBool(xn::ObjectIsItem, true, kSetAlways);
        gardenValue = Make(eValues, garden, xn::SceneValues, "Weather");
        for (const char* bus : {"Music", "Speech"}) Make(eAudioBusses, TTesObjRef(), -1, bus);
        std::string rules = "<ValidLinks version=\"1\"><field name=\"GameFirstScene\"><pair parentLink=\"0\">"
                            "<ObjFilter>\\eGame</ObjFilter><ObjFilterArray><ObjFilter>\\eScenes</ObjFilter>"
                            "</ObjFilterArray></pair></field></ValidLinks>";
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against
        // missing rules.
        ASSERT_TRUE(LoadValidLinksText(rules.data()));
    }
    void TearDown() override {
        // The rules are loaded through free functions and not held by the fixture, so they have to
        // be dropped here or the next test would start with them.
        ClearValidLinks();
        SmallGameTest::TearDown();
    }

    // A chooser shown on the root over an explicit list of target paths.
    DlgChooseTesObjAdv* Open(const std::vector<std::string>& paths, const TTesObjRef& owner = TTesObjRef()) {
        // One pair carries all the paths. Its owner filter stays as constructed, which lets the
        // same links serve an empty owner as well as a real one such as bench.
        auto links = std::make_unique<TTesObjFilterPairArray>(1);
        for (const std::string& path : paths) {
            TTesObjFilter target;
            EXPECT_TRUE(target.Parse(game.get(), path)) << path;
            links->front().targetFilters.push_back(target);
        }
        auto* chooser = new DlgChooseTesObjAdv;
        chooser->SetValidLinks(std::move(links));
        chooser->ShowModal(root.get(), [this](char closed) { result = closed; });
        // The check is an EXPECT because the ASSERT macros return without a value and so can't be
        // used in a function that returns a pointer.
        EXPECT_TRUE(chooser->InitForLink(xn::GameFirstScene, owner));
        return chooser;
    }

    // Gives the names of the objects behind the rows, from top to bottom, and not the text the
    // rows show. The two differ for texts, whose name is an id; that test reads GetItemText
    // instead.
    static std::vector<std::string> Rows(TesObjListCtrl* list) {
        std::vector<std::string> rows;
        for (int64_t row = 0; row < list->RowCount(); ++row) rows.push_back(Name(list->GetObjectAt(row)));
        return rows;
    }

    // Hands the event straight to the component and gives it no position, so it picks no row by
    // itself. Tests select a row first, or leave the selection empty to prove that nothing is
    // chosen then.
    static void DoubleClick(Component* target) {
        Event click(kEventDoubleClick, nullptr);
        target->ProcessEvent(&click);
    }
};

TEST_F(ChooserTest, TargetButtonsAreLabelledByParentKindOrTableAndParent) {
    struct Case {
        std::vector<std::string> paths;
        std::vector<std::string> labels;
        std::string title;
    };
    const std::string values = tr(TableName(eValues));
    // In the first case all targets are values: the title names that table and the buttons need to
    // tell only the parents apart. In the second the tables differ, so the title is the plain one
    // and each button names its table, followed by the parent in brackets where the path has one,
    // as in "Objects (Scenes)".
    const std::vector<Case> cases = {
        {{"\\eScenes\\VSceneObjects\\eObjects\\VObjectValues\\eValues", "\\eScenes\\VSceneValues\\eValues",
          "\\eObjects(VObjectIsItem=true)\\VObjectValues\\eValues"},
         {tr("#SceneObjects"), tr(TableName(eScenes)), tr("#Items")},
         Format(tr("#TargetTables%s"), values)},
        {{"\\eScenes", "\\eScenes\\VSceneObjects\\eObjects"},
         {tr(TableName(eScenes)), tr(TableName(eObjects)) + " (" + tr(TableName(eScenes)) + ")"},
         tr("#TargetTables")},
    };
    for (const Case& c : cases) {
        DlgChooseTesObjAdv* chooser = Open(c.paths);
        RadioButtonCollector* choice = chooser->GetTargetChoice();
        // A wrong count ends the test here, before GetButton is asked for a button that doesn't
        // exist.
        ASSERT_EQ(choice->GetCount(), int32_t(c.labels.size()));
        for (size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(choice->GetButton(int32_t(i))->GetLabel(), c.labels[i]) << c.paths[i];
        EXPECT_EQ(choice->GetCaption()->GetText(), c.title);
        chooser->Close(0);
    }
}

// With a path of one step there is no parent to pick, so the parent list itself holds the targets
// and the second list, with its search box, stays hidden.
TEST_F(ChooserTest, OneStepTargetIsOneSearchableListThatADoubleClickChoosesFrom) {
    DlgChooseTesObjAdv* chooser = Open({"\\eScenes"});
    EXPECT_TRUE(chooser->GetParentSearch()->IsVisible());
    EXPECT_FALSE(chooser->GetTargetList()->IsVisible());
    EXPECT_FALSE(chooser->GetTargetSearch()->IsVisible());
    EXPECT_EQ(Rows(chooser->GetParentList()), (std::vector<std::string>{"Garden", "Saves"}));
    EXPECT_FALSE(chooser->HasChoice()) << "nothing to preselect: OK stays disabled";
    DoubleClick(chooser->GetParentList());
    EXPECT_EQ(result, -1) << "a double click without a row chooses nothing";
    chooser->GetParentList()->SelectObject(saves);
    EXPECT_TRUE(chooser->HasChoice());
    DoubleClick(chooser->GetParentList());
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(chooser->GetChosenObject() == saves);
}

// A text's name is its bare id: a chooser of texts shows each one's first
// line in the edited language.
TEST_F(ChooserTest, TextsAreListedByTheirFirstLine) {
    const TTesObjRef language = Make(eLanguages, TTesObjRef(), -1, "English");
    SetCurrentLanguage(language);
    TTesObjRef text = Make(eTexts, TTesObjRef(), -1, "1");
    TTextRecord record;
    // The break ends the first line, so of this text the row may show only "Hello there".
    record.text = TUtf8String::FromCStr("Hello there<br/>and welcome");
    // The record names its language by object id, which has to be that of the current language for
    // the row to find this text.
    record.language = language.GetRef().objectId;
    text.SetRecordList(xn::TextTextLanguages, TRecordList{record}, kSetAlways);
    DlgChooseTesObjAdv* chooser = Open({"\\eTexts"});
    TesObjListCtrl* list = chooser->GetParentList();
    // The loop stops at RowCount() when the text is not listed, which the assertion below reports
    // before the row is read.
    int64_t row = 0;
    while (row < list->RowCount() && list->GetObjectAt(row) != text)
        ++row;
    ASSERT_LT(row, list->RowCount());
    EXPECT_STREQ(list->GetItemText(row), "Hello there");
    chooser->Close(0);
    // The language object belongs to this test's game, so it must not stay the current one once
    // the game is gone.
    SetCurrentLanguage(TTesObjRef());
}

TEST_F(ChooserTest, TwoStepTargetListsParentsAndTheSelectedParentsTargets) {
    DlgChooseTesObjAdv* chooser = Open({"\\eScenes\\VSceneObjects\\eObjects"});
    EXPECT_FALSE(chooser->GetParentSearch()->IsVisible());
    EXPECT_TRUE(chooser->GetTargetList()->IsVisible());
    EXPECT_EQ(Rows(chooser->GetParentList()), (std::vector<std::string>{"Garden", "Saves"}));
    // Until a parent is selected the second list is empty; it does not fall back on the objects of
    // all scenes.
    EXPECT_TRUE(Rows(chooser->GetTargetList()).empty());
    chooser->GetParentList()->SelectObject(garden);
    EXPECT_EQ(Rows(chooser->GetTargetList()), (std::vector<std::string>{"Tree", "Well"}));
    EXPECT_FALSE(chooser->HasChoice()) << "a parent is no choice";
    DoubleClick(chooser->GetParentList());
    EXPECT_EQ(result, -1) << "a double click on a parent does not close";
    chooser->GetTargetList()->SelectObject(well);
    EXPECT_TRUE(chooser->GetChosenObject() == well);

    // The search lists the matching targets of every parent; choosing one
    // selects its parent and keeps the search result.
    TextBox* search = chooser->GetTargetSearch();
    // The listeners are called by hand, as typing would do it, so the test does not depend on
    // SetText reporting a change made in code.
    search->SetText("e");
    for (auto& listener : search->changeListeners) listener();
    std::vector<std::string> found = Rows(chooser->GetTargetList());
    // Matches come from several parents and their order is not part of what is tested, so they are
    // sorted before the comparison.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"Bench", "Tree", "Well"}));
    chooser->GetTargetList()->SelectObject(bench);
    TTesObjRef parent;
    ASSERT_TRUE(chooser->GetParentList()->GetSelectedObject(parent));
    EXPECT_TRUE(parent == saves);
    // Saves holds one object only, so three rows prove that selecting the parent did not refill
    // the list and wipe out the search result.
    EXPECT_EQ(Rows(chooser->GetTargetList()).size(), 3u);
    EXPECT_TRUE(chooser->GetChosenObject() == bench);
    chooser->Close(0);
}

// SelectObject has to work out which target an object belongs to. Bench fits the second path, so
// button 1 is selected and its scene, Saves, becomes the parent; Garden is itself a scene, fits
// the first path and brings the selection back to button 0.
TEST_F(ChooserTest, CurrentValueSelectsItsTargetParentAndObject) {
    DlgChooseTesObjAdv* chooser = Open({"\\eScenes", "\\eScenes\\VSceneObjects\\eObjects"});
    chooser->SelectObject(bench);
    EXPECT_EQ(chooser->GetTargetChoice()->GetSelection(), 1);
    TTesObjRef parent;
    ASSERT_TRUE(chooser->GetParentList()->GetSelectedObject(parent));
    EXPECT_TRUE(parent == saves);
    EXPECT_TRUE(chooser->GetChosenObject() == bench);

    chooser->SelectObject(garden);
    EXPECT_EQ(chooser->GetTargetChoice()->GetSelection(), 0);
    EXPECT_TRUE(chooser->GetChosenObject() == garden);
    chooser->Close(0);
}

TEST_F(ChooserTest, WithoutValueTheOwnersSceneIsShown) {
    // Bench lies in Saves, and both paths have scenes as parents, so either target could show the
    // owner's scene. The first one wins, and Saves is selected in it without counting as a choice.
    DlgChooseTesObjAdv* chooser = Open({"\\eScenes\\VSceneValues\\eValues", "\\eScenes\\VSceneObjects\\eObjects"}, bench);
    EXPECT_EQ(chooser->GetTargetChoice()->GetSelection(), 0) << "the first target whose parents hold the owner's scene";
    TTesObjRef parent;
    ASSERT_TRUE(chooser->GetParentList()->GetSelectedObject(parent));
    EXPECT_TRUE(parent == saves);
    EXPECT_FALSE(chooser->HasChoice());
    chooser->Close(0);
}

TEST_F(ChooserTest, TheFieldsOwnValueIsPreselected) {
    // The value is set on the owner before the chooser is made, because InitForLink reads it from
    // there. No links are handed over, so the targets come from the rule loaded in SetUp, whose
    // owner filter names the game.
    game->GetGameObject().SetLink(xn::GameFirstScene, saves, 0);
    auto* chooser = new DlgChooseTesObjAdv;
    chooser->ShowModal(root.get(), {});
    ASSERT_TRUE(chooser->InitForLink(xn::GameFirstScene, game->GetGameObject()));
    EXPECT_TRUE(chooser->GetChosenObject() == saves);
    chooser->Close(0);
}

TEST_F(ChooserTest, AudioBusTargetsShowTheBusTreeEachWithItsOwnModel) {
    // Both paths lead to busses but need different trees: the bare path gets the model with busses
    // only, the one with the locked condition the model with mixes only.
    DlgChooseTesObjAdv* chooser = Open({"\\eAudioBusses", "\\eAudioBusses(VAudioBusLocked=true)"});
    EXPECT_TRUE(chooser->GetBusPane()->IsVisible());
    EXPECT_FALSE(chooser->GetParentPane()->IsVisible());
    EXPECT_FALSE(chooser->GetParentSearch()->IsVisible());
    EXPECT_FALSE(chooser->GetTargetSearch()->IsVisible());
    EXPECT_EQ(chooser->GetBusModel(), "AudioBussesBusOnly");
    EXPECT_FALSE(chooser->HasChoice());
    TesObjTreeCtrl* first = chooser->GetBusTree();
    // Switching the target must swap the tree as well as the model name, which is why the first
    // tree's pointer is kept for comparison.
    chooser->GetTargetChoice()->Select(1);
    EXPECT_EQ(chooser->GetBusModel(), "AudioBussesMixOnly");
    EXPECT_NE(chooser->GetBusTree(), first) << "the second model gets a tree of its own";
    chooser->Close(0);
}

// With the shipped rules the fields that said "Can't choose a link-target"
// offer their targets: the active character, the conditions saved to the
// settings, and a character's start object and start scene.
TEST_F(ChooserTest, TheShippedRulesGiveEveryLinkFieldItsTargets) {
    // The small rule from SetUp goes first, so that what is offered below can come from the
    // shipped file alone.
    ClearValidLinks();
    ASSERT_TRUE(LoadValidLinks((std::string(TES_SOURCE_DIR) + "/data/editor/xml/validlinks.xml").c_str()));
    const TTesObjRef hero = Make(eCharacters, TTesObjRef(), -1, "Hero");
    game->GetGameObject().SetLink(xn::GameSceneLinks, garden, false);
    Make(eConditions, TTesObjRef(), -1, "Raining");
    // Each field is paired with an object of the kind that owns it, since a rule applies only
    // where its owner filter fits.
    const std::pair<int32_t, TTesObjRef> fields[] = {{xn::GameFirstCharacter, game->GetGameObject()},
                                                     {xn::GameConfigConditions, game->GetGameObject()},
                                                     {xn::CharacterStartObject, hero},
                                                     {xn::CharacterStartScene, hero}};
    for (const auto& [field, owner] : fields) {
        SCOPED_TRACE(GetXmlNameString(field).ToUtf8());
        auto* chooser = new DlgChooseTesObjAdv;
        chooser->ShowModal(root.get(), {});
        EXPECT_TRUE(chooser->InitForLink(field, owner));
        // A failed InitForLink puts a message dialog among the root's overlays, so the overlays
        // are searched while the chooser is still open.
        for (Component* child : root->GetOverlays())
            EXPECT_EQ(dynamic_cast<MessageDialog*>(child), nullptr) << "no internal error";
        chooser->Close(0);
    }
}

// A part's links offer its own rule, each target once: the rule for the
// parts that plug-ins declare, after the built-in parts' own, added its
// targets to theirs ("Objects (Scenes)" twice for Change scene).
TEST_F(ChooserTest, APartsLinkOffersItsOwnRuleEachTargetOnce) {
    ClearValidLinks();
    ASSERT_TRUE(LoadValidLinks((std::string(TES_SOURCE_DIR) + "/data/editor/xml/validlinks.xml").c_str()));
    const TTesObjRef action = Make(eActions, TTesObjRef(), -1, "Door");
    // Mismatches are gathered as text and not asserted one by one, so a single run names every
    // command and field that is wrong.
    std::string found;
    int offered = 0;
    for (int32_t command = 5; command <= 178; ++command) {
        TTesObjRef part = game->CreateObject(eActionParts, action, xn::ActionActionParts, true);
        // The command must be set before the rule is looked up, because the rule is chosen by the
        // part and not by the field alone.
        part.SetInt(xn::ActionPartCommand, command, kSetQuiet);
        for (const int32_t field : {xn::ActionPartLink, xn::ActionPartAltLink}) {
            const ValidLink* rule = GetValidLinkRule(part, field);
            // Not every command has a rule for both links; such a pair offers nothing to compare
            // and is passed over.
            if (rule == nullptr) continue;
            auto* chooser = new DlgChooseTesObjAdv;
            chooser->ShowModal(root.get(), {});
            EXPECT_TRUE(chooser->InitForLink(field, part));
            RadioButtonCollector* choice = chooser->GetTargetChoice();
            std::vector<std::string> labels;
            for (int32_t i = 0; i < choice->GetCount(); ++i) labels.push_back(choice->GetButton(i)->GetLabel());
            std::vector<std::string> distinct = labels;
            // unique drops only neighbouring repeats, so the labels are sorted first. Labels A, B,
            // A become A, A, B and then A, B: two against three shows the repeat.
            std::sort(distinct.begin(), distinct.end());
            distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
            const std::string where = std::to_string(command) + " " + GetXmlNameString(field).ToUtf8();
            if (distinct.size() != labels.size()) found += where + ": a label twice\n";
            // Compares numbers only: a rule with two target filters must give exactly two buttons,
            // so targets added by another rule show up here even under labels of their own.
            if (labels.size() != rule->targetFilters.size()) found += where + ": not the part's own targets\n";
            offered += int(labels.size());
            chooser->Close(0);
        }
    }
    EXPECT_EQ(found, "");
    // Without this lower bound the test would also pass if no part had a rule, since nothing would
    // then be compared and the report would stay empty.
    EXPECT_GT(offered, 100);
}

TEST_F(ChooserTest, NoValidTargetsIsAnInternalErrorMessage) {
    auto* chooser = new DlgChooseTesObjAdv;
    // An array without a single pair makes InitForLink fail, unlike a pair whose owner filter does
    // not fit, which leaves it successful with no buttons.
    chooser->SetValidLinks(std::make_unique<TTesObjFilterPairArray>());
    chooser->ShowModal(root.get(), [this](char closed) { result = closed; });
    EXPECT_FALSE(chooser->InitForLink(xn::GameFirstScene, TTesObjRef()));
    MessageDialog* message = nullptr;
    for (Component* child : root->GetOverlays())
        if (auto* shown = dynamic_cast<MessageDialog*>(child)) message = shown;
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->GetTitle(), "Internal error");
    EXPECT_FLOAT_EQ(message->width, 400);
    // The failure does not close the chooser itself; the code 0 checked below comes from this
    // call.
    chooser->Close(0);
    EXPECT_EQ(result, 0);
}

TEST_F(ChooserTest, EntriesForOtherOwnersOfferNothing) {
    auto links = std::make_unique<TTesObjFilterPairArray>(1);
    // The pair is meant for characters while the owner below is the game, so its scenes must be
    // left out. That counts as success with nothing to choose: no button, the plain title and no
    // choice.
    links->front().ownerFilter.Parse(game.get(), "\\eCharacters");
    TTesObjFilter scenes;
    scenes.Parse(game.get(), "\\eScenes");
    links->front().targetFilters.push_back(scenes);
    auto* chooser = new DlgChooseTesObjAdv;
    chooser->SetValidLinks(std::move(links));
    chooser->ShowModal(root.get(), {});
    ASSERT_TRUE(chooser->InitForLink(xn::GameFirstScene, game->GetGameObject()));
    EXPECT_EQ(chooser->GetTargetChoice()->GetCount(), 0);
    EXPECT_EQ(chooser->GetTargetChoice()->GetCaption()->GetText(), tr("#TargetTables"));
    EXPECT_FALSE(chooser->HasChoice());
    chooser->Close(0);
}

TEST_F(ChooserTest, AMarkerPastThePathsEndMatchesNothing) {
    TTesObjFilter target;
    ASSERT_TRUE(target.Parse(game.get(), "\\eScenes\\VSceneObjects\\eObjects"));
    int32_t levels = 0;
    ASSERT_TRUE(MatchTargetWalk(tree, target, levels));
    // The path passes two tables, scenes and then objects, and the tree is matched at the second,
    // hence two levels.
    EXPECT_EQ(levels, 2);
    // A path of two levels has no place for -5, so the tree that matched just above must now be
    // refused.
    target.Root()->recursion = -5;
    EXPECT_FALSE(MatchTargetWalk(tree, target, levels));
    EXPECT_FALSE(MatchTargetWalk(gardenValue, target, levels)) << "a value is no scene object";
}

TEST_F(ChooserTest, SizeFollowsTheRoot) {
    struct Case {
        float rootWidth, rootHeight, width, height;
    };
    // On the large root the dialog takes half the width and 85 percent of the height, 800 by 850.
    // On the small one half the width would be only 300, and it takes 85 percent both ways, 510 by
    // 340.
    for (const Case& c : {Case{1600, 1000, 800, 850}, Case{600, 400, 510, 340}}) {
        root->SetRect({0, 0, c.rootWidth, c.rootHeight});
        // The chooser is never shown: its size is read straight after construction, so the root
        // must have its new size before this line.
        DlgChooseTesObjAdv chooser;
        EXPECT_FLOAT_EQ(chooser.width, c.width);
        EXPECT_FLOAT_EQ(chooser.height, c.height);
    }
}

// The editor lays its window out once per frame that needs it: the first
// frame must already give the radio buttons their own height, or a click
// aimed at a row of the first frame lands where the list moves away from.
TEST_F(ChooserTest, TheFirstFrameLaysTheChooserOutAsTheNextOnesDo) {
    root->SetRect({0, 0, 1600, 1000});
    DlgChooseTesObjAdv* chooser = Open({"\\eScenes\\VSceneValues\\eValues"});
    // Stands for one frame of the editor, a single layout pass followed by the size update.
    // Running more passes here would hide a layout that settles only in the second frame.
    const auto frame = [this] {
        root->Layout();
        root->UpdateSize();
    };
    frame();
    // The rectangle is copied, so the second frame can't change what was measured after the first.
    const UiRect first = chooser->GetParentPane()->GetRect();
    // Also measured after the first frame. The root of 1600 by 1000 gives a dialog 850 high, so an
    // even split would make this 425, far above the limit of 100 checked below.
    const float radios = chooser->GetTargetChoice()->height;
    frame();
    const UiRect second = chooser->GetParentPane()->GetRect();
    EXPECT_FLOAT_EQ(first.y, second.y) << "the list stays where the first frame put it";
    EXPECT_FLOAT_EQ(first.height, second.height);
    EXPECT_LT(radios, 100.0f) << "the one radio row takes its own height, not half the dialog";
}

TEST_F(ChooserTest, PlainChooserListsTheFilterAndNeedsARowForOk) {
    TTesObjFilter objects;
    ASSERT_TRUE(objects.Parse(game.get(), "\\eScenes\\VSceneObjects\\eObjects"));
    auto* chooser = new DlgChooseTesObj;
    chooser->ShowModal(root.get(), [this](char closed) { result = closed; });
    // Garden is the parent to list from, so only its two objects appear. Bench lies in Saves and
    // is therefore missing from the rows, which leaves nothing selected and lets the double click
    // do nothing.
    chooser->SetFilter(&objects, 1, garden, bench);
    EXPECT_EQ(Rows(chooser->GetList()), (std::vector<std::string>{"Tree", "Well"}));
    EXPECT_FALSE(chooser->HasSelection()) << "an object the filter does not yield selects nothing";
    DoubleClick(chooser->GetList());
    EXPECT_EQ(result, -1);
    // Setting the filter again with an object that is listed replaces the empty selection, and the
    // same double click now closes with 1.
    chooser->SetFilter(&objects, 1, garden, well);
    EXPECT_TRUE(chooser->GetSelectedObject() == well);
    DoubleClick(chooser->GetList());
    EXPECT_EQ(result, 1);
}

TEST_F(ChooserTest, PlainChooserListsAOneStepFilterFromTheRoot) {
    TTesObjFilter scenes;
    // Init builds a filter of one step from the table alone, without parsing a path. With an empty
    // parent the list starts at the root, and it is filled although the dialog is never shown.
    scenes.Init(game.get(), eScenes);
    DlgChooseTesObj chooser;
    chooser.SetFilter(&scenes, 1, TTesObjRef(), TTesObjRef());
    EXPECT_EQ(Rows(chooser.GetList()), (std::vector<std::string>{"Garden", "Saves"}));
}

TEST_F(ChooserTest, ActionDialogEditsItsActionWithoutTheOpenIconAndClosesWithOne) {
    auto* dialog = new DlgEditAction;
    dialog->SetRect({0, 0, 800, 600});
    dialog->ShowModal(root.get(), [this](char closed) { result = closed; });
    // Only the top edge of the button is compared with the middle of the editor, so the check
    // holds for small changes of the layout.
    EXPECT_GT(dialog->GetCloseButton()->y, dialog->GetActionEditor()->y + dialog->GetActionEditor()->height / 2)
        << "Close stands below the editor, clear of its tools";
    TTesObjRef action = game->CreateObject(eActions, TTesObjRef(), -1, true);
    dialog->GetEditor()->SetObject(action);
    EXPECT_TRUE(dialog->GetEditor()->GetObject() == action);
    EXPECT_FALSE(dialog->GetActionEditor()->GetPartEditor()->GetZoomButton()->IsVisible());
    EXPECT_EQ(dialog->GetCloseButton()->GetLabel(), tr("Close"));
    // Runs the click handlers directly, without a mouse event. This dialog's button closes with 1,
    // the code that a choice gives in the choosers, and not with 0.
    for (auto& click : dialog->GetCloseButton()->clickHandlers) click();
    EXPECT_EQ(result, 1);
}

} // namespace
