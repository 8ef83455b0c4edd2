// The build dialog over a project in memory: the rules grid read with its
// stored-rule cursor and stored back, the option grid per platform, Build's
// refusals and its close, and what the build command takes from a
// confirmed dialog.

#include "application/UpdateCheck.h"
#include "build/GameBuild.h"
#include "build/PlayerPackages.h"
#include "commands/EditorCommands.h"
#include "commands/FilledCaption.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "http/DownloadDialog.h"
#include "http/ServiceAddress.h"
#include "http/tests/LoopbackServer.h"
#include "jobs/BuildCommand.h"
#include "jobs/DlgBuild.h"
#include "lua/TCommand.h"
#include "lua/TCommandQueue.h"
#include "platform/TConfigFile.h"
#include "platform/tests/ScratchDir.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "window/Grid.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

// Positions in BuildPlatforms() and in GetPackageStates(), which run in parallel: eight rows, 0 to
// 7, with a null name at index 8 ending the table. A reordered platform table makes the tests
// select other platforms without any compile error.
constexpr uint64_t kLinux = 2;
constexpr uint64_t kAndroid = 3;
// The one platform whose package counts as available with an empty server list, so tests that must
// get past Build's package check select it.
constexpr uint64_t kPlainData = 7;

// Reads what the game object has stored. The dialog's BuildRules() is composed from its grid
// instead, so comparing the two shows whether the grid was written back.
std::vector<std::string> Rules(const TTesObjRef& game) {
    TStringList list;
    game.GetStrings(xn::GameBuildRules, list);
    std::vector<std::string> out;
    for (const TUtf8String& rule : list)
        out.emplace_back(rule.c_str());
    return out;
}

std::vector<std::string> Strings(const TStringList& list) {
    std::vector<std::string> out;
    for (const TUtf8String& text : list)
        out.emplace_back(text.c_str());
    return out;
}

// A quiet set puts no command on the queue, so a test can prepare the project and still count the
// dialog's own commands from zero.
void SetRules(TTesObjRef& game, const std::vector<std::string>& rules) {
    TStringList list;
    for (const std::string& rule : rules)
        list.push_back(TUtf8String::FromCStr(rule.c_str()));
    game.SetStrings(xn::GameBuildRules, list, kSetQuiet);
}

// The texts of the labels in the message boxes over the root.
std::vector<std::string> Messages(BaseContainer& root) {
    std::vector<std::string> texts;
    for (Component* overlay : root.GetOverlays()) {
        // The build dialog is an overlay of the same root. Skipping everything that is no message
        // box keeps its own labels out of the result.
        auto* box = dynamic_cast<MessageDialog*>(overlay);
        if (box == nullptr) continue;
        // An explicit stack instead of recursion: a container is taken from the end and its child
        // containers are added there. Boxes follow overlay order, so back() on the result gives a
        // text of the newest box.
        std::vector<Container*> open{box};
        while (!open.empty()) {
            Container* at = open.back();
            open.pop_back();
            for (Component* child : at->GetChildren()) {
                if (auto* label = dynamic_cast<Label*>(child)) texts.push_back(label->GetText());
                if (auto* inner = dynamic_cast<Container*>(child)) open.push_back(inner);
            }
        }
    }
    return texts;
}

// The captions of the buttons in the message boxes over the root.
std::vector<std::string> BoxButtons(BaseContainer& root) {
    std::vector<std::string> captions;
    for (Component* overlay : root.GetOverlays()) {
        auto* box = dynamic_cast<MessageDialog*>(overlay);
        if (box == nullptr) continue;
        std::vector<Container*> open{box};
        while (!open.empty()) {
            Container* at = open.back();
            open.pop_back();
            for (Component* child : at->GetChildren()) {
                if (auto* button = dynamic_cast<Button*>(child)) captions.push_back(button->GetLabel());
                // The two casts are independent, so a child that is both a button and a container
                // is recorded and searched as well.
                if (auto* inner = dynamic_cast<Container*>(child)) open.push_back(inner);
            }
        }
    }
    return captions;
}

// A project in memory, registered as the open one, and a root container that holds the dialogs.
// Declaration order matters: game is taken from project, and root is destroyed before the project
// its dialogs work on. Every dialog result goes into results, so an empty vector means that the
// dialog is still open.
class BuildDialogTest : public ::testing::Test {
protected:
    ScratchDir home;
    TTessarlineGame project;
    TTesObjRef game = project.GetGameObject();
    BaseContainer root;
    std::vector<char> results;

