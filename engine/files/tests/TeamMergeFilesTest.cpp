// A team-file merge on real files, in both project formats: the main project
// is saved and marked, a team file is handed out, both sides change and save,
// and the merged project is saved and loaded again.

#include "FilesTestSupport.h"
#include "ProjectTestSupport.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/TTable.h"
#include "data/store/TTeamMerge.h"
#include "data/store/TTessarlineObject.h"
#include "files/ProjectFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Creates an object in the given table as a child of the parent, listed in that link field of the
// parent, and names it. The names used in a table differ, so that Named can find the objects again
// in another root.
TTesObjRef Make(TTessarline& root, int32_t table, const char* name, const TTesObjRef& parent, int32_t field) {
    TTesObjRef object = root.CreateObject(table, parent, field, false);
    object.SetName(TUtf8String::FromCStr(name));
    return object;
}

TTesObjRef Named(TTessarline& root, int32_t table, const char* name) {
    TTesObjRef out;
    root.FindObjectByName(out, table, wxString::FromCStr(name));
    return out;
}

// Sibling order is what the merge promises; the numbers may have gaps. Both
// sides are renumbered 0, 1, 2... in their order before they are compared.
void NumberSiblings(TTessarline& root) {
    // The game object comes first, as it is fetched separately and is the parent of the scenes.
    // The objects of the tables follow in table order.
    std::vector<TTessarlineObject*> parents{root.GetGameObjectPtr()};
    for (TTable* table : root.GetTablesInOrder()) {
        TObjectVector objects;
        table->GetObjects(objects, false);
        for (const TTesObjRef& object : objects)
            parents.push_back(object.Get());
    }
    for (TTessarlineObject* parent : parents)
        for (const TFieldDef& def : parent->GetSchema()->GetFields()) {
            // Only link lists hold ordered children.
            if (def.type != kTypeLinkList) continue;
            TObjectVector children;
            parent->GetLinks(def.fieldId, 1, children);
            int32_t sortIndex = 0;
            // A list may also name objects that belong to another parent; they are skipped, so
            // each child is numbered by its own parent. Numbers such as 0, 2, 5 become 0, 1, 2,
            // and counting starts again for each field.
            for (const TTesObjRef& child : children)
                if (child.Get() && child->GetParent() == parent) child->SetSortIndex(sortIndex++);
        }
}

