// The links a game starts from: a first scene, a character's start scene or
// start object, or a start action that names an object the game does not have
// reads as empty, as an unset one does, but is logged with the object and
// field that hold it and the table and id it names.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/XmlNames.h"
#include "game/control/tests/GameControlFixture.h"
#include "lua/ObjectReferences.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t kGone = 99;

struct TStartLink {
    const char* what;
    bool ofTheCharacter; // else of the game object
    int32_t field;
    int32_t table;
};

void PrintTo(const TStartLink& link, std::ostream* out) {
    *out << link.what;
}

class StartLink : public controltest::GameControlTest, public testing::WithParamInterface<TStartLink> {};

TEST_P(StartLink, NamingAMissingObjectIsLogged) {
    const TStartLink& c = GetParam();
    LogCapture log;
    ASSERT_TRUE(SaveAndLoad("links.keb", [&](TTessarlineGame& root) {
        TTesObjRef owner = root.GetGameObject();
        if (c.ofTheCharacter) owner = owner.GetLink(xn::GameFirstCharacter);
        owner.Get()->SetLinkFieldEx(c.field, TObjectId(kGone, c.table), false);
    }));
    control->RunStartAction();
    TTesObjRef owner = Game();
    if (c.ofTheCharacter) {
        TObjectVector characters;
        control->GetGame()->GetObjects(eCharacters, characters, false);
        ASSERT_EQ(characters.size(), 1u);
        owner = characters[0];
    }
    const std::string ownerText =
        c.ofTheCharacter ? "Characters[Hero] " + FormatIdPairUtf8(owner.GetRef()) : std::string("Game");
    const std::string line = ownerText + ": " + std::string(GetXmlName(c.field)) + " names object " +
                             std::to_string(kGone) + " of table " +
                             control->GetGame()->GetTableNameWx(c.table).ToUtf8() + " (" +
                             std::to_string(c.table) + "), which the game does not have";
    EXPECT_NE(log.Text().find(line), std::string::npos) << line << " missing from:\n" << log.Text();
}

INSTANTIATE_TEST_SUITE_P(
    GameStart, StartLink,
    testing::Values(TStartLink{"FirstScene", false, xn::GameFirstScene, eScenes},
                    TStartLink{"StartAction", false, xn::GameStartAction, eActions},
                    TStartLink{"CharacterStartScene", true, xn::CharacterStartScene, eScenes},
                    TStartLink{"CharacterStartObject", true, xn::CharacterStartObject, eObjects}),
    [](const testing::TestParamInfo<TStartLink>& info) { return std::string(info.param.what); });

} // namespace
