// Writes the demo game from its description: the XML project and its
// pictures, into a folder.
//     tes_make_demo data/demo/demo.txt data/demo
// The description is "key=value" lines (lines without "=" are comments):
// the game's names, id, resolution and frame rate, the name and picture of
// its scene, character, cursor and interface, and a scene object that plays
// an endless animation of drawn frames. Sizes and points are
// "WIDTHxHEIGHT"; the object's frames are a comma-separated list.
// "StartAction" names the game's start action and "StartActionPart1",
// "StartActionPart2"... give its parts in order, each a command and its
// arguments:
//     Script <Lua code>           runs the code
//     SetValue <value> <op> <n>   op: set, add, sub, mul or div
//     IfValue <value> <op> <n>    op: =, !=, <=, <, >= or >
//     Else, Endif
//     Pause <milliseconds>
// A value named by a part is made on the scene, starting at 0.
// "WalkableArea" is the scene's walkable border and "WalkableHole" an
// obstacle inside it, each a comma-separated list of points; "WayPoints"
// are the way points around the obstacle, each linked both ways with the
// next. "CharacterSpeed" is the character's walking speed in pixels per
// second; its pictures stand on their bottom middle.
// "ObjectArea" is the object's clickable polygon, its corners in scene
// points joined by ","; "ObjectClickAction" one part (as above) of the
// action a left click on the object runs at once.
// "SceneParticles" is the settings text (a Lua table) of the scene's
// particle system, whose one picture "ParticlePicture" is a soft dot of
// "ParticlePictureSize" pixels.
// "SceneMusic" names the scene's background music (a sound file of the
// folder, which this program does not write).
// The same description always gives the same bytes, so the checked-in demo
// can be compared with a fresh one.

#include "DemoPictures.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "files/ProjectFiles.h"
#include "platform/TConfigFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct TDescription {
    std::map<std::string, std::string> values;

    const std::string& Get(const std::string& key) const {
        static const std::string empty;
        auto found = values.find(key);
        return found == values.end() ? empty : found->second;
    }
    wxPoint Size(const std::string& key) const {
        int width = 0, height = 0;
        std::sscanf(Get(key).c_str(), "%dx%d", &width, &height);
        return wxPoint(width, height);
    }
    int Int(const std::string& key) const { return std::atoi(Get(key).c_str()); }
};

bool ReadDescription(const std::string& path, TDescription& description) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const TConfigFile file = TConfigFile::ParseText(text.data(), text.size(), true);
    for (const TConfigEntry& entry : file.GetEntries())
        description.values[entry.key.ToUtf8()] = entry.text.ToUtf8();
    return true;
}

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

TSprite Sprite(const std::string& path) {
    TSprite sprite;
    sprite.path = TUtf8String::FromCStr(path.c_str());
    return sprite;
}

TTesObjRef Make(TTessarlineGame& root, int32_t table, int32_t gameList, const std::string& name) {
    TTesObjRef object = root.CreateObject(table, root.GetGameObject(), gameList, true);
    object.SetName(TUtf8String::FromCStr(name.c_str()));
    return object;
}

// Every frame of the animation shows the one picture.
void ShowPicture(TTesObjRef animation, const std::string& picture) {
    animation.SetSprites(xn::AnimationSprites, TSpriteList{Sprite(picture)}, 2);
}

std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> items;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) items.push_back(item);
    return items;
}

// A scene object whose default animation shows its frames in turn, its frames'
// top-left corner at the object's position.
void DescribeObject(TTessarlineGame& root, TTesObjRef scene, const TDescription& d) {
    TTesObjRef object = root.CreateObject(eObjects, scene, xn::SceneObjects, true);
    object.SetName(TUtf8String::FromCStr(d.Get("Object").c_str()));
    object.SetPoint(xn::ObjectPosition, d.Size("ObjectPosition"), 2);
    TTesObjRef animation = root.CreateObject(eAnimations, object, xn::ObjectAnimations, true);
    animation.SetName(TUtf8String::FromCStr((d.Get("Object") + " flying").c_str()));
    TSpriteList frames;
    for (const std::string& picture : Split(d.Get("ObjectFrames")))
        frames.push_back(Sprite(picture));
    animation.SetSprites(xn::AnimationSprites, frames, 2);
    animation.SetInt(xn::AnimationPause, d.Int("ObjectPause"), 2);
    animation.SetInt(xn::AnimationNumberOfLoops, 0, 2);
    animation.SetPoint(xn::AnimationPosition, d.Size("ObjectPosition"), 2);
    object.SetLink(xn::ObjectAnimation, animation, false);
}

