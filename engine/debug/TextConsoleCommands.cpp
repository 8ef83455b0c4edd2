// The text console's commands: each parsed line changes the running game or
// lists part of it, and leaves its answer as the console's output lines.

#include "debug/TTextConsole.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TSCharacter.h"
#include "data/schema/TSCondition.h"
#include "data/schema/TSObject.h"
#include "data/schema/TSValue.h"
#include "data/store/TTessarline.h"
#include "debug/ConsoleHost.h"
#include "debug/DebugCanvas.h"
#include "debug/TraceFlags.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "platform/LogReadBack.h"
#include "render/renderer/TRenderer.h"

#include <cstdio>
#include <string>

namespace {

// What the trace kind "all" switches on; RunClearTrace clears more than these bits for the same
// word.
constexpr uint32_t kAllTraces = kTraceAnimation | kTraceAction | kTracePicture;

wxString Wide(const std::wstring& text) {
    return wxString(text.c_str(), text.size());
}

wxString NotFound(const std::wstring& name) {
    return L"Object " + Wide(name) + L" Not Found";
}

TTessarline* Root() {
    return ConsoleHost().GetGameRoot();
}

// Looks the name up in one table of the whole game. A missing game root, an empty name and an
// empty result all count as not found, so callers need one check.
bool FindNamed(int32_t table, const std::wstring& name, TTesObjRef& out) {
    TTessarline* root = Root();
    return root != nullptr && !name.empty() && root->FindObjectByName(out, table, Wide(name)) && !out.IsEmpty();
}

// The linked object of that exact name, in the list's order.
bool FindLinked(const TTesObjRef& owner, int32_t field, const std::wstring& name, TTesObjRef& out) {
    TObjectVector objects;
    owner.GetLinks(field, 0, objects);
    // Names are compared as UTF-8 bytes, so upper and lower case differ. With several links of the
    // same name, the first in the list wins.
    const std::string utf8 = Wide(name).ToUtf8();
    for (const TTesObjRef& object : objects) {
        if (object.IsEmpty() || utf8 != object.GetName().c_str()) continue;
        out = object;
        return true;
    }
    return false;
}

// A whole decimal number read as unsigned: a minus sign fails.
bool ReadUnsigned(const std::wstring& word, unsigned long low, unsigned long high, unsigned long& out) {
    long value = 0;
    if (word.empty() || !Wide(word).ToLong(&value, 10)) return false;
    // A negative number turns into a huge unsigned one and fails the upper bound: "-5" is far
    // above a high of 100.
    out = static_cast<unsigned long>(value);
    return out >= low && out <= high;
}

// Maps the parser's trace kind to flag bits. The result 0 stands for no known kind, and both
// callers answer it as an invalid argument.
uint32_t TraceBits(int32_t kind) {
    switch (kind) {
    case TTextConsole::kTraceAll:
        return kAllTraces;
    case TTextConsole::kTracePicture:
        return kTracePicture;
    case TTextConsole::kTraceAnimationKind:
        return kTraceAnimation;
    case TTextConsole::kTraceActionKind:
        return kTraceAction;
    default:
        return 0;
    }
}

// The character's outfits' animation lists, in the order they are searched.
constexpr int32_t kOutfitAnimationLists[] = {xn::OutfitRandomAnimations, xn::OutfitStandingAnimations,
                                             xn::OutfitTalkAnimations, xn::OutfitWalkAnimations};

} // namespace

// The limits are decimal but the division is binary, so a number never shows fewer digits than
// needed to be useful: 9999 gives "9999 Bytes", 10000 gives "9 KB" (10000 >> 10), 9999999 gives
// "9765 KB" and 10000000 gives "9 MB". Fractions are cut off, not rounded.
wxString FormatAnimationMemoryText(int64_t bytes) {
    wxString text = L"Total size of all active animations in graphics memory: ";
    if (bytes < 10000)
        text += wxString::Format(L"%d Bytes", int32_t(bytes));
    else if (bytes < 10000000)
        text += wxString::Format(L"%d KB", int32_t(bytes >> 10));
    else
        text += wxString::Format(L"%d MB", int32_t(bytes >> 20));
    return text;
}

