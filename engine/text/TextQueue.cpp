/*
 * Replays the recorded text draws at window resolution. The flush derives the window scale and
 * screen matrix, draws each record with a font copy found by key or loaded on demand, then empties
 * the queue and ages the copies. Queue, cache and inverse matrix are process-wide state. Records
 * hold a plain pointer to their font object, so ForgetQueuedFont has to run before such an object
 * is destroyed.
 */
#include "text/TextQueue.h"

#include "data/schema/GameXmlIds.h"
#include "platform/Log.h"
#include "render/math/Matrix3.h"
#include "text/FXTag.h"
#include "text/TCFont.h"
#include "text/TFreetypeFont.h"
#include "text/TextDrawHost.h"
#include "text/TextRegion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kScaledFontLifetime = 500;

struct ScaledFontEntry {
    std::unique_ptr<TFreetypeFont> font;
    std::string key;
    // Flushes since the last use. A lookup resets it to 0, and the flush that drew with the font
    // then raises it to 1.
    int32_t age = 0;
};

std::vector<ScaledFontEntry>& ScaledFontCache() {
    // Allocated once and never deleted, so no font is destroyed by static destruction at exit;
    // ClearScaledFonts releases them earlier.
    static auto* cache = new std::vector<ScaledFontEntry>;
    return *cache;
}

// Points at a local array of DrawRecord, which must therefore reset it before returning.
const float* TextInverseMatrix = nullptr;

// "<path>_<size × scale>_<y or n>_<border size>", numbers in the %g form.
std::string ScaledFontKey(const TTesObjRef& font, float scale) {
    // A size of 20 at scale 1.5 with a border of 2 gives "_30_y_2". Font objects that agree in
    // path, scaled size and border share one copy.
    char numbers[64];
    std::snprintf(numbers, sizeof(numbers), "_%g_%s_%g", double(font.GetFloat(xn::FontSize) * scale),
                  font.GetBool(xn::FontBorder) ? "y" : "n", double(font.GetFloat(xn::FontBorderSize)));
    return font.GetPathWx(xn::FontTrueTypeFontPath).ToUtf8() + numbers;
}

// The cache owns the result, which stays valid until it is aged out or cleared. A failed load is
// not remembered, so the next record with that font tries again.
TFreetypeFont* ScaledFontFor(const TTesObjRef& font, float scale) {
    const std::string key = ScaledFontKey(font, scale);
    for (ScaledFontEntry& entry : ScaledFontCache())
        if (entry.key == key) {
            entry.age = 0;
            return entry.font.get();
        }
    auto loaded = std::make_unique<TFreetypeFont>();
    if (!LoadFreetypeFromObject(*loaded, font, scale)) {
        LogFreetypeFontFailure(font);
        return nullptr;
    }
    PrepareGameFreetypeFont(*loaded, font, scale);
    ScaledFontCache().push_back({std::move(loaded), key, 0});
    return ScaledFontCache().back().font.get();
}

void DrawRecord(const QueuedText& record, float scale, const float screen[9]) {
    const TCFont& object = *record.font;
    TFreetypeFont* font = ScaledFontFor(object, scale);
    if (font == nullptr) return;
    UseDrawColour(*font, record.colour, record.alpha);
    std::vector<FXTag*> tags;
    for (const auto& tag : record.tags)
        tags.push_back(tag.get());
    const std::vector<region> regions = TextRegionsFromTags(&tags);
    float draw[9];
    if (record.useMatrix)
        Matrix3Multiply(draw, record.matrix, screen);
    else
        std::memcpy(draw, screen, sizeof(draw));
    float inverse[9];
    std::memcpy(inverse, draw, sizeof(inverse));
    Matrix3Inverse(inverse);
    TextInverseMatrix = inverse;
    // The font is already enlarged and the screen matrix enlarges again, so one factor is divided
    // out: at window scale 2 a record of scale 1 draws at 0.5 × 2 = 1, one font pixel per window
    // pixel.
    const float drawScale = record.scale / scale;
    auto advancesOf = [&](size_t i) { return i < record.advances.size() ? &record.advances[i] : nullptr; };
    if (!record.hasLines) {
        if (!record.positions.empty())
            font->RenderString(record.positions[0].first, record.positions[0].second, record.text.ToUtf8(),
                               drawScale, nullptr, false, draw, &regions, 0, advancesOf(0));
    } else {
        for (size_t i = 0; i < record.lines.size() && i < record.positions.size(); ++i) {
            // A lineIndex of -1 draws all lines, any other value just that one.
            if (record.lineIndex != -1 && record.lineIndex != int32_t(i)) continue;
            const int32_t start = i < record.lineStarts.size() ? record.lineStarts[i] : 0;
            font->RenderString(record.positions[i].first, record.positions[i].second,
                               record.lines[i].ToUtf8(), drawScale, nullptr, true, draw, &regions, start,
                               advancesOf(i));
        }
    }
    font->previousColour = font->colour;
    // The copy is shared between records, so the record's colour is replaced by the font object's
    // own.
    font->colour = uint32_t(object.GetInt(xn::FontColor));
    TextInverseMatrix = nullptr;
}

} // namespace

std::vector<QueuedText>& TextQueue() {
    static auto* queue = new std::vector<QueuedText>;
    return *queue;
}

const float* GetTextInverseMatrix() {
    return TextInverseMatrix;
}

void FlushTextQueue() {
    TTextDrawHost& host = GetTextDrawHost();
    const TRect viewport = host.GetWindowViewport();
    const int32_t mainWidth = host.GetMainTargetWidth();
    // The ratio of the widths serves both axes: a 1920 wide viewport over a 1280 wide target gives
    // 1.5. Without usable widths it is 1, which also keeps the division in DrawRecord away from
    // zero.
    const float scale = mainWidth > 0 && viewport.width > 0 ? float(viewport.width) / float(mainWidth) : 1.0f;
    // The last row moves the text to the viewport: at scale 1.5 and viewport origin (0, 60), point
    // (100, 50) lands on (150, 135).
    const float screen[9] = {scale, 0, 0, 0, scale, 0, float(viewport.x), float(viewport.y), 1};
    float saved[16];
    host.GetTransform(saved);
    for (const QueuedText& record : TextQueue())
        if (record.font != nullptr) DrawRecord(record, scale, screen);
    TextQueue().clear();
    host.SetTransform(saved);
    auto& cache = ScaledFontCache();
    for (size_t i = 0; i < cache.size();) {
        // Erasing moves the next entry into slot i, so the index advances only when the entry
        // stays.
        if (++cache[i].age >= kScaledFontLifetime) {
            cache.erase(cache.begin() + std::ptrdiff_t(i));
            continue;
        }
        ++i;
    }
}

void ForgetQueuedFont(const TCFont* font) {
    std::erase_if(TextQueue(), [font](const QueuedText& record) { return record.font == font; });
}

size_t ScaledFontCount() {
    return ScaledFontCache().size();
}

bool HasScaledFont(const std::string& key) {
    for (const ScaledFontEntry& entry : ScaledFontCache())
        if (entry.key == key) return true;
    return false;
}

void ClearScaledFonts() {
    ScaledFontCache().clear();
}
