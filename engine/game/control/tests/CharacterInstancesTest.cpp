// The running characters of a game as it starts: one per character, placed
// by its start object or its start scene and position, and the first
// character made current.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "game/control/tests/GameControlFixture.h"
#include "game/objects/TGCharacter.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// The helpers write records into the data of the current control. They have to run before
// CreateCharacters when a character is to get an instance, because a record made later has none.
class CharacterInstances : public controltest::GameControlTest {
protected:
    // Looked up on each call and not kept, because a test may replace the control, as the last one
    // here does. A reference taken earlier would still name the game of the control before.
    TTessarlineGame& Root() { return *control->GetGame(); }
    TTesObjRef MakeScene(const char* name) { return playertest::MakeObject(Root(), eScenes, name); }
    // The object is created in the scene's own object list, and that is its one tie to the scene.
    // The scene a character is expected to stand in follows from this parent, since no link here
    // names it.
    TTesObjRef StartObject(const TTesObjRef& scene, wxPoint position, int32_t direction) {
        TTesObjRef object = Root().CreateObject(eObjects, scene, xn::SceneObjects, true);
        object.SetPoint(xn::ObjectPosition, position, kSetQuiet);
        object.SetInt(xn::ObjectDirection, direction, kSetQuiet);
        return object;
    }
    TTesObjRef MakeCharacter(const char* name) { return playertest::MakeObject(Root(), eCharacters, name); }
};

// Covers four kinds of start: an object with a direction, an object without one, a scene with a
// position, and nothing at all.
TEST_F(CharacterInstances, EachCharacterStandsWhereItsStartSays) {
    TTesObjRef hall = MakeScene("Hall");
    TTesObjRef kitchen = MakeScene("Kitchen");
    TTesObjRef facing = MakeCharacter("Facing");
    facing.SetLink(xn::CharacterStartObject, StartObject(hall, wxPoint(10, 20), 90), false);
    TTesObjRef unturned = MakeCharacter("Unturned");
    // A direction of -1 stands for none set: the instance is expected to face 270, the same as
    // characters that have no start object.
    unturned.SetLink(xn::CharacterStartObject, StartObject(kitchen, wxPoint(30, 40), -1), false);
    TTesObjRef byScene = MakeCharacter("ByScene");
    byScene.SetLink(xn::CharacterStartScene, kitchen, false);
    // A start scene and position carry no direction, so this character faces 270 as well.
    byScene.SetPoint(xn::CharacterStartPos, wxPoint(50, 60), kSetQuiet);
    // A character without a start still gets an instance, with an empty scene and the position (0,
    // 0).
    MakeCharacter("Nowhere");
    // Needed for the setup to succeed: without a first character CreateCharacters returns false.
    Game().SetLink(xn::GameFirstCharacter, facing, false);
    ASSERT_TRUE(control->CreateCharacters());

    struct Expected {
        const char* name;
        TTesObjRef scene;
        wxPoint position;
        int32_t direction;
    };
    // Listed in the order the characters were created, because the loop compares by index.
    const std::vector<Expected> expected = {{"Facing", hall, wxPoint(10, 20), 90},
                                            {"Unturned", kitchen, wxPoint(30, 40), 270},
                                            {"ByScene", kitchen, wxPoint(50, 60), 270},
                                            {"Nowhere", TTesObjRef(), wxPoint(0, 0), 270}};
    // Fatal on purpose: the loop indexes the instances up to the expected count and would run past
    // the end of a shorter list.
    ASSERT_EQ(control->GetCharacters().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const THCharacter& character = *control->GetCharacters()[i];
        EXPECT_EQ(character.GetDataObject().GetName().ToWx(), wxString::FromCStr(expected[i].name));
        EXPECT_TRUE(character.GetScene() == expected[i].scene);
        EXPECT_EQ(character.GetPosition(), expected[i].position);
        EXPECT_EQ(character.GetDirection(), expected[i].direction);
        // Compares addresses, so the lookup has to return the very instance in the list and not an
        // equal copy.
        EXPECT_EQ(control->FindCharacterOrNull(character.GetDataObject()), &character);
    }
}

// The choice has to show in two places: in the control's pointers to instances, and in the links
// of the game record.
TEST_F(CharacterInstances, TheFirstCharacterBecomesCurrentWithItsCommand) {
    TTesObjRef first = MakeCharacter("First");
    TTesObjRef command = Root().CreateObject(eButtons, TTesObjRef(), -1, true);
    first.SetLink(xn::CharacterActiveCommand, command, false);
    MakeCharacter("Other");
    Game().SetLink(xn::GameFirstCharacter, first, false);
    ASSERT_TRUE(control->CreateCharacters());
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(control->GetCurrentCharacter(), nullptr);
    EXPECT_TRUE(control->GetCurrentCharacter()->GetDataObject() == first);
    EXPECT_EQ(control->GetScrollCharacter(), control->GetCurrentCharacter());
    EXPECT_TRUE(Game().GetLink(xn::GameCurrentCharacter) == first);
    EXPECT_TRUE(Game().GetLink(xn::GameScrollCharacter) == first);
    EXPECT_TRUE(Game().GetLink(xn::GameActiveCommand) == command);
}

// GetCharacter answers an empty or unknown reference with the current character, while
// FindCharacterOrNull answers it with null. Code that must tell an unknown character apart needs
// the second one.
TEST_F(CharacterInstances, LookupsFallBackToTheCurrentCharacterOrNothing) {
    TTesObjRef first = MakeCharacter("First");
    Game().SetLink(xn::GameFirstCharacter, first, false);
    ASSERT_TRUE(control->CreateCharacters());
    TTesObjRef stranger = MakeCharacter("Stranger"); // made after the instances
    THCharacter* current = control->GetCurrentCharacter();
    EXPECT_EQ(control->GetCharacter(TTesObjRef()), current);
    EXPECT_EQ(control->GetCharacter(stranger), current);
    EXPECT_EQ(control->FindCharacterOrNull(TTesObjRef()), nullptr);
    EXPECT_EQ(control->FindCharacterOrNull(stranger), nullptr);
    EXPECT_EQ(control->GetEntityOfObject(first), static_cast<int32_t>(current->GetEntity()));
    // -1 means that the object has no entity, here because the character has no instance.
    EXPECT_EQ(control->GetEntityOfObject(stranger), -1);
}

// The two ways CreateCharacters fails, each with its own message in the log.
TEST_F(CharacterInstances, AGameNeedsCharactersAndAFirstOneAmongThem) {
    struct Case {
        const char* what;
        bool withCharacter;
        const char* message;
    };
    for (const Case& c :
         {Case{"no character", false, "There must be at least one character for a valid game."},
          Case{"no first character", true, "An active character must be defined for a valid game."}}) {
        SCOPED_TRACE(c.what);
        // A new control for each case, so that neither sees records or instances of the other.
        control = std::make_unique<TGameControl>();
        if (c.withCharacter) MakeCharacter("Lonely");
        LogCapture log;
        EXPECT_FALSE(control->CreateCharacters());
        EXPECT_NE(log.Text().find(c.message), std::string::npos) << log.Text();
        // A false result does not mean that nothing was made: Lonely gets its instance before the
        // missing first character is noticed, so the list then holds one.
        EXPECT_EQ(control->GetCharacters().size(), c.withCharacter ? 1u : 0u) << "instances made stay";
    }
}

} // namespace