// The parameter is the file extension, so each test runs once per project format. Every test
// starts with a main file and a team file that have just been written by SetUp.
class TeamFiles : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() { InstallProjectFormatHooks(); }

    void SetUp() override {
        TTessarlineGame main;
        TTesObjRef hall = Make(main, eScenes, "hall", main.GetGameObject(), xn::GameSceneLinks);
        TTesObjRef yard = Make(main, eScenes, "yard", main.GetGameObject(), xn::GameSceneLinks);
        TTesObjRef door = Make(main, eObjects, "door", hall, xn::SceneObjects);
        TTesObjRef lamp = Make(main, eObjects, "lamp", hall, xn::SceneObjects);
        Make(main, eObjects, "rug", hall, xn::SceneObjects);
        Make(main, eObjects, "statue", yard, xn::SceneObjects);
        TTesObjRef enter = Make(main, eActions, "enter", hall, xn::SceneActions);
        Make(main, eActionParts, "p1", enter, xn::ActionActionParts);
        // The lamp refers to a condition that belongs to the door. The link crosses two objects,
        // so it shows whether references survive the merge and the saves.
        lamp.SetLink(xn::ObjectCondition, Make(main, eConditions, "shut", door, xn::ObjectConditions), false);
        // The starting value is 1; the team sets 10 and the main project 20, so both sides differ
        // from it and from each other.
        door.SetInt(xn::ObjectDirection, 1, kSetAlways);
        // The export: the main project marks itself, the team file is a copy
        // loaded from its saved file and marked as a team file.
        ASSERT_TRUE(main.MarkTeamMain());
        main.NextRevision();
        // Saved after marking, so that the mark is in the file from which the team file is made.
        ASSERT_TRUE(main.Save(Path("main"), nullptr));
        TTessarlineGame team;
        ASSERT_TRUE(Load(team, "main"));
        // The mark is set on the loaded copy and then saved under another name; the main file
        // stays as it is.
        team.MarkTeamMember();
        ASSERT_TRUE(team.Save(Path("team"), nullptr));
    }

    wxString Path(const std::string& name) { return folder.WxPath(name + "." + GetParam()); }
    bool Load(TTessarline& root, const std::string& name) {
        return LoadProject(&root, Path(name), wxString(), 0, 2, nullptr, nullptr, nullptr);
    }
    static void Change(TTesObjRef object, int32_t direction) {
        object.SetInt(xn::ObjectDirection, direction, kSetAlways);
        // The edits to existing objects in both files are followed by Touch. The expected project
        // further down does without it, as it takes no part in a merge.
        object.Touch();
    }

    // The team member's work, saved in the team file.
    void EditTeamFile() {
        TTessarlineGame team;
        ASSERT_TRUE(Load(team, "team"));
        ASSERT_TRUE(team.IsTeamMemberProject());
        // The only object both sides change, and therefore the one conflict. The lamp's new name,
        // the action "leave" and the deleted statue are the team's alone.
        Change(Named(team, eObjects, "door"), 10);
        TTesObjRef lamp = Named(team, eObjects, "lamp");
        lamp.SetName(TUtf8String::FromCStr("oil lamp"));
        lamp.Touch();
        TTesObjRef leave = Make(team, eActions, "leave", Named(team, eScenes, "hall"), xn::SceneActions);
        // Puts "leave" before "enter", so the merge has a sibling order to carry over and not just
        // a new object.
        ASSERT_TRUE(team.MoveObject(leave, TTessarline::kMoveToFront));
        Make(team, eActionParts, "wave", leave, xn::ActionActionParts);
        team.DeleteObject(Named(team, eObjects, "statue").Get(), false, true);
        ASSERT_TRUE(team.Save(Path("team"), nullptr));
    }

    // The main project's own work meanwhile.
    void EditMainProject() {
        TTessarlineGame main;
        ASSERT_TRUE(Load(main, "main"));
        Change(Named(main, eObjects, "door"), 20);
        // Changed here and untouched in the team file, so the merge must keep the 5 without
        // asking.
        Change(Named(main, eObjects, "rug"), 5);
        Make(main, eActions, "sit", Named(main, eScenes, "hall"), xn::SceneActions);
        ASSERT_TRUE(main.Save(Path("main"), nullptr));
    }

    // Runs the merge, taking the team file's side of every conflict.
    int Merge(TTessarlineGame& merged, TTessarlineGame& member) {
        // Works in three steps: new objects, then changed ones, then deletions. Returns how many
        // conflicts were met.
        merged.ImportNewObjects(member);
        TTeamMergeState state;
        int conflicts = 0;
        // MergeChangedObjects runs until it meets a conflict or the end. The state keeps the
        // place, so the next call goes on from there; a cursor of -1 means nothing is left.
        for (merged.MergeChangedObjects(member, state); state.cursor != -1;
             merged.MergeChangedObjects(member, state)) {
            ++conflicts;
            EXPECT_STREQ(state.thisObject->GetName().c_str(), "door");
            EXPECT_EQ(state.conflicts.size(), 1u);
            // Settles the conflict by copying the team's fields over the main project's object:
            // the door gets 10, not 20.
            state.thisObject->CopyFieldsFrom(state.memberObject, true, nullptr);
        }
        TObjectVector deleted;
        // Asked of the team's root, with the merged root to compare against. The action "sit" is
        // missing from the team file too, but it is new in the main project and must not be
        // listed.
        member.CollectDeletedObjects(merged, deleted);
        for (const TTesObjRef& object : deleted)
            merged.DeleteObject(object.Get(), false, true);
        return conflicts;
    }

    TempFolder folder;
};

