// Generated names: actions after their labels, dialog parts after their place
// in the dialog tree and their text, each operation one undo step.

#include <map>

#include "CommandsFixture.h"
#include "commands/CommandGroup.h"
#include "commands/GeneratedNames.h"
#include "data/schema/TextLookup.h"
#include "data/store/FieldValue.h"
#include "datalayer/ActionDefinitions.h"
#include "datalayer/DefinitionFiles.h"
#include "datalayer/EditorTranslation.h"
#include "lua/ObjectReferences.h"
#include "lua/TCommand.h"

namespace {

// Checks the names generated for actions, action parts and dialog parts against objects built by
// hand. SetUp loads this small definition text, in which execution type 7 has the label #Click and
// type 5 the label #Own, and installs a current language for the dialog texts. The tests build a
// tree with Dialog and Part or make actions directly, call one generator, then compare the names,
// the number of queued commands and the state after a single undo. The definitions, the current
// language and the text lookup are reached through free functions and outlive a test, so they are
// reset when it is done.
constexpr const char* kNamedActions = R"(<Structures>
  <Structure name="list"><Structure name="action"><Attribute name="filter" type="string"/>
    <Structure name="labels"><Structure name="label"><Attribute name="value" type="int"/></Structure></Structure></Structure></Structure>
  <list name="Actions"><action name="any" filter="\eActions"><labels name="labels">
    <label name="#Click" value="7"/><label name="#Own" value="5"/></labels></action></list></Structures>)";

constexpr int32_t kNamesLanguage = 3;

class GeneratedNamesTest : public cmdtest::CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        // The loader gets the buffer of a local copy, so the constant itself is never handed out
        // as writable text.
        std::string actions = kNamedActions;
        ASSERT_TRUE(LoadDefinitionText(ActionNodes(), ActionTemplates(), actions.data()));
        SetCurrentLanguageText(&language);
        hero = Make(eCharacters, "Hero");
    }
    void TearDown() override {
        // The pointer refers to a member of this fixture and must not stay installed after it.
        SetCurrentLanguageText(nullptr);
        ActionNodes().clear();
        ActionTemplates().clear();
        CommandsTest::TearDown();
    }
    TTesObjRef Dialog(const TTesObjRef& owner, int32_t field) { return Make(eDialogs, "Dialog", owner, field); }
    TTesObjRef Part(const TTesObjRef& dialog, const std::string& text) {
        TTesObjRef part = Make(eDialogParts, "part", dialog, xn::DialogDialogParts);
        if (text.empty()) {
            // The link is emptied explicitly, so the generated name of such a part is its number
            // alone.
            part.SetLink(xn::DialogPartText, TTesObjRef(), false);
            return part;
        }
        TTesObjRef textObject = Make(eTexts, "text");
        TTextRecord record;
        record.text = TUtf8String::FromCStr(text.c_str());
        // This must be the language SetUp made current; otherwise the name generator would look
        // for a text the record does not offer.
        record.language = kNamesLanguage;
        textObject.SetRecordList(xn::TextTextLanguages, TRecordList{record}, kSetAlways);
        part.SetLink(xn::DialogPartText, textObject, false);
        return part;
    }
    static std::string Name(const TTesObjRef& object) { return object.GetName().c_str(); }
    static bool Undo() { return CommandQueue()->Undo(); }

    TLanguageEntryText language{kNamesLanguage};
    TTesObjRef hero;
};

TEST_F(GeneratedNamesTest, DialogPartsAreNumberedDownTheTreeAsOneStep) {
    TTesObjRef top = Dialog(hero, xn::CharacterDialogs);
    TTesObjRef first = Part(top, "");
    // The quote, the line break and the ]] could each end a Lua string early, so they show that a
    // text reaches the name unchanged.
    TTesObjRef second = Part(top, "It's\nthe ]] end");
    TTesObjRef third = Part(top, std::string(100, 'w'));
    TTesObjRef sub = Dialog(second, xn::DialogPartNextDialog);
    TTesObjRef inner = Part(sub, "");
    // The numbering depends on this chain, so a wrongly built tree stops the test here and not at
    // a confusing name.
    ASSERT_EQ(second.GetLink(xn::DialogPartNextDialog), sub);
    ASSERT_EQ(sub.GetParent(), second);
    ASSERT_EQ(inner.GetParent(), sub);
    const size_t before = Queued();
    GenerateDialogLayerNames();
    EXPECT_EQ(Name(first), "1.");
    EXPECT_EQ(Name(second), "2. It's\nthe ]] end");
    // The text part is cut to 80 characters, dots included: 77 of the 100 letters and three dots,
    // after the number.
    EXPECT_EQ(Name(third), "3. " + std::string(77, 'w') + "...");
    // The number of the part that owns the sub-dialog comes first: 2. for second, then 1. for the
    // first part below it.
    EXPECT_EQ(Name(inner), "2.1.");
    EXPECT_EQ(DialogPartNumber(inner).ToUtf8(), "2.1.");
    // Four parts mean four queued renames, yet the one undo below takes all of them back.
    EXPECT_EQ(Queued(), before + 4);
    EXPECT_TRUE(Undo());
    EXPECT_EQ(Name(first), "part");
    EXPECT_EQ(Name(inner), "part");
}

