/*
 * Reads "key = value" lines into a settings record, and writes the running game's settings back in
 * the same format. Reading splits a line at its "=", tries the named keys and then the preset
 * prefixes. Writing takes most values fresh from the sound system, the window, SDL and the game
 * object instead of the record, merges them into the lines of the existing file and swaps the
 * result in. Two marks shared by both directions decide whether the language and display keys are
 * written, so they must be set before the write. Nothing here clears them again.
 */
#include "game/control/ConfigFile.h"

#include "game/services/ControlHelpers.h"

#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/control/GameWindow.h"
#include "game/control/PlayerState.h"
#include "game/control/TGameControl.h"
#include "game/control/TPlayerSettings.h"
#include "platform/FileOperations.h"
#include "platform/Log.h"
#include "platform/TFileStream.h"
#include "platform/TStandardPaths.h"
#include "platform/TTextFile.h"
#include "render/renderer/TRenderer.h"
#include "render/renderer/WindowMode.h"
#include "sound/TSoundFFMPEG.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

// While a mark is false its keys are missing from the pairs to write, and lines the file already
// has for them are kept as they stand.
bool languageMark = false;
bool displayMark = false;

using TConfigPairs = std::vector<std::pair<wxString, wxString>>;

// Something is there, a file or not, readable or not.
bool PathTaken(const wxString& path) {
    // Zeroed first, because a mode of 0 is what counts as "nothing there"; the call's own result
    // is not used.
    TFileInfo info{};
    StatFile(path, info);
    return info.mode != 0;
}

// True for a file without lines as well. Each walk over the file begins with GetFirstLine, so the
// reader can walk the same file again afterwards.
bool HoldsOnlyEmptyLines(TTextFile& file) {
    for (int i = 0; i < file.GetLineCount(); ++i)
        if ((i == 0 ? file.GetFirstLine() : file.GetNextLine()).HasText()) return false;
    return true;
}

bool IsComment(const wxString& line) {
    return line.StartsWith(wxString(L"'")) || line.StartsWith(wxString(L"#"));
}

// The key runs to the first blank or "=", whichever comes first.
wxString KeyOf(const wxString& line, int equals) {
    // In "Intro = Yes" the blank is at 5 and the "=" at 6, so the key is the first 5 characters;
    // in "Intro=Yes" there is no blank and the "=" at 5 ends it. A line that begins with a blank
    // gives an empty key, which counts as unknown.
    const int blank = line.Find(wxString(L" "));
    return line.Left(blank >= 0 && blank < equals ? blank : equals);
}

// The value starts at the first non-blank after "=" (all of it when only
// blanks follow) and is trimmed.
wxString ValueOf(const wxString& line, int equals) {
    // For "Language =  German " the rest is "  German ", the loop stops at 2, and trimming "German
    // " leaves "German".
    wxString rest = line.Mid(equals + 1);
    size_t first = 0;
    while (first < rest.Len() && rest.GetChar(static_cast<int>(first)) == L' ')
        ++first;
    wxString value = first < rest.Len() ? rest.Mid(static_cast<int>(first)) : rest;
    return value.Trim();
}

bool Is(const wxString& key, const wchar_t* name) {
    return key.CmpNoCase(wxString(name)) == 0;
}

// The writer once wrote "Resizable" while the reader took "Resizeable";
// both spellings name one setting.
bool IsResizeKey(const wxString& key) {
    return Is(key, L"Resizeable") || Is(key, L"Resizable");
}

// Used when merging, so that a line spelled "Resizeable" is replaced by the "Resizable" pair and
// the file does not end up with both.
bool SameKey(const wxString& a, const wxString& b) {
    return a.CmpNoCase(b) == 0 || (IsResizeKey(a) && IsResizeKey(b));
}

// "Yes"/"No" and "Enabled"/"Disabled" in any case; false leaves the switch.
// Both forms are read for every switch, as files written by older players
// hold either.
void ReadSwitch(const wxString& value, bool& out) {
    if (Is(value, L"Yes") || Is(value, L"Enabled")) out = true;
    if (Is(value, L"No") || Is(value, L"Disabled")) out = false;
}

