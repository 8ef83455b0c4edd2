// The editor in English: every key its code, its data files and the field
// rows of the game's tables look up has a text in the English language file.

#include "application/GuiLanguageTable.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTypeGroup.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorData.h"
#include "files/ProjectFiles.h"
#include "platform/wxString.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

const std::string kEnglish = std::string(TES_SOURCE_DIR) + "/data/editor/xml/language.2.english.xml";

std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

bool IsTestPath(const std::filesystem::path& path) {
    for (const auto& part : path)
        if (part == "tests") return true;
    return false;
}

// Each key without its text, with the first place that asks for it.
using Missing = std::map<std::string, std::string>;

void Check(const std::string& key, const std::string& where, Missing& missing) {
    const std::string bare = !key.empty() && key[0] == '#' ? key.substr(1) : key;
    if (GuiTexts().Find(bare) == nullptr) missing.emplace(key, where);
}

std::string Listed(const Missing& missing) {
    std::string out;
    for (const auto& [key, where] : missing)
        out += key + " (" + where + ")\n";
    return out;
}

class EditorEnglishTexts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadLanguageFile(kEnglish.c_str())); }
    void TearDown() override { GuiTexts().Clear(); }
};

bool IsWordCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

size_t SkipSpace(const std::string& text, size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0)
        ++at;
    return at;
}

// The end of the string literal whose opening quote stands at open (the
// offset of its closing quote); npos when it does not close.
size_t LiteralEnd(const std::string& text, size_t open) {
    for (size_t at = open + 1; at < text.size(); ++at) {
        if (text[at] == '\\') {
            ++at;
            continue;
        }
        if (text[at] == '"') return at;
        if (text[at] == '\n') return std::string::npos;
    }
    return std::string::npos;
}

// Each literal handed as it stands to tr or to the helpers that look a key
// up the same way: tr("Key"), Tr(L"Key"), TranslateText("Key").
void TrLiterals(const std::string& text, const std::function<void(const std::string&)>& found) {
    for (const std::string call : {"tr(", "Tr(", "TranslateText("}) {
        for (size_t at = text.find(call); at != std::string::npos; at = text.find(call, at + call.size())) {
            if (at > 0 && IsWordCharacter(text[at - 1])) continue;
            size_t open = SkipSpace(text, at + call.size());
            if (open < text.size() && text[open] == 'L') ++open;
            if (open >= text.size() || text[open] != '"') continue;
            const size_t close = LiteralEnd(text, open);
            if (close == std::string::npos) continue;
            const size_t after = SkipSpace(text, close + 1);
            if (after < text.size() && text[after] == ')') found(text.substr(open + 1, close - open - 1));
        }
    }
}

// Each "#Key" literal; one with a name appended ("#Table" + name) is only a
// key's start.
void HashKeys(const std::string& text, const std::function<void(const std::string&)>& found) {
    for (size_t at = text.find("\"#"); at != std::string::npos; at = text.find("\"#", at + 1)) {
        size_t end = at + 2;
        if (end >= text.size() || std::isalpha(static_cast<unsigned char>(text[end])) == 0) continue;
        while (end < text.size() && (IsWordCharacter(text[end]) || text[end] == '%'))
            ++end;
        if (end >= text.size() || text[end] != '"') continue;
        const size_t after = SkipSpace(text, end + 1);
        if (after < text.size() && text[after] == '+') continue;
        found(text.substr(at + 1, end - at - 1));
        at = end;
    }
}

// The editor's code: the literal handed to tr, and every "#" key written as
// a literal, which the code hands to tr through its helpers (menus, panel
// captions, dialog titles).
TEST_F(EditorEnglishTexts, EveryKeyTheEditorsCodeLooksUpHasAText) {
    Missing missing;
    size_t seen = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(TES_SOURCE_DIR) + "/tesedit4")) {
        const std::filesystem::path& path = entry.path();
        if (!entry.is_regular_file() || IsTestPath(path)) continue;
        if (path.extension() != ".cpp" && path.extension() != ".h") continue;
        const std::string text = FileText(path);
        const std::string where = path.filename().string();
        const auto check = [&](const std::string& key) {
            Check(key, where, missing);
            ++seen;
        };
        TrLiterals(text, check);
        HashKeys(text, check);
    }
    EXPECT_GT(seen, 200u) << "the walk found the editor's sources";
    EXPECT_TRUE(missing.empty()) << Listed(missing);
}

