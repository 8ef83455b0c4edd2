/*
 * Gives scripts the cursor, the game window, the system's language and platform, and synthetic
 * input events. The running game registers its functions in the three statics below; each native
 * checks its pointer first and falls back to zeros or to doing nothing. The language and platform
 * texts need no registration.
 */
#include "orlin/runtime/SystemNatives.h"

#include "orlin/analysis/ScriptText.h"
#include "orlin/runtime/VectorNatives.h"
#include "platform/Languages.h"
#include "platform/wxString.h"

#include <cstring>

namespace {

TCursorAccess cursor;
TGameWindowAccess window;
TSyntheticEventPoster eventPoster = nullptr;

} // namespace

void SetCursorAccess(const TCursorAccess& access) { cursor = access; }
void SetGameWindowAccess(const TGameWindowAccess& access) { window = access; }

// Script values lie unpadded: the point is copied, not dereferenced.
void OrlinGetCursorPos(ScriptPoint* result) {
    ScriptPoint position{0, 0};
    // The zeros set above stay when no accessor is registered.
    if (cursor.get != nullptr) cursor.get(position.x, position.y);
    std::memcpy(result, &position, sizeof position);
}

void OrlinSetCursorPos(const ScriptPoint* position) {
    if (cursor.set == nullptr || position == nullptr) return;
    ScriptPoint wanted{0, 0};
    // The script's point may be unaligned, so its bytes go into a local one before the fields are
    // read.
    std::memcpy(&wanted, position, sizeof wanted);
    cursor.set(wanted.x, wanted.y);
}

void OrlinGetDisplayResolution(ScriptRect* result) {
    ScriptRect rect{0, 0, 0, 0};
    if (window.displayRect != nullptr) window.displayRect(rect.x, rect.y, rect.w, rect.h);
    std::memcpy(result, &rect, sizeof rect);
}

void TesExecuteObject() {
    if (window.executeObject != nullptr) window.executeObject();
}

// Each call makes a new text for the caller.
std::string* TesGetSystemLanguage() { return ScriptTextNew(GetLanguageName(DetectUserLanguage()).ToUtf8()); }

std::string* TesGetSystemLanguageCode() {
    return ScriptTextNew(GetLanguageCodeByIndex(DetectUserLanguage()).ToUtf8());
}

std::string* TesGetPlatform() { return ScriptTextNew("linux"); }

void SetSyntheticEventPoster(TSyntheticEventPoster poster) { eventPoster = poster; }

// The shorter forms pass on to TesCreateEventWith, where a null position becomes (0, 0) and the
// integers are 0.
void TesCreateEvent(int32_t type) { TesCreateEventWith(type, nullptr, 0, 0); }

void TesCreateEventAt(int32_t type, const ScriptPoint* position) { TesCreateEventWith(type, position, 0, 0); }

void TesCreateEventWith(int32_t type, const ScriptPoint* position, int32_t first, int32_t second) {
    if (eventPoster == nullptr) return;
    ScriptPoint at{0, 0};
    if (position != nullptr) std::memcpy(&at, position, sizeof at);
    eventPoster(type, at.x, at.y, first, second);
}
