// The editor's data side started and torn down over a program folder of its
// own: the language choice and what it stores, the definition tables (each
// missing in turn), settings refused for their line breaks, and the check of
// project-relative paths.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "application/EditorStart.h"
#include "application/GuiLanguageTable.h"
#include "data/store/TTesObjRef.h"
#include "data/schema/GameTables.h"
#include "data/schema/TextLookup.h"
#include "datalayer/ActionDefinitions.h"
#include "datalayer/EditorCursors.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TDefinitionNode.h"
#include "datalayer/ValidLinks.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "platform/TConfigFile.h"
#include "platform/Log.h"
#include "platform/tests/LogCapture.h"
#include "platform/tests/ScratchDir.h"
#include "platform/wxString.h"
#include "text/TextLanguages.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the line ends as written, so the tests see a CR where the file has one.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test its own program folder and settings folder, so starts neither read nor change
// the user's files. The scratch folders are members and outlive TearDown, whose shutdown still
// writes the settings file.
class EditorStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldLevel = GetLogLevel();
        m_oldDir = fs::current_path();
        SetLogLevel(2);
        // Leads the settings file into the scratch folder, where Ini() looks for it; this has to
        // stand before any start.
        setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
        // The last argument 0 keeps an audio driver the environment already names.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        fs::create_directories(Program() / "lua");
        // A copy, because one test moves the tables away in turn.
        fs::copy(TES_EDITOR_DATA "/xml", Program() / "xml");
        std::ofstream(Program() / "lua" / "createTemplate.lua") << "-- nothing\n";
        RegisterEditorStartHooks();
    }
    void TearDown() override {
        // Shuts down while the hooks, the working folder and XDG_DATA_HOME are still those of the
        // test; the teardown asks the hooks for the language name and writes the settings.
        if (m_started) ShutdownEditorData();
        // Drops hooks a test installed, which may hold references to its local variables.
        SetEditorStartHooks({});
        fs::current_path(m_oldDir);
        unsetenv("XDG_DATA_HOME");
        SetLogLevel(m_oldLevel);
    }
    fs::path Program() const { return fs::path(program.Path()) / "editor"; }
    fs::path Ini() const { return fs::path(home.Path()) / "Tessarline Editor" / "teseditor.ini"; }
    void WriteIni(const std::string& text) {
        fs::create_directories(Ini().parent_path());
        std::ofstream(Ini()) << text;
    }
    bool Start() {
        // Set before the start and whatever its result: a failed start still leaves the root and
        // settings behind, which need the shutdown.
        m_started = true;
        return InitEditorDataAt(wxString::FromStdString(Program().string()));
    }
    void Stop() {
        // Cleared so that TearDown does not shut down a second time.
        m_started = false;
        ShutdownEditorData();
    }
    bool Logged(const std::string& text) { return log.Text().find(text) != std::string::npos; }

    ScratchDir home;
    ScratchDir program;
    LogCapture log;

private:
    int m_oldLevel = 0;
    fs::path m_oldDir;
    bool m_started = false;
};

TEST_F(EditorStartupTest, WithoutSettingsTheEnglishFileLoadsAndOnlyTheTeardownWrites) {
    EXPECT_TRUE(Start());
    EXPECT_TRUE(Logged("xml/language.2.english.xml'..."));
    EXPECT_EQ(tr("#OK"), "OK");
    EXPECT_FALSE(fs::exists(Ini()));
    EXPECT_TRUE(Logged("Finished sorting action parts."));
    EXPECT_TRUE(Logged("Successfully loaded 'xml/validlinks.xml'."));
    EXPECT_EQ(GetEditorCursor(kCursorPipette)->hotY, 14);
    Stop();
    const std::string ini = Slurp(Ini());
    const size_t used = ini.find("UsedActionParts=");
    ASSERT_NE(used, std::string::npos) << ini;
    // "UsedActionParts=" is 16 characters long, so a line end right behind it means that the key
    // was written with an empty value.
    EXPECT_TRUE(ini[used + 16] == '\r' || ini[used + 16] == '\n') << ini;
    EXPECT_EQ(GetTessarline(), nullptr);
}

