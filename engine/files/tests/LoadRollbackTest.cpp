// A load that fails leaves the root it read into exactly as it was, whatever
// the kind of file or the step that failed; one that succeeds keeps the
// objects that others hold.

#include "FilesTestSupport.h"
#include "ProjectTestSupport.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/ProjectFormatHooks.h"
#include "files/GameDataLoading.h"
#include "files/ProjectFiles.h"
#include "files/TXMLWriter.h"

#include <gtest/gtest.h>

#include <string>

using namespace formattest;

namespace {

std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The last table of the document claims another table's index: the reader
// has read every object before it when it fails.
std::string WithBadLastTable(std::string doc) {
    size_t table = doc.rfind("versionedId=\"");
    size_t id = doc.find("tableId=\"", table) + 9;
    return doc.replace(id, doc.find('"', id) - id, "77");
}

class LoadRollback : public ::testing::Test {
protected:
    void SetUp() override {
        FillRoot(source, 1);
        text = SaveToXmlString(&source).ToUtf8();
        // The root already holds another project, opened from its own file.
        FillRoot(root, 2);
        root.SetFileName(wxString(L"previous.ked"));
        root.SetProjectPath(wxString(L"previous.ked"));
        root.SetProjectType(5);
        root.SetRevision(77);
    }
    bool Load(const std::string& doc, int kind) {
        WriteBytes(folder.Path("doc.ked"), doc);
        if (kind == 1) return LoadSavegame(&root, folder.WxPath("doc.ked"), wxString());
        return LoadProject(&root, folder.WxPath("doc.ked"), wxString(), kind, 2, nullptr, nullptr, nullptr);
    }

