// The Lua global `system` (registered by RegisterGameLuaLibrary): an empty
// table whose reads and writes go through its metatable "Tessarline.TSystem"
// to the running game (window, dialog, cursor, pause switches, savegame menu,
// frame times, the texts' prefix) and whose functions pause and resume
// actions, animations, sounds and videos, reach the player's settings and let
// characters comment. The audio containers' start, stop and stopAll methods
// reach the game's sound system from here as well. Main thread only.

#include "game/control/GameLuaLibrary.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TSCondition.h"
#include "data/schema/TTessarlineGame.h"
#include "files/ComposedFileRegistry.h"
#include "files/TMemoryFile.h"
#include "game/actions/ActionPartRegistries.h"
#include "game/actions/RunningActions.h"
#include "game/actions/TGAction.h"
#include "game/control/ConfigScriptFunctions.h"
#include "game/control/PlayerVersion.h"
#include "game/control/TCursorControl.h"
#include "game/control/TGameControl.h"
#include "game/objects/RunningAnimations.h"
#include "game/objects/TCAnimation.h"
#include "game/objects/TGCharacter.h"
#include "game/scenes/TDialogDisplay.h"
#include "game/scenes/THScene.h"
#include "game/services/TGameController.h"
#include "lua/LuaApi.h"
#include "lua/LuaHooks.h"
#include "lua/LuaTableShapes.h"
#include "lua/ObjectUserdata.h"
#include "lua/TespathPrefix.h"
#include "platform/Log.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/renderer/RenderStats.h"
#include "render/renderer/TRenderer.h"
#include "sound/TMoviePlayer.h"
#include "sound/TSoundFFMPEG.h"
#include "text/TextMarkup.h"

#include <SDL.h>

#include <string>
#include <thread>
#include <unordered_map>