TEST_F(GeneratedNamesTest, RenumberingSkipsTheRemovedPart) {
    TTesObjRef top = Dialog(hero, xn::CharacterDialogs);
    TTesObjRef first = Part(top, "");
    TTesObjRef second = Part(top, "");
    TTesObjRef third = Part(top, "");
    // The part to skip is still in the dialog during the call. It keeps its name and uses up no
    // number, so third becomes 2. and not 3.
    RenumberDialogParts(top, second.GetRef());
    EXPECT_EQ(Name(first), "1.");
    EXPECT_EQ(Name(second), "part");
    EXPECT_EQ(Name(third), "2.");
}

// Nothing renamed is no step, and leaves no scope or group open: the next
// edit is a step of its own.
TEST_F(GeneratedNamesTest, ActionsOfTheirOwnNameKeepItAndLeaveNoStep) {
    TTesObjRef own = Make(eActions, "Mine");
    // Type 5 selects the label #Own from the definitions above.
    own.SetInt(xn::ActionExecutionType, 5, kSetAlways);
    const size_t before = Queued();
    GenerateActionNames();
    EXPECT_EQ(Queued(), before);
    EXPECT_EQ(Name(own), "Mine");
    EXPECT_EQ(CommandQueue()->FindOpenGroup(), nullptr);
    EXPECT_FALSE(CommandGroup::Open());
}

TEST_F(GeneratedNamesTest, ActionsAndPartsAreNamedAfterTheirLabelsInOneStep) {
    std::map<std::string, std::string> texts{{"#Click_Name", "click '%fixture'"}};
    // The key is the label with _Name added, here #Click_Name. A key without an entry comes back
    // as itself.
    SetTextLookup([&texts](const std::string& key) {
        auto found = texts.find(key);
        return found == texts.end() ? key : found->second;
    });
    TTesObjRef a = Make(eActions, "A");
    TTesObjRef b = Make(eActions, "B");
    TTesObjRef ball = Make(eObjects, "Ba]]ll");
    for (TTesObjRef action : {a, b})
        action.SetInt(xn::ActionExecutionType, 7, kSetAlways);
    // Only b gets a fixture; for a the %fixture placeholder becomes empty text, which leaves the
    // two quotes side by side.
    b.SetLink(xn::ActionFixture, ball, false);
    GenerateActionNames();
    EXPECT_EQ(Name(a), "click ''");
    EXPECT_EQ(Name(b), "click 'Ba]]ll'");
    EXPECT_TRUE(Undo());
    EXPECT_EQ(Name(a), "A");
    EXPECT_EQ(Name(b), "B");
    // The lookup refers to the local map and has to be removed before the map goes. The checks
    // above are all EXPECT, so a failed one still gets here.
    SetTextLookup(nullptr);
}

} // namespace

namespace {

TEST_F(GeneratedNamesTest, OneActionPartIsOneUngroupedRenameWithoutCaption) {
    TTesObjRef action = Make(eActions, "A");
    Make(eActionParts, "p", action, xn::ActionActionParts);
    const size_t before = Queued();
    GenerateActionPartNames();
    ASSERT_EQ(Queued(), before + 1);
    TCommand* rename = CommandQueue()->CommandAt(Queued() - 1);
    // A single rename needs no group, so it carries neither a group mark nor a caption from the
    // caller.
    EXPECT_EQ(rename->Mark(), kMarkNone);
    EXPECT_TRUE(rename->CallerCaption().IsEmpty());
}

} // namespace