// The scanner finds the keys as the code writes them, and no key in a
// literal that only starts one.
TEST(EditorEnglishTextsScan, FindsTheKeysAsTheCodeWritesThem) {
    const std::string code = "tr(\"A\"); x_tr(\"B\"); tr( L\"C\\\"q\" ); tr(\"D\" + s); Tr(L\"G\");\n"
                             "TranslateText(\"H\"); MyTranslateText(\"I\");\n"
                             "f(\"#E\"); g(\"#Table\" + name); h(L\"#F%s\", x); i(\"#1\");";
    std::vector<std::string> keys;
    const auto found = [&](const std::string& key) { keys.push_back(key); };
    TrLiterals(code, found);
    HashKeys(code, found);
    EXPECT_EQ(keys, (std::vector<std::string>{"A", "C\\\"q", "G", "H", "#E", "#F%s"}));
}

// The data files: group and field labels, the position labels of the action
// parts, and the "#" names of actions and action parts.
TEST_F(EditorEnglishTexts, EveryLabelKeyOfTheEditorsDataFilesHasAText) {
    const std::regex label(R"re(\b(?:label|pointlabel|name)="(#[^"]*)")re");
    const std::regex plainLabel(R"re(\b(?:label|pointlabel)="([^"#][^"]*)")re");
    Missing missing;
    size_t seen = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(TES_SOURCE_DIR) + "/data/editor/xml")) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".xml" || name.rfind("language.", 0) == 0) continue;
        const std::string text = FileText(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), label), end; it != end; ++it) {
            Check((*it)[1].str(), name, missing);
            ++seen;
        }
        // A label without "#" is shown as it stands.
        for (std::sregex_iterator it(text.begin(), text.end(), plainLabel), end; it != end; ++it)
            ADD_FAILURE() << name << ": label \"" << (*it)[1].str() << "\" is not a key";
    }
    EXPECT_GT(seen, 400u) << "the walk found the data files' labels";
    EXPECT_TRUE(missing.empty()) << Listed(missing);
}

// A field row reads "#V" and the field's name, for every field the Game
// page's panel shows of any table; a table's row reads its "#Table" key.
TEST_F(EditorEnglishTexts, EveryFieldAndTableRowOfTheGamesTablesHasALabel) {
    InstallProjectFormatHooks();
    TTessarlineGame root;
    SetTessarline(&root);
    const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
    ASSERT_TRUE(
        LoadProject(&root, wxString::FromStdString(demo), wxString(), 0, 2, nullptr, nullptr, nullptr));
    Missing missing;
    size_t fields = 0;
    for (int32_t table = -1; table < TTessarline::kTableCount; ++table) {
        const TTypeGroup* schema = root.GetTableSchema(table);
        if (schema == nullptr) continue;
        for (const TFieldDef& def : schema->GetFields()) {
            if (!def.IsPresent() || !def.MatchesMode(false)) continue;
            Check("#V" + std::string(GetXmlNameString(def.GetFieldId()).ToUtf8()),
                  "table " + std::to_string(table), missing);
            ++fields;
        }
    }
    // The Game page's table rows read "#Table" and the table's name.
    for (int32_t table = -1; table < TTessarline::kTableCount; ++table)
        Check("#Table" + std::string(root.GetTableNameWx(table).ToUtf8()), "table row", missing);
    SetTessarline(nullptr);
    EXPECT_GT(fields, 300u);
    EXPECT_TRUE(missing.empty()) << Listed(missing);
}

} // namespace
