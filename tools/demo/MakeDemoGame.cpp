// Writes the demo game from its description: the XML project and its
// pictures, into a folder.
//     tes_make_demo data/demo/demo.txt data/demo
// The description's keys are described in data/demo/demo-keys.md, beside
// the demo's own description.
// The same description always gives the same bytes, so the checked-in demo
// can be compared with a fresh one.

#include "DemoBlocks.h"
#include "DemoModel.h"
#include "DemoPictures.h"
#include "DemoScripts.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "files/ProjectFiles.h"
#include "platform/TConfigFile.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The whole description as a flat map from key to text, filled by ReadDescription and only read
// afterwards. A missing key reads as empty text, 0 or (0, 0), and an empty text is how the
// Describe and Write functions learn that an optional part of the demo is not wanted.
struct TDescription {
    std::map<std::string, std::string> values;
    // The folder of the description, which the files it names are in.
    std::filesystem::path folder;

    // The reference stays good while the map is unchanged, and for a missing key it points to one
    // static empty string. Callers can therefore hold the result by reference without first asking
    // whether the key exists.
    const std::string& Get(const std::string& key) const {
        static const std::string empty;
        auto found = values.find(key);
        return found == values.end() ? empty : found->second;
    }
    // Reads "800x600" as (800, 600); positions are written the same way and use this too. A number
    // that cannot be read stays 0, so "640" alone gives (640, 0).
    wxPoint Size(const std::string& key) const {
        int width = 0, height = 0;
        std::sscanf(Get(key).c_str(), "%dx%d", &width, &height);
        return wxPoint(width, height);
    }
    // Takes the leading digits and ignores what follows them; a missing key or a text without a
    // number gives 0.
    int Int(const std::string& key) const { return std::atoi(Get(key).c_str()); }
};

// The keys whose files or sizes the tool always writes.
constexpr const char* kNeededKeys[] = {"Resolution",    "SceneBackground",  "CharacterPicture", "CharacterSize",
                                       "CursorPicture", "CursorSize",       "InterfacePicture", "InterfaceSize",
                                       "PathMap",       "PathTiles",        "PathTile"};

// Names each needed key that is missing or empty; true when none is.
bool HasNeededKeys(const TDescription& d, const std::string& path) {
    // The loop goes on after a missing key, so that one run names all of them. These keys need
    // this check because WritePictures uses their paths and sizes without asking whether they are
    // there.
    bool complete = true;
    for (const char* key : kNeededKeys) {
        if (!d.Get(key).empty()) continue;
        std::fprintf(stderr, "%s: the key %s is missing\n", path.c_str(), key);
        complete = false;
    }
    return complete;
}

// The player's start-up file beside the game: it names the game and plays it
// in a window.
constexpr const char* kPlayerConfig =
    "' Player settings of the bundled demo game: it plays in a window\r\nFile = game.ked\r\nFullscreen = No\r\n";

// False only when the file cannot be opened. When a key occurs twice, the later entry replaces the
// earlier one.
bool ReadDescription(const std::string& path, TDescription& description) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const TConfigFile file = TConfigFile::ParseText(text.data(), text.size(), true);
    for (const TConfigEntry& entry : file.GetEntries())
        description.values[entry.key.ToUtf8()] = entry.text.ToUtf8();
    // DescribeOrlinScript looks for its source files here, so the tool can be started from another
    // folder.
    description.folder = std::filesystem::path(path).parent_path();
    return true;
}

// Makes the folders on the way, then replaces the file. Binary mode keeps line ends as they are
// given, which the promise of equal bytes needs. A file that cannot be opened leaves the stream
// failed, and the result is false.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// The sprite holds the path as the description gives it. The Write functions join the same text to
// the output folder, so both sides must read it from the same key.
TSprite Sprite(const std::string& path) {
    TSprite sprite;
    sprite.path = TUtf8String::FromCStr(path.c_str());
    return sprite;
}

// Creates a named object that belongs to the game object itself, in the list gameList. Things
// inside a scene, a character or an action are created with that owner instead and do not go
// through here.
TTesObjRef Make(TTessarlineGame& root, int32_t table, int32_t gameList, const std::string& name) {
    TTesObjRef object = root.CreateObject(table, root.GetGameObject(), gameList, true);
    object.SetName(TUtf8String::FromCStr(name.c_str()));
    return object;
}

// Every frame of the animation shows the one picture.
void ShowPicture(TTesObjRef animation, const std::string& picture) {
    // The list replaces the animation's frames as a whole, so what it showed before is gone.
    animation.SetSprites(xn::AnimationSprites, TSpriteList{Sprite(picture)}, kSetQuiet);
}

// Empty items are dropped, so "a,,b" gives two items and an empty text gives none. Spaces are
// kept: "a, b" gives "a" and " b", and a name looked up with that space would not match.
std::vector<std::string> Split(const std::string& list, char separator = ',') {
    std::vector<std::string> items;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, separator);)
        if (!item.empty()) items.push_back(item);
    return items;
}

// A scene object whose default animation shows its frames in turn, its frames'
// top-left corner at the object's position.
void DescribeObject(TTessarlineGame& root, TTesObjRef scene, const TDescription& d) {
    // This object has no switch of its own, unlike the tree or the skeleton. DescribeObjectClick,
    // DescribeSnoop and DescribeItem can find it later by its name, so it has to be made before
    // they run.
    TTesObjRef object = root.CreateObject(eObjects, scene, xn::SceneObjects, true);
    object.SetName(TUtf8String::FromCStr(d.Get("Object").c_str()));
    object.SetPoint(xn::ObjectPosition, d.Size("ObjectPosition"), kSetQuiet);
    TTesObjRef animation = root.CreateObject(eAnimations, object, xn::ObjectAnimations, true);
    animation.SetName(TUtf8String::FromCStr((d.Get("Object") + " flying").c_str()));
    TSpriteList frames;
    // WriteObjectFrames goes through the same list in the same order, so the frames shown in turn
    // are the wings opening step by step.
    for (const std::string& picture : Split(d.Get("ObjectFrames")))
        frames.push_back(Sprite(picture));
    animation.SetSprites(xn::AnimationSprites, frames, kSetQuiet);
    animation.SetInt(xn::AnimationPause, d.Int("ObjectPause"), kSetQuiet);
    animation.SetInt(xn::AnimationNumberOfLoops, 0, kSetQuiet);
    animation.SetPoint(xn::AnimationPosition, d.Size("ObjectPosition"), kSetQuiet);
    // Creating the animation only puts it into the object's list; this link picks it as the one
    // the object shows.
    object.SetLink(xn::ObjectAnimation, animation, false);
}

// "10x20,30x40" gives two points in that order. A number that cannot be read becomes 0 and the
// point is still added, so the count always matches the items in the list.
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
    // Without a border there is no way system at all, and the hole and the way points are not
    // read.
    if (d.Get("WalkableArea").empty()) return;
    TTesObjRef waySystem = root.CreateObject(eWaySystems, scene, xn::SceneWaySystems, true);
    TPointList border = Points(d.Get("WalkableArea"));
    const TPointList hole = Points(d.Get("WalkableHole"));
    // The point (-10000, -10000) parts the border from its hole. It is added only when there is a
    // hole: a border of four points and a hole of four give a list of nine, with the mark in fifth
    // place.
    if (!hole.empty()) border.push_back(wxPoint(-10000, -10000));
    for (const wxPoint& point : hole)
        border.push_back(point);
    waySystem.SetPoints(xn::WaySystemBorder, border, kSetQuiet);
    // All points are created first and linked in a second pass, because a point's links also name
    // the one after it.
    TObjectVector wayPoints;
    for (const wxPoint& position : Points(d.Get("WayPoints"))) {
        TTesObjRef point = root.CreateObject(ePoints, waySystem, xn::WaySystemPoints, true);
        point.SetPoint(xn::PointPosition, position, kSetQuiet);
        point.SetInt(xn::PointSize, 100, kSetQuiet);
        wayPoints.push_back(point);
    }
    // The points form a chain in the order of the list, each linked both ways. Of three points,
    // the first knows the second, the second knows both others, and the third knows the second. A
    // single point gets an empty list.
    for (size_t i = 0; i < wayPoints.size(); ++i) {
        TObjectVector neighbours;
        if (i > 0) neighbours.push_back(wayPoints[i - 1]);
        if (i + 1 < wayPoints.size()) neighbours.push_back(wayPoints[i + 1]);
        wayPoints[i].SetLinks(xn::PointRelations, neighbours, false);
    }
    // The scene may own several way systems; this link names the one in use.
    scene.SetLink(xn::SceneCurrentWaySystem, waySystem, false);
}

// A particle container with the settings text, as the scene's particle system.
void DescribeParticles(TTessarlineGame& root, TTesObjRef scene, const TDescription& d) {
    if (d.Get("SceneParticles").empty()) return;
    // The container belongs to the game and is named after the scene, as in "Garden lights" for a
    // scene called "Garden". The scene only links to it.
    TTesObjRef container = Make(root, eParticleContainers, xn::GameParticleContainerLinks, d.Get("Scene") + " lights");
    container.SetStringUtf8(xn::ParticleContainerSettings,
                            TUtf8String::FromCStr(d.Get("SceneParticles").c_str()), kSetQuiet);
    scene.SetLink(xn::SceneParticleSystem, container, false);
}

