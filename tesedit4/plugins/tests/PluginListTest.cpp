// The plug-ins page's list: the search hides the rows whose Name lacks the
// text (letter case aside) and marks the exact matches, the selection shows
// one panel and is remembered by folder, and a link label opens its link
// with the desktop's opener.

#include "../../../engine/ui/toolkit/tests/ToolkitTestSupport.h"

#include "platform/tests/ScratchDir.h"
#include "plugins/PluginList.h"
#include "ui/toolkit/Label.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace {

// Drives the list's provider without the page around it. Add makes a panel and puts its raw
// pointer into provider.panels, while owned keeps it alive, so both have the same order and a
// panel's place is its row index. The search fills the provider's visibility and matches by that
// index, and the selection shows or hides the panels themselves.
class PluginList : public RootTest {
protected:
    PluginProvider provider;
    std::vector<std::unique_ptr<PluginInfo>> owned;

    PluginInfo* Add(const char* name, const char* folder) {
        owned.push_back(std::make_unique<PluginInfo>(TTesObjRef()));
        PluginInfo* panel = owned.back().get();
        panel->name = wxString::FromStdString(name);
        panel->folder = folder;
        provider.panels.push_back(panel);
        return panel;
    }
};

TEST_F(PluginList, ASearchHidesRowsWithoutTheTextAndMarksOnlyExactMatches) {
    Add("aaaa", "four");
    Add("Greeter", "greeter");
    Add("", "nameless");
    FilterPluginList(provider, "aa");
    EXPECT_TRUE(provider.IsItemVisible(0));
    EXPECT_FALSE(provider.IsItemVisible(1));
    EXPECT_FALSE(provider.IsItemVisible(2)) << "an empty Name never matches";
    EXPECT_FALSE(provider.IsItemVisible(7)) << "an index the search did not see";
    // The ranges are half-open and do not overlap: in "aaaa" the search for "aa" finds 0 to 2,
    // goes on from 2 and finds 2 to 4, leaving out 1 to 3.
    EXPECT_EQ(provider.matches[0], (std::vector<std::pair<size_t, size_t>>{{0, 2}, {2, 4}}));
    FilterPluginList(provider, "GREET");
    EXPECT_TRUE(provider.IsItemVisible(1)) << "letter case aside";
    EXPECT_TRUE(provider.matches[1].empty()) << "but not highlighted";
    FilterPluginList(provider, "");
    for (int64_t i = 0; i < 3; ++i) EXPECT_TRUE(provider.IsItemVisible(i));
}

TEST_F(PluginList, TheSelectedPanelAloneShowsAndIsRememberedByFolder) {
    PluginInfo* first = Add("One", "one");
    PluginInfo* second = Add("Two", "two");
    provider.OnSelectionChanged({1});
    EXPECT_FALSE(first->IsVisible());
    EXPECT_TRUE(second->IsVisible());
    EXPECT_TRUE(IsSelectedPluginFolder("two"));
    provider.OnSelectionChanged({});
    EXPECT_TRUE(second->IsVisible()) << "an empty selection changes nothing";
    EXPECT_FALSE(IsSelectedPluginFolder("one"));
    EXPECT_STREQ(PluginStateWord(5), "update available");
    EXPECT_STREQ(PluginStateWord(7), "");
}

TEST_F(PluginList, ALinkOpensWithTheDesktopsOpenerAndAnEmptyOneDoesNothing) {
    ScratchDir dir;
    const std::string record = dir / "opened.txt";
    // Stands in for the desktop's opener and records the argument count and the first argument. A
    // link split at its blank would give a count above 1.
    dir.Write("xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#:$1\" >> '" + record + "'\n");
    std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // The scratch folder goes first in PATH, so its xdg-open is found before an installed one.
    setenv("PATH", (dir.Path() + ":" + path).c_str(), 1);
    PluginInfo* panel = Add("Greeter", "greeter");
    panel->ShowPanel();
    // The empty link is clicked first; a run started for it would leave a line of its own in the
    // record.
    for (const char* link : {"", "https://example.org/a b?x=1&y=2"}) {
        panel->linkLabel.SetText(link);
        for (auto& handler : panel->linkLabel.label->clickHandlers)
            handler();
    }
    setenv("PATH", path.c_str(), 1);
    std::string text;
    // The opener runs apart from the test, so its record is polled for up to 50 times 100
    // milliseconds, five seconds in all.
    for (int i = 0; i < 50 && text.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        text = dir.Read("opened.txt");
    }
    EXPECT_EQ(text, "1:https://example.org/a b?x=1&y=2\n") << "one run, the link as one argument";
}

} // namespace
