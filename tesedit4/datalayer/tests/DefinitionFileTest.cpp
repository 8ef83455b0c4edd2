// Definition files: the reader's root and attribute errors, the grouping of
// data nodes by template, value forms, and the writer's text read back.

#include <fstream>
#include <sstream>

#include "DataLayerFixture.h"
#include "datalayer/ActionDefinitions.h"
#include "datalayer/DefinitionFiles.h"
#include "files/TXMLWriter.h"
#include "platform/tests/ScratchDir.h"
#include "platform/wxString.h"

namespace {

using dltest::DataLayerTest;

// Definition texts go through a scratch file into LoadDefinitionFile, which fills two lists:
// templates in structures and data nodes in nodes. The nodes point at elements of structures, so
// that list must stay in place while they are used. The writer is tested the other way round:
// lists are written out, then the text is compared or loaded again into a second pair of lists.
// Failures are judged by the result, the logged message and what is left in the lists.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DefinitionFileTest : public DataLayerTest {
protected:
    // The temporary stream closes at the end of its statement, so the text is complete on disk
    // before the loader opens the file.
    bool Load(const std::string& text) {
        const std::string path = dir / "defs.xml";
        std::ofstream(path, std::ios::binary) << text;
        return LoadDefinitionFile(nodes, structures, path.c_str());
    }
    std::vector<std::string> NodeNames() const {
        std::vector<std::string> names;
        for (const TDefinitionNode& node : nodes) names.push_back(node.name);
        return names;
    }
    ScratchDir dir;
    TDefinitionList nodes;
    TDefinitionList structures;
};

// Node 1 gives s before n while template A declares n first, and B's node stands between the two
// of A. Both the value order and the grouping, 1, 3, 2, therefore differ from the order in the
// text.
constexpr const char* kAB = R"(<Structures>
  <Structure name="A"><Attribute name="n" type="int"/><Attribute name="s" type="string"/><Attribute name="b" type="bool"/></Structure>
  <Structure name="B"><Attribute name="s" type="string"/></Structure>
  <A name="1" s="x" n="-12" b="true"/>
  <B name="2"/>
  <A name="3" n="" b="false" extra="ignored"/>
</Structures>)";

TEST_F(DefinitionFileTest, DataNodesComeGroupedByTemplateWithValuesInDeclarationOrder) {
    ASSERT_TRUE(Load(kAB));
    EXPECT_EQ(NodeNames(), (std::vector<std::string>{"1", "3", "2"}));
    ASSERT_EQ(nodes[0].attributes.size(), 3u);
    EXPECT_EQ(nodes[0].attributes[0].name, "n");
    EXPECT_EQ(nodes[0].GetInt("n", 0), -12);
    // An empty int value is stored as 0, so the default 5 is not used. An attribute the node
    // lacks, such as s here, is not stored at all.
    EXPECT_EQ(nodes[1].GetInt("n", 5), 0);
    EXPECT_EQ(nodes[1].FindAttribute("extra"), nullptr);
    EXPECT_EQ(nodes[1].FindAttribute("s"), nullptr);
    EXPECT_EQ(nodes[2].structure, &structures[1]);
}

TEST_F(DefinitionFileTest, FailuresLogTheirMessageAndKeepWhatTheyShould) {
    // The member structures is the count left behind by the failed load. A wrong root or broken
    // markup leaves none; a nameless second template fails after it was added, which makes 2; a
    // missing attribute type leaves A, which makes 1.
    struct Case {
        const char* text;
        const char* message;
        size_t structures;
    };
    const Case cases[] = {
        {"<Other><Structure name=\"A\"/></Other>", "Invalid root-element. Expected <Structures>.", 0},
        {"<Structures><Structure name=\"A\">", "Failed to parse document.", 0},
        {"<Structures><Structure name=\"A\"/><Structure/></Structures>", "Attribute 'name' not found.", 2},
        {"<Structures><Structure name=\"A\"><Attribute name=\"x\"/></Structure></Structures>",
         "Attribute 'type' not found.", 1},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        EXPECT_FALSE(Load(c.text)) << c.text;
        EXPECT_NE(capture.Text().find(c.message), std::string::npos) << c.text << "\n" << capture.Text();
        // The lists carry over from case to case, so a count of 1 after one of 2 shows that old
        // templates do not pile up.
        EXPECT_EQ(structures.size(), c.structures) << c.text;
        EXPECT_TRUE(nodes.empty()) << c.text;
    }
    LogCapture capture;
    EXPECT_FALSE(LoadDefinitionFile(nodes, structures, (dir / "missing.xml").c_str()));
    EXPECT_NE(capture.Text().find("Failed to parse document."), std::string::npos);
}