// Standing and walking show the character's picture, its feet at the
// character's position.
void DressCharacter(TTesObjRef character, const TDescription& d) {
    // This counts on a new character already having a current outfit with standing and walking
    // animations. They are filled here, not created.
    TTesObjRef outfit = character.GetLink(xn::CharacterCurrentOutfit);
    const wxPoint figure = d.Size("CharacterSize");
    // Without the key the outfit keeps the speed it was created with, where writing the parsed 0
    // would replace it.
    if (!d.Get("CharacterSpeed").empty())
        outfit.SetInt(xn::OutfitCharacterSpeed, d.Int("CharacterSpeed"), kSetQuiet);
    for (int32_t list : {xn::OutfitStandingAnimations, xn::OutfitWalkAnimations}) {
        TObjectVector animations;
        outfit.GetLinkObjects(list, 0, animations);
        for (TTesObjRef& animation : animations) {
            ShowPicture(animation, d.Get("CharacterPicture"));
            // The middle of the bottom edge: a figure of 40 × 80 gets the centre (20, 80). If the
            // picture's size changes, CharacterSize must change with it, since it drives both the
            // drawing and this point.
            animation.SetPoint(xn::AnimationCenter, wxPoint(figure.x / 2, figure.y), kSetQuiet);
        }
    }
}

// Declared here because the item and click functions below call these two before their
// definitions.
bool DescribePart(TTessarlineGame& root, const TTesObjRef& scene, TTesObjRef part, const std::string& line);
TTesObjRef FindOrMakeValue(TTessarlineGame& root, const TTesObjRef& scene, const std::string& name);

// Two values of an action's execution type. Actions run by a key store the character's code in the
// same field, see DescribeKeys and DescribeSnoop.
constexpr int32_t kLeftClickAtOnce = 7, kCommandAtOnce = 17;
// Where the command buttons and item slots sit on the interface.
constexpr int32_t kCommandWidth = 64, kCommandHeight = 32, kSlotSize = 40;
// Buttons start at x = 8 and follow every 72 pixels, so two of them, ending at column 143, fit
// before the first slot at 200. A third would reach from 152 to 215 and overlap it.
constexpr int32_t kButtonTop = 8, kSlotTop = 4, kFirstSlotX = 200;
constexpr int32_t kItemSlotType = 0, kCommandType = 3;

// The interface's n-th command button (from 0), or none.
TTesObjRef Command(TTessarlineGame& root, const TDescription& d, size_t n) {
    // Looks the button up by its name, so DescribeInterfaceButtons must have run. With fewer
    // commands than n + 1 the result is an empty reference, which callers test or pass on as a
    // link to nothing. The order in InterfaceCommands has a meaning: the item is taken with
    // command 0 and used with command 1.
    const std::vector<std::string> names = Split(d.Get("InterfaceCommands"));
    TTesObjRef command;
    if (n < names.size()) root.FindObjectByName(command, eButtons, wxString::FromStdString(names[n]));
    return command;
}

// The sprite carries its own position, so a picture's place is part of the stored sprite and does
// not follow from the object that owns it.
TSprite SpriteAt(const std::string& path, const wxPoint& at) {
    TSprite sprite = Sprite(path);
    sprite.SetPosition(at);
    return sprite;
}

void SetButtonPictures(TTesObjRef button, const std::string& inactive, const std::string& active,
                       const wxPoint& at) {
    // Both sprites are links the button is expected to have from its creation. An empty active
    // path leaves the second one as it was, which the item slots use.
    button.GetLink(xn::ButtonInactiveSprite).SetSprite(xn::SpriteSprite, SpriteAt(inactive, at), kSetQuiet);
    if (!active.empty())
        button.GetLink(xn::ButtonActiveSprite).SetSprite(xn::SpriteSprite, SpriteAt(active, at), kSetQuiet);
}

// The corners run clockwise on the screen and are the last pixels inside, hence the - 1. At (8, 8)
// with 64 × 32 they are (8, 8), (71, 8), (71, 39) and (8, 39).
TPointList Rectangle(const wxPoint& at, int32_t width, int32_t height) {
    return TPointList{at, wxPoint(at.x + width - 1, at.y), wxPoint(at.x + width - 1, at.y + height - 1),
                      wxPoint(at.x, at.y + height - 1)};
}

// The object at "<key>Position" shows the picture "<key>Picture" and is
// clicked inside its "<key>Size".
void ShowPictureAt(TTessarlineGame& root, TTesObjRef object, const TDescription& d, const std::string& key) {
    // The key is a prefix: "Item" reads ItemPosition, ItemSize and ItemPicture. The size given
    // there is also the one the picture is drawn at, so the clickable rectangle covers it exactly.
    const wxPoint at = d.Size(key + "Position"), size = d.Size(key + "Size");
    object.SetPoint(xn::ObjectPosition, at, kSetQuiet);
    // Owned by the object's link, as the editor makes it: a sprite in no
    // parent is an orphan to the integrity check.
    TTesObjRef sprite = root.CreateObject(eSprites, object, xn::ObjectSprite, true);
    sprite.SetSprite(xn::SpriteSprite, SpriteAt(d.Get(key + "Picture"), at), kSetQuiet);
    object.SetPoints(xn::ObjectPolygon, Rectangle(at, size.x, size.y), kSetQuiet);
}

// A command button's picture, its name drawn on it.
std::string CommandPicture(const std::string& name, bool active) {
    // "Take" gives pictures/command-take.png and pictures/command-take-active.png. Both the stored
    // buttons and WriteInterfacePictures get the path from here, which keeps them in step. The
    // cast matters because tolower is not defined for negative characters.
    std::string file = name;
    for (char& c : file)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return "pictures/command-" + file + (active ? "-active.png" : ".png");
}

// The command buttons in a row from the left, then the item slots.
void DescribeInterfaceButtons(TTessarlineGame& root, TTesObjRef interface, const TDescription& d) {
    // Names and types are paired by position. If there are fewer types than names, the remaining
    // buttons keep the command type they were created with.
    const std::vector<std::string> names = Split(d.Get("InterfaceCommands"));
    const std::vector<std::string> types = Split(d.Get("InterfaceCommandTypes"));
    for (size_t i = 0; i < names.size(); ++i) {
        TTesObjRef button = root.CreateObject(eButtons, interface, xn::InterfaceButtons, true);
        button.SetName(TUtf8String::FromCStr(names[i].c_str()));
        button.SetInt(xn::ButtonType, kCommandType, kSetQuiet);
        if (i < types.size()) button.SetInt(xn::ButtonCommandType, std::atoi(types[i].c_str()), kSetQuiet);
        // The first button is at x = 8, the second at 80.
        const wxPoint at(8 + int32_t(i) * (kCommandWidth + 8), kButtonTop);
        SetButtonPictures(button, CommandPicture(names[i], false), CommandPicture(names[i], true), at);
        button.SetPoints(xn::ButtonPolygon, Rectangle(at, kCommandWidth, kCommandHeight), kSetQuiet);
    }
    // A missing InterfaceSlots counts as 0 and gives no slots. They are named from "Slot 1" on and
    // stand every 48 pixels: 200, 248, 296.
    for (int32_t i = 0; i < d.Int("InterfaceSlots"); ++i) {
        TTesObjRef slot = root.CreateObject(eButtons, interface, xn::InterfaceButtons, true);
        slot.SetName(TUtf8String::FromCStr(("Slot " + std::to_string(i + 1)).c_str()));
        slot.SetInt(xn::ButtonType, kItemSlotType, kSetQuiet);
        const wxPoint at(kFirstSlotX + i * (kSlotSize + 8), kSlotTop);
        // One picture serves all slots, and the empty text leaves the active sprite alone.
        SetButtonPictures(slot, "pictures/slot.png", "", at);
        slot.SetPoints(xn::ButtonPolygon, Rectangle(at, kSlotSize, kSlotSize), kSetQuiet);
    }
}

// An action of the object run by the command (with the item in hand when
// one is given), its parts read from the numbered keys.
bool DescribeCommandAction(TTessarlineGame& root, const TTesObjRef& scene, TTesObjRef object,
                           const TTesObjRef& command, const TTesObjRef& item, const TDescription& d,
                           const std::string& key) {
    // The key is both the action's name and the prefix of its parts: "ItemTakeAction" reads
    // ItemTakeActionPart1, ItemTakeActionPart2 and so on. The first number without a line ends the
    // action, so a gap in the numbering hides the parts after it.
    TTesObjRef action = root.CreateObject(eActions, object, xn::ObjectActions, true);
    action.SetName(TUtf8String::FromCStr(key.c_str()));
    action.SetInt(xn::ActionExecutionType, kCommandAtOnce, kSetQuiet);
    action.SetLink(xn::ActionCommand, command, false);
    // With an item, the action is bound to using that item on the object; without one the field
    // keeps its initial state.
    if (!item.IsEmpty()) action.SetLink(xn::ActionFixture, item, false);
    for (int n = 1;; ++n) {
        const std::string& line = d.Get(key + "Part" + std::to_string(n));
        if (line.empty()) return true;
        TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
        // The part already exists when its line is read. A failure leaves it half filled, which
        // does no harm, since false travels up to main and the game is not saved.
        if (!DescribePart(root, scene, part, line)) {
            std::fprintf(stderr, "%sPart%d: cannot read \"%s\"\n", key.c_str(), n, line.c_str());
            return false;
        }
    }
}

// The item lying on the scene, shown while its taken value is 0, and what
// its commands do.
bool DescribeItem(TTessarlineGame& root, const TTesObjRef& scene, const TDescription& d) {
    // An optional part of the demo: without the key nothing is made and the result is still true,
    // as false is kept for errors.
    if (d.Get("Item").empty()) return true;
    TTesObjRef item = root.CreateObject(eObjects, scene, xn::SceneObjects, true);
    item.SetName(TUtf8String::FromCStr(d.Get("Item").c_str()));
    item.SetBool(xn::ObjectIsItem, true, kSetQuiet);
    ShowPictureAt(root, item, d, "Item");
    // The value is made here if nothing has named it yet. A later part such as "SetValue <name>
    // set 1" then finds the same value by its name, and that is what makes the item disappear.
    item.SetLink(xn::ObjectValue, FindOrMakeValue(root, scene, d.Get("ItemTakenValue")), false);
    // Operator 0 is "=" in kCompareOperators, and together with the 0 below the condition reads
    // "value = 0".
    item.SetInt(xn::ObjectValueOperator, 0, kSetQuiet);
    item.SetInt(xn::ObjectValueInt, 0, kSetQuiet);
    if (!DescribeCommandAction(root, scene, item, Command(root, d, 0), TTesObjRef(), d, "ItemTakeAction"))
        return false;
    TTesObjRef target;
    // The target must have been made earlier, like the object or the tree. If no object has that
    // name, the item simply has no use action, and this is no error.
    root.FindObjectByName(target, eObjects, wxString::FromStdString(d.Get("ItemUseTarget")));
    return target.IsEmpty() ||
           DescribeCommandAction(root, scene, target, Command(root, d, 1), item, d, "ItemUseAction");
}

