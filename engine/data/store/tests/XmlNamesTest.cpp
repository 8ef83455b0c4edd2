/*
 * Checks the registry that maps XML names to numeric ids and back. The fixture registers the
 * shared test names before each test, and tests that add names count on from GetXmlNameCount()
 * because new ids must follow the last one. Lookups go by bytes and length through Lookup, or by
 * wide string.
 */
#include <cstring>

#include "StoreFixture.h"
#include "data/store/XmlNames.h"

using namespace storetest;

namespace {

int32_t Lookup(const char* name) {
    return LookupXmlNameId(name, std::strlen(name));
}

class XmlNamesTest : public testing::Test {
protected:
    XmlNamesTest() { RegisterTestNames(); }
};

} // namespace

TEST_F(XmlNamesTest, BuiltinNamesFillIdsOneTo99) {
    EXPECT_STREQ(GetXmlName(13), "id");
    EXPECT_STREQ(GetXmlName(58), "Text");
    // Read here at id 59, yet the lookup below gives 99: a repeated name resolves to its later id.
    EXPECT_STREQ(GetXmlName(59), "DSunused");
    EXPECT_STREQ(GetXmlName(0), "");
    EXPECT_STREQ(GetXmlName(GetXmlNameCount() + 1), "");
    EXPECT_EQ(Lookup("LinkAny"), 36);
    EXPECT_EQ(Lookup("DSunused"), 99);
    EXPECT_EQ(Narrow(GetXmlNameString(15)), "Link");
    EXPECT_EQ(Narrow(GetXmlNameString(-3)), "");
}

// T5a gives 99 because 'a' lies 49 above '0': 5 * 10 + 49.
TEST_F(XmlNamesTest, TNumberFormNeedsMoreThanTwoBytes) {
    struct Case {
        const char* name;
        int32_t id;
    } cases[] = {
        {"T700", 700},              // no registry lookup, whether or not 700 exists
        {"T12", 12},   {"T5a", 99}, // every byte counts as a digit
        {"T7", -1},                 // looked up by name
        {"Tx12", -1},  {"NoSuchName", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Lookup(c.name), c.id) << c.name;
    // The wide lookup does not take the T-number form.
    EXPECT_EQ(LookupXmlNameIdWx(wxString(L"T700")), -1);
    EXPECT_EQ(LookupXmlNameIdWx(wxString(L"Children")), kChildren);
}

TEST_F(XmlNamesTest, OutOfOrderIdFailsAndChangesNothing) {
    LogCapture log;
    int32_t count = GetXmlNameCount();
    // The next id in order is count + 1, so this one would leave a gap.
    EXPECT_FALSE(AddXMLName("Late", count + 2));
    EXPECT_TRUE(log.Contains("AddXMLName failed: Late"));
    EXPECT_EQ(GetXmlNameCount(), count);
    EXPECT_EQ(Lookup("Late"), -1);
}

// A name registered again keeps both ids readable and looks up as the later.
TEST_F(XmlNamesTest, RepeatedNameLooksUpAsLaterId) {
    int32_t count = GetXmlNameCount();
    ASSERT_TRUE(AddXMLName("Again", count + 1));
    ASSERT_TRUE(AddXMLName("Again", count + 2));
    EXPECT_STREQ(GetXmlName(count + 1), "Again");
    EXPECT_STREQ(GetXmlName(count + 2), "Again");
    EXPECT_EQ(Lookup("Again"), count + 2);
}

TEST_F(XmlNamesTest, BytesAbove127AreHashedAndFound) {
    int32_t count = GetXmlNameCount();
    // The literal is split because a hex escape takes every hex digit that follows; unsplit, the e
    // would join \x9f.
    ASSERT_TRUE(AddXMLName("Gr\xc3\xb6\xc3\x9f"
                           "e",
                           count + 1));
    EXPECT_EQ(Lookup("Gr\xc3\xb6\xc3\x9f"
                     "e"),
              count + 1);
}
