#pragma once

// The settings the options dialog shows and writes, apart from its widgets:
// read from the settings store with the same defaults and fallbacks the
// editor starts with (the cached ones through LoadEditorSettingsFrom), and
// written back one setter per key, each saving the file, in a fixed order.
// Also the GUI languages of the editor's "xml" folder.

#include "datalayer/EditorOptions.h"
#include "platform/wxString.h"

#include <cstdint>
#include <string>
#include <vector>

class TConfigFile;

enum class PlayerLogLevel : int32_t { kNone = -1, kError = 0, kWarning = 1, kInfo = 2 };

struct OptionValues {
    // The sixteen cached ones; their defaults are the start-up's.
    TEditorOptions cached;
    bool ShowSelectionLabel = true;
    bool Debug = false;
    // The stored override is on when it is a floating-point value other than 0.
    bool OverrideDpi = false;
    // In hundredths, 100 to 400.
    int32_t DpiHundredths = 100;
    int32_t DefaultPause = 500;
    bool PlayerFullscreen = false;
    bool PlayerNoSound = false;
    bool PlayerNoVideos = false;
    // None unless one of the three is stored: the player started with F5
    // then gets no level of its own, and an OK that nobody picked a level
    // in must not give it one.
    PlayerLogLevel LogLevel = PlayerLogLevel::kNone;
    wxString LanguageFile = L"language.2.english.xml";
};

// currentScale: the UI scale the spinner starts at.
OptionValues ReadOptionValues(const TConfigFile& settings, float currentScale);
// Every key in order, each setter saving the file; then the cache.
void WriteOptionValues(TConfigFile& settings, const OptionValues& values, TEditorOptions& cache);

// Six lower-case hexadecimal digits, red first (red in the low byte).
std::string ColorToHexText(uint32_t color);
// "Error", "Warning" or "Info" without regard to case; else none, as the
// player's start reads any other text.
PlayerLogLevel ParseLogLevel(const wxString& text);

struct GuiLanguage {
    std::string file;
    std::string display;
};
// Every "language.*.*.xml" of the folder in listing order, named by the
// header's <language name="..."> within the first 199 bytes, else by the
// file name without "language." and ".xml".
std::vector<GuiLanguage> ListGuiLanguages(const wxString& folder);
