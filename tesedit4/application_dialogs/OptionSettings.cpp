/*
 * Carries the options between the settings store, an OptionValues and the editor's cache, and
 * lists the GUI language files. ReadOptionValues fills the values for the dialog;
 * WriteOptionValues takes them back, stores key after key, and only then copies the cached part.
 * The log level passes through ParseLogLevel on the way in and LogLevelText on the way out, so a
 * new level needs a case in both. Listing languages shares nothing with this and only reads files.
 */
#include "application_dialogs/OptionSettings.h"

#include "platform/TConfigFile.h"
#include "platform/TDir.h"
#include "platform/TFileStream.h"

#include <cstdio>
#include <cstring>

namespace {

// Upper limit of what HeaderName reads of a file; a mark that starts later is not found and the
// fallback is used.
constexpr size_t kHeaderBytes = 199;
constexpr const char* kHeaderMark = "<language name=\"";

// Each write saves at once, as the settings store's setters promise.
void Put(TConfigFile& settings, const wchar_t* key, bool value) {
    settings.SetBool(key, value);
    settings.Save();
}

void PutInt(TConfigFile& settings, const wchar_t* key, int value) {
    settings.SetInt(key, value);
    settings.Save();
}

void PutText(TConfigFile& settings, const wchar_t* key, const wxString& value) {
    settings.SetString(key, value);
    settings.Save();
}

// Only the low three bytes reach the file, as text and not as a number.
void PutColor(TConfigFile& settings, const wchar_t* key, uint32_t color) {
    PutText(settings, key, wxString::FromStdString(ColorToHexText(color)));
}

// Null for kNone, which tells WriteOptionValues to leave the stored key alone.
const wchar_t* LogLevelText(PlayerLogLevel level) {
    switch (level) {
    case PlayerLogLevel::kError:
        return L"Error";
    case PlayerLogLevel::kWarning:
        return L"Warning";
    case PlayerLogLevel::kInfo:
        return L"Info";
    default:
        return nullptr;
    }
}

// The fallback serves a file that cannot be opened and one without the mark. An empty name in the
// header is still a name and comes back as an empty string.
std::string HeaderName(const wxString& path, const std::string& fallback) {
    FILE* file = std::fopen(path.ToUtf8().c_str(), "rb");
    if (file == nullptr) return fallback;
    char bytes[kHeaderBytes + 1] = {};
    const size_t read = std::fread(bytes, 1, kHeaderBytes, file);
    std::fclose(file);
    // At most 199 bytes were read, so the index stays inside the 200-byte buffer; the string
    // searches below rely on this zero.
    bytes[read] = 0;
    const char* mark = std::strstr(bytes, kHeaderMark);
    if (mark == nullptr) return fallback;
    const char* name = mark + std::strlen(kHeaderMark);
    const char* end = std::strchr(name, '"');
    // Without a closing quote in the bytes read, the name ends where the reading did.
    return end != nullptr ? std::string(name, end) : std::string(name);
}

} // namespace

