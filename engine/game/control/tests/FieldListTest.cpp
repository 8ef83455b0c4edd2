/*
 * Checks the text FieldListText makes of a fresh game root by cutting it into lines and reading
 * the table headers and the field lines under them. Both tests build their own root and share only
 * Lines.
 */
#include "game/control/FieldList.h"
#include "data/schema/TTessarlineGame.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// A line break at the very end of the text adds no empty line, since getline then has nothing more
// to read.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(FieldList, HoldsEveryTableWithItsFields) {
    TTessarlineGame root;
    const std::vector<std::string> lines = Lines(FieldListText(root).ToUtf8());
    std::vector<std::string> headers;
    for (const std::string& line : lines)
        if (line.rfind("Table: ", 0) == 0) headers.push_back(line);
    // Stops the test before headers[44] is read from a shorter list; -1 and 0 to 43 make 45.
    ASSERT_EQ(headers.size(), 45u);
    EXPECT_EQ(lines[0], "Table: -1 game");
    EXPECT_EQ(headers[1], "Table: 0 Characters");
    EXPECT_EQ(headers[44].rfind("Table: 43 ", 0), 0u);
}

TEST(FieldList, AFieldLineShowsItsDescriptorAndNameWithoutTheTablePrefix) {
    TTessarlineGame root;
    const std::vector<std::string> lines = Lines(FieldListText(root).ToUtf8());
    // GameWindowResolution (126): a point field of the game object, stored in
    // projects from version 1 on.
    bool found = false;
    for (const std::string& line : lines) {
        if (line.find(" 126 ") == std::string::npos || line.find("GameWindowResolution") == std::string::npos)
            continue;
        found = true;
        EXPECT_EQ(line.substr(line.size() - std::string("GameWindowResolution WindowResolution").size()),
                  "GameWindowResolution WindowResolution");
    }
    EXPECT_TRUE(found);
    // An active table's fields lose the special prefix length: ActiveTexts (24) drops 4.
    bool activeText = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("Table: 24 ", 0) != 0) continue;
        // The line after the header must exist and must not be the next table's header, or there
        // is no field to look at.
        activeText = i + 1 < lines.size() && lines[i + 1].rfind("Table: ", 0) != 0;
        if (!activeText) break;
        const std::string& field = lines[i + 1];
        const size_t blank = field.rfind(' ');
        const std::string shortName = field.substr(blank + 1);
        // Takes the last word but one. In "x Abcdef ef" the last blank is at 8 and the one before
        // at 1, which gives 6 characters from 2, "Abcdef"; without its first 4 it equals "ef".
        const std::string fullName =
            field.substr(field.rfind(' ', blank - 1) + 1, blank - field.rfind(' ', blank - 1) - 1);
        EXPECT_EQ(fullName.substr(4), shortName);
    }
    EXPECT_TRUE(activeText);
}

} // namespace
