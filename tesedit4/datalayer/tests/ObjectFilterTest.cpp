// Filter texts: what the parser makes of them, what a filter writes back (as
// text and as its XML element), and building and copying chains of steps.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "DataLayerFixture.h"
#include "datalayer/TTesObjFilter.h"
#include "files/TXMLWriter.h"
#include "files/TMemoryBuffer.h"
#include "platform/wxString.h"

namespace {

using ObjectFilterText = dltest::DataLayerTest;

// Turns filter texts into TTesObjFilter chains and back, and checks the return value, the number
// of steps and the text written at each turn. The filter object is itself the first step; further
// steps hang behind it through Next and Prev, joined by link fields. Parse looks names up in the
// fixture's data root, and PathTextUtf8 is the measure of equality in most places, since it spells
// out tables, link fields and conditions. Each row of this type pairs one text with the outcome of
// parsing it, failures included.
struct ParseCase {
    const char* text;
    bool ok;
    int depth;
    // The text written back; null: the same text.
    const char* written;
};

TEST_F(ObjectFilterText, ParsesAndWritesBack) {
    const ParseCase cases[] = {
        {"", true, 0, ""},
        {".", true, 0, ""},
        {"\\eGame", true, 1, nullptr},
        {"eScenes", false, 0, ""},
        {"\\eScenes()", false, 1, "\\eScenes"},
        {"\\eScenes\\VSceneObjects", true, 1, "\\eScenes"},
        {"\\eScenes\\", true, 1, "\\eScenes"},
        {"\\eScenes)", true, 1, "\\eScenes"},
        {"\\eNoSuchTable", false, 0, ""},
        {"\\eScenes\\VNoSuchField\\eObjects", false, 1, "\\eScenes"},
        {"\\eActionParts(VActionPartCommand=66)", true, 1, nullptr},
        {"\\eActionParts(VActionPartCommand=-66)", false, 1, "\\eActionParts"},
        {"\\eActionParts(VActionPartCommand<66)", false, 1, "\\eActionParts"},
        {"\\eActionParts(VActionPartCommand!66)", false, 1, "\\eActionParts"},
        {".\\eScenes\\VSceneWaySystems\\eWaySystems", true, 2, nullptr},
        {"\\eScenes\\VSceneObjects\\eObjects", true, 2, nullptr},
        {"\\eGame\\VGameItems\\eObjects(VObjectIsItem=true)", true, 2, nullptr},
        {"\\eScenes(VSceneIsMenu=FALSE)", true, 1, "\\eScenes(VSceneIsMenu=false)"},
        {"\\eTexts\\..VActionPartLink\\eActionParts(VActionPartAltLink=empty&VActionPartCommand=23)"
         "\\VActionPartLink\\eTexts",
         true, 3, nullptr},
        {"\\eActionParts(VActionPartAltLink=(eCharacters,12)&VActionPartCommand=23)", true, 1, nullptr},
        {"\\eBlocks(VBlockTypeName='ShaderBehaviour')", true, 1, nullptr},
        {"\\eActionParts(VActionPartCommand=1|VActionPartCommand=2,VActionPartCommand=3)", true, 1,
         "\\eActionParts(VActionPartCommand=1,VActionPartCommand=2,VActionPartCommand=3)"},
        {"\\eScenes(ParentTableID=eGame)", true, 1, nullptr},
        {"\\eScenes(ParentTableID=4)", true, 1, nullptr},
        {"\\\\eConditions\\VConditionConditions\\eConditions", true, 2, nullptr},
        // A text that ends early keeps what was complete.
        {"\\eScenes(VSceneIsMenu=", true, 1, "\\eScenes"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh filter for each row, because a parse can fail and still leave steps behind that
        // would blur the next result.
        TTesObjFilter filter;
        // Result and depth are separate answers. A path with an unknown link field returns false
        // yet keeps its first step, and a path that merely ends early returns true with what was
        // complete. Callers must look at the return value, as a depth of 1 proves nothing.
        EXPECT_EQ(filter.Parse(root.get(), c.text), c.ok);
        EXPECT_EQ(filter.Depth(), c.depth);
        EXPECT_EQ(filter.PathTextUtf8(), c.written ? c.written : c.text);
    }
}

TEST_F(ObjectFilterText, AnInvalidTextIsLoggedWhole) {
    TTesObjFilter filter;
    EXPECT_FALSE(filter.Parse(root.get(), "eScenes"));
    EXPECT_TRUE(Logged("Invalid path \"eScenes\""));
}

TEST_F(ObjectFilterText, CombineIsAllOfOnceAnAmpersandJoins) {
    const std::pair<const char*, int> cases[] = {
        {"\\eActionParts(VActionPartAltLink=empty&VActionPartCommand=23)", 1},
        {"\\eActionParts(VActionPartAltLink=empty|VActionPartCommand=23)", 0},
        {"\\eActionParts(VActionPartAltLink=empty,VActionPartCommand=23)", 0},
        {"\\eActionParts(VActionPartCommand=1|VActionPartCommand=2&VActionPartCommand=3)", 1},
    };
    for (const auto& [text, combine] : cases) {
        SCOPED_TRACE(text);
        TTesObjFilter filter;
        ASSERT_TRUE(filter.Parse(root.get(), text));
        // 1 means that all conditions must hold, 0 that one is enough. The setting belongs to the
        // whole step, so in the last row the ampersand after the second condition also covers the
        // pair that a bar had joined.
        EXPECT_EQ(filter.combine, combine);
    }
    // The other way round is refused: once an ampersand has joined two conditions, a bar can no
    // longer follow.
    TTesObjFilter mixed;
    EXPECT_FALSE(mixed.Parse(root.get(), "\\eActionParts(VActionPartCommand=1&VActionPartCommand=2|VActionPartCommand=3)"));
}

TEST_F(ObjectFilterText, StepsLinksAndRecursionMarks) {
    TTesObjFilter owner;
    ASSERT_TRUE(owner.Parse(root.get(), "\\eTexts\\..VActionPartLink\\eActionParts"));
    // The two dots make the link run backwards: the field belongs to the action parts, the step's
    // target, and not to eTexts, the table the step starts from.
    EXPECT_FALSE(owner.forward);
    EXPECT_EQ(owner.table, eTexts);
    EXPECT_EQ(owner.linkField, xn::ActionPartLink);
    EXPECT_EQ(owner.TargetTable(), eActionParts);

    TTesObjFilter nested;
    ASSERT_TRUE(nested.Parse(root.get(), "\\\\eConditions\\VConditionConditions\\eConditions"));
    // The doubled backslash marks both ends: -1 on the step it precedes, 1 on the step after it.
    EXPECT_EQ(nested.recursion, -1);
    EXPECT_EQ(nested.Next()->recursion, 1);

    TTesObjFilter relative;
    ASSERT_TRUE(relative.Parse(root.get(), ".\\eScenes\\VSceneWaySystems\\eWaySystems"));
    EXPECT_TRUE(relative.relative);
    // The chain has two steps, but the relative depth counts 1.
    EXPECT_EQ(relative.RelativeDepth(), 1);
}

TEST_F(ObjectFilterText, QuotedOperandsLoseTheirLastCharacterAndLongWordsAreCut) {
    TTesObjFilter unclosed;
    // The operand has no closing quote, and its last character is cut as if it were one: 'Shader
    // becomes Shade.
    ASSERT_TRUE(unclosed.Parse(root.get(), "\\eBlocks(VBlockTypeName='Shader)"));
    ASSERT_EQ(unclosed.conditions.size(), 1u);
    EXPECT_STREQ(unclosed.conditions[0].textValue.c_str(), "Shade");
    TTesObjFilter tooLong;
    // The quotes count towards the limit: 62 letters and two quotes make 64 characters and are
    // refused, 61 and two make 63 and fit.
    EXPECT_FALSE(tooLong.Parse(root.get(), "\\eBlocks(VBlockTypeName='" + std::string(62, 'x') + "')"));
    TTesObjFilter fits;
    EXPECT_TRUE(fits.Parse(root.get(), "\\eBlocks(VBlockTypeName='" + std::string(61, 'x') + "')"));
}

TEST_F(ObjectFilterText, AStepWithoutLinkFieldWritesTheMarker) {
    TTesObjFilter filter;
    filter.Init(root.get(), eScenes);
    // Link field 0 stands for no link. The marker keeps the gap visible in the text instead of
    // joining the two tables silently.
    filter.AppendChild(0, eObjects);
    EXPECT_EQ(filter.PathTextUtf8(), "\\eScenes\\!NOLINK!\\eObjects");
    EXPECT_EQ(filter.PathTextUtf8("pre:"), "pre:\\eScenes\\!NOLINK!\\eObjects");
}

// The text grows with the filter: a long one from a definition file or a
// plug-in is written whole and reads back as the same filter.
TEST_F(ObjectFilterText, FiveThousandStepsWriteAndReadBack) {
    TTesObjFilter filter;
    filter.Init(root.get(), eConditions);
    // Init made the first step, so 5000 more give 5001 tables with 5000 link fields between them.
    for (int i = 0; i < 5000; ++i) filter.AppendChild(xn::ConditionConditions, eConditions);
    const std::string text = filter.PathTextUtf8();
    // 12 characters for each table and 21 for each link field: 60012 + 105000 = 165012. Any fixed
    // buffer along the way would show up here as a shorter text.
    EXPECT_EQ(text.size(), std::string("\\eConditions").size() * 5001 + std::string("\\VConditionConditions").size() * 5000);
    TTesObjFilter again;
    ASSERT_TRUE(again.Parse(root.get(), text));
    EXPECT_EQ(again.Depth(), 5001);
    EXPECT_TRUE(TTesObjFilter::SamePath(filter, again));
    TTesObjFilter copy = again;
    EXPECT_EQ(copy.Depth(), 5001);
}

TEST_F(ObjectFilterText, TheXmlFormReadsBackTheWrittenText) {
    for (const char* text : {"\\eActionParts(VActionPartCommand=66)", ".\\eScenes\\VSceneWaySystems\\eWaySystems"}) {
        SCOPED_TRACE(text);
        TTesObjFilter filter;
        ASSERT_TRUE(filter.Parse(root.get(), text));
        TXMLStringWriter writer;
        filter.WriteXml(writer);
        // The writer hands out bytes with a size, so the string is built from the length and does
        // not rely on a terminating null.
        std::string xml(reinterpret_cast<const char*>(writer.GetOutput().GetData()), writer.GetOutput().GetSize());
        EXPECT_EQ(xml.substr(xml.size() - 2), "\r\n");
        TXmlDocument doc;
        TXmlParseError error;
        ASSERT_TRUE(ParseXmlText(doc, xml.data(), error)) << xml;
        TTesObjFilter read;
        ASSERT_TRUE(read.ReadXml(doc.first_node()));
        EXPECT_EQ(read.PathTextUtf8(), text);
    }
}

TEST_F(ObjectFilterText, TheXmlFormTakesOnlyItsElement) {
    std::string xml = "<Other>\\eScenes</Other>";
    TXmlDocument doc;
    TXmlParseError error;
    ASSERT_TRUE(ParseXmlText(doc, xml.data(), error));
    TTesObjFilter filter;
    // Gives the filter a table that can be recognised afterwards, to show that a refused element
    // leaves the old content alone.
    filter.Init(root.get(), eFonts);
    EXPECT_FALSE(filter.ReadXml(doc.first_node()));
    EXPECT_EQ(filter.table, eFonts);
    std::string empty = "<ObjFilter></ObjFilter>";
    ASSERT_TRUE(ParseXmlText(doc, empty.data(), error));
    // The right element with no text is accepted and empties the filter, unlike the wrong element
    // above.
    EXPECT_TRUE(filter.ReadXml(doc.first_node()));
    EXPECT_EQ(filter.Depth(), 0);
}

TEST_F(ObjectFilterText, ConditionsAreEditedByIndex) {
    TTesObjFilter filter;
    filter.Init(root.get(), eActionParts);
    filter.AddIntCondition(xn::ActionPartCommand, TObjFilterCondition::kEqual, 1);
    filter.AddIntCondition(xn::ActionPartCommand, TObjFilterCondition::kNotEqual, 2);
    TObjFilterCondition replacement = filter.conditions[0];
    replacement.intValue = 7;
    // Two conditions have the indices 0 and 1, so 2 is just past the end: the call logs and
    // changes nothing.
    filter.SetCondition(2, replacement);
    EXPECT_TRUE(Logged("Index out of bounds."));
    filter.SetCondition(0, replacement);
    filter.RemoveCondition(1);
    EXPECT_EQ(filter.PathTextUtf8(), "\\eActionParts(VActionPartCommand=7)");
    // One condition is still there, and its field id belongs to the old table, hence the warning.
    filter.SetTable(eTexts);
    EXPECT_TRUE(Logged("Existing constraints could be invalid."));
}

TEST_F(ObjectFilterText, CopiesAreDeepAndDestroyingAStepCutsTheChain) {
    TTesObjFilter filter;
    ASSERT_TRUE(filter.Parse(root.get(), "\\eGame\\VGameSceneLinks\\eScenes\\VSceneObjects\\eObjects"));
    TTesObjFilter copy(filter);
    EXPECT_NE(copy.Next(), filter.Next());
    // The copied second step must point back at the copy; had the pointer been taken over as it
    // was, it would lead to the original. For the same reason a filter that changes its address
    // needs its chain linked anew.
    EXPECT_EQ(copy.Next()->Prev(), &copy);
    EXPECT_TRUE(TTesObjFilter::SamePath(copy, filter));
    // Deleting a step takes the rest of the chain with it and unhooks it from the step before:
    // three steps become one, and the link field that led onwards returns to 0.
    delete filter.Next();
    EXPECT_EQ(filter.Depth(), 1);
    EXPECT_EQ(filter.linkField, 0);
    EXPECT_EQ(copy.Depth(), 3);
    std::vector<TTesObjFilter> list;
    ObjFilterVectorPushBack(list, copy);
    ObjFilterVectorPushBack(list, filter);
    ObjFilterVectorErase(list, 0);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].PathTextUtf8(), "\\eGame");
    // The target has one step and the source three, so the assignment has to rebuild the chain and
    // not just the first step.
    filter = copy;
    EXPECT_EQ(filter.PathTextUtf8(), copy.PathTextUtf8());
}

