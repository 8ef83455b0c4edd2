/*
 * Checks that each TXMLValue constructor picks the right kind and fills the matching field, and
 * how a path is stored relative to a base. The argument's type selects the kind, so literals that
 * convert easily to bool are tried on purpose. Paths are stored with forward slashes.
 */
#include "platform/TXMLValue.h"
#include "WxText.h"

#include "platform/wxFileName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(TXMLValueTest, EachConstructorSetsItsKindAndField) {
    EXPECT_EQ(TXMLValue().kind, XmlValueNone);

    TXMLValue flag(true);
    EXPECT_EQ(flag.kind, XmlValueBool);
    EXPECT_TRUE(flag.flag);

    // Beyond the 32-bit range, so a narrower field would change the value.
    TXMLValue integer(int64_t{-5000000000});
    EXPECT_EQ(integer.kind, XmlValueInteger);
    EXPECT_EQ(integer.integer, -5000000000);
    EXPECT_EQ(TXMLValue(7).integer, 7); // a plain int is an integer, not a bool

    TXMLValue number(2.5f);
    EXPECT_EQ(number.kind, XmlValueFloat);
    EXPECT_EQ(number.number, 2.5f);

    TXMLValue text(L"abc"); // a wide literal is text, not a bool
    EXPECT_EQ(text.kind, XmlValueText);
    EXPECT_EQ(text.text.ToUtf8(), "abc");
    EXPECT_TRUE(text.path.IsEmpty());
}

TEST(TXMLValueTest, PathWithoutBase) {
    TXMLValue value{wxFileName(W("data/a.png"))};
    EXPECT_EQ(value.kind, XmlValuePath);
    EXPECT_EQ(value.path.ToUtf8(), "data/a.png");
    EXPECT_TRUE(value.text.IsEmpty());

    TXMLValue empty{wxFileName(wxString())};
    EXPECT_EQ(empty.kind, XmlValuePath);
    EXPECT_TRUE(empty.path.IsEmpty());
}

TEST(TXMLValueTest, PathRelativeToBase) {
    struct Case {
        const char* path;
        const char* base;
        const char* stored;
    };
    // No file needs to exist. The base loses its last part, leaving /p/game, and
    // /p/game/data/a.png is stored as data/a.png.
    const Case cases[] = {
        {"/p/game/data/a.png", "/p/game/base.txt", "data/a.png"}, // a file base counts with its folder
        {"\\p\\game\\data\\a.png", "/p/game/base.txt", "data/a.png"},
        {"data/a.png", "", "data/a.png"},
        {"", "/p/game/base.txt", ""},
        {"/other/x.png", "/p/game/base.txt", "/other/x.png"}, // outside the base: kept whole
    };
    for (const Case& c : cases) {
        TXMLValue value(wxFileName(W(c.path)), W(c.base));
        EXPECT_EQ(value.kind, XmlValuePath) << c.path;
        EXPECT_EQ(value.path.ToUtf8(), c.stored) << c.path << " against " << c.base;
    }
}

// The folder must exist while the constructor runs. Taken as a file, the base would count with its
// parent and the folder's own name would stay in front of pics/a.png. Removal comes before the
// check, so a failure leaves nothing behind.
TEST(TXMLValueTest, ExistingDirectoryBaseCountsWhole) {
    fs::path dir = fs::temp_directory_path() / ("tes-xmlvalue-" + std::to_string(getpid()));
    fs::create_directories(dir);
    TXMLValue value(wxFileName(W(dir.string() + "/pics/a.png")), W(dir.string()));
    fs::remove_all(dir);
    EXPECT_EQ(value.path.ToUtf8(), "pics/a.png");
}

TEST(TXMLValueTest, CopiesShareNothingVisible) {
    TXMLValue original(W("text"));
    TXMLValue copy = original;
    copy.text += L"!";
    EXPECT_EQ(original.text.ToUtf8(), "text");
    EXPECT_EQ(copy.text.ToUtf8(), "text!");
}

} // namespace