// The object's clickable area and the action of a left click on it.
bool DescribeObjectClick(TTessarlineGame& root, const TTesObjRef& scene, const TDescription& d) {
    // Without this key the object gets neither an area nor an action.
    const std::string& line = d.Get("ObjectClickAction");
    if (line.empty()) return true;
    TTesObjRef object;
    root.FindObjectByName(object, eObjects, wxString::FromStdString(d.Get("Object")));
    object.SetPoints(xn::ObjectPolygon, Points(d.Get("ObjectArea")), kSetQuiet);
    TTesObjRef action = root.CreateObject(eActions, object, xn::ObjectActions, true);
    action.SetName(TUtf8String::FromCStr((d.Get("Object") + " clicked").c_str()));
    const TTesObjRef command = Command(root, d, 0);
    // With command buttons on the interface the first command triggers the action; without them a
    // plain left click does. The link below is then set to an empty reference.
    action.SetInt(xn::ActionExecutionType, command.IsEmpty() ? kLeftClickAtOnce : kCommandAtOnce, kSetQuiet);
    action.SetLink(xn::ActionCommand, command, false);
    for (int n = 1;; ++n) {
        // The key itself holds part 1, and the following ones come from ObjectClickActionPart2
        // upwards.
        const std::string& text = n == 1 ? line : d.Get("ObjectClickActionPart" + std::to_string(n));
        if (text.empty()) return true;
        TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
        if (!DescribePart(root, scene, part, text)) {
            std::fprintf(stderr, "ObjectClickAction part %d: cannot read \"%s\"\n", n, text.c_str());
            return false;
        }
    }
}

// Action-part command ids and the operator numbers of value parts.
constexpr int32_t kElse = 5, kEndif = 6, kMakePause = 30, kIfValue = 69, kSetValue = 70, kExecuteScript = 138,
                  kPlayVideo = 66;
constexpr int32_t kStartDialog = 13, kShowText = 23, kShowTextXy = 71, kShowHideSnoopAnimations = 153;
// Where the butterfly's answers begin, left of and above its top left
// corner: the text's own top left corner.
constexpr int32_t kAnswerLeft = 40, kAnswerAbove = 28;
// Loading and saving share one command number; the part's integer tells them apart.
constexpr int32_t kShowScene = 46, kLoadSaveGame = 146;
constexpr int32_t kIfOrlin = 171, kExecOrlin = 172;
// What a dialog option's "afterwards" says to end the dialog.
constexpr int32_t kDialogEnds = 2;
// The words a description may use for SetValue, with the numbers stored for them. The numbers end
// up in the game file, so they must stay as the player knows them.
const std::map<std::string, int32_t> kSetOperators = {
    {"set", 0}, {"add", 1}, {"sub", 2}, {"mul", 3}, {"div", 4}};
const std::map<std::string, int32_t> kCompareOperators = {{"=", 0}, {"!=", 1}, {"<=", 2},
                                                          {"<", 3}, {">=", 4}, {">", 5}};

// The first mention of a name creates the value in the scene with 0, and later ones get the same
// object. A misspelt name is therefore no error but a second value. The place of the first mention
// also decides when the object is created, and with it the ids of the objects that follow.
TTesObjRef FindOrMakeValue(TTessarlineGame& root, const TTesObjRef& scene, const std::string& name) {
    TTesObjRef value;
    if (root.FindObjectByName(value, eValues, wxString::FromStdString(name))) return value;
    value = root.CreateObject(eValues, scene, xn::SceneValues, true);
    value.SetName(TUtf8String::FromCStr(name.c_str()));
    value.SetInt(xn::ValueInt, 0, kSetQuiet);
    return value;
}

// "<value> <op> <n>" into the part; false for an unknown operator.
bool DescribeValuePart(TTessarlineGame& root, const TTesObjRef& scene, TTesObjRef part,
                       const std::map<std::string, int32_t>& operators, std::istringstream& words) {
    // "Taken set 1" splits into the value Taken, the operator set and the number 1. Names are read
    // as one word and so cannot contain spaces here. A missing number counts as 0.
    std::string value, op;
    int number = 0;
    words >> value >> op >> number;
    const auto found = operators.find(op);
    // Checked before the value is looked up, so that a bad line does not create one.
    if (value.empty() || found == operators.end()) return false;
    part.SetLink(xn::ActionPartLink, FindOrMakeValue(root, scene, value), false);
    part.SetInt(xn::ActionPartInt, found->second, kSetQuiet);
    part.SetInt(xn::ActionPartAltInt, number, kSetQuiet);
    return true;
}

// A part with the id of the game's custom part of that name; false for a
// name the game does not list.
bool DescribeCustomPart(TTessarlineGame& root, TTesObjRef part, const std::string& name) {
    // The position in the game's list gives the number: the second name listed becomes 1001.
    // DescribePlugin stores this list, so it must run before a "Custom" part is read, and
    // reordering the names changes the stored numbers.
    TStringList names;
    root.GetGameObject().GetStrings(xn::GameCustomActionParts, names);
    for (size_t i = 0; i < names.size(); ++i)
        if (name == names[i].c_str()) {
            part.SetInt(xn::ActionPartCommand, 1000 + static_cast<int32_t>(i), kSetQuiet);
            return true;
        }
    return false;
}

// The text's words in the game's language.
void SetWords(TTessarlineGame& root, TTesObjRef text, const std::string& words) {
    // The list is replaced by a single record, so a text has words in one language only. The
    // record keeps the language's object id, which means that the standard language must be set
    // before the first text is written; DescribeSpeech does that.
    TTextRecord record;
    record.text = TUtf8String::FromCStr(words.c_str());
    record.language = root.GetGameObject().GetLink(xn::GameStandardLanguage).GetRef().objectId;
    text.SetRecordList(xn::TextTextLanguages, TRecordList{record}, kSetQuiet);
}

// A text with the words in the game's language, owned by the owner's link.
TTesObjRef MakeText(TTessarlineGame& root, const TTesObjRef& owner, int32_t field, const std::string& words) {
    // The field says through which link of the owner the text is held. DescribeTexts passes an
    // empty owner and -1 and leaves the owning to HangTexts.
    TTesObjRef text = root.CreateObject(eTexts, owner, field, true);
    SetWords(root, text, words);
    return text;
}

bool DescribeSpeechPart(TTessarlineGame& root, TTesObjRef part, const std::string& command,
                        std::istringstream& words) {
    // After the leading spaces are skipped, the rest of the line is taken whole, so sentences and
    // dialog names may contain spaces.
    std::string rest;
    std::getline(words >> std::ws, rest);
    if (command == "Say") {
        part.SetInt(xn::ActionPartCommand, kShowText, kSetQuiet);
        MakeText(root, part, xn::ActionPartLink, rest);
        return true;
    }
    TTesObjRef dialog;
    // The dialog has to exist already, which is why DescribeSpeech comes before the functions that
    // read parts. An unknown name makes the line unreadable.
    if (!root.FindObjectByName(dialog, eDialogs, wxString::FromStdString(rest))) return false;
    part.SetInt(xn::ActionPartCommand, kStartDialog, kSetQuiet);
    part.SetLink(xn::ActionPartLink, dialog, false);
    return true;
}

// An Orlin part keeps its statements as a stored block in a block container
// of its own.
bool DescribeOrlinPart(TTessarlineGame& root, TTesObjRef part, const std::string& command, std::istringstream& words) {
    // The statements are the rest of the line, checked as a block; only IfOrlin must return a
    // value. They are checked against the classes of the game's own script, which StoreDemoScript
    // publishes, so DescribeOrlinScript has to run before this.
    std::string code, stored, error;
    std::getline(words >> std::ws, code);
    if (!StoreDemoScript(code, true, command == "IfOrlin", stored, error)) {
        std::fprintf(stderr, "%s %s: %s", command.c_str(), code.c_str(), error.c_str());
        return false;
    }
    // Reached only when the code has passed its check, so a part never holds a container with code
    // that failed.
    part.SetInt(xn::ActionPartCommand, command == "IfOrlin" ? kIfOrlin : kExecOrlin, kSetQuiet);
    TTesObjRef container = root.CreateObject(eBlockContainers, part, xn::ActionPartLink, true);
    container.SetStringUtf8(xn::BlockContainerCode, TUtf8String::FromCStr(stored.c_str()), kSetQuiet);
    // With its source beside it the editor keeps the code as it is instead
    // of generating it anew from the (absent) blocks.
    container.SetStringUtf8(xn::BlockContainerSource, TUtf8String::FromCStr(code.c_str()), kSetQuiet);
    return true;
}

