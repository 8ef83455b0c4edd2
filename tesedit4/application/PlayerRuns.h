#pragma once

// Test runs of the player: the argument vector that starts "tesplayer" from
// the editor's folder on the project, the next file of a numbered save
// sequence, and the start itself. Arguments are never joined into one
// command text, so a path or a scene name stays one argument whatever it
// holds.

#include "platform/wxString.h"

#include <string>
#include <vector>

class TConfigFile;

struct PlayerRunOptions {
    bool textureCompression = false;
    bool fullscreen = false;
    bool noSound = false;
    bool noVideos = false;
    std::string logLevel; // "error", "warning" or "info", any case; else none
};

// The options stored under "General/..."; missing keys keep the defaults.
PlayerRunOptions ReadPlayerRunOptions(const TConfigFile* settings);

// base (ending in "/") + "tesplayer", the options, the extra options (split
// at blanks: the profiler's "-deb 127.0.0.1:40001 -prof frame "), the
// project path, then "-sc" and the scene when scene is not empty.
std::vector<std::string> BuildPlayerCommandLine(const std::string& base, const PlayerRunOptions& options,
                                                const std::string& extraOptions,
                                                const std::string& projectPath, const std::string& scene);

// The project path with its file name's trailing number raised by one, at
// least four digits: adv.ked → adv0001.ked, adv9999.ked → adv10000.ked, an
// all-digit 2024.ked → 20025.ked (its first digit stays the prefix).
wxString NextSequencePath(const wxString& projectPath);

// The label of the sequence save entry: the translated caption, then the
// next file's name in quotes, shortened to 10 + "..." + 10 bytes when longer
// than 20.
std::string SequenceSaveLabel(const std::string& caption, const wxString& nextPath);

// Starts the player without waiting. False, and nothing started, when the
// program is missing or not executable, or the start failed. startedPid,
// when given, receives the player's process id (0 when unknown).
bool StartPlayer(const std::vector<std::string>& arguments, int* startedPid = nullptr);
// The arguments as one line for a message, each holding a blank quoted.
std::string DescribeArguments(const std::vector<std::string>& arguments);
