/*
 * Lets Lua scripts read, change and save the player's settings by key. Most values are read from
 * and applied to the running sound system, renderer, window or game object; Intro and
 * UseTextureCompression are kept in the player's settings alone. Changing a language, Fullscreen
 * or Resolution also sets the mark that makes the config file writer include those keys, so a
 * script changes first and writes afterwards. An unknown key is logged and gives the script no
 * result.
 */
#include "game/control/ConfigScriptFunctions.h"

#include "game/services/ControlHelpers.h"

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/control/ConfigFile.h"
#include "game/control/GameWindow.h"
#include "game/control/PlayerState.h"
#include "game/control/TGameControl.h"
#include "game/control/TPlayerSettings.h"
#include "lua/LuaApi.h"
#include "platform/Log.h"
#include "render/renderer/TRenderer.h"
#include "sound/TSoundFFMPEG.h"

#include <SDL.h>

#include <string>

namespace {

// Volumes in SetVolumes' order of arguments; any other value leaves one.
constexpr const char* kVolumeKeys[] = {"MusicVolume", "SoundVolume", "SpeechVolume", "MovieVolume",
                                       "GlobalVolume"};
// Stands in for the four volumes a call is not about, so that SetVolumes can be used to change a
// single one.
constexpr uint64_t kLeaveVolume = 4294967295u;

// The index ties together the key table, the cases of VolumeOf and the argument order of
// SetVolumes, so a new order has to be made in all three. Keys are compared with case here, unlike
// in the config file: "musicvolume" gives -1.
int VolumeIndex(const std::string& key) {
    for (int i = 0; i < 5; ++i)
        if (key == kVolumeKeys[i]) return i;
    return -1;
}

int32_t VolumeOf(const TSoundFFMPEG& sound, int index) {
    switch (index) {
    case 0: return sound.GetMusicVolume();
    case 1: return sound.GetSoundVolume();
    case 2: return sound.GetSpeechVolume();
    case 3: return sound.GetMovieVolume();
    // Serves index 4, the one left over, since callers pass 0 to 4.
    default: return sound.GetGlobalVolume();
    }
}

TTesObjRef GameObject() {
    TGameControl* control = GetGameControl();
    // Without a control or a game the result is an empty reference.
    return control != nullptr && control->GetGame() != nullptr ? control->GetGame()->GetGameObject() : TTesObjRef();
}

bool IsResizableNow() {
    return GameWindow != nullptr && (SDL_GetWindowFlags(GameWindow) & SDL_WINDOW_RESIZABLE) != 0;
}

// Keys are compared with their length: a key with a NUL in it is no key.
std::string KeyArgument(lua_State* L) {
    size_t length = 0;
    const char* key = luaL_checklstring(L, 1, &length);
    return std::string(key, length);
}

wxString TextArgument(lua_State* L) {
    return wxString::FromCStr(luaL_checkstring(L, 2));
}

bool SwitchArgument(lua_State* L) {
    // Raises a Lua error for anything but a boolean, as lua_toboolean alone would take the text
    // "No" or the number 0 for true.
    luaL_checktype(L, 2, LUA_TBOOLEAN);
    return lua_toboolean(L, 2) != 0;
}

void LogUnknownKey(const char* function, const std::string& key) {
    if (GetLogLevel() >= 1)
        Log(1, L"%s: unknown setting '%s'", wxString::FromCStr(function).wc_str(),
            wxString::FromCStr(key.c_str()).wc_str());
}

void PushText(lua_State* L, const wxString& text) {
    const std::string utf8 = text.ToUtf8();
    // Pushed with its length, so the text is not cut at a NUL.
    lua_pushlstring(L, utf8.data(), utf8.size());
}

// Pushes exactly one value when it returns true and none when it returns false; LuaConfigGet
// relies on this for its result count. Without a sound system a volume reads as 0, and without a
// renderer Fullscreen reads as false.
bool PushSetting(lua_State* L, const std::string& key) {
    const TPlayerSettings& settings = PlayerState().gameSettings;
    const TRenderer* renderer = GetRenderer();
    if (const int volume = VolumeIndex(key); volume >= 0) {
        const TSoundFFMPEG* sound = GetSoundSystem();
        lua_pushinteger(L, sound != nullptr ? VolumeOf(*sound, volume) : 0);
    } else if (key == "Fullscreen") {
        lua_pushboolean(L, renderer != nullptr && renderer->GetWindowMode() != 0);
    } else if (key == "Language") {
        PushText(L, LinkedName(GameObject(), xn::GameStandardLanguage));
    } else if (key == "SpeechLanguage") {
        PushText(L, LinkedName(GameObject(), xn::GameSpeechLanguage));
    } else if (key == "Resolution") {
        PushText(L, CurrentResolutionText());
    } else if (key == "LockCursor") {
        lua_pushboolean(L, SDL_GetRelativeMouseMode() == SDL_TRUE);
    } else if (key == "LogLevel") {
        PushText(L, wxString(LogLevelName(GetLogLevel())));
    } else if (key == "Resizable") {
        lua_pushboolean(L, IsResizableNow());
    } else if (key == "Intro") {
        lua_pushboolean(L, settings.Intro);
    } else if (key == "UseTextureCompression") {
        lua_pushboolean(L, settings.UseTextureCompression);
    } else {
        return false;
    }
    return true;
}

// The first of the game's languages with exactly that name becomes the one
// in the field; a name the game lacks changes nothing.
void SetLanguage(const wxString& name, int32_t field, wxString& setting) {
    // Set before the search, so the language keys are written from now on even if the name is not
    // found; the writer then takes the language the game has.
    SetLanguageMark();
    TTesObjRef game = GameObject();
    TObjectVector languages;
    game.GetLinkObjects(xn::GameLanguages, 0, languages);
    for (const TTesObjRef& language : languages) {
        if (language.GetName().ToWx() != name) continue;
        setting = name;
        // A language that is already linked is not linked again, but the setting's text is updated
        // either way.
        if (game.GetLink(field) != language) game.SetLink(field, language, true);
        return;
    }
}

// "desktop" and "auto" keep the window's kind at its own size; "game" is
// the game's window size; a size is "<digits>x<digits>".
void SetResolution(const wxString& text) {
    SetDisplayMark();
    TRenderer* renderer = GetRenderer();
    if (renderer == nullptr) return;
    // Asked before any change, because it selects the mode number below: 2 or 1 for full screen, 0
    // for a window.
    const bool fullscreen = renderer->IsFullscreen();
    int32_t mode = -1, width = 0, height = 0;
    if (!ParseResolution(text, mode, width, height)) return;
    if (mode == kResolutionDesktop || mode == kResolutionAuto) {
        renderer->SetWindowMode(fullscreen ? 2 : 0, -1, -1);
        return;
    }
    if (mode == kResolutionGame) {
        const wxPoint size = GameObject().GetPoint(xn::GameWindowResolution);
        width = size.x;
        height = size.y;
    }
    // Also stops a "game" resolution when the game object gives no usable size.
    if (width <= 0 || height <= 0) return;
    renderer->SetWindowMode(fullscreen ? 1 : 0, width, height);
    // In a window the size is set by a call of its own after the mode.
    if (!fullscreen) renderer->SetWindowSize(width, height);
}

// False for a key that is no setting.
bool ChangeSetting(lua_State* L, const std::string& key) {
    TPlayerSettings& settings = PlayerState().gameSettings;
    if (const int volume = VolumeIndex(key); volume >= 0) {
        const auto value = static_cast<uint64_t>(luaL_checkinteger(L, 2));
        uint64_t volumes[5] = {kLeaveVolume, kLeaveVolume, kLeaveVolume, kLeaveVolume, kLeaveVolume};
        // For SoundVolume and 40 the array becomes leave, 40, leave, leave, leave.
        volumes[volume] = value;
        if (TSoundFFMPEG* sound = GetSoundSystem()) sound->SetVolumes(volumes[0], volumes[1], volumes[2], volumes[3], volumes[4]);
    } else if (key == "Fullscreen") {
        // The argument is read before the mark is set, so a value of the wrong type raises its
        // error with nothing changed yet.
        const bool fullscreen = SwitchArgument(L);
        SetDisplayMark();
        if (TRenderer* renderer = GetRenderer()) renderer->SetWindowMode(fullscreen ? 2 : 0, -1, -1);
    } else if (key == "Language") {
        SetLanguage(TextArgument(L), xn::GameStandardLanguage, settings.Language);
    } else if (key == "SpeechLanguage") {
        SetLanguage(TextArgument(L), xn::GameSpeechLanguage, settings.SpeechLanguage);
    } else if (key == "Resolution") {
        SetResolution(TextArgument(L));
    } else if (key == "LockCursor") {
        SDL_SetRelativeMouseMode(SwitchArgument(L) ? SDL_TRUE : SDL_FALSE);
    } else if (key == "LogLevel") {
        int32_t level = 0;
        // Parsed into a local first, so text that is no level leaves the current log level alone.
        if (ParseLogLevel(TextArgument(L), level)) SetLogLevel(level);
    } else if (key == "Resizable") {
        // Read even when there is no window, so a wrong type is reported in either case.
        const bool resizable = SwitchArgument(L);
        if (GameWindow != nullptr) SDL_SetWindowResizable(GameWindow, resizable ? SDL_TRUE : SDL_FALSE);
    } else if (key == "Intro") {
        settings.Intro = SwitchArgument(L);
    } else if (key == "UseTextureCompression") {
        settings.UseTextureCompression = SwitchArgument(L);
    } else {
        return false;
    }
    return true;
}

// The keys whose change answers with the value given.
bool AnswersWithValue(const std::string& key) {
    return key != "Fullscreen" && key != "UseTextureCompression";
}

} // namespace

int LuaConfigGet(lua_State* L) {
    const std::string key = KeyArgument(L);
    if (PushSetting(L, key)) return 1;
    LogUnknownKey("configGet", key);
    return 0;
}

int LuaConfigSet(lua_State* L) {
    const std::string key = KeyArgument(L);
    if (!ChangeSetting(L, key)) {
        LogUnknownKey("configSet", key);
        return 0;
    }
    if (!AnswersWithValue(key)) return 0;
    // Cuts the stack to key and value, which puts the value on top as the result. After
    // configSet("Intro", true, 5) the script gets true, not 5.
    lua_settop(L, 2);
    return 1;
}

int LuaConfigWrite(lua_State*) {
    WriteConfigFile();
    return 0;
}
