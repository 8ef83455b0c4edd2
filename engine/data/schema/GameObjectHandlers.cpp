// Defaults and completion of the game object: the first loading, language and
// interface classes of a new game, its global settings, and the runtime state
// a loaded game starts from.
#include <cstdint>
#include <limits>
#include <random>

#include "data/schema/GameSchemaHandlers.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/HandlerSupport.h"

using namespace schemahandlers;

namespace {

// A game's id only has to differ from other games' ids. It is drawn from the
// system's random source so that building a root leaves the process-wide C
// generator (and whatever sequence a caller seeded it for) alone.
wxString NewGameId() {
    // Both bounds are inclusive and the lower one is 0, so the id is a plain decimal number
    // without a minus sign, at most 2147483647.
    std::random_device device;
    std::uniform_int_distribution<int32_t> draw(0, std::numeric_limits<int32_t>::max());
    return wxString::Format(L"%d", draw(device));
}

// Sets fading, window, scrolling and mouse defaults. The window size also feeds
// RunEveryLoadRepairs, which derives scroll distances of 106 and 30 from 640 by 480.
void SetInputDefaults(TTesObjRef& game) {
    game.SetInt(xn::GameFadeDelay, 600, kSetQuiet);
    game.SetInt(xn::GameFadeEffect, 3, kSetQuiet);
    game.SetPoint(xn::GameWindowResolution, wxPoint(640, 480), kSetQuiet);
    game.SetInt(xn::GameScrollSpeed, 300, kSetQuiet);
    game.SetInt(xn::GameHoldTime, 600, kSetQuiet);
    game.SetInt(xn::GameMinificationFilter, 0, kSetQuiet);
    game.SetInt(xn::GameMagnificationFilter, 0, kSetQuiet);
    // The same value that threshold 196 gives to older games; change both together if new and
    // upgraded games are to behave alike.
    game.SetInt(xn::GameLeftClickBehaviour, 1, kSetQuiet);
    game.SetInt(xn::GameLeftHoldBehaviour, 0, kSetQuiet);
    game.SetInt(xn::GameMiddleClickBehaviour, 0, kSetQuiet);
    game.SetInt(xn::GameRightClickBehaviour, 0, kSetQuiet);
}

// Covers text display, composed files and interface behaviour in menus.
void SetTextAndFileDefaults(TTesObjRef& game) {
    game.SetInt(xn::GameCommandBehaviour, 2, kSetQuiet);
    game.SetBool(xn::GameAlwaysAllowSkipText, false, kSetQuiet);
    game.SetInt(xn::GameDrawActionText, 1, kSetQuiet);
    game.SetInt(xn::GameSceneComposedFiles, 0, kSetQuiet);
    game.SetInt(xn::GameCharacterComposedFiles, 0, kSetQuiet);
    game.SetInt(xn::GameInterfaceComposedFiles, 0, kSetQuiet);
    game.SetInt(xn::GameGameComposedFiles, 0, kSetQuiet);
    // Movies are the only kind that starts with composed files. In Step180 a count of 0 yields no
    // rule, while 2 yields one with the numbered suffix.
    game.SetInt(xn::GameMovieComposedFiles, 2, kSetQuiet);
    game.SetInt(xn::GameSpeakerTextAlignment, 0, kSetQuiet);
    game.SetInt(xn::GameTextAlignment, 2, kSetQuiet);
    game.SetBool(xn::GameKeepCharacterSpritesDuringMenus, true, kSetQuiet);
    game.SetInt(xn::GameDisableInteractionDuringAnim, 0, kSetQuiet);
    game.SetBool(xn::GameAutoHideInterfacesInMenu, true, kSetQuiet);
}

void SetPictureDefaults(TTesObjRef& game) {
    game.SetInt(xn::GamePictureCacheSize, 40, kSetQuiet);
    game.SetInt(xn::GameCursorHorizontalScrollDistance, 5, kSetQuiet);
    game.SetInt(xn::GameCursorVerticalScrollDistance, 5, kSetQuiet);
    game.SetInt(xn::GamePreloadPicThreads, 3, kSetQuiet);
    game.SetInt(xn::GamePreloadedPicBufferSize, 16384, kSetQuiet);
    game.SetInt(xn::GamePicBufferSize, 120000, kSetQuiet);
    game.SetInt(xn::SpeakerSoundPanFactor, 8, kSetQuiet);
    game.SetBool(xn::GameExecuteCalledActionImmediately, true, kSetQuiet);
}

} // namespace

