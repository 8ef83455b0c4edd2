// A field whose schema names a target table keeps only links into that
// table: both project readers drop a link to another table, with a line that
// names the object, the field and the target, and keep every other link.

#include "FilesTestSupport.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTesObjRef.h"
#include "files/ProjectFiles.h"

#include <gtest/gtest.h>

namespace {

class ReadLinkCheck : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { InstallProjectFormatHooks(); }

    // A hall with a lamp whose links name, field by field, a table the
    // field takes and one it does not.
    void SetUp() override {
        TTesObjRef game = source.GetGameObject();
        hall = source.CreateObject(eScenes, game, xn::GameSceneLinks, false);
        lamp = source.CreateObject(eObjects, hall, xn::SceneObjects, false);
        glow = source.CreateObject(eAnimations, lamp, xn::ObjectAnimations, false);
        lamp.SetLink(xn::ObjectAnimation, glow, false);
        lamp.SetLink(xn::ObjectSnoopAnimation, hall, false); // a scene where an animation belongs
        glow.SetLink(xn::AnimationMirror, game, false);      // the field takes any table
        // An object, as the list takes, and an animation, which is no item.
        game.SetLinks(xn::GameItems, TObjectVector{lamp, glow}, false);
    }

    void Reload() {
        const std::string path = folder.Path(std::string("game.") + GetParam());
        ASSERT_TRUE(SaveProject(&source, wxString::FromStdString(path), nullptr));
        ASSERT_TRUE(LoadProject(&loaded, wxString::FromStdString(path), wxString(), 0, 2, nullptr, nullptr,
                                nullptr));
    }

    TempFolder folder;
    TTessarlineGame source, loaded;
    TTesObjRef hall, lamp, glow;
};

TEST_P(ReadLinkCheck, LinkIntoAnotherTableIsDroppedAndLogged) {
    LogCapture log;
    Reload();
    TTesObjRef lampAgain(loaded.FindObject(lamp.GetRef()));
    ASSERT_FALSE(lampAgain.IsEmpty());
    EXPECT_TRUE(lampAgain.GetLink(xn::ObjectSnoopAnimation).IsEmpty());
    EXPECT_TRUE(log.Contains("Object " + std::to_string(lamp.GetRef().objectId) + " of table 6 links object " +
                             std::to_string(hall.GetRef().objectId) +
                             " of table 4 in field ObjectSnoopAnimation, which takes objects of table 9 only. "
                             "The link is dropped."))
        << log.Text();
    EXPECT_EQ(lampAgain.GetLink(xn::ObjectAnimation).GetRef(), glow.GetRef()) << "a link into its table stays";
}

TEST_P(ReadLinkCheck, ListLosesOnlyTheEntriesIntoAnotherTable) {
    LogCapture log;
    Reload();
    TObjectVector items;
    loaded.GetGameObject().GetLinks(xn::GameItems, 0, items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].GetRef(), lamp.GetRef());
    EXPECT_EQ(log.Count("in field GameItems"), 1) << log.Text();
}

TEST_P(ReadLinkCheck, FieldOfAnyTableKeepsItsLink) {
    LogCapture log;
    Reload();
    TTesObjRef glowAgain(loaded.FindObject(glow.GetRef()));
    EXPECT_EQ(glowAgain.GetLink(xn::AnimationMirror).GetRef(), loaded.GetGameObject().GetRef());
    EXPECT_FALSE(log.Contains("AnimationMirror")) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Formats, ReadLinkCheck, ::testing::Values("ked", "keb"));

} // namespace