TPointList Points(const std::string& list) {
    TPointList points;
    for (const std::string& item : Split(list)) {
        int x = 0, y = 0;
        std::sscanf(item.c_str(), "%dx%d", &x, &y);
        points.push_back(wxPoint(x, y));
    }
    return points;
}

// The border and its hole in one list, separated as the way system reads
// them; the way points carry full size, so the character is drawn at 100 %.
void DescribeWalkableArea(TTessarlineGame& root, TTesObjRef scene, const TDescription& d) {
    if (d.Get("WalkableArea").empty()) return;
    TTesObjRef waySystem = root.CreateObject(eWaySystems, scene, xn::SceneWaySystems, true);
    TPointList border = Points(d.Get("WalkableArea"));
    const TPointList hole = Points(d.Get("WalkableHole"));
    if (!hole.empty()) border.push_back(wxPoint(-10000, -10000));
    for (const wxPoint& point : hole)
        border.push_back(point);
    waySystem.SetPoints(xn::WaySystemBorder, border, 2);
    TObjectVector wayPoints;
    for (const wxPoint& position : Points(d.Get("WayPoints"))) {
        TTesObjRef point = root.CreateObject(ePoints, waySystem, xn::WaySystemPoints, true);
        point.SetPoint(xn::PointPosition, position, 2);
        point.SetInt(xn::PointSize, 100, 2);
        wayPoints.push_back(point);
    }
    for (size_t i = 0; i < wayPoints.size(); ++i) {
        TObjectVector neighbours;
        if (i > 0) neighbours.push_back(wayPoints[i - 1]);
        if (i + 1 < wayPoints.size()) neighbours.push_back(wayPoints[i + 1]);
        wayPoints[i].SetLinks(xn::PointRelations, neighbours, false);
    }
    scene.SetLink(xn::SceneCurrentWaySystem, waySystem, false);
}

// A particle container with the settings text, as the scene's particle system.
void DescribeParticles(TTessarlineGame& root, TTesObjRef scene, const TDescription& d) {
    if (d.Get("SceneParticles").empty()) return;
    TTesObjRef container = Make(root, eParticleContainers, xn::GameParticleContainerLinks, d.Get("Scene") + " lights");
    container.SetStringUtf8(xn::ParticleContainerSettings, TUtf8String::FromCStr(d.Get("SceneParticles").c_str()), 2);
    scene.SetLink(xn::SceneParticleSystem, container, false);
}

// Standing and walking show the character's picture, its feet at the
// character's position.
void DressCharacter(TTesObjRef character, const TDescription& d) {
    TTesObjRef outfit = character.GetLink(xn::CharacterCurrentOutfit);
    const wxPoint figure = d.Size("CharacterSize");
    if (!d.Get("CharacterSpeed").empty()) outfit.SetInt(xn::OutfitCharacterSpeed, d.Int("CharacterSpeed"), 2);
    for (int32_t list : {xn::OutfitStandingAnimations, xn::OutfitWalkAnimations}) {
        TObjectVector animations;
        outfit.GetLinkObjects(list, 0, animations);
        for (TTesObjRef& animation : animations) {
            ShowPicture(animation, d.Get("CharacterPicture"));
            animation.SetPoint(xn::AnimationCenter, wxPoint(figure.x / 2, figure.y), 2);
        }
    }
}

bool DescribePart(TTessarlineGame& root, const TTesObjRef& scene, TTesObjRef part, const std::string& line);

