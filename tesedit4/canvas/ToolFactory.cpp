/*
 * Turns a tool's name into a new tool object and hands name=value settings to an existing one.
 * Creation searches a constant table whose rows pair a name with a maker function, so a further
 * tool needs only its include and a row. Parameter texts are applied in list order, and a
 * malformed one does not stop those after it.
 */
#include "canvas/ToolFactory.h"

#include <cstring>

#include "canvas/TGraphicsTool.h"
#include "canvas/TCurveTool.h"
#include "canvas/TFontTool.h"
#include "canvas/TLoadGraphicTool.h"
#include "canvas/TObjectsTool.h"
#include "canvas/TPolygonTool.h"
#include "canvas/TPositionsTool.h"
#include "canvas/TRectangleTool.h"
#include "canvas/TSelectPosTool.h"
#include "canvas/TSnoopAnimationsTool.h"
#include "canvas/TWaypointsTool.h"
#include "platform/Log.h"

namespace {

using ToolMaker = TTool* (*)(IPaintBox*);

// Gives the differing constructors one function type, so that their addresses fit into the table.
// The caller receives the bare result of new.
template <typename T> TTool* Make(IPaintBox* box) {
    return new T(box);
}

struct ToolName {
    const wchar_t* name;
    ToolMaker make; // null: a known name that makes no tool
    bool silent;
};

constexpr ToolName kToolNames[] = {
    {L"ObjectsTool", &Make<TObjectsTool>, false},
    {L"GraphicsTool", &Make<TGraphicsTool>, false},
    {L"RectangleTool", &Make<TRectangleTool>, false},
    {L"ParticleSystemTool", nullptr, true},
    {L"PositionsTool", &Make<TPositionsTool>, false},
    {L"PolygonTool", &Make<TPolygonTool>, false},
    {L"CurveTool", &Make<TCurveTool>, false},
    {L"WaypointsTool", &Make<TWaypointsTool>, false},
    {L"SnoopAnimationsTool", &Make<TSnoopAnimationsTool>, false},
    {L"SelectPosTool", &Make<TSelectPosTool>, false},
    {L"LoadGraphicTool", &Make<TLoadGraphicTool>, false},
    {L"FontTool", &Make<TFontTool>, false},
};

const ToolName* FindToolName(const wxString& name) {
    for (const ToolName& entry : kToolNames)
        if (name == wxString(entry.name)) return &entry;
    return nullptr;
}

} // namespace

TTool* CreateTool(const wxString& name, IPaintBox* paintBox) {
    const ToolName* entry = FindToolName(name);
    // A row without a maker falls through to the silent check, which is how ParticleSystemTool
    // ends in null without a log line.
    if (entry != nullptr && entry->make != nullptr) return entry->make(paintBox);
    if (entry != nullptr && entry->silent) return nullptr;
    if (GetLogLevel() > 0) Log(1, L"Unknown tool \"%s\"", name.wc_str());
    return nullptr;
}

void ApplyToolParameters(TTool& tool, const wxString& toolName, const std::vector<TUtf8String>& parameters) {
    for (const TUtf8String& text : parameters) {
        const wxString wide = text.ToWx();
        TStringTokenizer parts(wide, L'=');
        // A text like "a=b=c" counts three tokens and is skipped whole, so a value cannot itself
        // contain "=".
        if (parts.CountTokens() != 2) {
            if (GetLogLevel() > 0)
                Log(1, L"Invalid parameter for tool '%s': '%s'", toolName.wc_str(), wide.wc_str());
            continue;
        }
        const wxString key = parts.GetNextToken();
        const wxString value = parts.GetNextToken();
        tool.SetParameter(key, value);
    }
}
