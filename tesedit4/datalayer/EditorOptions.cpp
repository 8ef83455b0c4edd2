/*
 * Fills the one process-wide options object from the settings store and gives tables their
 * colours. LoadEditorSettings fetches the store and hands it, with the shared object, to
 * LoadEditorSettingsFrom, which resets the options and then reads them key by key through the
 * small Read helpers. The list of used action parts is outside that reset: it survives a reload
 * and grows by what the store holds. Table colours take a path of their own, from table index to
 * name and from the name through the caller's lookup.
 */
#include "datalayer/EditorOptions.h"

#include "datalayer/EditorData.h"
#include "files/ValueText.h"
#include "platform/TColor.h"
#include "platform/TConfigFile.h"
#include "platform/wxString.h"

namespace {

// Red ends up in the lowest byte: red 0x12, green 0x34 and blue 0x56 give 0x563412.
uint32_t Pack(const TColor& c) {
    return uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16;
}

// A stored text that is not six hexadecimal digits gives the fallback, which
// is not always the default.
void ReadColour(const TConfigFile& settings, const wchar_t* key, const wchar_t* preset, uint32_t fallback,
                uint32_t& out) {
    wxString text;
    settings.GetString(key, text, preset);
    TColor colour;
    out = ParseHexColor(text, colour) ? Pack(colour) : fallback;
}

// The caller passes an option that the reset has just set to its default, so no default is named
// here.
void ReadBool(const TConfigFile& settings, const wchar_t* key, bool& out) { settings.GetBool(key, out); }
void ReadInt(const TConfigFile& settings, const wchar_t* key, int& out) { settings.GetInt(key, out); }

// Empty parts are kept: "a,,b" gives three parts, and an empty text gives one empty part, so the
// result has at least one element.
std::vector<wxString> Split(const wxString& text, wchar_t separator) {
    std::vector<wxString> parts;
    wxString part;
    for (size_t i = 0; i < text.Len(); ++i) {
        const wchar_t c = text.wc_str()[i];
        if (c == separator) {
            parts.push_back(part);
            part.Clear();
        } else {
            part += c;
        }
    }
    // The last part has no separator behind it and would be lost without this.
    parts.push_back(part);
    return parts;
}

// Tokens "id/count"; anything else is skipped without a message.
void ReadUsedActionParts(const TConfigFile& settings, TEditorOptions& options) {
    wxString text;
    if (!settings.GetString(L"General/UsedActionParts", text)) return;
    for (const wxString& token : Split(text, L',')) {
        if (token.IsEmpty()) continue;
        const std::vector<wxString> parts = Split(token, L'/');
        long id = 0, count = 0;
        // "12/3" is stored as {12, 3}, while "12" and "1/2/3" fail the size test. That test has to
        // come first, because the two reads after it index the parts.
        if (parts.size() != 2 || !parts[0].ToLong(id, 10) || !parts[1].ToLong(count, 10)) continue;
        options.UsedActionParts.emplace_back(static_cast<int32_t>(id), static_cast<int64_t>(count));
    }
}

} // namespace

TEditorOptions& EditorSettings() {
    static TEditorOptions options;
    return options;
}

void LoadEditorSettingsFrom(const TConfigFile& settings, TEditorOptions& options) {
    // Set aside because the assignment below replaces the whole structure, this list included.
    std::vector<std::pair<int32_t, int64_t>> used = std::move(options.UsedActionParts);
    options = TEditorOptions();
    options.UsedActionParts = std::move(used);
    ReadBool(settings, L"General/ShowActionPartSelector", options.ShowActionPartSelector);
    ReadBool(settings, L"General/ShowVolumesInPercent", options.ShowVolumesInPercent);
    ReadBool(settings, L"General/AutoZoomPaintBox", options.AutoZoomPaintBox);
    ReadBool(settings, L"General/ZoomStepSizeDouble", options.ZoomStepSizeDouble);
    ReadInt(settings, L"General/ZoomStepSize", options.ZoomStepSize);
    ReadInt(settings, L"General/ScrollStepSize", options.ScrollStepSize);
    ReadInt(settings, L"General/DirectionStepSize", options.DirectionStepSize);
    ReadBool(settings, L"General/AutoSetObjectCenter", options.AutoSetObjectCenter);
    ReadBool(settings, L"General/AutoCreateTextActionPart", options.AutoCreateTextActionPart);
    ReadBool(settings, L"General/ShowPathAsToolTip", options.ShowPathAsToolTip);
    ReadInt(settings, L"General/ShowSelectionDelay", options.ShowSelectionDelay);
    ReadBool(settings, L"General/AskDelete", options.AskDelete);
    ReadColour(settings, L"General/ActiveColor1", L"FFFFFF", 0xFFFFFF, options.ActiveColor1);
    ReadColour(settings, L"General/ActiveColor2", L"000000", 0x000000, options.ActiveColor2);
    // Preset and fallback differ here: a text that does not parse gives white, not the grey of the
    // preset.
    ReadColour(settings, L"General/InactiveColor1", L"808080", 0xFFFFFF, options.InactiveColor1);
    ReadColour(settings, L"General/InactiveColor2", L"000000", 0x000000, options.InactiveColor2);
    ReadColour(settings, L"General/PointColor", L"FFFFFF", 0xFFFFFF, options.PointColor);
    ReadUsedActionParts(settings, options);
}

void LoadEditorSettings() {
    TEditorOptions& options = EditorSettings();
    if (const TConfigFile* settings = GetEditorSettings()) {
        LoadEditorSettingsFrom(*settings, options);
        return;
    }
    // Without a store the same reset applies, and the list is carried over in the same way.
    std::vector<std::pair<int32_t, int64_t>> used = std::move(options.UsedActionParts);
    options = TEditorOptions();
    options.UsedActionParts = std::move(used);
}

const char* TableColourName(int32_t tableIndex) {
    switch (tableIndex) {
    case 0:
    case 9:
        return "characters";
    case 1:
    case 2:
        return "interfaces";
    case 3:
        return "fonts";
    case 4:
        return "scenes";
    case 6:
        return "items";
    case 7:
    case 10:
    case 20:
        return "actions";
    case 14:
        return "texts";
    case 15:
        return "cursors";
    case 23:
        return "particles";
    case 30:
        return "scripts";
    // Indexes without a name of their own, such as 5 or -1, share "item", which is a different
    // name from the "items" of table 6.
    default:
        return "item";
    }
}

uint32_t GetTableColour(int32_t tableIndex, const TSkinColourLookup& skin) {
    // Calling an empty std::function would throw, so a missing lookup gives 0, which is black in
    // this packing.
    return skin ? skin(TableColourName(tableIndex)) : 0;
}