// The first word picks the kind of part, and each branch reads the rest of the line its own way.
// "Pause 500", for example, stores the command kMakePause and the integer 500. False means an
// unknown word or a line that cannot be read; the callers then print the line with its number and
// give up.
bool DescribePart(TTessarlineGame& root, const TTesObjRef& scene, TTesObjRef part, const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "IfOrlin" || command == "ExecOrlin") return DescribeOrlinPart(root, part, command, words);
    if (command == "Custom") {
        std::string name;
        words >> name;
        return DescribeCustomPart(root, part, name);
    }
    // The script is stored as it is written and is not checked here, in contrast to the Orlin
    // parts.
    if (command == "Script") {
        std::string code;
        std::getline(words >> std::ws, code);
        part.SetInt(xn::ActionPartCommand, kExecuteScript, kSetQuiet);
        part.SetStringUtf8(xn::ActionPartString, TUtf8String::FromCStr(code.c_str()), kSetQuiet);
        return true;
    }
    if (command == "SetValue" || command == "IfValue") {
        // The two commands differ only in their number and their operators. "IfValue Taken = 1"
        // stores operator 0 and the number 1; "SetValue Taken add 1" stores operator 1 and the
        // number 1.
        const bool set = command == "SetValue";
        part.SetInt(xn::ActionPartCommand, set ? kSetValue : kIfValue, kSetQuiet);
        return DescribeValuePart(root, scene, part, set ? kSetOperators : kCompareOperators, words);
    }
    if (command == "Pause") {
        int milliseconds = 0;
        words >> milliseconds;
        part.SetInt(xn::ActionPartCommand, kMakePause, kSetQuiet);
        part.SetInt(xn::ActionPartInt, milliseconds, kSetQuiet);
        return true;
    }
    if (command == "Video") {
        std::string path;
        // Stays 1 when the line ends after the path. The path is read as one word and so cannot
        // contain spaces.
        int soundMode = 1;
        words >> path >> soundMode;
        part.SetInt(xn::ActionPartCommand, kPlayVideo, kSetQuiet);
        part.SetStringWx(xn::ActionPartPath, wxString::FromStdString(path), kSetQuiet);
        part.SetInt(xn::ActionPartInt, 1, kSetQuiet);
        part.SetInt(xn::ActionPartAltInt, soundMode, kSetQuiet);
        return !path.empty();
    }
    if (command == "Say" || command == "Dialog") return DescribeSpeechPart(root, part, command, words);
    if (command == "Snoop") {
        std::string mode;
        int milliseconds = 0;
        words >> mode >> milliseconds;
        // Tested before the part is touched; only these two words are known. Show is stored as 0
        // and hide as 1, and a missing duration as 0.
        if (mode != "show" && mode != "hide") return false;
        part.SetInt(xn::ActionPartCommand, kShowHideSnoopAnimations, kSetQuiet);
        part.SetInt(xn::ActionPartInt, mode == "show" ? 0 : 1, kSetQuiet);
        part.SetInt(xn::ActionPartAltInt, milliseconds, kSetQuiet);
        return true;
    }
    if (command == "Show") {
        std::string name;
        std::getline(words >> std::ws, name);
        TTesObjRef target;
        // The scene must already exist under its full name, spaces included. Both the main scene
        // and the menu are made before the first part is read.
        if (!root.FindObjectByName(target, eScenes, wxString::FromStdString(name))) return false;
        part.SetInt(xn::ActionPartCommand, kShowScene, kSetQuiet);
        part.SetLink(xn::ActionPartLink, target, false);
        return true;
    }
    if (command == "SaveGame" || command == "LoadGame") {
        // A save goes on after a load of it; a load ends the action.
        part.SetInt(xn::ActionPartCommand, kLoadSaveGame, kSetQuiet);
        // 1 saves and 0 loads.
        part.SetInt(xn::ActionPartInt, command == "SaveGame" ? 1 : 0, kSetQuiet);
        part.SetInt(xn::ActionPartAltInt, 1, kSetQuiet);
        return true;
    }
    // The two words left that stand alone; whatever else comes this far is unknown and rejected.
    if (command != "Else" && command != "Endif") return false;
    part.SetInt(xn::ActionPartCommand, command == "Else" ? kElse : kEndif, kSetQuiet);
    return true;
}

// The game's Orlin script: its files (a comma-separated list) as one stored
// unit in a block container of the game, named after the first.
bool DescribeOrlinScript(TTessarlineGame& root, const TDescription& d) {
    // The files are joined in the order listed, which decides the order of the classes in the
    // unit. The first one also names the container.
    const std::vector<std::string> files = Split(d.Get("OrlinScript"));
    if (files.empty()) return true;
    const std::string& name = files.front();
    std::string source;
    for (const std::string& file : files) {
        std::ifstream in(d.folder / file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "OrlinScript %s: cannot be read\n", file.c_str());
            return false;
        }
        source.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Keeps the last line of a file without a final line end from running into the next file.
        // The line numbers in error messages count through the joined text, not within a single
        // file.
        source += "\n";
    }
    std::string stored, error;
    // Besides checking and storing, this makes the script's classes known to the Orlin parts that
    // are read later.
    if (!StoreDemoScript(source, false, false, stored, error)) {
        std::fprintf(stderr, "OrlinScript %s: %s\n", d.Get("OrlinScript").c_str(), error.c_str());
        return false;
    }
    TTesObjRef container = root.CreateObject(eBlockContainers, root.GetGameObject(), xn::GameBlockContainers, true);
    // Folder and extension are dropped: "scripts/garden.txt" would give "garden".
    container.SetName(TUtf8String::FromCStr(std::filesystem::path(name).stem().string().c_str()));
    container.SetStringUtf8(xn::BlockContainerCode, TUtf8String::FromCStr(stored.c_str()), kSetQuiet);
    container.SetStringUtf8(xn::BlockContainerSource, TUtf8String::FromCStr(source.c_str()), kSetQuiet);
    return true;
}

// The game's block container, made by the blocks editor's own generation.
bool DescribeBlocks(TTessarlineGame& root, const TDescription& d) {
    // The four keys are passed on as they are, and DescribeBlockContainer takes them apart. Only
    // the first one decides whether there is a container.
    if (d.Get("BlockContainer").empty()) return true;
    std::string error;
    if (DescribeBlockContainer(root, d.Get("BlockContainer"), d.Get("BlockClass"), d.Get("BlockField"),
                               d.Get("BlockGreeting"), error))
        return true;
    std::fprintf(stderr, "BlockContainer %s: %s", d.Get("BlockContainer").c_str(), error.c_str());
    return false;
}

// The action hangs on the game's start link and takes its name from StartAction, while its parts
// come from StartActionPart1 upwards. Values named there for the first time are created in the
// given scene.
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

// The stone, the stone mirrored (bit 31 of its id) and gravel in turn.
std::string PathMapText(const TDescription& d) {
    // The map is one row of square tiles. Its image is two tiles wide, as DrawPathTiles draws it,
    // so both depend on the same PathTile.
    const int tile = d.Int("PathTile"), columns = d.Int("PathColumns");
    // Only the file name is kept, because a map finds its image relative to its own place. PathMap
    // and PathTiles must therefore lie in the same folder.
    const std::string image = std::filesystem::path(d.Get("PathTiles")).filename().string();
    std::string ids;
    // Four columns give "1,2147483649,2,1": tile 1 is the stone, 2147483649 is 2^31 + 1 and thus
    // the same stone with bit 31 set, and 2 is the gravel.
    for (int i = 0; i < columns; ++i)
        ids += std::string(i == 0 ? "" : ",") + (i % 3 == 0 ? "1" : i % 3 == 1 ? "2147483649" : "2");
    const std::string t = std::to_string(tile);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<map version=\"1.2\" orientation=\"orthogonal\" width=\"" + std::to_string(columns) +
           "\" height=\"1\" tilewidth=\"" + t + "\" tileheight=\"" + t + "\">\n"
           " <tileset firstgid=\"1\" name=\"path\" tilewidth=\"" + t + "\" tileheight=\"" + t + "\">\n"
           "  <image source=\"" + image + "\" width=\"" + std::to_string(2 * tile) + "\" height=\"" + t + "\"/>\n"
           " </tileset>\n"
           " <layer name=\"path\" width=\"" + std::to_string(columns) + "\" height=\"1\" offsety=\"" +
           d.Get("PathTop") + "\">\n  <data encoding=\"csv\">\n" + ids + "\n</data>\n </layer>\n</map>\n";
}

// The path is an object without a picture of its own; its component names the map file.
// WritePictures writes the map under the same PathMap key.
void DescribePath(TTessarlineGame& root, TTesObjRef scene, const TDescription& d) {
    TTesObjRef path = root.CreateObject(eObjects, scene, xn::SceneObjects, true);
    path.SetName(TUtf8String::FromCStr("Path"));
    TTesObjRef map = root.CreateObject(eComponents, path, xn::ObjectComponents, true);
    map.SetInt(xn::ComponentType, 103, kSetQuiet);
    map.SetStringUtf8(xn::ComponentData,
                      TUtf8String::FromCStr(("{'f':'tespath:" + d.Get("PathMap") + "'}").c_str()), kSetQuiet);
}

// The sound passes through three busses: the container with the sound puts out into the strip, and
// the strip is linked to the echo.
void DescribeSceneContainer(TTessarlineGame& root, TTesObjRef scene, const TDescription& d) {
    const std::string& source = d.Get("SceneContainer");
    if (source.empty()) return;
    // Made first and linked from the end backwards, so that each link finds its target already
    // there.
    TTesObjRef echo = Make(root, eAudioBusses, xn::GameAudioMixLinks, "Echo");
    echo.SetInt(xn::AudioBusType, 6, kSetQuiet);
    echo.SetStringUtf8(xn::AudioBusSettings, TUtf8String::FromCStr("[{'type':'effect','effect':4}]"),
                       kSetQuiet);
    TTesObjRef strip = Make(root, eAudioBusses, xn::GameAudioMixLinks, "Garden strip");
    strip.SetInt(xn::AudioBusType, 1, kSetQuiet);
    strip.SetStringUtf8(xn::AudioBusSettings,
                        TUtf8String::FromCStr("[{'type':'mixer','volume':0,'send':[{'sx':0,'send':1}]}]"),
                        kSetQuiet);
    strip.SetLinks(xn::AudioBusLinkedObjects, TObjectVector{echo}, false);
    TTesObjRef container = Make(root, eAudioBusses, xn::GameAudioContainerLinks, "Garden click");
    container.SetInt(xn::AudioBusType, 3, kSetQuiet);
    const std::string settings = "[{'type':'sound','src':'tespath:" + source + "'}]";
    container.SetStringUtf8(xn::AudioBusSettings, TUtf8String::FromCStr(settings.c_str()), kSetQuiet);
    container.SetLink(xn::AudioBusOutputBus, strip, false);
    // Only the container is linked to the scene; the other two are reached through it.
    scene.SetLinks(xn::SceneAudioBusses, TObjectVector{container}, false);
}