// The object's clickable area and the action of a left click on it.
bool DescribeObjectClick(TTessarlineGame& root, const TTesObjRef& scene, const TDescription& d) {
    const std::string& line = d.Get("ObjectClickAction");
    if (line.empty()) return true;
    TTesObjRef object;
    root.FindObjectByName(object, eObjects, wxString::FromStdString(d.Get("Object")));
    object.SetPoints(xn::ObjectPolygon, Points(d.Get("ObjectArea")), 2);
    TTesObjRef action = root.CreateObject(eActions, object, xn::ObjectActions, true);
    action.SetName(TUtf8String::FromCStr((d.Get("Object") + " clicked").c_str()));
    constexpr int32_t kLeftClickAtOnce = 7;
    action.SetInt(xn::ActionExecutionType, kLeftClickAtOnce, 2);
    TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
    if (DescribePart(root, scene, part, line)) return true;
    std::fprintf(stderr, "ObjectClickAction: cannot read \"%s\"\n", line.c_str());
    return false;
}

// Action-part command ids and the operator numbers of value parts.
constexpr int32_t kElse = 5, kEndif = 6, kMakePause = 30, kIfValue = 69, kSetValue = 70, kExecuteScript = 138;
const std::map<std::string, int32_t> kSetOperators = {
    {"set", 0}, {"add", 1}, {"sub", 2}, {"mul", 3}, {"div", 4}};
const std::map<std::string, int32_t> kCompareOperators = {{"=", 0}, {"!=", 1}, {"<=", 2},
                                                          {"<", 3}, {">=", 4}, {">", 5}};

TTesObjRef FindOrMakeValue(TTessarlineGame& root, const TTesObjRef& scene, const std::string& name) {
    TTesObjRef value;
    if (root.FindObjectByName(value, eValues, wxString::FromStdString(name))) return value;
    value = root.CreateObject(eValues, scene, xn::SceneValues, true);
    value.SetName(TUtf8String::FromCStr(name.c_str()));
    value.SetInt(xn::ValueInt, 0, 2);
    return value;
}

// "<value> <op> <n>" into the part; false for an unknown operator.
bool DescribeValuePart(TTessarlineGame& root, const TTesObjRef& scene, TTesObjRef part,
                       const std::map<std::string, int32_t>& operators, std::istringstream& words) {
    std::string value, op;
    int number = 0;
    words >> value >> op >> number;
    const auto found = operators.find(op);
    if (value.empty() || found == operators.end()) return false;
    part.SetLink(xn::ActionPartLink, FindOrMakeValue(root, scene, value), false);
    part.SetInt(xn::ActionPartInt, found->second, 2);
    part.SetInt(xn::ActionPartAltInt, number, 2);
    return true;
}

bool DescribePart(TTessarlineGame& root, const TTesObjRef& scene, TTesObjRef part, const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "Script") {
        std::string code;
        std::getline(words >> std::ws, code);
        part.SetInt(xn::ActionPartCommand, kExecuteScript, 2);
        part.SetStringUtf8(xn::ActionPartString, TUtf8String::FromCStr(code.c_str()), 2);
        return true;
    }
    if (command == "SetValue" || command == "IfValue") {
        const bool set = command == "SetValue";
        part.SetInt(xn::ActionPartCommand, set ? kSetValue : kIfValue, 2);
        return DescribeValuePart(root, scene, part, set ? kSetOperators : kCompareOperators, words);
    }
    if (command == "Pause") {
        int milliseconds = 0;
        words >> milliseconds;
        part.SetInt(xn::ActionPartCommand, kMakePause, 2);
        part.SetInt(xn::ActionPartInt, milliseconds, 2);
        return true;
    }
    if (command != "Else" && command != "Endif") return false;
    part.SetInt(xn::ActionPartCommand, command == "Else" ? kElse : kEndif, 2);
    return true;
}

bool DescribeStartAction(TTessarlineGame& root, const TDescription& d, const TTesObjRef& scene) {
    const std::string& name = d.Get("StartAction");
    if (name.empty()) return true;
    TTesObjRef action = Make(root, eActions, xn::GameStartAction, name);
    for (int n = 1;; ++n) {
        const std::string& line = d.Get("StartActionPart" + std::to_string(n));
        if (line.empty()) return true;
        TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
        if (!DescribePart(root, scene, part, line)) {
            std::fprintf(stderr, "StartActionPart%d: cannot read \"%s\"\n", n, line.c_str());
            return false;
        }
    }
}