// The whole value a signed decimal number that is at most 100 as unsigned.
void ReadVolume(const wxString& value, uint64_t& out) {
    const std::string text = value.ToUtf8();
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text.c_str(), &end, 10);
    // The end pointer must reach the end of the text, so "75%" is refused. Empty text needs its
    // own test, since there the end pointer equals both the start and the end. A number too large
    // for long sets errno, which is why errno is cleared before the call.
    const bool whole = !text.empty() && end == text.c_str() + text.size() && errno == 0;
    // One comparison covers both bounds: -1 becomes a huge unsigned number and fails. A refused
    // value leaves the volume as it was.
    if (whole && static_cast<unsigned long>(number) <= 100) out = static_cast<uint64_t>(number);
}

// The names are compared without regard to case, so "dx11" gives 3. A name that is not in the
// table leaves the device unchanged.
void ReadDevice(const wxString& value, int32_t& device) {
    static const struct {
        const wchar_t* name;
        int32_t device;
    } devices[] = {{L"DX9", 2}, {L"DX11", 3}, {L"DX12", 6}, {L"OGL", 1}, {L"Metal", 5}};
    for (const auto& d : devices)
        if (Is(value, d.name)) device = d.device;
}

// Between the first and the last double quote of the line, when it has one.
wxString ReadFileName(const wxString& line, const wxString& value) {
    // Works on the whole line, so text after the closing quote is dropped. In File="ab" the quotes
    // are at 5 and 8, and the 8 - 5 - 1 = 2 characters between them are taken. With a single
    // quote, last equals first and the name is empty.
    const int first = line.Find(wxString(L"\""));
    if (first < 0) return value;
    int last = first;
    for (int i = first + 1; i < static_cast<int>(line.Len()); ++i)
        if (line.GetChar(i) == L'"') last = i;
    return line.Mid(first + 1, last > first ? last - first - 1 : 0);
}

// The prefixes and the "true" of a condition are matched with case, and any other condition text
// means false. A number is read as far as its digits go, so "12abc" gives 12 and "abc" gives 0.
// Entries are appended, so a key that occurs twice leaves two entries.
bool ReadPreset(const wxString& key, const wxString& value, TPlayerSettings& record) {
    if (key.StartsWith(wxString(L"VS_"))) {
        record.stringPresets.emplace_back(key.Mid(3).ToUtf8(), value.ToUtf8());
    } else if (key.StartsWith(wxString(L"V_"))) {
        record.valuePresets.emplace_back(
            key.Mid(2).ToUtf8(), static_cast<int32_t>(std::strtol(value.ToUtf8().c_str(), nullptr, 10)));
    } else if (key.StartsWith(wxString(L"C_"))) {
        record.conditionPresets.emplace_back(key.Mid(2).ToUtf8(), value == wxString(L"true"));
    } else {
        return false;
    }
    return true;
}

// One "key = value" line; false for a key that is neither named nor a preset.
bool ReadSetting(const wxString& line, const wxString& key, const wxString& value, TPlayerSettings& record,
                 bool firstRead) {
    if (Is(key, L"Language")) {
        record.Language = value;
        // Only the first read sets the mark. A later file still changes the value, but does not by
        // itself cause the key to be written.
        if (firstRead) languageMark = true;
    } else if (Is(key, L"SpeechLanguage")) {
        record.SpeechLanguage = value;
        if (firstRead) languageMark = true;
    } else if (Is(key, L"File")) {
        // Takes the raw line as well, because the quotes are searched for there.
        record.File = ReadFileName(line, value);
    } else if (Is(key, L"MusicVolume")) {
        ReadVolume(value, record.MusicVolume);
    } else if (Is(key, L"SoundVolume")) {
        ReadVolume(value, record.SoundVolume);
    } else if (Is(key, L"SpeechVolume")) {
        ReadVolume(value, record.SpeechVolume);
    } else if (Is(key, L"MovieVolume")) {
        ReadVolume(value, record.MovieVolume);
    } else if (Is(key, L"GlobalVolume")) {
        ReadVolume(value, record.GlobalVolume);
    } else if (Is(key, L"Fullscreen")) {
        if (firstRead) displayMark = true;
        ReadSwitch(value, record.Fullscreen);
    } else if (IsResizeKey(key)) {
        ReadSwitch(value, record.Resizeable);
    } else if (Is(key, L"Intro")) {
        ReadSwitch(value, record.Intro);
    } else if (Is(key, L"Resolution")) {
        if (firstRead) displayMark = true;
        // A bad value for a known key is logged, yet the line still counts as understood and does
        // not make ReadConfigFile return false. LogLevel is handled the same way.
        if (!ParseResolution(value, record.resolutionMode, record.width, record.height) && GetLogLevel() > 0)
            Log(1, L"Invalid value for parameter Resolution in config file.");
    } else if (Is(key, L"UseTextureCompression")) {
        ReadSwitch(value, record.UseTextureCompression);
    } else if (Is(key, L"LogLevel")) {
        if (!ParseLogLevel(value, record.LogLevel) && GetLogLevel() > 0)
            Log(1, L"Invalid value for parameter LogLevel in config file.");
    } else if (Is(key, L"LockCursor")) {
        ReadSwitch(value, record.LockCursor);
    } else if (Is(key, L"Device")) {
        ReadDevice(value, record.Device);
    } else if (Is(key, L"Password")) {
        record.Password = value;
    } else {
        // Presets are tried last, after the named keys; what has no known prefix either is an
        // unknown key.
        return ReadPreset(key, value, record);
    }
    return true;
}