// Runs the line that Parse has split into commandType, subCommand and the argument slots. The old
// output goes first, so the lines left afterwards belong to this command alone.
void TTextConsole::Execute() {
    outputLines.clear();
    if (tooManyArguments)
        Answer(L"Too Many Arguments");
    else
        Dispatch();
    // Checked after the command has run, so a change of wrapping or font already applies to this
    // command's own answer.
    if (!textWrap) return;
    TDebugCanvas* canvas = DebugCanvas();
    if (canvas == nullptr) return;
    int32_t width = 0, height = 0;
    ConsoleHost().GetScreenSize(width, height);
    // The font has to be selected before wrapping, since the width of a line depends on it.
    canvas->SelectFont(consoleFont);
    canvas->WrapLines(outputLines, width - leftMargin);
}

// Picks the handler by command type; most handlers then look at subCommand themselves. ADD and
// REMOVE are resolved here, and a sub-command they don't know leaves the output empty.
void TTextConsole::Dispatch() {
    switch (commandType) {
    case kChange:
        return RunChange();
    case kSet:
        return RunSet();
    case kPrint:
        return RunPrint();
    case kShow:
        return RunShow();
    case kClear:
        return RunClear();
    case kAdd:
        if (subCommand == kItem) RunItem(true);
        return;
    case kRemove:
        if (subCommand == kItem) RunItem(false);
        if (subCommand == kAction) RunRemoveAction();
        if (subCommand == kAnimation) RunRemoveAnimation();
        return;
    case kExec:
        return RunExec();
    case kHelp:
        return PrintHelp();
    case kLoad:
        return RunSlot(true);
    case kSave:
        return RunSlot(false);
    default:
        return Answer(L"Invalid Command");
    }
}

// Changes the current character, or moves the current character to another scene. The scene change
// is a request to the host and leaves no answer line when it is made.
void TTextConsole::RunChange() {
    TConsoleHost& host = ConsoleHost();
    if (subCommand == kCharacter) {
        TTesObjRef character;
        if (!FindNamed(eCharacters, arguments[0], character)) return Answer(NotFound(arguments[0]));
        host.SetCurrentCharacter(character);
        return Answer(L"Current Character Changed");
    }
    if (subCommand != kScene) return Answer(L"Invalid Command Argument");
    TTesObjRef scene, target;
    if (!FindNamed(eScenes, arguments[0], scene)) return Answer(NotFound(arguments[0]));
    if (arguments[1].empty()) {
        TObjectVector objects;
        scene.GetLinks(xn::SceneObjects, 0, objects);
        for (const TTesObjRef& object : objects) {
            // Without a named object, the first one whose position has both coordinates above zero
            // is the target: an object at (0, 50) is passed over, one at (120, 50) is taken.
            const wxPoint& position = object.GetPoint(xn::ObjectPosition);
            if (position.x <= 0 || position.y <= 0) continue;
            target = object;
            break;
        }
        if (target.IsEmpty()) return Answer(L"The Scene " + Wide(arguments[0]) + L" Has No Objects");
    } else if (!FindLinked(scene, xn::SceneObjects, arguments[1], target)) {
        return Answer(NotFound(arguments[1]));
    }
    host.RequestSceneChangeToObject(host.GetCurrentCharacter(), target);
}