void DescribeSkeleton(TTessarlineGame& root, TTesObjRef scene, const TDescription& d) {
    if (d.Get("Skeleton").empty()) return;
    // The object shows a skeleton file in place of a sprite. Position and file go on the object,
    // while the animation names what to play.
    TTesObjRef object = root.CreateObject(eObjects, scene, xn::SceneObjects, true);
    object.SetName(TUtf8String::FromCStr(d.Get("Skeleton").c_str()));
    object.SetPoint(xn::ObjectPosition, d.Size("SkeletonPosition"), kSetQuiet);
    object.SetStringWx(xn::ObjectModel, wxString::FromStdString(d.Get("SkeletonFile")), kSetQuiet);
    TTesObjRef animation = root.CreateObject(eAnimations, object, xn::ObjectAnimations, true);
    animation.SetName(TUtf8String::FromCStr((d.Get("Skeleton") + " " + d.Get("SkeletonAnimation")).c_str()));
    // Must be the name inside the skeleton file. WriteSkeletonFiles puts the same key there, so
    // the two cannot drift apart.
    animation.SetStringWx(xn::AnimationModelName, wxString::FromStdString(d.Get("SkeletonAnimation")),
                          kSetQuiet);
    animation.SetInt(xn::AnimationNumberOfLoops, 0, kSetQuiet);
    animation.SetPoint(xn::AnimationPosition, d.Size("SkeletonPosition"), kSetQuiet);
    object.SetLink(xn::ObjectAnimation, animation, false);
}

// Standing and walking play the model's first animation at its own speed,
// endlessly; no shadow, outline or occlusion.
void DescribeModelCharacter(TTessarlineGame& root, TTesObjRef scene, const TDescription& d) {
    // A second character, made only on request. It starts in the same scene but is not the game's
    // first character, which DescribeGame sets.
    if (d.Get("ModelCharacter").empty()) return;
    TTesObjRef character = Make(root, eCharacters, xn::GameCharacterLinks, d.Get("ModelCharacter"));
    character.SetLink(xn::CharacterStartScene, scene, false);
    character.SetPoint(xn::CharacterStartPos, d.Size("ModelPosition"), kSetQuiet);
    // As in DressCharacter, the new character is expected to bring its outfit and animations
    // along.
    TTesObjRef outfit = character.GetLink(xn::CharacterCurrentOutfit);
    outfit.SetStringWx(xn::OutfitModel, wxString::FromStdString(d.Get("ModelFile")), kSetQuiet);
    outfit.SetPaths(xn::OutfitModelTextures,
                    TStringList{TUtf8String::FromCStr(d.Get("ModelTexture").c_str())}, kSetQuiet);
    outfit.SetInt(xn::OutfitModelScaleFactor, d.Int("ModelScale"), kSetQuiet);
    outfit.SetInt(xn::OutfitCameraAngle, d.Int("ModelCameraAngle"), kSetQuiet);
    outfit.SetInt(xn::OutfitCameraHeight, 0, kSetQuiet);
    outfit.SetFloat(xn::OutfitLightPosX, 0.0f, kSetQuiet);
    outfit.SetFloat(xn::OutfitLightPosY, 1.0f, kSetQuiet);
    outfit.SetFloat(xn::OutfitLightPosZ, 3.0f, kSetQuiet);
    // Both light colours are greys with three equal bytes, so the order of red, green and blue
    // does not matter here.
    outfit.SetInt(xn::OutfitLightColor, 0x303030, kSetQuiet);
    outfit.SetInt(xn::OutfitAmbientLightColor, 0xD0D0D0, kSetQuiet);
    outfit.SetInt(xn::OutfitModelShadow, 0, kSetQuiet);
    outfit.SetInt(xn::OutfitModelAmbientOcclusion, 0, kSetQuiet);
    outfit.SetBool(xn::OutfitModelShowOutline, false, kSetQuiet);
    // Both lists get the same settings, so the model turns in the same way whether the character
    // stands or walks.
    for (int32_t list : {xn::OutfitStandingAnimations, xn::OutfitWalkAnimations}) {
        TObjectVector animations;
        outfit.GetLinkObjects(list, 0, animations);
        for (TTesObjRef& animation : animations) {
            animation.SetInt(xn::AnimationModelAnimIndex, 0, kSetQuiet);
            animation.SetInt(xn::AnimationModelAnimSpeed, 0, kSetQuiet);
            animation.SetInt(xn::AnimationNumberOfLoops, 0, kSetQuiet);
        }
    }
}

void DescribePlugin(TTessarlineGame& root, const TDescription& d) {
    // The names are stored even without a plugin. Their order is part of the result, because
    // DescribeCustomPart turns a position into a command number.
    TStringList parts;
    for (const std::string& name : Split(d.Get("CustomActionParts")))
        parts.push_back(TUtf8String::FromCStr(name.c_str()));
    root.GetGameObject().SetStrings(xn::GameCustomActionParts, parts, kSetQuiet);
    if (d.Get("Plugin").empty()) return;
    TTesObjRef plugin = Make(root, ePlugins, xn::GamePlugins, d.Get("Plugin"));
    plugin.SetBool(xn::PluginActive, true, kSetQuiet);
    // The plugin's folder has the same name as the plugin.
    plugin.SetStringWx(xn::PluginDirectory, wxString::FromStdString(d.Get("Plugin")), kSetQuiet);
}

// All fonts made here share one file and one size and differ in name and colour. The colour is
// kept as a signed number, so 0xFFFFFFFF is stored as -1.
TTesObjRef MakeFont(TTessarlineGame& root, const TDescription& d, const std::string& name, uint32_t colour) {
    TTesObjRef font = Make(root, eFonts, xn::GameFontLinks, name);
    font.SetBool(xn::FontTrueTypeFont, true, kSetQuiet);
    font.SetStringWx(xn::FontTrueTypeFontPath, wxString::FromStdString(d.Get("FontFile")), kSetQuiet);
    font.SetFloat(xn::FontSize, float(d.Int("FontSize")), kSetQuiet);
    font.SetInt(xn::FontColor, int32_t(colour), kSetQuiet);
    font.SetInt(xn::FontLetterSpacing, 0, kSetQuiet);
    return font;
}

// The language of the texts, the fonts, and the character's dialog.
void DescribeSpeech(TTessarlineGame& root, TTesObjRef character, const TDescription& d) {
    // The Font key switches speech as a whole: without it the dialog is not made either, even if
    // its keys are there.
    if (d.Get("Font").empty()) return;
    TTesObjRef game = root.GetGameObject();
    TTesObjRef language = game.GetLink(xn::GameStandardLanguage);
    // A game that already has a standard language keeps that object, and only its name changes
    // below. Otherwise one is made and linked, since the texts need its id.
    if (language.IsEmpty()) {
        language = Make(root, eLanguages, xn::GameLanguages, d.Get("Language"));
        game.SetLink(xn::GameStandardLanguage, language, false);
    }
    language.SetName(TUtf8String::FromCStr(d.Get("Language").c_str()));
    const TTesObjRef font = MakeFont(root, d, d.Get("Font"), 0xFFFFFFFF);
    // A font colour holds red in its low byte: 0xFF00FFFF is opaque yellow.
    const TTesObjRef highlight = MakeFont(root, d, d.Get("DialogFont"), 0xFF00FFFF);
    // Options of the dialog use the character's ordinary font, and the active one is set apart by
    // the highlight.
    character.SetLink(xn::CharacterFont, font, false);
    character.SetLink(xn::CharacterInactiveDialogFont, font, false);
    character.SetLink(xn::CharacterActiveDialogFont, highlight, false);
    if (d.Get("Dialog").empty()) return;
    int x = 0, y = 0, w = 0, h = 0;
    // Four numbers with commas: x, y, width, height. This format differs from the "WxH" that Size
    // reads.
    std::sscanf(d.Get("DialogArea").c_str(), "%d,%d,%d,%d", &x, &y, &w, &h);
    character.SetRect(xn::CharacterDialogArea, TRect(x, y, w, h), kSetQuiet);
    TTesObjRef dialog = root.CreateObject(eDialogs, character, xn::CharacterDialogs, true);
    const wxPoint butterfly = d.Size("ObjectPosition");
    dialog.SetName(TUtf8String::FromCStr(d.Get("Dialog").c_str()));
    for (int n = 1;; ++n) {
        // The options are numbered from 1, and the first missing number ends the dialog.
        const std::string& option = d.Get("DialogOption" + std::to_string(n));
        if (option.empty()) return;
        std::vector<std::string> fields;
        // Split would drop an empty field and move the next one forward. In "Bye||end" the answer
        // is empty and "end" must stay the third field.
        std::stringstream in(option);
        for (std::string field; std::getline(in, field, '|');)
            fields.push_back(field);
        // There is at least one field, because the option is not empty.
        const std::string& said = fields[0];
        const std::string answer = fields.size() > 1 ? fields[1] : "";
        TTesObjRef part = root.CreateObject(eDialogParts, dialog, xn::DialogDialogParts, true);
        part.SetName(TUtf8String::FromCStr(said.c_str()));
        part.SetBool(xn::DialogPartAvailable, true, kSetQuiet);
        // Only the exact word "end" in third place ends the dialog; otherwise the part keeps the
        // value it was created with.
        if (fields.size() > 2 && fields[2] == "end")
            part.SetInt(xn::DialogPartReturn, kDialogEnds, kSetQuiet);
        // What the player says: the first field serves as the part's name and as its text.
        MakeText(root, part, xn::DialogPartText, said);
        TTesObjRef action = root.CreateObject(eActions, part, xn::DialogPartAction, true);
        // The butterfly is no character: its answer is shown above it, where
        // a dialog answer would be said by the character owning the dialog.
        TTesObjRef reply = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
        reply.SetInt(xn::ActionPartCommand, kShowTextXy, kSetQuiet);
        MakeText(root, reply, xn::ActionPartLink, answer);
        // The two integers are the text's corner. With the butterfly at (300, 200) the answer
        // starts at (260, 172).
        reply.SetInt(xn::ActionPartInt, butterfly.x - kAnswerLeft, kSetQuiet);
        reply.SetInt(xn::ActionPartAltInt, butterfly.y - kAnswerAbove, kSetQuiet);
        reply.SetLink(xn::ActionPartAltLink, font, false);
        // A second part of the same action prints the answer through a script, so it follows the
        // reply that shows it.
        TTesObjRef print = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
        print.SetInt(xn::ActionPartCommand, kExecuteScript, kSetQuiet);
        print.SetStringUtf8(
            xn::ActionPartString,
            TUtf8String::FromCStr(("print('Demo: the butterfly answers: " + answer + "')").c_str()),
            kSetQuiet);
    }
}