// A line without "=" is logged; one that starts like the password key is
// logged without the rest, which may be a mistyped password.
wxString Shown(const wxString& line) {
    // "Password" has 8 letters, and comparing just those also hides lines such as "password: abc"
    // or "Passwordabc".
    const bool secret = line.Left(8).CmpNoCase(wxString(L"Password")) == 0;
    return secret ? wxString(L"Password...") : line;
}

void LogMissingEquals(const wxString& line) {
    if (GetLogLevel() < 0) return;
    Log(0, L"config.ini: Missing =: %s", Shown(line).wc_str());
}

const wchar_t* YesNo(bool on) {
    return on ? L"Yes" : L"No";
}

wxString Number(uint64_t value) {
    return wxString::Format(L"%d", static_cast<int>(value));
}

} // namespace

wxString CurrentResolutionText() {
    const TRenderer* renderer = GetRenderer();
    // Without a renderer both sizes are 0 and the text is "0x0". The comparison is with the
    // desktop of display 0.
    const int32_t width = renderer != nullptr ? renderer->SurfaceWidth() : 0;
    const int32_t height = renderer != nullptr ? renderer->SurfaceHeight() : 0;
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w == width && desktop.h == height)
        return wxString(L"desktop");
    return wxString::Format(L"%dx%d", width, height);
}