// Gives the console's own settings the first chance, then handles the sub-commands that change the
// game. Each of those looks up its names in the order typed and answers with the first one that is
// missing, before anything is changed.
void TTextConsole::RunSet() {
    if (RunSetting()) return;
    TConsoleHost& host = ConsoleHost();
    TTesObjRef character, other, object;
    switch (subCommand) {
    case kCondition: {
        if (valueWord != kTrue && valueWord != kFalse) return Answer(L"Invalid Command Argument");
        TTesObjRef condition;
        if (!FindNamed(eConditions, arguments[0], condition)) return Answer(NotFound(arguments[0]));
        // SetValue's result decides the answer.
        const bool changed = TSCondition(condition).SetValue(valueWord == kTrue);
        return Answer(changed ? L"Condition Changed" : L"Condition Not Changed");
    }
    case kValue: {
        long number = 0;
        // The number is checked before the name, so a line with both wrong reports the value.
        if (wordSlot.empty() || !Wide(wordSlot).ToLong(&number, 10)) return Answer(L"Invalid Command Value");
        TTesObjRef value;
        if (!FindNamed(eValues, arguments[0], value)) return Answer(NotFound(arguments[0]));
        // Setting the number it already holds is answered without a write.
        if (value.GetInt(xn::ValueInt) == int32_t(number)) return Answer(L"Value Not Changed");
        value.SetInt(xn::ValueInt, int32_t(number), kSetChanged);
        return Answer(L"Value Changed");
    }
    case kCharacterToObject: {
        if (!FindNamed(eCharacters, arguments[0], character)) return Answer(NotFound(arguments[0]));
        // The active scene's objects come before the whole game's, so a name used in several
        // scenes means the one being shown.
        if (!FindLinked(host.GetActiveScene(), xn::SceneObjects, arguments[1], object) &&
            !FindNamed(eObjects, arguments[1], object))
            return Answer(NotFound(arguments[1]));
        host.SetCharacterToObject(character, object);
        return Answer(L"Character Set To Object");
    }
    case kCharacterToScene: {
        if (!FindNamed(eCharacters, arguments[0], character)) return Answer(NotFound(arguments[0]));
        if (!FindNamed(eScenes, arguments[1], other)) return Answer(NotFound(arguments[1]));
        // A menu scene is refused before its objects are looked at.
        if (other.GetBool(xn::SceneIsMenu)) return Answer(L"Scene Is Not A Playable Scene");
        TObjectVector objects;
        other.GetLinks(xn::SceneObjects, 0, objects);
        if (objects.empty()) return Answer(L"Scene Has No Objects");
        // The character is placed at the first linked object, so that entry must not be an empty
        // reference even when the list has others.
        if (objects.front().IsEmpty()) return Answer(L"Object \"Scene Object\" Not Found");
        host.SetCharacterToObject(character, objects.front());
        return Answer(L"Character Set To Object");
    }
    case kCharacterToSceneObject: {
        if (!FindNamed(eCharacters, arguments[0], character)) return Answer(NotFound(arguments[0]));
        if (!FindNamed(eScenes, arguments[1], other)) return Answer(NotFound(arguments[1]));
        // The object is searched in the named scene alone; unlike CHARACTERTOOBJECT there is no
        // fallback to the whole game.
        if (!FindLinked(other, xn::SceneObjects, arguments[2], object)) return Answer(NotFound(arguments[2]));
        host.SetCharacterToObject(character, object);
        return Answer(L"Character Set To Object");
    }
    case kOutfit: {
        if (!FindNamed(eCharacters, arguments[0], character)) return Answer(NotFound(arguments[0]));
        if (!FindNamed(eOutfits, arguments[1], other)) return Answer(NotFound(arguments[1]));
        // The name was looked up among the outfits of all characters, so the owner is compared
        // before the outfit is linked as the current one.
        if (other.GetParent() != character) return Answer(L"Outfit Does Not Belong To Character");
        character.SetLink(xn::CharacterCurrentOutfit, other, true);
        return Answer(L"Outfit Changed");
    }
    case kTrace:
        if (valueWord == kOn) {
            if (TraceBits(traceKind) == 0) return Answer(L"Invalid Command Argument");
            // Bits are added to those already set, so several trace kinds can be on together.
            TraceFlags() |= TraceBits(traceKind);
            return Answer(L"Trace Added");
        }
        // The same path as CLEAR TRACE, which keeps both commands' effect and answer alike.
        if (valueWord == kOff) return RunClearTrace();
        return Answer(L"Invalid Command Argument");
    default:
        return Answer(L"Invalid Command Argument");
    }
}

