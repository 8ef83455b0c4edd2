// The registry after the game's names are registered.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/schema/GameSchemaTable.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/XmlNames.h"

namespace {

int LookUp(const char* name) {
    return LookupXmlNameId(name, std::strlen(name));
}

} // namespace

TEST(GameXmlNames, EveryGameIdHasItsName) {
    TTessarlineGame root;
    // Ids are consecutive from kFirstXmlId in table order, so an entry inserted in the middle
    // shifts the ids after it. The fixed checks below catch that.
    int id = gameschema::kFirstXmlId;
    for (const char* name : gameschema::XmlNames()) {
        ASSERT_STREQ(GetXmlName(id), name) << id;
        ++id;
    }
    EXPECT_STREQ(GetXmlName(209), "Text");
    EXPECT_STREQ(GetXmlName(961), "TessarlineAdventureMax");
}

// 0 and 962 border the used ids 1 to 961. Both give an empty string, not a null pointer.
TEST(GameXmlNames, IdsOutsideTheRegistryHaveEmptyNames) {
    TTessarlineGame root;
    EXPECT_STREQ(GetXmlName(0), "");
    EXPECT_STREQ(GetXmlName(962), "");
    EXPECT_TRUE(GetXmlNameString(962).IsEmpty());
}

// Text has ids 58 and 209. Looking up the name gives 209, yet id 58 keeps its name.
TEST(GameXmlNames, NameRegisteredTwiceLooksUpAsItsNewestId) {
    TTessarlineGame root;
    EXPECT_EQ(LookUp("Text"), 209);
    EXPECT_STREQ(GetXmlName(58), "Text");
    EXPECT_EQ(LookUp("Scenes"), 101);
    EXPECT_EQ(LookUp("DSunused"), 99);
}

TEST(GameXmlNames, ASecondRootRegistersNothingTwice) {
    TTessarlineGame first;
    ASSERT_EQ(GetXmlNameCount(), 961);
    TTessarlineGame second;
    RegisterXmlNames();
    EXPECT_EQ(GetXmlNameCount(), 961);
}