// Creates the five classes as objects owned by the game and returns them in the order of the
// names, so a caller can pick one by index. Each call creates a new set; classes that already
// exist are not looked up.
TObjectVector CreateDefaultInterfaceClasses(const TTesObjRef& game) {
    static constexpr const char* kNames[] = {"MainInterface", "Inventory", "SecondaryInterface",
                                             "OptionsInterface", "Miscellaneous"};
    TObjectVector classes;
    for (const char* name : kNames) {
        TTesObjRef interfaceClass = CreateOwned(game, eInterfaceClasses, xn::GameInterfaceClasses);
        interfaceClass.SetStringWx(xn::InterfaceClassName, wxString::FromCStr(name), kSetQuiet);
        classes.push_back(interfaceClass);
    }
    return classes;
}

// Fills a newly created game object. The helpers write separate groups of fields, but owned
// objects have to exist before anything can link to them.
void GameObjectDefaults(TTessarlineObject* object) {
    TTesObjRef game(object);
    CreateOwned(game, eLoadings, xn::GameLoading);
    SetInputDefaults(game);
    TTesObjRef language = CreateOwned(game, eLanguages, xn::GameLanguages);
    // The language is owned through GameLanguages; the standard language is a second link to that
    // same object, so it must be created first.
    game.SetLink(xn::GameStandardLanguage, language, false);
    SetTextAndFileDefaults(game);
    // The returned list is not needed here, because the classes already hang on the game through
    // GameInterfaceClasses.
    CreateDefaultInterfaceClasses(game);
    SetPictureDefaults(game);
    game.SetStringWx(xn::GameId, NewGameId(), kSetQuiet);
    // These three repeat the values of threshold 203 and have to stay equal to them for new and
    // upgraded games to match.
    game.SetInt(xn::GameMinimumTurnAngle, 30, kSetQuiet);
    game.SetInt(xn::GameMinimumWalkTurnAngle, 60, kSetQuiet);
    game.SetInt(xn::GameLimitFramerate, 0, kSetQuiet);
}

// Resets the fields that describe a running game. Whatever the loaded data held in them is
// overwritten, so a new field belongs here only if its stored value may be lost.
void GameObjectCompleted(TTessarlineObject* object) {
    TTesObjRef game(object);
    game.SetInt(xn::GameTextOutput, 0, kSetQuiet);
    game.SetInt(xn::GameObjectTextOutput, 0, kSetQuiet);
    game.SetBool(xn::GameHideCursor, false, kSetQuiet);
    game.SetBool(xn::GameHideInterfaces, false, kSetQuiet);
    game.SetBool(xn::GameQuake, false, kSetQuiet);
    // Unlike the counters and flags around it, the text speed starts at 100 and not at zero.
    game.SetInt(xn::GameTextSpeed, 100, kSetQuiet);
    game.SetPoint(xn::GameVideoSubtitlePosition, wxPoint(-1, -1), kSetQuiet);
    game.SetInt(xn::GameShaderExclude, 0, kSetQuiet);
    game.SetInt(xn::GameOverlayVisibility, 0, kSetQuiet);
    game.SetInt(xn::GameOverlayColor, 0, kSetQuiet);
    game.SetPoint(xn::GameFadeInCenter, wxPoint(-1, -1), kSetQuiet);
    game.SetPoint(xn::GameFadeCenter, wxPoint(-1, -1), kSetQuiet);
}
