// The running characters of a game as it starts: one instance per character,
// on its start scene at its start position, and the game's first character
// as the current one and the one the view follows.

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/actions/LinkTargets.h"
#include "game/control/TGameControl.h"
#include "game/objects/TGCharacter.h"
#include "game/services/ControlHelpers.h"

namespace {

// A start object without a direction faces the viewer.
constexpr int32_t kDefaultDirection = 270;

} // namespace

bool TGameControl::CreateCharacters() {
    TObjectVector characters;
    m_game->GetObjects(eCharacters, characters, false);
    if (characters.empty()) {
        LogErrorText(L"There must be at least one character for a valid game.");
        return false;
    }
    for (const TTesObjRef& character : characters) {
        const TTesObjRef start = FollowLink(character, xn::CharacterStartObject);
        TTesObjRef scene = start.GetParent();
        wxPoint position = start.GetPoint(xn::ObjectPosition);
        int32_t direction = start.GetInt(xn::ObjectDirection);
        if (direction == -1) direction = kDefaultDirection;
        if (start.IsEmpty()) {
            scene = FollowLink(character, xn::CharacterStartScene);
            position = character.GetPoint(xn::CharacterStartPos);
            direction = kDefaultDirection;
        }
        auto instance = std::make_unique<THCharacter>(character, scene);
        instance->LoadAppearance();
        instance->SetScene(scene, position, direction);
        m_characters.push_back(std::move(instance));
        m_characterIndex[character.GetRef().objectId] = m_characters.size() - 1;
    }
    TTesObjRef game = m_game->GetGameObject();
    const TTesObjRef first = game.GetLink(xn::GameFirstCharacter);
    for (const std::unique_ptr<THCharacter>& instance : m_characters) {
        if (first.IsEmpty() || instance->GetDataObject() != first) continue;
        m_currentCharacter = m_scrollCharacter = instance.get();
        game.SetLink(xn::GameCurrentCharacter, first, false);
        game.SetLink(xn::GameScrollCharacter, first, false);
        game.SetLink(xn::GameActiveCommand, first.GetLink(xn::CharacterActiveCommand), false);
    }
    if (m_currentCharacter == nullptr) {
        LogErrorText(L"An active character must be defined for a valid game.");
        return false;
    }
    RefreshHover();
    return true;
}