TEST_P(TeamFiles, MergedProjectMatchesTheExpectedOneAfterSavingAndLoading) {
    EditTeamFile();
    EditMainProject();
    {
        TTessarlineGame merged, member;
        ASSERT_TRUE(Load(merged, "main"));
        ASSERT_TRUE(Load(member, "team"));
        // Counted before the merge starts, and equal to the number of stops the merge then makes.
        EXPECT_EQ(merged.CountConflicts(member), 1);
        EXPECT_EQ(Merge(merged, member), 1);
        ASSERT_TRUE(merged.Save(Path("merged"), nullptr));
    }
    // The same result made by hand from the main project's own file.
    TTessarlineGame expected;
    // This file already holds the rug's 5 and "sit", so only the team's changes are repeated by
    // hand.
    ASSERT_TRUE(Load(expected, "main"));
    Named(expected, eObjects, "door").SetInt(xn::ObjectDirection, 10, kSetAlways);
    Named(expected, eObjects, "lamp").SetName(TUtf8String::FromCStr("oil lamp"));
    expected.DeleteObject(Named(expected, eObjects, "statue").Get(), false, true);
    TTesObjRef leave = Make(expected, eActions, "leave", Named(expected, eScenes, "hall"), xn::SceneActions);
    ASSERT_TRUE(expected.MoveObject(leave, TTessarline::kMoveToFront));
    Make(expected, eActionParts, "wave", leave, xn::ActionActionParts);

    TTessarlineGame result;
    ASSERT_TRUE(Load(result, "merged"));
    NumberSiblings(expected);
    NumberSiblings(result);
    EXPECT_EQ(formattest::DiffRoots(expected, result, false, false), "");
    TObjectVector actions;
    Named(result, eScenes, "hall").GetLinks(xn::SceneActions, 1, actions);
    // "leave" from the team at the front, the old "enter", and "sit" from the main project.
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_STREQ(actions[0].GetName().c_str(), "leave");
    EXPECT_EQ(Named(result, eActionParts, "wave").GetParent(), actions[0]);
    // Found under its new name, and still linked to the condition that belongs to the door.
    EXPECT_EQ(Named(result, eObjects, "oil lamp").GetLink(xn::ObjectCondition),
              Named(result, eConditions, "shut"));
}

// The editor may close while a conflict waits: nothing half merged reaches a
// file, and both files still load as they were.
TEST_P(TeamFiles, InterruptedMergeLeavesBothFilesAsTheyWere) {
    EditTeamFile();
    EditMainProject();
    // Taken after both sides have saved and before the merge, as the state the files must still
    // have at the end.
    std::string mainBytes = ReadBytes(Path("main").ToUtf8()), teamBytes = ReadBytes(Path("team").ToUtf8());
    {
        TTessarlineGame merged, member;
        ASSERT_TRUE(Load(merged, "main"));
        ASSERT_TRUE(Load(member, "team"));
        merged.ImportNewObjects(member);
        TTeamMergeState state;
        // The conflict is left unsettled, so the root now holds the new objects but not the rest
        // of the merge. Saving it must be refused with a message.
        merged.MergeChangedObjects(member, state);
        ASSERT_NE(state.cursor, -1) << "stopped at the door";
        LogCapture log;
        EXPECT_FALSE(merged.Save(Path("main"), nullptr));
        EXPECT_TRUE(log.Contains("while a team file is being merged")) << log.Text();
        TTessarlineGame memberAgain;
        ASSERT_TRUE(Load(memberAgain, "team"));
        EXPECT_EQ(formattest::DiffRoots(memberAgain, member), "")
            << "the merge only reads the team file's root";
        // Loading into the same root ends the open merge, after which saving works again. It goes
        // to a third file, so the two byte comparisons below stay meaningful.
        ASSERT_TRUE(Load(merged, "main")) << "the editor opens the project again";
        EXPECT_FALSE(merged.IsTeamMergeOpen());
        EXPECT_TRUE(merged.Save(Path("reopened"), nullptr));
    }
    EXPECT_EQ(ReadBytes(Path("main").ToUtf8()), mainBytes);
    EXPECT_EQ(ReadBytes(Path("team").ToUtf8()), teamBytes);
    TTessarlineGame main, team;
    EXPECT_TRUE(Load(main, "main"));
    EXPECT_TRUE(Load(team, "team"));
    // The main project's own value, not the 10 from the team file.
    EXPECT_EQ(Named(main, eObjects, "door").GetInt(xn::ObjectDirection), 20);
}

INSTANTIATE_TEST_SUITE_P(Formats, TeamFiles, ::testing::Values("ked", "keb"));

} // namespace
