/*
 * Checks the language table, the lookups by id and the choice of a language from the environment.
 * Ids are not row numbers, and two of them occur twice, so the tests fix both the numbering and
 * which of two equal ids wins. Detection reads LANGUAGE and LANG, which belong to the whole
 * process; a fixture saves them before the test and puts them back after it.
 */
#include "platform/Languages.h"

#include "platform/wxString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

TEST(LanguagesTest, TableHas234RowsWithTheirIds) {
    auto table = GetLanguageTable();
    ASSERT_EQ(table.size(), 234u);
    // ids run k + 2 up to row 165; the two sr_YU rows repeat 166 and 167;
    // from row 168 on the id is the row number
    for (size_t k = 0; k < table.size(); ++k) {
        // Row 164 has id 164 + 2 = 166 and row 166 has id 166 again; rows 165 and 167 share 167 in
        // the same way.
        int expected = k <= 165 ? static_cast<int>(k) + 2 : static_cast<int>(k);
        EXPECT_EQ(table[k].id, expected) << "row " << k;
    }
    EXPECT_STREQ(table[0].code, "ab");
    EXPECT_STREQ(table[233].name, "Zulu");
}

// An unknown id gives empty strings, not an error. An empty code alone does not mark an unknown
// id, since 122 has a name without a code. The highest id is 233, although the table has 234 rows.
TEST(LanguagesTest, LookupsById) {
    struct Case {
        int id;
        const char* code;
        const char* name;
    };
    const Case cases[] = {
        {2, "ab", "Abkhazian"},
        {89, "de_DE", "German"},
        {166, "sr_RS", "Serbian (Cyrillic)"}, // the first of two rows with this id
        {167, "sr_RS@latin", "Serbian (Latin)"},
        {122, "", "Konkani"},
        {233, "zu", "Zulu"},
        {0, "", ""},
        {1, "", ""},
        {234, "", ""},
        {-1, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetLanguageCodeByIndex(c.id).ToUtf8(), c.code) << c.id;
        EXPECT_EQ(GetLanguageName(c.id).ToUtf8(), c.name) << c.id;
    }
}

class DetectUserLanguageTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedLanguage_ = Read("LANGUAGE");
        savedLang_ = Read("LANG");
    }
    void TearDown() override {
        Restore("LANGUAGE", savedLanguage_);
        Restore("LANG", savedLang_);
    }
    // Returns a copy, because a later setenv may invalidate the pointer from getenv. No value
    // means unset, which Restore must tell from set but empty.
    static std::optional<std::string> Read(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    std::optional<std::string> savedLanguage_;
    std::optional<std::string> savedLang_;
};

// A LANGUAGE with text decides alone: "de_DE:en" matches no row and gives 0, without falling back
// to the valid LANG beside it.
TEST_F(DetectUserLanguageTest, FromTheEnvironment) {
    struct Case {
        const char* language; // null: unset
        const char* lang;
        int id;
    };
    const Case cases[] = {
        {nullptr, "de_DE.UTF-8", 89},
        {nullptr, "de_DE", 89},
        {nullptr, "C.UTF-8", 0},
        {nullptr, "de_DE.utf8", 0}, // only ".UTF-8" is removed, case-sensitively
        {nullptr, "sr_YU", 166},
        {nullptr, "DE_de", 0},
        {"de_DE:en", "de_DE", 0}, // a list is not split
        {"fr_FR", "de_DE", 80},
        {"", "de_DE.UTF-8", 89}, // an empty LANGUAGE counts as unset
        {nullptr, "", 0},        // never the rows whose code is empty
        {nullptr, ".UTF-8", 0},
        {nullptr, nullptr, 0},
    };
    for (const Case& c : cases) {
        // Both variables are set or unset for every case, so none inherits a value from the case
        // before.
        Restore("LANGUAGE", c.language ? std::optional<std::string>(c.language) : std::nullopt);
        Restore("LANG", c.lang ? std::optional<std::string>(c.lang) : std::nullopt);
        EXPECT_EQ(DetectUserLanguage(), c.id) << "LANGUAGE=" << (c.language ? c.language : "(unset)")
                                              << " LANG=" << (c.lang ? c.lang : "(unset)");
    }
}

} // namespace
