// The syntax records of the player's commands: arguments, flags, the
// documented result, the version since which each exists and the texts of
// its reference page, in registration order.

#include "game/actions/commands/PlayerCommand.h"
#include "game/actions/commands/PlayerCommands.h"

#include "lua/CommandArgType.h"
#include "lua/TCommandSyntax.h"

#include <cstring>
#include <vector>

namespace {

// Holds one table with the call syntax and reference text of the player's commands and copies a
// record into a TCommandSyntax on request. The table is built once, on first use, from plain spec
// structs, with small helpers supplying the argument and flag lists that several records share.
// Callers either walk the command names by index or ask for the syntax of one name, which is found
// by a linear search. Nothing here runs a command: argument order and flag names have to agree by
// hand with what the command classes read.
struct TArgSpec {
    int32_t type;
    bool mandatory;
    const wchar_t* name;
    const wchar_t* doc;
};

// One keyword flag of a command. A script may use either name, and the command's Run looks both up
// by the same spellings, so renaming a flag here without changing the command would leave the two
// out of step. There is no mandatory field, unlike for arguments.
struct TFlagSpec {
    const wchar_t* shortName;
    const wchar_t* longName;
    int32_t type;
    const wchar_t* doc;
};

// A usage sample for the reference page. The title may be an empty string, as in many records that
// have just one example.
struct TExampleSpec {
    const wchar_t* title;
    const wchar_t* code;
};

// One command's full record. The table fills it by position, so the order of these fields is part
// of every entry: a field added or moved in the middle shifts the meaning of all values after it.
// Texts are literals and are not owned; only the lists are.
struct TSyntaxSpec {
    // The key for FindSpec, which has to be spelled exactly like the kName of the command class.
    // It also goes into SetCategory.
    const char* name;
    const wchar_t* version; // null: none
    // Has no null case: it is handed on without a test, so every record needs a text here.
    const wchar_t* description;
    // In call order. The index in this list is the position the command passes to its argument
    // readers: for setVolume, type is 0 and volume is 1.
    std::vector<TArgSpec> arguments;
    std::vector<TFlagSpec> flags;
    const wchar_t* returnName; // null: no documented result
    // Read only when returnName is set; the records without a documented result have null in both.
    const wchar_t* returnDoc;
    std::vector<TExampleSpec> examples;
};

// Short names for the type column of the table. They come from two sets, the kScript types and the
// kArg types, and the latter cover arguments that are not tied to one script type, such as the
// start value of startObjectTween, which may be a number or a point.
constexpr int32_t kBool = kScriptBool, kInt = kScriptInt, kFloat = kScriptFloat, kPoint = kScriptPoint,
                  kString = kScriptString, kPath = kScriptPath, kObject = kScriptObject,
                  kIntList = kScriptIntList, kPointList = kScriptPointList, kVariant = kArgVariant,
                  kTable = kArgRawTable;

// The numbers in this text follow the order in which getVolume lists its volumes and setVolume
// fills its array, so the three places change together. Both volume commands share the text.
const wchar_t* const kVolumeType =
    L"eMusicVolume (0), eSoundVolume (1), eSpeechVolume (2), eMovieVolume (3) or eGlobalVolume (4)";
// Shared by the five createHapticEffect records, so an edit here changes the page of each of them.
const wchar_t* const kEffectType = L"Type of the haptic effect.";
// The -1 in this text is also what the create commands push when there is no game state to get a
// controller from.
const wchar_t* const kEffectId = L"Unique id of the created effect or -1 if the effect could not be created.";
// Used by Direction() alone, and so by the three create commands that take a direction. The
// command matches these names with regard to case.
const wchar_t* const kDirection = L"Direction type: polar, cartesian or spherical.";
// Shared by stopSound, getSoundProperty and toggleSoundPause; setSoundProperty brings its own
// wording.
const wchar_t* const kSoundId = L"Unique id of the sound.";
// The result text of commands that push a bool, whether their record calls the result "status" or
// "success".
const wchar_t* const kStatus = L"True on success, false otherwise.";

// The four arguments that end every directed create command. Run of the shared haptic template
// reads them in this order, right after the int parameters: first the name, then the three values.
// Only the name is marked mandatory, because the number of values in use depends on the kind of
// direction.
std::vector<TArgSpec> Direction() {
    return {{kString, true, L"effectDirection", kDirection},
            {kInt, false, L"dir0", L"First direction value."},
            {kInt, false, L"dir1", L"Second direction value."},
            {kInt, false, L"dir2", L"Third direction value."}};
}

// Appends tail to head and returns the joined list. The head is taken by value, so the insertion
// works on a copy of its own, and the tail is only read.
std::vector<TArgSpec> Concat(std::vector<TArgSpec> head, const std::vector<TArgSpec>& tail) {
    // Inserting at the end keeps the positions of the head. For createHapticEffectConstant the
    // head has 8 entries, 0 to 7, so the direction name lands at 8 and its values at 9 to 11, just
    // where the command looks for them.
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// The flags common to startSound and setSoundProperty. Both variants have the same names, types
// and order and differ only in their texts, so a flag added to one normally belongs in the other
// as well.
std::vector<TFlagSpec> SoundFlags(bool setting) {
    // The setSoundProperty variant, whose texts name no default values.
    if (setting)
        return {{L"vol", L"volume", kInt, L"Set sound volume (0 ... mute, 100 ... full volume)."},
                {L"bal", L"balance", kInt, L"Set sound balance (-100 ... left, 0 ... center, +100 right)."},
                {L"lop", L"loop", kBool, L"If true then loop sound, otherwise play it only once."},
                {L"ofs", L"offset", kInt, L"Set the sound to a specific offset (seek) in milliseconds."}};
    // The startSound variant. The defaults in these texts repeat the member initializers of
    // CmdStartSound, volume 100, balance 0, no loop and offset 0, and have to follow them when
    // they change.
    return {
        {L"vol", L"volume", kInt, L"Sound volume (0 ... mute, 100 ... full volume), default value is 100."},
        {L"bal", L"balance", kInt,
         L"Sound balance (-100 ... left, 0 ... center, +100 right), default value is 0."},
        {L"lop", L"loop", kBool, L"If true then loop sound, otherwise play it only once (default)."},
        {L"ofs", L"offset", kInt,
         L"Set the sound to a specific offset (seek) in milliseconds. Default value is 0."}};
}

// Gives access to the table, which is built on the first call and then kept for the rest of the
// run. A static inside the function is initialized exactly once, even if several threads arrive
// together, and does not depend on the order in which other source files set up their globals.
const std::vector<TSyntaxSpec>& Specs() {
    // Each record reads name, version, description, arguments, flags, result name, result text,
    // examples. For setVolume that is no version, two mandatory ints, empty braces for no flags,
    // two nulls for no documented result, and one example. The order of the records is the index
    // order of PlayerCommandName, so a new record in the middle moves those after it.
    static const std::vector<TSyntaxSpec> specs = {
        {"startAction",
         nullptr,
         L"Starts an action.",
         {{kObject, true, L"action", L"Tessarline object which specifies an action."}},
         {},
         L"tessarlineObject",
         L"The tessarline object representing the active action.",
         {{L"", L"startAction(Actions[open_door])"}}},
        {"stopAction",
         nullptr,
         L"Stops a running action.",
         {{kObject, true, L"action", L"Tessarline object which specifies an action."}},
         {},
         nullptr,
         nullptr,
         {{L"", L"local active = startAction(Actions[open_door])\nstopAction(active)"}}},
        {"startAnimation",
         nullptr,
         L"Starts an animation.",
         {{kObject, true, L"animation", L"Tessarline object which specifies an animation."},
          {kBool, false, L"reverse", L"If true the animation is played backwards. Default value is false."}},
         {},
         L"tessarlineObject",
         L"The tessarline object representing the active animation.",
         {}},
        {"stopAnimation",
         nullptr,
         L"Stops a running animation.",
         {{kObject, true, L"animation", L"Tessarline object which specifies an animation."}},
         {},
         nullptr,
         nullptr,
         {}},
        {"getVolume",
         nullptr,
         L"Returns the general volume for background music, sound or speech output.",
         {{kInt, true, L"type", kVolumeType}},
         {},
         L"volume",
         L"The volume (0 ... 100).",
         {}},
        {"setVolume",
         nullptr,
         L"Sets the general volume for background music, sound or speech output.",
         {{kInt, true, L"type", kVolumeType}, {kInt, true, L"volume", L"The volume (0 ... 100)."}},
         {},
         nullptr,
         nullptr,
         {{L"", L"setVolume(eMusicVolume, 50)"}}},
        {"getCursorPos",
         L"3.3",
         L"Returns the current absolute cursor position.",
         {},
         {},
         L"pos",
         L"The cursor position in game pixels, a table {x=int,y=int}.",
         {}},
        {"setCursorPos",
         L"3.3",
         L"Sets the absolute cursor position.",
         {{kPoint, true, L"pos", L"The new position in game pixels."}},
         {},
         nullptr,
         nullptr,
         {{L"", L"setCursorPos({x=100,y=200})"}}},
        {"createScreenshot",
         L"3.7",
         L"Creates a new screenshot which is either used for a savegame or stored to a file.",
         {{kString, false, L"saveTo", L"Path of a .png file the screenshot is saved to."}},
         {{L"clr", L"clear", kBool,
           L"If true the screenshot will be cleared. Default value is false. The engine then takes the "
           L"savegame screenshot by itself again."}},
         nullptr,
         nullptr,
         {{L"save the current frame to a file", L"createScreenshot('screenshots/garden.png')"},
          {L"use the current frame for the next savegames", L"createScreenshot()"}}},
        {"registerEventHandler",
         L"3.6",
         L"Registers an event handler function for a specific event.",
         {{kString, true, L"event",
           L"animationStarted, animationStopped, textStarted, textStopped, mainLoop, mouseEvent, keyEvent, "
           L"engineEvent or actionArea."},
          {kString, true, L"eventHandler", L"Name of the Lua function called for the event."},
          {kIntList, false, L"eventFlags",
           L"Mouse event codes (eEvtMouseMove ... eEvtTouchMove) the handler gets; mouseEvent only. All "
           L"mouse events when left out."}},
         {},
         nullptr,
         nullptr,
         {{L"", L"function onMainLoop() end\nregisterEventHandler('mainLoop', 'onMainLoop')"}}},
        {"unregisterEventHandler",
         L"4.0",
         L"Unregisters an event handler function for a specific event.",
         {{kString, true, L"event", L"mainLoop, mouseEvent, keyEvent, engineEvent or actionArea."},
          {kString, true, L"eventHandler", L"Name of the Lua function."}},
         {},
         nullptr,
         nullptr,
         {}},
        {"registerHookFunction",
         nullptr,
         L"Registers a hook function for a specific operation.",
         {{kString, true, L"hook",
           L"setTextPosition, getActionText, getCharacterAnimationIndex, textRender or textText."},
          {kString, true, L"hookFunction", L"Name of the Lua function."}},
         {},
         nullptr,
         nullptr,
         {}},
        {"initGameClient",
         L"4.1",
         L"Init the gog galaxy client with the given values.",
         {{kString, true, L"clientID", L"The client id."},
          {kString, true, L"clientSecret", L"The client secret."},
          {kString, false, nullptr, nullptr},
          {kString, false, nullptr, nullptr},
          {kString, false, nullptr, nullptr}},
         {},
         L"success",
         kStatus,
         {}},
        {"getGameClientStat",
         L"4.1",
         L"Returns the requested game client stat.",
         {{kString, true, L"apiName", L"API name of the stat."}},
         {},
         L"stat",
         L"The value of the stat.",
         {}},
        {"setGameClientStat",
         L"4.1",
         L"Sets the specified steam/gog galaxy stat to the given value.",
         {{kString, true, L"apiName", L"API name of the stat."}, {kInt, true, L"value", L"The new value."}},
         {},
         L"success",
         kStatus,
         {}},
        {"resetGameClientStats",
         L"4.1",
         L"Resets all game clients stats.",
         {{kBool, false, L"resetAchievements", L"If true the achievements are reset too."}},
         {},
         L"success",
         kStatus,
         {}},
        {"getGameClientAchievement",
         L"4.1",
         L"Gets current state of an achievement.",
         {{kString, true, L"apiName", L"API name of the achievement."}},
         {},
         L"achievement",
         L"True when the achievement is done.",
         {}},
        {"setGameClientAchievement",
         L"4.1",
         L"Sets an achievement to done.",
         {{kString, true, L"apiName", L"API name of the achievement."}},
         {{L"clr", L"clear", kBool, L"If true the achievement will be cleared. Default value is false."}},
         L"success",
         kStatus,
         {}},
        {"startDefaultBrowser",
         L"4.3",
         L"Open an url in user's default browser or in the steam overlay (if active).",
         {{kString, true, L"Url", L"The url to open."}},
         {},
         L"status",
         kStatus,
         {}},
        {"getProperty",
         L"4.2",
         L"Return the requested property.",
         {{kString, true, L"property",
           L"platform, steam_initialized, galaxy_initialized, galaxy_ready, eos_initialized, eos_ready, "
           L"system_language, system_language_code or display_resolution."}},
         {},
         L"property",
         L"The value of the property.",
         {{L"", L"local platform = getProperty('platform')"}}},
        {"startSound",
         L"4.0",
         L"Plays a sound file.",
         {{kPath, true, L"sounditem", L"Relative filename of sound which should be started."}},
         SoundFlags(false),
         L"soundID",
         L"Unique id referencing the started sound or -1 if the sound could not be started.",
         {{L"play audio file, store sound id (for later use) and update sound balance of currently started "
           L"sound",
           L"local soundId = startSound('tespath:sounds/example.ogg')\nsetSoundProperty(soundId, {flags=1, "
           L"balance=40})"},
          {L"play audio file and set volume, balance and offset",
           L"startSound('tespath:sounds/example.ogg', {flags=1, volume=70, balance=-10, offset=1000})"}}},
        {"stopSound",
         L"4.0",
         L"Stops the specified sound.",
         {{kInt, true, L"soundID", kSoundId}},
         {},
         L"status",
         kStatus,
         {}},
        {"getSoundId",
         L"4.0",
         L"Gets the sound ID of the specified sound if it is currently active.",
         {{kPath, true, L"sounditem", L"Relative filename of the sound."}},
         {},
         L"soundID",
         L"The id of the sound or -1.",
         {}},
        {"getSoundProperty",
         L"4.0",
         L"Return the requested sound property",
         {{kInt, true, L"soundID", kSoundId}, {kString, true, L"property", L"Name of the property."}},
         {},
         L"property",
         L"The value of the property.",
         {}},
        {"setSoundProperty",
         L"4.0",
         L"Sets properties of the specified sound.",
         {{kInt, true, L"soundID", L"ID specifying sound where properties will be set."}},
         SoundFlags(true),
         L"status",
         L"True if properties were set successfully, false if setting properties failed.",
         {{L"", L"local soundID = getSoundId('tespath:sounds/example.ogg')\n\nsetSoundProperty(soundID, "
                L"{flags=1, volume=80, balance=20}"}}},
        {"toggleSoundPause",
         L"4.0",
         L"Pause/resume the specified sound.",
         {{kInt, true, L"soundID", kSoundId}},
         {},
         L"status",
         kStatus,
         {}},
        {"setWindowTitle",
         L"4.0",
         L"Sets the window title.",
         {{kString, true, L"WindowTitle", L"The new title; an empty title changes nothing."}},
         {},
         nullptr,
         nullptr,
         {}},
        {"getWindowBrightness",
         L"4.0",
         L"Returns the brightness (gamma) for the window.",
         {},
         {},
         nullptr,
         nullptr,
         {}},
        {"setWindowBrightness",
         L"4.0",
         L"Sets the brightness (gamma) for the window.",
         {{kInt, true, L"Brightness", L"Brightness from 0 to 200."}},
         {},
         nullptr,
         nullptr,
         {}},
        {"replaceGame",
         L"4.0",
         L"Replaces the game with a file relative from the current file.",
         {{kPath, true, L"path", L"Game file, relative to the running game's file."}},
         {},
         nullptr,
         nullptr,
         {}},
        {"startObjectTween",
         L"4.0",
         L"Start tween on data structure object",
         {{kObject, true, L"target", L"The object whose field is animated."},
          {kInt, true, L"targetfield", L"Field id (int, float or point field)."},
          {kVariant, true, L"from", L"Start value: a number or a point."},
          {kVariant, true, L"to", L"End value: a number or a point."},
          {kFloat, true, L"duration", L"Duration in milliseconds."},
          {kInt, true, L"easing type", L"Easing function (easeBackIn ... easeSineInOut)."},
          {kBool, false, L"repeat", L"Repeat the tween."},
          {kBool, false, L"reverse repeat", L"Run back and forth when repeating."}},
         {},
         nullptr,
         nullptr,
         {{L"", L"startObjectTween(game, VGameScrollPosition, game:getPoint(VGameScrollPosition), "
                L"{x=100,y=0}, 3000, easeBackInOut)"}}},
        {"startTween",
         L"4.0",
         L"Start tween on lua variable, easing functions: easeBackIn ... easeSineInOut (0 ... 32).",
         {{kString, true, L"target", L"Name of a global variable or a \"table.field\" path."},
          {kFloat, true, L"from", L"Start value."},
          {kFloat, true, L"to", L"End value."},
          {kFloat, true, L"duration", L"Duration in milliseconds."},
          {kInt, true, L"easing type", L"Easing function."},
          {kBool, false, L"repeat", L"Repeat the tween."},
          {kBool, false, L"reverse repeat", L"Run back and forth when repeating."},
          {kString, false, L"on finish", L"Kept with the call; it has no effect."}},
         {},
         nullptr,
         nullptr,
         {{L"", L"startTween('fade', 0, 100, 1000, easeLinearInOut)"}}},
        {"shaderCompile",
         L"4.0",
         L"Compile shader",
         {{kString, true, L"vsh", L"Vertex shader text, a built-in shader's name or a compressed shader."},
          {kString, false, L"fsh", L"Fragment shader text."}},
         {},
         nullptr,
         nullptr,
         {}},
        {"shaderUniform",
         L"4.0",
         L"Set uniforms for shader",
         {{kInt, true, L"shader_number", L"Number shaderCompile returned."},
          {kString, true, L"name", L"Uniform name; \"_i_\" marks an int, \"_t_\" a texture."},
          {kVariant, true, L"value", L"A number, a table of 2, 3, 4, 9 or 16 numbers, or a picture path."}},
         {},
         nullptr,
         nullptr,
         {}},
        {"shaderSetOptions",
         L"4.0.2",
         L"Set renderpasses for shader",
         {{kTable, true, L"value", L"Render passes and the settings renderbuffers and transition."},
          {kInt, false, L"id", L"Configuration id, 0 when left out."}},
         {},
         nullptr,
         nullptr,
         {{L"", L"shaderSetOptions({{shader=1, source=0, target=0}, renderbuffers=1})"}}},
        {"isPointInsidePolygon",
         L"4.2",
         L"Tests if a point is inside polygon.",
         {{kPoint, true, L"point", L"The point."}, {kPointList, true, L"polygon", L"The polygon's corners."}},
         {},
         nullptr,
         nullptr,
         {}},
        {"toggleWindowMode",
         L"4.1",
         L"Toggle the window mode to fullscreen or windowed.",
         {},
         {},
         nullptr,
         nullptr,
         {}},
        {"getWindowMode",
         L"4.1",
         L"Returns the window mode (fullscreen or not).",
         {},
         {},
         nullptr,
         nullptr,
         {}},
        {"setWindowSize",
         L"4.1",
         L"Sets the size of the window.",
         {{kPoint, true, L"size", L"Width (x) and height (y)."}},
         {},
         nullptr,
         nullptr,
         {}},
        {"startHapticRumble",
         L"4.3",
         L"Start an basic haptic rumble effect.",
         {{kInt, true, L"strength", L"Strength."},
          {kInt, true, L"smallstrength", L"Strength of the small motor."},
          {kInt, true, L"length", L"Length in milliseconds."}},
         {},
         L"status",
         kStatus,
         {}},
        {"stopHapticRumble",
         L"4.3",
         L"Stop the simple haptic rumble effect.",
         {},
         {},
         L"status",
         kStatus,
         {}},
        {"startHapticEffect",
         L"4.3",
         L"Start the specified haptic effect.",
         {{kInt, true, L"effectID", L"Id of the effect."}},
         {},
         L"status",
         kStatus,
         {}},
        {"stopHapticEffect",
         L"4.3",
         L"Stop the specified haptic effect.",
         {{kInt, true, L"effectID", L"Id of the effect."}},
         {},
         L"status",
         kStatus,
         {}},
        {"createHapticEffectConstant",
         L"4.3",
         L"Create an new haptic constant effect.",
         Concat({{kString, true, L"effectType", kEffectType},
                 {kInt, true, L"length", L"Length."},
                 {kInt, true, L"delay", L"Delay."},
                 {kInt, true, L"level", L"Level."},
                 {kInt, true, L"attack_length", L"Attack length."},
                 {kInt, true, L"attack_level", L"Attack level."},
                 {kInt, true, L"fade_length", L"Fade length."},
                 {kInt, true, L"fade_level", L"Fade level."}},
                Direction()),
         {},
         L"effectID",
         kEffectId,
         {}},
        {"createHapticEffectPeriodic",
         L"4.3",
         L"Create an new haptic periodic effect.",
         Concat({{kString, true, L"effectType", kEffectType},
                 {kInt, true, L"length", L"Length."},
                 {kInt, true, L"delay", L"Delay."},
                 {kInt, true, L"peroid", L"Period."},
                 {kInt, true, L"magnitude", L"Magnitude."},
                 {kInt, true, L"offset", L"Offset."},
                 {kInt, true, L"phase", L"Phase."},
                 {kInt, true, L"attack_length", L"Attack length."},
                 {kInt, true, L"attack_level", L"Attack level."},
                 {kInt, true, L"fade_length", L"Fade length."},
                 {kInt, true, L"fade_level", L"Fade level."}},
                Direction()),
         {},
         L"effectID",
         kEffectId,
         {}},
        {"createHapticEffectCondition",
         L"4.3",
         L"Create an new haptic condition effect.",
         {{kString, true, L"effectType", kEffectType},
          {kInt, true, L"length", L"Length."},
          {kInt, true, L"delay", L"Delay."},
          {kInt, true, L"right_sat", L"Right saturation."},
          {kInt, true, L"left_sat", L"Left saturation."},
          {kInt, true, L"right_coeff", L"Right coefficient."},
          {kInt, true, L"left_coeff", L"Left coefficient."},
          {kInt, true, L"deadband", L"Dead band."},
          {kInt, true, L"center", L"Centre."}},
         {},
         L"effectID",
         kEffectId,
         {}},
        {"createHapticEffectRamp",
         L"4.3",
         L"Create an new haptic ramp effect.",
         Concat({{kString, true, L"effectType", kEffectType},
                 {kInt, true, L"length", L"Length."},
                 {kInt, true, L"delay", L"Delay."},
                 {kInt, true, L"start", L"Start level."},
                 {kInt, true, L"end", L"End level."},
                 {kInt, true, L"attack_length", L"Attack length."},
                 {kInt, true, L"attack_level", L"Attack level."},
                 {kInt, true, L"fade_length", L"Fade length."},
                 {kInt, true, L"fade_level", L"Fade level."}},
                Direction()),
         {},
         L"effectID",
         kEffectId,
         {}},
        {"createHapticEffectLeftRight",
         L"4.3",
         L"Create an new haptic Left/Right effect.",
         {{kString, true, L"effectType", kEffectType},
          {kInt, true, L"length", L"Length."},
          {kInt, true, L"large_magnitude", L"Magnitude of the large motor."},
          {kInt, true, L"small_magnitude", L"Magnitude of the small motor."}},
         {},
         L"effectID",
         kEffectId,
         {}},
        {"createEvent",
         L"4.3",
         L"Create the requested event.",
         {{kString, true, L"event",
           L"eEvtMouseLeftButtonDown, eEvtMouseLeftButtonUp, eEvtMouseMiddleButtonDown, "
           L"eEvtMouseMiddleButtonUp, eEvtMouseRightButtonDown, eEvtMouseRightButtonUp, eEvtMouseWheelDown, "
           L"eEvtMouseWheelUp, eEvtKeyDown, eEvtKeyUp, eEvtControllerAxisMouseMove, "
           L"eEvtControllerAxisCharacterMove, eEvtControllerKeyDown, eEvtControllerKeyUp or "
           L"eEvtControllerAxis."},
          {kPoint, false, L"controllerAxisPos", L"Axis values."},
          {kInt, false, L"controllerAxisThreshold", L"Threshold, key code or button."},
          {kInt, false, L"controllerAxisMouseAcceleration", L"Acceleration, modifiers or device id."}},
         {},
         L"success",
         L"True when the event was queued.",
         {{L"", L"createEvent('eEvtMouseWheelUp')"}}},
    };
    // Returned by reference: the table is const and never changes after it is built, so pointers
    // to its records stay valid.
    return specs;
}

// Finds a record by its exact, case-sensitive name. The name must not be null, since strcmp reads
// it at once. If two records had the same name, the first would win and the second would never be
// found.
const TSyntaxSpec* FindSpec(const char* name) {
    // The loop variable has to be a reference. With a copy, the address returned would point to a
    // local that is gone when the function ends.
    for (const TSyntaxSpec& spec : Specs())
        if (std::strcmp(spec.name, name) == 0) return &spec;
    // Reached after a full pass without a match; DefinePlayerCommandSyntax turns this null into
    // its false.
    return nullptr;
}

} // namespace

// The upper bound for PlayerCommandName: valid indexes run from 0 to one less than this. The first
// call of any function here that needs the table also builds it.
size_t PlayerCommandCount() {
    return Specs().size();
}

// The name at a position of the table. Together with PlayerCommandCount it lets a caller visit all
// commands and pass each name to DefinePlayerCommandSyntax, which then finds its record.
const char* PlayerCommandName(size_t index) {
    // An index at or past the end gives null instead of reading outside the vector. The index is
    // unsigned, so there is no lower bound to test. The name is a literal and outlives the call.
    return index < Specs().size() ? Specs()[index].name : nullptr;
}

// Copies one record into the caller's syntax object. It adds to what it is given and clears
// nothing first, so it is meant for a fresh object, once per command.
bool DefinePlayerCommandSyntax(const char* name, TCommandSyntax& syntax) {
    const TSyntaxSpec* spec = FindSpec(name);
    // Leaves before the first change to syntax, so an unknown name gives false and an untouched
    // object.
    if (!spec) return false;
    // Records without a version, such as getVolume, skip the call and keep whatever the object
    // starts with.
    if (spec->version) syntax.SetVersion(spec->version);
    syntax.SetDescription(spec->description);
    // Arguments are added in table order, which is what gives them their positions in the call.
    for (const TArgSpec& argument : spec->arguments) {
        // Done for every argument, documented or not: one that was skipped here would shift the
        // positions of all that follow.
        syntax.AddArgument(argument.type, argument.mandatory);
        // An argument without a name still takes up its place but gets no text. The last three
        // strings of initGameClient are of this kind: the call has places 0 to 4, while only 0 and
        // 1 are described.
        if (argument.name) syntax.AddArgumentDoc(argument.name, argument.doc);
    }
    // The name decides whether there is a result to document. Some commands push a value although
    // their record has none, getWindowMode being described as returning one, so null here says
    // nothing about what the command does.
    if (spec->returnName) syntax.AddReturnValue(spec->returnName, spec->returnDoc);
    // Flags are keyed by name and not by position, so their order does not affect how a command
    // reads them.
    for (const TFlagSpec& flag : spec->flags) {
        // The last value is the same for all flags, since a flag spec has no field for it.
        syntax.AddFlag(flag.shortName, flag.longName, flag.type, false);
        // Comes after AddFlag because it refers to the flag by its short name. The two empty
        // strings fill parameters for which the table has no column.
        syntax.SetFlagDoc(flag.shortName, flag.doc, wxString(), wxString());
    }
    // Examples keep their table order, so createScreenshot shows the one that saves to a file
    // before the one for savegames. A record with empty braces adds none.
    for (const TExampleSpec& example : spec->examples)
        syntax.AddExample(example.title, example.code);
    // The first text is the same for all commands here, and the second is the command's own name,
    // widened from the table's narrow string.
    syntax.SetCategory(L"TesPlayerCmds", wxString::FromCStr(name));
    return true;
}