TEST_F(EditorStartupTest, ATextReadsItsWordingInTheEditedLanguageThroughTheSchema) {
    ASSERT_TRUE(Start());
    TTessarline* data = GetTessarline();
    ASSERT_NE(data, nullptr);
    TTesObjRef text = data->CreateObject(eTexts, TTesObjRef(), -1, true);
    TTextRecord record;
    record.text = TUtf8String::FromCStr("Butterfly");
    // The lookup goes by language, so the record has to carry the current one to be found.
    record.language = GetCurrentLanguage();
    text.SetRecordList(xn::TextTextLanguages, TRecordList{record}, kSetAlways);
    EXPECT_EQ(GetTextInCurrentLanguage(text).ToUtf8(), std::string("Butterfly"));
}

TEST_F(EditorStartupTest, TheLanguageChoiceFollowsTheSettings) {
    struct Case {
        const char* ini;
        const char* loaded;
        const char* stored;
    };
    // A known language name picks its file, an unknown one falls back to English, and a
    // LanguageFile entry wins over Language. The last case has no stored text to look for.
    const Case cases[] = {
        {"[General]\nLanguage=Français\n", "xml/language.4.french.xml", "LanguageFile=language.4.french.xml"},
        {"[General]\nLanguage=klingon\n", "xml/language.2.english.xml", "LanguageFile=language.2.english.xml"},
        {"[General]\nLanguageFile=mine.xml\nLanguage=deutsch\n", "xml/mine.xml", nullptr},
    };
    for (const Case& c : cases) {
        // Replaces the file that the previous round's teardown wrote, so no choice carries over.
        WriteIni(c.ini);
        // A capture for each round keeps messages of an earlier start from satisfying the
        // searches.
        LogCapture capture;
        Start();
        EXPECT_NE(capture.Text().find(std::string(c.loaded) + "'..."), std::string::npos) << c.ini << capture.Text();
        Stop();
        if (c.stored) EXPECT_NE(Slurp(Ini()).find(c.stored), std::string::npos) << c.ini << Slurp(Ini());
        // Only the English file ships so far.
        const bool english = std::string(c.loaded).find("english") != std::string::npos;
        // Compares two truths: the failure message has to be absent for the English file and
        // present for the others, which is why the result of Start is not checked.
        EXPECT_EQ(capture.Text().find(std::string("Failed to load '") + c.loaded + "'") == std::string::npos, english)
            << c.ini;
    }
}

TEST_F(EditorStartupTest, AMissingTableEndsTheStartAndLaterLookupsAnswerNone) {
    // Listed in loading order; the checks on the index below depend on it.
    const char* files[] = {"structures.xml", "actions.xml", "actionParts.xml", "validlinks.xml"};
    const char* messages[] = {"Failed to load 'xml/structures.xml'", "Failed to load 'xml/actions.xml'",
                              "Failed to load 'xml/actionParts.xml'", "Could not load 'xml/validlinks.xml'."};
    for (size_t i = 0; i < 4; ++i) {
        const fs::path file = Program() / "xml" / files[i];
        // Outside the xml folder but within the same scratch folder, so the rename stays a plain
        // move.
        const fs::path aside = Program() / "aside.xml";
        fs::rename(file, aside);
        LogCapture capture;
        EXPECT_FALSE(Start()) << files[i];
        EXPECT_NE(capture.Text().find(messages[i]), std::string::npos) << files[i];
        // The sorting message comes once the action parts are loaded, so it appears only when the
        // last table, the valid links, is the missing one.
        EXPECT_EQ(capture.Text().find("Finished sorting action parts.") != std::string::npos, i == 3) << files[i];
        // The editor runs on: its root, settings and commands are there.
        ASSERT_NE(GetTessarline(), nullptr);
        EXPECT_NE(GetEditorSettings(), nullptr);
        TTesObjRef action = GetTessarline()->CreateObject(eActions, TTesObjRef(), -1, true);
        TTesObjRef part = GetTessarline()->CreateObject(eActionParts, TTesObjRef(), -1, true);
        // The start ends at the first missing table, so the link rules are absent too, although
        // their own file is in place.
        if (i < 3) {
            EXPECT_EQ(FindActionPartDefinition(5), nullptr) << files[i];
            EXPECT_EQ(GetValidLinkRule(part, xn::ActionPartLink), nullptr) << files[i];
        }
        // An action's structure needs only the first two tables; with actionParts.xml missing,
        // nothing is claimed about it.
        if (i < 2) EXPECT_EQ(FindActionStructure(action), nullptr) << files[i];
        Stop();
        // Put back so that the next round misses one table only.
        fs::rename(aside, file);
    }
}