namespace {

constexpr const char* kSystemMetatable = "Tessarline.TSystem";

// Sound kinds the "all sounds" switches cover, in their order.
constexpr int32_t kSoundKinds[] = {1, 2, 3, 5};

// Null while no game runs. Every caller tests it, so scripts can use `system` without a game and
// get nil, 0 or no effect.
TGameControl* Control() {
    return GetGameControl();
}

// An integer the way Lua converts without loss: 2.5 counts as 0.
int32_t ExactInteger(lua_State* L, int index) {
    return static_cast<int32_t>(lua_tointegerx(L, index, nullptr));
}

// Reading gives 0 windowed, 1 desktop full screen, 2 a display mode of its
// own; the renderer's switch takes 1 and 2 the other way round. Scripts see
// one numbering, so a value read and written back changes nothing.
int32_t WindowModeToSwitch(int32_t readMode) {
    if (readMode == 1) return 2;
    if (readMode == 2) return 1;
    return readMode;
}

void PushSize(lua_State* L, int32_t width, int32_t height) {
    PushLuaPointTable(L, wxPoint(width, height));
}

// --- reading ---

bool PushScreenValue(lua_State* L, const std::string& key) {
    // Pushes exactly one value and returns true for a key it knows, or pushes nothing and returns
    // false. SystemIndex relies on this to try the next group of keys without cleaning the stack.
    // Without a renderer the keys still answer, with sizes of 0 by 0, mode 0 or an empty text.
    TRenderer* renderer = GetRenderer();
    if (key == "screenResolution") {
        if (renderer)
            PushSize(L, renderer->RenderWidth(), renderer->RenderHeight());
        else
            PushSize(L, 0, 0);
    } else if (key == "windowResolution") {
        const wxSize size = renderer ? renderer->WindowSize() : wxSize(0, 0);
        PushSize(L, size.width, size.height);
    } else if (key == "windowMode") {
        lua_pushinteger(L, renderer ? renderer->GetWindowMode() : 0);
    } else if (key == "vramUsed") {
        // The shift divides by 1048576, so an estimate of 5242880 is reported as 5.
        lua_pushinteger(L, RenderStats::EstimateVideoMemory() >> 20);
    } else if (key == "memoryUsed") {
        // A fixed 0, so scripts that read the key get a number and not nil.
        lua_pushinteger(L, 0);
    } else if (key == "lastFrameTime") {
        lua_pushinteger(L, RenderStats::LastFrameTime());
    } else if (key == "frameTime") {
        lua_pushinteger(L, static_cast<lua_Integer>(RenderStats::AverageFrameTime()));
    } else if (key == "cacheContents") {
        wxArrayString lines;
        if (renderer) renderer->DumpSpriteCache(lines);
        std::string text;
        // Every line gets its own line break, the last one too.
        for (const wxString& line : lines)
            text += line.ToUtf8() + "\n";
        lua_pushlstring(L, text.data(), text.size());
    } else {
        return false;
    }
    return true;
}

bool PushGameValue(lua_State* L, const std::string& key) {
    TGameControl* control = Control();
    // Without a game these keys count as unknown and read as nil, while a game without an active
    // scene gives the fallbacks below: count 0, selection -1, scroll position 0.
    if (!control) return false;
    THScene* scene = control->GetActiveScene();
    if (key == "dialogScrollPosition") {
        lua_pushinteger(L, control->GetDialogDisplay().GetScrollPosition());
    } else if (key == "dialogActiveOption") {
        lua_pushinteger(L, control->GetDialogDisplay().GetActiveOption());
    } else if (key == "isVideoPlaying") {
        lua_pushboolean(L, control->IsVideoPlaying());
    } else if (key == "cursor") {
        LuaPushObject(L, control->GetCursorControl()->GetCurrentCursor());
    } else if (key == "savegamesCount") {
        lua_pushinteger(L, scene ? static_cast<lua_Integer>(scene->GetSavegames().size()) : 0);
    } else if (key == "selectedSavegame") {
        lua_pushinteger(L, scene ? scene->GetSelectedSavegameIndex() : -1);
    } else if (key == "savegamesScrollPos") {
        lua_pushinteger(L, scene ? scene->GetFirstShownSavegame() : 0);
    } else {
        return false;
    }
    return true;
}

// Declared ahead because the definition must follow kSystemFunctions, and that list already names
// SystemIndex, which needs the map.
const std::unordered_map<std::string, lua_CFunction>& FunctionMap();

// Runs for each read, since SystemNewIndex never stores anything in the table itself. The order
// decides when names collide: functions first, then version and build, then screen values, then
// game values. A new value whose name is also in kSystemFunctions could not be read.
int SystemIndex(lua_State* L) {
    // Returning no result gives the script nil. A number key stops here, before lua_tostring could
    // turn it into a string.
    if (lua_type(L, 2) != LUA_TSTRING) return 0;
    const std::string key = lua_tostring(L, 2);
    const auto found = FunctionMap().find(key);
    if (found != FunctionMap().end()) {
        // A C function without upvalues, so pushing it on every read is cheap and needs no cache.
        lua_pushcfunction(L, found->second);
        return 1;
    }
    if (key == "version") {
        lua_pushstring(L, kPlayerVersion);
        return 1;
    }
    if (key == "build") {
        lua_pushinteger(L, kPlayerBuild);
        return 1;
    }
    if (PushScreenValue(L, key) || PushGameValue(L, key)) return 1;
    return 0;
}

// --- writing ---

void SetSwitch(const std::string& key, bool value) {
    // Handled before the game is looked up because this switch does not live in TGameControl and
    // can be set while no game runs.
    if (key == "moviePauseAllowed") {
        SetMoviePauseAllowed(value);
        return;
    }
    TGameControl* control = Control();
    if (!control) return;
    if (key == "pauseOnFocusLost") {
        control->pauseOnFocusLost = value;
    } else if (key == "pauseMainLoops") {
        control->pauseMainLoops = value;
    } else if (key == "pauseEngineUpdate") {
        // Clears the game's current object on every write of this key, with true as well as with
        // false, and before the new state takes effect.
        control->GetGame()->GetGameObject().ClearLink(xn::GameCurrentObject, true);
        control->pauseEngineUpdate = value;
    }
}

void SetNumber(const std::string& key, int32_t value) {
    // Needs only the renderer, so it comes before the game is looked up. A script's 1 reaches
    // SetWindowMode as 2, a 2 as 1, and a 0 stays 0.
    if (key == "windowMode") {
        if (TRenderer* renderer = GetRenderer()) renderer->SetWindowMode(WindowModeToSwitch(value), -1, -1);
        return;
    }
    TGameControl* control = Control();
    if (!control) return;
    if (key == "dialogScrollPosition") {
        control->GetDialogDisplay().SetScrollPosition(value);
    } else if (key == "dialogActiveOption") {
        control->GetDialogDisplay().SetActiveOption(value);
    } else if (key == "selectedSavegame") {
        if (THScene* scene = control->GetActiveScene()) scene->SetSelectedSavegame(value);
    }
}

// The type of the value, not the key, picks the setter. `system.windowMode = "1"` therefore lands
// in the string case and does nothing, and a new key must be added to the function for its value
// type. Nothing is written to the table, so the next write of the same key comes here again.
int SystemNewIndex(lua_State* L) {
    const int keyType = lua_type(L, 2);
    // A number key is let through and becomes its text, 5 turning into "5", which matches no key
    // below.
    if (keyType != LUA_TSTRING && keyType != LUA_TNUMBER) return 0;
    const std::string key = lua_tostring(L, 2);
    switch (lua_type(L, 3)) {
    case LUA_TBOOLEAN:
        SetSwitch(key, lua_toboolean(L, 3) != 0);
        break;
    case LUA_TNUMBER:
        // A fraction arrives as 0, so writing 1.5 to windowMode asks for a window, while 2.0 still
        // counts as 2.
        SetNumber(key, ExactInteger(L, 3));
        break;
    case LUA_TSTRING:
        // The text markup keeps the prefix. SystemIndex has no such key, so reading it back gives
        // nil.
        if (key == "prefixText") SetTextMarkupPrefix(wxString::FromCStr(lua_tostring(L, 3)));
        break;
    case LUA_TUSERDATA: {
        // The object is unpacked for any key, though only "cursor" uses it. Assigning nil goes to
        // the default case instead and leaves the cursor as it is.
        TTessarlineObject* object = *CheckObjectArg(L, 3);
        TGameControl* control = Control();
        if (key == "cursor" && control) control->GetCursorControl()->SetCursor(TTesObjRef(object));
        break;
    }
    default:
        break;
    }
    return 0;
}

// The table owns nothing on the C++ side, so there is nothing to free when it is collected.
int SystemGc(lua_State*) {
    return 0;
}

// --- functions ---

int GetCondition(lua_State* L) {
    TTessarlineObject* object = *CheckObjectArg(L, 1);
    // The null test comes first and keeps a condition from being built on no object; the script
    // then gets false.
    lua_pushboolean(L, object != nullptr && TSCondition(TTesObjRef(object)).Evaluate());
    return 1;
}

// Formats that take four bytes a pixel, with or without alpha. RGB888 and BGR888 belong here
// because SDL pads them to 32 bits; the packed 24-bit formats and the 16-bit ones are turned away.
bool HasThirtyTwoBitPixels(uint32_t format) {
    switch (format) {
    case SDL_PIXELFORMAT_RGB888:
    case SDL_PIXELFORMAT_RGBX8888:
    case SDL_PIXELFORMAT_ARGB8888:
    case SDL_PIXELFORMAT_RGBA8888:
    case SDL_PIXELFORMAT_BGR888:
    case SDL_PIXELFORMAT_BGRX8888:
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_BGRA8888:
        return true;
    default:
        return false;
    }
}

// Returns a list of texts such as "1920x1080" for the first display. SDL sorts the modes by size
// before refresh rate, so equal sizes stand together and comparing with the last one taken is
// enough to drop repeats.
int GetDisplayModes(lua_State* L) {
    lua_newtable(L);
    // Negative on failure; the loop then does not run and the script gets an empty table.
    const int count = SDL_GetNumDisplayModes(0);
    // Counted apart from i, so skipped modes leave no holes in the Lua list.
    lua_Integer next = 1;
    int lastWidth = -1, lastHeight = -1;
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0 || !HasThirtyTwoBitPixels(mode.format)) continue;
        // 1920x1080 at 144 Hz and again at 60 Hz gives one entry.
        if (mode.w == lastWidth && mode.h == lastHeight) continue;
        lastWidth = mode.w;
        lastHeight = mode.h;
        lua_pushfstring(L, "%dx%d", mode.w, mode.h);
        lua_rawseti(L, -2, next++);
    }
    return 1;
}

