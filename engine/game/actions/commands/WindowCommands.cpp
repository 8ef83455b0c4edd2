// The commands of the player window, the cursor, screenshots, facts about
// the running system, the point-in-polygon test and the replacement of the
// running game.

#include "game/actions/commands/PlayerCommand.h"

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/services/TGameClientSDK.h"
#include "game/services/TGameState.h"
#include "game/services/TSavegames.h"
#include "lua/geometry/PolygonGeometry.h"
#include "platform/Languages.h"
#include "platform/Log.h"
#include "platform/wxFileName.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"

#include <SDL.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace {

// The highest value accepted, itself included.
constexpr int32_t kMaxBrightness = 200;
// What getWindowBrightness answers whatever a script has set before, and the starting value of the
// setter's field.
constexpr int32_t kFixedBrightness = 100;

class CmdSetWindowTitle : public TPlayerCommand<CmdSetWindowTitle> {
public:
    static constexpr const char* kName = "setWindowTitle";
    bool Run() override {
        ArgumentString(*this, 0, m_title);
        return Execute();
    }
    bool Execute() override {
        const TGameState* state = GetGameState();
        SDL_Window* window = state != nullptr ? state->GetWindow() : nullptr;
        // An empty title leaves the window's present one in place, and a missing window is
        // skipped; the command succeeds in both cases. The UTF-8 temporary lives until the end of
        // the statement, long enough for SDL to take its own copy.
        if (!m_title.IsEmpty() && window) SDL_SetWindowTitle(window, m_title.ToUtf8().c_str());
        return true;
    }

private:
    wxString m_title;
};

class CmdGetWindowBrightness : public TPlayerCommand<CmdGetWindowBrightness> {
public:
    static constexpr const char* kName = "getWindowBrightness";
    bool Run() override { return Execute(); }
    bool Execute() override {
        ReturnInt(kFixedBrightness);
        return true;
    }
};

// The window keeps its gamma: the value is only checked.
class CmdSetWindowBrightness : public TPlayerCommand<CmdSetWindowBrightness> {
public:
    static constexpr const char* kName = "setWindowBrightness";
    bool Run() override {
        // The cast to unsigned checks both ends with one comparison: -1 becomes 4294967295 and
        // fails like 201, while 0 to 200 pass. When ArgumentInt reports no value, the range test
        // is skipped and the command succeeds.
        if (ArgumentInt(*this, 0, m_brightness) && static_cast<uint32_t>(m_brightness) > kMaxBrightness) {
            if (GetLogLevel() > 0) Log(1, L"Window brightness is out of range.");
            return false;
        }
        return Execute();
    }
    bool Execute() override { return true; }

private:
    int32_t m_brightness = kFixedBrightness;
};

class CmdToggleWindowMode : public TPlayerCommand<CmdToggleWindowMode> {
public:
    static constexpr const char* kName = "toggleWindowMode";
    bool Run() override { return Execute(); }
    bool Execute() override {
        // Without a renderer there is nothing to toggle, and the command still succeeds.
        if (TRenderer* renderer = GetRenderer()) renderer->ToggleFullscreen();
        return true;
    }
};

class CmdGetWindowMode : public TPlayerCommand<CmdGetWindowMode> {
public:
    static constexpr const char* kName = "getWindowMode";
    bool Run() override { return Execute(); }
    bool Execute() override {
        TRenderer* renderer = GetRenderer();
        ReturnBool(renderer && renderer->IsFullscreen());
        return true;
    }
};

class CmdSetWindowSize : public TPlayerCommand<CmdSetWindowSize> {
public:
    static constexpr const char* kName = "setWindowSize";
    bool Run() override {
        ArgumentPoint(*this, 0, m_size);
        return Execute();
    }
    // Unlike the mode commands, this one fails as a command when there is no renderer or the
    // renderer refuses the size; no value is returned to the script.
    bool Execute() override {
        TRenderer* renderer = GetRenderer();
        return renderer && renderer->SetWindowSize(m_size.x, m_size.y);
    }

private:
    wxPoint m_size{0, 0};
};

