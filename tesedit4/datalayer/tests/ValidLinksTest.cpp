// Valid links: the store's buckets and lists, the reader's rules and errors,
// and the lookups by object.

#include <fstream>

#include "DataLayerFixture.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorUtilities.h"
#include "datalayer/ValidLinks.h"
#include "platform/tests/ScratchDir.h"

namespace {

using dltest::DataLayerTest;

// Feeds short XML texts to the valid-links reader and checks the rules it stores, the messages it
// logs and the lookups that use those rules. Load wraps field elements in the root element, Pair
// writes one rule, and PartLinks gives the stored list that most checks look at. The store and the
// name index outlive a single test, so both ends of a test clear them; a rule left behind would
// upset the counts.
class ValidLinksTest : public DataLayerTest {
protected:
    void SetUp() override {
        DataLayerTest::SetUp();
        ClearValidLinks();
        // The start-up enters every schema name; these tests need one.
        RegisterNameId(L"ActionPartLink", xn::ActionPartLink);
    }
    void TearDown() override {
        ClearValidLinks();
        ClearNameIndex();
        DataLayerTest::TearDown();
    }
    bool Load(const std::string& fields) {
        std::string text = "<ValidLinks version=\"1\">" + fields + "</ValidLinks>";
        // The reader gets the writable buffer of this local copy, which lives until the call
        // returns.
        return LoadValidLinksText(text.data());
    }
    // parent is the whole attribute, not just its value, so a caller can also write an empty one.
    static std::string Pair(const char* parent, const char* owner, const char* targets) {
        return std::string("<pair ") + parent + "><ObjFilter>" + owner + "</ObjFilter><ObjFilterArray>" + targets +
               "</ObjFilterArray></pair>";
    }
    static TTesObjFilterPairArray& PartLinks() { return GetValidLinks(eActionParts, xn::ActionPartLink); }
};

TEST_F(ValidLinksTest, FieldsOfOneBucketKeepTheirOwnListsAndUndefinedPairsStayEmpty) {
    GetValidLinks(eScenes, 5).emplace_back();
    // 133 is 5 + 128, so the two fields would meet in a table of 128 buckets; the sizes 1 and 2
    // show that their lists stay apart.
    GetValidLinks(eScenes, 133).resize(2);
    EXPECT_EQ(GetValidLinks(eScenes, 5).size(), 1u);
    EXPECT_EQ(GetValidLinks(eScenes, 133).size(), 2u);
    TTesObjFilterPairArray& undefined = GetValidLinks(eScenes, 77);
    EXPECT_TRUE(undefined.empty());
    // Asking again for an undefined pair gives the same list object, not a new one.
    EXPECT_EQ(&GetValidLinks(eScenes, 77), &undefined);
    EXPECT_TRUE(GetValidLinks(eScenes, 77).empty());
    EXPECT_TRUE(GetValidLinks(99, 5).empty());
}

TEST_F(ValidLinksTest, PairsReadTheirParentFlagAndFiltersByNameOrId) {
    // The second field element gives an id instead of a name, yet its pair joins the same list:
    // two pairs by name and one by id make the three rules.
    ASSERT_TRUE(Load("<f name=\"ActionPartLink\">" + Pair("parentLink=\"2\"", "\\eActionParts", "<ObjFilter>\\eValues</ObjFilter><ObjFilter>\\eTexts</ObjFilter>") +
                     Pair("parentLink=\"\"", "\\eActionParts", "") + "</f><f id=\"180\">" +
                     Pair("parentLink=\"0\"", "\\eScenes", "<ObjFilter>\\eScenes</ObjFilter>") + "</f>"));
    TTesObjFilterPairArray& rules = PartLinks();
    ASSERT_EQ(rules.size(), 3u);
    // A value of 2 counts as set, and an empty value reads as false without failing the load.
    EXPECT_TRUE(rules[0].parentLink);
    EXPECT_FALSE(rules[1].parentLink);
    ASSERT_EQ(rules[0].targetFilters.size(), 2u);
    EXPECT_EQ(rules[0].targetFilters[1].TargetTable(), eTexts);
    EXPECT_TRUE(rules[1].targetFilters.empty());
    EXPECT_EQ(rules[2].ownerFilter.TargetTable(), eScenes);
}

TEST_F(ValidLinksTest, APairWithoutOwnerIsSkippedAndTheNextIsRead) {
    // The pair without an owner is logged and passed over, and so is the unknown element at the
    // end; the load still succeeds with the one complete pair.
    ASSERT_TRUE(Load("<f name=\"ActionPartLink\"><pair parentLink=\"1\"><ObjFilterArray/></pair>" +
                     Pair("parentLink=\"1\"", "\\eActionParts", "") + "<empty/></f>"));
    EXPECT_TRUE(Logged("Found invalid pair: Missing owner-filter element."));
    EXPECT_EQ(PartLinks().size(), 1u);
}

TEST_F(ValidLinksTest, FailuresStopTheReadAndKeepEarlierRules) {
    struct Case {
        std::string fields;
        const char* message;
        size_t kept;
    };
    // In the second case the first pair is complete and the next lacks its attribute, so one rule
    // is kept. In the others the failure comes before any pair is complete, so none is.
    const Case cases[] = {
        {"<f name=\"NoSuchField\">" + Pair("parentLink=\"1\"", "\\eScenes", "") + "</f>", "Invalid field-ID.", 0},
        {"<f name=\"ActionPartLink\">" + Pair("parentLink=\"1\"", "\\eActionParts", "") +
             "<pair><ObjFilter>\\eScenes</ObjFilter></pair></f>",
         "Attribute 'parentLink' not found.", 1},
        {"<f name=\"ActionPartLink\">" + Pair("parentLink=\"1\"", "\\eNoTable", "") + "</f>", "Could not read owner-filter.", 0},
        {"<f name=\"ActionPartLink\">" + Pair("parentLink=\"1\"", "\\eScenes", "<ObjFilter>\\eNoTable</ObjFilter>") + "</f>",
         "Failed to read filter from array.", 0},
    };
    for (const Case& c : cases) {
        // Without this, the rule kept by the second case would be counted in the third, which
        // expects none.
        ClearValidLinks();
        LogCapture capture;
        EXPECT_FALSE(Load(c.fields)) << c.fields;
        EXPECT_NE(capture.Text().find(c.message), std::string::npos) << c.fields << "\n" << capture.Text();
        EXPECT_EQ(PartLinks().size(), c.kept) << c.fields;
    }
    LogCapture capture;
    std::string wrongRoot = "<Links/>";
    EXPECT_FALSE(LoadValidLinksText(wrongRoot.data()));
    EXPECT_NE(capture.Text().find("Invalid root-element. Expected <ValidLinks>."), std::string::npos);
    ScratchDir dir;
    EXPECT_FALSE(LoadValidLinks((dir / "missing.xml").c_str()));
    // The stream is a temporary that closes at the end of this statement, so the cut-off text is
    // on disk before the load opens it.
    std::ofstream(dir / "bad.xml") << "<ValidLinks><f";
    EXPECT_FALSE(LoadValidLinks((dir / "bad.xml").c_str()));
    const std::string text = capture.Text();
    const size_t first = text.find("Failed to parse document.");
    ASSERT_NE(first, std::string::npos);
    // The search goes on one character past the first hit, so the message must stand in the log
    // twice: the missing file and the malformed one both end in it.
    EXPECT_NE(text.find("Failed to parse document.", first + 1), std::string::npos);
}

TEST_F(ValidLinksTest, LookupsByObjectTakeMatchingRulesInFileOrder) {
    ASSERT_TRUE(Load("<f name=\"ActionPartLink\">" + Pair("parentLink=\"0\"", "\\eScenes", "<ObjFilter>\\eDialogs</ObjFilter>") +
                     Pair("parentLink=\"1\"", "\\eActionParts", "<ObjFilter>\\eValues</ObjFilter><ObjFilter>\\eTexts</ObjFilter>") +
                     Pair("parentLink=\"0\"", "\\eActionParts", "<ObjFilter>\\eValues</ObjFilter><ObjFilter>\\eScenes</ObjFilter>") + "</f>"));
    const TTesObjRef part = Make(eActionParts, "part");
    // The first pair has another owner, and the third matches too but has its flag at 0; a true
    // flag therefore shows that the second pair, the earliest match, was taken.
    const ValidLink* rule = GetValidLinkRule(part, xn::ActionPartLink);
    ASSERT_NE(rule, nullptr);
    EXPECT_TRUE(rule->parentLink);
    // The tables of both matching rules are joined: eValues and eTexts from one, eValues and
    // eScenes from the other, with eValues kept once. eDialogs belongs to the pair that does not
    // match.
    EXPECT_EQ(GetValidTargetTables(part, xn::ActionPartLink), (std::unordered_set<int32_t>{eValues, eTexts, eScenes}));
    const TTesObjRef scene = Make(eScenes, "scene");
    // Nothing is found although the first pair names \eScenes as its owner: pairs of this field
    // are filed in the list for eActionParts, as PartLinks shows.
    EXPECT_EQ(GetValidLinkRule(scene, xn::ActionPartLink), nullptr);
    EXPECT_TRUE(GetValidTargetTables(scene, xn::ActionPartLink).empty());
}

TEST_F(ValidLinksTest, TargetsOfAnOwnerAreFoundOrMadeOnce) {
    TTesObjFilter owner;
    ASSERT_TRUE(owner.Parse(root.get(), "\\eActionParts"));
    std::vector<TTesObjFilter>& made = GetValidLinkTargets(owner, xn::ActionPartLink);
    EXPECT_TRUE(made.empty());
    // The same address and a count of one show that the second call found the entry made by the
    // first.
    EXPECT_EQ(&GetValidLinkTargets(owner, xn::ActionPartLink), &made);
    EXPECT_EQ(PartLinks().size(), 1u);
    ValidLink copy = PartLinks()[0];
    // Adding does not merge equal rules, so the copy becomes a second entry.
    ValidLinkVectorPushBack(PartLinks(), copy);
    EXPECT_EQ(PartLinks().size(), 2u);
}

} // namespace