namespace {

void AddPresetPairs(const TTesObjRef& game, TPlayerSettings& record, TConfigPairs& pairs) {
    // The record's lists are rebuilt from the game's current values. Without clearing them, the
    // presets read at start-up would stay beside the new ones.
    record.conditionPresets.clear();
    record.valuePresets.clear();
    record.stringPresets.clear();
    TObjectVector objects;
    game.GetLinkObjects(xn::GameConfigConditions, 0, objects);
    for (const TTesObjRef& condition : objects) {
        const bool value = condition.GetBool(xn::ConditionValue);
        pairs.emplace_back(L"C_" + condition.GetName().ToWx(), wxString(value ? L"true" : L"false"));
        record.conditionPresets.emplace_back(condition.GetName().c_str(), value);
    }
    game.GetLinkObjects(xn::GameConfigValues, 0, objects);
    for (const TTesObjRef& value : objects) {
        const wxString text = value.GetStringWx(xn::ValueString);
        // The text decides the kind: a value "Score" without text and with the number 7 becomes
        // "V_Score = 7", while one with the text "high" becomes "VS_Score = high". ReadPreset
        // undoes this by cutting off 2 or 3 characters.
        if (text.HasText()) {
            pairs.emplace_back(L"VS_" + value.GetName().ToWx(), text);
            record.stringPresets.emplace_back(value.GetName().c_str(), text.ToUtf8());
        } else {
            const int32_t number = value.GetInt(xn::ValueInt);
            pairs.emplace_back(L"V_" + value.GetName().ToWx(), wxString::Format(L"%d", number));
            record.valuePresets.emplace_back(value.GetName().c_str(), number);
        }
    }
}

// The order of the pairs is the order in which missing keys are appended to the file. The sound
// system is used unchecked, as WriteConfigFile returns early without one. Intro and
// UseTextureCompression come from the record, and AddPresetPairs changes the record's preset
// lists.
TConfigPairs BuildPairs(TGameControl& control, TPlayerSettings& record) {
    TConfigPairs pairs;
    const TSoundFFMPEG& sound = *control.GetSound();
    pairs.emplace_back(L"MusicVolume", Number(sound.GetMusicVolume()));
    pairs.emplace_back(L"SoundVolume", Number(sound.GetSoundVolume()));
    pairs.emplace_back(L"SpeechVolume", Number(sound.GetSpeechVolume()));
    pairs.emplace_back(L"MovieVolume", Number(sound.GetMovieVolume()));
    pairs.emplace_back(L"GlobalVolume", Number(sound.GetGlobalVolume()));
    const TTesObjRef game = control.GetGame()->GetGameObject();
    if (languageMark) {
        pairs.emplace_back(L"Language", LinkedName(game, xn::GameStandardLanguage));
        if (!game.GetLink(xn::GameSpeechLanguage).IsEmpty())
            pairs.emplace_back(L"SpeechLanguage", LinkedName(game, xn::GameSpeechLanguage));
    }
    if (displayMark) {
        pairs.emplace_back(L"Fullscreen", YesNo(GetWindowMode(GameWindow) != 0));
        pairs.emplace_back(L"Resolution", CurrentResolutionText());
    }
    const bool resizable =
        GameWindow != nullptr && (SDL_GetWindowFlags(GameWindow) & SDL_WINDOW_RESIZABLE) != 0;
    pairs.emplace_back(L"Resizable", YesNo(resizable));
    pairs.emplace_back(L"Intro", YesNo(record.Intro));
    pairs.emplace_back(L"UseTextureCompression", record.UseTextureCompression ? L"Enabled" : L"Disabled");
    pairs.emplace_back(L"LogLevel", LogLevelName(GetLogLevel()));
    pairs.emplace_back(L"LockCursor", YesNo(SDL_GetRelativeMouseMode() == SDL_TRUE));
    AddPresetPairs(game, record, pairs);
    return pairs;
}

// A game value's text may hold line breaks (a name the player typed, say);
// written as they are they would end the line and start a key of their own.
wxString OneLine(wxString text) {
    // The text is a copy, so the pair itself stays unchanged. Each break character becomes one
    // blank: a name typed as "A", line feed, "B" is written as "A B".
    text.Replace(wxString(L"\r"), wxString(L" "));
    text.Replace(wxString(L"\n"), wxString(L" "));
    return text;
}

wxString PairLine(const std::pair<wxString, wxString>& pair) {
    return OneLine(pair.first) + L" = " + OneLine(pair.second);
}

// The old lines with the written keys replaced in place and the rest of the
// pairs appended in their order.
void MergeLines(TTextFile& old, TConfigPairs pairs, TTextFile& out) {
    // The pairs are taken by value because each one used is erased from them; what remains at the
    // end are the keys the file did not have.
    for (int i = 0; i < old.GetLineCount(); ++i) {
        const wxString line = i == 0 ? old.GetFirstLine() : old.GetNextLine();
        const int equals = line.Find(wxString(L"="));
        // Stays at the end for empty lines, comments and lines without "=", which are then copied
        // unchanged. So are lines with keys that are not among the pairs, such as File or
        // Password.
        auto match = pairs.end();
        if (line.HasText() && !IsComment(line) && equals >= 0) {
            const wxString key = KeyOf(line, equals);
            for (match = pairs.begin(); match != pairs.end() && !SameKey(match->first, key);)
                ++match;
        }
        if (match == pairs.end()) {
            out.AddLine(line);
            continue;
        }
        out.AddLine(PairLine(*match));
        pairs.erase(match);
    }
    for (const auto& pair : pairs)
        out.AddLine(PairLine(pair));
}

unsigned ModeOf(const wxString& path) {
    TFileInfo info{};
    StatFile(path, info);
    // The mask keeps the permission bits and drops the file type: 0100600 gives 0600, so the
    // replacement is no more readable than the old file. A file that does not exist yet gets 0644.
    return info.mode != 0 ? (info.mode & 0777) : 0644;
}

// Through a fresh file beside the target, moved over it in one step.
void ReplaceConfigFile(const wxString& path, TTextFile& lines) {
    // Created in the target's own folder, because a rename replaces a file in one step only within
    // one file system.
    const wxString temporary = CreateTempFile(path + L".", wxString(L".tmp"), ModeOf(path));
    if (temporary.IsEmpty()) return;
    bool written = lines.CreateAt(temporary) && lines.WriteAllLines();
    // Close stands first so that it runs even after a failed write, and a failing close counts as
    // a failed write too. Otherwise an incomplete file could be moved over the old one.
    written = lines.Close() && written;
    // If either the write or the move fails, the temporary file is removed and the old settings
    // file stays in place.
    if (!written || !RenameFile(temporary, path)) {
        if (!written && GetLogLevel() >= 0) Log(0, L"couldn't write %s", temporary.wc_str());
        RemoveFile(temporary);
    }
}

} // namespace

