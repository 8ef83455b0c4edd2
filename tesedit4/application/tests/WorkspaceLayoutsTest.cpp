// The workspace layouts' setting: a layout whose window ids hold "~", CR or
// LF survives the split at "~" and restores the same tree; entries keep
// their bucket order; ids are read as an optional "-" and digits.

#include "application/WorkspaceLayouts.h"
#include "ui/toolkit/Component.h"
#include "window/DockContainers.h"
#include "window/DockManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The ids hold the very characters that are special in the setting: its separator and line breaks.
const std::string kTilde = "left~right";
const std::string kLines = "two\r\nlines";

// A layout names its windows by id, so the writing and the restoring manager both register the
// same two ids.
std::unique_ptr<DockManager> ManagerWithOddIds() {
    auto manager = std::make_unique<DockManager>();
    for (const std::string& id : {kTilde, kLines})
        manager->RegisterWindow(id, id, new Component(""));
    return manager;
}

TEST(WorkspaceLayouts, ALayoutWithTildesAndLineBreaksInItsIdsComesBackWhole) {
    std::unique_ptr<DockManager> written = ManagerWithOddIds();
    auto* leaf = new DockableContainer;
    // The container is made by hand here, so it is told its manager before windows go into it.
    leaf->manager = written.get();
    for (const std::string& id : {kTilde, kLines})
        leaf->SetContainer(written->GetRegisteredWindow(id), id, id, 0);
    written->GetRoot()->AddSubContainer(leaf, nullptr);
    const std::string layout = written->SaveLayout();
    // Without a "~" in the layout the split could not go wrong, and the test would show nothing.
    ASSERT_NE(layout.find('~'), std::string::npos) << "the layout itself holds the separator";

    TWorkspaceLayoutMap saved;
    saved.Set(-1, layout);
    saved.Set(4, R"({"hierarchy":[{"hierarchy":true}]})");
    const std::string setting = JoinWorkspaceLayouts(saved);
    EXPECT_EQ(setting.find('\r'), std::string::npos);
    EXPECT_EQ(setting.find('\n'), std::string::npos);

    TWorkspaceLayoutMap read;
    SplitWorkspaceLayouts(setting, read);
    EXPECT_EQ(read.Entries().size(), 2u);
    ASSERT_NE(read.Find(-1), nullptr);
    ASSERT_NE(read.Find(4), nullptr);
    EXPECT_EQ(*read.Find(4), *saved.Find(4));
    // Restored into a fresh manager, so the tree can come only from the text. Saving it again must
    // give the same layout, character for character.
    std::unique_ptr<DockManager> restored = ManagerWithOddIds();
    ASSERT_TRUE(restored->RestoreLayout(*read.Find(-1)));
    EXPECT_EQ(restored->SaveLayout(), layout);
}

// An id's bucket is its remainder by 128: 130 gives 2, and -1 counts as 127, so it comes last.
// Within a bucket the order of insertion holds. Setting 2 again changes its text to "B" but keeps
// its place after 130.
TEST(WorkspaceLayouts, EntriesGoBucketByBucketAndASecondSetReplaces) {
    TWorkspaceLayoutMap map;
    map.Set(130, "c"); // bucket 2
    map.Set(2, "b");   // bucket 2, after 130
    map.Set(-1, "g");  // bucket 127
    map.Set(1, "a");
    map.Set(2, "B");
    EXPECT_EQ(JoinWorkspaceLayouts(map), "1~a~130~c~2~B~-1~g");
}

// A last id without a text is dropped, as the 4 in "-1~x~4". Reading an id stops at the first
// character that is no digit: "7x" is 7, while "" and "-" are both 0, so "c" replaces "b". A
// number too large ends at INT32_MAX.
TEST(WorkspaceLayouts, TheSettingIsReadInPairsWithLooseIds) {
    struct Case {
        const char* text;
        std::vector<std::pair<int32_t, std::string>> entries;
    };
    const Case cases[] = {
        {"", {}},
        {"-1", {}},
        {"-1~x~4", {{-1, "x"}}},
        {"4~a~4~b", {{4, "b"}}},
        {"7x~a~~b~-~c", {{0, "c"}, {7, "a"}}},
        {"99999999999~a", {{INT32_MAX, "a"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TWorkspaceLayoutMap map;
        SplitWorkspaceLayouts(c.text, map);
        EXPECT_EQ(map.Entries(), c.entries);
    }
}

} // namespace
