/*
 * Turns sound objects, Lua stack frames, numbers and settings into the plain text, icons and
 * choices that the console displays. The code keeps no state between calls: each result depends on
 * the arguments and on the objects or callbacks they lead to. The sound functions read live
 * objects without taking a lock themselves, so the caller must keep those objects stable during
 * the call. The tree functions append to the caller's vector, which lets several trees follow one
 * another in one list. The stack functions are linked by their text, since the level chosen
 * depends on how a row begins.
 */
#include "debug/ConsoleRows.h"

#include "debug/LuaExceptions.h"
#include "platform/TConfigFile.h"
#include "platform/wxString.h"
#include "sound/TFFMPEGSoundItem.h"
#include "sound/bus/AudioMixer.h"
#include "sound/bus/AudioSourceBus.h"
#include "sound/bus/Containers.h"
#include "sound/decoders/AudioDataSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Output is cut at 511 characters plus the terminator, so a very long path or name loses the
// numbers after it. The arguments go through C varargs: strings must be passed as const char*, and
// each type must match its format specifier.
template <class... Args> std::string Formatted(const char* format, Args... args) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

double Seconds(int32_t milliseconds) {
    return milliseconds / 1000.0;
}

} // namespace

// The digits are taken from the fraction one at a time: 3 with 3.758 gives "3", then 7, then 75 %
// 10 = 5, so "3.75". A fraction of 0.01 or less leaves the integer alone.
std::string ValueNumberText(int32_t valueInt, double valueFloat) {
    std::string text = std::to_string(valueInt);
    double whole = 0;
    const double fraction = std::fabs(std::modf(valueFloat, &whole));
    if (fraction <= 0.01) return text;
    text += '.';
    text += char('0' + int(fraction * 10) % 10);
    text += char('0' + int(fraction * 100) % 10);
    return text;
}

std::string SoundRowIndent(int32_t depth) {
    return std::string(size_t(std::max(depth, 0)) * 3, ' ');
}

SoundRow SoundItemRow(const TFFMPEGSoundItem& item) {
    // Without an output mixer the gain is neutral. The second number of the row is the product:
    // volume 0.5, fade 0.5 and mixer gain 0.8 show as 0.20.
    const float mixerGain = item.outputMixer != nullptr ? item.outputMixer->effectiveGain : 1.0f;
    SoundRow row;
    row.text = Formatted("%s %.2f %.2f %.1f %.1f %s %s ", item.path.ToUtf8().c_str(), double(item.volumePercent),
                         double(item.volumePercent * item.fadeFactor * mixerGain), Seconds(item.GetDuration()),
                         Seconds(item.GetPosition()), item.GetLoop() ? " loop" : "", "");
    if (item.fading)
        row.text += Formatted("%f %d/%d %f", double(item.fadeEnd), item.fadeElapsed, item.fadeDuration,
                              double(item.fadeFactor));
    // Paused wins over playing, so a sound reporting both gets the pause icon; stop is left for
    // one that is neither.
    row.icon = item.IsPlaying() && !item.paused ? "play.png" : item.paused ? "pause.png" : "stop.png";
    return row;
}

void AppendBusRows(const soundengine::AudioBus& bus, int32_t depth, std::vector<SoundRow>& rows) {
    const std::string indent = SoundRowIndent(depth);
    const auto* source = dynamic_cast<const soundengine::AudioSourceBus*>(&bus);
    SoundRow row;
    // Only a source bus that has a decoder can report duration and position; other buses end after
    // the four numbers.
    if (source != nullptr && source->decoder != nullptr)
        row.text = Formatted("%s%s %.2f %.2f %.2f %.2f %.1f %.1f", indent.c_str(), bus.name.c_str(), double(bus.gain),
                             double(bus.pitchFactor), double(bus.effectiveHighPass), double(bus.effectiveLowPass),
                             Seconds(source->decoder->GetDuration()), Seconds(source->decoder->GetPosition()));
    else
        row.text = Formatted("%s%s %.2f %.2f %.2f %.2f", indent.c_str(), bus.name.c_str(), double(bus.gain),
                             double(bus.pitchFactor), double(bus.effectiveHighPass), double(bus.effectiveLowPass));
    rows.push_back(std::move(row));
    const auto* random = dynamic_cast<const soundengine::RandomBus*>(&bus);
    const auto& below = random != nullptr ? random->instances : bus.children;
    for (const auto& child : below)
        if (child) AppendBusRows(*child, depth + 1, rows);
}

void AppendMixerRows(const soundengine::AudioMixer& mixer, int32_t depth, std::vector<SoundRow>& rows) {
    SoundRow row;
    row.text = Formatted("%sMixer: %s %.2f %.2f %.2f %.2f", SoundRowIndent(depth).c_str(), mixer.name.c_str(),
                         double(mixer.effectiveGain), double(mixer.effectivePitch), double(mixer.effectiveHighPass),
                         double(mixer.effectiveLowPass));
    rows.push_back(std::move(row));
    for (const auto& child : mixer.children)
        if (child) AppendMixerRows(*child, depth + 1, rows);
}

int32_t NewSavegameSlot(const std::vector<int32_t>& listed, const std::function<bool(int32_t)>& savegameExists) {
    // Gaps are not reused: with 0, 2 and 5 listed the search starts at 6, and goes to 7 if a file
    // for 6 exists.
    int32_t slot = listed.empty() ? 0 : *std::max_element(listed.begin(), listed.end()) + 1;
    while (savegameExists(slot))
        ++slot;
    return slot;
}

std::string StackRowText(const LuaStackFrame& frame, const ChunkNameResolver& resolve) {
    const std::string& source = frame.source;
    std::string text;
    if (source.empty())
        text = source;
    else if (source[0] == '#')
        text = source.substr(1);
    else if (source[0] == '=')
        text = "[C]";
    else if (source[0] == '@')
        text = source.substr(1);
    else if (source[0] == '(') {
        // An empty resolver must not be called, as std::function would throw; an empty result
        // falls back to the raw reference.
        text = resolve ? resolve(source) : std::string();
        if (text.empty()) text = source;
    } else
        text = source;
    if (!frame.name.empty()) text += ":" + frame.name;
    if (frame.line >= 0) text += ":" + std::to_string(frame.line);
    return text;
}

int32_t ChooseStackLevel(const std::vector<std::string>& rows) {
    if (rows.size() < 3) return -1;
    // The test is for a leading bracket, which is how StackRowText begins a C level ("[C]"). If
    // that text changes, this must follow.
    if (rows[2].rfind("[", 0) == 0 && rows.size() >= 4) return 3;
    return 2;
}

int32_t FailingLineMark(int32_t line) {
    return line >= 1 ? line - 1 : -1;
}

float ConsoleUiScale(int32_t displayWidth, float displayScale) {
    // Width is tested first, so a display 2560 pixels wide gets 1.5 even when its display scale is
    // 2.
    if (displayWidth > 2300) return 1.5f;
    return displayScale >= 1.25f ? displayScale : 1.0f;
}

ConsoleSettings ReadConsoleSettings(const TConfigFile* file) {
    ConsoleSettings settings;
    if (file == nullptr) return settings;
    wxString text;
    if (file->GetString(L"Settings/Font", text)) settings.font = text.ToUtf8();
    if (file->GetString(L"Settings/Colors", text)) settings.colors = text.ToUtf8();
    int size = 0;
    if (file->GetInt(L"Settings/FontSize", size)) settings.fontSize = size;
    return settings;
}
