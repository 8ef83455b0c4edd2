/*
 * Keeps one table of cursor pictures for the whole program, with a slot for each id.
 * LoadEditorCursors fills the slots, SetEditorCursorScale changes only what is loaded by then, and
 * FreeEditorCursors empties them.
 */
#include "datalayer/EditorCursors.h"

#include <array>

#include "data/store/TSprite.h"
#include "datalayer/EditorData.h"
#include "render/pictures/TPictureIO.h"
#include "platform/wxString.h"
#include "ui/toolkit/UiScale.h"

namespace {

struct TCursorSpec {
    const char* name;
    int32_t hotX;
    int32_t hotY;
};

// Row order must follow EditorCursorId, since the id is the index. A missing row would still
// compile and leave a null name at the end.
constexpr std::array<TCursorSpec, kEditorCursorCount> kCursors = {{
    {"angle", 0, 1},
    {"bcross", 11, 15},
    {"empty", 0, 0},
    {"cross", 11, 15},
    {"insert", 10, 13},
    {"move", 11, 13},
    {"movesprite", 17, 17},
    {"movesprite_hover", 17, 17},
    {"new", 10, 13},
    {"no", 11, 13},
    {"close", 10, 13},
    {"noangle", 0, 1},
    {"pipette", 1, 14},
}};

std::array<std::unique_ptr<PointerCursor>, kEditorCursorCount>& Cursors() {
    static std::array<std::unique_ptr<PointerCursor>, kEditorCursorCount> cursors;
    return cursors;
}

} // namespace

// Defined here, where TPictureIO is a complete type, because the unique_ptr member needs that to
// delete it.
PointerCursor::PointerCursor() = default;
PointerCursor::~PointerCursor() = default;

const char* EditorCursorName(int32_t id) {
    return id >= 0 && id < kEditorCursorCount ? kCursors[static_cast<size_t>(id)].name : "";
}

PointerCursor* GetEditorCursor(int32_t id) {
    // An id out of range gives null, just like a slot that is not loaded.
    return id >= 0 && id < kEditorCursorCount ? Cursors()[static_cast<size_t>(id)].get() : nullptr;
}

wxString EditorSkinImagePath() { return EditorBasePath() + L"skins/2/png/"; }

void LoadEditorCursors() {
    const wxString folder = EditorSkinImagePath() + L"cursors/cur_";
    for (size_t i = 0; i < kCursors.size(); ++i) {
        auto cursor = std::make_unique<PointerCursor>();
        cursor->hotX = kCursors[i].hotX;
        cursor->hotY = kCursors[i].hotY;
        const TSprite sprite(folder + wxString::FromCStr(kCursors[i].name) + L".png");
        cursor->picture = std::make_unique<TPictureIO>(sprite, false);
        // Loading again destroys the former cursor, so pointers from GetEditorCursor must not be
        // kept across it.
        Cursors()[i] = std::move(cursor);
    }
}

void SetEditorCursorScale() {
    const float scale = UiScale();
    for (auto& cursor : Cursors())
        if (cursor && cursor->picture) cursor->picture->SetScale(scale);
}

void FreeEditorCursors() {
    for (auto& cursor : Cursors()) cursor.reset();
}