// The console's own settings; false for any other sub-command.
bool TTextConsole::RunSetting() {
    unsigned long number = 0;
    uint32_t color = 0;
    // Tries ParseColor first and falls back to a hexadecimal number. The setting is written only
    // when one of them succeeds, so a bad word keeps the old color.
    auto readColor = [&](uint32_t& setting) {
        const wxString word = Wide(wordSlot);
        if (!ParseColor(word, color)) {
            long hex = 0;
            if (wordSlot.empty() || !word.ToLong(&hex, 16)) return Answer(L"Invalid Command Value");
            const uint32_t rgb = uint32_t(hex);
            // The typed number has red in the high byte, the stored one has it in the low byte, so
            // the outer bytes trade places: FF8000 becomes 0x0080FF.
            color = ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
        }
        setting = color;
    };
    // Takes a whole percentage from low to 100 and stores it as a fraction: "60" becomes 0.6.
    // Anything outside the range leaves the setting as it was.
    auto readAlpha = [&](float& setting, unsigned long low) {
        if (!ReadUnsigned(wordSlot, low, 100, number)) return Answer(L"Invalid Command Value");
        setting = float(number) / 100.0f;
    };
    switch (subCommand) {
    case kConsoleAlpha:
        // The lower bound of 10 keeps the text at an opacity of at least 0.1, while the
        // backgrounds may go down to 0.
        readAlpha(textAlpha, 10);
        return true;
    case kConsoleBgAlpha:
        readAlpha(backgroundAlpha, 0);
        return true;
    case kConsoleCommandBgAlpha:
        readAlpha(commandBackgroundAlpha, 0);
        return true;
    case kConsoleBgColor:
        readColor(backgroundColor);
        return true;
    case kConsoleCommandBgColor:
        readColor(commandBackgroundColor);
        return true;
    case kConsoleFont: {
        TDebugCanvas* canvas = DebugCanvas();
        const int64_t fonts = canvas != nullptr ? canvas->FontCount() : 0;
        // A count below 1, as without a canvas, is rejected before the cast to unsigned, where a
        // negative count would become a huge upper bound.
        if (fonts < 1 || !ReadUnsigned(wordSlot, 1, static_cast<unsigned long>(fonts), number)) {
            Answer(L"Invalid Command Value");
            return true;
        }
        // Fonts are numbered from 1 on the command line and from 0 inside: "2" selects index 1.
        // The suggestion rows are then worked out again for the new font.
        consoleFont = int32_t(number) - 1;
        UpdateSuggestionRows();
        return true;
    }
    case kConsoleTextWrap:
        if (valueWord == kOn || valueWord == kOff)
            textWrap = valueWord == kOn;
        else
            Answer(L"Invalid Command Argument");
        return true;
    default:
        return false;
    }
}

void TTextConsole::RunClearTrace() {
    const uint32_t bits = TraceBits(traceKind);
    if (bits == 0) return Answer(L"Invalid Command Argument");
    // For "all" the mask becomes 0 and every flag is cleared, including any outside kAllTraces;
    // for another kind its own bits go and the rest stay.
    TraceFlags() &= ~(traceKind == kTraceAll ? ~0u : bits);
    Answer(L"Trace Cleared");
}

void TTextConsole::PrintAnimations() { PrintAnimationListing(false); }

void TTextConsole::PrintPreloadedAnimations() { PrintAnimationListing(true); }

// Both listings end with the memory line the animation viewer also shows.
void TTextConsole::PrintAnimationListing(bool preloadedOnly) {
    TConsoleHost& host = ConsoleHost();
    // The host adds its lines straight to the output; the blank line and the memory total follow
    // them. The total is the same for both listings, whatever preloadedOnly says.
    host.DumpRunningAnimations(outputLines, preloadedOnly);
    outputLines.push_back(wxString());
    outputLines.push_back(FormatAnimationMemoryText(host.GetRunningAnimationMemory()));
}