// A scene object showing one picture, its top-left corner at its position.
void DescribeTree(TTessarlineGame& root, TTesObjRef scene, const TDescription& d) {
    // The tree is drawn but gets no polygon, unlike what ShowPictureAt makes, so it has no
    // clickable area of its own.
    if (d.Get("Tree").empty()) return;
    TTesObjRef tree = root.CreateObject(eObjects, scene, xn::SceneObjects, true);
    tree.SetName(TUtf8String::FromCStr(d.Get("Tree").c_str()));
    // Used for the object and for its sprite; the two must agree, because the sprite carries a
    // position of its own.
    const wxPoint at = d.Size("TreePosition");
    tree.SetPoint(xn::ObjectPosition, at, kSetQuiet);
    TTesObjRef sprite = root.CreateObject(eSprites, tree, xn::ObjectSprite, true);
    sprite.SetSprite(xn::SpriteSprite, SpriteAt(d.Get("TreePicture"), at), kSetQuiet);
}

// A scene object showing one picture, clickable over it, whose component
// makes the script behaviour its settings name ("sh") with the rest of them
// as the behaviour's arguments.
constexpr int32_t kBehaviourComponent = 8;

void DescribeBee(TTessarlineGame& root, TTesObjRef scene, const TDescription& d) {
    // DescribeGame calls this after the other objects are made, so adding or leaving out the bee
    // does not shift their ids.
    if (d.Get("Bee").empty()) return;
    TTesObjRef bee = root.CreateObject(eObjects, scene, xn::SceneObjects, true);
    bee.SetName(TUtf8String::FromCStr(d.Get("Bee").c_str()));
    // Gives the bee its sprite and its clickable rectangle from BeePosition, BeeSize and
    // BeePicture.
    ShowPictureAt(root, bee, d, "Bee");
    TTesObjRef behaviour = root.CreateObject(eComponents, bee, xn::ObjectComponents, true);
    behaviour.SetInt(xn::ComponentType, kBehaviourComponent, kSetQuiet);
    behaviour.SetStringUtf8(xn::ComponentData, TUtf8String::FromCStr(d.Get("BeeSettings").c_str()),
                            kSetQuiet);
}

// Each named object gets an endless one-picture marker animation of its own
// at its scene point, and the key's game action shows or hides them.
bool DescribeSnoop(TTessarlineGame& root, const TTesObjRef& scene, const TDescription& d) {
    // A mark reads "<object>@<x>x<y>": "Tree@300x120" marks the object Tree at the point (300,
    // 120).
    for (const std::string& mark : Split(d.Get("SnoopMarks"))) {
        const size_t at = mark.find('@');
        TTesObjRef object;
        // The test for a missing '@' comes first, so the code below can count on a valid position.
        // An unknown object is an error here, whereas DescribeLightMap passes over it.
        if (at == std::string::npos ||
            !root.FindObjectByName(object, eObjects, wxString::FromStdString(mark.substr(0, at)))) {
            std::fprintf(stderr, "SnoopMarks: no object \"%s\"\n", mark.c_str());
            return false;
        }
        int x = 0, y = 0;
        std::sscanf(mark.c_str() + at + 1, "%dx%d", &x, &y);
        // The animation is owned by the object it marks, so each object needs its own, although
        // all show the same picture.
        TTesObjRef marker = root.CreateObject(eAnimations, object, xn::ObjectAnimations, true);
        marker.SetName(TUtf8String::FromCStr((mark.substr(0, at) + " snoop").c_str()));
        ShowPicture(marker, d.Get("SnoopPicture"));
        marker.SetInt(xn::AnimationNumberOfLoops, 0, kSetQuiet);
        object.SetLink(xn::ObjectSnoopAnimation, marker, false);
        object.SetPoint(xn::ObjectSnoopAnimationPos, wxPoint(x, y), kSetQuiet);
    }
    // The marks are made even without a key; then only the action that shows and hides them is
    // left out.
    const std::string& key = d.Get("SnoopKey");
    if (key.empty()) return true;
    TTesObjRef action = Make(root, eActions, xn::GameActions, "Snoop key");
    // The character's code is the execution type: "S" is stored as 83. Only the first character of
    // the text counts.
    action.SetInt(xn::ActionExecutionType, static_cast<unsigned char>(key[0]), kSetQuiet);
    for (int n = 1;; ++n) {
        const std::string& line = d.Get("SnoopKeyActionPart" + std::to_string(n));
        if (line.empty()) return true;
        TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
        if (!DescribePart(root, scene, part, line)) {
            std::fprintf(stderr, "SnoopKeyActionPart%d: cannot read \"%s\"\n", n, line.c_str());
            return false;
        }
    }
}

// The loading screen's bar, its trough drawn into the screen's picture:
// across the lower part of the window.
TDemoRect LoadingBarRect(const TDescription& d) {
    // At 800 × 600 the bar is at (100, 450), 600 wide and 16 high. The stored position, the trough
    // in the picture and the bar's own image all come from here, so they fit each other.
    const wxPoint screen = d.Size("Resolution");
    return TDemoRect{screen.x / 8, screen.y * 3 / 4, screen.x * 3 / 4, 16};
}

// The game's loading screen: "LoadingPicture" fills the window and the bar
// "LoadingBar" grows from the left of its trough as the game loads.
void DescribeLoading(TTessarlineGame& root, const TDescription& d) {
    if (d.Get("LoadingPicture").empty()) return;
    TTesObjRef loading = root.GetGameObject().GetLink(xn::GameLoading);
    // A game without a loading object keeps its state, and this is not reported.
    if (loading.IsEmpty()) return;
    const TDemoRect bar = LoadingBarRect(d);
    loading.SetSprite(xn::LoadingSprite, Sprite(d.Get("LoadingPicture")), kSetQuiet);
    // Placed at the trough's top-left corner, which the bar then covers at full length.
    loading.SetSprite(xn::LoadingStatusSprite, SpriteAt(d.Get("LoadingBar"), wxPoint(bar.x, bar.y)),
                      kSetQuiet);
}

// The savegame places of "MenuAreas", "x,y,w,h;...".
std::vector<TDemoRect> MenuAreas(const TDescription& d) {
    // The places are split at ";" because their numbers are split at ",".
    // "10,20,200,150;230,20,200,150" gives two places, and numbers left out stay 0.
    std::vector<TDemoRect> areas;
    for (const std::string& area : Split(d.Get("MenuAreas"), ';')) {
        TDemoRect rect;
        std::sscanf(area.c_str(), "%d,%d,%d,%d", &rect.x, &rect.y, &rect.width, &rect.height);
        areas.push_back(rect);
    }
    return areas;
}

// The savegame menu: a menu scene whose areas show the savegames.
void DescribeMenu(TTessarlineGame& root, const TDescription& d) {
    // The menu is an ordinary scene of the game marked as a menu, so a "Show" part can name it.
    if (d.Get("MenuScene").empty()) return;
    TTesObjRef menu = Make(root, eScenes, xn::GameSceneLinks, d.Get("MenuScene"));
    menu.SetSprite(xn::SceneSprite, Sprite(d.Get("MenuBackground")), kSetQuiet);
    menu.SetBool(xn::SceneIsMenu, true, kSetQuiet);
    TRectList areas;
    // The same places are drawn into the background by DrawSavegameMenu, so the clickable areas
    // lie on their frames.
    for (const TDemoRect& area : MenuAreas(d))
        areas.push_back(TRect(area.x, area.y, area.width, area.height));
    menu.SetRects(xn::SceneSavegameAreas, areas, kSetQuiet);
    menu.SetInt(xn::SceneSavegameScrollStep, d.Int("MenuScrollStep"), kSetQuiet);
    TTesObjRef font;
    // Finds the font DescribeSpeech made; without one the menu keeps its font setting as it was.
    if (root.FindObjectByName(font, eFonts, wxString::FromStdString(d.Get("Font"))))
        menu.SetLink(xn::SceneSavegameFont, font, false);
}

