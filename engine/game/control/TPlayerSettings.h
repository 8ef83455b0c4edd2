#pragma once

// The player's user-facing settings as config.ini holds them, the marks that
// tell which of them the command line gave, and the rule by which a settings
// file refines the settings start-up works with.

#include "platform/wxString.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

enum TResolutionMode : int32_t {
    kResolutionGame = 0,
    kResolutionAuto = 1,
    kResolutionDesktop = 2,
    kResolutionSize = 3
};

struct TPlayerSettings {
    wxString File;
    bool Fullscreen = true;
    bool Resizeable = false;
    bool Intro = true;
    int32_t resolutionMode = kResolutionAuto;
    int32_t width = 1280;
    int32_t height = 720;
    int32_t LogLevel = 1;
    wxString Language;
    wxString SpeechLanguage;
    uint64_t MusicVolume = 100;
    uint64_t SoundVolume = 100;
    uint64_t SpeechVolume = 100;
    uint64_t MovieVolume = 100;
    uint64_t GlobalVolume = 100;
    bool UseTextureCompression = false;
    int32_t Device = 0; // 1 OpenGL; 2, 3, 6 Direct3D 9, 11, 12; 4 Vulkan; 5 Metal
    bool LockCursor = false;
    wxString Password;
    std::vector<std::pair<std::string, bool>> conditionPresets;     // "C_" keys
    std::vector<std::pair<std::string, int32_t>> valuePresets;      // "V_" keys
    std::vector<std::pair<std::string, std::string>> stringPresets; // "VS_" keys
};

// Which settings the command line gave; a given setting is not taken from a
// settings file.
struct TCommandLineMarks {
    bool window = false;      // "w"
    bool resizeable = false;  // "re"
    bool compression = false; // "tc"
    bool noSounds = false;    // "ns"
    bool noVideos = false;    // "nv"
    bool resolution = false;  // "r"
    bool logLevel = false;    // "ll"
    bool logFile = false;     // "lf"
    bool language = false;    // "l"
};

// What start-up works with while it runs: the settings made from the
// defaults, the command line and the two files.
struct TWorkingSettings {
    TPlayerSettings settings;
    TCommandLineMarks given;
    int64_t savegameNumber = -1;
    int32_t startupLogLevel = 2;
};

// Takes the file's settings that the command line did not give. The device is
// taken from the start-up file only.
void MergeSettings(TWorkingSettings& working, const TPlayerSettings& file, bool startupFile);

// "Error" 0, "Warning" 1, "Info" 2, "Max" 3, any case; false leaves level.
bool ParseLogLevel(const wxString& text, int32_t& level);
// 0 "Error", 2 "Info", 3 "Max", anything else "Warning".
const wchar_t* LogLevelName(int32_t level);

// "Desktop", "Game", "Auto" (any case), or digits, a lower-case 'x' and
// digits with nothing else (mode 3 with that size). False leaves the outputs.
bool ParseResolution(const wxString& text, int32_t& mode, int32_t& width, int32_t& height);
