// The home page: the recent projects up to the first missing key, each by
// the name after the last separator with its time or "file is missing", the
// file-type line of the open project, and a page that keeps its width and
// centres itself in a narrower tab.

#include "workspaces/HomePage.h"
#include "PictureTestHost.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "platform/TConfigFile.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Label.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>

namespace {

class HomePageTest : public ::testing::Test {
protected:
    TConfigFile settings = TConfigFile::ParseText("", 0, false);
    std::unique_ptr<TTessarlineGame> data = std::make_unique<TTessarlineGame>();

    void SetUp() override {
        SetEditorSettings(&settings);
        SetTessarline(data.get());
    }
    void TearDown() override {
        SetEditorSettings(nullptr);
        SetTessarline(nullptr);
    }
};

TEST_F(HomePageTest, RecentEntriesEndAtTheFirstMissingKey) {
    const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
    settings.SetString(L"LastOpened/File0", wxString::FromStdString(demo));
    settings.SetString(L"LastOpened/File1", L"C:\\games\\old\\castle.ked");
    settings.SetString(L"LastOpened/File2", L"/nowhere/tower.ked");
    settings.SetString(L"LastOpened/File4", L"/nowhere/never.ked");
    HomePage page;
    ASSERT_EQ(page.GetRecentNames().size(), 3u);
    EXPECT_EQ(page.GetRecentNames()[0]->GetText(), "game.ked");
    EXPECT_EQ(page.GetRecentNames()[1]->GetText(), "castle.ked");
    EXPECT_EQ(page.GetRecentNames()[2]->GetText(), "tower.ked");
}

// Three projects called adv.ked read as three rows of one name unless each
// says where it lies: as few folders as tell it from the others of its name.
TEST_F(HomePageTest, RecentProjectsOfOneNameShowTheFoldersThatTellThemApart) {
    const struct {
        std::vector<std::string> paths;
        std::vector<std::string> labels;
    } cases[] = {
        {{"/p/garden/adv.ked", "/p/forest/adv.ked", "/p/tower.ked"},
         {"adv.ked (garden)", "adv.ked (forest)", "tower.ked"}},
        {{"/a/game/adv.ked", "/b/game/adv.ked", "/b/cave/adv.ked"},
         {"adv.ked (a/game)", "adv.ked (b/game)", "adv.ked (cave)"}},
        {{"C:\\work\\one\\adv.ked", "C:\\work\\two\\adv.ked"}, {"adv.ked (one)", "adv.ked (two)"}},
        {{"adv.ked", "adv.ked"}, {"adv.ked", "adv.ked"}},
        {{"/only/game.ked"}, {"game.ked"}},
    };
    for (const auto& c : cases) EXPECT_EQ(HomePage::RecentLabels(c.paths), c.labels) << c.paths.front();
    settings.SetString(L"LastOpened/File0", L"/p/garden/adv.ked");
    settings.SetString(L"LastOpened/File1", L"/p/forest/adv.ked");
    HomePage page;
    ASSERT_EQ(page.GetRecentNames().size(), 2u);
    EXPECT_EQ(page.GetRecentNames()[1]->GetText(), "adv.ked (forest)");
}

TEST_F(HomePageTest, WithoutRecentProjectsThereAreNoEntries) {
    HomePage page;
    EXPECT_TRUE(page.GetRecentNames().empty());
}

TEST_F(HomePageTest, NamesTimesAndTheFileTypeLine) {
    EXPECT_EQ(HomePage::RecentName("C:\\games\\old/castle.ked"), "old/castle.ked");
    EXPECT_EQ(HomePage::RecentName("/a/b/tower.ked"), "tower.ked");
    EXPECT_EQ(HomePage::RecentName("plain.ked"), "plain.ked");
    EXPECT_EQ(HomePage::RecentTime(L"/nowhere/tower.ked"), "file is missing");
    const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo/game.ked";
    EXPECT_TRUE(std::regex_match(HomePage::RecentTime(wxString::FromStdString(demo)),
                                 std::regex(R"(\d\d\.\d\d\.\d{4}, \d\d:\d\d)")));
    EXPECT_EQ(HomePage::FileTypeLine(0, 7), "filetype: [master] revision: 7");
    EXPECT_EQ(HomePage::FileTypeLine(1, 3), "filetype: [team] revision: 3");
    EXPECT_EQ(HomePage::FileTypeLine(2, 0), "filetype: [default] revision: 0");
    EXPECT_EQ(HomePage::FileTypeLine(0, -1), "filetype: [master]") << "no revision yet";
    data->SetProjectType(1);
    data->SetRevision(12);
    HomePage page;
    EXPECT_EQ(page.GetFileType()->GetText(), "filetype: [team] revision: 12");
}

TEST_F(HomePageTest, ANarrowTabKeepsThePageWidthAndCentresIt) {
    std::unique_ptr<Container> tab(CreateHomePage());
    tab->SetRect({0, 0, 800, 600});
    tab->UpdateSize();
    ASSERT_EQ(tab->GetChildren().size(), 1u);
    Component* page = tab->GetChildren().front();
    EXPECT_EQ(page->width, 1200 * UiScale());
    EXPECT_EQ(page->x, 400 - page->width / 2);
}

// The logo draws at its picture's size: on a window as short as a 1366x768
// screen's tab the lines under it must still start below the picture.
TEST_F(HomePageTest, TheVersionLinesStayClearOfTheLogoOnAShortTab) {
    PictureTestHost host(0, 1 << 20);
    host.Install();
    for (const float tabHeight : {1000.0f, 704.0f, 560.0f}) {
        std::unique_ptr<Container> tab(CreateHomePage());
        auto* page = static_cast<HomePage*>(tab->GetChildren().front());
        // The test program has no skin folder beside it: the shipped logo.
        page->GetLogo()->LoadImage(std::string(TES_SOURCE_DIR) + "/data/skins/2/Home.png", "");
        ASSERT_GT(page->GetLogo()->GetImageHeight(), 0);
        tab->SetRect({0, 0, 1366, tabHeight});
        tab->UpdateSize();
        const float logoBottom = page->GetLogo()->y + float(page->GetLogo()->GetImageHeight());
        EXPECT_GE(page->GetVersion()->y, logoBottom) << "tab height " << tabHeight;
        EXPECT_GE(page->GetFileType()->y, page->GetVersion()->y + page->GetVersion()->height)
            << "tab height " << tabHeight;
    }
}

} // namespace