// Sends each listing to whoever owns the data: the host for what is running, the schema classes
// for the game's tables, the renderer for its caches. Listings that need a game root or a renderer
// print nothing while there is none.
void TTextConsole::RunPrint() {
    TConsoleHost& host = ConsoleHost();
    TTessarline* root = Root();
    std::vector<wxString>& lines = outputLines;
    switch (subCommand) {
    case kActions:
        return host.DumpRunningActions(lines);
    case kAnimations:
        return PrintAnimations();
    case kPreloadedAnimations:
        return PrintPreloadedAnimations();
    case kCharacters:
        if (root != nullptr) TSCharacter::DumpAll(lines, *root);
        return;
    case kConditions:
        if (root != nullptr) TSCondition::DumpAll(lines, *root);
        return;
    case kScenes:
        if (root != nullptr) TSScene::DumpAll(lines, *root);
        return;
    case kValues:
        if (root != nullptr) TSValue::DumpAll(lines, *root);
        return;
    case kCache:
    case kTextures:
        if (TRenderer* renderer = GetRenderer()) {
            // The renderer fills an array type of its own, so the lines are copied over to the
            // output afterwards.
            wxArrayString dump;
            if (subCommand == kCache)
                renderer->DumpSpriteCache(dump);
            else
                renderer->TextureStatistics(dump);
            for (const wxString& line : dump)
                lines.push_back(line);
        }
        return;
    case kSounds:
        return host.DumpSounds(lines);
    case kLog:
        return PrintLog();
    default:
        return Answer(L"Invalid Command Argument");
    }
}

void TTextConsole::PrintLog() {
    std::vector<std::string> log;
    // The log is read completely before the heading is written, so a failure leaves the error as
    // the single line.
    if (!ReadLogFileLines(log)) return Answer(L"Failed To Open Log");
    Answer(L"Log Output:");
    for (const std::string& line : log)
        Answer(wxString::FromStdString(line));
    Answer(L"End Of Log");
}

void TTextConsole::RunShow() {
    TConsoleHost& host = ConsoleHost();
    TTesObjRef first, second;
    switch (subCommand) {
    case kScene:
        if (!FindNamed(eScenes, arguments[0], first)) return Answer(NotFound(arguments[0]));
        return host.RequestSceneChange(first);
    case kCharacter: {
        if (!FindNamed(eCharacters, arguments[0], first)) return Answer(NotFound(arguments[0]));
        // The scene comes from the running counterpart of the named character. If it has no scene,
        // nothing is requested and nothing is answered.
        const TTesObjRef scene = host.GetRunningCharacter(first).GetLink(xn::CharacterScene);
        if (!scene.IsEmpty()) host.RequestSceneChange(scene);
        return;
    }
    case kObjectAnimation:
        // The object must belong to the active scene and the animation to that object; the second
        // search relies on the first having filled in the object.
        if (!FindLinked(host.GetActiveScene(), xn::SceneObjects, arguments[0], first) ||
            !FindLinked(first, xn::ObjectAnimations, arguments[1], second))
            return Answer(NotFound(arguments[1]));
        return host.PlayAnimation(first, second);
    case kCharacterAnimation: {
        if (!FindNamed(eCharacters, arguments[0], first)) return Answer(NotFound(arguments[0]));
        TObjectVector outfits;
        first.GetLinks(xn::CharacterOutfits, 0, outfits);
        // Goes through all of the character's outfits, not just the current one, and through the
        // four lists of each. The first animation of that name is played and ends the search.
        for (const TTesObjRef& outfit : outfits)
            for (int32_t list : kOutfitAnimationLists)
                if (FindLinked(outfit, list, arguments[1], second)) return host.PlayAnimation(first, second);
        return Answer(NotFound(arguments[1]));
    }
    case kTextures:
    case kAnimationDetails:
        if (valueWord != kOn && valueWord != kOff) return Answer(L"Invalid Command Value");
        // Switching either viewer off returns to the text output, whichever of the two was
        // showing. Switching one on replaces the other, since there is a single view mode.
        viewMode = valueWord == kOff ? kViewOutput : subCommand == kTextures ? kViewTextures : kViewAnimations;
        return;
    default:
        return Answer(L"Invalid Command Argument");
    }
}

