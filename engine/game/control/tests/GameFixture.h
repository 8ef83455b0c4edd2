#pragma once

// Small games for the player's tests: a game root with the few settings the
// start-up reads and the least a game needs to run (a scene and a first
// character on it), saved in the form a test asks for (XML project, binary
// project, or a binary project inside a TES5 container).

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "files/ProjectFiles.h"
#include "files/tests/ComposedTestWriter.h"

#include <fstream>
#include <iterator>
#include <string>

namespace playertest {

struct GameDescription {
    std::string company = "Test Company";
    std::string name = "Test Game";
    int width = 320;
    int height = 240;
    int frameRate = 60;
};

inline TTesObjRef MakeObject(TTessarline& root, int32_t table, const char* name) {
    TTesObjRef object = root.CreateObject(table, TTesObjRef(), -1, true);
    object.SetName(TUtf8String::FromCStr(name));
    return object;
}

// The game's settings only: no scene, no character.
inline void DescribeSettings(TTessarlineGame& root, const GameDescription& description) {
    TTesObjRef game = root.GetGameObject();
    game.SetStringWx(xn::GameCompanyName, wxString::FromStdString(description.company), kSetQuiet);
    game.SetStringWx(xn::GameGameName, wxString::FromStdString(description.name), kSetQuiet);
    game.SetPoint(xn::GameWindowResolution, wxPoint(description.width, description.height), kSetQuiet);
    game.SetInt(xn::GameLimitFramerate, description.frameRate, kSetQuiet);
}

// A character on its start scene, made the game's first character.
inline TTesObjRef AddFirstCharacter(TTessarlineGame& root, const TTesObjRef& scene, const char* name) {
    TTesObjRef character = MakeObject(root, eCharacters, name);
    character.SetLink(xn::CharacterStartScene, scene, false);
    root.GetGameObject().SetLink(xn::GameFirstCharacter, character, false);
    return character;
}

// Settings, one scene (the first) and one character on it.
inline void Describe(TTessarlineGame& root, const GameDescription& description) {
    DescribeSettings(root, description);
    TTesObjRef scene = MakeObject(root, eScenes, "Room");
    root.GetGameObject().SetLink(xn::GameFirstScene, scene, false);
    AddFirstCharacter(root, scene, "Hero");
}

inline bool SaveGame(TTessarlineGame& root, const std::string& path) {
    return SaveProject(&root, wxString::FromStdString(path), nullptr);
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A built game: the binary project as the entry "game.keb" of a TES5
// container scrambled with password.
inline bool SaveComposedGame(TTessarlineGame& root, const std::string& path, const char* password) {
    const std::string project = path + ".keb";
    if (!SaveGame(root, project)) return false;
    TestEntry entry;
    entry.path = "game.keb";
    entry.stored = ReadAll(project);
    WriteAll(path, WriteTes5({entry}, wxString::FromCStr(password)));
    return true;
}

} // namespace playertest