    TempFolder folder;
    TTessarlineGame source;
    TTessarlineGame root;
    std::string text;
};

TEST_F(LoadRollback, FailedProjectLoadOfAnOlderFilePutsTheLayoutBack) {
    const RootImage before(root);
    const std::string old = ReplaceFirst(text, "version=\"209\"", "version=\"150\"");
    {
        LogCapture log;
        EXPECT_FALSE(Load(WithBadLastTable(old), 0));
        EXPECT_TRUE(log.Contains("has invalid identifier")) << log.Text();
    }
    EXPECT_EQ(root.GetDeclaredSchemaVersion(), 209);
    EXPECT_EQ(before.Diff(root), "");
    // The next load reads with the current layout: every value arrives.
    ASSERT_TRUE(Load(text, 0));
    CompleteAll(source);
    EXPECT_EQ(DiffRoots(source, root), "");
}

// The player's first pass of an older game leaves the root laid out by that
// game's version until the second pass upgrades it; when that second pass
// never comes (it failed), a current file is still read with its own layout.
TEST_F(LoadRollback, CurrentFileAfterAnOlderFirstPassIsReadWithTheCurrentLayout) {
    const std::string old = ReplaceFirst(text, "version=\"209\"", "version=\"150\"");
    WriteBytes(folder.Path("old.ked"), old);
    ASSERT_TRUE(LoadProject(&root, folder.WxPath("old.ked"), wxString(), 0, 0, nullptr, nullptr, nullptr));
    ASSERT_EQ(root.GetDeclaredSchemaVersion(), 150);
    ASSERT_TRUE(Load(text, 0));
    EXPECT_EQ(root.GetDeclaredSchemaVersion(), 209);
    CompleteAll(source);
    EXPECT_EQ(DiffRoots(source, root), "");
}

TEST_F(LoadRollback, DamagedXmlSavegameLeavesTheRunningGameAsItWas) {
    TTessarlineGame played;
    FillRoot(played, 1);
    FillRoot(played, 1, true);
    // The running game is the project as saved; the savegame holds the play.
    ASSERT_TRUE(Load(SaveToXmlString(&played).ToUtf8(), 0));
    TXMLStringWriter writer;
    writer.SetFlag(1);
    ASSERT_TRUE(WriteProject(&played, writer, nullptr, true));
    const std::string save(reinterpret_cast<const char*>(writer.GetBuffer()->GetData()),
                           writer.GetBuffer()->GetSize());
    const RootImage before(root);
    for (int32_t version : {209, 150}) {
        LogCapture log;
        std::string doc =
            ReplaceFirst(save, "version=\"209\"", "version=\"" + std::to_string(version) + "\"");
        EXPECT_FALSE(Load(WithBadLastTable(doc), 1)) << version;
        EXPECT_EQ(before.Diff(root), "") << version;
    }
    ASSERT_TRUE(Load(save, 1));
    EXPECT_EQ(DiffRoots(played, root, true, false), "");
}

TEST_F(LoadRollback, LoadWhoseUpgradeFailsLeavesTheRootAsItWas) {
    const RootImage before(root);
    WriteBytes(folder.Path("old.ked"), ReplaceFirst(text, "version=\"209\"", "version=\"98\""));
    LogCapture log;
    EXPECT_FALSE(LoadGameData(&root, folder.WxPath("old.ked"), wxString(), 2, true, nullptr, nullptr));
    EXPECT_TRUE(log.Contains("only games in Version >= 99 are supported"));
    EXPECT_EQ(before.Diff(root), "");
}

TEST_F(LoadRollback, CompleteLoadKeepsTheGameObjectThatOthersHold) {
    TTesObjRef game = root.GetGameObject();
    ASSERT_TRUE(Load(text, 0));
    EXPECT_EQ(root.GetGameObjectPtr(), game.Get());
    CompleteAll(source);
    EXPECT_EQ(DiffRoots(source, root), "");
    EXPECT_EQ(root.GetProjectPath(), folder.WxPath("doc.ked"));
}

// The images above are taken with or without the format hooks, whichever a
// suite run earlier in the process left installed; both ways must look alike.
class HooksSetFor {
public:
    explicit HooksSetFor(bool installed) : m_saved(ProjectFormatHooks()) {
        ProjectFormatHooks() = TProjectFormatHooks();
        if (installed) InstallProjectFormatHooks();
    }
    ~HooksSetFor() { ProjectFormatHooks() = m_saved; }

private:
    TProjectFormatHooks m_saved;
};

TEST(RootImage, TakingItDoesNotPrepareTheRootForSavingAsASaveWould) {
    // A save sorts an outfit's walk animations by direction. An image that
    // did so would change the very root it is meant to hold still, and a load
    // compared with it afterwards would seem to have moved the animations.
    for (bool installed : {false, true}) {
        HooksSetFor hooks(installed);
        TTessarlineGame root;
        TTesObjRef outfit = root.CreateObject(eOutfits, TTesObjRef(), -1, false);
        TTesObjRef first = root.CreateObject(eAnimations, outfit, xn::OutfitWalkAnimations, false);
        TTesObjRef second = root.CreateObject(eAnimations, outfit, xn::OutfitWalkAnimations, false);
        first.SetInt(xn::AnimationDirection, 3, kSetAlways);
        second.SetInt(xn::AnimationDirection, 1, kSetAlways);
        const int32_t firstOrder = first.GetSortIndex(), secondOrder = second.GetSortIndex();
        ASSERT_LT(firstOrder, secondOrder);
        root.SetModified(false);
        const RootImage image(root);
        EXPECT_EQ(first.GetSortIndex(), firstOrder) << installed;
        EXPECT_EQ(second.GetSortIndex(), secondOrder) << installed;
        EXPECT_EQ(image.Diff(root), "") << installed;
        EXPECT_EQ(first.GetSortIndex(), firstOrder) << installed;
        EXPECT_FALSE(root.IsModified()) << installed;
    }
}

TEST(RootImage, SeesEveryObjectsOrderNameAndStampWithOrWithoutTheFormatHooks) {
    for (bool installed : {false, true}) {
        HooksSetFor hooks(installed);
        TTessarlineGame root;
        FillRoot(root, 1);
        TTesObjRef outfit = root.CreateObject(eOutfits, TTesObjRef(), -1, false);
        outfit.SetName(TUtf8String::FromCStr("coat"));
        const RootImage image(root);
        TTessarlineObject* o = outfit.Get();
        const int32_t order = o->GetSortIndex(), stamp = o->GetStamp();
        o->SetSortIndex(order + 1);
        EXPECT_NE(image.Diff(root), "") << installed;
        o->SetSortIndex(order);
        o->SetStamp(stamp + 1);
        EXPECT_NE(image.Diff(root), "") << installed;
        o->SetStamp(stamp);
        o->SetName(TUtf8String::FromCStr("cloak"));
        EXPECT_NE(image.Diff(root), "") << installed;
        o->SetName(TUtf8String::FromCStr("coat"));
        EXPECT_EQ(image.Diff(root), "") << installed;
    }
}

} // namespace
