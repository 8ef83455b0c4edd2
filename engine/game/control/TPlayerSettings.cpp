/*
 * Parses the log level and resolution texts and folds a settings file's values into the settings
 * start-up works with. A parser that returns false leaves the caller's outputs as they were, so a
 * default set beforehand survives bad text. MergeSettings takes a marked value from no file, which
 * lets the command line win; apart from Device, an unmarked value from a later merge replaces that
 * of an earlier one.
 */
#include "game/control/TPlayerSettings.h"

namespace {

// Digits only, at least one, and the value fits an int.
bool ParseDigits(const wxString& text, int32_t& value) {
    // Nine digits give at most 999999999, so the sum below cannot overflow. The limit counts
    // characters, so ten are refused even with leading zeros.
    if (text.IsEmpty() || text.Len() > 9) return false;
    int32_t result = 0;
    for (size_t i = 0; i < text.Len(); ++i) {
        wchar_t c = text.GetChar(static_cast<int>(i));
        if (c < L'0' || c > L'9') return false;
        result = result * 10 + (c - L'0');
    }
    value = result;
    return true;
}

// Decimal digits, a lower-case "x", decimal digits, and nothing else.
bool ParseSize(const wxString& text, int32_t& width, int32_t& height) {
    const int x = text.Find(wxString(L"x"));
    // "1280x720" splits at 4 into "1280" and "720". A second "x" lands in the right part and fails
    // there. With "1280x" the width is already written when the height fails.
    return x >= 0 && ParseDigits(text.Left(x), width) && ParseDigits(text.Mid(x + 1), height);
}

} // namespace

void MergeSettings(TWorkingSettings& working, const TPlayerSettings& file, bool startupFile) {
    TPlayerSettings& s = working.settings;
    const TCommandLineMarks& given = working.given;
    if (!given.window) s.Fullscreen = file.Fullscreen;
    if (!given.resizeable) s.Resizeable = file.Resizeable;
    s.Intro = file.Intro;
    if (!given.resolution) {
        s.resolutionMode = file.resolutionMode;
        s.width = file.width;
        s.height = file.height;
    }
    if (!given.logLevel) s.LogLevel = file.LogLevel;
    // A language taken from the file empties SpeechLanguage, so one set earlier does not stay
    // beside the new language.
    if (!given.language) {
        s.Language = file.Language;
        s.SpeechLanguage.Clear();
    }
    s.MusicVolume = file.MusicVolume;
    s.SoundVolume = file.SoundVolume;
    s.SpeechVolume = file.SpeechVolume;
    s.MovieVolume = file.MovieVolume;
    s.GlobalVolume = file.GlobalVolume;
    if (!given.compression) s.UseTextureCompression = file.UseTextureCompression;
    if (startupFile) s.Device = file.Device;
    s.LockCursor = file.LockCursor;
}

bool ParseLogLevel(const wxString& text, int32_t& level) {
    // The position in this array is the level itself, so the order matters.
    static const wchar_t* const names[] = {L"Error", L"Warning", L"Info", L"Max"};
    for (int32_t i = 0; i < 4; ++i) {
        if (text.CmpNoCase(wxString(names[i])) == 0) {
            level = i;
            return true;
        }
    }
    return false;
}

const wchar_t* LogLevelName(int32_t level) {
    switch (level) {
    case 0:
        return L"Error";
    case 2:
        return L"Info";
    case 3:
        return L"Max";
    default:
        return L"Warning";
    }
}

bool ParseResolution(const wxString& text, int32_t& mode, int32_t& width, int32_t& height) {
    static const struct {
        const wchar_t* name;
        int32_t mode;
    } named[] = {{L"Desktop", kResolutionDesktop}, {L"Game", kResolutionGame}, {L"Auto", kResolutionAuto}};
    for (const auto& n : named) {
        if (text.CmpNoCase(wxString(n.name)) == 0) {
            mode = n.mode;
            return true;
        }
    }
    // Locals take the size because ParseSize can write the width and still fail; a named mode
    // above leaves both sizes untouched.
    int32_t w = 0, h = 0;
    if (!ParseSize(text, w, h)) return false;
    mode = kResolutionSize;
    width = w;
    height = h;
    return true;
}
