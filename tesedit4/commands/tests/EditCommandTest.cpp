// The typed edit door: each call's text against the text the views and
// the value writers wrote by hand, byte for byte, then the texts run:
// quoted values arrive as the same bytes, and a new object with its first
// values is one undo step.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommandsFixture.h"
#include "commands/CreateObjectWith.h"
#include "data/store/FieldValue.h"
#include "data/store/TSprite.h"
#include "datalayer/EditCommand.h"
#include "lua/TCommandQueue.h"
#include "platform/Geometry.h"

namespace {

using EditCommand = cmdtest::CommandsTest;

using V = TCommandValue;
using C = TEditCommand;

// The path is stored as given, backslashes and quotes included, so any escaping in an expected
// text comes from the command writer.
TSprite Sprite(const char* path, int32_t x, int32_t y, int32_t pause) {
    TSprite sprite;
    sprite.path = TUtf8String::FromCStr(path);
    sprite.position = wxPoint(x, y);
    sprite.pause = pause;
    return sprite;
}

// Text and sound are stored as given too. The writer treats them differently: the text keeps its
// backslashes in escaped form, while in the sound path they become forward slashes.
TTextRecord Record(const char* text, const char* sound, int32_t language) {
    TTextRecord record;
    record.text = TUtf8String::FromCStr(text);
    record.sound = TUtf8String::FromCStr(sound);
    record.language = language;
    return record;
}

// Compares command texts without running them. An id is written with the table first and the row
// second, although TObjectId takes the row first: TObjectId(5, 37) gives '(37,5)'. Three ids have
// fixed forms here: the game is '(-1,1)', a null handle '(-1,-1)' and the any-object '(-2,-2)'.
TEST_F(EditCommand, TypedCallsWriteTheTextsTheViewsWrote) {
    // The scene must be the first row of its table, because the expected texts below spell its id
    // as '(4,0)'.
    const TTesObjRef scene = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
    // Door has to be made before Bell: the texts expect '(6,0)' for Door and '(6,1)' for Bell.
    const TTesObjRef door = Make(eObjects, "Door", scene, xn::SceneObjects);
    const TTesObjRef bell = Make(eObjects, "Bell", scene, xn::SceneObjects);
    // One field serves for values of many kinds: ints, floats, rects, links and texts. That works
    // because building a command's text does not check the value against the field, and these
    // commands are never run.
    const int32_t menu = xn::SceneIsMenu;
    // A row pairs a built command with the exact text it must give. Spaces, quote style and digits
    // all count, so a change to the writer's format has to be made here as well.
    struct Case {
        // Printed when the row fails, since the loop below gives no other hint of which row it
        // was.
        const char* what;
        TEditCommand command;
        const char* text;
    };
    // Float writes the shortest form, so 0.5 stays 0.5 and a million becomes 1e+06, while Fixed
    // writes six decimals, as in 1.500000. Text goes in double quotes with a line break as \n, but
    // a record's text goes in single quotes with the break as \010; Lua reads both as the same
    // byte. An index adds {flags=1,index=n} and -1 leaves that argument out. A pasted text ending
    // in ] gets [=[ and ]=], because with plain brackets the run ]]] would close one character
    // early and lose the last bracket.
    const Case cases[] = {
        {"bool", C::SetValue(door, xn::ObjectIsItem, V::Bool(true)), "setValue(VObjectIsItem,true,'(6,0)')"},
        {"negative int", C::SetValue(door, xn::ObjectCenter, V::Int(-12)),
         "setValue(VObjectCenter,-12,'(6,0)')"},
        {"colour", C::SetValue(door, xn::OutfitLightColor, V::Colour(0x0A0B0C)),
         "setValue(VOutfitLightColor,0x0A0B0C,'(6,0)')"},
        {"point", C::SetValue(door, xn::ObjectPosition, V::Point(wxPoint(-3, 40))),
         "setValue(VObjectPosition,{x=-3,y=40},'(6,0)')"},
        {"float, shortest", C::SetValue(door, xn::ObjectScale, V::Float(0.5)),
         "setValue(VObjectScale,0.5,'(6,0)')"},
        {"negative float, shortest", C::SetValue(door, xn::ObjectScale, V::Float(-2.25)),
         "setValue(VObjectScale,-2.25,'(6,0)')"},
        {"large float, shortest", C::SetValue(door, xn::ObjectScale, V::Float(1e6)),
         "setValue(VObjectScale,1e+06,'(6,0)')"},
        {"text with quotes and backslash",
         C::SetValue(Game(), xn::GameGameName, V::Text(L"it's \"C:\\games\"")),
         "setValue(VGameGameName,\"it's \\\"C:\\\\games\\\"\",'(-1,1)')"},
        {"empty text", C::SetValue(Game(), xn::GameGameName, V::Text(L"")),
         "setValue(VGameGameName,\"\",'(-1,1)')"},
        {"link", C::SetValue(door, xn::ObjectAnimation, V::Link(bell)),
         "setValue(VObjectAnimation,'(6,1)','(6,0)')"},
        {"links by id",
         C::SetValue(door, xn::ObjectAnimation, V::ListOf(std::vector<TObjectId>{bell.GetRef()}, V::LinkId)),
         "setValue(VObjectAnimation,{'(6,1)'},'(6,0)')"},
        {"rect", C::SetValue(scene, xn::SceneSavegameAreas, V::List({V::Rect(TRect(0, -40, 40, 90))})),
         "setValue(VSceneSavegameAreas,{{x=0,y=-40,width=40,height=90}},'(4,0)')"},
        {"empty list", C::SetValue(door, xn::AnimationWalkSteps, V::List({})),
         "setValue(VAnimationWalkSteps,{},'(6,0)')"},
        {"list of fixed floats",
         C::SetValue(door, xn::AnimationWalkSteps,
                     V::ListOf(std::vector<float>{1.5f, -2}, [](float f) { return V::Fixed(f); })),
         "setValue(VAnimationWalkSteps,{1.500000,-2.000000},'(6,0)')"},
        {"list element", C::SetElement(scene, xn::SceneSavegameAreas, V::Rect(TRect(1, 2, 3, 4)), 3),
         "setValue(VSceneSavegameAreas,{x=1,y=2,width=3,height=4},'(4,0)',{flags=1,index=3})"},
        {"sprite, path quoted",
         C::SetValue(door, xn::SpriteSprite, V::Sprite(Sprite("pics/a'b\\c.png", -1, 2, 30))),
         "setValue(VSpriteSprite,{path=\"pics/a'b\\\\c.png\",position={x=-1,y=2},pause=30},'(6,0)')"},
        {"text record, control characters escaped",
         C::SetElement(door, xn::TextTextLanguages, V::Record(Record("it's\na\\b", "snd\\x.ogg", 2)), 0),
         "setValue(VTextTextLanguages,{text='it\\'s\\010a\\\\b',sound='snd/x.ogg',language=2},'(6,0)',"
         "{flags=1,index=0})"},
        {"clear", C::ClearValue(door, xn::AnimationPropertyFrames),
         "clearValue(VAnimationPropertyFrames,'(6,0)')"},
        {"insert", C::InsertValue(door, xn::AnimationSprites, V::Sprite(Sprite("a.png", 0, 0, 0)), 2),
         "insertValue(VAnimationSprites,{path=\"a.png\",position={x=0,y=0},pause=0},'(6,0)',{flags=1,index=2}"
         ")"},
        {"remove", C::RemoveValue(door, xn::AnimationSprites, 4),
         "removeValue(VAnimationSprites,'(6,0)',{flags=1,index=4})"},
        {"remove and flush", C::RemoveValue(door, xn::AnimationSprites, 0, true),
         "removeValue(VAnimationSprites,'(6,0)',{flags=1,index=0,flush=true})"},
        {"create", C::CreateObject(eObjects, scene, xn::SceneObjects),
         "createObject(eObjects,'(4,0)',VSceneObjects)"},
        {"create under the game", C::CreateObject(eScenes, Game(), xn::GameSceneLinks),
         "createObject(eScenes,'(-1,1)',VGameSceneLinks)"},
        {"create without an owner: the game's", C::CreateObject(eScenes, TTesObjRef(), xn::GameSceneLinks),
         "createObject(eScenes,'(-1,1)',VGameSceneLinks)"},
        {"create owned by nothing", C::CreateObject(eScenes), "createObject(eScenes)"},
        {"paste", C::PasteObjects(eObjects, scene, xn::SceneObjects),
         "pasteObjects(eObjects,'(4,0)',VSceneObjects)"},
        {"paste from a text holding brackets",
         C::PasteObjectsFromString(eObjects, L"a]]b]", scene, xn::SceneObjects),
         "pasteObjectsFromString(eObjects,[=[a_\\]\\]_b]]=],'(4,0)',VSceneObjects)"},
        {"paste from a plain text", C::PasteObjectsFromString(eObjects, L"x", scene, xn::SceneObjects),
         "pasteObjectsFromString(eObjects,[[x]],'(4,0)',VSceneObjects)"},
        {"links by id, no spaces",
         C::SetValue(door, xn::AudioBusLinkedObjects,
                     V::ListOf(std::vector{TObjectId(5, 37), TObjectId(0, 37)}, V::LinkId)),
         "setValue(VAudioBusLinkedObjects,{'(37,5)','(37,0)'},'(6,0)')"},
        {"no links",
         C::SetValue(door, xn::AudioBusLinkedObjects, V::ListOf(std::vector<TObjectId>{}, V::LinkId)),
         "setValue(VAudioBusLinkedObjects,{},'(6,0)')"},
        {"copy", C::CopyObjects({door, bell}), "copyObjects({'(6,0)','(6,1)'})"},
        {"copy nothing", C::CopyObjects({}), "copyObjects({})"},
        {"duplicate", C::DuplicateObject(door, L"Door's"), "duplicateObject('(6,0)', \"Door's\")"},
        {"delete", C::DeleteObject(bell), "deleteObject('(6,1)')"},
        {"name, quoted", C::SetName(door, L"Door \"back\\"), "setName('(6,0)',\"Door \\\"back\\\\\")"},
        {"empty name", C::SetName(door, L""), "setName('(6,0)',\"\")"},
        {"typed text", C::TextUpdate(door, xn::TextTextLanguages, L"it's \"x\"", false, 3, 6, 1),
         "textUpdate(VTextTextLanguages,'(6,0)',\"it's \\\"x\\\"\",false,3,6,{flags=1,index=1})"},
        {"removed text", C::TextUpdate(door, xn::TextTextLanguages, L"", true, 0, -2, 0),
         "textUpdate(VTextTextLanguages,'(6,0)',\"\",true,0,-2,{flags=1,index=0})"},
        {"typed text of a plain field", C::TextUpdate(door, xn::ObjectName, L"a\\b", false, 1, 3, -1),
         "textUpdate(VObjectName,'(6,0)',\"a\\\\b\",false,1,3)"},
        {"order up", C::ChangeOrder(bell, true), "changeOrder('up','(6,1)')"},
        {"order down", C::ChangeOrder(door, false), "changeOrder('down','(6,0)')"},
        {"order by amount", C::ChangeOrder(bell, false, 3), "changeOrder('down','(6,1)',{flags=1,amount=3})"},
        {"copy frames", C::CopyValue(door, {0, 2}), "copyValue('(6,0)',{0,2})"},
        {"copy no frame", C::CopyValue(door, {}), "copyValue('(6,0)',{})"},
        {"paste frames", C::PasteValue(door, 3), "pasteValue('(6,0)',3)"},
        {"move to the end", C::MoveObject(bell, scene, xn::SceneObjects), "moveObject('(6,1)','(4,0)',136)"},
        {"move before a sibling", C::MoveObject(bell, scene, xn::SceneObjects, door),
         "moveObject('(6,1)','(4,0)',136,'(6,0)')"},
        // The values a field control writes for its link's field.
        {"int list", C::SetValue(scene, menu, V::ListOf(std::vector<int32_t>{1, -2}, V::Int)),
         "setValue(VSceneIsMenu,{1,-2},'(4,0)')"},
        {"float of a float, shortest", C::SetValue(scene, menu, V::Float(0.5f)),
         "setValue(VSceneIsMenu,0.5,'(4,0)')"},
        {"float list, six decimals",
         C::SetValue(scene, menu,
                     V::ListOf(std::vector<float>{0.5f, 2.0f}, [](float f) { return V::Fixed(f); })),
         "setValue(VSceneIsMenu,{0.500000,2.000000},'(4,0)')"},
        {"false", C::SetValue(scene, menu, V::Bool(false)), "setValue(VSceneIsMenu,false,'(4,0)')"},
        {"no ints", C::SetValue(scene, menu, V::ListOf(std::vector<int32_t>{}, V::Int)),
         "setValue(VSceneIsMenu,{},'(4,0)')"},
        {"no rects", C::SetValue(scene, menu, V::ListOf(std::vector<TRect>{}, V::Rect)),
         "setValue(VSceneIsMenu,{},'(4,0)')"},
        {"rects",
         C::SetValue(scene, menu, V::ListOf(std::vector{TRect(1, 2, 3, 4), TRect(5, 6, 7, 8)}, V::Rect)),
         "setValue(VSceneIsMenu,{{x=1,y=2,width=3,height=4},{x=5,y=6,width=7,height=8}},'(4,0)')"},
        {"rect", C::SetValue(scene, menu, V::Rect(TRect(1, 2, 3, 4))),
         "setValue(VSceneIsMenu,{x=1,y=2,width=3,height=4},'(4,0)')"},
        {"no link", C::SetValue(scene, menu, V::Link(TTesObjRef())),
         "setValue(VSceneIsMenu,'(-1,-1)','(4,0)')"},
        {"the any-object", C::SetValue(scene, menu, V::Link(root->GetAnyObject())),
         "setValue(VSceneIsMenu,'(-2,-2)','(4,0)')"},
        {"text with a percent and quotes", C::SetValue(scene, menu, V::Text(L"50% 'off'")),
         "setValue(VSceneIsMenu,\"50% 'off'\",'(4,0)')"},
        {"texts", C::SetValue(scene, menu, V::List({V::Text(L"a%d"), V::Text(L"b")})),
         "setValue(VSceneIsMenu,{\"a%d\",\"b\"},'(4,0)')"},
        {"path, backslashes as slashes", C::SetValue(scene, menu, V::Path(L"pictures\\a.png")),
         "setValue(VSceneIsMenu,\"pictures/a.png\",'(4,0)')"},
        // The follow-ups of the object trees and the generated names.
        {"a name with a quote", C::SetName(scene, L"Don't"), "setName('(4,0)',\"Don't\")"},
        {"a name with a quote and brackets", C::SetName(door, L"It's\n]] done"),
         "setName('(6,0)',\"It's\\n]] done\")"},
        {"create, notices delivered", C::CreateObject(eDialogParts, scene, xn::DialogDialogParts, true),
         "createObject(eDialogParts,'(4,0)',VDialogDialogParts,{flags=1,flush=true})"},
        {"a bus under the game", C::CreateObject(eAudioBusses, Game(), xn::GameAudioMixLinks),
         "createObject(eAudioBusses,'(-1,1)',VGameAudioMixLinks)"},
        {"a scene's current way system", C::SetValue(scene, xn::SceneCurrentWaySystem, V::Link(bell)),
         "setValue(VSceneCurrentWaySystem,'(6,1)','(4,0)')"},
        {"an execution type", C::SetValue(door, xn::ActionExecutionType, V::Int(-1)),
         "setValue(VActionExecutionType,-1,'(6,0)')"},
        {"the author's own text", C::AuthorText(L"setName('(4,0)', 'x') -- as typed"),
         "setName('(4,0)', 'x') -- as typed"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports every row that differs.
    for (const Case& c : cases)
        EXPECT_EQ(c.command.Text().ToUtf8(), c.text) << c.what;
}

// Quoted texts reach the store as the bytes typed, whatever they hold.
TEST_F(EditCommand, QuotedTextsArriveAsTheSameBytes) {
    const TTesObjRef scene = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
    const char* const texts[] = {"",          "it's",           "say \"hi\"",
                                 "C:\\dir\\", "two\nlines\r\t", "\xc3\xa9t\xc3\xa9 \\\""};
    for (const char* text : texts) {
        const wxString typed = wxString::FromStdString(text);
        // ASSERT stops at the first text that does not run, since the comparison after it would
        // then read the value left by the previous text.
        ASSERT_TRUE(C::SetValue(Game(), xn::GameGameName, V::Text(typed)).Run()) << text;
        EXPECT_EQ(std::string(Game().GetString(xn::GameGameName).c_str()), text);
        // Names go through a command of their own, setName, so the same texts are sent by that way
        // as well as by setValue.
        ASSERT_TRUE(C::SetName(scene, typed).Run()) << text;
        EXPECT_EQ(std::string(scene.GetName().c_str()), text);
    }
}

// A null handle's id would name the game to the command layer: an edit of
// a row whose object is gone must not land there.
TEST_F(EditCommand, ACommandOnANullObjectIsRefusedAndLogged) {
    // Kept for the comparison at the end, because the game is the object that a stray edit would
    // change.
    const std::string name = Game().GetName().c_str();
    EXPECT_FALSE(C::SetName(TTesObjRef(), L"Lost").Run());
    EXPECT_FALSE(C::SetValue(TTesObjRef(), xn::GameGameName, V::Text(L"Lost")).Run());
    EXPECT_FALSE(C::DeleteObject(TTesObjRef()).Run());
    // The destination is valid here. The missing object alone is enough to have the move refused.
    EXPECT_FALSE(C::MoveObject(TTesObjRef(), Game(), xn::GameSceneLinks).Run());
    // Creation is the exception: a null owner together with a field stands for the game, so this
    // call runs and returns an object.
    EXPECT_FALSE(C::CreateObject(eScenes, TTesObjRef(), xn::GameSceneLinks).RunForObject().IsEmpty());
    // Five commands were tried and four refused. A refused command must not reach the queue, or
    // undo would have a step with nothing behind it.
    EXPECT_EQ(Queued(), 1u) << "only the creation ran";
    EXPECT_EQ(std::string(Game().GetName().c_str()), name);
    // The log carries the full command text, where the null handle shows as '(-1,-1)'.
    EXPECT_TRUE(Logged("The command names no object and was not run: setName('(-1,-1)',\"Lost\")"));
}

TEST_F(EditCommand, ANewObjectWithItsValuesIsOneUndoStep) {
    const TTesObjRef scene = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
    // Make does not use the queue, so the count taken here leaves out the scene.
    const size_t before = Queued();
    const TTesObjRef made =
        CreateObjectWith(eObjects, scene, xn::SceneObjects,
                         {{xn::ObjectCenter, V::Int(-7)}, {xn::ObjectIsItem, V::Bool(true)}}, L"Add door");
    ASSERT_FALSE(made.IsEmpty());
    EXPECT_EQ(made.GetInt(xn::ObjectCenter), -7);
    EXPECT_TRUE(made.GetBool(xn::ObjectIsItem));
    // One creation and two values make three queued commands, which the single undo below must
    // take back together.
    EXPECT_EQ(Queued(), before + 3);
    EXPECT_EQ(scene.GetListCount(xn::SceneObjects), 1);
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(scene.GetListCount(xn::SceneObjects), 0);
    // With nothing queued before, the index returns to -1. Had the undo reversed just the last
    // command, it would stand at 1.
    EXPECT_EQ(CommandQueue()->CurrentIndex(), int32_t(before) - 1);
    ASSERT_TRUE(CommandQueue()->Redo());
    ASSERT_EQ(scene.GetListCount(xn::SceneObjects), 1);
    // The object is looked up again through the scene's list instead of through the old handle,
    // which also shows that the redo restored the link from the scene.
    TObjectVector objects;
    ASSERT_TRUE(scene.GetLinks(xn::SceneObjects, 0, objects));
    const TTesObjRef again = objects.at(0);
    // The redo has to replay the values along with the creation. An object brought back with
    // default fields would fail here.
    EXPECT_EQ(again.GetInt(xn::ObjectCenter), -7);
    EXPECT_TRUE(again.GetBool(xn::ObjectIsItem));
}

TEST_F(EditCommand, AnObjectThatCannotBeMadeLeavesNoStepAndNoOpenGroup) {
    const TTesObjRef scene = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
    const size_t before = Queued();
    // No table has that number.
    const TTesObjRef made =
        CreateObjectWith(999, scene, xn::SceneObjects, {{xn::ObjectIsItem, V::Bool(true)}});
    // The failure reaches the caller as an empty handle, so callers must test the result before
    // using it.
    EXPECT_TRUE(made.IsEmpty());
    // The value given for the new object must not be queued either, as there is no object for it
    // to go to.
    EXPECT_EQ(Queued(), before);
    // The group has to be closed on the failing path too, or the next command would join a step
    // that never got its object.
    EXPECT_EQ(CommandQueue()->FindOpenGroup(), nullptr);
}

TEST_F(EditCommand, ANewObjectWithoutValuesIsOneCommand) {
    const TTesObjRef scene = Make(eScenes, "Hall", Game(), xn::GameSceneLinks);
    // An empty list of values is valid input and still creates the object.
    const TTesObjRef made = CreateObjectWith(eObjects, scene, xn::SceneObjects, {});
    ASSERT_FALSE(made.IsEmpty());
    EXPECT_EQ(CommandQueue()->FindOpenGroup(), nullptr);
    // With no values to follow, undoing the creation alone empties the scene again.
    ASSERT_TRUE(CommandQueue()->Undo());
    EXPECT_EQ(scene.GetListCount(xn::SceneObjects), 0);
}

} // namespace
