// The editor options read from "teseditor.ini" at start-up, and the skin
// colour names of the tables. A colour holds red in bits 0-7, green in bits
// 8-15 and blue in bits 16-23.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TConfigFile;

struct TEditorOptions {
    bool ShowActionPartSelector = true;
    bool ShowVolumesInPercent = false;
    bool AutoZoomPaintBox = true;
    bool ZoomStepSizeDouble = false;
    int ZoomStepSize = 10;
    int ScrollStepSize = 20;
    int DirectionStepSize = 45;
    bool AutoSetObjectCenter = true;
    bool AutoCreateTextActionPart = false;
    bool ShowPathAsToolTip = false;
    int ShowSelectionDelay = 0;
    bool AskDelete = false;
    uint32_t ActiveColor1 = 0xFFFFFF;
    uint32_t ActiveColor2 = 0x000000;
    uint32_t InactiveColor1 = 0x808080;
    uint32_t InactiveColor2 = 0x000000;
    uint32_t PointColor = 0xFFFFFF;
    // {action-part command id, use count}
    std::vector<std::pair<int32_t, int64_t>> UsedActionParts;
};

TEditorOptions& EditorSettings();

// Sets every option to its default, then reads what the settings store holds
// (GetEditorSettings; none: the defaults stay). The used action parts are
// appended to.
void LoadEditorSettings();
void LoadEditorSettingsFrom(const TConfigFile& settings, TEditorOptions& options);

// The skin's colour name of a table ("scenes", "items", ... "item").
const char* TableColourName(int32_t tableIndex);
// What the skin defines for the table's colour name; the lookup gives 0 for a
// name the skin lacks.
using TSkinColourLookup = std::function<uint32_t(const std::string& name)>;
uint32_t GetTableColour(int32_t tableIndex, const TSkinColourLookup& skin);