void TTextConsole::RunClear() {
    // Trace clearing answers for itself; past this line only the log is left as something to
    // clear.
    if (subCommand == kTrace) return RunClearTrace();
    if (subCommand != kLog) return Answer(L"Invalid Command Argument");
    Answer(TruncateLogFile() ? L"Log Cleared" : L"Failed To Clear Log");
}

// Adds an item to the current character or removes it, chosen by add. Both directions share the
// search, so they agree on which object a name means.
void TTextConsole::RunItem(bool add) {
    TTessarline* root = Root();
    TTesObjRef item;
    if (root != nullptr && !arguments[0].empty()) {
        TObjectVector objects;
        root->GetObjects(eObjects, objects, false);
        const std::string name = Wide(arguments[0]).ToUtf8();
        for (const TTesObjRef& object : objects) {
            // The objects are searched by hand instead of through FindNamed because an ordinary
            // object may carry the same name as an item; those without the item flag are passed
            // over.
            if (!object.GetBool(xn::ObjectIsItem) || name != object.GetName().c_str()) continue;
            item = object;
            break;
        }
    }
    if (item.IsEmpty()) return Answer(NotFound(arguments[0]));
    TSCharacter character(ConsoleHost().GetCurrentCharacter());
    // The result of AddItem or RemoveItem tells a real change from one that was not needed, and
    // picks the answer.
    if (add) return Answer(character.AddItem(item, true) ? L"Item Added" : L"Item Already Exists");
    Answer(character.RemoveItem(item) ? L"Item Removed" : L"Item Does Not Exist");
}

void TTextConsole::RunRemoveAction() {
    TConsoleHost& host = ConsoleHost();
    const wxString name = Wide(arguments[0]);
    TTesObjRef action = host.FindRunningActionByName(name);
    long id = 0;
    // The name has priority and the number is a fallback: "12" first means a running action called
    // "12", and only when there is none the action with id 12.
    if (action.IsEmpty() && !name.IsEmpty() && name.ToLong(&id, 10)) action = host.FindRunningActionById(int32_t(id));
    if (action.IsEmpty()) return Answer(NotFound(arguments[0]));
    host.StopAction(action);
    Answer(L"Action Removed");
}

void TTextConsole::RunRemoveAnimation() {
    TConsoleHost& host = ConsoleHost();
    const wxString name = Wide(arguments[0]);
    TTesObjRef animation = host.FindRunningAnimationByName(name);
    long id = 0;
    if (animation.IsEmpty() && !name.IsEmpty() && name.ToLong(&id, 10))
        animation = host.FindRunningAnimationById(int32_t(id));
    if (animation.IsEmpty()) return Answer(NotFound(arguments[0]));
    // A preloaded animation is stopped and reported as unloaded, any other is hidden and reported
    // as stopped. The flag is read before either call.
    if (animation.GetBool(xn::AnimationPreloaded)) {
        host.StopAnimation(animation);
        return Answer(L"Animation Unloaded");
    }
    host.HideAnimation(animation);
    Answer(L"Animation Stopped");
}

