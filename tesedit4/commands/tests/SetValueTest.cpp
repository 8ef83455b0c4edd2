// setValue through its Lua global: targets, values prepared by the field's
// type, refused calls that queue nothing, and undo and redo.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandsFixture.h"
#include "commands/CmdSetValue.h"
#include "commands/CommandGroup.h"
#include "commands/EditorCommands.h"
#include "data/store/TTesObjRef.h"
#include "lua/TCommand.h"

namespace {

using SetValue = cmdtest::CommandsTest;

std::string Name(const TTesObjRef& game) { return game.GetString(xn::GameGameName).c_str(); }

// The object's id as a quoted "(table,id)" argument.
std::string Quoted(const TTesObjRef& object) {
    const TObjectId id = object.GetRef();
    return "'(" + std::to_string(id.tableIndex) + "," + std::to_string(id.objectId) + ")'";
}

TEST_F(SetValue, WithoutObjectOrSelectionNothingIsQueued) {
    EXPECT_FALSE(Run("setValue(VGameGameName,'x')"));
    EXPECT_TRUE(Logged("Can't execute 'setValue', there is no currently selected object."));
    EXPECT_TRUE(Logged("Failed to execute command setValue"));
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(SetValue, AnEmptyObjectTextIsTheGameAndTheSelectionServesOtherwise) {
    ASSERT_TRUE(Run("setValue(VGameGameName,'Named','')"));
    EXPECT_EQ(Name(Game()), "Named");
    TTesObjRef scene = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
    ASSERT_TRUE(Run("selectObject('(4,0)')"));
    ASSERT_TRUE(Run("setValue(VSceneIsMenu,true)"));
    EXPECT_TRUE(scene.GetBool(xn::SceneIsMenu));
    EXPECT_EQ(Queued(), 3u);
    ASSERT_TRUE(CommandQueue()->Undo());
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(SelectedObject(), TObjectId());
}

TEST_F(SetValue, FlagsOutOfPlaceAreInvalidSyntax) {
    EXPECT_FALSE(Run("setValue(VGameFadeDelay,5,{flags=1,index=0},'')"));
    EXPECT_TRUE(Logged("Flags must be last parameter."));
    EXPECT_FALSE(Run("setValue(VGameFadeDelay,{flags=1,index=0})"));
    EXPECT_TRUE(Logged("Command has too few arguments, flags found instead of Argument #2."));
    EXPECT_TRUE(Logged("Invalid syntax for command setValue"));
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(SetValue, NumbersForAnIntFieldAreTruncatedTowardZero) {
    ASSERT_TRUE(Run("setValue(VGameFadeDelay,2.7,'')"));
    EXPECT_EQ(Game().GetInt(xn::GameFadeDelay), 2);
    ASSERT_TRUE(Run("setValue(VGameFadeDelay,-2.7,'')"));
    EXPECT_EQ(Game().GetInt(xn::GameFadeDelay), -2);
}

TEST_F(SetValue, AnEmptyTableEmptiesAListAndALink) {
    TTesObjRef scene = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
    ASSERT_TRUE(Run("setValue(VGameContainers,{'a','b'},'')"));
    ASSERT_TRUE(Run("setValue(VGameFirstScene,'(4,0)','')"));
    EXPECT_EQ(Game().GetLink(xn::GameFirstScene), scene);
    ASSERT_TRUE(Run("setValue(VGameContainers,{},'')"));
    ASSERT_TRUE(Run("setValue(VGameFirstScene,{},'')"));
    EXPECT_EQ(Game().GetListCount(xn::GameContainers), 0);
    EXPECT_TRUE(Game().GetLink(xn::GameFirstScene).IsEmpty());
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Game().GetLink(xn::GameFirstScene), scene);
}

TEST_F(SetValue, ShortAndLongIndexFlagsNameTheSameElement) {
    TTesObjRef lamp = Make(eObjects, "Lamp");
    lamp.SetPoints(xn::ObjectPolygon, {wxPoint(1, 1), wxPoint(2, 2), wxPoint(3, 3)}, kSetAlways);
    ASSERT_TRUE(Run("setValue(VObjectPolygon,{x=7,y=8},'(6,0)',{flags=1,i=2})"));
    ASSERT_TRUE(Run("setValue(VObjectPolygon,{x=9,y=9},'(6,0)',{flags=1,index=2})"));
    TPointList points;
    lamp.GetPoints(xn::ObjectPolygon, points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[2].x, 9);
    ASSERT_TRUE(CommandQueue()->Undo());
    points.clear();
    lamp.GetPoints(xn::ObjectPolygon, points);
    EXPECT_EQ(points[2].x, 7);
}

// An element outside the list changes nothing, so the command neither counts
// as done nor enters the queue.
TEST_F(SetValue, AnIndexOutsideTheListFailsUnqueued) {
    TTesObjRef lamp = Make(eObjects, "Lamp");
    lamp.SetPoints(xn::ObjectPolygon, {wxPoint(1, 1)}, kSetAlways);
    EXPECT_FALSE(Run("setValue(VObjectPolygon,{x=7,y=8},'(6,0)',{flags=1,index=1})"));
    EXPECT_TRUE(Logged("Index out of bounds."));
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(SetValue, AFieldTheObjectLacksIsLoggedAndNothingIsQueued) {
    EXPECT_FALSE(Run("setValue(VSceneIsMenu,true,'')"));
    EXPECT_TRUE(Logged("Can't set field '292', target-object \"\" doesn't contain that field?"));
    EXPECT_FALSE(Run("setValue(VGameFadeDelay,'text','')"));
    EXPECT_TRUE(Logged("Wrong argument type (string) for field GameFadeDelay"));
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(SetValue, UndoAfterRedoRestoresTheOldValueAndStamp) {
    TTesObjRef game = Game();
    game.SetStamp(1234);
    ASSERT_TRUE(Run("setValue(VGameGameName,'Second','')"));
    EXPECT_NE(game.GetStamp(), 1234);
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Name(game), "");
    EXPECT_EQ(game.GetStamp(), 1234);
    ASSERT_TRUE(CommandQueue()->Redo());
    EXPECT_EQ(Name(game), "Second");
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Name(game), "");
    EXPECT_EQ(game.GetStamp(), 1234);
    EXPECT_FALSE(CommandQueue()->Undo());
}

// A translation is outside text: it is the caption's format only when it
// reads the same arguments as its key.
TEST_F(SetValue, ACaptionTranslationServesOnlyWithTheKeysConversions) {
    SetTranslator([](const wxString& key) {
        if (key == L"CmdSetValue%s%s") return wxString(L"%s%s%s");
        if (key == L"CmdSelectObject%s") return wxString(L"Select %s");
        return key;
    });
    ASSERT_TRUE(Run("setValue(VGameGameName,'x','')"));
    ASSERT_TRUE(Run("selectObject('')"));
    SetTranslator(nullptr);
    ASSERT_EQ(Queued(), 2u);
    const std::string setCaption = CommandQueue()->CommandAt(0)->CommandCaption().ToUtf8();
    EXPECT_EQ(setCaption.rfind("CmdSetValue", 0), 0u) << setCaption;
    EXPECT_EQ(CommandQueue()->CommandAt(1)->CommandCaption().ToUtf8().rfind("Select ", 0), 0u);
}

// The caption is made when it is first asked for, yet it names the object
// as it was when the command ran: renamed or deleted since, it is the same.
TEST_F(SetValue, TheCaptionNamesTheObjectAsItWasWhenTheCommandRan) {
    TTesObjRef door = Make(eObjects, "Door");
    ASSERT_TRUE(Run("setValue(VObjectScrollFactorX,3," + Quoted(door) + ")"));
    ASSERT_TRUE(Run("setValue(VObjectScrollFactorX,4," + Quoted(door) + ")"));
    ASSERT_EQ(Queued(), 2u);
    const std::string first = CommandQueue()->CommandAt(0)->CommandCaption().ToUtf8();
    EXPECT_EQ(first.rfind("CmdSetValue#V", 0), 0u) << first;
    EXPECT_NE(first.find(" \"Door\""), std::string::npos) << first;
    ASSERT_TRUE(door.SetName(TUtf8String::FromCStr("Gate")));
    door.DeleteObject();
    EXPECT_EQ(CommandQueue()->CommandAt(1)->CommandCaption().ToUtf8(), first);
}

TEST_F(SetValue, AChangeIsPostedForTheLinksOfTheField) {
    ASSERT_TRUE(Run("setValue(VGameGameName,'x','')"));
    EXPECT_EQ(CountQueuedNotifications(), 1u);
}

// Sprites and text records are whole values with several parts: each kind
// is written, replaced as a list element and undone without losing a part.
TEST_F(SetValue, SpritesAndTextRecordsWholeAndAsElements) {
    TTesObjRef scene = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
    TTesObjRef walk = Make(eAnimations, "Walk");
    TTesObjRef hello = Make(eTexts, "Hello");
    walk.SetSprites(xn::AnimationSprites, {TSprite(L"a.png"), TSprite(L"b.png")}, kSetAlways);
    const std::string sceneId = Quoted(scene), walkId = Quoted(walk), textId = Quoted(hello);
    ASSERT_TRUE(Run("setValue(VSceneSprite,{path='back.png'}," + sceneId + ")"));
    EXPECT_STREQ(scene.GetSprite(xn::SceneSprite).path.c_str(), "back.png");
    ASSERT_TRUE(Run("setValue(VAnimationSprites,{path='c.png'}," + walkId + ",{flags=1,index=1})"));
    ASSERT_TRUE(Run("setValue(VTextTextLanguages,{{text='Hi',sound='hi.ogg',language=0}}," + textId + ")"));
    ASSERT_TRUE(Run("setValue(VTextTextLanguages,{text='Salut',sound='',language=1}," + textId +
                    ",{flags=1,index=0})"));
    TSpriteList sprites;
    walk.GetSprites(xn::AnimationSprites, sprites);
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_STREQ(sprites[1].path.c_str(), "c.png");
    TRecordList records;
    hello.GetRecordList(xn::TextTextLanguages, records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_STREQ(records[0].text.c_str(), "Salut");
    EXPECT_EQ(records[0].language, 1);
    ASSERT_TRUE(CommandQueue()->Undo());
    records.clear();
    hello.GetRecordList(xn::TextTextLanguages, records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_STREQ(records[0].sound.c_str(), "hi.ogg");
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(hello.GetListCount(xn::TextTextLanguages), 0);
    ASSERT_TRUE(CommandQueue()->Undo());
    sprites.clear();
    walk.GetSprites(xn::AnimationSprites, sprites);
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_STREQ(sprites[1].path.c_str(), "b.png");
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_STREQ(scene.GetSprite(xn::SceneSprite).path.c_str(), "");
    // A sprite is no text record.
    EXPECT_FALSE(Run("setValue(VTextTextLanguages,{path='x.png'}," + textId + ",{flags=1,index=0})"));
    EXPECT_TRUE(Logged("Wrong argument type"));
}

// The same path again writes nothing but is still one undo step.
TEST_F(SetValue, TheSamePathAgainIsDoneWithoutAWrite) {
    TTesObjRef scene = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
    const std::string call = "setValue(VSceneBackgroundMusic,'theme.ogg'," + Quoted(scene) + ")";
    ASSERT_TRUE(Run(call));
    const int32_t stamp = scene.GetStamp();
    ASSERT_TRUE(Run(call));
    EXPECT_TRUE(Logged("Path already set, nothing changed."));
    EXPECT_EQ(Queued(), 2u);
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(scene.GetString(xn::SceneBackgroundMusic).ToWx(), wxString(L"theme.ogg"));
    EXPECT_EQ(scene.GetStamp(), stamp);
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_TRUE(scene.GetString(xn::SceneBackgroundMusic).ToWx().IsEmpty());
}

// Text fields merge a run of edits: the later command takes the earlier
// one's old value and the earlier one leaves the queue, so one undo goes back
// to before the whole run; a command of another kind takes nothing.
TEST_F(SetValue, TakingTheOldValueMergesARunOfEdits) {
    Game().SetStamp(77);
    ASSERT_TRUE(Run("setValue(VGameGameName,'a','')"));
    ASSERT_TRUE(Run("setValue(VGameGameName,'ab','')"));
    auto* first = static_cast<CmdSetValue*>(CommandQueue()->CommandAt(0));
    auto* second = static_cast<CmdSetValue*>(CommandQueue()->CommandAt(1));
    second->TakeOldValue(*first);
    ASSERT_TRUE(CommandQueue()->Remove(0));
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Name(Game()), "");
    EXPECT_EQ(Game().GetStamp(), 77);
    ASSERT_TRUE(CommandQueue()->Redo());
    EXPECT_EQ(Name(Game()), "ab");

    const int32_t delay = Game().GetInt(xn::GameFadeDelay);
    ASSERT_TRUE(Run("setValue(VGameFadeDelay,5,'')"));
    auto* number = static_cast<CmdSetValue*>(CommandQueue()->CommandAt(1));
    number->TakeOldValue(*second);
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Game().GetInt(xn::GameFadeDelay), delay);
    EXPECT_EQ(Name(Game()), "ab");
}

} // namespace

namespace {

// A run of typing is one step: a step that repeats the write of the step
// before it (one setValue of the same field, then renames of the same
// objects) takes its place; anything else stays two steps.
TEST_F(SetValue, OnlyARepeatedWriteOfOneFieldMerges) {
    TTesObjRef hall = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
    TTesObjRef yard = Make(eScenes, "Yard", Game(), xn::GameSceneLinks);
    const std::string renameHall = "setName(" + Quoted(hall) + ",'Hall 2')";
    struct Case {
        const char* name;
        std::vector<std::string> older;
        std::vector<std::string> newer;
        CommandGroup::Repeats repeats;
        bool merged;
    };
    const Case cases[] = {
        {"the same field",
         {"setValue(VGameGameName,'a','')"},
         {"setValue(VGameGameName,'ab','')"},
         CommandGroup::kRepeatsMerge,
         true},
        {"another field",
         {"setValue(VGameGameName,'a','')"},
         {"setValue(VGameDescription,'ab','')"},
         CommandGroup::kRepeatsMerge,
         false},
        {"after a step of two writes",
         {"setValue(VGameDescription,'d','')", "setValue(VGameGameName,'a','')"},
         {"setValue(VGameGameName,'ab','')"},
         CommandGroup::kRepeatsMerge,
         false},
        {"a rename",
         {"setValue(VGameGameName,'a','')"},
         {"setName('(-1,1)','ab')"},
         CommandGroup::kRepeatsMerge,
         false},
        {"a step that keeps its repeats",
         {"setValue(VGameGameName,'a','')"},
         {"setValue(VGameGameName,'ab','')"},
         CommandGroup::kRepeatsStay,
         false},
        {"the same write with its rename",
         {"setValue(VGameGameName,'a','')", renameHall},
         {"setValue(VGameGameName,'ab','')", "setName(" + Quoted(hall) + ",'Hall 3')"},
         CommandGroup::kRepeatsMerge,
         true},
        {"a rename of another object",
         {"setValue(VGameGameName,'a','')", renameHall},
         {"setValue(VGameGameName,'ab','')", "setName(" + Quoted(yard) + ",'Yard 2')"},
         CommandGroup::kRepeatsMerge,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandQueue()->Clear();
        Game().SetStringUtf8(xn::GameGameName, TUtf8String::FromCStr("x"), kSetAlways);
        hall.SetName(TUtf8String::FromCStr("Hall"));
        yard.SetName(TUtf8String::FromCStr("Yard"));
        {
            CommandGroup step;
            for (const std::string& text : c.older)
                ASSERT_TRUE(Run(text));
        }
        {
            CommandGroup step(wxString(), c.repeats);
            for (const std::string& text : c.newer)
                ASSERT_TRUE(Run(text));
        }
        EXPECT_EQ(Queued(), c.merged ? c.newer.size() : c.older.size() + c.newer.size());
        if (!c.merged) continue;
        ASSERT_TRUE(CommandQueue()->Undo());
        EXPECT_EQ(Name(Game()), "x") << "one undo restores the text from before both";
        EXPECT_STREQ(hall.GetName().c_str(), "Hall") << "and the names";
        EXPECT_EQ(CommandQueue()->CurrentIndex(), -1);
    }
}

// Typing on in a field after a save folded the saved step into the new one:
// the undo went past the saved text, and the title's "*" stayed. The write
// after the save stays a step of its own.
TEST_F(SetValue, AWriteAfterTheSaveDoesNotMergeIntoTheSavedStep) {
    CommandQueue()->Clear();
    Game().SetStringUtf8(xn::GameGameName, TUtf8String::FromCStr("x"), kSetAlways);
    {
        CommandGroup step(wxString(), CommandGroup::kRepeatsMerge);
        ASSERT_TRUE(Run("setValue(VGameGameName,'a','')"));
    }
    CommandQueue()->MarkSaved();
    {
        CommandGroup step(wxString(), CommandGroup::kRepeatsMerge);
        ASSERT_TRUE(Run("setValue(VGameGameName,'ab','')"));
    }
    EXPECT_EQ(Queued(), 2u);
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(Name(Game()), "a") << "the saved text";
    EXPECT_TRUE(CommandQueue()->AtSavedState());
}

} // namespace

namespace {

// The empty pair clears a link to a plain empty one, the any pair makes it
// the any-link; the undo of a first link gives the plain empty link back.
TEST_F(SetValue, TheEmptyAndTheAnyPairAreDifferentLinks) {
    TTesObjRef hall = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
    ASSERT_TRUE(Run("setValue(VGameFirstScene," + Quoted(hall) + ",'')"));
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_TRUE(Game().GetLink(xn::GameFirstScene).IsNull()) << "not the any-object";
    ASSERT_TRUE(Run("setValue(VGameFirstScene,'(-2,-2)','')"));
    EXPECT_TRUE(Game().GetLink(xn::GameFirstScene).IsAnyObject());
    ASSERT_TRUE(Run("setValue(VGameFirstScene,'(-1,-1)','')"));
    EXPECT_TRUE(Game().GetLink(xn::GameFirstScene).IsNull());
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_TRUE(Game().GetLink(xn::GameFirstScene).IsAnyObject());
}

} // namespace