bool GetLanguageMark() {
    return languageMark;
}
void SetLanguageMark() {
    languageMark = true;
}
bool GetDisplayMark() {
    return displayMark;
}
void SetDisplayMark() {
    displayMark = true;
}

bool ReadConfigFile(const wxString& path, TPlayerSettings& record, bool firstRead, wxString* problem) {
    TTextFile file;
    // Tested apart from loading, so that a missing file gives just a level 2 note, while one that
    // is there but unreadable gives a warning.
    if (!PathTaken(path)) {
        if (GetLogLevel() > 1) Log(2, L"No config.ini in %s", path.wc_str());
        return false;
    }
    // A file that is there but gives no settings is worth a word: the game
    // it was to name, or the settings it was to keep, are not taken.
    if (!FileExists(path) || !file.Load(path)) {
        if (GetLogLevel() > 0) Log(1, L"The settings file '%s' cannot be read.", path.wc_str());
        return false;
    }
    if (GetLogLevel() > 1) Log(2, L"Loading from %s", path.wc_str());
    // An empty file is not a failure: the loop below finds nothing to refuse and the result is
    // true.
    if (HoldsOnlyEmptyLines(file) && GetLogLevel() > 0)
        Log(1, L"The settings file '%s' is empty.", path.wc_str());
    bool ok = true;
    for (int i = 0; i < file.GetLineCount(); ++i) {
        const wxString line = i == 0 ? file.GetFirstLine() : file.GetNextLine();
        // A comment sign counts only as the first character of the line; one after a value is part
        // of the value.
        if (line.IsEmpty() || IsComment(line)) continue;
        const int equals = line.Find(wxString(L"="));
        if (equals < 0) {
            LogMissingEquals(line);
            // The first problem is kept by testing for an empty string, so the caller has to pass
            // one in. The number counts from 1, and at most 60 characters of the line are quoted.
            if (problem != nullptr && problem->IsEmpty())
                *problem = wxString::Format(L"Line %d of '%s' is no \"key = value\" line: %s", i + 1, path.wc_str(),
                                            Shown(line).Left(60).wc_str());
            ok = false;
            continue;
        }
        // A refused line makes the result false for good, but reading goes on with the next one.
        if (!ReadSetting(line, KeyOf(line, equals), ValueOf(line, equals), record, firstRead)) ok = false;
    }
    return ok;
}

void WriteConfigFile() {
    TGameControl* control = GetGameControl();
    if (control == nullptr || control->GetSound() == nullptr) return;
    const TConfigPairs pairs = BuildPairs(*control, PlayerState().gameSettings);
    const wxString path = TStandardPaths().GetUserDataDir() + L"config.ini";
    TTextFile old;
    // A file that is there but cannot be read is left alone: rewriting it from
    // nothing would lose every line it holds.
    if (FileExists(path) && !old.Load(path)) {
        if (GetLogLevel() >= 0) Log(0, L"couldn't read %s", path.wc_str());
        return;
    }
    TTextFile merged;
    // When there is no file yet, the old text has no lines and the new file consists of the pairs
    // alone, in their order.
    MergeLines(old, pairs, merged);
    ReplaceConfigFile(path, merged);
}