std::string ColorToHexText(uint32_t color) {
    char text[8];
    // Shifts bind tighter than the mask, so each argument is one byte, lowest first: 0x112233
    // gives "332211". A fourth byte is dropped.
    std::snprintf(text, sizeof text, "%02x%02x%02x", color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
    return text;
}

PlayerLogLevel ParseLogLevel(const wxString& text) {
    wxString lower = text;
    lower.MakeLower();
    if (lower == L"error") return PlayerLogLevel::kError;
    if (lower == L"info") return PlayerLogLevel::kInfo;
    if (lower == L"warning") return PlayerLogLevel::kWarning;
    return PlayerLogLevel::kNone;
}

OptionValues ReadOptionValues(const TConfigFile& settings, float currentScale) {
    OptionValues values;
    LoadEditorSettingsFrom(settings, values.cached);
    settings.GetBool(L"General/ShowSelectionLabel", values.ShowSelectionLabel);
    settings.GetBool(L"General/Debug", values.Debug);
    double dpi = 0;
    // Stored 0 counts as no override, which is what WriteOptionValues stores when the box is off.
    values.OverrideDpi = settings.GetDouble(L"General/DPI", dpi) && dpi != 0;
    // Taken from the scale in use, not from the stored number, and cut rather than rounded: 1.257
    // gives 125.
    values.DpiHundredths = int32_t(currentScale * 100);
    settings.GetInt(L"General/DefaultPause", values.DefaultPause);
    settings.GetBool(L"General/PlayerFullscreen", values.PlayerFullscreen);
    settings.GetBool(L"General/PlayerNoSound", values.PlayerNoSound);
    settings.GetBool(L"General/PlayerNoVideos", values.PlayerNoVideos);
    wxString level;
    // With no stored level the value keeps its default, kNone.
    if (settings.GetString(L"General/PlayerLogLevel", level)) values.LogLevel = ParseLogLevel(level);
    settings.GetString(L"General/LanguageFile", values.LanguageFile, L"language.2.english.xml");
    return values;
}

void WriteOptionValues(TConfigFile& settings, const OptionValues& values, TEditorOptions& cache) {
    const TEditorOptions& o = values.cached;
    // 150 hundredths are stored as 1.5. Switching the override off stores 0, so the number itself
    // is not kept.
    settings.SetDouble(L"General/DPI", values.OverrideDpi ? values.DpiHundredths / 100.0 : 0.0);
    settings.Save();
    PutInt(settings, L"General/DefaultPause", values.DefaultPause);
    PutText(settings, L"General/LanguageFile", values.LanguageFile);
    Put(settings, L"General/AutoZoomPaintBox", o.AutoZoomPaintBox);
    Put(settings, L"General/ShowVolumesInPercent", o.ShowVolumesInPercent);
    Put(settings, L"General/ZoomStepSizeDouble", o.ZoomStepSizeDouble);
    PutInt(settings, L"General/ZoomStepSize", o.ZoomStepSize);
    PutInt(settings, L"General/ScrollStepSize", o.ScrollStepSize);
    PutInt(settings, L"General/DirectionStepSize", o.DirectionStepSize);
    Put(settings, L"General/AutoSetObjectCenter", o.AutoSetObjectCenter);
    Put(settings, L"General/AutoCreateTextActionPart", o.AutoCreateTextActionPart);
    Put(settings, L"General/ShowPathAsToolTip", o.ShowPathAsToolTip);
    Put(settings, L"General/AskDelete", o.AskDelete);
    Put(settings, L"General/Debug", values.Debug);
    PutColor(settings, L"General/ActiveColor1", o.ActiveColor1);
    PutColor(settings, L"General/ActiveColor2", o.ActiveColor2);
    PutColor(settings, L"General/InactiveColor1", o.InactiveColor1);
    PutColor(settings, L"General/InactiveColor2", o.InactiveColor2);
    PutColor(settings, L"General/PointColor", o.PointColor);
    Put(settings, L"General/PlayerFullscreen", values.PlayerFullscreen);
    Put(settings, L"General/PlayerNoSound", values.PlayerNoSound);
    Put(settings, L"General/PlayerNoVideos", values.PlayerNoVideos);
    // With kNone nothing is written, so a text already stored under the key stays as it was.
    if (const wchar_t* level = LogLevelText(values.LogLevel)) PutText(settings, L"General/PlayerLogLevel", level);
    Put(settings, L"General/ShowActionPartSelector", o.ShowActionPartSelector);
    Put(settings, L"General/ShowSelectionLabel", values.ShowSelectionLabel);
    // The rest of the cache (used parts, selection delay) is not the dialog's.
    cache.AutoZoomPaintBox = o.AutoZoomPaintBox;
    cache.ShowActionPartSelector = o.ShowActionPartSelector;
    cache.ShowVolumesInPercent = o.ShowVolumesInPercent;
    cache.ZoomStepSizeDouble = o.ZoomStepSizeDouble;
    cache.AutoSetObjectCenter = o.AutoSetObjectCenter;
    cache.AutoCreateTextActionPart = o.AutoCreateTextActionPart;
    cache.ShowPathAsToolTip = o.ShowPathAsToolTip;
    cache.AskDelete = o.AskDelete;
    cache.ZoomStepSize = o.ZoomStepSize;
    cache.ScrollStepSize = o.ScrollStepSize;
    cache.DirectionStepSize = o.DirectionStepSize;
    // The masks cut the colours to the three bytes PutColor stored, so the cache agrees with the
    // file: 0xFF112233 becomes 0x112233.
    cache.ActiveColor1 = o.ActiveColor1 & 0xFFFFFF;
    cache.ActiveColor2 = o.ActiveColor2 & 0xFFFFFF;
    cache.InactiveColor1 = o.InactiveColor1 & 0xFFFFFF;
    cache.InactiveColor2 = o.InactiveColor2 & 0xFFFFFF;
    cache.PointColor = o.PointColor & 0xFFFFFF;
}

// A folder that cannot be opened gives an empty list, not an error.
std::vector<GuiLanguage> ListGuiLanguages(const wxString& folder) {
    std::vector<GuiLanguage> languages;
    TDir dir;
    if (!dir.Open(folder)) return languages;
    wxString name;
    for (bool more = dir.GetFirst(name, L"language.*.*.xml", TDir::kFiles); more; more = dir.GetNext(name)) {
        const std::string file = name.ToUtf8();
        // 13 is the length of "language." (9) plus ".xml" (4): "language.2.english.xml" has 22
        // characters, so 9 are taken from position 9, "2.english". The size test keeps the
        // unsigned subtraction from wrapping round on a short name.
        const std::string byName = file.size() > 13 ? file.substr(9, file.size() - 13) : std::string();
        languages.push_back({file, HeaderName(folder + L"/" + name, byName)});
    }
    return languages;
}