// What the player can do with the pads it has opened: the count scripts
// ask for is that of the opened pads.
int ControllerCount(lua_State* L) {
    TGameControl* control = Control();
    lua_pushinteger(L, control ? static_cast<lua_Integer>(control->GetGameController().PadCount()) : 0);
    return 1;
}

// Counts every attached joystick, opened or not, so it can be larger than controllerCount. SDL's
// negative error value is passed on as it is.
int JoystickCount(lua_State* L) {
    lua_pushinteger(L, SDL_NumJoysticks());
    return 1;
}

// Takes SDL's device index, from 0 to joystickCount - 1, unlike controllerGuid and controllerName,
// which take an instance id.
int JoystickIsController(lua_State* L) {
    lua_pushboolean(L, SDL_IsGameController(static_cast<int>(luaL_checkinteger(L, 1))) == SDL_TRUE);
    return 1;
}

// SDL finds only pads that are already opened, and gives null for any other id. An argument that
// is no integer raises a Lua error here.
SDL_GameController* OpenedPadOfJoystick(lua_State* L) {
    return SDL_GameControllerFromInstanceID(static_cast<SDL_JoystickID>(luaL_checkinteger(L, 1)));
}

int ControllerGuid(lua_State* L) {
    SDL_GameController* pad = OpenedPadOfJoystick(L);
    if (!pad) return 0;
    // 32 hexadecimal digits and the closing zero.
    char text[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_GameControllerGetJoystick(pad)), text, sizeof(text));
    lua_pushstring(L, text);
    return 1;
}

