// The action-part settings' structs share their texts and option lists
// between copies, give them back once when cleaned up, and the object that
// embeds them gives back everything it holds.

#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/ScriptText.h"
#include "orlin/runtime/ActionPartConfigNatives.h"
#include "orlin/runtime/NativeObject.h"

#include "NativeTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ActionPartConfigNatives;

// Releasing an array releases its texts.
class ActionPartConfigNativesTest : public NativeTest {};

// Follows one text and one list through clone, self-assignment, assignment over old contents and
// repeated cleanup, checking the counts at each stage.
TEST_F(ActionPartConfigNativesTest, CopiesShareTextAndOptionsUntilCleanedUp) {
    std::string* label = ScriptTextNew("Speed");
    void* options = NewScriptStringArray({"slow", "fast"});
    ScriptConfigInteger given;
    IntegerInit(&given);
    // The test keeps its own share of the text beside this one, so the text outlives the structs
    // and can still be counted at the end.
    given.text = ScriptTextShare(label);
    given.options = options; // the creator's reference moves into the value
    given.min = -5;
    given.val = 4;

    const EngineValueNatives::TValueRoutines routines = IntegerRoutines();
    ScriptConfigInteger copy;
    routines.clone(&copy, &given);
    EXPECT_EQ(copy.text, label);
    EXPECT_EQ(copy.options, options);
    EXPECT_EQ(copy.min, -5);
    // Three shares are the test's, given's and the copy's. The list counts only two because the
    // test handed its own reference over.
    EXPECT_EQ(ScriptTextShares(label), 3);
    EXPECT_EQ(ScriptObjectRefcount(options), 2);

    IntegerAssign(&copy, &copy);
    EXPECT_EQ(ScriptTextShares(label), 3) << "a value given itself keeps its shares";
    EXPECT_EQ(ScriptObjectRefcount(options), 2);

    ScriptConfigInteger other;
    IntegerInit(&other);
    // Gives other contents of its own first, so the assignment has to replace a text and a list
    // instead of filling empty fields.
    other.text = ScriptTextNew("Old");
    other.options = NewScriptStringArray({"old"});
    IntegerAssign(&other, &given);
    EXPECT_EQ(other.text, label);
    EXPECT_EQ(other.val, 4);
    // One reference each for given, copy and other.
    EXPECT_EQ(ScriptObjectRefcount(options), 3);

    IntegerCleanUp(&given);
    // The repeated call finds both pointers already null and must give nothing back twice; a
    // second release would make the final count too low.
    IntegerCleanUp(&given);
    EXPECT_EQ(given.text, nullptr);
    EXPECT_EQ(given.options, nullptr);
    routines.release(&other);
    IntegerCleanUp(&copy);
    // Of four shares, the three structs have returned theirs, by IntegerCleanUp or by the release
    // routine, leaving the test's own.
    EXPECT_EQ(ScriptTextShares(label), 1);
    ScriptTextRelease(label);
}

TEST_F(ActionPartConfigNativesTest, StructsWithoutOptionsCopyTheirFields) {
    ScriptConfigLink link;
    LinkInit(&link);
    EXPECT_EQ(link.text, nullptr) << "an empty text";
    link.text = ScriptTextNew("Target");
    link.use = true;
    link.control = 3;
    ScriptConfigLink copy;
    LinkRoutines().clone(&copy, &link);
    EXPECT_EQ(copy.text, link.text);
    EXPECT_TRUE(copy.use);
    EXPECT_EQ(copy.control, 3);
    // The original goes first, so the text read next is held by the copy alone.
    LinkCleanUp(&link);
    EXPECT_EQ(ScriptText(copy.text), "Target") << "the copy holds its own share";
    LinkCleanUp(&copy);

    ScriptConfigIntegers integers, assigned;
    IntegersInit(&integers);
    IntegersInit(&assigned);
    // The new text's only share moves into the struct, so after the assignment two structs hold it
    // and the two cleanups below return both shares.
    integers.pointLabel = ScriptTextNew("At");
    integers.useInt3 = true;
    integers.pointDialog = 2;
    IntegersAssign(&assigned, &integers);
    EXPECT_EQ(assigned.pointLabel, integers.pointLabel);
    EXPECT_TRUE(assigned.useInt3);
    EXPECT_EQ(assigned.pointDialog, 2);
    IntegersCleanUp(&integers);
    IntegersCleanUp(&assigned);
}

// Puts the same text and list into several fields, so a field skipped or released twice on
// destruction shows in the counts.
TEST_F(ActionPartConfigNativesTest, AConfigurationStartsEmptyAndGivesBackWhatItHolds) {
    or_ActionPartConfig* config = ConfigInit();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(ScriptObjectRefcount(config), 1);
    EXPECT_FALSE(config->isIf);
    EXPECT_EQ(config->group, nullptr);
    EXPECT_EQ(config->integer1.options, nullptr);
    std::string* shared = ScriptTextNew("Moves");
    // With the two below, the configuration holds three shares beside the test's own, four in all.
    config->group = ScriptTextShare(shared);
    config->link2.text = ScriptTextShare(shared);
    config->integer3.text = ScriptTextShare(shared);
    void* list = NewScriptStringArray({"Objects"});
    config->stringFilter = list;
    // The creator's reference went into stringFilter; this one is for integer2.options, and the
    // next keeps the list alive for the test, making three.
    ScriptObjectAddRef(list);
    config->integer2.options = list;
    ScriptObjectAddRef(list);
    // Drops the only reference to the configuration, whose destruction must return three text
    // shares and two list references.
    ScriptObjectRelease(config);
    EXPECT_EQ(ScriptTextShares(shared), 1) << "each embedded text given back once";
    EXPECT_EQ(ScriptObjectRefcount(list), 1) << "each embedded list given back once";
    ScriptObjectRelease(list);
    ScriptTextRelease(shared);
}

} // namespace