// The character's comment set: "Comments" holds its texts, split at "|",
// for no command in particular, so they answer any click that fits nothing.
void DescribeComments(TTessarlineGame& root, TTesObjRef character, const TDescription& d) {
    if (d.Get("Comments").empty()) return;
    TTesObjRef set = root.CreateObject(eCommentSets, character, xn::CharacterCommentSets, true);
    set.SetName(TUtf8String::FromCStr((d.Get("Character") + "'s comments").c_str()));
    std::stringstream texts(d.Get("Comments"));
    // Unlike Split this keeps empty pieces between two bars: "a||b" makes three entries, the
    // second without words.
    for (std::string words; std::getline(texts, words, '|');) {
        // A new entry owns a text of its own.
        TTesObjRef entry = root.CreateObject(eCommentSetEntries, set, xn::CommentSetEntries, true);
        SetWords(root, entry.GetLink(xn::CommentSetEntryText), words);
    }
    // Creating the set does not select it; this link makes it the current one.
    character.SetLink(xn::CharacterCurrentCommentSet, set, false);
}

// Texts that scripts find by name: "Texts" lists them, "Text<name>" holds
// the words of each in the game's language.
void DescribeTexts(TTessarlineGame& root, const TDescription& d) {
    // The name "Hint" reads its words from the key "TextHint". The texts have no owner until
    // HangTexts runs, and their names are what it finds them by.
    for (const std::string& name : Split(d.Get("Texts")))
        MakeText(root, TTesObjRef(), -1, d.Get("Text" + name)).SetName(TUtf8String::FromCStr(name.c_str()));
}

// The first part of the action "TextsShownBy" owns the texts through its
// two links, as the editor's part links own what they hold: a text in no
// parent is an orphan that the integrity check's repair removes.
bool HangTexts(TTessarlineGame& root, const TDescription& d) {
    // Runs last among the checked steps in DescribeGame, because the action that owns the texts
    // may be any of those made before.
    const std::vector<std::string> names = Split(d.Get("Texts"));
    if (names.empty()) return true;
    TTesObjRef action;
    TObjectVector parts;
    // A part has two links to hold texts, so more than two names cannot be placed. The conditions
    // are tested in order, and the parts are read only once the action is found.
    if (names.size() > 2 ||
        !root.FindObjectByName(action, eActions, wxString::FromStdString(d.Get("TextsShownBy"))) ||
        !action.GetLinkObjects(xn::ActionActionParts, 0, parts) || parts.empty()) {
        std::fprintf(stderr, "TextsShownBy: no action part to own the texts\n");
        return false;
    }
    const int32_t links[] = {xn::ActionPartLink, xn::ActionPartAltLink};
    // The first name goes to the part's main link and the second to the alternative one.
    for (size_t i = 0; i < names.size(); ++i) {
        TTesObjRef text;
        if (!root.FindObjectByName(text, eTexts, wxString::FromStdString(names[i]))) return false;
        text->SetParent(parts.front().Get(), links[i], false);
    }
    return true;
}

// Game actions run by keys: "Keys" lists them, "Key<key>ActionPart1"...
// give the parts of each.
bool DescribeKeys(TTessarlineGame& root, const TTesObjRef& scene, const TDescription& d) {
    // For a key "K" the action is called "Key K" and its parts come from KeyKActionPart1 upwards.
    for (const std::string& key : Split(d.Get("Keys"))) {
        TTesObjRef action = Make(root, eActions, xn::GameActions, "Key " + key);
        // Split leaves no empty items, so there is always a first character. Its code is the
        // execution type, as for the snoop key.
        action.SetInt(xn::ActionExecutionType, static_cast<unsigned char>(key[0]), kSetQuiet);
        for (int n = 1;; ++n) {
            const std::string& line = d.Get("Key" + key + "ActionPart" + std::to_string(n));
            // Ends this key only; the next one in the list still gets its action.
            if (line.empty()) break;
            TTesObjRef part = root.CreateObject(eActionParts, action, xn::ActionActionParts, true);
            if (!DescribePart(root, scene, part, line)) {
                std::fprintf(stderr, "Key%sActionPart%d: cannot read \"%s\"\n", key.c_str(), n, line.c_str());
                return false;
            }
        }
    }
    return true;
}

void DescribeLightMap(TTessarlineGame& root, TTesObjRef scene, const TDescription& d) {
    // The key stands for the picture as well: WriteSceneExtras draws the light map under the same
    // condition and path.
    if (d.Get("SceneLightMap").empty()) return;
    scene.SetStringWx(xn::SceneLightMap, wxString::FromStdString(d.Get("SceneLightMap")), kSetQuiet);
    // Names that match no object are passed over. In DescribeGame this runs after the path, the
    // object and the tree are made, but before the item and the bee, which are therefore not found
    // here.
    for (const std::string& name : Split(d.Get("LightmapObjects"))) {
        TTesObjRef object;
        if (root.FindObjectByName(object, eObjects, wxString::FromStdString(name)))
            object.SetBool(xn::ObjectLightmapAffected, true, kSetQuiet);
    }
}

void DescribeConsoleFont(TTessarlineGame& root, const TDescription& d) {
    // Independent of the Font key: the console font has its own file and size, and the file is
    // copied beside the game by CopyFontFile.
    if (d.Get("ConsoleFont").empty()) return;
    TTesObjRef font = Make(root, eFonts, xn::GameFontLinks, d.Get("ConsoleFont"));
    font.SetBool(xn::FontTrueTypeFont, true, kSetQuiet);
    font.SetStringWx(xn::FontTrueTypeFontPath, wxString::FromStdString(d.Get("ConsoleFontFile")), kSetQuiet);
    font.SetFloat(xn::FontSize, float(d.Int("ConsoleFontSize")), kSetQuiet);
    font.SetInt(xn::FontColor, 0xFFFFFF, kSetQuiet);
    // Plain letters at their own advances: no border, shadow or squeeze.
    font.SetInt(xn::FontLetterSpacing, 0, kSetQuiet);
    font.SetBool(xn::FontBorder, false, kSetQuiet);
    font.SetBool(xn::FontShadow, false, kSetQuiet);
}

