// The editor's thirteen mouse cursors of its canvas tools and controls:
// pictures of the skin with their hot spots, made once at start-up.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/toolkit/Component.h"

class TPictureIO;
class wxString;

struct PointerCursor {
    PointerCursor();
    ~PointerCursor();
    std::unique_ptr<TPictureIO> picture;
    int32_t hotX = 0;
    int32_t hotY = 0;
    // What a component shows it through (the picture stays owned here).
    CursorPicture AsCursorPicture() const { return {picture.get(), hotX, hotY}; }
};

enum EditorCursorId : int32_t {
    kCursorAngle,
    kCursorBCross,
    kCursorEmpty,
    kCursorCross,
    kCursorInsert,
    kCursorMoveTool,
    kCursorMoveSprite,
    kCursorMoveSpriteHover,
    kCursorNew,
    kCursorNo,
    kCursorClose,
    kCursorNoAngle,
    kCursorPipette,
    kEditorCursorCount
};

// "angle", "bcross", ... "pipette".
const char* EditorCursorName(int32_t id);
// Null before LoadEditorCursors and after FreeEditorCursors.
PointerCursor* GetEditorCursor(int32_t id);

// The skin's picture folder, ending in "/".
wxString EditorSkinImagePath();

// A picture that is missing is not noticed here: it draws as nothing.
void LoadEditorCursors();
void SetEditorCursorScale();
void FreeEditorCursors();