    void SetUp() override {
        // Points the user data folder of the XDG convention at the scratch folder, so files under
        // the developer's own account do not decide the package states.
        setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
        // The list outlives a single test. Entries left by an earlier one would turn a state
        // expected as not available into another.
        ServerPlatformList().clear();
        SetTessarline(&project);
        InitEditorCommands(&project);
        root.SetSize(1200, 900);
    }
    void TearDown() override {
        // Runs against the order of SetUp: the commands go while the project is still registered,
        // pending link notifications are dropped, and only then is the project unregistered. The
        // project itself is destroyed after this method.
        ShutdownEditorCommands();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
    }
    static size_t Queued() { return CommandQueue()->Count(); }

    // Opens the dialog over root and returns it for direct calls. Tests see 0 in results for a
    // plain close and 1 for a confirmed build; the dialog can still be read after a confirmation,
    // which TakeBuildDialogChoices relies on.
    DlgBuild* Open() {
        auto* dialog = new DlgBuild;
        dialog->ShowModal(&root, [this](char result) { results.push_back(result); });
        return dialog;
    }
};

TEST(BuildPlatformRows, StatesShowTheirTextsAndColours) {
    EXPECT_STREQ(PackageStateText(0), "not available on server");
    EXPECT_STREQ(PackageStateText(1), "will be downloaded");
    EXPECT_STREQ(PackageStateText(2), "out of date");
    EXPECT_STREQ(PackageStateText(3), "locally available");
    // A state past the last one gives an empty text, not a null pointer, and below a colour of -1.
    EXPECT_STREQ(PackageStateText(4), "");
    EXPECT_EQ(PackageStateColor(0), 0x6666ff);
    // States 1 and 2 share their colour, so only the text tells a missing package from an outdated
    // one.
    EXPECT_EQ(PackageStateColor(1), 0x66ffff);
    EXPECT_EQ(PackageStateColor(2), 0x66ffff);
    EXPECT_EQ(PackageStateColor(3), 0x66ff66);
    EXPECT_EQ(PackageStateColor(9), -1);
    EXPECT_STREQ(BuildPlatforms()[4].name, "Android Project");
    EXPECT_EQ(BuildPlatforms()[8].name, nullptr);
}

// Four inserts leave three entries, because the second "company" replaces the value A by B.
// "gamename" sorts before "general/webp" since the keys first differ at their second letter, a
// before e.
TEST(BuildOptionsOrder, InsertKeepsTheKeysSortedAndReplaces) {
    BuildSettingsList list;
    StringPairVectorInsertSorted(list, "general/webp", "false");
    StringPairVectorInsertSorted(list, "company", "A");
    StringPairVectorInsertSorted(list, "gamename", "G");
    StringPairVectorInsertSorted(list, "company", "B");
    const BuildSettingsList expected = {{"company", "B"}, {"gamename", "G"}, {"general/webp", "false"}};
    EXPECT_EQ(list, expected);
}

TEST_F(BuildDialogTest, AProjectWithoutRulesOpensWithTheDefaults) {
    DlgBuild* dialog = Open();
    Grid* rules = dialog->GetRulesGrid();
    ASSERT_EQ(rules->GetRowCount(), DlgBuild::kRuleRows);
    // The rows with a separate box come first. Row 6, the main file's, has no box and is checked
    // on its own below.
    for (int32_t row = 0; row < DlgBuild::kSeparateBoxes; ++row) {
        EXPECT_TRUE(dialog->GetSeparateBox(row)->checked) << row;
        EXPECT_TRUE(rules->GetCellChecked(row, 2)) << row;
        // A stored rule is the text of column 0, a semicolon and the text of column 1. All rows
        // are ticked here, so none of the defaults carries the leading # of an unticked rule.
        EXPECT_EQ(rules->GetCellText(row, 0) + ";" + rules->GetCellText(row, 1),
                  DefaultBuildRules()[size_t(row)]);
    }
    EXPECT_EQ(rules->GetCellText(6, 1), "<Main.tes>");
    // Nothing selected, nothing in the option grid.
    EXPECT_EQ(dialog->GetSelectedPlatform(), -1);
    EXPECT_EQ(dialog->GetOptionGrid()->GetRowCount(), 0);
    EXPECT_EQ(dialog->GetPackageStates().size(), 8u);
    // Without a server list only the package state of the plain data platform allows a build;
    // Linux stands for the ones that need a download.
    EXPECT_EQ(dialog->GetPackageStates()[kPlainData], uint32_t(PackageAvailable));
    EXPECT_EQ(dialog->GetPackageStates()[kLinux], uint32_t(PackageNotAvailable));
    EXPECT_EQ(Strings(dialog->BuildRules()), DefaultBuildRules());
    // Showing the defaults is no edit, although the project itself has no rules stored.
    EXPECT_FALSE(dialog->RulesEdited());
    dialog->Close(0);
    EXPECT_EQ(results, std::vector<char>{0});
}