bool CopyFontFile(const TDescription& d, const std::filesystem::path& folder) {
    if (d.Get("ConsoleFont").empty()) return true;
    // The source path is used as given and is not joined to the description's folder. A file that
    // is missing or empty makes the whole run fail, since the game would name a font that is not
    // there.
    std::ifstream in(d.Get("ConsoleFontSource"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !bytes.empty() && WriteFile(folder / d.Get("ConsoleFontFile"), bytes);
}

// The names the editor's English texts give the built-in interface classes,
// which the editor writes on every save: the demo's file holds them too, so
// that a save of the unchanged demo gives its bytes.
void NameInterfaceClasses(TTessarlineGame& root) {
    static const std::pair<const char*, const char*> kNames[] = {
        {"MainInterface", "Main interface"},
        {"Inventory", "Inventory"},
        {"SecondaryInterface", "Secondary interface"},
        {"OptionsInterface", "Options"},
        {"Miscellaneous", "Miscellaneous"}};
    // The classes come with a new game and are found, not made. Each is matched by its class name;
    // one that is not in the table keeps its name.
    TObjectVector classes;
    root.GetObjects(eInterfaceClasses, classes, false);
    for (TTesObjRef& item : classes)
        for (const auto& [key, name] : kNames)
            if (std::string(item.GetString(xn::InterfaceClassName).c_str()) == key)
                item.SetName(TUtf8String::FromCStr(name));
}

// Builds the whole game in memory and writes no file. The order of the calls carries meaning: the
// language comes before the texts, the plugin's names before "Custom" parts, the game script
// before Orlin parts, and objects, dialogs and scenes before the parts and marks that look them up
// by name. It also decides the objects' ids, so moving a call changes the saved file even where it
// still works.
bool DescribeGame(TTessarlineGame& root, const TDescription& d) {
    TTesObjRef game = root.GetGameObject();
    NameInterfaceClasses(root);
    game.SetStringWx(xn::GameCompanyName, wxString::FromStdString(d.Get("Company")), kSetQuiet);
    game.SetStringWx(xn::GameGameName, wxString::FromStdString(d.Get("Name")), kSetQuiet);
    game.SetStringWx(xn::GameId, wxString::FromStdString(d.Get("GameId")), kSetQuiet);
    game.SetPoint(xn::GameWindowResolution, d.Size("Resolution"), kSetQuiet);
    game.SetInt(xn::GameLimitFramerate, d.Int("FrameRate"), kSetQuiet);

    // The scene is made first, since nearly all that follows is placed in it or refers to it.
    TTesObjRef scene = Make(root, eScenes, xn::GameSceneLinks, d.Get("Scene"));
    scene.SetSprite(xn::SceneSprite, Sprite(d.Get("SceneBackground")), kSetQuiet);
    if (!d.Get("SceneMusic").empty())
        scene.SetStringWx(xn::SceneBackgroundMusic, wxString::FromStdString(d.Get("SceneMusic")), kSetQuiet);
    game.SetLink(xn::GameFirstScene, scene, false);

    TTesObjRef interface = Make(root, eInterfaces, xn::GameInterfaces, d.Get("Interface"));
    interface.SetSprite(xn::InterfaceSprite, Sprite(d.Get("InterfacePicture")), kSetQuiet);
    // The buttons must exist before the click and item actions, which find them through Command.
    DescribeInterfaceButtons(root, interface, d);

    TTesObjRef character = Make(root, eCharacters, xn::GameCharacterLinks, d.Get("Character"));
    character.SetLink(xn::CharacterStartScene, scene, false);
    character.SetPoint(xn::CharacterStartPos, d.Size("CharacterPosition"), kSetQuiet);
    // The interface is shown through the character that has it, so it is made before the
    // character.
    character.SetLinks(xn::CharacterInterfaces, TObjectVector{interface}, false);
    DressCharacter(character, d);
    game.SetLink(xn::GameFirstCharacter, character, false);
    DescribeConsoleFont(root, d);
    DescribeSpeech(root, character, d);
    DescribeComments(root, character, d);

    DescribePath(root, scene, d);
    DescribeObject(root, scene, d);
    DescribeTree(root, scene, d);
    DescribeLightMap(root, scene, d);
    DescribeWalkableArea(root, scene, d);
    DescribeParticles(root, scene, d);
    DescribeSceneContainer(root, scene, d);
    DescribeSkeleton(root, scene, d);
    DescribeModelCharacter(root, scene, d);
    DescribeMenu(root, d);
    DescribeLoading(root, d);
    DescribeTexts(root, d);

    TTesObjRef cursor = Make(root, eCursors, xn::GameCursors, d.Get("Cursor"));
    // The cursor looks the same whether or not it is over something; its two animations are
    // expected to exist already.
    ShowPicture(cursor.GetLink(xn::CursorActiveAnimation), d.Get("CursorPicture"));
    ShowPicture(cursor.GetLink(xn::CursorInactiveAnimation), d.Get("CursorPicture"));
    DescribePlugin(root, d);
    // The steps that can fail run in this order and stop at the first false. Each has printed its
    // own message by then, except HangTexts for a text it cannot find.
    if (!DescribeOrlinScript(root, d) || !DescribeObjectClick(root, scene, d) ||
        !DescribeItem(root, scene, d) || !DescribeStartAction(root, d, scene) ||
        !DescribeSnoop(root, scene, d) || !DescribeKeys(root, scene, d) || !HangTexts(root, d))
        return false;
    // Last, so that the objects before it keep their ids.
    DescribeBee(root, scene, d);
    return DescribeBlocks(root, d);
}

// The frames spread the wings further each, the last one fully.
bool WriteObjectFrames(const TDescription& d, const std::filesystem::path& folder) {
    const std::vector<std::string> frames = Split(d.Get("ObjectFrames"));
    const wxPoint size = d.Size("ObjectSize");
    for (size_t i = 0; i < frames.size(); ++i) {
        // Four frames are drawn with 0.25, 0.5, 0.75 and 1. Counting from i + 1 gives the last
        // frame exactly 1 and none of them 0.
        const double open = static_cast<double>(i + 1) / static_cast<double>(frames.size());
        if (!WriteFile(folder / frames[i], EncodePng(DrawButterfly(size.x, size.y, open)))) return false;
    }
    return true;
}

bool WriteInterfacePictures(const TDescription& d, const std::filesystem::path& folder) {
    // Two pictures a command, drawn at the size that the buttons' polygons use.
    for (const std::string& name : Split(d.Get("InterfaceCommands")))
        for (const bool active : {false, true})
            if (!WriteFile(folder / CommandPicture(name, active),
                           EncodePng(DrawCommandButton(kCommandWidth, kCommandHeight, active, name))))
                return false;
    // Drawn once for all slots, under the path that DescribeInterfaceButtons stores.
    if (d.Int("InterfaceSlots") > 0 &&
        !WriteFile(folder / "pictures/slot.png", EncodePng(DrawItemSlot(kSlotSize, kSlotSize))))
        return false;
    const wxPoint item = d.Size("ItemSize");
    return d.Get("Item").empty() || WriteFile(folder / d.Get("ItemPicture"), EncodePng(DrawNet(item.x, item.y)));
}

// The skeleton: a root and a kite bone carrying one 40 × 40 region, the
// kite; its animation moves the kite 60 pixels right over one second and
// back over the next. The atlas has one page holding just the kite.
bool WriteSkeletonFiles(const TDescription& d, const std::filesystem::path& folder) {
    // The description names only the skeleton; the atlas and its page take the same path with
    // another extension. "kite.json" gives "kite.atlas" and "kite.png".
    const std::string& file = d.Get("SkeletonFile");
    if (file.empty()) return true;
    const std::filesystem::path json = folder / file;
    std::filesystem::path atlas = json, page = json;
    atlas.replace_extension(".atlas");
    page.replace_extension(".png");
    const std::string animation = d.Get("SkeletonAnimation");
    // The names tie the files together: the slot's attachment "kite" is looked up as the region
    // "kite" of the atlas. The size 40 appears here, in the atlas text and in the DrawKite call,
    // and must be changed in all three.
    const std::string skeleton =
        R"({"skeleton":{"spine":"4.1.17"},"bones":[{"name":"root"},{"name":"kite","parent":"root"}],)"
        R"("slots":[{"name":"kite","bone":"kite","attachment":"kite"}],)"
        R"("skins":[{"name":"default","attachments":{"kite":{"kite":{"width":40,"height":40}}}}],)"
        R"("animations":{")" + animation + R"(":{"bones":{"kite":{"translate":[{"time":0,"x":0},)"
        R"({"time":1,"x":60},{"time":2,"x":0}]}}}}})" "\n";
    // The first line of the atlas names its page by file name alone, as the two lie side by side.
    const std::string atlasText = page.filename().string() +
                                  "\nsize: 40,40\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
                                  "kite\n  rotate: false\n  xy: 0, 0\n  size: 40, 40\n  orig: 40, 40\n"
                                  "  offset: 0, 0\n  index: -1\n";
    return WriteFile(json, skeleton) && WriteFile(atlas, atlasText) && WriteFile(page, EncodePng(DrawKite(40)));
}

bool WriteModelFiles(const TDescription& d, const std::filesystem::path& folder) {
    // The same key that makes DescribeModelCharacter add the character decides whether its files
    // are written.
    if (d.Get("ModelCharacter").empty()) return true;
    return WriteFile(folder / d.Get("ModelFile"), SpinningCubeGltf()) &&
           WriteFile(folder / d.Get("ModelTexture"), EncodePng(DrawCubeFace(d.Int("ModelTextureSize"))));
}

// The tree, the snoop ring and the light map, each when the description
// has it.
bool WriteSceneExtras(const TDescription& d, const std::filesystem::path& folder) {
    const wxPoint tree = d.Size("TreeSize"), screen = d.Size("Resolution");
    // Without LightMapShade these stay 255 and the light map is white on both sides.
    int r = 255, g = 255, b = 255;
    std::sscanf(d.Get("LightMapShade").c_str(), "%dx%dx%d", &r, &g, &b);
    // Each line reads "not wanted, or written": an optional picture without its key counts as
    // done, and the first failed write ends the chain.
    return (d.Get("Tree").empty() || WriteFile(folder / d.Get("TreePicture"), EncodePng(DrawTree(tree.x, tree.y)))) &&
           (d.Get("SnoopPicture").empty() ||
            WriteFile(folder / d.Get("SnoopPicture"), EncodePng(DrawSnoopRing(d.Int("SnoopPictureSize"))))) &&
           (d.Get("SceneLightMap").empty() ||
            WriteFile(folder / d.Get("SceneLightMap"), EncodePng(DrawHalfShade(screen.x, screen.y, r, g, b))));
}

bool WritePictures(const TDescription& d, const std::filesystem::path& folder) {
    const wxPoint screen = d.Size("Resolution");
    const wxPoint figure = d.Size("CharacterSize");
    const wxPoint bar = d.Size("InterfaceSize");
    // The writes run in order and stop at the first failure. Paths come from the same keys that
    // DescribeGame stored, so the game finds each file where it expects it. The menu's background
    // is left out when it is the scene's own picture, because writing it would replace the plain
    // garden with the one that has the places drawn in.
    return WriteFile(folder / d.Get("SceneBackground"), EncodePng(DrawGarden(screen.x, screen.y))) &&
           WriteFile(folder / d.Get("CharacterPicture"), EncodePng(DrawFigure(figure.x, figure.y))) &&
           WriteFile(folder / d.Get("CursorPicture"), EncodePng(DrawArrowCursor(d.Int("CursorSize")))) &&
           WriteFile(folder / d.Get("InterfacePicture"), EncodePng(DrawInventoryBar(bar.x, bar.y))) &&
           WriteInterfacePictures(d, folder) && WriteSceneExtras(d, folder) && WriteObjectFrames(d, folder) &&
           WriteSkeletonFiles(d, folder) && WriteModelFiles(d, folder) &&
           (d.Get("Bee").empty() ||
            WriteFile(folder / d.Get("BeePicture"), EncodePng(DrawBee(d.Size("BeeSize").x, d.Size("BeeSize").y)))) &&
           WriteFile(folder / d.Get("PathTiles"), EncodePng(DrawPathTiles(d.Int("PathTile")))) &&
           WriteFile(folder / d.Get("PathMap"), PathMapText(d)) &&
           (d.Get("ParticlePicture").empty() ||
            WriteFile(folder / d.Get("ParticlePicture"), EncodePng(DrawSpark(d.Int("ParticlePictureSize"))))) &&
           (d.Get("LoadingPicture").empty() ||
            (WriteFile(folder / d.Get("LoadingPicture"),
                       EncodePng(DrawLoadingScreen(screen.x, screen.y, LoadingBarRect(d)))) &&
             WriteFile(folder / d.Get("LoadingBar"),
                       EncodePng(DrawLoadingBar(LoadingBarRect(d).width, LoadingBarRect(d).height))))) &&
           (d.Get("MenuScene").empty() || d.Get("MenuBackground") == d.Get("SceneBackground") ||
            WriteFile(folder / d.Get("MenuBackground"), EncodePng(DrawSavegameMenu(screen.x, screen.y, MenuAreas(d)))));
}

} // namespace

// Returns 2 for a wrong call, 1 when the description cannot be used or a file cannot be written,
// and 0 on success.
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
    if (!HasNeededKeys(description, argv[1])) return 1;
    const std::filesystem::path folder(argv[2]);
    TTessarlineGame root;
    // The game is described completely before the first file is written, so a mistake in the
    // description leaves the output folder as it was.
    if (!DescribeGame(root, description)) return 1;
    // Pictures come first, then the font, the project and the start-up file. A failure stops
    // there, and the files already written remain in the folder.
    if (!WritePictures(description, folder) || !CopyFontFile(description, folder) ||
        !SaveProject(&root, wxString::FromStdString((folder / "game.ked").string()), nullptr) ||
        !WriteFile(folder / "config.ini", kPlayerConfig)) {
        std::fprintf(stderr, "cannot write the demo game into %s\n", argv[2]);
        return 1;
    }
    return 0;
}
