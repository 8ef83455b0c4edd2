// The options' settings apart from the dialog: defaults and fallbacks shared
// with the editor's start, colour texts, the log level, the UI-scale
// override, the write order, and the listing of GUI languages.

#include "application_dialogs/OptionSettings.h"
#include "platform/TConfigFile.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Parses the settings from memory, so the reading tests need no file.
TConfigFile Store(const std::string& text) {
    return TConfigFile::ParseText(text.data(), text.size(), false);
}

// The scale stands for the running UI scale, which is handed in separately from the stored text.
OptionValues Read(const std::string& text, float scale = 1.0f) {
    return ReadOptionValues(Store(text), scale);
}

TEST(OptionSettings, ColoursAreWrittenAsSixLowerCaseDigitsRedFirst) {
    // Red sits in the lowest byte: 10, 11 and 12 give 0a, 0b and 0c, each with its leading zero.
    EXPECT_EQ(ColorToHexText(10u | 11u << 8 | 12u << 16), "0a0b0c");
    // The top byte is not part of the text, so 0xFF000000 leaves no trace in it.
    EXPECT_EQ(ColorToHexText(255u | 8u << 8 | 0xFF000000u), "ff0800");
    EXPECT_EQ(Read("[General]\nActiveColor1=0a0b0c\n").cached.ActiveColor1, 10u | 11u << 8 | 12u << 16);
}

// These fallbacks apply to a key that is present but unreadable. A missing key can differ:
// InactiveColor1 falls back to ffffff here, yet is written as 808080 when no file exists.
TEST(OptionSettings, BadColoursShowTheirKeysFallback) {
    struct Case {
        const char* key;
        // A pointer to member lets one loop check a different field for each key.
        uint32_t TEditorOptions::*colour;
        uint32_t fallback;
    } cases[] = {
        {"ActiveColor1", &TEditorOptions::ActiveColor1, 0xFFFFFF},
        {"ActiveColor2", &TEditorOptions::ActiveColor2, 0x000000},
        {"InactiveColor1", &TEditorOptions::InactiveColor1, 0xFFFFFF},
        {"InactiveColor2", &TEditorOptions::InactiveColor2, 0x000000},
        {"PointColor", &TEditorOptions::PointColor, 0xFFFFFF},
    };
    for (const Case& c : cases)
        for (const char* text : {"12345", "1234567", "12 456", "12345g"}) {
            // The four texts are one digit short, one digit long, broken by a space and ended by a
            // letter that is no hex digit. None may be read in part.
            const std::string ini = std::string("[General]\n") + c.key + "=" + text + "\n";
            EXPECT_EQ(Read(ini).cached.*c.colour, c.fallback) << c.key << " " << text;
        }
}

TEST(OptionSettings, LogLevelIsReadWithoutCaseElseNone) {
    EXPECT_EQ(ParseLogLevel(L"error"), PlayerLogLevel::kError);
    EXPECT_EQ(ParseLogLevel(L"INFO"), PlayerLogLevel::kInfo);
    EXPECT_EQ(ParseLogLevel(L"wArNiNg"), PlayerLogLevel::kWarning);
    // A level without a value of its own here reads the same as a missing one.
    EXPECT_EQ(ParseLogLevel(L"Debug"), PlayerLogLevel::kNone);
    EXPECT_EQ(Read("").LogLevel, PlayerLogLevel::kNone);
    EXPECT_EQ(Read("[General]\nPlayerLogLevel=error\n").LogLevel, PlayerLogLevel::kError);
}

TEST(OptionSettings, TheOverrideIsOnOnlyForAStoredNonZeroFactorAndTheSpinnerShowsTheScale) {
    EXPECT_TRUE(Read("[General]\nDPI=1.5\n").OverrideDpi);
    EXPECT_FALSE(Read("[General]\nDPI=0.0\n").OverrideDpi);
    EXPECT_FALSE(Read("").OverrideDpi);
    // The spinner value comes from the scale passed in, 1.5 * 100 = 150, even though no DPI key is
    // stored.
    EXPECT_EQ(Read("", 1.5f).DpiHundredths, 150);
}

class OptionWriteTest : public ::testing::Test {
protected:
    ScratchDir folder;
    // Names the file without creating it, so a test starts without settings unless it writes them
    // first.
    std::string Path() const { return folder / "teseditor.ini"; }
};

