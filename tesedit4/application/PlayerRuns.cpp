/*
 * Prepares and starts test runs of the player and names the next file of a save sequence. Stored
 * settings become PlayerRunOptions, BuildPlayerCommandLine turns those into an argument vector
 * whose first element is the program, and StartPlayer checks and launches it. NextSequencePath and
 * SequenceSaveLabel work on names alone and touch no file.
 */
#include "application/PlayerRuns.h"

#include "platform/Process.h"
#include "platform/TConfigFile.h"
#include "platform/wxFileName.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>

namespace {

// Eighteen nines plus one still fit a long long; nineteen digits could overflow it.
constexpr size_t kCountedDigits = 18;

std::string Lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// False for absent settings, a missing key and a stored false alike.
bool Setting(const TConfigFile* settings, const wchar_t* key) {
    bool value = false;
    return settings != nullptr && settings->GetBool(wxString(key), value) && value;
}

void AppendWords(std::vector<std::string>& arguments, const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find(' ', start);
        const size_t stop = end == std::string::npos ? text.size() : end;
        // Skips the empty pieces between adjacent blanks and at the ends: "-prof frame " gives
        // "-prof" and "frame". Quotes have no meaning here.
        if (stop > start) arguments.push_back(text.substr(start, stop - start));
        start = stop + 1;
    }
}

} // namespace

PlayerRunOptions ReadPlayerRunOptions(const TConfigFile* settings) {
    PlayerRunOptions options;
    options.textureCompression = Setting(settings, L"General/TextureCompression");
    options.fullscreen = Setting(settings, L"General/PlayerFullscreen");
    options.noSound = Setting(settings, L"General/PlayerNoSound");
    options.noVideos = Setting(settings, L"General/PlayerNoVideos");
    wxString level;
    if (settings != nullptr && settings->GetString(wxString(L"General/PlayerLogLevel"), level))
        options.logLevel = level.ToUtf8();
    return options;
}

std::vector<std::string> BuildPlayerCommandLine(const std::string& base, const PlayerRunOptions& options,
                                                const std::string& extraOptions,
                                                const std::string& projectPath, const std::string& scene) {
    std::string program = base + "tesplayer";
    for (char& c : program)
        if (c == '\\') c = '/';
    std::vector<std::string> arguments{program};
    if (options.textureCompression) arguments.push_back("-tc");
    if (options.fullscreen) {
        arguments.push_back("-r");
        arguments.push_back("Desktop");
    } else {
        arguments.push_back("-w");
    }
    if (options.noSound) arguments.push_back("-ns");
    if (options.noVideos) arguments.push_back("-nv");
    const std::string level = Lower(options.logLevel);
    // Any other level, including an empty one, passes no "-ll" at all; "Warning" is passed as
    // "warning".
    if (level == "error" || level == "warning" || level == "info") {
        arguments.push_back("-ll");
        arguments.push_back(level);
    }
    AppendWords(arguments, extraOptions);
    arguments.push_back(projectPath);
    if (!scene.empty()) {
        arguments.push_back("-sc");
        arguments.push_back(scene);
    }
    return arguments;
}

wxString NextSequencePath(const wxString& projectPath) {
    if (projectPath.IsEmpty()) return wxString();
    const std::string path = projectPath.ToUtf8();
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    // A dot before the name belongs to a folder: "/a.b/adv" has no extension, and the number goes
    // at the end.
    if (dot == std::string::npos || dot < nameStart) dot = path.size();
    const std::string name = path.substr(nameStart, dot - nameStart);
    size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])) != 0)
        --digits;
    // A name of digits only keeps its first one as the prefix.
    if (digits == 0 && !name.empty()) digits = 1;
    // Eighteen digits at most are counted; those before stay in the prefix.
    if (name.size() - digits > kCountedDigits) digits = name.size() - kCountedDigits;
    const std::string prefix = name.substr(0, digits);
    const std::string tail = name.substr(digits);
    // The tail is empty for a name without a number, or of a single digit, and std::stoll throws
    // on empty text. So "adv" counts from 0 to "0001".
    const long long number = tail.empty() ? 0 : std::stoll(tail);
    char formatted[32];
    std::snprintf(formatted, sizeof formatted, "%04lld", number + 1);
    const std::string next = path.substr(0, nameStart) + prefix + formatted + path.substr(dot);
    return wxString::FromStdString(next);
}

std::string SequenceSaveLabel(const std::string& caption, const wxString& nextPath) {
    if (nextPath.IsEmpty()) return caption;
    std::string name = wxFileName::GetFullName(nextPath).ToUtf8();
    // The lengths are bytes of UTF-8, not characters; the end is kept because it holds the number
    // and the extension.
    if (name.size() > 20) name = name.substr(0, 10) + "..." + name.substr(name.size() - 10);
    return caption + " '" + name + "'";
}

bool StartPlayer(const std::vector<std::string>& arguments, int* startedPid) {
    // Cleared first, so the early returns below leave 0 and not an old id.
    if (startedPid != nullptr) *startedPid = 0;
    if (arguments.empty()) return false;
    const wxString program = wxString::FromStdString(arguments[0]);
    // Both tests are needed: a folder can also pass the X_OK check.
    if (!wxFileName::FileExists(program) || access(arguments[0].c_str(), X_OK) != 0) return false;
    return RunProcessArgs(arguments, startedPid) == 0;
}

std::string DescribeArguments(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) line += ' ';
        // For reading only: quotes inside an argument aren't escaped, so the line can't be split
        // back reliably.
        line += argument.find(' ') == std::string::npos ? argument : "\"" + argument + "\"";
    }
    return line;
}