int ControllerName(lua_State* L) {
    SDL_GameController* pad = OpenedPadOfJoystick(L);
    if (!pad) return 0;
    const char* joystick = SDL_JoystickName(SDL_GameControllerGetJoystick(pad));
    const char* name = SDL_GameControllerName(pad);
    // Returns two strings, the joystick's name and then the controller's. A missing name becomes
    // "", so the second value keeps its place.
    lua_pushstring(L, joystick ? joystick : "");
    lua_pushstring(L, name ? name : "");
    return 2;
}

// A Lua function is a bare function pointer and cannot carry a flag, so the template makes one
// function for pausing and one for resuming. Only actions in the list at the time of the call are
// reached.
template <bool Paused> int SetAllActionsPaused(lua_State*) {
    for (const std::unique_ptr<TGAction>& action : GetRunningActions())
        action->SetPaused(Paused);
    return 0;
}

template <bool Paused> int SetAllAnimationsPaused(lua_State*) {
    for (TCAnimation* animation : GetRunningAnimations())
        animation->SetPaused(Paused);
    return 0;
}

// Music is kind 0, which kSoundKinds leaves out, so pauseAllSounds does not touch it and scripts
// switch it with this pair.
template <bool Pause> int BackgroundMusic(lua_State*) {
    if (TSoundFFMPEG* sound = GetSoundSystem()) Pause ? sound->Pause(0, true) : sound->Resume(0, true);
    return 0;
}

template <bool Pause> int AllSounds(lua_State*) {
    TSoundFFMPEG* sound = GetSoundSystem();
    if (!sound) return 0;
    for (int32_t kind : kSoundKinds)
        Pause ? sound->Pause(kind, true) : sound->Resume(kind, true);
    return 0;
}

template <bool Pause> int Audio(lua_State*) {
    if (TSoundFFMPEG* sound = GetSoundSystem()) Pause ? sound->PauseAudio(true) : sound->ResumeAudio(true);
    return 0;
}

template <bool Pause> int AudioBuses(lua_State*) {
    if (TSoundFFMPEG* sound = GetSoundSystem()) Pause ? sound->PauseAudioBuses(true) : sound->ResumeAudioBuses(true);
    return 0;
}

// Shared by the `system` fade functions and, through the hook set in RegisterSystemTable, by the
// containers' own methods. Operation 0 starts and 1 stops; any other value stops all instances.
// FadeContainer is listed with 0 and 1 only.
void ControlAudioContainer(const TTesObjRef& container, int32_t operation, int32_t curve, int32_t ms) {
    TSoundFFMPEG* sound = GetSoundSystem();
    if (!sound) return;
    if (operation == 0)
        sound->StartBus(container, curve, ms);
    else if (operation == 1)
        sound->StopBus(container, curve, ms);
    else
        sound->StopAllBusInstances(container, curve, ms);
}

template <int32_t Operation> int FadeContainer(lua_State* L) {
    TTessarlineObject* object = *CheckObjectArg(L, 1);
    // A missing or nil argument takes the default: fadeOutContainer(c) becomes StopBus(c, 0,
    // 1000), a stop over one second on curve 0.
    const auto curve = static_cast<int32_t>(luaL_optinteger(L, 2, 0));
    const auto ms = static_cast<int32_t>(luaL_optinteger(L, 3, 1000));
    ControlAudioContainer(TTesObjRef(object), Operation, curve, ms);
    return 0;
}