void TTextConsole::RunExec() {
    lua_State* lua = EngineLuaState();
    if (lua == nullptr) return Answer(L"Script Execution Failed:");
    const std::string chunk = Wide(wordSlot).ToUtf8();
    // Whatever the chunk returns is dropped: the stack is left as found.
    const int top = lua_gettop(lua);
    // Text only: a precompiled chunk could break the interpreter.
    int status = luaL_loadbufferx(lua, chunk.data(), chunk.size(), chunk.c_str(), "t");
    // Runs only if the text compiled. Loading leaves either the function or an error message on
    // the stack, and a failed call replaces the function with its error, so in both failures the
    // message is on top.
    if (status == LUA_OK) status = lua_pcall(lua, 0, LUA_MULTRET, 0);
    if (status == LUA_OK) {
        lua_settop(lua, top);
        return Answer(L"Success Executing Script");
    }
    // Null when the script raised a value that is neither a string nor a number, such as a table;
    // the answer then ends after the colon.
    const char* message = lua_tostring(lua, -1);
    Answer(L"Script Execution Failed:" + wxString::FromCStr(message != nullptr ? message : ""));
    // Done after the message has been used: once popped, its text may be collected by the
    // interpreter.
    lua_settop(lua, top);
}

// Expects one letter and two characters for the slot: "B07" means slot 7. A word of any other
// length is ignored without an answer.
void TTextConsole::RunSlot(bool load) {
    if (wordSlot.size() != 3) return;
    const wchar_t kind = wordSlot[0];
    int slot = 0;
    // Read as decimal, so a leading zero does no harm: "08" is 8. If no number can be read, as in
    // "Bxx", slot 0 is used.
    if (std::sscanf(Wide(wordSlot.substr(1)).ToUtf8().c_str(), "%d", &slot) != 1) slot = 0;
    TConsoleHost& host = ConsoleHost();
    if (kind == L'B' || kind == L'b') return load ? host.LoadGame(slot) : host.SaveGame(slot);
    // The letter S works for loading alone; saving with it does nothing.
    if (load && (kind == L'S' || kind == L's')) host.LoadFromSavegame(slot);
}

void TTextConsole::PrintHelp() {
    static const wchar_t* const kHelp[] = {
        L"ADD ITEM item", L"", L"CHANGE CHARACTER character", L"CHANGE SCENE scene [object]", L"",
        L"CLEAR LOG", L"CLEAR TRACE [ANIMATION|ACTION]", L"", L"EXEC <Scripting-Command>", L"",
        L"PRINT ACTIONS", L"PRINT ANIMATIONS", L"PRINT CACHE", L"PRINT CHARACTERS", L"PRINT CONDITIONS",
        L"PRINT LOG", L"PRINT PRELOADEDANIMATIONS", L"PRINT SCENES", L"PRINT SOUNDS", L"PRINT TEXTURES",
        L"PRINT VALUES", L"", L"REMOVE ITEM item", L"REMOVE ACTION [action|actionId]",
        L"REMOVE ANIMATION [animation|animationId]", L"", L"SET CONDITION condition [TRUE|FALSE]",
        L"SET VALUE value number", L"SET CURRENTCHARACTER character", L"SET CHARACTERTOOBJECT character object",
        L"SET CHARACTERTOSCENE character scene", L"SET CHARACTERTOSCENEOBJECT character scene object",
        L"SET OUTFIT character outfit", L"SET TRACE [ANIMATION|ACTION] [ON|OFF]", L"SET CONSOLEALPHA alpha",
        L"SET CONSOLEFONT fontnr", L"SET CONSOLEBGCOLOR color", L"SET CONSOLEBGALPHA alpha",
        L"SET CONSOLECOMMANDBGCOLOR color", L"SET CONSOLECOMMANDBGALPHA alpha", L"SET CONSOLETEXTWRAP [ON|OFF]",
        L"", L"SHOW ANIMATIONDETAILS [ON|OFF]", L"SHOW OBJECTANIMATION object animation",
        L"SHOW CHARACTERANIMATION character animation", L"SHOW SCENE scene", L"SHOW CHARACTER character",
        L"SHOW TEXTURES [ON|OFF]", L"",
    };
    // The empty entries become blank lines between the groups. Long entries are wrapped later by
    // Execute, like any other output.
    for (const wchar_t* line : kHelp)
        Answer(line);
}