// Each value beside its label: the grids have their columns, so the
// widths given to them hold (at scale 1).
TEST_F(BuildDialogTest, TheGridsKeepTheirColumnWidths) {
    DlgBuild* dialog = Open();
    const Grid* options = dialog->GetOptionGrid();
    EXPECT_EQ(options->GetColumnWidth(0), 100);
    EXPECT_EQ(options->GetColumnWidth(1), 200);
    dialog->OnPlatformSelected({kAndroid});
    EXPECT_EQ(options->GetColumnWidth(1), 200) << "a platform's rows keep the columns";
    const Grid* rules = dialog->GetRulesGrid();
    EXPECT_EQ(rules->GetColumnWidth(0), 300);
    EXPECT_EQ(rules->GetColumnWidth(1), 200);
    EXPECT_EQ(rules->GetColumnWidth(2), 100);
    dialog->Close(0);
}

TEST_F(BuildDialogTest, StoredRulesAreReadWithACursorOverTheDefaults) {
    // Three rules for seven rows, in row order. Rows 0 and 1 do not match the first stored rule
    // and keep their default pattern unticked; row 2 takes Room<3c>.ks and moves the cursor on;
    // row 3 takes Actor<n>.kc, unticked because of its #; rows 4 and 5 match nothing. A project
    // with some rules thus unticks the missing ones, while one without rules ticks all.
    SetRules(game, {"\\eScenes;Room<3c>.ks", "#\\eCharacters;Actor<n>.kc", "\\eGame;Other.tes"});
    DlgBuild* dialog = Open();
    Grid* rules = dialog->GetRulesGrid();
    struct Row {
        std::string pattern;
        bool checked;
    };
    const Row expected[] = {
        {"Video<3c>.kv", false}, {"Lang_<n>.kt", false},   {"Room<3c>.ks", true},
        {"Actor<n>.kc", false},  {"Interfaces.ki", false}, {"CVideo<3c>.kv", false},
    };
    for (int32_t row = 0; row < DlgBuild::kSeparateBoxes; ++row) {
        EXPECT_EQ(rules->GetCellText(row, 1), expected[row].pattern) << row;
        EXPECT_EQ(rules->GetCellChecked(row, 2), expected[row].checked) << row;
        EXPECT_EQ(dialog->GetSeparateBox(row)->checked, expected[row].checked) << row;
    }
    // The stored pattern Other.tes does not come through: the main file's row keeps its fixed
    // pattern.
    EXPECT_EQ(rules->GetCellText(6, 1), "<Main.tes>");
    // The same grid composed again. Rows that had no stored rule are now written out with a #, so
    // seven rules result from the three that were read.
    const std::vector<std::string> stored = {
        "#\\eActionParts(VActionPartCommand=66);Video<3c>.kv",
        "#\\eTexts;Lang_<n>.kt",
        "\\eScenes;Room<3c>.ks",
        "#\\eCharacters;Actor<n>.kc",
        "#\\eInterfaces;Interfaces.ki",
        "#\\eComponents(VComponentType=9);CVideo<3c>.kv",
        "\\eGame;<Main.tes>",
    };
    EXPECT_EQ(Strings(dialog->BuildRules()), stored);
    dialog->Close(0);
}