int SystemInfo(lua_State* L) {
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    // An empty text without a graphics system, so the field `gpu` is there in any case.
    const std::string gpu = graphics ? graphics->GetInfoText() : std::string();
    lua_createtable(L, 0, 2);
    lua_pushlstring(L, gpu.data(), gpu.size());
    lua_setfield(L, -2, "gpu");
    // The standard allows 0 here when the number of cores can't be told.
    lua_pushinteger(L, std::thread::hardware_concurrency());
    lua_setfield(L, -2, "cpuCores");
    return 1;
}

// The object's table decides which list is searched. Every running entry that matches is switched,
// not just the first, since one object can be running more than once. An object of another table
// is only logged.
void SetObjectPaused(const TTesObjRef& object, bool paused) {
    const int32_t table = object.GetRef().tableIndex;
    if (table == eActiveActions) {
        for (const std::unique_ptr<TGAction>& action : GetRunningActions())
            if (action->IsActiveObject(object)) action->SetPaused(paused);
    } else if (table == eActiveAnimations) {
        for (TCAnimation* animation : GetRunningAnimations())
            if (animation->GetActiveObject() == object) animation->SetPaused(paused);
    } else if (GetLogLevel() >= 0) {
        Log(0, L"setPaused: can't use object");
    }
}

int SetPaused(lua_State* L) {
    // Read first, because lua_remove below moves argument 2 into slot 1 and a later read of slot 2
    // would give false. A missing second argument counts as false too, so setPaused(x) resumes.
    const bool paused = lua_toboolean(L, 2) != 0;
    if (TestObjectArg(L, 1)) {
        TTesObjRef object(*CheckObjectArg(L, 1));
        lua_remove(L, 1);
        SetObjectPaused(object, paused);
    } else if (lua_type(L, 1) == LUA_TNUMBER) {
        // A plain number is taken as the id of a single sound.
        const auto id = static_cast<int32_t>(lua_tointeger(L, 1));
        if (TSoundFFMPEG* sound = GetSoundSystem()) paused ? sound->PauseSound(id, true) : sound->ResumeSound(id, true);
    } else if (GetLogLevel() >= 0) {
        Log(0, L"setPaused: unknown type");
    }
    return 0;
}

int SkipText(lua_State*) {
    if (TGameControl* control = Control()) control->SkipText();
    return 0;
}

int SkipCutsceneFunction(lua_State*) {
    SkipCutscene();
    return 0;
}

int SkipVideo(lua_State*) {
    TGameControl* control = Control();
    // StopVideo is called only while a video plays, so scripts may call skipVideo at any time.
    if (control && control->IsVideoPlaying()) control->StopVideo();
    return 0;
}

template <bool Pause> int FullScreenVideo(lua_State*) {
    TGameControl* control = Control();
    if (!control) return 0;
    Pause ? control->PauseVideo() : control->ResumeVideo();
    return 0;
}

int RegisterActionPartHook(lua_State* L) {
    // Both arguments are checked before the std::string is made, so a Lua error raised by a check
    // does not jump past a live C++ object.
    const auto command = static_cast<int32_t>(luaL_checkinteger(L, 1));
    size_t length = 0;
    const char* name = luaL_checklstring(L, 2, &length);
    RegisterLuaActionPartHook(command, std::string(name, length));
    return 0;
}