// A nameless template fails the load at the top level, but inside another one it is passed over.
// The type float still leaves f declared in the template, while the value 2.5 gets no attribute in
// the node.
TEST_F(DefinitionFileTest, EmptyNestedTemplatesAreIgnoredAndUnknownTypesSkipTheirValues) {
    ASSERT_TRUE(Load(R"(<Structures><Structure name="A"><Structure/><Attribute name="f" type="float"/></Structure>
                        <A name="1" f="2.5"/></Structures>)"));
    ASSERT_EQ(structures[0].attributes.size(), 1u);
    EXPECT_EQ(structures[0].attributes[0].kind, TDefinitionAttribute::kUnknown);
    EXPECT_TRUE(structures[0].children.empty());
    EXPECT_TRUE(nodes[0].attributes.empty());
    EXPECT_TRUE(Logged("Unknown attribute-type in structure-template."));
}

TEST_F(DefinitionFileTest, OnlyLowerCaseTrueSetsAFlagAndOtherSpellingsAreNamed) {
    ASSERT_TRUE(Load(R"(<Structures><Structure name="A"><Attribute name="b" type="bool"/></Structure>
                        <A name="1" b="True"/><A name="2" b="1"/><A name="3" b="false"/></Structures>)"));
    // The default passed is true, so a false result can come only from a stored value. True and 1
    // are stored as false with a message each; the plain false of node 3 adds none, which makes 2.
    EXPECT_FALSE(nodes[0].GetBool("b", true));
    EXPECT_FALSE(nodes[1].GetBool("b", true));
    EXPECT_EQ(CountLogged("Bool attribute 'b' holds"), 2);
}

TEST_F(DefinitionFileTest, NestedDataNodesFollowTheirNestedTemplates) {
    ASSERT_TRUE(Load(R"(<Structures><Structure name="list"><Structure name="item"><Attribute name="v" type="int"/></Structure></Structure>
                        <list name="L"><item name="a" v="1"/><other name="x"/><item name="b" v="2"/></list></Structures>)"));
    ASSERT_EQ(nodes.size(), 1u);
    // The element other has no template nested in list, so it is dropped and b moves up to index
    // 1.
    ASSERT_EQ(nodes[0].children.size(), 2u);
    EXPECT_EQ(nodes[0].children[1].name, "b");
    EXPECT_EQ(nodes[0].children[1].structure, &structures[0].children[0]);
}

TEST_F(DefinitionFileTest, SavedTextReadsBackTheSameWithEscapedValues) {
    ASSERT_TRUE(Load(R"(<Structures><Structure name="A"><Attribute name="s" type="string"/><Attribute name="n" type="int"/>
                        <Structure name="C"><Attribute name="b" type="bool"/></Structure></Structure>
                        <A name="q&quot;&lt;&amp;" s="say &quot;hi&quot; &lt;b&gt; &amp; go" n="-7"><C name="c" b="true"/></A></Structures>)"));
    const std::string path = dir / "saved.xml";
    ASSERT_TRUE(WriteDefinitionFile(nodes, structures, wxString::FromStdString(path)));
    const std::string text = Slurp(path);
    // The whole text is compared, which fixes line ends, tabs and escapes too. Templates stand
    // before data nodes, and C gets a closing tag on its own line though it has no children.
    EXPECT_EQ(text,
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
              "<Structures>\r\n"
              "\t<Structure name=\"A\">\r\n"
              "\t\t<Attribute name=\"s\" type=\"string\"/>\r\n"
              "\t\t<Attribute name=\"n\" type=\"int\"/>\r\n"
              "\t\t<Structure name=\"C\">\r\n"
              "\t\t\t<Attribute name=\"b\" type=\"bool\"/>\r\n"
              "\t\t</Structure>\r\n"
              "\t</Structure>\r\n"
              "\t<A name=\"q&quot;&lt;&amp;\" s=\"say &quot;hi&quot; &lt;b&gt; &amp; go\" n=\"-7\">\r\n"
              "\t\t<C name=\"c\" b=\"true\">\r\n"
              "\t\t</C>\r\n"
              "\t</A>\r\n"
              "</Structures>\r\n");
    TDefinitionList nodes2, structures2;
    ASSERT_TRUE(LoadDefinitionFile(nodes2, structures2, path.c_str()));
    ASSERT_EQ(nodes2.size(), 1u);
    EXPECT_EQ(nodes2[0].name, "q\"<&");
    EXPECT_STREQ(nodes2[0].GetString("s", ""), "say \"hi\" <b> & go");
    EXPECT_EQ(nodes2[0].GetInt("n", 0), -7);
    EXPECT_TRUE(nodes2[0].children[0].GetBool("b", false));
}

TEST_F(DefinitionFileTest, UnknownKindsAreWrittenAsUnknownAndNodesWithoutTemplateAreLeftOut) {
    TDefinitionList templates(1);
    templates[0].name = "A";
    templates[0].attributes.push_back(TDefinitionAttribute::Declared("f", 0));
    TDefinitionList list(2);
    list[0].name = "kept";
    // The element name A comes from the template, and kept goes into the name attribute. A node
    // without a template has no element name to be written under.
    list[0].structure = &templates[0];
    list[1].name = "orphan";
    TXMLStringWriter writer;
    WriteStructureTemplates(templates, writer);
    WriteDefinitionNodes(list, writer);
    const std::string text(reinterpret_cast<const char*>(writer.GetOutput().GetData()), writer.GetOutput().GetSize());
    EXPECT_NE(text.find("type=\"UNKNOWN\""), std::string::npos);
    EXPECT_NE(text.find("<A name=\"kept\">"), std::string::npos);
    EXPECT_EQ(text.find("orphan"), std::string::npos);
    EXPECT_TRUE(Logged("Definition 'orphan' has no structure-template and is not written."));
}

TEST_F(DefinitionFileTest, CollectXmlChildrenEmptiesTheListFirst) {
    std::string text = "<r><a/><b/><a/></r>";
    TXmlDocument document;
    TXmlParseError error;
    ASSERT_TRUE(ParseXmlText(document, text.data(), error));
    // With the three null entries kept, the first search would leave 5 in the list. The second
    // finds nothing and must still clear the two before it.
    std::vector<TXmlNode*> out(3, nullptr);
    EXPECT_EQ(CollectXmlChildren(document.first_node(), "a", out), 2u);
    EXPECT_EQ(CollectXmlChildren(document.first_node(), "c", out), 0u);
    EXPECT_TRUE(out.empty());
}

} // namespace

namespace {

TEST_F(DefinitionFileTest, TheActionPartTableIsSavedToTheNormalisedPath) {
    ASSERT_TRUE(Load(kAB));
    // The path is given with a doubled slash and the file is read back under the single one.
    ASSERT_TRUE(WriteActionPartsFile(nodes, structures, wxString::FromStdString(dir.Path() + "//parts.xml")));
    TDefinitionList nodes2, structures2;
    ASSERT_TRUE(LoadDefinitionFile(nodes2, structures2, (dir / "parts.xml").c_str()));
    EXPECT_EQ(nodes2.size(), 3u);
    EXPECT_EQ(structures2.size(), 2u);
}

} // namespace