TEST_F(EditorStartupTest, EveryActionPartOfTheDemoFindsItsDefinition) {
    ASSERT_TRUE(Start());
    // The commands of the demo's built-in parts; its custom part belongs to
    // its plug-in.
    for (int32_t command : {5, 6, 13, 23, 30, 46, 66, 69, 70, 138, 146, 153}) {
        const TDefinitionNode* definition = FindActionPartDefinition(command);
        ASSERT_NE(definition, nullptr) << command;
        // A name without a wording would come back unchanged, so the two have to differ.
        EXPECT_NE(tr(definition->name), definition->name) << definition->name;
    }
    TTesObjRef action = GetTessarline()->CreateObject(eActions, TTesObjRef(), -1, true);
    EXPECT_NE(FindActionStructure(action), nullptr);
    EXPECT_FALSE(Logged("Invalid")) << log.Text();
    TTesObjRef part = GetTessarline()->CreateObject(eActionParts, TTesObjRef(), -1, true);
    EXPECT_NE(GetValidLinkRule(part, xn::ActionPartLink), nullptr);
}

TEST_F(EditorStartupTest, SettingsWithLineBreaksAreRefused) {
    // The teardown stores the current text language's name, which a project
    // brings: a name with line breaks must not add keys of its own.
    TEditorStartHooks hooks;
    // Stored raw, this name would open a second [General] section and set LanguageFile in it. The
    // hook is asked during the teardown, so the direct calls below test the same refusal earlier.
    hooks.textLanguageName = [](wxString& name) {
        name = L"Eng\n[General]\nLanguageFile=x";
        return true;
    };
    SetEditorStartHooks(hooks);
    Start();
    TConfigFile* settings = GetEditorSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(StoreEditorSetting(*settings, L"General/TextLanguage", L"Eng\n[General]\nLanguageFile=x"));
    EXPECT_FALSE(StoreEditorSetting(*settings, L"General/A\rB", L"v"));
    // The accepted value goes in before Stop, so that the refused name from the hook has something
    // it could overwrite.
    EXPECT_TRUE(StoreEditorSetting(*settings, L"General/TextLanguage", L"English"));
    Stop();
    const std::string ini = Slurp(Ini());
    EXPECT_EQ(ini.find("LanguageFile=x"), std::string::npos) << ini;
    // Looks for a second [General] from one character past the first.
    EXPECT_EQ(ini.find("[General]", ini.find("[General]") + 1), std::string::npos) << ini;
    // The refused name leaves the one stored before.
    EXPECT_NE(ini.find("TextLanguage=English"), std::string::npos) << ini;
    EXPECT_TRUE(Logged("may not hold a line break"));
}

// Runs without starting the data side: the check needs just the two hooks, and TearDown then skips
// the shutdown.
TEST_F(EditorStartupTest, ProjectRelativePathsNeedASavedProjectAndAPathInsideIt) {
    std::vector<std::string> shown;
    wxString project;
    // Without loaded texts a message shows its key, which the comparison at the end expects; an
    // earlier test in the process may have filled the table.
    GuiTexts().Clear();
    TEditorStartHooks hooks;
    // Captured by reference, so the assignment further down changes what the hook answers without
    // installing it again.
    hooks.projectFilePath = [&] { return project; };
    hooks.showMessage = [&](const std::string& text, const std::string&) { shown.push_back(text); };
    SetEditorStartHooks(hooks);
    EXPECT_FALSE(CheckProjectRelativePath(L"music/a.ogg"));
    project = L"/games/demo/game.ked";
    EXPECT_FALSE(CheckProjectRelativePath(L"../music/a.ogg"));
    EXPECT_FALSE(CheckProjectRelativePath(L"/music/a.ogg"));
    EXPECT_TRUE(CheckProjectRelativePath(L"music/a.ogg"));
    EXPECT_TRUE(CheckProjectRelativePath(L"a.ogg"));
    // One message for each refusal, in call order: the unsaved project, the path climbing out with
    // "..", and the one starting with a slash. The two accepted paths add none.
    EXPECT_EQ(shown, (std::vector<std::string>{"#MsgPathNotSaved", "#MsgPathIsAbsolute", "#MsgPathIsAbsolute"}));
}

} // namespace