TEST_F(BuildDialogTest, ASeparateBoxSetsItsRowButNotTheOtherWayRound) {
    DlgBuild* dialog = Open();
    CheckBox* scenes = dialog->GetSeparateBox(2);
    // Runs the box's handlers by hand with the new value. The box's own checked flag is not
    // touched by this, only the row that follows it.
    for (auto& handler : scenes->changeHandlers)
        handler(false);
    EXPECT_FALSE(dialog->GetRulesGrid()->GetCellChecked(2, 2));
    // The other direction: the cell is changed in the grid and the box beside it keeps its tick.
    dialog->GetRulesGrid()->SetCellCheck(3, 2, false);
    EXPECT_TRUE(dialog->GetSeparateBox(3)->checked);
    // The rules are composed from the grid and not from the boxes, so rule 3 gets its # although
    // box 3 is still ticked.
    const std::vector<std::string> rules = Strings(dialog->BuildRules());
    EXPECT_EQ(rules[2], "#\\eScenes;Scene<3c>.ks");
    EXPECT_EQ(rules[3], "#\\eCharacters;Character<3c>.kc");
    EXPECT_TRUE(dialog->RulesEdited());
    dialog->Close(0);
}

// The rules grid goes into the game by one command, and only when it
// differs from what is stored.
TEST_F(BuildDialogTest, StoringTheRulesWritesTheGridOnceAndOnlyWhenItDiffers) {
    DlgBuild* dialog = Open();
    dialog->GetRulesGrid()->SetCellCheck(1, 2, false);
    // The grid now differs from the project's empty list, so the whole list of rules goes in
    // through one command.
    dialog->StoreBuildRules(game);
    EXPECT_EQ(Rules(game), Strings(dialog->BuildRules()));
    EXPECT_EQ(Queued(), 1u);
    dialog->StoreBuildRules(game);
    EXPECT_EQ(Queued(), 1u) << "the stored rules are written again by nothing";
    ASSERT_TRUE(CommandQueue()->Undo());
    // Undo restores the empty list the project had before, not the default rules that the dialog
    // showed for it.
    EXPECT_TRUE(Rules(game).empty());
    dialog->Close(0);
}

TEST_F(BuildDialogTest, TheOptionGridKeepsCommonSettingsAcrossPlatforms) {
    // Options are stored as length;text; pairs, key before value: "general/webp" has 12 characters
    // and "False" has 5. The capital F matters to the check of row 0 below.
    game.SetStringWx(xn::GameBuildOptions, wxString::FromCStr("12;general/webp;5;False;"), kSetQuiet);
    DlgBuild* dialog = Open();
    Grid* grid = dialog->GetOptionGrid();
    dialog->OnPlatformSelected({kLinux});
    ASSERT_EQ(grid->GetRowCount(), 5);
    EXPECT_EQ(grid->GetCellText(0, 0), "Convert WebP");
    // Anything but "false" shows ticked.
    EXPECT_TRUE(grid->GetCellChecked(0, 1));
    EXPECT_FALSE(grid->GetCellChecked(2, 1));
    EXPECT_EQ(grid->GetCellText(3, 1), "1280");
    // Both edits exist only in the grid at this point. They must reach the option list before
    // another platform's rows replace the page.
    grid->SetCellEditableText(3, 1, "640");
    grid->SetCellCheck(2, 1, true);
    // A multi-selection changes nothing.
    dialog->OnPlatformSelected({kLinux, kAndroid});
    // With two platforms selected the earlier one stays current and the grid is not refilled, so
    // the unsaved 640 is still in its cell.
    EXPECT_EQ(dialog->GetSelectedPlatform(), int32_t(kLinux));
    EXPECT_EQ(grid->GetCellText(3, 1), "640");
    dialog->OnPlatformSelected({kAndroid});
    EXPECT_EQ(dialog->GetSelectedPlatform(), int32_t(kAndroid));
    EXPECT_GT(grid->GetRowCount(), 5);
    // The new page shows the edits made on the Linux page: common settings are kept once, not per
    // platform.
    EXPECT_EQ(grid->GetCellText(3, 1), "640");
    EXPECT_TRUE(grid->GetCellChecked(2, 1));
    // Stored as "False", shown ticked, and so written back as "true": leaving a page normalises
    // its yes/no values to what the grid shows.
    EXPECT_EQ(GetBuildSetting(dialog->GetOptions(), "general/webp"), "true");
    EXPECT_EQ(GetBuildSetting(dialog->GetOptions(), "general/scaleX"), "640");
    dialog->Close(0);
}