namespace stable {

// What a filter writes reads back as the same filter, also for the forms the
// parser reads but writes otherwise; texts the grammar cannot hold are refused.
TEST_F(ObjectFilterText, WrittenTextsReadBackAsTheSameFilter) {
    for (const char* text :
         {"\\eScenes(ParentTableID=true)", "\\eScenes(ParentTableID='x'|ParentTableID=empty)",
          "\\eScenes(ParentTableID=eScenes)", "\\eActionParts(VActionPartAltLink=(eGame,5))",
          "\\eScenes\\VSceneObjects\\\\eObjects(VObjectIsItem=TRUE)", "\\eActionParts(VActionPartCommand=2147483647)",
          "\\eBlocks(VBlockTypeName=eGame)"}) {
        SCOPED_TRACE(text);
        TTesObjFilter filter;
        ASSERT_TRUE(filter.Parse(root.get(), text));
        // Compared with the second writing and not with the input, because some forms are read in
        // one spelling and written in another.
        const std::string written = filter.PathTextUtf8();
        TTesObjFilter again;
        ASSERT_TRUE(again.Parse(root.get(), written)) << written;
        EXPECT_EQ(again.PathTextUtf8(), written);
    }
    TTesObjFilter refused;
    // One above 2147483647, which the list above accepts; the number must be refused, not wrapped
    // to a negative one.
    EXPECT_FALSE(refused.Parse(root.get(), "\\eActionParts(VActionPartCommand=2147483648)"));
    // 4294967297 is 2^32 + 1 and would turn into object 1 if it were cut to 32 bits.
    EXPECT_FALSE(refused.Parse(root.get(), "\\eActionParts(VActionPartAltLink=(eScenes,4294967297))"));
    // The explicit length carries the text past the embedded null; a plain C string would end
    // there, as a path that parses.
    EXPECT_FALSE(refused.Parse(root.get(), std::string("\\eScenes\\VSceneObjects\0x\\eObjects", 31)));
}

} // namespace stable

} // namespace