class CmdGetCursorPos : public TPlayerCommand<CmdGetCursorPos> {
public:
    static constexpr const char* kName = "getCursorPos";
    bool Run() override { return Execute(); }
    bool Execute() override {
        TGameState* state = GetGameState();
        // Without a game state the script gets (0, 0), the same as a cursor really at that point.
        ReturnPoint(state ? state->GetMousePosition() : wxPoint(0, 0));
        return true;
    }
};

class CmdSetCursorPos : public TPlayerCommand<CmdSetCursorPos> {
public:
    static constexpr const char* kName = "setCursorPos";
    bool Run() override {
        ArgumentPoint(*this, 0, m_position);
        return Execute();
    }
    bool Execute() override {
        // MoveCursorTo takes game coordinates and converts them itself, so the position is passed
        // on unscaled. It reports nothing back, hence the command succeeds even when no game is
        // loaded and nothing moved.
        MoveCursorTo(m_position);
        return true;
    }

private:
    wxPoint m_position{0, 0};
};

// The comparison ignores case, so "shot.PNG" is accepted.
bool HasPngExtension(const wxString& path) {
    return wxFileName::GetExt(path).CmpNoCase(L"png") == 0;
}

// One command with three uses, chosen by its arguments: with a path it writes a picture file, with
// a true "clear" flag it releases the renderer's capture, and otherwise it has the renderer
// capture the screen. Run rejects bad combinations before Execute touches the renderer.
class CmdCreateScreenshot : public TPlayerCommand<CmdCreateScreenshot> {
public:
    static constexpr const char* kName = "createScreenshot";
    bool Run() override {
        m_hasTarget = false;
        if (ArgumentString(*this, 0, m_target)) {
            m_hasTarget = true;
            // NormalizePath rewrites m_target in place and an empty result marks a bad path, so
            // the script's own text is kept for the message.
            const wxString given = m_target;
            NormalizePath(m_target);
            if (m_target.IsEmpty()) {
                if (GetLogLevel() >= 0) Log(0, L"'%s' is not a valid path.", given.wc_str());
                return false;
            }
            // Tested on the normalized path, the one that will be written, rather than on the
            // script's text.
            if (!HasPngExtension(m_target)) {
                if (GetLogLevel() >= 0)
                    Log(0, L"Screenshot can only be saved to a file with .png file extension.");
                return false;
            }
        }
        TScriptValue* clear = nullptr;
        if (GetFlagValue(L"clear", &clear)) {
            // The flag's presence is enough to conflict with a path, even when its value is false.
            if (m_hasTarget) {
                if (GetLogLevel() >= 0)
                    Log(0, L"When the flag '%s' is specified the 'saveTo' Parameter is not allowed.",
                        L"clear");
                return false;
            }
            m_clear = clear->GetBool();
        }
        return Execute();
    }
    bool Execute() override {
        TRenderer* renderer = GetRenderer();
        // No renderer counts as success: no picture is made and nothing is logged here.
        if (!renderer) return true;
        if (m_hasTarget)
            SaveScreenshot(*renderer);
        else if (m_clear)
            renderer->ReleaseScreenCapture(true);
        else
            renderer->CaptureScreen(true);
        return true;
    }

private:
    // Captures into a local picture and writes it to m_target. Either step may fail, which shows
    // only in the log: the function returns nothing, so Execute still reports success.
    void SaveScreenshot(TRenderer& renderer) const {
        TPictureIO picture;
        if (!renderer.CaptureScreenTo(picture)) {
            if (GetLogLevel() >= 0) Log(0, L"Creating screenshot failed.");
            return;
        }
        if (!picture.SaveImage(m_target, false) && GetLogLevel() >= 0) Log(0, L"Saving screenshot failed.");
    }

    wxString m_target;
    bool m_hasTarget = false;
    bool m_clear = false;
};

// Codes for the property names a script may ask for. Their order differs from the name table in
// CmdGetProperty::Run, so a name's index there must not be used as a code.
enum TSystemProperty : int32_t {
    kPlatform,
    kSteamInitialized,
    kGalaxyInitialized,
    kGalaxyReady,
    kSystemLanguage,
    kSystemLanguageCode,
    kDisplayResolution,
    kEosInitialized,
    kEosReady
};