bool DescribeGame(TTessarlineGame& root, const TDescription& d) {
    TTesObjRef game = root.GetGameObject();
    game.SetStringWx(xn::GameCompanyName, wxString::FromStdString(d.Get("Company")), 2);
    game.SetStringWx(xn::GameGameName, wxString::FromStdString(d.Get("Name")), 2);
    game.SetStringWx(xn::GameId, wxString::FromStdString(d.Get("GameId")), 2);
    game.SetPoint(xn::GameWindowResolution, d.Size("Resolution"), 2);
    game.SetInt(xn::GameLimitFramerate, d.Int("FrameRate"), 2);

    TTesObjRef scene = Make(root, eScenes, xn::GameSceneLinks, d.Get("Scene"));
    scene.SetSprite(xn::SceneSprite, Sprite(d.Get("SceneBackground")), 2);
    if (!d.Get("SceneMusic").empty())
        scene.SetStringWx(xn::SceneBackgroundMusic, wxString::FromStdString(d.Get("SceneMusic")), 2);
    game.SetLink(xn::GameFirstScene, scene, false);

    TTesObjRef interface = Make(root, eInterfaces, xn::GameInterfaces, d.Get("Interface"));
    interface.SetSprite(xn::InterfaceSprite, Sprite(d.Get("InterfacePicture")), 2);

    TTesObjRef character = Make(root, eCharacters, xn::GameCharacterLinks, d.Get("Character"));
    character.SetLink(xn::CharacterStartScene, scene, false);
    character.SetPoint(xn::CharacterStartPos, d.Size("CharacterPosition"), 2);
    character.SetLinks(xn::CharacterInterfaces, TObjectVector{interface}, false);
    DressCharacter(character, d);
    game.SetLink(xn::GameFirstCharacter, character, false);

    DescribeObject(root, scene, d);
    DescribeWalkableArea(root, scene, d);
    DescribeParticles(root, scene, d);

    TTesObjRef cursor = Make(root, eCursors, xn::GameCursors, d.Get("Cursor"));
    ShowPicture(cursor.GetLink(xn::CursorActiveAnimation), d.Get("CursorPicture"));
    ShowPicture(cursor.GetLink(xn::CursorInactiveAnimation), d.Get("CursorPicture"));
    return DescribeObjectClick(root, scene, d) && DescribeStartAction(root, d, scene);
}

// The frames spread the wings further each, the last one fully.
bool WriteObjectFrames(const TDescription& d, const std::filesystem::path& folder) {
    const std::vector<std::string> frames = Split(d.Get("ObjectFrames"));
    const wxPoint size = d.Size("ObjectSize");
    for (size_t i = 0; i < frames.size(); ++i) {
        const double open = static_cast<double>(i + 1) / static_cast<double>(frames.size());
        if (!WriteFile(folder / frames[i], EncodePng(DrawButterfly(size.x, size.y, open)))) return false;
    }
    return true;
}

bool WritePictures(const TDescription& d, const std::filesystem::path& folder) {
    const wxPoint screen = d.Size("Resolution");
    const wxPoint figure = d.Size("CharacterSize");
    const wxPoint bar = d.Size("InterfaceSize");
    return WriteFile(folder / d.Get("SceneBackground"), EncodePng(DrawGarden(screen.x, screen.y))) &&
           WriteFile(folder / d.Get("CharacterPicture"), EncodePng(DrawFigure(figure.x, figure.y))) &&
           WriteFile(folder / d.Get("CursorPicture"), EncodePng(DrawArrowCursor(d.Int("CursorSize")))) &&
           WriteFile(folder / d.Get("InterfacePicture"), EncodePng(DrawInventoryBar(bar.x, bar.y))) &&
           WriteObjectFrames(d, folder) &&
           (d.Get("ParticlePicture").empty() ||
            WriteFile(folder / d.Get("ParticlePicture"), EncodePng(DrawSpark(d.Int("ParticlePictureSize")))));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DESCRIPTION OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    InstallProjectFormatHooks();
    TDescription description;
    if (!ReadDescription(argv[1], description)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const std::filesystem::path folder(argv[2]);
    TTessarlineGame root;
    if (!DescribeGame(root, description)) return 1;
    if (!WritePictures(description, folder) ||
        !SaveProject(&root, wxString::FromStdString((folder / "game.ked").string()), nullptr)) {
        std::fprintf(stderr, "cannot write the demo game into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