TEST_F(OptionWriteTest, WithoutAFileEveryKeyIsWrittenWithTheStartsDefaults) {
    TConfigFile settings(wxString::FromStdString(Path()), false);
    TEditorOptions cache;
    // Set against the expected default, to show that writing also updates the cache passed in.
    cache.ShowActionPartSelector = false;
    WriteOptionValues(settings, ReadOptionValues(settings, 1.0f), cache);
    // Opened anew from disk, so the checks see what was saved and not what the first object holds
    // in memory.
    TConfigFile written(wxString::FromStdString(Path()), false);
    bool selector = false;
    ASSERT_TRUE(written.GetBool(L"General/ShowActionPartSelector", selector));
    // The editor runs with true when the key is missing: an untouched OK keeps it.
    EXPECT_TRUE(selector);
    EXPECT_TRUE(cache.ShowActionPartSelector);
    wxString text;
    const std::pair<const wchar_t*, const wchar_t*> expected[] = {
        {L"General/PointColor", L"ffffff"},       {L"General/InactiveColor1", L"808080"},
        {L"General/LanguageFile", L"language.2.english.xml"},
        {L"General/DefaultPause", L"500"},        {L"General/ZoomStepSize", L"10"},
    };
    for (const auto& [key, value] : expected) {
        ASSERT_TRUE(written.GetString(key, text)) << wxString(key).ToUtf8();
        EXPECT_EQ(text.ToUtf8(), wxString(value).ToUtf8());
    }
    for (const wchar_t* key : {L"General/DPI", L"General/Debug", L"General/ShowSelectionLabel",
                               L"General/PlayerNoVideos", L"General/AskDelete", L"General/ActiveColor2"})
        EXPECT_NE(written.HasKey(key), 0) << wxString(key).ToUtf8();
    // No level was stored nor picked: the player keeps starting without one.
    EXPECT_EQ(written.HasKey(L"General/PlayerLogLevel"), 0);
}

TEST_F(OptionWriteTest, AnOverrideOf125Writes1Point25AndAStoredDebugLevelStaysAsStored) {
    folder.Write("teseditor.ini", "[General]\nPlayerLogLevel=Debug\nDirectionStepSize=180\n");
    TConfigFile settings(wxString::FromStdString(Path()), false);
    OptionValues values = ReadOptionValues(settings, 1.0f);
    // A step outside the dialog's range is kept as stored.
    EXPECT_EQ(values.cached.DirectionStepSize, 180);
    values.OverrideDpi = true;
    // Hundredths are divided on writing: 125 becomes 1.25.
    values.DpiHundredths = 125;
    TEditorOptions cache;
    WriteOptionValues(settings, values, cache);
    TConfigFile written(wxString::FromStdString(Path()), false);
    double dpi = 0;
    ASSERT_TRUE(written.GetDouble(L"General/DPI", dpi));
    EXPECT_DOUBLE_EQ(dpi, 1.25);
    wxString level;
    // Debug was read as kNone, and writing kNone leaves the key untouched, so the stored word
    // survives instead of being erased or replaced.
    written.GetString(L"General/PlayerLogLevel", level);
    EXPECT_EQ(level.ToUtf8(), "Debug") << "F5 gives the player no level for it, before the OK and after";
}

TEST_F(OptionWriteTest, NoLogLevelChosenLeavesTheKeyAlone) {
    TConfigFile settings(wxString::FromStdString(Path()), false);
    OptionValues values = ReadOptionValues(settings, 1.0f);
    values.LogLevel = PlayerLogLevel::kNone;
    TEditorOptions cache;
    WriteOptionValues(settings, values, cache);
    EXPECT_EQ(TConfigFile(wxString::FromStdString(Path()), false).HasKey(L"General/PlayerLogLevel"), 0);
}

TEST(GuiLanguages, AreNamedByTheirHeaderElseByTheirFileName) {
    ScratchDir folder;
    folder.Write("language.2.english.xml", "<?xml version=\"1.0\"?>\n<language name=\"English\">\n</language>\n");
    folder.Write("language.3.spanish.xml", "<?xml version=\"1.0\"?>\n<texts/>\n");
    folder.Write("language.4.empty.xml", "<language name=\"\"></language>");
    // The header lies beyond the first 199 bytes.
    folder.Write("language.5.late.xml", std::string(220, ' ') + "<language name=\"Late\">");
    // Has a valid header but is left out of the list, because its file name lacks the language
    // prefix.
    folder.Write("notes.xml", "<language name=\"Not one\">");
    std::vector<GuiLanguage> languages = ListGuiLanguages(wxString::FromStdString(folder.Path()));
    // Sorted by file name so that the indexes below do not depend on the order in which the folder
    // is listed.
    std::sort(languages.begin(), languages.end(),
              [](const GuiLanguage& a, const GuiLanguage& b) { return a.file < b.file; });
    ASSERT_EQ(languages.size(), 4u);
    EXPECT_EQ(languages[0].display, "English");
    // Without a language header the name is the file name less "language." and ".xml".
    EXPECT_EQ(languages[1].display, "3.spanish");
    // A header with an empty name still counts as a header, so the file name is not used.
    EXPECT_EQ(languages[2].display, "");
    // The 220 spaces push the header out of the part that is searched, so this file is treated as
    // having none.
    EXPECT_EQ(languages[3].display, "5.late");
    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(ListGuiLanguages(wxString::FromStdString(folder / "missing")).empty());
}

} // namespace