// A variable that is set but empty counts as not set.
bool LanguageVariableSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0';
}

// The detected language's name or code; "unknown" when the environment names
// none the table has, empty when it names none at all.
wxString SystemLanguage(bool code) {
    // Checked before detection so that "names no language" (empty) stays apart from "names one
    // that isn't known" ("unknown"). One filled variable of the two is enough to go on.
    if (!LanguageVariableSet("LANGUAGE") && !LanguageVariableSet("LANG")) return wxString();
    const int id = DetectUserLanguage();
    if (id <= 1) return L"unknown";
    return code ? GetLanguageCodeByIndex(id) : GetLanguageName(id);
}

class CmdGetProperty : public TPlayerCommand<CmdGetProperty> {
public:
    static constexpr const char* kName = "getProperty";
    bool Run() override {
        static const std::array<const wchar_t*, 9> names = {
            L"platform",        L"steam_initialized",    L"galaxy_initialized",
            L"galaxy_ready",    L"eos_initialized",      L"eos_ready",
            L"system_language", L"system_language_code", L"display_resolution"};
        // Runs parallel to names: entry i here is the code of name i. For example
        // "eos_initialized" is at index 4 in both tables, yet its code is 7. Adding a property
        // means inserting at the same place in both and raising both array sizes.
        static const std::array<int32_t, 9> codes = {
            kPlatform, kSteamInitialized, kGalaxyInitialized,  kGalaxyReady,      kEosInitialized,
            kEosReady, kSystemLanguage,   kSystemLanguageCode, kDisplayResolution};
        wxString name;
        ArgumentString(*this, 0, name);
        for (size_t i = 0; i < names.size(); ++i)
            if (name == wxString(names[i])) {
                // The name must match exactly, letter case included. Execute runs only after a
                // match; an unsupported name is logged and fails the command, so m_property never
                // reaches Execute with a code the script didn't ask for.
                m_property = codes[i];
                return Execute();
            }
        LogUnsupported(L"property", name);
        return false;
    }
    bool Execute() override {
        TGameState* state = GetGameState();
        const TGameClientSDK* clients = state ? state->GetGameClientSDK() : nullptr;
        // The state and client pointers are checked here once, and both Galaxy properties below
        // share the result.
        const bool galaxy = clients && clients->galaxy.IsInitialized();
        switch (m_property) {
        case kPlatform:
            ReturnString(L"linux");
            break;
        case kSteamInitialized:
            ReturnBool(clients && clients->steam.IsInitialized());
            break;
        // Galaxy reports its readiness only once initialised.
        case kGalaxyInitialized:
            ReturnBool(galaxy);
            break;
        case kGalaxyReady:
            ReturnBool(galaxy);
            break;
        case kSystemLanguage:
            ReturnString(SystemLanguage(false));
            break;
        case kSystemLanguageCode:
            ReturnString(SystemLanguage(true));
            break;
        case kDisplayResolution: {
            // This is the viewport's rectangle, position included, not only a width and height.
            // Without a game state a default TViewport stands in.
            const TViewport viewport = state != nullptr ? state->GetViewport() : TViewport();
            ReturnRect(TRect(viewport.x, viewport.y, viewport.width, viewport.height));
            break;
        }
        // The two eos codes have no case of their own and end here, so both answer false.
        default:
            ReturnBool(false);
            break;
        }
        return true;
    }

private:
    int32_t m_property = kPlatform;
};

class CmdReplaceGame : public TPlayerCommand<CmdReplaceGame> {
public:
    static constexpr const char* kName = "replaceGame";
    bool Run() override {
        ArgumentString(*this, 0, m_path);
        NormalizePath(m_path);
        return Execute();
    }
    // The game folder bounds the path (SwitchGame refuses a way out).
    bool Execute() override {
        TSavegames* savegames = GetSavegames();
        // The outcome is the command's own success: false when there is no savegame service or
        // SwitchGame refuses the path. No value is returned to the script.
        return savegames && savegames->SwitchGame(m_path, true);
    }

private:
    wxString m_path;
};

