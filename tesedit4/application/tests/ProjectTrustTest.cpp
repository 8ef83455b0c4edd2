// The answers about a project's plug-ins, kept in the editor's settings by
// the real path of the project's folder.

#include "application/ProjectTrust.h"

#include "datalayer/EditorData.h"
#include "files/ComposedFileRegistry.h"
#include "files/GameFileHooks.h"
#include "platform/TConfigFile.h"
#include "platform/tests/ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

wxString W(const std::string& text) {
    return wxString::FromStdString(text);
}

class ProjectTrustTest : public ::testing::Test {
protected:
    ScratchDir dir;
    std::unique_ptr<TConfigFile> settings;

    void SetUp() override { Reopen(); }
    void TearDown() override { SetEditorSettings(nullptr); }

    // The settings as the next start reads them from the file.
    void Reopen() {
        settings = std::make_unique<TConfigFile>(W(dir / "teseditor.ini"), false);
        SetEditorSettings(settings.get());
    }
};

// Unknown until answered; the answer outlives the editor, counts for the
// folder whatever path or link names it, and a copy elsewhere is asked anew.
TEST_F(ProjectTrustTest, AnAnswerIsKeptForTheFoldersRealPath) {
    std::filesystem::create_directories(dir / "sent/plugins");
    std::filesystem::create_directories(dir / "copy");
    std::filesystem::create_directory_symlink(dir / "sent", dir / "link");
    const wxString project = W(dir / "sent/game.ked");
    EXPECT_EQ(GetProjectTrust(project), ProjectTrust::kUnknown);
    ASSERT_TRUE(SetProjectTrust(project, false));
    EXPECT_EQ(GetProjectTrust(project), ProjectTrust::kRefused);
    ASSERT_TRUE(SetProjectTrust(W(dir / "link/game.ked"), true));
    Reopen();
    const struct {
        std::string path;
        ProjectTrust trust;
    } cases[] = {
        {dir / "sent/game.ked", ProjectTrust::kTrusted},
        {dir / "link/game.ked", ProjectTrust::kTrusted},
        {dir / "sent/plugins/../game.ked", ProjectTrust::kTrusted},
        {dir / "sent", ProjectTrust::kTrusted},
        {dir / "copy/game.ked", ProjectTrust::kUnknown},
        {dir / "missing/game.ked", ProjectTrust::kUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetProjectTrust(W(c.path)), c.trust) << c.path;
    EXPECT_FALSE(SetProjectTrust(W(dir / "missing/game.ked"), true)) << "no folder, nothing kept";
    EXPECT_EQ(ProjectTrustFolder(W(dir / "link/game.ked")).ToUtf8(),
              std::filesystem::canonical(dir / "sent").string());
}

TEST_F(ProjectTrustTest, WithoutSettingsNothingIsTrusted) {
    std::filesystem::create_directories(dir / "sent");
    SetEditorSettings(nullptr);
    EXPECT_FALSE(SetProjectTrust(W(dir / "sent/game.ked"), true));
    EXPECT_EQ(GetProjectTrust(W(dir / "sent/game.ked")), ProjectTrust::kUnknown);
}

// A project the author has not trusted (unknown or refused) keeps the names
// of its files inside its folder; a trusted one may name any file.
TEST_F(ProjectTrustTest, OnlyATrustedProjectsFilesMayLieOutsideItsFolder) {
    std::filesystem::create_directories(dir / "sent");
    std::ofstream(dir / "outside.png") << "outside";
    const wxString project = W(dir / "sent/game.ked");
    const wxString outside = W(dir / "outside.png");
    wxString disk;
    for (const int answer : {-1, 0, 1}) {
        if (answer >= 0) ASSERT_TRUE(SetProjectTrust(project, answer == 1));
        BoundProjectFiles(project);
        EXPECT_EQ(ResolveGameDiskPath(outside, disk), answer == 1) << answer;
        EXPECT_EQ(GetGameFolder().IsEmpty(), answer == 1) << answer;
    }
    SetGameFolder(wxString());
}

} // namespace
