/*
 * Decides the editor's scale and colour scheme from display facts and the settings, and builds the
 * skin names, picture paths and path texts that depend on them. DisplayScaleOfWindow measures what
 * ChooseUiScale can take as its display scale, and ChooseUiScale passes its result through
 * Clamped. Stored values outside their range are replaced and logged, not refused. The picture
 * helpers share one folder string, worked out on the first call.
 */
#include "application/EditorUiScale.h"

#include "platform/Log.h"
#include "platform/TConfigFile.h"
#include "ui/toolkit/TextUtf8.h"
#include "ui/toolkit/UiScale.h"

#include <SDL.h>

#include <cmath>

namespace {

constexpr float kWideDisplay = 2300;
constexpr float kWideScale = 1.5f;
constexpr float kLeastDisplayScale = 1.25f;
constexpr float kBaseDpi = 96;

float Clamped(float scale) {
    if (scale >= kMinUiScale && scale <= kMaxUiScale) return scale;
    // A NaN fails both comparisons and ends at the minimum.
    const float kept = scale > kMaxUiScale ? kMaxUiScale : kMinUiScale;
    if (GetLogLevel() >= 0) Log(0, L"the UI scale %g is outside 1 to 4, %g is used", double(scale), double(kept));
    return kept;
}

// Whether the bytes from offset form one whole UTF-8 character of length n
// (no overlong form, no surrogate, nothing past U+10FFFF).
bool WholeCharacter(const std::string& text, size_t offset, size_t n) {
    // Rejects a length that runs past the end before any byte is read.
    if (n == 0 || offset + n > text.size()) return false;
    const auto at = [&](size_t i) { return static_cast<unsigned char>(text[offset + i]); };
    if (n == 1) return at(0) < 0x80;
    for (size_t i = 1; i < n; ++i)
        if ((at(i) & 0xC0) != 0x80) return false;
    // Lead bytes C0 and C1 could only spell characters below U+0080, which fit in one byte.
    if (n == 2) return at(0) >= 0xC2;
    // E0 A0 80 is U+0800, the first character that needs three bytes; ED A0 80 would be U+D800,
    // the first surrogate.
    if (n == 3) return !(at(0) == 0xE0 && at(1) < 0xA0) && !(at(0) == 0xED && at(1) >= 0xA0);
    // F0 90 80 80 is U+10000 and F4 8F BF BF is U+10FFFF, the two ends of the four-byte range.
    if (n == 4) return !(at(0) == 0xF0 && at(1) < 0x90) && !(at(0) == 0xF4 && at(1) >= 0x90) && at(0) <= 0xF4;
    return false;
}

} // namespace

float ChooseUiScale(float displayScale, float pixelRatio, int32_t primaryWidth, const TConfigFile* settings) {
    float scale = displayScale;
    // At pixel ratio 1, a 2560 wide display gets 1.5 whatever its display scale says. At 1920
    // wide, a display scale of 1.2 falls to 1 and one of 1.25 is kept.
    if (pixelRatio == 1.0f && float(primaryWidth) > kWideDisplay)
        scale = kWideScale;
    else if (!(scale >= kLeastDisplayScale))
        scale = 1.0f;
    double dpi = 0;
    int whole = 0;
    // A whole number is stored as an int entry.
    if (settings != nullptr && !settings->GetDouble(L"General/DPI", dpi) && settings->GetInt(L"General/DPI", whole))
        dpi = whole;
    // The entry is a scale factor despite its name: 1.75 is used as it is, 0.5 is ignored, and 96
    // would be cut to 4.
    if (dpi >= 1.0) scale = float(dpi);
    return Clamped(scale);
}

float DisplayScaleOfWindow(void* sdlWindow) {
    const int display = sdlWindow != nullptr ? SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(sdlWindow)) : 0;
    float dpi = 0;
    // A null window or a failed index query falls back to display 0. A display of 144 DPI gives
    // 1.5.
    if (SDL_GetDisplayDPI(display < 0 ? 0 : display, &dpi, nullptr, nullptr) != 0 || !(dpi > 0)) return 1.0f;
    return dpi / kBaseDpi;
}

int32_t StoredColorScheme(const TConfigFile* settings) {
    int scheme = 0;
    if (settings == nullptr || !settings->GetInt(L"UI/ColorScheme", scheme)) return 0;
    if (scheme >= 0 && scheme <= 3) return scheme;
    if (GetLogLevel() >= 0) Log(0, L"the colour scheme %d is not one of 0 to 3, 0 is used", scheme);
    return 0;
}

std::string SchemeClassName(int32_t scheme) {
    // Works for one digit only, which the 0 to 3 of StoredColorScheme keeps to.
    return "skin" + std::string(1, char('0' + scheme));
}

std::string SkinImagePath() {
    // The program's folder does not move while it runs, and asking the
    // system for it costs a readlink: every field's icon asks.
    static const std::string folder = [] {
        char* base = SDL_GetBasePath();
        std::string path = base != nullptr ? base : "./";
        // SDL hands over ownership of the string, so it is freed once copied; freeing null does
        // nothing.
        SDL_free(base);
        return path + "skins/2/png/";
    }();
    return folder;
}

std::string WorkspacePicture(const std::string& name) {
    return SkinImagePath() + "workspaces/" + name + (UiScale() != 1.0f ? ".svg" : ".png");
}

std::string ShownPathText(const std::string& bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const size_t n = Utf8SequenceLength(static_cast<unsigned char>(bytes[i]));
        if (WholeCharacter(bytes, i, n)) {
            shown.append(bytes, i, n);
            i += n;
            continue;
        }
        // Only one byte is passed over, so a whole character right after a broken one survives: E2
        // 82 41 shows two U+FFFD and then "A".
        shown += "\xEF\xBF\xBD";
        ++i;
    }
    return shown;
}