// Windows, Linux and HTML5 have no settings of their own: their pages are
// the common rows; Android adds its six.
TEST_F(BuildDialogTest, EachPlatformsPageHoldsTheCommonRowsThenItsOwn) {
    DlgBuild* dialog = Open();
    const struct {
        uint64_t platform;
        int32_t rows;
    } cases[] = {{0, 5}, {kLinux, 5}, {6, 5}, {kAndroid, 11}, {kPlainData, 5}};
    // One dialog goes through all the cases, so the step from Android's 11 rows back to 5 also
    // shows that the extra rows are removed.
    for (const auto& c : cases) {
        SCOPED_TRACE(BuildPlatforms()[c.platform].name);
        dialog->OnPlatformSelected({c.platform});
        Grid* grid = dialog->GetOptionGrid();
        ASSERT_EQ(grid->GetRowCount(), c.rows);
        // Rows 2 and 4 stand for the common block. Finding them at the same index on each page
        // shows that a platform's own rows come after it.
        EXPECT_EQ(grid->GetCellText(2, 0), "Change resolution");
        EXPECT_EQ(grid->GetCellText(4, 0), "Height");
    }
    dialog->Close(0);
}

// A release on a yes/no row's value ticks it; Build stores it as the
// project's build option.
TEST_F(BuildDialogTest, AClickTicksAYesNoRowAndTheStoredOptionsFollow) {
    DlgBuild* dialog = Open();
    // Build refuses an empty output path before anything else, so a test that wants it to succeed
    // sets one first.
    dialog->SetOutputPath("out/Demo.tes");
    dialog->OnPlatformSelected({kPlainData});
    Grid* grid = dialog->GetOptionGrid();
    ASSERT_FALSE(grid->GetCellChecked(2, 1));
    const UiRect cell = grid->CellRect(2, 1);
    Event release(kEventLeftUp, nullptr);
    // Five units inside the cell's corner, so the point falls on the value and not on a border. No
    // press is sent before it; the release alone must tick the row.
    release.x = int32_t(cell.x) + 5;
    release.y = int32_t(cell.y) + 5;
    grid->HandleEvent(&release);
    EXPECT_TRUE(grid->GetCellChecked(2, 1));
    dialog->OnOKClick();
    ASSERT_EQ(results, std::vector<char>{1});
    BuildJob job;
    ASSERT_TRUE(TakeBuildDialogChoices(*dialog, true, game, job));
    // Searched as a fragment because the stored text holds the other settings too. The lengths
    // count characters: 13 for "general/scale", 4 for "true".
    const std::string stored = game.GetString(xn::GameBuildOptions).c_str();
    EXPECT_NE(stored.find("13;general/scale;4;true;"), std::string::npos) << stored;
    // A setting that nobody touched is stored with its default as well.
    EXPECT_NE(stored.find("12;general/webp;5;false;"), std::string::npos) << stored;
    EXPECT_EQ(job.scale.width, 1280);
}

TEST_F(BuildDialogTest, BuildRefusesAnEmptyPathFirstThenAMissingPlatform) {
    DlgBuild* dialog = Open();
    dialog->OnOKClick();
    // Path and platform are both missing here, yet one message appears: the check ends at the
    // first refusal.
    EXPECT_EQ(Messages(root), std::vector<std::string>{tr("#BuildOutputFileEmpty")});
    EXPECT_EQ(BoxButtons(root), std::vector<std::string>{tr("OK")}) << "the box's one button, captioned";
    dialog->SetOutputPath("out/Demo.tes");
    dialog->OnOKClick();
    // The test does not close the first box, so the newest message is looked up instead of
    // comparing the whole list.
    EXPECT_EQ(Messages(root).back(), tr("#NoPlatformSelected"));
    EXPECT_TRUE(results.empty());
    dialog->Close(0);
}

TEST_F(BuildDialogTest, APlatformWithoutItsPackageIsReportedAndTheDialogStays) {
    DlgBuild* dialog = Open();
    dialog->SetOutputPath("out/Demo.tes");
    dialog->OnPlatformSelected({kLinux});
    dialog->OnOKClick();
    // The translated text holds a %s that the dialog fills with the platform's name; the test
    // fills it the same way, so it holds in whatever language is active.
    std::string expected = tr("#PlatformNotAvailable%s");
    expected.replace(expected.find("%s"), 2, "Linux");
    EXPECT_EQ(Messages(root).back(), expected);
    EXPECT_TRUE(results.empty());
    dialog->Close(0);
}

