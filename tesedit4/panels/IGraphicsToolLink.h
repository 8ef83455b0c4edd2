// What the graphics tool's side panel asks of its tool. The tool lives in a
// higher library (the canvas) and implements this; the panel knows only
// the interface, so it never reaches up.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"

class EditorGraphicsTool;

class IGraphicsToolLink {
public:
    // Null: the panel is going and the tool must forget it.
    virtual void SetToolEditor(EditorGraphicsTool* panel) = 0;
    // 0 all layers, 1 the standard set, 2 none.
    virtual void SetSpritesMode(int32_t mode) = 0;
    virtual void SetEntryShown(int32_t row, bool shown) = 0;
    virtual void SelectEntry(int32_t row) = 0;
    virtual void SetObjectVisibility(int32_t percent) = 0;
    virtual void SetVisibilityAll(int32_t percent) = 0;
    // 0 every condition true, 1 as the project says, 2 every one false.
    virtual void SetConditionsMode(int32_t mode) = 0;
    virtual void SetConditionState(int32_t row, bool truth) = 0;
    virtual void SetEntryPosition(const wxPoint& position) = 0;

protected:
    IGraphicsToolLink() = default;
    ~IGraphicsToolLink() = default;
};
