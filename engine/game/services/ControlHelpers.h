#pragma once

// Small helpers the running game's sources share.

#include "data/store/TTesObjRef.h"
#include "platform/Log.h"
#include "platform/wxString.h"

#include <cstdint>

// The name of the object a link field of obj names; empty for none.
inline wxString LinkedName(const TTesObjRef& obj, int32_t fieldId) {
    return obj.GetLink(fieldId).GetName().ToWx();
}

// Profiler categories: texture uploads, the frame drawing, the game logic.
constexpr int32_t kProfilePictureUpload = 1;
constexpr int32_t kProfileDrawing = 3;
constexpr int32_t kProfileGameLogic = 4;

// An error line with a fixed text.
inline void LogErrorText(const wchar_t* text) {
    if (GetLogLevel() >= 0) Log(0, L"%s", text);
}