TEST_F(BuildDialogTest, ConfirmedChoicesGoIntoTheGameAndTheJob) {
    // A scale width of 0 and a height of -5, both unusable as sizes. The job must receive 1 for
    // each.
    game.SetStringWx(
        xn::GameBuildOptions,
        wxString::FromCStr("13;general/scale;4;true;14;general/scaleX;1;0;14;general/scaleY;2;-5;"),
        kSetQuiet);
    DlgBuild* dialog = Open();
    dialog->SetOutputPath("out/Demo.tes");
    dialog->OnPlatformSelected({kPlainData});
    dialog->OnOKClick();
    ASSERT_EQ(results, std::vector<char>{1});
    BuildJob job;
    ASSERT_TRUE(TakeBuildDialogChoices(*dialog, true, game, job));
    EXPECT_EQ(std::string(game.GetString(xn::GameComposedFile).c_str()), "out/Demo.tes");
    EXPECT_EQ(job.scale.width, 1);
    EXPECT_EQ(job.scale.height, 1);
    // The game has neither a name nor a company set, so the job gets the fallback texts.
    EXPECT_EQ(GetBuildSetting(job.options, "gamename"), "Tessarline Game");
    EXPECT_EQ(GetBuildSetting(job.options, "company"), "Tessarline Studio");
    // The settings list has to stay sorted by key, as StringPairVectorInsertSorted keeps it.
    EXPECT_TRUE(std::is_sorted(job.options.begin(), job.options.end()));
    EXPECT_EQ(job.outputPath.ToUtf8(), "out/Demo.tes");
    EXPECT_NE(job.exporter, nullptr);
}

// Close writes only the rules the author changed, as one named step; a
// look at the dialog is no change of the project. A build writes the rules,
// the output path and the options as one step that one undo takes back.
TEST_F(BuildDialogTest, WhatTheDialogChangesIsOneNamedStep) {
    // Set quietly, so the queue is still empty when the first case counts its commands.
    game.SetStringWx(xn::GameComposedFile, wxString::FromCStr("old/Game.tes"), kSetQuiet);
    game.SetStringWx(xn::GameGameName, wxString::FromCStr("Quest"), kSetQuiet);
    struct Case {
        const char* what;
        bool editRules;
        bool confirmed;
    };
    // The three cases share one project. The look comes first, while the queue is untouched, and
    // each later case undoes its step and clears the queue, so the next one starts from the old
    // path and no rules.
    for (const Case& c : {Case{"a look, then Close", false, false},
                          Case{"rules changed, then Close", true, false}, Case{"a build", false, true}}) {
        SCOPED_TRACE(c.what);
        DlgBuild* dialog = Open();
        // The path is changed in every case, but only a confirmed dialog may write it to the game.
        dialog->SetOutputPath("new/Game.tes");
        dialog->OnPlatformSelected({kPlainData});
        if (c.editRules) dialog->GetRulesGrid()->SetCellCheck(2, 2, false);
        BuildJob job;
        EXPECT_EQ(TakeBuildDialogChoices(*dialog, c.confirmed, game, job), c.confirmed);
        dialog->Close(0);
        const bool changed = c.editRules || c.confirmed;
        EXPECT_EQ(std::string(game.GetString(xn::GameComposedFile).c_str()),
                  c.confirmed ? "new/Game.tes" : "old/Game.tes");
        // A confirmed build stores the rules even when none was edited: the project had none, so
        // the defaults in the grid differ from what is stored.
        EXPECT_EQ(Rules(game).empty(), !changed);
        EXPECT_EQ(BuildGameName(game), "Quest");
        if (!changed) {
            EXPECT_EQ(Queued(), 0u);
            continue;
        }
        ASSERT_GE(CommandQueue()->CurrentIndex(), 0);
        EXPECT_EQ(CommandQueue()->CommandAt(0)->CallerCaption(),
                  FilledCaption("CmdBuildSettings%s", ObjectCaption(game)));
        ASSERT_TRUE(CommandQueue()->Undo());
        // The index is that of the last command in effect, and -1 means none. Rules, path and
        // options written as separate steps would leave it at 0 or more.
        EXPECT_EQ(CommandQueue()->CurrentIndex(), -1) << "one undo takes the whole step back";
        EXPECT_TRUE(Rules(game).empty());
        EXPECT_EQ(std::string(game.GetString(xn::GameComposedFile).c_str()), "old/Game.tes");
        // Undo keeps the command in the queue for a redo. Without the clear, CommandAt(0) could
        // not be relied on to be the next case's command.
        CommandQueue()->Clear();
    }
}

