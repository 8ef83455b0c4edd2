#pragma once

// What the graphical console's lists and windows show, computed without
// widgets: the number text of a value row, the rows of the sound view, the
// new savegame slot, the Lua Errors stack rows, the level chosen and the
// line marked, the UI scale and the console's settings.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TConfigFile;
class TFFMPEGSoundItem;
struct LuaStackFrame;
namespace soundengine {
class AudioBus;
class AudioMixer;
} // namespace soundengine

// ValueInt's digits, then "." and two cut (not rounded) digits when the
// absolute fraction of ValueFloat exceeds 0.01. The sign is ValueInt's.
std::string ValueNumberText(int32_t valueInt, double valueFloat);

// One row of the sound view: its text and, for a sound, its state icon.
struct SoundRow {
    std::string text;
    std::string icon; // "play.png", "pause.png", "stop.png"; empty for others
};
// 3 spaces per depth.
std::string SoundRowIndent(int32_t depth);
SoundRow SoundItemRow(const TFFMPEGSoundItem& item);
// A bus tree, depth-first, parent first; a random container lists the
// instances it plays instead of its children. Null entries are skipped.
void AppendBusRows(const soundengine::AudioBus& bus, int32_t depth, std::vector<SoundRow>& rows);
void AppendMixerRows(const soundengine::AudioMixer& mixer, int32_t depth, std::vector<SoundRow>& rows);

// A new savegame's slot: the highest listed number plus 1 (0 for none),
// moved on past any number whose savegame file exists.
int32_t NewSavegameSlot(const std::vector<int32_t>& listed, const std::function<bool(int32_t)>& savegameExists);

// The stack list's text of a level; resolve names an object reference
// "(table,id)" (the name of an action part's action), empty when it does
// not resolve.
using ChunkNameResolver = std::function<std::string(const std::string& reference)>;
std::string StackRowText(const LuaStackFrame& frame, const ChunkNameResolver& resolve);
// The level shown first: row 2, or row 3 when row 2 is a C level and a
// row 3 exists; -1 with fewer than 3 rows.
int32_t ChooseStackLevel(const std::vector<std::string>& rows);
// The logical line marked for a level's line, or -1 for none (line 0 or
// less has no line to mark).
int32_t FailingLineMark(int32_t line);

// 1.5 on a display wider than 2300 pixels, else the window's display
// scale when at least 1.25, else 1.
float ConsoleUiScale(int32_t displayWidth, float displayScale);

struct ConsoleSettings {
    std::string font = "Consolas.ttf";
    std::string colors;
    int32_t fontSize = 15;
};
// From the editor's settings file; null or missing keys give the defaults.
ConsoleSettings ReadConsoleSettings(const TConfigFile* file);
