/*
 * Writes the player's config.ini next to the output file, with the line naming the game file
 * first. A new file gets the template after that line; an existing one is renamed to a backup and
 * its lines are copied back, except old game-file lines.
 */
#include "build/PlayerConfigFile.h"

#include "platform/FileOperations.h"
#include "platform/TFileStream.h"
#include "platform/wxFileName.h"

#include <string>
#include <vector>

namespace {

const char* const kTemplate[] = {
    "# ",
    "# FULLSCREEN = {yes|no}",
    "# yes - starts the game in fullscreen",
    "# no - starts the game in a window",
    "FULLSCREEN = yes",
    "# ",
    "# RESOLUTION = {Auto|Desktop|Game}",
    "# Auto - wide-screen support is activated if a wide-screen display is detected",
    "# Desktop - current desktop resolution is used when game is started in full screen mode",
    "# Game - game is initialized with the resolution specified in the game",
    "RESOLUTION = desktop",
    "# ",
    "# INTRO = {yes|no}",
    "# yes - Show the intro movie on start-up",
    "# no - Don't show the intro movie",
    "# ",
    "# LANGUAGE = {German|English|...}",
    "# ",
    "# LOGLEVEL = {Info|Warning|Error}",
    "LOGLEVEL = info",
};

// A name with a space is quoted: My Game.kxx gives FILE = "My Game.kxx".
std::string GameFileLine(const wxString& name) {
    const std::string utf8 = name.ToUtf8();
    if (utf8.find(' ') == std::string::npos) return "FILE = " + utf8;
    return "FILE = \"" + utf8 + "\"";
}

// The player reads its keys in any letter case: a kept "File = ..." line
// would name the old game after the new one.
bool IsGameFileLine(const std::string& line) {
    if (line.size() < 4) return false;
    // Clearing bit 0x20 turns a lower-case ASCII letter into its capital, so 'f' (0x66) compares
    // as 'F' (0x46).
    for (size_t i = 0; i < 4; ++i)
        if ((line[i] & ~0x20) != "FILE"[i]) return false;
    return true;
}

// Accepts LF and CRLF. A final line break adds no empty line, so repeated rebuilds do not lengthen
// the file, while blank lines in between are kept.
std::vector<std::string> ReadLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Opened in binary mode so that "\r\n" reaches the file unchanged on every platform.
void WriteLines(const wxString& path, const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    TFileStream out;
    if (!out.Open(path, wxString(L"wb"))) return;
    out.Write(bytes.data(), bytes.size());
}

} // namespace

void WritePlayerConfig(const wxString& outputFile, const wxString& mainContainerName) {
    wxString path = outputFile;
    wxFileName::SetFullName(path, wxString(L"config.ini"));
    std::vector<std::string> lines{GameFileLine(mainContainerName)};
    if (!FileExists(path)) {
        lines.insert(lines.end(), std::begin(kTemplate), std::end(kTemplate));
        WriteLines(path, lines);
        return;
    }
    const wxString backup = path + L".bak";
    // The old backup goes first to free its name. If the rename then fails, nothing has been
    // written and the user's config.ini stays as it was.
    if (FileExists(backup)) RemoveFile(backup);
    if (!RenameFile(path, backup)) return;
    for (const std::string& line : ReadLines(ReadFileToString(backup.ToUtf8().c_str())))
        if (!IsGameFileLine(line)) lines.push_back(line);
    WriteLines(path, lines);
}