// The build command asks the service for its platform list only while no
// reply is known, behind "Getting platform infos"; the build dialog opens
// after it either way.
class BuildCommandTest : public BuildDialogTest {
protected:
    // The folder that the loopback server hands out; the platform list goes there as json.txt.
    ScratchDir service;
    std::unique_ptr<TConfigFile> settings;

    void SetUp() override {
        BuildDialogTest::SetUp();
        // A reply outlives its test, and a known one keeps the command from asking the service at
        // all.
        UpdateServerReply().clear();
        settings = std::make_unique<TConfigFile>(wxString::FromCStr((home / "teseditor.ini").c_str()), true);
        // The editor gets a plain pointer while the fixture keeps ownership, so TearDown has to
        // reset it before settings is destroyed.
        SetEditorSettings(settings.get());
    }
    void TearDown() override {
        SetEditorSettings(nullptr);
        UpdateServerReply().clear();
        BuildDialogTest::TearDown();
    }
    // The first overlay of the wanted type, or null when none is open.
    template <typename T> T* Overlay() {
        for (Component* overlay : root.GetOverlays())
            if (auto* found = dynamic_cast<T*>(overlay)) return found;
        return nullptr;
    }
    // Runs the command and its download dialog to the build dialog.
    DlgBuild* RunCommand() {
        OnMBuildClick(root);
        // There is no window loop here, so the loop drives the download dialog itself through
        // Update(). It ends as soon as the build dialog is open, or after 20 seconds with a null
        // result that the caller asserts on.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (Overlay<DlgBuild>() == nullptr && std::chrono::steady_clock::now() < end) {
            if (auto* download = Overlay<DownloadDialog>()) download->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return Overlay<DlgBuild>();
    }
};

TEST_F(BuildCommandTest, AKnownReplyOpensTheDialogAtOnce) {
    UpdateServerReply() = "{\"Platforms\":[{\"name\":\"Linux\",\"date\":\"2026-1-2\",\"hash\":\"\"}]}";
    // No server of this test stands behind the address. The dialog must open from the known reply
    // without a download dialog appearing.
    settings->SetString(wxString::FromCStr(kUpdateHostKey), wxString::FromCStr("127.0.0.1:9"));
    OnMBuildClick(root);
    EXPECT_EQ(Overlay<DownloadDialog>(), nullptr);
    DlgBuild* dialog = Overlay<DlgBuild>();
    ASSERT_NE(dialog, nullptr);
    // The list names a Linux package and the scratch data folder holds none, hence a download.
    EXPECT_EQ(dialog->GetPackageStates()[kLinux], uint32_t(PackageWillDownload));
    dialog->Close(0);
}

TEST_F(BuildCommandTest, TheListIsFetchedOnceAndABadOneStillOpensTheDialog) {
    struct Case {
        std::string list;
        bool kept;
    };
    const Case cases[] = {
        {"<html>maintenance</html>", false},
        {"{\"Platforms\":[{\"name\":\"Linux\",\"date\":\"2026-1-2\",\"hash\":\"\"}]}", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // Each pass has to start without a reply, or the command would skip the fetch under test.
        UpdateServerReply().clear();
        service.Write("json.txt", c.list);
        LoopbackServer server(service.Path());
        ASSERT_TRUE(server.IsReady());
        // Every pass starts its own server on a free port, so the address is written anew once the
        // port is known.
        settings->SetString(wxString::FromCStr(kUpdateHostKey), wxString::FromCStr(server.Host().c_str()));
        DlgBuild* dialog = RunCommand();
        ASSERT_NE(dialog, nullptr);
        // A usable list is kept as the exact text received; one that cannot be read leaves the
        // reply empty, so a later command asks again.
        EXPECT_EQ(UpdateServerReply(), c.kept ? c.list : "");
        EXPECT_EQ(dialog->GetPackageStates()[kLinux],
                  uint32_t(c.kept ? PackageWillDownload : PackageNotAvailable));
        // Needed between the passes: RunCommand returns the first build dialog it finds, which
        // would otherwise be the one from the pass before.
        dialog->Close(0);
    }
}

} // namespace
