// The configuration commands as scripts call them: defaults stored for
// missing keys and read back in their kind, refused calls, and settings that
// a line break would split.

#include <fstream>
#include <sstream>

#include "CommandsFixture.h"
#include "commands/ConfigCommands.h"
#include "lua/TScriptValue.h"
#include "platform/TConfigFile.h"
#include "platform/tests/ScratchDir.h"

namespace {

using cmdtest::CommandsTest;

// Runs the configuration commands against a real settings file in a scratch directory. A script
// call goes through Run to the store set with SetEditorSettings, and the tests then look at the
// store's entry kinds or at the file's text. Reopen swaps in a new store over the same file, which
// shows what survives a restart.
class ConfigCommandsTest : public CommandsTest {
protected:
    void SetUp() override {
        CommandsTest::SetUp();
        RegisterConfigCommands();
        Reopen();
    }
    // The global pointer is cleared here because the store itself lives until the fixture is
    // destroyed.
    void TearDown() override {
        SetEditorSettings(nullptr);
        CommandsTest::TearDown();
    }
    // A new store over the file, as the next start of the editor reads it.
    void Reopen() {
        // The new store is built before the old one is destroyed, so it sees just what has already
        // been written to the file.
        settings = std::make_unique<TConfigFile>(wxString::FromStdString(Path()), false);
        SetEditorSettings(settings.get());
    }
    std::string Path() const { return dir / "teseditor.ini"; }
    std::string FileText() const {
        std::ifstream in(Path());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // True when the script's assertion holds.
    bool Check(const std::string& script) { return Run("assert(" + script + ")"); }

    // Declared before the store, so the directory is destroyed after it.
    ScratchDir dir;
    std::unique_ptr<TConfigFile> settings;
};

TEST_F(ConfigCommandsTest, IntDefaultsAreStoredOnceAndReadBackAsIntegers) {
    EXPECT_TRUE(Check("cfgInt('K', 5) == 5"));
    EXPECT_EQ(settings->HasKey(L"K"), TConfigEntry::kInt);
    // The entry exists by now, so the default 7 is ignored and the stored 5 comes back.
    EXPECT_TRUE(Check("cfgInt('K', 7) == 5"));
    // In Lua 5 == 5.0 holds, so the comparisons above can't tell an integer from a float.
    EXPECT_TRUE(Check("math.type(cfgInt('K')) == 'integer'"));
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(ConfigCommandsTest, BoolDefaultsAreStoredAsTheIntOneUntilTheFileIsReadAgain) {
    EXPECT_TRUE(Check("cfgBool('Flag', true) == true"));
    EXPECT_NE(FileText().find("Flag=1"), std::string::npos);
    // The entry in memory is the integer 1. After Reopen the same text, Flag=1, is read as a
    // boolean.
    EXPECT_TRUE(Check("math.type(cfgRead('Flag')) == 'integer' and cfgRead('Flag') == 1"));
    Reopen();
    EXPECT_TRUE(Check("cfgRead('Flag') == true"));
    settings->SetInt(L"Two", 2);
    EXPECT_TRUE(Check("cfgBool('Two') == true"));
}

TEST_F(ConfigCommandsTest, StringsOfNumbersAndReadsOfEveryKind) {
    settings->SetInt(L"Three", 3);
    settings->SetDouble(L"Tenth", 0.1);
    settings->SetString(L"Name", L"Robin");
    EXPECT_TRUE(Check("cfgString('Three') == '3'"));
    EXPECT_TRUE(Check("cfgString('Tenth') == '0.100000'"));
    EXPECT_TRUE(Check("cfgRead('Name') == 'Robin'"));
    // The value comes back near 0.1 but not equal to it, as with a number rounded to single
    // precision, so scripts need a tolerance.
    EXPECT_TRUE(Check("cfgRead('Tenth') ~= 0.1 and math.abs(cfgRead('Tenth') - 0.1) < 1e-7"));
    EXPECT_TRUE(Check("cfgString('New', 'x y') == 'x y'"));
    EXPECT_EQ(settings->HasKey(L"New"), TConfigEntry::kString);
}

TEST_F(ConfigCommandsTest, AStringEntryIsNoIntAndADefaultReplacesIt) {
    settings->SetString(L"S", L"text");
    EXPECT_FALSE(Run("cfgInt('S')"));
    // A default replaces an entry of the wrong kind, while an existing int entry keeps its value.
    EXPECT_TRUE(Check("cfgInt('S', 4) == 4"));
    EXPECT_EQ(settings->HasKey(L"S"), TConfigEntry::kInt);
}

TEST_F(ConfigCommandsTest, MissingKeysAndWrongCallsFail) {
    EXPECT_FALSE(Run("cfgRead('Missing')"));
    EXPECT_TRUE(Logged("Can't read key of unknown type: Missing"));
    EXPECT_TRUE(Logged("Failed to execute command cfgRead"));
    for (const char* call : {"cfgString('Missing')", "cfgInt('Missing')", "cfgBool('Missing')"})
        EXPECT_FALSE(Run(call)) << call;
    EXPECT_FALSE(Run("cfgRead('K', 1)"));
    EXPECT_TRUE(Logged("Invalid syntax for command cfgRead"));
    EXPECT_FALSE(Run("cfgInt('K', 'five')"));
    // Failed reads leave no entry behind.
    EXPECT_EQ(settings->HasKey(L"Missing"), 0);
}

TEST_F(ConfigCommandsTest, LineBreaksInKeysOrValuesAreNotStored) {
    // The script gets its default back even though nothing is stored. Written raw, the value would
    // add a [General] line and a LanguageFile setting to the file.
    EXPECT_TRUE(Check("cfgString('Note', 'a\\n[General]\\nLanguageFile=x') == 'a\\n[General]\\nLanguageFile=x'"));
    EXPECT_TRUE(Check("cfgInt('A\\n[General]\\nLanguageFile', 3) == 3"));
    EXPECT_TRUE(Logged("may not hold a line break"));
    EXPECT_EQ(FileText().find("LanguageFile"), std::string::npos);
    EXPECT_EQ(settings->HasKey(L"Note"), 0);
}

} // namespace