// Paths inside the game data: "tespath:" dropped, backslashes and doubled
// slashes made single forward slashes.
std::string GameDataPath(const char* path) {
    std::string out;
    for (char c : WithoutTespath(path)) {
        if (c == '\\') c = '/';
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    return out;
}

int ReadFile(lua_State* L) {
    const std::string path = GameDataPath(luaL_checkstring(L, 1));
    TMemoryFile file;
    // A file that can't be read gives the script nil, not an error.
    if (!ReadFileToMemory(file, wxString::FromCStr(path.c_str()))) return 0;
    // The length is passed along, so files with zero bytes arrive whole. Lua copies the bytes, and
    // the buffer may go when the function ends.
    lua_pushlstring(L, reinterpret_cast<const char*>(file.GetBuffer()), static_cast<size_t>(file.GetSize()));
    return 1;
}

int DialogSelect(lua_State*) {
    TGameControl* control = Control();
    if (!control) return 0;
    TDialogDisplay& dialog = control->GetDialogDisplay();
    // Sets the option that is already active once more and then clicks, so the choice confirmed is
    // the one that reading dialogActiveOption reports.
    dialog.SetActiveOption(dialog.GetActiveOption());
    dialog.Click();
    return 0;
}

// The character given, else the current one, comments on the active command.
int ShowComment(lua_State* L) {
    TGameControl* control = Control();
    if (!control) return 0;
    // Null when the argument is missing or no object. That is no error here: the empty reference
    // made from it asks GetCharacter for the current character.
    TTessarlineObject** held = TestObjectArg(L, 1);
    const TTesObjRef object = held ? TTesObjRef(*held) : TTesObjRef();
    THCharacter* character = control->GetCharacter(object);
    if (character) character->SayComment(control->GetGame()->GetGameObject().GetLink(xn::GameActiveCommand));
    return 0;
}

// Stands behind javaCall: the name resolves to a function, so a script that calls it goes on and
// gets no values back.
int Nothing(lua_State*) {
    return 0;
}

// Used twice: luaL_setfuncs copies it into the metatable, where Lua finds the three metamethods,
// and FunctionMap serves the names to scripts through SystemIndex. A new function needs only a
// line here. The null pair ends both walks and must stay last.
const luaL_Reg kSystemFunctions[] = {
    {"__index", SystemIndex},
    {"__newindex", SystemNewIndex},
    {"__gc", SystemGc},
    {"configWrite", LuaConfigWrite},
    {"configGet", LuaConfigGet},
    {"configSet", LuaConfigSet},
    {"getCondition", GetCondition},
    {"getDisplayModes", GetDisplayModes},
    {"controllerCount", ControllerCount},
    {"joystickCount", JoystickCount},
    {"joystickIsController", JoystickIsController},
    {"controllerGuid", ControllerGuid},
    {"controllerName", ControllerName},
    {"pauseCurrentActions", SetAllActionsPaused<true>},
    {"resumeAllActions", SetAllActionsPaused<false>},
    {"pauseCurrentAnimations", SetAllAnimationsPaused<true>},
    {"resumeAllAnimations", SetAllAnimationsPaused<false>},
    {"pauseBackgroundMusic", BackgroundMusic<true>},
    {"resumeBackgroundMusic", BackgroundMusic<false>},
    {"pauseAllSounds", AllSounds<true>},
    {"resumeAllSounds", AllSounds<false>},
    {"pauseAudio", Audio<true>},
    {"resumeAudio", Audio<false>},
    {"pauseAudiobusses", AudioBuses<true>},
    {"resumeAudiobusses", AudioBuses<false>},
    {"fadeInContainer", FadeContainer<0>},
    {"fadeOutContainer", FadeContainer<1>},
    {"systemInfo", SystemInfo},
    {"setPaused", SetPaused},
    {"skipText", SkipText},
    {"skipCutscene", SkipCutsceneFunction},
    {"skipVideo", SkipVideo},
    {"pauseVideo", FullScreenVideo<true>},
    {"resumeVideo", FullScreenVideo<false>},
    {"registerActionPartHook", RegisterActionPartHook},
    {"readFile", ReadFile},
    {"showComment", ShowComment},
    {"dialogSelect", DialogSelect},
    {"javaCall", Nothing},
    {nullptr, nullptr},
};

const std::unordered_map<std::string, lua_CFunction>& FunctionMap() {
    // Built on the first read and kept from then on. Of two entries with the same name, emplace
    // would keep the first.
    static const std::unordered_map<std::string, lua_CFunction> map = [] {
        std::unordered_map<std::string, lua_CFunction> out;
        for (const luaL_Reg* entry = kSystemFunctions; entry->name; ++entry)
            out.emplace(entry->name, entry->func);
        return out;
    }();
    return map;
}

} // namespace

void RegisterSystemTable(lua_State* L) {
    // Stack on the way: metatable; metatable and table; then a copy of the metatable, which
    // lua_setmetatable takes off. lua_setglobal takes the table and lua_pop the metatable, so the
    // stack ends as it began.
    luaL_newmetatable(L, kSystemMetatable);
    luaL_setfuncs(L, kSystemFunctions, 0);
    lua_newtable(L);
    lua_pushvalue(L, -2);
    lua_setmetatable(L, -2);
    lua_setglobal(L, "system");
    lua_pop(L, 1);
    // From here on the containers' methods have a function to call; the Lua layer itself needs no
    // knowledge of the sound system.
    LuaHooks().audioControl = ControlAudioContainer;
}