class CmdIsPointInsidePolygon : public TPlayerCommand<CmdIsPointInsidePolygon> {
public:
    static constexpr const char* kName = "isPointInsidePolygon";
    bool Run() override {
        ArgumentPoint(*this, 0, m_point);
        TScriptValue* polygon = nullptr;
        // Without a second argument the list stays empty, which Execute answers with false.
        if (GetArgument(1, &polygon)) m_polygon = polygon->GetPointList();
        return Execute();
    }
    bool Execute() override {
        // Fewer than three points enclose no area, so the size test answers false and keeps such
        // lists away from the geometry function.
        ReturnBool(m_polygon.size() >= 3 && IsPointInsidePolygon(m_point, m_polygon));
        return true;
    }

private:
    wxPoint m_point{0, 0};
    TPointList m_polygon;
};

const TPlayerCommandEntry kWindowEntries[] = {
    EntryOf<CmdSetWindowTitle>(),   EntryOf<CmdGetWindowBrightness>(), EntryOf<CmdSetWindowBrightness>(),
    EntryOf<CmdToggleWindowMode>(), EntryOf<CmdGetWindowMode>(),       EntryOf<CmdSetWindowSize>(),
    EntryOf<CmdGetCursorPos>(),     EntryOf<CmdSetCursorPos>(),        EntryOf<CmdCreateScreenshot>(),
    EntryOf<CmdGetProperty>(),      EntryOf<CmdReplaceGame>(),         EntryOf<CmdIsPointInsidePolygon>(),
};

} // namespace

// Hands out a view of the constant array above, which outlives every caller. Commands missing from
// that array aren't offered.
std::span<const TPlayerCommandEntry> WindowCommandEntries() {
    return kWindowEntries;
}

// Scales a point from the game's resolution to the viewport and then shifts it by the viewport's
// corner. For (640, 360) in a 1280 by 720 game shown in a 1920 by 1080 viewport at (100, 0), x is
// 0.5 * 1920 + 100 = 1060 and y is 0.5 * 1080 + 0 = 540.
wxPoint GameToWindowPosition(const wxPoint& position, const wxPoint& resolution, const TViewport& viewport) {
    // Keeps the divisions below from a zero or negative resolution; the viewport's corner is the
    // answer then.
    if (resolution.x <= 0 || resolution.y <= 0) return wxPoint(viewport.x, viewport.y);
    // The cast makes this a floating-point division; with integers, positions inside the
    // resolution would give 0. The fraction is dropped only after scaling, before the offset is
    // added.
    const double x = static_cast<double>(position.x) / resolution.x * viewport.width;
    const double y = static_cast<double>(position.y) / resolution.y * viewport.height;
    return wxPoint(static_cast<int32_t>(x) + viewport.x, static_cast<int32_t>(y) + viewport.y);
}

void MoveCursorTo(const wxPoint& position) {
    TGameState* state = GetGameState();
    // The game is needed for its resolution, so without one neither the cursor nor the event queue
    // is touched.
    if (!state || !state->GetGame()) return;
    const wxPoint resolution = state->GetGame()->GetGameObject().GetPoint(xn::GameWindowResolution);
    const wxPoint window = GameToWindowPosition(position, resolution, state->GetViewport());
    if (SDL_Window* gameWindow = state->GetWindow()) SDL_WarpMouseInWindow(gameWindow, window.x, window.y);
    SDL_Event event;
    // SDL_Event is a union, so clearing it whole leaves the motion fields not set below, such as
    // the relative movement and window id, at zero instead of stack remains.
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_MOUSEMOTION;
    // The event carries window coordinates, the converted ones, not the game position passed in.
    event.motion.x = window.x;
    event.motion.y = window.y;
    // Queued even when there is no window to warp in, so the event loop still learns the new
    // position. SDL copies the event, so the local may go out of scope.
    SDL_PushEvent(&event);
}
